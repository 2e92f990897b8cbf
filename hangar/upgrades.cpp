/*
 * Ties the shared upgrade panel to mission progress: a successful purchase on a ship's panel ends
 * in RaiseMissionCounters, which adds one to the counters whose gate mission is completed. Ship
 * 1's panel loads those counts at Start and holds them in memory. The other ships' panels reach it
 * through the shared `instance`, so that its counts and the stored ones move together.
 */
#include "hangar/upgrades.h"

#include "hangar/scene_refs.h"
#include "missions/mission_catalogue.h"
#include "platform/prefs/current.h"
#include "run/safe_int.h"

REGISTER_COMPONENT(Upgrades);
REGISTER_COMPONENT(Upgrades1);
REGISTER_COMPONENT(Upgrades2);
REGISTER_COMPONENT(Upgrades3);
REGISTER_COMPONENT(Upgrades4);

namespace {

// A counter counts once the mission before its own is completed.
bool GateCompleted(const MissionUpgradeCounterDef& counter) {
    return prefs::Current().GetString(MissionCompletedKey(counter.gateMission)) == "COMPLETED";
}

}  // namespace

// Must be the table's own row, not a copy: ship() works out the ship number from the row's
// address, here 0 + 1 = 1.
Upgrades::Upgrades() : UpgradePanel(hangar::kUpgradeConstants[0]) {}

void Upgrades::Reflect(reflect::Builder<Upgrades>& b) {
    ReflectPanel(b);
    b.shared("instance", &Upgrades::instance);
    b.field("maxspeed", &Upgrades::maxspeed)
        .field("PanelClose", &Upgrades::PanelClose)
        .field("totalUpgradeCount_12thMission", &Upgrades::totalUpgradeCount_12thMission)
        .field("totalUpgradeCount_15thMission", &Upgrades::totalUpgradeCount_15thMission)
        .field("totalUpgradeCount_16thMission", &Upgrades::totalUpgradeCount_16thMission)
        .field("totalUpgradeCount_19thMission", &Upgrades::totalUpgradeCount_19thMission)
        .field("totalUpgradeCount_22ndMission", &Upgrades::totalUpgradeCount_22ndMission)
        .field("totalUpgradeCount_25thMission", &Upgrades::totalUpgradeCount_25thMission);
    b.method("openpanel", &Upgrades::openpanel).method("closepanel", &Upgrades::closepanel);
}

void Upgrades::Awake() {
    instance = engine::ComponentRef<Upgrades>(this);
}

void Upgrades::Start() {
    // This override replaces the base Start, so without this call the ship's values, prices and
    // cycle flags would stay unloaded.
    UpgradePanel::Start();
    for (int i = 0; i < 6; ++i)
        *Counter(i) = prefs::Current().GetInt(MissionUpgradeCounters()[i].key, 0);
}

int* Upgrades::Counter(int index) {
    // The order must match the rows of MissionUpgradeCounters(), as Start and RaiseCounters pair
    // the two by index; `index` must be 0 to 5, and is not checked.
    int* counters[6] = {&totalUpgradeCount_12thMission, &totalUpgradeCount_15thMission,
                        &totalUpgradeCount_16thMission, &totalUpgradeCount_19thMission,
                        &totalUpgradeCount_22ndMission, &totalUpgradeCount_25thMission};
    return counters[index];
}

void Upgrades::RaiseCounters() {
    for (int i = 0; i < 6; ++i) {
        const MissionUpgradeCounterDef& counter = MissionUpgradeCounters()[i];
        if (!GateCompleted(counter)) continue;
        int* count = Counter(i);
        *count = SaturatingAdd(*count, 1);
        // Writes the count held in memory over the stored one, without reading the store again.
        prefs::Current().SetInt(counter.key, *count);
    }
}

void Upgrades::openpanel() {
    hangar::Show(PanelClose, true);
}

void Upgrades::closepanel() {
    hangar::Show(PanelClose, false);
}

// Ships 2 to 5 count on ship 1's panel. Without one in the scene the stored counters are raised
// directly, so that no upgrade goes uncounted.
void ShipUpgrades::RaiseMissionCounters() {
    // Raising through the panel updates its fields too; raising only the store would be undone by
    // the panel's next write.
    if (Upgrades* panel = Upgrades::instance.get()) {
        panel->RaiseCounters();
        return;
    }
    prefs::Store& store = prefs::Current();
    for (const MissionUpgradeCounterDef& counter : MissionUpgradeCounters())
        if (GateCompleted(counter))
            store.SetInt(counter.key, SaturatingAdd(store.GetInt(counter.key, 0), 1));
}
