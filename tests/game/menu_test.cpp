// The main menu where a scenario cannot look: the compact count form across its steps, the
// tablet sizes, the effects switches' feedback sound, a stored list position that is not a
// number, and the header's balances drawn between their icons and "+" buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/compact_count.h"
#include "frontend/shop_ui.h"
#include "frontend/ui_controller.h"
#include "missions/menu_mission_manager.h"
#include "platform/audio/mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/physics2d.h"
#include "platform/prefs/current.h"
#include "platform/prefs/memory_store.h"
#include "platform/render/draw_list.h"
#include "platform/render/texture_atlas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_renderer.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"
#include "scenes/scenes.h"

namespace {

// Pins parts of the menu that need exact states: count texts on both sides of each step, tablet
// sizes, and the built scene's objects. The scene tests share the MenuSceneTest fixture, which
// puts an in-memory store, a world with physics and a reset mixer into process-wide state. Where a
// test depends on stored values, it writes them first, loads "MainMenu" second and runs a frame or
// two before it looks at objects. Tests that go through several stored states unload the scene at
// the end of each pass and load it again for the next.
TEST(CompactCount, EachStepAtItsBoundaries) {
    struct Case {
        float count;
        const char* stars;  // three steps
        const char* gems;   // no third step
    };
    // The steps at 10000 and 100000 are taken above the round number, not at it: 10000 reads
    // "10.00K" and 10001 "10.0K"; for stars 100000 reads "100.0K" and 100001 "100K". The first
    // step differs: 1000 itself is already "1.00K".
    const Case cases[] = {
        {0, "0", "0"},
        {523, "523", "523"},
        {999, "999", "999"},
        {1000, "1.00K", "1.00K"},
        {1001, "1.00K", "1.00K"},
        {1234, "1.23K", "1.23K"},
        {10000, "10.00K", "10.00K"},
        {10001, "10.0K", "10.0K"},
        {12345, "12.3K", "12.3K"},
        {100000, "100.0K", "100.0K"},
        {100001, "100K", "100.0K"},
        {123456, "123K", "123.5K"},
        {250000, "250K", "250.0K"},
        {-1, "0", "0"},  // only a damaged store holds a negative count
        {std::numeric_limits<float>::quiet_NaN(), "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompactCount(c.count).view(), c.stars) << c.count;
        // Passing false drops the last step, so 123456 keeps a decimal and rounds to "123.5K",
        // where the call above gives "123K".
        EXPECT_EQ(CompactCount(c.count, false).view(), c.gems) << c.count;
    }
}

TEST(UIControllerScreens, VibrationIsNotOfferedOnTheFourTabletSizes) {
    EXPECT_TRUE(UIController::IsTabletScreen(1536, 2048));
    EXPECT_TRUE(UIController::IsTabletScreen(768, 1024));
    EXPECT_TRUE(UIController::IsTabletScreen(2048, 2732));
    EXPECT_TRUE(UIController::IsTabletScreen(1668, 2224));
    // Exact pixel sizes in portrait order only.
    EXPECT_FALSE(UIController::IsTabletScreen(2048, 1536));
    EXPECT_FALSE(UIController::IsTabletScreen(1080, 1920));
    // One pixel less than 1536 x 2048 is refused: the match has no tolerance.
    EXPECT_FALSE(UIController::IsTabletScreen(1536, 2047));
}

// GoogleTest builds a new fixture for each test, so world and store start fresh. The time
// settings, GameManager's counters, the mixer and the two "current" pointers are shared by the
// whole process and have to be set or reset by hand.
class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::timeScale = 1;
        engine::Time::fixedDeltaTime = 0.02f;
        // The menu then works on this in-memory store, which lets a test plant values before a
        // load and read back what the menu wrote.
        prefs::SetCurrent(&store);
        GameManager::score = GameManager::StarsNow = GameManager::GemsNow = 0;
        world.physics = std::make_unique<physics::Physics2D>(world);
        engine::World::current = &world;
        audio::Mixer::Reset();
        RegisterScenes();
    }
    void TearDown() override {
        // Unloading comes first, while the current world and store are still set for components
        // that use them as they go. Members are destroyed in reverse order, store before world, so
        // objects left in the world would outlive the store.
        world.UnloadScene();
        engine::World::current = nullptr;
        prefs::SetCurrent(nullptr);
        audio::Mixer::Reset();
    }
    // The mixer is stepped after the world with the same time step, so it follows what the
    // components did in that frame. Sixty frames stand for one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Frame(1.f / 60.f);
            audio::Mixer::Frame(world, 1.f / 60.f);
        }
    }
    // Only for use once the menu is loaded: the result of Find is dereferenced unchecked.
    UIController& controller() { return *world.Find<UIController>(); }

    engine::World world;
    prefs::MemoryStore store;
};

