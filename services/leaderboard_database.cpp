/*
 * Runs the board's requests as coroutines that start a fetch, yield a frame at a time until it is
 * done, then act on the answer. The panel's path goes from DownlaodScores through the download and
 * FormatHighScores into highscoresList, then to OnHighScoresDownload, which makes the rows; a
 * failure shows the offline card and may schedule a paced retry. Closing raises removeList, and
 * Update then destroys the rows. Score uploads, the player's own score and WATCH have routines of
 * their own. Flags and counters in the component outlive each wait, so the order in which they are
 * set matters.
 */
#include "services/leaderboard_database.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/net/http.h"
#include "platform/net/url_escape.h"
#include "platform/prefs/current.h"
#include "platform/recording/recording.h"
#include "platform/runs/watch_recording.h"
#include "platform/ui/notice_overlay.h"
#include "platform/ui/widgets.h"
#include "run/store_keys.h"
#include "services/board_lines.h"
#include "services/board_runs.h"
#include "services/facebook_script.h"
#include "services/run_uploads.h"
#include "services/user_data.h"

REGISTER_COMPONENT(LeaderboardDatabase);

namespace {

constexpr size_t kRowsShown = 10;

// The player's user id as the login component knows it; empty without one.
std::string PlayerId() {
    FacebookScript* f = FacebookScript::instance.get();
    return f ? f->deviceID : std::string();
}

// Why a completed request counts as failed (empty when it came through): its error, or an
// answer too large to read.
std::string FailureOf(const net::Pending& request) {
    // An empty result means success to the callers, so a failure without an error text is given
    // one here.
    if (!request.ok) return request.error.empty() ? "the request failed" : request.error;
    if (request.body.size() > kMaxBoardAnswerBytes)
        return "the answer is too large (" + std::to_string(request.body.size()) + " bytes)";
    return {};
}

// What a line of a board answer is good for. A line whose name holds control bytes is passed
// over; any other fault ends the reading (what earlier lines gave stays). Both are logged.
enum class LineUse { Take, Skip, Stop };

LineUse ReadBoardLine(std::string_view line, BoardLine& parsed) {
    const BoardLineResult result = ParseBoardLine(line, parsed);
    if (result == BoardLineResult::Ok) return LineUse::Take;
    if (result == BoardLineResult::ControlInName) {
        engine::Debug::Log(std::string("Board line skipped: ") + Describe(result));
        return LineUse::Skip;
    }
    engine::Debug::Log(std::string("Board answer not read past a line: ") + Describe(result));
    return LineUse::Stop;
}

}  // namespace

void LeaderboardDatabase::HighScore::Reflect(reflect::Builder<HighScore>& b) {
    b.field("username", &HighScore::username)
        .field("score", &HighScore::score)
        .field("num", &HighScore::num)
        .field("proof", &HighScore::proof);
}

// The settings and `instance` are static members, so they are bound by plain address and shared by
// the class; the fields go through member pointers and belong to one component.
void LeaderboardDatabase::Reflect(reflect::Builder<LeaderboardDatabase>& b) {
    b.setting("webURL", &webURL)
        .setting("privateCode", &privateCode)
        .setting("publicCode", &publicCode)
        .shared("instance", &instance)
        .field("txtObject", &LeaderboardDatabase::txtObject)
        .field("txtPosition", &LeaderboardDatabase::txtPosition)
        .field("highscoresList", &LeaderboardDatabase::highscoresList)
        .field("connectingToServerObj", &LeaderboardDatabase::connectingToServerObj)
        .field("boardOfflineObj", &LeaderboardDatabase::boardOfflineObj)
        .field("offlineTitle", &LeaderboardDatabase::offlineTitle)
        .field("offlineLine", &LeaderboardDatabase::offlineLine)
        .field("onlineScore", &LeaderboardDatabase::onlineScore)
        .field("objectIndex", &LeaderboardDatabase::objectIndex)
        .field("downloadedDone", &LeaderboardDatabase::downloadedDone)
        .field("playersList", &LeaderboardDatabase::playersList)
        .field("removeList", &LeaderboardDatabase::removeList)
        .field("retryDelay", &LeaderboardDatabase::retryDelay)
        .method("AddNewHighScore", &LeaderboardDatabase::AddNewHighScore)
        .method("DownlaodScores", &LeaderboardDatabase::DownlaodScores)
        .method("DownloadOnlineScore", &LeaderboardDatabase::DownloadOnlineScore)
        .method("OnButtonClickClose", &LeaderboardDatabase::OnButtonClickClose)
        .method("WatchRun", &LeaderboardDatabase::WatchRun);
}

