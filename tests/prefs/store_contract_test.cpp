// The rules every store keeps, run against the memory store and the SQLite store. Each check
// is made before and after Reopen(), which for the SQLite store closes the file and loads it
// again, so the same table also proves that values and types survive a restart exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/memory_store.h"
#include "platform/prefs/sqlite_store.h"
#include "tests/prefs/test_support.h"

namespace prefs {
namespace {

// Reopen() does nothing because there is no file to load from, so the second pass of a check looks
// at the same object again.
class MemoryHarness {
public:
    Store& store() { return store_; }
    void Reopen() {}

private:
    MemoryStore store_;
};

// The constructor opens the store through Reopen() too, so the first opening and later ones take
// the same path and both must be persistent.
class SqliteHarness {
public:
    SqliteHarness() { Reopen(); }
    Store& store() { return *store_; }
    void Reopen() {
        // The old store has to be closed first. Assigning the new one directly would construct it
        // while the old one still had the file open, and the test would not show a real restart.
        store_.reset();
        store_ = std::make_unique<SqliteStore>(folder_ / "prefs.db", test::Options({}));
        EXPECT_TRUE(store_->IsPersistent());
    }

private:
    // Declared before store_ because members are destroyed in reverse order: the store closes its
    // file before the folder is removed.
    test::TempFolder folder_;
    std::unique_ptr<SqliteStore> store_;
};

// GoogleTest builds a new fixture for every test, so each one starts with an empty store.
template <class Harness>
class StoreContract : public ::testing::Test {
protected:
    Store& store() { return harness_.store(); }
    // Runs `check` on the live store, then again after a reopen.
    template <class Check>
    void CheckLiveAndReopened(Check check) {
        {
            SCOPED_TRACE("live");
            check(store());
        }
        // With SqliteHarness this destroys the store, so a Store& taken earlier dangles from here
        // on. The checks therefore get their store as an argument, and a test that goes on writing
        // must call store() again.
        harness_.Reopen();
        {
            SCOPED_TRACE("reopened");
            check(store());
        }
    }

