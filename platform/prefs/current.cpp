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
