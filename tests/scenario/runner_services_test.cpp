// The scripted outside world of a scenario: adverts, HTTP, the social network, the clock and
// the device. Reports reach the game at the start of the next frame, as on a device.
#include <gtest/gtest.h>

#include "tests/scenario/fixture.h"

namespace {

using fixture::Play;

// The check that lastReady is still empty sits between ad ready and the frame. Without it, a
// report delivered at once would pass as well.
TEST(ScenarioServices, AdvertsReportToListenersOfTheCurrentScene) {
    // A matched expect ad shown uses up the show, so expect ad none holds straight after it. Later
    // the LevelComplete show that nobody checked does not stop the match on rewardedVideo.
    // finishedResult reads 2 for finished, 1 for skipped and 0 for failed.
    auto r = Play(R"(
load ScenarioFixture
expect ad none
ad ready rewardedVideo
expect Services.lastReady == ""
frame
expect Services.lastReady == "rewardedVideo"
call Services.ShowAd "rewardedVideo"
expect ad shown rewardedVideo
expect ad none
call Services.ShowAd "LevelComplete"
call Services.ShowAd "rewardedVideo"
expect ad shown rewardedVideo
ad end finished
frame
expect Services.lastStarted == "rewardedVideo"
expect Services.lastFinished == "rewardedVideo"
expect Services.finishedResult == 2
ad end skipped
frame
expect Services.finishedResult == 1
ad end failed
frame
expect Services.finishedResult == 0
)");
    // The codes these tests rely on: 0 when the whole script held, 1 when a well-formed line did
    // not hold, 2 when a line cannot be accepted as written.
    EXPECT_EQ(r.code, 0) << r.err;

    auto wrong = Play(
        "load ScenarioFixture\ncall Services.ShowAd \"LevelComplete\"\n"
        "expect ad shown rewardedVideo\n");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.err,
              "test.scn:3: expected ad shown \"rewardedVideo\" got shown \"LevelComplete\"\n");
    auto none = Play("load ScenarioFixture\nexpect ad shown rewardedVideo\n");
    EXPECT_EQ(none.err, "test.scn:2: expected ad shown \"rewardedVideo\" got none\n");
    EXPECT_EQ(Play("ad end watched\n").code, 2);
}

// Both reports are delivered while EmptyFixture is loaded, so a listener left over from the first
// scene would make the count 2. The final count of 1 also shows that those two reports were not
// kept for the reloaded scene, which would then read 3.
TEST(ScenarioServices, ListenersOfAnEndedSceneGetNoReports) {
    auto r = Play(R"(
load ScenarioFixture
load EmptyFixture
ad ready rewardedVideo
ad end finished
frame
expect Services.reportsSeen == 0
load ScenarioFixture
ad ready rewardedVideo
frame
expect Services.reportsSeen == 1
)");
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(ScenarioServices, HttpRequestsWaitForScriptedReplies) {
    // A matched expect http uses up the request for checking, so none follows it. Later z matches
    // although x/y was sent before it and never checked. The nolog line before the frame proves
    // that the reply waits for that frame.
    auto r = Play(R"(
load ScenarioFixture
expect http none
call Services.Upload "Ann Lee" 500
expect http "http://board.test/lb/code/add/Ann+Lee/500"
expect http none
call Services.Upload "x/y" 1
call Services.Upload "z" 2
http reply fail "HTTP/1.1 500 Internal Server Error"
expect nolog "Error uploadingHTTP/1.1 500 Internal Server Error"
frame
expect log "Error uploadingHTTP/1.1 500 Internal Server Error"
http reply ok "done"
frame
expect log "Upload Successfully"
expect Services.result == "done"
expect http "http://board.test/lb/code/add/z/2"
)");
    EXPECT_EQ(r.code, 0) << r.err;

    auto wrong = Play(
        "load ScenarioFixture\ncall Services.Upload \"a\" 1\n"
        "expect http \"http://board.test/other\"\n");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.err,
              "test.scn:3: expected http \"http://board.test/other\" got "
              "\"http://board.test/lb/code/add/a/1\"\n");
    // The line is well formed but the game has sent nothing, hence code 1 and not 2.
    auto idle = Play("http reply ok \"x\"\n");
    EXPECT_EQ(idle.code, 1);
    EXPECT_EQ(idle.err, "test.scn:1: expected a pending HTTP request got none\n");
    EXPECT_EQ(Play("load ScenarioFixture\ncall Services.Upload \"a\" 1\nexpect http none\n").code,
              1);
    // No request is pending here either, yet the code is 2: the form of the line is judged before
    // a request is looked for.
    EXPECT_EQ(Play("http reply maybe \"x\"\n").code, 2);
}

