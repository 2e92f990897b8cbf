// The game's own house adverts: an overlay over the running game for a few seconds of real
// time, Skipped when closed early, Finished when watched to the end; held while its close
// warning asks; an advert without reward says when it ends and closes at once.
#include <gtest/gtest.h>

#include "platform/ads/house_ad_film.h"
#include "platform/ads/house_ads.h"
#include "platform/backend/headless/headless_loop.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace {

// Turns each report into one line of text in order of arrival, so a single comparison checks which
// reports came, for which placement and in what order.
class AdWatcher : public engine::Component, public ads::Listener {
    COMPONENT(AdWatcher)
public:
    static void Reflect(reflect::Builder<AdWatcher>&) {}
    std::vector<std::string> reports;
    void OnAdReady(const std::string& p) override { reports.push_back("ready " + p); }
    void OnAdError(const std::string& m) override { reports.push_back("error " + m); }
    void OnAdStarted(const std::string& p) override { reports.push_back("started " + p); }
    void OnAdFinished(const std::string& p, ads::ShowResult r) override {
        // The result is written as its number. In the tests below 2 stands for watched to the end,
        // 1 for closed early and 0 for an advert that could not be shown.
        reports.push_back("finished " + p + " " + std::to_string(static_cast<int>(r)));
    }
};
REGISTER_COMPONENT(AdWatcher);

engine::GameObject* FindObject(const char* name) {
    // The list can hold empty entries, hence the null check. Hidden objects are found too, which
    // lets tests ask whether CloseWarning is active; null means that no object has the name.
    for (auto* o : engine::World::current->objects())
        if (o && o->name == name) return o;
    return nullptr;
}

struct HouseAdsTest : ::testing::Test {
    void SetUp() override {
        headless::ResetPlatformValues();
        watcher = &loop.world().CreateObject("Watcher").AddComponent<AdWatcher>();
        house.AddListener(*watcher);
    }
    // Each step runs a game frame and then polls the adverts, in that order. Tests call it before
    // reading reports, and at the default length ten steps make one second.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            loop.Frame(dt);
            house.Poll();
        }
    }
    // Declared before house, so the world exists when the adverts are constructed and is still
    // there when they are destroyed. The watcher belongs to the world; this struct only points at
    // it.
    headless::Loop loop;
    // Adverts last 3 seconds, one placement is known from the start, and 30000 is the sorting
    // order the overlay's canvas must have.
    ads::HouseAds house{ads::HouseAdOptions{3, {"rewardedVideo"}, 30000}};
    AdWatcher* watcher = nullptr;
};

TEST_F(HouseAdsTest, ReadyAfterInitialiseAndFinishedWhenWatchedInRealTime) {
    EXPECT_FALSE(house.IsReady("rewardedVideo"));
    house.Initialize("game", false);
    house.Initialize("game", false);  // harmless: it only tells again what is ready
    Frames(1);
    EXPECT_EQ(watcher->reports,
              (std::vector<std::string>{"ready rewardedVideo", "ready rewardedVideo"}));
    // Asking is enough to make a new placement known: the answer is yes at once, and the ready
    // report follows with the next frame. From then on another Initialize reports it as well.
    EXPECT_TRUE(house.IsReady("anything"));
    Frames(1);  // a placement named for the first time is reported ready
    EXPECT_EQ(watcher->reports.back(), "ready anything");
    watcher->reports.clear();
    house.Initialize("game", false);
    Frames(1);
    EXPECT_EQ(watcher->reports,
              (std::vector<std::string>{"ready anything", "ready rewardedVideo"}));
    // Leaves a single entry, so the last comparison reads as one whole showing, from ready to
    // ready again.
    watcher->reports = {"ready rewardedVideo"};

    engine::Time::timeScale = 0;  // a paused game does not hold the advert
    house.Show("rewardedVideo");
    ASSERT_NE(FindObject("HouseAdvert"), nullptr);
    EXPECT_EQ(FindObject("HouseAdvert")->GetComponent<ui::Canvas>()->sortingOrder, 30000);
    EXPECT_NE(FindObject("Close")->GetComponent<ui::Button>(), nullptr);
    Frames(1);
    // One frame has passed and 2.9 s remain, so the countdown rounds up to 3.
    EXPECT_EQ(FindObject("Countdown")->GetComponent<ui::Text>()->text, "Reward in 3 s");
    // 29 frames make 2.9 s, still showing; two more make 3.1 s, over. Staying one frame clear of
    // 3.0 on both sides keeps rounding of the float sum from deciding the test.
    Frames(28);
    EXPECT_TRUE(house.showing());
    Frames(2);
    EXPECT_FALSE(house.showing());
    EXPECT_EQ(FindObject("HouseAdvert"), nullptr);
    EXPECT_EQ(watcher->reports,
              (std::vector<std::string>{"ready rewardedVideo", "started rewardedVideo",
                                        "finished rewardedVideo 2", "ready rewardedVideo"}));
}