TEST_F(MenuSceneTest, BothEffectsSwitchesPlayTheShotOnTheControllersOwnPlayer) {
    // Effects are off (a fresh installation): the feedback is heard all the same.
    ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
    Frames(2);
    ASSERT_NE(controller().soundshoot, nullptr);
    EXPECT_EQ(controller().soundshoot->name, "shot");
    // Counted relative to this value, so one-shots that may already be playing do not matter.
    const int before = audio::Mixer::activeOneShots();
    controller().sfxon();
    EXPECT_EQ(audio::Mixer::activeOneShots(), before + 1);
    EXPECT_EQ(controller().audioSource.get(),
              controller().gameObject().GetComponent<audio::AudioSource>());
    EXPECT_GT(controller().audioSource->volume, 0);
    controller().sfxoff();
    // No frame runs between the two presses, so the first shot is still counted beside the second.
    EXPECT_EQ(audio::Mixer::activeOneShots(), before + 2);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetInt("SFXOn", -1), 0);
}

TEST_F(MenuSceneTest, AStoredListPositionThatIsNotANumberStartsTheListAtMissionOne) {
    store.SetInt("ToMissions", 1);
    store.SetFloat("MPValue", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
    Frames(1);
    MenuMissionManager* board = MenuMissionManager::instance.get();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->scrollViewValue, 0);
    // The corrected value must be in the store too. A NaN left there would fail, since it equals
    // nothing, and a missing key would return -1.
    EXPECT_EQ(store.GetFloat("MPValue", -1), 0);
    auto* bar = board->missionsScrollBar->GetComponent<ui::Scrollbar>();
    EXPECT_EQ(bar->value, 0);
}

TEST_F(MenuSceneTest, TheBoardOfAnEndedMenuIsGoneForTheSkips) {
    store.SetInt("ToMissions", 1);
    ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
    Frames(1);
    EXPECT_NE(MenuMissionManager::instance.get(), nullptr);
    ASSERT_TRUE(world.LoadSceneNow("SampleScene"));
    // No frame runs after the load, so the instance must read as null at once and not only after a
    // later update.
    EXPECT_EQ(MenuMissionManager::instance.get(), nullptr);
}

// Returns the first object with exactly this name, active or not, or null. The list can hold null
// entries, hence the check.
engine::GameObject* Named(engine::World& world, const std::string& name) {
    for (engine::GameObject* o : world.objects())
        if (o && o->name == name) return o;
    return nullptr;
}

// Looks at direct children only. Both balances have children called "Icon", "Plus" and "Count", so
// a search of the whole world by name could return the other balance's.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    for (const engine::ObjectRef& c : parent.children())
        if (c && c->name == name) return c.get();
    return nullptr;
}