TEST(ScenarioServices, SocialLoginAndGraphRequests) {
    // Graph answers are matched by path, not by order: the picture is answered first though the
    // name was asked for first. A login with no permissions listed grants public_profile and
    // email, and a graph failure with no text gets a standard message.
    auto r = Play(R"(
load ScenarioFixture
call Services.Login
social login ok 1234567
frame
expect Services.userId == "1234567"
expect Services.result == "logged in"
expect log "public_profile"
expect log "email"
call Services.AskName "1234567"
call Services.AskPicture "1234567"
social graph "/1234567/picture?type=square" picture
social graph "/1234567?fields=id,first_name" ok "{\"id\":\"1234567\",\"first_name\":\"Ann\"}"
frame
expect Services.firstName == "Ann"
expect Services.pictures == 1
call Services.AskName "42"
social graph "/42?fields=id,first_name" fail
frame
expect Services.result == "the graph request failed"
)");
    EXPECT_EQ(r.code, 0) << r.err;

    auto cancel = Play(R"(
load ScenarioFixture
call Services.Login
social login cancel
frame
expect Services.result == "cancelled"
expect Services.userId == ""
)");
    EXPECT_EQ(cancel.code, 0) << cancel.err;

    auto noLogin = Play("social login ok 1\n");
    EXPECT_EQ(noLogin.code, 1);
    EXPECT_EQ(noLogin.err, "test.scn:1: expected a pending social login got none\n");
    // A graph line must name the path that was asked for; the message shows the wanted path beside
    // the pending one.
    auto otherPath = Play(
        "load ScenarioFixture\ncall Services.AskName \"1\"\n"
        "social graph \"/2?fields=id,first_name\" fail\n");
    EXPECT_EQ(otherPath.code, 1);
    EXPECT_EQ(otherPath.err,
              "test.scn:3: expected a pending graph request "
              "\"/2?fields=id,first_name\" got \"/1?fields=id,first_name\"\n");
    // The path matches, so it is the answer that is refused: valid JSON, but an array and not an
    // object.
    auto badJson = Play(
        "load ScenarioFixture\ncall Services.AskName \"1\"\n"
        "social graph \"/1?fields=id,first_name\" ok \"[1,2]\"\n");
    EXPECT_EQ(badJson.code, 2);
}

