// The five upgrade panels of the hangar, one per ship. Ship 1's panel `Upgrades` also keeps the
// mission upgrade counters (for every ship's upgrades) and a panel it opens and closes, and is
// reachable as `Upgrades.instance`; ships 2 to 5 have `Upgrades1` ... `Upgrades4`.
#pragma once

#include "hangar/upgrade_panel.h"

class Upgrades : public UpgradePanel {
    COMPONENT(Upgrades)
public:
    static void Reflect(reflect::Builder<Upgrades>& b);
    static inline engine::ComponentRef<Upgrades> instance;

    Upgrades();

    float maxspeed = hangar::kRateBarDivisor;
    engine::ObjectRef PanelClose;  // shown by openpanel, hidden by closepanel
    int totalUpgradeCount_12thMission = 0, totalUpgradeCount_15thMission = 0,
        totalUpgradeCount_16thMission = 0, totalUpgradeCount_19thMission = 0,
        totalUpgradeCount_22ndMission = 0, totalUpgradeCount_25thMission = 0;

    void Awake() override;
    void Start() override;

    void openpanel();
    void closepanel();

    // Raises the counters whose gate mission is completed, and stores them (any ship's upgrade).
    void RaiseCounters();

protected:
    float RateDivisor() const override { return maxspeed; }
    void RaiseMissionCounters() override { RaiseCounters(); }

private:
    int* Counter(int index);
};

// Ships 2 to 5: the same panel with their own row of constants.
class ShipUpgrades : public UpgradePanel {
public:
    float maxspeedpercent = hangar::kRateBarDivisor;

protected:
    using UpgradePanel::UpgradePanel;
    float RateDivisor() const override { return maxspeedpercent; }
    void RaiseMissionCounters() override;

    template <class T>
    static void ReflectShip(reflect::Builder<T>& b) {
        ReflectPanel(b);
        b.field("maxspeedpercent", static_cast<float T::*>(&ShipUpgrades::maxspeedpercent));
    }
};

#define SHIP_UPGRADES(T, ROW)                                           \
    class T : public ShipUpgrades {                                     \
        COMPONENT(T)                                                    \
    public:                                                             \
        static void Reflect(reflect::Builder<T>& b) { ReflectShip(b); } \
        T() : ShipUpgrades(hangar::kUpgradeConstants[ROW]) {}           \
    }

SHIP_UPGRADES(Upgrades1, 1);
SHIP_UPGRADES(Upgrades2, 2);
SHIP_UPGRADES(Upgrades3, 3);
SHIP_UPGRADES(Upgrades4, 4);

#undef SHIP_UPGRADES
