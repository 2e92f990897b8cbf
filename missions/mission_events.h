// The counted gameplay events, the single way gameplay code reports to mission tracking.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/reflect.h"

enum class MissionEventKind {
    StarCaught,
    EnemyShot,
    MiniBossShot,
    BossDefeated,
    EnemyContact,
    PowerupTaken,
    HealthPickupHealed,
    HealthPickupAtFull,
};

template <>
struct reflect::EnumNames<MissionEventKind> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"StarCaught", 0},         {"EnemyShot", 1},         {"MiniBossShot", 2},
                {"BossDefeated", 3},       {"EnemyContact", 4},      {"PowerupTaken", 5},
                {"HealthPickupHealed", 6}, {"HealthPickupAtFull", 7}};
    }
};

// Reports an event to the tracker of the current gameplay scene (MissionManager.instance);
// does nothing when there is none.
void ReportMissionEvent(MissionEventKind kind);