// The forms a converted recording writes: a request named by its number, a failed status with
// its body, a login that failed, a graph error as it came, a picture's own bytes, and a
// scripted advert service that reports only what the lines say.
TEST(ScenarioServices, AnswersGivenExactlyAsARecordingHoldsThem) {
    // Reply 2 leaves the first upload pending, and the reply without a number then goes to it.
    // Naming only public_profile keeps email out of the log. After ad scripted, ShowAd and a frame
    // leave lastStarted empty until ad queue started supplies the report. The raw string hands
    // \x89 on unchanged, for the scenario reader to decode.
    auto r = Play(R"(
load ScenarioFixture
call Services.Upload "first" 1
call Services.Upload "second" 2
http reply 2 ok "for the second"
frame
expect Services.result == "for the second"
http reply fail "HTTP/1.1 404" "{\"error\":\"gone\"}"
frame
expect Services.result == "HTTP/1.1 404"
expect log "Error uploadingHTTP/1.1 404"
call Services.Login
social login fail "the network is down"
frame
expect Services.result == "failed"
call Services.Login
social login ok 77 "public_profile"
frame
expect Services.userId == "77"
expect log "public_profile"
expect nolog "email"
call Services.AskName "77"
social graph "/77?fields=id,first_name" fail "the answer is not a picture" "raw"
frame
expect Services.result == "the answer is not a picture"
call Services.AskPicture "77"
social graph "/77/picture?type=square" picture 2 3 "\x89PNG\x00\x01"
frame
expect Services.pictures == 1
ad scripted
ad ready rewardedVideo
frame
call Services.ShowAd "rewardedVideo"
frame
expect Services.lastStarted == ""
ad queue started "rewardedVideo"
frame
expect Services.lastStarted == "rewardedVideo"
)");
    EXPECT_EQ(r.code, 0) << r.err;

    // A number names one request only: one not sent, or answered already, is not pending.
    const std::string two = "load ScenarioFixture\ncall Services.Upload \"a\" 1\n";
    // The shared script sends a single upload, which is number 1, so number 2 does not exist yet.
    auto notSent = Play(two + "http reply 2 ok \"x\"\n");
    EXPECT_EQ(notSent.code, 1);
    EXPECT_EQ(notSent.err, "test.scn:3: expected a pending HTTP request 2 got it was not sent\n");
    auto twice = Play(two + "http reply 1 ok \"x\"\nhttp reply 1 ok \"y\"\n");
    EXPECT_EQ(twice.code, 1);
    EXPECT_EQ(twice.err, "test.scn:4: expected a pending HTTP request 1 got it has its answer\n");
    // Numbers must be whole and start at 1, ok takes one text, and a failed login needs its
    // reason. The shared script leaves a request pending, so the code 2 of the http lines cannot
    // come from a lack of one.
    for (const char* bad :
         {"http reply 0 ok \"x\"\n", "http reply x ok \"x\"\n", "http reply 1.5 ok \"x\"\n",
          "http reply ok \"x\" \"y\"\n", "http reply 1\n", "ad scripted now\n",
          "social login fail\n", "social login ok 1 \"a\" \"b\"\n"}) {
        const auto played = Play(two + bad);
        EXPECT_EQ(played.code, 2) << bad << played.err;
    }
}

TEST(ScenarioServices, ClockIsSetAdvancedAndMovesWithTheFrames) {
    // 60 frames of 0.5 s add 30 s to 23:59:30, which lands on midnight of 29 February, as 2024 is
    // a leap year. A further 86400 s gives 1 March, and a negative advance steps back over the
    // same midnight.
    auto r = Play(R"(
load ScenarioFixture
clock set 2024-02-28T23:59:30
call Services.Stamp
expect Services.stamp == "2024-02-28T23:59:30"
frame 60 dt 0.5
call Services.Stamp
expect Services.stamp == "2024-02-29T00:00:00"
clock advance 86400
call Services.Stamp
expect Services.stamp == "2024-03-01T00:00:00"
clock advance -1
call Services.Stamp
expect Services.stamp == "2024-02-29T23:59:59"
)");
    EXPECT_EQ(r.code, 0) << r.err;
    // Refused in turn: a day that February never has, a blank where the T belongs, and a word that
    // is not a number.
    EXPECT_EQ(Play("clock set 2024-02-30T00:00:00\n").code, 2);
    EXPECT_EQ(Play("clock set 2024-02-01 10:00:00\n").code, 2);
    EXPECT_EQ(Play("clock advance soon\n").code, 2);
}

TEST(ScenarioServices, DeviceRequestsAreRecordedOnly) {
    auto r = Play(R"(
load ScenarioFixture
expect Device.vibrations == 0
call Services.Buzz 40
call Services.Buzz 120
expect Device.vibrations == 2
expect Device.lastVibrationMs == 120
call Services.Open "https://example.com/store"
expect Device.openedURL == "https://example.com/store"
)");
    EXPECT_EQ(r.code, 0) << r.err;
    // No scene is loaded, so Device has to be readable without one; the run above ended with a
    // count of 2.
    EXPECT_EQ(Play("expect Device.vibrations == 0\n").code, 0);  // a fresh count each run
}

}  // namespace
