// The online high-score board's client: uploads the player's best score, downloads the board
// and shows its first ten entries as rows, and looks up the score the board holds for the
// player (kept under `onlinescore`). Every request is an HTTP GET to `webURL` followed by a
// code and a command; the three settings are class-wide, loaded once at program start from
// the game's settings file (services/online_settings.h).
//
// A failed board download is tried again, paced: the first retry a second later, then after
// 2, 4, 8, 16 and from then on every 30 seconds, one retry for all the downloads that failed
// meanwhile, and none once the board was closed or a download came through. The panel then
// shows its connecting indicator with a plain message: the board cannot be reached, or its
// server answered and refused the game's codes.
//
// Before it adds a score, the client sends the board the run that made it (see
// services/run_uploads.h): a board that verifies runs takes only scores it has seen flown. A row
// whose score the board verified carries a mark, and WATCH on it downloads that pilot's run and
// plays it in the game's replay view.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

class LeaderboardDatabase : public engine::Component {
    COMPONENT(LeaderboardDatabase)
public:
    static void Reflect(reflect::Builder<LeaderboardDatabase>& b);

    struct HighScore {
        static void Reflect(reflect::Builder<HighScore>& b);
        std::string username;  // the entrant's social network user id
        int32_t score = 0;
        std::string num;    // the line's sixth field, carried but not shown
        std::string proof;  // "verified" or "offline" for a run the board flew; else empty
    };

    // Settings of the board service (from the settings file; a scenario may set them).
    static inline std::string webURL;       // scheme, host and "/lb/"
    static inline std::string privateCode;  // the board's write code
    static inline std::string publicCode;   // the board's read code
    static inline engine::ComponentRef<LeaderboardDatabase> instance;

    // Seconds before the first retry of a failed board download, and the longest wait.
    static constexpr float kFirstRetrySeconds = 1;
    static constexpr float kLongestRetrySeconds = 30;

    const engine::Template* txtObject = nullptr;  // one board row, with a UserData
    engine::ObjectRef txtPosition;                // the list the rows go under
    std::vector<HighScore> highscoresList;        // the last board answer read
    engine::ObjectRef connectingToServerObj;      // the panel's connecting indicator
    engine::ObjectRef boardOfflineObj;            // "board offline", shown after a failure
    // The offline card's title and line (ui::Text), and what they say for each failure.
    struct OfflineMessage {
        std::string title, line;
    };
    engine::ObjectRef offlineTitle, offlineLine;
    OfflineMessage unreachableMessage, refusedMessage;
    // What WATCH on a row says when there is no run to show (the notice texts).
    std::string noRunToWatch, otherVersionRun, runNotDownloaded;
    // What the player is told when the board wants a flown run behind the score it was sent.
    std::string scoreNeedsRun;
    int32_t onlineScore = 0;
    int32_t objectIndex = 1;  // number of the next row
    bool downloadedDone = false;
    std::vector<engine::ObjectRef> playersList;  // the rows shown
    bool removeList = false;

    void Awake() override;
    void Update() override;

    void AddNewHighScore(std::string username, int score);
    void DownlaodScores();
    void DownloadOnlineScore();
    void OnButtonClickClose();
    // Downloads the verified run of the pilot `username` and plays it in the replay view.
    void WatchRun(std::string username);
    // Reads a pipe answer into highscoresList; false when a line ended the reading early.
    bool FormatHighScores(const std::string& textStream);
    void OnHighScoresDownload(const std::vector<HighScore>& highScorelist);

    engine::Routine UploadNewScore(std::string username, int score);
    engine::Routine DownloadHighScoresFromDatabase();
    engine::Routine onlineScoreDownload();
    engine::Routine FormatOnlineScoreScores(std::string textStream);
    engine::Routine DownloadRun(std::string username);

    // The pacing of retries (read by tests): seconds of the last wait, 0 before any failure.
    float retryDelay = 0;

private:
    std::string PipeAddress() const;
    // The error text of a failed request as it may be logged: the codes masked, controls
    // escaped.
    static std::string LoggedError(const std::string& error);
    // Hides the offline card, or shows it with the message for a failed request's error.
    void ShowOffline(bool offline, const std::string& error = {});

    // Tells the player why a downloaded run cannot be watched (nothing when it can).
    void SayWhyNotWatched(const std::string& why);

    bool retryPending_ = false;
    bool downloadingRun_ = false;  // one WATCH at a time
    int retryTicket_ = 0;          // moves on when the board closes or a download comes through
};
