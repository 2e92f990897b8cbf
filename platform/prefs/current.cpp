#include "platform/prefs/current.h"

#include "platform/prefs/memory_store.h"

namespace prefs {

namespace {
MemoryStore& BuiltIn() {
    static MemoryStore store;
    return store;
}
Store* current = nullptr;
}  // namespace

Store& Current() {
    return current ? *current : BuiltIn();
}

void SetCurrent(Store* store) {
    current = store;
}

}  // namespace prefs

namespace prefs {

uint64_t NextTroubleNumber() {
    static uint64_t last = 0;  // main thread only, like every store
    return ++last;
}

}  // namespace prefs
