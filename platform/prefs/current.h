// The store the game's code reads and writes. The application installs its SqliteStore at
// start-up; until then (and in tests) it is a process-wide MemoryStore.
#pragma once

#include "platform/prefs/prefs_store.h"

namespace prefs {

Store& Current();
// Does not take ownership; the store must outlive its use. nullptr restores the built-in one.
void SetCurrent(Store* store);

}  // namespace prefs