void LeaderboardDatabase::Awake() {
    instance = this;
}

void LeaderboardDatabase::Update() {
    // removeList stays up from the close until the next DownlaodScores, so rows made by a download
    // that was still under way at the close are destroyed here too.
    if (!removeList) return;
    for (engine::ObjectRef& row : playersList) engine::Destroy(row);
    playersList.clear();
}

std::string LeaderboardDatabase::PipeAddress() const {
    return webURL + publicCode + "/pipe/";
}

std::string LeaderboardDatabase::LoggedError(const std::string& error) {
    // Masks before escaping: the codes are matched as they stand, and escaping first could change
    // bytes of the text they have to match.
    return LogSafe(MaskSecrets(error, {privateCode, publicCode}));
}

void LeaderboardDatabase::ShowOffline(bool offline, const std::string& error) {
    if (boardOfflineObj) boardOfflineObj->SetActive(offline);
    if (!offline) return;
    // A server that answers 401 or 403 is there, but does not take this game's codes.
    const int status = net::StatusOfError(error);
    const OfflineMessage& message =
        status == 401 || status == 403 ? refusedMessage : unreachableMessage;
    if (auto* title = offlineTitle ? offlineTitle->GetComponent<ui::Text>() : nullptr)
        title->text = message.title;
    if (auto* line = offlineLine ? offlineLine->GetComponent<ui::Text>() : nullptr)
        line->text = message.line;
}

void LeaderboardDatabase::AddNewHighScore(std::string username, int score) {
    StartCoroutine(UploadNewScore(std::move(username), score));
}

// The name is taken by value because the routine goes on after its caller has returned; a
// reference could dangle at the first wait.
engine::Routine LeaderboardDatabase::UploadNewScore(std::string username, int score) {
    // The run that made the score goes first (a board that verifies takes no other). A run
    // already on its way is waited for, so that it is not sent twice.
    while (run_uploads::InFlight()) co_await engine::NextFrame{};
    // Asked only after the wait above, since the run that was on its way may have been this one.
    // Without a run to send, the plain add below goes out at once.
    if (std::optional<std::vector<uint8_t>> run = run_uploads::RunToUploadFor(score)) {
        auto upload = run_uploads::Upload(username, *run);
        while (!upload->done) co_await engine::NextFrame{};
        // A refused run adds nothing; a board out of reach or without verified runs still
        // gets the add, as it always did.
        if (!run_uploads::Settle(ReadUploadAnswer(upload->ok, upload->body, upload->error), *run))
            co_return;
    }
    auto request = net::Fetch(webURL + privateCode + "/add/" + net::EscapeURL(username) + "/" +
                              std::to_string(score));
    while (!request->done) co_await engine::NextFrame{};
    if (request->ok) {
        engine::Debug::Log("Upload Successfully");
        co_return;
    }
    engine::Debug::Log("Error uploading" + LoggedError(request->error));
    // A board that verifies wants the run behind the score: said once a program run per score.
    static int toldFor = -1;
    // toldFor is static, so it holds the last score told across all instances and scenes; an empty
    // scoreNeedsRun turns the notice off and leaves toldFor alone.
    if (net::StatusOfError(request->error) == 422 && toldFor != score && !scoreNeedsRun.empty()) {
        toldFor = score;
        ui::ShowNotice(*engine::World::current, scoreNeedsRun);
    }
}

void LeaderboardDatabase::DownlaodScores() {
    // Lowered before the download starts; left up, it would make Update destroy the new rows on
    // the next frame.
    removeList = false;
    StartCoroutine(DownloadHighScoresFromDatabase());
}

