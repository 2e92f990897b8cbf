#include "core/ship_full_health.h"

#include "core/game_manager.h"
#include "platform/engine/reflect.h"

namespace {

// Looked up by name in the field registry, so the run controller needs no ship headers.
const int* SharedPlayerHealth(const char* shipClass) {
    const reflect::ClassDesc* cls = reflect::FindClass(shipClass);
    const reflect::FieldDesc* f = cls ? cls->Shared("PlayerHealth") : nullptr;
    if (!f || f->type->kind != reflect::Kind::Int) return nullptr;
    return static_cast<const int*>(f->address(nullptr));
}

}  // namespace

float ShipFullHealth(int savedPlayer) {
    static const char* const kShipClasses[] = {"Player", "Player2", "Player3", "Player4",
                                               "Player5"};
    int index = savedPlayer >= 2 && savedPlayer <= 5 ? savedPlayer - 1 : 0;
    if (const int* health = SharedPlayerHealth(kShipClasses[index]))
        return static_cast<float>(*health);
    // No ship in the build: restore the run's full health.
    return GameManager::maxHealth;
}
