/*
 * Runs ten frames and checks that mission 1 is still on.
 */
#include "tests/game/run_fixture.h"

TEST_F(RunSceneTest, SceneLoadsAndRuns) {
    Load();
    Frames(10);
    EXPECT_FALSE(GameManager::gameover);
    EXPECT_EQ(TextOf(missions().textHolder.txt_header), "MISSION 1");
}