engine::Routine LeaderboardDatabase::DownloadHighScoresFromDatabase() {
    auto request = net::Fetch(PipeAddress());
    while (!request->done) co_await engine::NextFrame{};
    // An answer over kMaxBoardAnswerBytes takes this path too, so it brings up the offline card
    // and a retry just as a lost connection does.
    if (std::string error = FailureOf(*request); !error.empty()) {
        engine::Debug::Log("Error Downloading..:" + LoggedError(error));
        ShowOffline(true, error);
        // One paced retry stands for every download that failed meanwhile.
        if (retryPending_) co_return;
        retryPending_ = true;
        // Remembers the counter as it stands before the wait. If it was 3 and the panel is closed
        // meanwhile, it is 4 on waking, the two differ and no retry is made.
        const int ticket = retryTicket_;
        // Doubles the last wait up to the limit: after 16 comes 32, cut to 30. Closing the panel
        // does not reset the delay; only a download that comes through does.
        retryDelay =
            retryDelay <= 0 ? kFirstRetrySeconds : std::min(retryDelay * 2, kLongestRetrySeconds);
        co_await engine::WaitForSecondsRealtime{retryDelay};
        // Cleared before the retry starts, or a second failure would find a retry still pending
        // and schedule none.
        retryPending_ = false;
        if (ticket == retryTicket_) DownlaodScores();
        co_return;
    }
    ++retryTicket_;  // a retry still waiting is not needed any more
    retryDelay = 0;
    ShowOffline(false);
    engine::Debug::Log(LogSafe(request->body));
    // When a line stopped the reading, no rows are made, although highscoresList keeps the entries
    // read before that line.
    if (!FormatHighScores(request->body)) co_return;  // the indicator stays shown
    OnHighScoresDownload(highscoresList);
    if (connectingToServerObj) connectingToServerObj->SetActive(false);
}

// The old list is dropped first, so it does not mix with the new answer. Skipped lines do not make
// the result false, and an answer without lines gives true and an empty list.
bool LeaderboardDatabase::FormatHighScores(const std::string& textStream) {
    highscoresList.clear();
    for (std::string_view line : BoardAnswerLines(textStream)) {
        BoardLine parsed;
        const LineUse use = ReadBoardLine(line, parsed);
        if (use == LineUse::Skip) continue;
        if (use == LineUse::Stop) return false;
        highscoresList.push_back({parsed.username, parsed.score, parsed.num, parsed.proof});
        engine::Debug::Log(parsed.username + ": " + std::to_string(parsed.score));
    }
    return true;
}

// Makes at most kRowsShown rows, in the order of the list: 15 entries give 10 rows, 3 give 3.
// downloadedDone is set even when there is nothing to show.
void LeaderboardDatabase::OnHighScoresDownload(const std::vector<HighScore>& highScorelist) {
    downloadedDone = true;
    engine::GameObject* list = txtPosition.get();
    const size_t shown = std::min(highScorelist.size(), kRowsShown);
    for (size_t i = 0; i < shown && txtObject; ++i) {
        engine::ObjectRef row = engine::World::current->Instantiate(*txtObject, {}, 0, list);
        // A row that could not be made takes no number, as objectIndex moves on only at the end of
        // the pass.
        if (!row) continue;
        row->name = std::to_string(objectIndex);
        row->SetLocalScale({1, 1, 1});
        playersList.push_back(row);
        if (auto* user = row->GetComponent<UserData>()) {
            user->deviceID = highScorelist[i].username;
            user->proof = highScorelist[i].proof;
            if (ui::Text* score = user->txtScore.get())
                score->text = std::to_string(highScorelist[i].score);
        }
        ++objectIndex;
    }
}

void LeaderboardDatabase::OnButtonClickClose() {
    removeList = true;
    ++retryTicket_;  // no more retries for this opening
    if (FacebookScript* f = FacebookScript::instance.get())
        if (f->leaderboardsUI) f->leaderboardsUI->SetActive(false);
    // From here on the panel is put back to its starting state for the next opening: row numbers
    // from 1, the connecting indicator on, the offline card off.
    objectIndex = 1;
    if (connectingToServerObj) connectingToServerObj->SetActive(true);
    ShowOffline(false);
}

