#include "platform/backend/store_notice.h"

#include <gtest/gtest.h>

#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/prefs/current.h"
#include "platform/prefs/memory_store.h"
#include "platform/ui/notice_overlay.h"

namespace {

// A store whose health the test sets, as a store on a failing disk would report it.
class TroubledStore final : public prefs::Store {
public:
    int32_t GetInt(std::string_view k, int32_t d) const override { return m_.GetInt(k, d); }
    float GetFloat(std::string_view k, float d) const override { return m_.GetFloat(k, d); }
    std::string GetString(std::string_view k, std::string_view d) const override {
        return m_.GetString(k, d);
    }
    void SetInt(std::string_view k, int32_t v) override { m_.SetInt(k, v); }
    void SetFloat(std::string_view k, float v) override { m_.SetFloat(k, v); }
    void SetString(std::string_view k, std::string_view v) override { m_.SetString(k, v); }
    bool HasKey(std::string_view k) const override { return m_.HasKey(k); }
    std::optional<prefs::ValueType> TypeOf(std::string_view k) const override {
        return m_.TypeOf(k);
    }
    void Clear() override { m_.Clear(); }
    std::vector<std::string> Keys() const override { return m_.Keys(); }
    prefs::StoreHealth health() const override { return health_; }

    void NewTrouble(std::string notice) {
        health_.lastTrouble = prefs::NextTroubleNumber();
        health_.degraded = true;
        health_.notice = std::move(notice);
    }

private:
    prefs::MemoryStore m_;
    prefs::StoreHealth health_;
};

class StoreNotice : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::current = &world;
        prefs::SetCurrent(&store);
    }
    void TearDown() override {
        prefs::SetCurrent(nullptr);
        world.UnloadScene();
        engine::World::current = nullptr;
    }
    // One frame as the frame driver runs it; the notice's text, or "" when none is shown.
    std::string Frame() {
        backend::ShowStoreTrouble(world);
        world.Frame(1.f / 60);
        for (auto* c : world.OfClass<ui::NoticeOverlay>())
            if (c) return static_cast<ui::NoticeOverlay*>(c)->text;
        return "";
    }

    engine::World world;
    TroubledStore store;
};

TEST_F(StoreNotice, EachNewTroubleIsShownOnce) {
    EXPECT_EQ(Frame(), "");  // a healthy store: nothing
    store.NewTrouble("Progress could not be saved.");
    EXPECT_EQ(Frame(), "Progress could not be saved.");

    // Still the same trouble: once the notice has gone it does not come back.
    for (int i = 0; i < 60 * 6; ++i) Frame();
    EXPECT_EQ(Frame(), "");

    store.NewTrouble("The save file was set aside.");
    EXPECT_EQ(Frame(), "The save file was set aside.");
}

// A store in trouble before the first frame (it could not open its file): the notice shows on
// the first frame of the game.
TEST_F(StoreNotice, ATroubleFromBeforeTheFirstFrameIsShown) {
    store.NewTrouble("Progress cannot be saved this time.");
    EXPECT_EQ(Frame(), "Progress cannot be saved this time.");
}

}  // namespace
