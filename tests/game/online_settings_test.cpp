// The online board's settings: the settings file written at the first start, read at every
// start, and values of the wrong form left out rather than put into addresses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs/settings_file.h"
#include "services/leaderboard_database.h"
#include "services/online_settings_file.h"

namespace {

// Checks how the online board's settings are made, stored, checked and turned into addresses. The
// fixture tests call LoadOnlineSettings on a real file in a temporary folder and compare the
// returned settings, the file's permissions and the values that reach LeaderboardDatabase's static
// fields. The plain tests need no file: they pass maps or text straight to the parsing, checking
// and formatting functions. Problems come back as entries in a list of notes, so the tests count
// notes as well as compare values.
const std::string kWrite = "TestBoardWriteCode0123456789abcdefghijklmnop";
// Both codes are of the accepted form: kWrite has 44 characters, kRead 24 lowercase hex digits.
const std::string kRead = "0123456789abcdef01234567";

class OnlineSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("online_settings_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run could otherwise pass for an
        // existing settings file.
        std::filesystem::remove_all(dir);
        // The spaceshooter folder is not created here, so a first start has to make it as well as
        // the file.
        file = dir / "spaceshooter" / "settings.conf";
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        // Static fields outlive the fixture; applying empty settings keeps this test's codes from
        // reaching the next one.
        ApplyOnlineSettings({});
    }
    static unsigned Mode(const std::filesystem::path& p) {
        struct stat st {};
        // The mask drops the file type bits. A failed stat gives 0, which can't be mistaken for
        // the expected 0600.
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
    std::filesystem::path dir, file;
};

TEST_F(OnlineSettingsFile, FirstStartWritesFreshPrivateSettingsThatLaterStartsRead) {
    std::vector<std::string> notes;
    OnlineSettings first = LoadOnlineSettings(file, &notes);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(first.webURL, kLocalBoardAddress);
    EXPECT_TRUE(IsWriteCode(first.privateCode));
    EXPECT_TRUE(IsReadCode(first.publicCode));
    EXPECT_EQ(LeaderboardDatabase::privateCode, first.privateCode);
    EXPECT_EQ(LeaderboardDatabase::publicCode, first.publicCode);
    EXPECT_EQ(LeaderboardDatabase::webURL, first.webURL);
    // The notes say where, never what.
    ASSERT_FALSE(notes.empty());
    for (auto& n : notes) {
        EXPECT_EQ(n.find(first.privateCode), std::string::npos);
        EXPECT_EQ(n.find(first.publicCode), std::string::npos);
    }

    // Blanks the static fields, so the last check on them passes only if the second load fills
    // them again from the file.
    ApplyOnlineSettings({});
    notes.clear();
    OnlineSettings again = LoadOnlineSettings(file, &notes);
    EXPECT_EQ(again.privateCode, first.privateCode);
    EXPECT_EQ(again.publicCode, first.publicCode);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(LeaderboardDatabase::privateCode, first.privateCode);

    // Two first starts make two different boards.
    OnlineSettings other = FreshOnlineSettings();
    EXPECT_NE(other.privateCode, first.privateCode);
    EXPECT_NE(other.publicCode, first.publicCode);
}

TEST_F(OnlineSettingsFile, AFileOthersCanReadIsMadePrivate) {
    std::filesystem::create_directories(file.parent_path());
    {
        // The inner block closes the stream, so the text is on disk before the mode is changed and
        // the file is loaded.
        std::ofstream out(file);
        out << "# mine\nwebURL = https://board.example/lb/\nprivateCode = " << kWrite
            << "\npublicCode = " << kRead << "\n";
    }
    ::chmod(file.c_str(), 0644);
    std::vector<std::string> notes;
    OnlineSettings s = LoadOnlineSettings(file, &notes);
    EXPECT_EQ(Mode(file), 0600u);
    // The one note is for the open permissions; the values themselves are well formed and are
    // kept.
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_EQ(s.webURL, "https://board.example/lb/");
    EXPECT_EQ(s.privateCode, kWrite);
    EXPECT_EQ(s.publicCode, kRead);
}

TEST(OnlineSettings, ValuesOfTheWrongFormAreLeftOut) {
    struct Case {
        std::map<std::string, std::string> values;
        OnlineSettings expected;
        // One note for each value left out, whether missing or malformed: an empty map gives 3.
        size_t notes;
    };
    // Each bad value is blanked alone and its valid neighbours survive. Addresses fail here for
    // the ftp scheme, a missing final slash or a space. One character added to kWrite makes 45 and
    // is refused, and so is a read code of the right length with capital hex digits.
    const Case cases[] = {
        {{{"webURL", "http://h:1/lb/"}, {"privateCode", kWrite}, {"publicCode", kRead}},
         {"http://h:1/lb/", kWrite, kRead},
         0},
        {{}, {"", "", ""}, 3},
        {{{"webURL", "ftp://h/lb/"}, {"privateCode", kWrite}, {"publicCode", kRead}},
         {"", kWrite, kRead},
         1},
        {{{"webURL", "http://h/lb"}, {"privateCode", kWrite}, {"publicCode", kRead}},
         {"", kWrite, kRead},
         1},
        {{{"webURL", "http://h/l b/"}, {"privateCode", kWrite}, {"publicCode", kRead}},
         {"", kWrite, kRead},
         1},
        {{{"webURL", "http://h/lb/"}, {"privateCode", kWrite + "x"}, {"publicCode", kRead}},
         {"http://h/lb/", "", kRead},
         1},
        {{{"webURL", "http://h/lb/"},
          {"privateCode", "TestBoardWriteCode0123456789abcdefghijk/../"},
          {"publicCode", "0123456789ABCDEF01234567"}},
         {"http://h/lb/", "", ""},
         2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> notes;
        OnlineSettings s = ReadOnlineSettings(c.values, &notes);
        EXPECT_EQ(s.webURL, c.expected.webURL);
        EXPECT_EQ(s.privateCode, c.expected.privateCode);
        EXPECT_EQ(s.publicCode, c.expected.publicCode);
        EXPECT_EQ(notes.size(), c.notes);
    }
}

TEST(OnlineSettings, FileTextRoundTripsAndReadsLikeTheServersConfig) {
    OnlineSettings s{"http://127.0.0.1:8080/lb/", kWrite, kRead};
    std::vector<std::string> notes;
    auto values = prefs::ParseSettings(FormatOnlineSettings(s), &notes);
    EXPECT_TRUE(notes.empty());
    OnlineSettings back = ReadOnlineSettings(values, &notes);
    EXPECT_EQ(back.webURL, s.webURL);
    EXPECT_EQ(back.privateCode, s.privateCode);
    EXPECT_EQ(back.publicCode, s.publicCode);

    // Only "a" survives, as "b c": outer blanks and the carriage return go, the inner space stays.
    // The comment and the empty line pass silently, while the line without "=" and the one without
    // a name earn a note each.
    values = prefs::ParseSettings("  a =  b c \r\n# c = d\n\nnot a setting\n=x\n", &notes);
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(values["a"], "b c");
    EXPECT_EQ(notes.size(), 2u);
}

// A final "/lb/" is removed whole; any other address loses just its closing slash, so "/board/"
// becomes "/board". An empty address stays empty.
TEST(OnlineSettings, TheSocialServiceSitsBesideTheBoard) {
    EXPECT_EQ(SocialServiceAddress("http://127.0.0.1:8080/lb/"), "http://127.0.0.1:8080");
    EXPECT_EQ(SocialServiceAddress("https://games.example/shooter/lb/"),
              "https://games.example/shooter");
    EXPECT_EQ(SocialServiceAddress("https://games.example/board/"), "https://games.example/board");
    EXPECT_EQ(SocialServiceAddress(""), "");
}

}  // namespace