    Harness harness_;
};

using Harnesses = ::testing::Types<MemoryHarness, SqliteHarness>;
// Runs every TYPED_TEST below once per harness. The fixture's base depends on the template
// parameter, which is why the tests reach its members through this->.
TYPED_TEST_SUITE(StoreContract, Harnesses);

TYPED_TEST(StoreContract, MissingKeysReadAsTheDefault) {
    Store& s = this->store();
    EXPECT_EQ(s.GetInt("TotalStars"), 0);
    EXPECT_EQ(s.GetInt("TotalStars", 250), 250);
    EXPECT_EQ(s.GetFloat("BulletSpeed"), 0.f);
    EXPECT_EQ(s.GetFloat("BulletSpeed", 7.5f), 7.5f);
    EXPECT_EQ(s.GetString("deviceID"), "");
    EXPECT_EQ(s.GetString("deviceID", "none"), "none");
    // Asked after the reads above, so this also shows that reading a missing key with a default
    // does not create it.
    EXPECT_FALSE(s.HasKey("deviceID"));
    EXPECT_EQ(s.TypeOf("deviceID"), std::nullopt);
    EXPECT_TRUE(s.Keys().empty());
}

TYPED_TEST(StoreContract, ValuesComeBackExactly) {
    // The smallest positive float, about 1.4e-45. It would turn into 0 if a conversion rounded it
    // or flushed denormals.
    const float denormal = std::numeric_limits<float>::denorm_min();
    // The length is passed because a constructor given just the pointer would stop at the NUL and
    // keep "a".
    const std::string withNul("a\0b", 3);
    const std::string big(100000, 'x');
    Store& s = this->store();
    s.SetInt("Min", std::numeric_limits<int32_t>::min());
    s.SetInt("Max", std::numeric_limits<int32_t>::max());
    s.SetInt("Zero", 0);  // stored 0 is present, unlike a missing key
    s.SetFloat("NegZero", -0.f);
    s.SetFloat("Inf", -std::numeric_limits<float>::infinity());
    s.SetFloat("Denormal", denormal);
    s.SetFloat("Third", 1.f / 3.f);
    s.SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    s.SetString("Empty", "");
    // A default string_view has a null data pointer. It must still be stored as empty text, not as
    // a missing value, hence the TypeOf check below.
    s.SetString("Null", std::string_view{});
    s.SetString("Utf8", "Ünïcødé ✈");
    s.SetString("WithNul", withNul);
    s.SetString("Big", big);
    s.SetString("", "empty key");
    // Text that looks like a number, here the lowest int64, must stay text and not be converted on
    // the way through the file.
    s.SetString("timer", "-9223372036854775808");

    this->CheckLiveAndReopened([&](Store& r) {
        // The default differs from the stored value, so a lost entry cannot pass as a correct one.
        EXPECT_EQ(r.GetInt("Min", 1), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(r.GetInt("Max"), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(r.GetInt("Zero", 5), 0);
        EXPECT_TRUE(r.HasKey("Zero"));
        // -0 == +0 is true, so the sign bit is tested instead. NaN likewise needs isnan, since
        // EXPECT_EQ would fail on it.
        EXPECT_TRUE(std::signbit(r.GetFloat("NegZero", 1.f)));
        EXPECT_EQ(r.GetFloat("Inf"), -std::numeric_limits<float>::infinity());
        EXPECT_EQ(r.GetFloat("Denormal"), denormal);
        EXPECT_EQ(r.GetFloat("Third"), 1.f / 3.f);
        EXPECT_TRUE(std::isnan(r.GetFloat("NaN")));
        EXPECT_EQ(r.TypeOf("NaN"), ValueType::Float);
        EXPECT_EQ(r.GetString("Empty", "def"), "");
        EXPECT_EQ(r.TypeOf("Null"), ValueType::Text);
        EXPECT_EQ(r.GetString("Utf8"), "Ünïcødé ✈");
        EXPECT_EQ(r.GetString("WithNul"), withNul);
        EXPECT_EQ(r.GetString("Big"), big);
        EXPECT_EQ(r.GetString(""), "empty key");
        EXPECT_EQ(r.GetString("timer"), "-9223372036854775808");
    });
}

TYPED_TEST(StoreContract, KeysAreExactAndCaseSensitive) {
    Store& s = this->store();
    s.SetInt("Damage1", 10);
    s.SetInt("damage1", 20);
    s.SetInt("Damage", 30);
    this->CheckLiveAndReopened([](Store& r) {
        EXPECT_EQ(r.GetInt("Damage1"), 10);
        EXPECT_EQ(r.GetInt("damage1"), 20);
        EXPECT_EQ(r.GetInt("Damage"), 30);
        EXPECT_FALSE(r.HasKey("Damage1 "));
        // Keys come in byte order: "Damage" is a prefix of "Damage1" and goes first, and 'D' (68)
        // sorts before 'd' (100).
        EXPECT_EQ(r.Keys(), (std::vector<std::string>{"Damage", "Damage1", "damage1"}));
    });
}

// A key holds one type: the others read as their default, and a write with another type
// replaces value and type together.
TYPED_TEST(StoreContract, ReadingAsAnotherTypeGivesTheDefault) {
    Store& s = this->store();
    s.SetInt("MusicOn", 1);
    s.SetFloat("SpeedPercent", 1.5f);
    s.SetString("MISSION1COMPLETED", "COMPLETED");
    // Text "12" and then int 12 under one key: a store that kept the old type, or converted
    // between types, would answer the GetString below with "12".
    s.SetString("Switched", "12");
    s.SetInt("Switched", 12);
    this->CheckLiveAndReopened([](Store& r) {
        EXPECT_EQ(r.GetFloat("MusicOn", -1.f), -1.f);
        EXPECT_EQ(r.GetString("MusicOn", "def"), "def");
        EXPECT_EQ(r.GetInt("SpeedPercent", -1), -1);
        EXPECT_EQ(r.GetString("SpeedPercent"), "");
        EXPECT_EQ(r.GetInt("MISSION1COMPLETED", -1), -1);
        EXPECT_EQ(r.GetFloat("MISSION1COMPLETED"), 0.f);
        EXPECT_EQ(r.GetString("Switched", "def"), "def");
        EXPECT_EQ(r.GetInt("Switched"), 12);

        // The types are checked after the mismatched reads, which must leave the entries as they
        // were.
        EXPECT_EQ(r.TypeOf("MusicOn"), ValueType::Int);
        EXPECT_EQ(r.TypeOf("SpeedPercent"), ValueType::Float);
        EXPECT_EQ(r.TypeOf("MISSION1COMPLETED"), ValueType::Text);
        EXPECT_EQ(r.TypeOf("Switched"), ValueType::Int);
        EXPECT_TRUE(r.HasKey("MusicOn"));
    });
}

TYPED_TEST(StoreContract, LastWriteWins) {
    Store& s = this->store();
    for (int32_t i = 0; i < 100; ++i) s.SetInt("TotalGems", i);
    s.SetFloat("Percent", 0.25f);
    s.SetFloat("Percent", 0.5f);
    s.SetString("FBLogged", "false");
    s.SetString("FBLogged", "true");
    this->CheckLiveAndReopened([](Store& r) {
        EXPECT_EQ(r.GetInt("TotalGems"), 99);
        EXPECT_EQ(r.GetFloat("Percent"), 0.5f);
        EXPECT_EQ(r.GetString("FBLogged"), "true");
        // 104 writes went to three keys, so overwriting must not leave extra entries behind.
        EXPECT_EQ(r.Keys().size(), 3u);
    });
}

TYPED_TEST(StoreContract, ClearEmptiesTheStore) {
    Store& s = this->store();
    s.SetInt("TotalStars", 5000);
    s.SetString("deviceID", "abc");
    s.Clear();
    // The reopened pass shows that Clear() also emptied the file; otherwise the old rows would
    // load again.
    this->CheckLiveAndReopened([](Store& r) {
        EXPECT_FALSE(r.HasKey("TotalStars"));
        EXPECT_FALSE(r.HasKey("deviceID"));
        EXPECT_TRUE(r.Keys().empty());
    });
    // Still usable after clearing.
    this->store().SetInt("TotalStars", 1);
    this->CheckLiveAndReopened([](Store& r) { EXPECT_EQ(r.GetInt("TotalStars"), 1); });
}

}  // namespace
}  // namespace prefs
