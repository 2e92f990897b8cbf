// The scene's bullet pools are large enough: each ship in a power shot at the shortest interval
// its upgrades reach, flying at the bottom of the screen (its bullets' longest way out), never
// finds its pool empty, on a phone and on the widest tablet.
#include <algorithm>

#include "scenes/tuning/ship_tuning.h"
#include "tests/game/ships_arena_fixture.h"

namespace {

class PoolCapacityTest : public ArenaTest {};

constexpr int kPooledInScene = 340;  // no item grew

TEST_F(PoolCapacityTest, EveryShipsPoolCoversItsFastestPowerShot) {
    const int screens[][2] = {{1080, 1920}, {1536, 2048}};
    for (const auto& screen : screens)
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE(testing::Message()
                         << "ship " << n << " on " << screen[0] << " x " << screen[1]);
            TearDown();
            SetUp();
            engine::Screen::width = screen[0];
            engine::Screen::height = screen[1];
            prefs::Current().SetFloat(kShipTraits[n - 1].fireIntervalKey,
                                      ship_tuning::kShips[n - 1].fastestInterval);
            Build();
            ShipBase& ship = Show(n);
            ship.gameObject().SetPosition({0, -5, 0});  // held at the bottom by its bounds
            const char* tag = kShipTraits[n - 1].bulletTag;
            const int pooled = ship_tuning::kShips[n - 1].poolCount;
            int most = 0;
            for (int f = 0; f < 240; ++f) {  // 4 s: two power shots back to back
                ship.tripleshot = true;
                Frames(1);
                most = std::max(most, Shown(tag));
            }
            EXPECT_LT(most, pooled);
            EXPECT_EQ(static_cast<int>(Pool().pooledObjects.size()), kPooledInScene);
            // A fifth or more to spare.
            EXPECT_LE(most, pooled * 0.8) << "most in flight " << most << " of " << pooled;
        }
}

}  // namespace