TEST_F(HouseAdsTest, ClosingEarlyIsSkippedAndShowingTwiceFails) {
    house.Initialize("game", false);
    house.Show("rewardedVideo");
    // The second request fails by itself, with an error and a finish of 0 for its own placement;
    // the running advert goes on.
    house.Show("LevelComplete");
    Frames(5);
    // The close control warns first; "keep watching" goes back, "close anyway" closes.
    FindObject("Close")->GetComponent<ui::Button>()->Click();
    Frames(1);
    EXPECT_TRUE(FindObject("CloseWarning")->activeSelf());
    FindObject("KeepWatching")->GetComponent<ui::Button>()->Click();
    EXPECT_FALSE(FindObject("CloseWarning")->activeSelf());
    EXPECT_TRUE(house.showing());
    FindObject("Close")->GetComponent<ui::Button>()->Click();
    // Clicked with no frame after Close, so the warning's buttons must work as soon as it opens.
    FindObject("CloseAnyway")->GetComponent<ui::Button>()->Click();
    Frames(1);
    EXPECT_EQ(
        watcher->reports,
        (std::vector<std::string>{"ready rewardedVideo", "started rewardedVideo",
                                  "error an advert is already showing", "finished LevelComplete 0",
                                  "finished rewardedVideo 1", "ready rewardedVideo"}));
}

TEST_F(HouseAdsTest, NotInitialisedFailsAndADestroyedListenerHearsNothing) {
    house.Show("LevelComplete");
    Frames(1);
    EXPECT_EQ(watcher->reports, (std::vector<std::string>{"error adverts are not ready",
                                                          "finished LevelComplete 0"}));
    // The frame after this carries out the destruction, so the watcher pointer must not be used
    // again. The test asks house for its listener count instead, once Initialize has given it
    // something new to report.
    engine::Destroy(watcher->object());
    Frames(1);
    house.Initialize("game", false);
    Frames(1);
    EXPECT_EQ(house.listenerCount(), 0u);
}

TEST_F(HouseAdsTest, TheCloseWarningHoldsTheAdvert) {
    house.Initialize("game", false);
    house.Show("rewardedVideo");
    // The countdown stands at 2 s while the warning is open, however many frames pass. After going
    // back, 19 frames bring the watched time to 2.9 s and two more to 3.1 s, so the 5 s spent
    // asking do not count.
    Frames(10);  // 1 s of 3
    FindObject("Close")->GetComponent<ui::Button>()->Click();
    Frames(50);  // long past its end: still asking, the countdown where it stood
    EXPECT_TRUE(house.showing());
    EXPECT_TRUE(FindObject("CloseWarning")->activeSelf());
    EXPECT_EQ(FindObject("Countdown")->GetComponent<ui::Text>()->text, "Reward in 2 s");
    FindObject("KeepWatching")->GetComponent<ui::Button>()->Click();
    Frames(19);
    EXPECT_TRUE(house.showing());
    Frames(2);
    EXPECT_FALSE(house.showing());
    // Index 2 follows the ready and started reports.
    EXPECT_EQ(watcher->reports[2], "finished rewardedVideo 2");
}

TEST_F(HouseAdsTest, AnAdvertWithoutRewardSaysWhenItEndsAndClosesAtOnce) {
    // This list is set by a free function and not on house, so it outlasts the fixture; the last
    // line of the test empties it again for the tests that follow.
    ads::SetHouseAdPlacementsWithoutReward({"LevelComplete"});
    house.Initialize("game", false);
    house.Show("LevelComplete");
    Frames(1);
    EXPECT_EQ(FindObject("Countdown")->GetComponent<ui::Text>()->text, "Ends in 3 s");
    FindObject("Close")->GetComponent<ui::Button>()->Click();
    Frames(1);
    // One click was enough: no warning came up, and the report still says 1, closed early.
    EXPECT_FALSE(house.showing());
    EXPECT_EQ(watcher->reports[2], "finished LevelComplete 1");
    // Rewarded placements still promise their reward and warn before it is given up.
    house.Show("rewardedVideo");
    Frames(1);
    EXPECT_EQ(FindObject("Countdown")->GetComponent<ui::Text>()->text, "Reward in 3 s");
    FindObject("Close")->GetComponent<ui::Button>()->Click();
    Frames(1);
    EXPECT_TRUE(house.showing());
    EXPECT_TRUE(FindObject("CloseWarning")->activeSelf());
    ads::SetHouseAdPlacementsWithoutReward({});
}

}  // namespace