TEST_F(MenuSceneTest, HeaderBalancesKeepClearOfTheirIconAndPlus) {
    ui::FontFiles fonts = ui::FindDejaVuSans();
    if (fonts.regular.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    render::TextureAtlas atlas{1024};
    ui::TextRenderer text{atlas};
    ASSERT_TRUE(text.Load(fonts));
    // The widest counts of each step, up to the largest balance the store holds.
    for (int count : {999, 8888, 88888, 888888, 8888888, std::numeric_limits<int32_t>::max()}) {
        store.SetInt("TotalStars", count);
        store.SetInt("TotalGems", count);
        ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
        Frames(1);
        for (const char* name : {"StarsBalance", "GemsBalance"}) {
            engine::GameObject* pill = Named(world, name);
            ASSERT_NE(pill, nullptr) << name;
            engine::GameObject* icon = Child(*pill, "Icon");
            engine::GameObject* plus = Child(*pill, "Plus");
            engine::GameObject* label = Child(*pill, "Count");
            ASSERT_TRUE(icon && plus && label) << name;
            // The reference canvas at 1080 x 1920: a canvas unit is a pixel.
            const ui::Rect box = label->GetComponent<ui::RectTransform>()->CanvasRect();
            const ui::Text& t = *label->GetComponent<ui::Text>();
            ui::TextStyle style;
            style.pixelSize = t.fontSize;
            style.align = t.alignment;
            style.bold = t.bold;
            render::DrawList ink;
            // Drawn at the label's real horizontal place but from height 0, as only the horizontal
            // extent is measured.
            text.Draw(ink, t.text, box.x, 0, box.x + box.w, box.h, style);
            // Without ink, x0 would stay at 1e9 and x1 at -1e9, and both checks below would pass
            // with nothing measured.
            ASSERT_FALSE(ink.vertices.empty()) << name << " " << t.text;
            float x0 = 1e9f, x1 = -1e9f;
            for (const render::DrawVertex& v : ink.vertices) {
                x0 = std::min(x0, v.x);
                x1 = std::max(x1, v.x);
            }
            const ui::Rect i = icon->GetComponent<ui::RectTransform>()->CanvasRect();
            const ui::Rect p = plus->GetComponent<ui::RectTransform>()->CanvasRect();
            constexpr float kGap = 6;  // pixels of space on either side
            // With an icon from 10 to 50 the ink may start at 56 at the earliest; with a plus
            // starting at 300 it must end by 294.
            EXPECT_GE(x0, i.x + i.w + kGap)
                << name << " \"" << t.text << "\" reaches into its icon";
            EXPECT_LE(x1, p.x - kGap) << name << " \"" << t.text << "\" reaches into its plus";
        }
        world.UnloadScene();
    }
}

TEST_F(MenuSceneTest, TheShopShowsAdvertsAreOffOnlyOnceTheOfferIsGone) {
    // The offer's card is see-through: the note behind it must not show through it.
    for (int adFree : {0, 1}) {
        store.SetInt("AdFree", adFree);
        ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
        Frames(1);
        ShopUI* shop = world.Find<ShopUI>();
        ASSERT_NE(shop, nullptr);
        shop->openstore();
        Frames(2);
        engine::GameObject* note = Named(world, "AdsOff");
        ASSERT_NE(note, nullptr);
        // Settles first that the offer follows the stored value; the note is then expected to be
        // its exact opposite.
        ASSERT_EQ(shop->NoAds->activeSelf(), adFree == 0);
        EXPECT_EQ(note->activeInHierarchy(), adFree == 1) << "AdFree " << adFree;
        world.UnloadScene();
    }
}

TEST_F(MenuSceneTest, TheRewardHintShowsOnlyWhileNoRewardPanelStandsInItsPlace) {
    // The claimed note is see-through: the hint under it would read through its caption.
    struct Case {
        const char* state;
        bool complete, claimed, hintShown;
    };
    const Case cases[] = {{"open", false, false, true},
                          {"complete", true, false, false},
                          {"claimed", true, true, false}};
    for (const Case& c : cases) {
        // The store outlives each pass, so keys left by one case would otherwise leak into the
        // next.
        store.Clear();
        store.SetInt("ToMissions", 1);
        if (c.complete)
            for (const char* key : {"M1C_CHALLENGE1", "M1C_CHALLENGE2", "M1C_CHALLENGE3"})
                store.SetString(key, "COMPLETED");
        if (c.claimed) store.SetString("mReward1", "Claimed");
        ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
        Frames(2);
        MenuMissionManager* board = world.Find<MenuMissionManager>();
        ASSERT_NE(board, nullptr);
        // Makes sure the stored keys led to the state the row names before the hint is judged by
        // it.
        ASSERT_EQ(board->rewardClaimed->activeInHierarchy(), c.claimed) << c.state;
        engine::GameObject* hint = Named(world, "RewardHint");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->activeInHierarchy(), c.hintShown) << c.state;
        world.UnloadScene();
    }
}

TEST_F(MenuSceneTest, TheHangarsStatusPopupKeepsClearOfTheBuyAndEquipControls) {
    ASSERT_TRUE(world.LoadSceneNow("MainMenu"));
    Frames(1);
    engine::GameObject* popup = Named(world, "PlayerStatus");
    ASSERT_NE(popup, nullptr);
    const ui::Rect p = popup->GetComponent<ui::RectTransform>()->CanvasRect();
    int controls = 0;
    for (engine::GameObject* o : world.objects()) {
        if (!o || (o->name != "BuyButton" && o->name != "EquipControl")) continue;
        ++controls;
        // The pages slide sideways under the popup: only the heights matter.
        const ui::Rect c = o->GetComponent<ui::RectTransform>()->CanvasRect();
        // Two spans are apart when one ends at or before the start of the other; touching is
        // allowed. Under a popup from 100 to 150, a control starting at 150 passes and one
        // starting at 149 fails.
        EXPECT_TRUE(p.y >= c.y + c.h || c.y >= p.y + p.h)
            << o->name << " [" << c.y << ", " << c.y + c.h << "] under the popup [" << p.y << ", "
            << p.y + p.h << "]";
    }
    // Four buy buttons and five equip controls. Without the count, renamed controls would leave
    // the loop with nothing to check and the test would still pass.
    EXPECT_EQ(controls, 9);  // ships 2 to 5 can be bought, all five equipped
}

}  // namespace
