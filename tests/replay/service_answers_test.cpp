// The answers of services that reach a run (an HTTP answer, the scripted advert service's
// reports, the social login and graph) are recorded at their frame and given back there by a
// replay: the run goes as it went. Without them it would not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/net/http.h"
#include "platform/recording/recording.h"
#include "platform/replay/replay.h"
#include "platform/replay/to_scenario.h"
#include "platform/scenario/scenario.h"
#include "platform/social/social_service.h"
#include "run/game_manager.h"
#include "scenes/scenes.h"
#include "tests/replay/recorded_runs.h"

namespace {

using recorded_runs::Bytes;
using recorded_runs::Record;
using recorded_runs::Unpacked;

// Put into the run's scene by the test: as the run begins it asks a server for a bonus and a
// streak (worth twice its number), logs in to the social network and asks it for a graph
// field, each adding to the score when it comes (the login only once the player is logged
// in); and it notes in which of its frames the ship came back.
class BonusProbe : public engine::Component {
    COMPONENT(BonusProbe)
public:
    static void Reflect(reflect::Builder<BonusProbe>&) {}
    static inline int updates = 0, respawnedAt = -1;
    void Start() override {
        net::Get("https://board.example/bonus",
                 [](bool ok, const std::string& body, const std::string&) {
                     if (ok) GameManager::score += std::atoi(body.c_str());
                 });
        net::Get("https://board.example/streak",
                 [](bool ok, const std::string& body, const std::string&) {
                     if (ok) GameManager::score += 2 * std::atoi(body.c_str());
                 });
        social::Current().LogInWithReadPermissions({"public_profile"}, [](const auto& result) {
            if (!result.cancelled && social::Current().IsLoggedIn()) GameManager::score += 7;
        });
        social::Current().GraphRequest("/me?fields=bonus", [](const social::GraphResult& r) {
            if (r.ok() && r.fields.count("bonus"))
                GameManager::score += std::atoi(r.fields.at("bonus").c_str());
        });
    }
    void Update() override {
        ++updates;
        if (wasDown_ && GameManager::PlayerHealth > 0 && respawnedAt < 0) respawnedAt = updates;
        wasDown_ = GameManager::PlayerHealth <= 0;
    }

private:
    bool wasDown_ = false;
};
REGISTER_COMPONENT(BonusProbe);

void WithBonusProbe() {
    const engine::SceneDef* run = engine::World::FindScene("SampleScene");
    ASSERT_NE(run, nullptr);
    engine::World::RegisterScene(
        {run->name, run->buildIndex, [build = run->build](engine::World& world) {
             build(world);
             world.CreateObject("BonusProbe").AddComponent<BonusProbe>();
         }});
    BonusProbe::updates = 0;
    BonusProbe::respawnedAt = -1;
}

// The run ends at once; mid-run the bonus, the login and the graph are answered and the
// scripted service reports the video ready; the finger presses the continue button, the video
// plays out, the ship respawns.
const char* const kAnsweredRun =
    "seed 3\n"
    "load SampleScene\n"
    "set GameManager.PlayerHealth 0\n"
    "frame 3\n"
    "http reply ok \"120\"\n"
    "frame 1\n"
    "social login ok player7\n"
    "social graph \"/me?fields=bonus\" ok \"{\\\"bonus\\\": \\\"5\\\"}\"\n"
    "frame 1\n"
    "ad ready rewardedVideo\n"
    "frame 2\n"
    "touch tap RewardedAdsButton.myButton\n"
    "frame 2\n"
    "touch none\n"
    "expect ad shown rewardedVideo\n"
    "frame 20\n"
    "ad end finished\n"
    "wait 3\n"
    "expect GameManager.PlayerHealth == 100\n"
    "wait 2\n";

struct ProbedReplay {
    replay::Result result;
    int respawnedAt = -1;
};

ProbedReplay ReplayProbed(const Bytes& file) {
    BonusProbe::updates = 0;
    BonusProbe::respawnedAt = -1;
    ProbedReplay p;
    p.result = replay::ReplayHeadless(file);
    p.respawnedAt = BonusProbe::respawnedAt;
    return p;
}

// The same recording with the answers `drop` picks left out.
Bytes Without(const Bytes& file, const std::function<bool(const replay::ServiceAnswer&)>& drop) {
    replay::Recording rec = Unpacked(file);
    std::vector<uint8_t> stream;
    replay::StreamWriter w(stream);
    replay::StreamReader r(rec.stream);
    replay::Item item;
    while (r.Next(item))
        if (item.tag != replay::Tag::Answer || !drop(item.answer)) w.Write(item);
    rec.stream = std::move(stream);
    return replay::Pack(rec);
}

class ServiceAnswers : public ::testing::Test {
protected:
    void TearDown() override { RegisterScenes(); }  // the run's scene without the probe
};

// Each answer with the number of frames before it.
std::vector<std::pair<uint32_t, replay::ServiceAnswer>> AnswersOf(const Bytes& file) {
    const replay::Recording rec = Unpacked(file);
    replay::StreamReader reader(rec.stream);
    replay::Item item;
    uint32_t frames = 0;
    std::vector<std::pair<uint32_t, replay::ServiceAnswer>> answers;
    while (reader.Next(item))
        if (item.tag == replay::Tag::Frame)
            ++frames;
        else if (item.tag == replay::Tag::Answer)
            answers.emplace_back(frames, item.answer);
    return answers;
}

TEST_F(ServiceAnswers, AnAdvertAndAnHttpAnswerMidRunReplayAtTheirFrame) {
    const auto files = Record(kAnsweredRun, WithBonusProbe);
    ASSERT_EQ(files.size(), 1u);
    const int liveRespawn = BonusProbe::respawnedAt;
    ASSERT_GT(liveRespawn, 0) << "the continue did not happen in the recorded run";

    // The answers are in the stream, each before the frame whose poll handed it over.
    const auto answers = AnswersOf(files[0]);
    using S = replay::ServiceAnswer::Service;
    ASSERT_GE(answers.size(), 6u);  // the bonus, the login, the graph; ready, started, finished
    EXPECT_EQ(answers[0].first, 3u);
    EXPECT_EQ(answers[0].second.service, S::Http);
    EXPECT_EQ(answers[0].second.request, 0u);
    EXPECT_TRUE(answers[0].second.ok);
    EXPECT_EQ(answers[0].second.body, "120");
    EXPECT_EQ(answers[1].first, 4u);
    EXPECT_EQ(answers[1].second.service, S::Login);
    EXPECT_TRUE(answers[1].second.ok);
    EXPECT_EQ(answers[1].second.userId, "player7");
    EXPECT_EQ(answers[2].second.service, S::Graph);
    EXPECT_EQ(answers[2].second.path, "/me?fields=bonus");
    ASSERT_EQ(answers[2].second.fields.size(), 1u);
    EXPECT_EQ(answers[2].second.fields[0].second, "5");
    EXPECT_EQ(answers[3].first, 5u);
    EXPECT_EQ(answers[3].second.service, S::Advert);
    EXPECT_EQ(answers[3].second.placement, "rewardedVideo");
    const auto& finished = answers.back().second;
    EXPECT_EQ(finished.service, S::Advert);
    EXPECT_EQ(finished.advertKind, 3);    // finished
    EXPECT_EQ(finished.advertResult, 2);  // ShowResult::Finished

    const ProbedReplay played = ReplayProbed(files[0]);
    EXPECT_EQ(played.result.outcome, replay::Result::Outcome::Matched) << played.result.why;
    EXPECT_EQ(played.result.hashesMatched, played.result.hashesStored);
    EXPECT_GT(played.result.hashesStored, 2u);
    EXPECT_EQ(played.respawnedAt, liveRespawn);
}

// Left out, each answer's absence shows: no bonus, or no continue.
TEST_F(ServiceAnswers, WithoutTheRecordedAnswersTheReplayDiffers) {
    const auto files = Record(kAnsweredRun, WithBonusProbe);
    ASSERT_EQ(files.size(), 1u);
    const int liveRespawn = BonusProbe::respawnedAt;
    using S = replay::ServiceAnswer::Service;
    struct Case {
        const char* name;
        std::function<bool(const replay::ServiceAnswer&)> drop;
        bool respawns;
    };
    const Case cases[] = {
        {"all answers", [](const auto&) { return true; }, false},
        {"the advert reports", [](const auto& a) { return a.service == S::Advert; }, false},
        {"the HTTP answer", [](const auto& a) { return a.service == S::Http; }, true},
        {"the social answers",
         [](const auto& a) { return a.service == S::Login || a.service == S::Graph; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbedReplay played = ReplayProbed(Without(files[0], c.drop));
        EXPECT_EQ(played.result.outcome, replay::Result::Outcome::Differs);
        if (c.respawns)
            EXPECT_EQ(played.respawnedAt, liveRespawn);
        else
            EXPECT_EQ(played.respawnedAt, -1);
    }
}

// A board download larger than a recording keeps is kept cut, and says so; the run replays as
// long as what it read of the answer is in the part kept.
TEST_F(ServiceAnswers, AnAnswerOverTheBoundIsKeptCut) {
    std::string run = kAnsweredRun;
    const std::string reply = "http reply ok \"120\"";
    run.replace(run.find(reply), reply.size(),
                "http reply ok \"120" + std::string(3 * replay::kMaxAnswerBytes, ' ') + "\"");
    const auto files = Record(run, WithBonusProbe);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_LT(files[0].size(), replay::kMaxAnswerBytes);  // the blanks pack small

    const replay::Recording rec = Unpacked(files[0]);
    replay::StreamReader reader(rec.stream);
    replay::Item item;
    while (reader.Next(item) && item.tag != replay::Tag::Answer) {
    }
    ASSERT_EQ(item.tag, replay::Tag::Answer);
    EXPECT_TRUE(item.answer.cut);
    EXPECT_EQ(item.answer.body.size(), replay::kMaxAnswerBytes);
    EXPECT_EQ(item.answer.body.substr(0, 4), "120 ");
    EXPECT_EQ(ReplayProbed(files[0]).result.outcome, replay::Result::Outcome::Matched);
}

// Every kind of answer reads back as it was written, in a whole file.
TEST(ServiceAnswerFormat, EveryKindOfAnswerReadsBackAsWritten) {
    using S = replay::ServiceAnswer::Service;
    auto answer = [](S service) {
        replay::ServiceAnswer a;
        a.service = service;
        return a;
    };
    replay::ServiceAnswer http = answer(S::Http);
    http.request = 3;
    http.body = "{\"error\":\"gone\"}";
    http.error = "HTTP/1.1 404";
    replay::ServiceAnswer advert = answer(S::Advert);
    advert.advertKind = 3;
    advert.advertResult = 1;
    advert.placement = "rewardedVideo";
    replay::ServiceAnswer login = answer(S::Login);
    login.ok = true;
    login.userId = "player7";
    login.permissions = {"public_profile", "user_friends"};
    replay::ServiceAnswer cancelled = answer(S::Login);
    cancelled.cancelled = true;
    replay::ServiceAnswer graph = answer(S::Graph);
    graph.ok = graph.cut = graph.picture = true;
    graph.path = "/7/picture?type=square";
    graph.body = "raw";
    graph.fields = {{"id", "7"}, {"first_name", "Ann"}};
    graph.pictureWidth = 50;
    graph.pictureHeight = 40;
    graph.pictureBytes = std::string("\x89PNG\0\1", 6);
    const std::vector<replay::ServiceAnswer> answers = {http, advert, login, cancelled, graph};

    replay::Recording rec;
    rec.start.simulation = std::string(replay::SimulationVersion());
    replay::StreamWriter w(rec.stream);
    for (const auto& a : answers) w.Answer(a);
    w.Frame(16667, {});
    rec.end.frames = 1;
    rec.end.micros = 16667;
    replay::Recording back;
    std::string why;
    ASSERT_TRUE(replay::Unpack(replay::Pack(rec), &back, &why)) << why;
    replay::StreamReader r(back.stream);
    replay::Item item;
    for (const auto& a : answers) {
        ASSERT_TRUE(r.Next(item));
        ASSERT_EQ(item.tag, replay::Tag::Answer);
        EXPECT_TRUE(item.answer == a) << static_cast<int>(a.service);
    }
}

// ---- a recording with answers as a scenario ------------------------------------------------

std::string Converted(const Bytes& file) {
    replay::Conversion c;
    EXPECT_TRUE(replay::ToScenario(file, "answered.rec", &c)) << c.why;
    EXPECT_TRUE(c.matched) << c.why;
    EXPECT_EQ(c.why, "");
    return c.scenario;
}

int PlayProbed(const std::string& text, std::string* err = nullptr) {
    RegisterScenes();
    WithBonusProbe();
    reflect::ResetSharedFields();
    std::ostringstream out, errors;
    scenario::Options options;
    options.out = &out;
    options.err = &errors;
    const int code = scenario::RunText(text, "converted.scn", options);
    if (err) *err = errors.str();
    return code;
}

// The text without the lines that begin with any of `starts`.
std::string WithoutLines(const std::string& text, std::initializer_list<std::string_view> starts) {
    std::istringstream in(text);
    std::string line, kept;
    while (std::getline(in, line)) {
        bool drop = false;
        for (std::string_view start : starts) drop = drop || line.starts_with(start);
        if (!drop) kept += line + "\n";
    }
    return kept;
}

TEST_F(ServiceAnswers, AConvertedRunGivesEveryAnswerAtItsFrame) {
    const auto files = Record(kAnsweredRun, WithBonusProbe);
    ASSERT_EQ(files.size(), 1u);
    const std::string scenario = Converted(files[0]);
    for (const char* line : {
             "\nad scripted\n",
             "\nhttp reply ok \"120\"\n",
             "\nsocial login ok player7 \"public_profile\"\n",
             "\nsocial graph \"/me?fields=bonus\" ok \"{\\\"bonus\\\": \\\"5\\\"}\"\n",
             "\nad ready rewardedVideo\n",
             "\nad queue started \"rewardedVideo\"\n",
             "\nad end finished\n",
         })
        EXPECT_NE(scenario.find(line), std::string::npos) << line << scenario;
    std::string err;
    EXPECT_EQ(PlayProbed(scenario, &err), scenario::kPassed) << err;

    // Without its answers the run goes otherwise, and the last lines say so.
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> lines;
    };
    const Case cases[] = {
        {"the advert reports", {"ad ready", "ad queue", "ad end"}},
        {"the HTTP answer", {"http reply"}},
        {"the social answers", {"social "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string without = WithoutLines(scenario, c.lines);
        ASSERT_NE(without, scenario);
        EXPECT_EQ(PlayProbed(without, &err), scenario::kExpectFailed) << err;
    }
}

// The streak is answered before the bonus, which fails with a body: the converted scenario
// names the request, and every byte of the answers (quotes, backslashes, line feeds, bytes
// that are no UTF-8) reaches the run as it was recorded.
TEST_F(ServiceAnswers, AnswersOutOfOrderAndOfAnyBytesConvertExactly) {
    const char* const run =
        "seed 3\n"
        "load SampleScene\n"
        "frame 3\n"
        "http reply 2 ok \"30 \\\"q\\\" \\\\ \\n\\xff\\xfe\\x00\"\n"
        "frame 2\n"
        "http reply fail \"HTTP/1.1 503\" \"{\\\"retry\\\":\\\"later\\\"}\\x0d\\n\"\n"
        "frame 5\n";
    const auto files = Record(run, WithBonusProbe);
    ASSERT_EQ(files.size(), 1u);
    const auto recorded = AnswersOf(files[0]);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].second.body, std::string("30 \"q\" \\ \n\xff\xfe\0", 13));
    EXPECT_EQ(recorded[1].second.body, "{\"retry\":\"later\"}\r\n");

    const std::string scenario = Converted(files[0]);
    EXPECT_NE(scenario.find("\nhttp reply 2 ok \"30 \\\"q\\\" \\\\ \\n\\xff\\xfe\\x00\"\n"),
              std::string::npos)
        << scenario;
    EXPECT_NE(scenario.find("\nhttp reply fail \"HTTP/1.1 503\" "), std::string::npos) << scenario;

    // Played and recorded again, the scenario's run holds the same answers at the same frames.
    const auto again = Record(scenario, WithBonusProbe);
    ASSERT_EQ(again.size(), 1u);
    const auto replayed = AnswersOf(again[0]);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(replayed[i].first, recorded[i].first) << i;
        EXPECT_TRUE(replayed[i].second == recorded[i].second) << i;
    }
    // Given in the order the runner's plain lines take, the streak's answer goes to the bonus.
    std::string inOrder = scenario;
    inOrder.replace(inOrder.find("http reply 2 ok"), 15, "http reply ok");
    std::string err;
    EXPECT_EQ(PlayProbed(inOrder, &err), scenario::kExpectFailed) << err;
}

}  // namespace
