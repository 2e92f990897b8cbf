// The five upgrade panels of the hangar in one table: each panel's defaults, limits, prices and
// free credits as the game gives them, and the store keys it reads (its suffix on every key).
#include <cmath>
#include <limits>
#include <string>

#include "hangar/upgrades.h"
#include "tests/game/run_fixture.h"

namespace {

struct PanelRow {
    const char* panel;
    const char* suffix;
    int health, healthMax, damage, damageStep, damageMax;
    float interval;
    double intervalLimit;
    int rate, rateMax, add1000;
};

// As the game's design gives them (every health step is +5, every interval step -0.01, every
// rate step +5, every first price 100).
constexpr PanelRow kRows[5] = {
    {"Upgrades", "", 100, 125, 10, 2, 20, 0.2f, 0.15, 15, 40, 10000},
    {"Upgrades1", "1", 75, 100, 20, 1, 25, 0.18f, 0.13, 25, 50, 1000},
    {"Upgrades2", "2", 100, 125, 15, 1, 20, 0.2f, 0.15, 15, 40, 1000},
    {"Upgrades3", "3", 125, 150, 25, 1, 30, 0.15f, 0.1, 20, 45, 1000},
    {"Upgrades4", "4", 75, 100, 20, 1, 25, 0.18f, 0.13, 15, 40, 1000},
};

class HangarPanelsTest : public RunSceneTest {
protected:
    void LoadMenu() {
        ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
        Frames();
    }
    UpgradePanel* Panel(int ship) {
        switch (ship) {
            case 1:
                return world.Find<Upgrades>();
            case 2:
                return world.Find<Upgrades1>();
            case 3:
                return world.Find<Upgrades2>();
            case 4:
                return world.Find<Upgrades3>();
            default:
                return world.Find<Upgrades4>();
        }
    }
};

TEST_F(HangarPanelsTest, EachPanelHasItsConstantsAndReadsItsOwnKeys) {
    for (int ship = 1; ship <= 5; ++ship) {
        const PanelRow& row = kRows[ship - 1];
        SCOPED_TRACE(row.panel);
        const hangar::UpgradeConstants& c = hangar::kUpgradeConstants[ship - 1];
        EXPECT_STREQ(c.panel, row.panel);
        EXPECT_STREQ(c.keySuffix, row.suffix);
        EXPECT_EQ(c.healthDefault, row.health);
        EXPECT_EQ(c.healthStep, 5);
        EXPECT_EQ(c.healthMax, row.healthMax);
        EXPECT_EQ(c.damageDefault, row.damage);
        EXPECT_EQ(c.damageStep, row.damageStep);
        EXPECT_EQ(c.damageMax, row.damageMax);
        EXPECT_EQ(c.intervalDefault, row.interval);
        EXPECT_EQ(c.intervalStep, 0.01f);
        EXPECT_EQ(c.intervalLimit, row.intervalLimit);
        EXPECT_EQ(c.rateDefault, row.rate);
        EXPECT_EQ(c.rateStep, 5);
        EXPECT_EQ(c.rateMax, row.rateMax);
        EXPECT_EQ(c.firstPrice, 100);
        EXPECT_EQ(c.add1000Stars, row.add1000);
        // Five steps from the default reach the top of every track.
        EXPECT_EQ(row.health + 5 * 5, row.healthMax);
        EXPECT_EQ(row.damage + 5 * row.damageStep, row.damageMax);
        EXPECT_EQ(row.rate + 5 * 5, row.rateMax);

        store.Clear();
        LoadMenu();
        UpgradePanel* p = Panel(ship);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->Class().name.c_str(), row.panel);
        EXPECT_EQ(p->ship(), ship);
        EXPECT_EQ(p->ihealth, row.health);
        EXPECT_EQ(p->idamage, row.damage);
        EXPECT_EQ(p->ispeed, row.interval);
        EXPECT_EQ(p->percentspeed, row.rate);
        EXPECT_EQ(p->upcost, 100);
        EXPECT_EQ(p->damagecost, 100);
        EXPECT_EQ(p->speedcost, 100);
        EXPECT_EQ(p->maxhealth, 200);
        EXPECT_EQ(p->maxdamage, 40);

        // Its own keys, and nobody else's.
        const std::string s = row.suffix;
        store.SetInt("PlayerHealth" + s, 111);
        store.SetInt("Damage" + s, 13);
        store.SetFloat("BulletSpeed" + s, 0.17f);
        store.SetInt("SpeedPercent" + s, 30);
        store.SetInt("UpCost" + s, 400);
        store.SetInt("DamageCost" + s, 800);
        store.SetInt("SpeedCost" + s, 1600);
        store.SetInt("healthup" + s, 1);
        store.SetInt("damageup" + s, 1);
        store.SetInt("speedup" + s, 0);
        store.SetInt("UpCount" + s, 2);
        LoadMenu();
        p = Panel(ship);
        EXPECT_EQ(p->health, 111);
        EXPECT_EQ(p->damage, 13);
        EXPECT_EQ(p->speed, 0.17f);
        EXPECT_EQ(p->speedpercent, 30);
        EXPECT_EQ(p->cucost, 400);
        EXPECT_EQ(p->dcucost, 800);
        EXPECT_EQ(p->scucost, 1600);
        EXPECT_EQ(p->healthup, 1);
        EXPECT_EQ(p->damageup, 1);
        EXPECT_EQ(p->upgradecount, 2);
        for (int other = 1; other <= 5; ++other)
            if (other != ship) {
                EXPECT_EQ(Panel(other)->health, kRows[other - 1].health);
            }
    }
}

// A stored fire interval that is not a positive number (the store can hold anything) reads as
// the panel's default, and its first step starts from there.
TEST_F(HangarPanelsTest, AnIntervalThatIsNoPositiveNumberReadsAsTheDefault) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity(), -0.2f, 0.f}) {
        store.Clear();
        store.SetFloat("BulletSpeed3", bad);
        store.SetInt("TotalStars", 100);
        LoadMenu();
        UpgradePanel* p = Panel(4);
        EXPECT_EQ(p->speed, 0.15f) << bad;
        p->PlayerSpeed();
        EXPECT_NEAR(store.GetFloat("BulletSpeed3"), 0.14f, 1e-6) << bad;
        EXPECT_EQ(store.GetInt("TotalStars"), 0);
    }
}

}  // namespace