void LeaderboardDatabase::DownloadOnlineScore() {
    StartCoroutine(onlineScoreDownload());
}

// A failure here is only logged: no retry, no offline card, and the score stored earlier stays.
engine::Routine LeaderboardDatabase::onlineScoreDownload() {
    auto request = net::Fetch(PipeAddress());
    while (!request->done) co_await engine::NextFrame{};
    if (std::string error = FailureOf(*request); !error.empty()) {
        engine::Debug::Log("Error Downloading..:" + LoggedError(error));
        co_return;
    }
    engine::Debug::Log(LogSafe(request->body));
    StartCoroutine(FormatOnlineScoreScores(request->body));
}

// Owns its text: the lines are views into textStream and are still read after the wait below, when
// the request that brought the text may be gone.
engine::Routine LeaderboardDatabase::FormatOnlineScoreScores(std::string textStream) {
    for (std::string_view line : BoardAnswerLines(textStream)) {
        BoardLine parsed;
        const LineUse use = ReadBoardLine(line, parsed);
        if (use == LineUse::Skip) continue;
        if (use == LineUse::Stop) co_return;  // what earlier lines stored stays
        engine::Debug::Log(parsed.username + ": " + std::to_string(parsed.score));
        // Asked again for each line, because the login can change during the wait. Without a login
        // no line matches and nothing is stored.
        const std::string player = PlayerId();
        if (player.empty() || parsed.username != player) continue;
        // The loop goes on after a match, so if the player's name comes twice, with 300 and then
        // 250, 250 is what stays stored.
        onlineScore = parsed.score;
        prefs::Current().SetInt(store_key::kOnlineScore, onlineScore);
        co_await engine::WaitForSeconds{2};
    }
}

void LeaderboardDatabase::WatchRun(std::string username) {
    if (downloadingRun_ || username.empty()) return;
    StartCoroutine(DownloadRun(std::move(username)));
}

engine::Routine LeaderboardDatabase::DownloadRun(std::string username) {
    downloadingRun_ = true;
    net::Request r;
    r.url = RunDownloadAddress(username);
    // Limits the answer to 4 MiB (4u << 20 bytes), the largest recording the board takes.
    r.maxResponseBytes = kMaxRunBytes;
    auto request = net::Fetch(std::move(r));
    while (!request->done) co_await engine::NextFrame{};
    // Cleared before the answer is examined, so every exit below leaves WATCH usable again.
    downloadingRun_ = false;
    if (!request->ok) {
        engine::Debug::Log("Run not downloaded: " + LoggedError(request->error));
        SayWhyNotWatched(net::StatusOfError(request->error) == 404 ? noRunToWatch
                                                                   : runNotDownloaded);
        co_return;
    }
    const std::vector<uint8_t> recording(request->body.begin(), request->body.end());
    replay::Recording read;
    std::string why;
    // Reading any version lets a sound recording of another simulation get past this point and be
    // told apart below, with a notice of its own.
    if (!replay::UnpackAnyVersion(recording, &read, &why)) {
        engine::Debug::Log("Downloaded run not read: " + why);
        SayWhyNotWatched(runNotDownloaded);
        co_return;
    }
    if (read.start.simulation != replay::SimulationVersion()) {
        // The simulation text comes out of the downloaded file, so it is escaped, line feeds
        // included, before it reaches the log.
        engine::Debug::Log("Downloaded run of simulation " + LogSafeLine(read.start.simulation));
        SayWhyNotWatched(otherVersionRun);
        co_return;
    }
    if (!runs::ShowRecordingOf(recording)) SayWhyNotWatched(runNotDownloaded);
}

// An empty text shows no notice, so each of these messages can be left unset.
void LeaderboardDatabase::SayWhyNotWatched(const std::string& why) {
    if (!why.empty()) ui::ShowNotice(*engine::World::current, why);
}
