// The controller of one run in the gameplay scene: the run's shared values, the heads-up
// display, game over, the one continue per run, the high score and banking into the store.
#pragma once

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"

class TimeManager;

// How much of a run's stars, gems and kill counts the store holds already. A run is banked so
// far when the game goes to the background or the program ends in the middle of it (a phone
// may never bring it back); a later banking adds only what came since.
struct RunBanked {
    int StarsNow = 0, GemsNow = 0, bosseskilled = 0, minibosseskilled = 0, Enemies = 0;
};

class GameManager : public engine::Component {
    COMPONENT(GameManager)
public:
    static void Reflect(reflect::Builder<GameManager>& b);

    // ---- shared by the whole program run ----
    static inline engine::ComponentRef<GameManager> SharedInstance;
    static inline int score = 0;
    static inline float PlayerHealth = 0;
    static inline float maxHealth = 0;
    static inline int StarsNow = 0;
    static inline int GemsNow = 0;
    static inline int bosseskilled = 0;
    static inline int minibosseskilled = 0;
    static inline int Enemies = 0;
    static inline bool PlayerReSpawn = false;
    static inline bool gameover = false;
    static inline int savedPlayer = 0;
    static inline int damage = 0, damage1 = 0, damage2 = 0, damage3 = 0, damage4 = 0;
    // How much of the run values the store holds already (see RunBanked).
    static inline RunBanked banked;

    // ---- scene references ----
    engine::ObjectRef GameOverPanel, ContinuePanel, NoGems, HealthBar;
    engine::ObjectRef Score, GScore, Starstxt, Gemstxt, HScore;
    engine::ObjectRef RedBlinker, Tutorial, _HFX, HPop, CelebFX, GHText;
    engine::ObjectRef player, player2, player3, player4, player5;  // the five ship objects
    engine::ObjectRef rateus, ReSpawnPanel, ReSpawnTimer;
    // The in-run displays that have no place on the game-over screen (encounter bars and
    // announcements, mission popups, hints): shown while playing, hidden while the run is over.
    engine::ObjectRef PlayLayer;
    const audio::AudioClip* gamemusic1 = nullptr;
    const audio::AudioClip* gamemusic2 = nullptr;
    const audio::AudioClip* gamemusic3 = nullptr;
    engine::ComponentRef<audio::AudioSource> gamemusic;
    engine::ComponentRef<TimeManager> timeManager;

    // ---- run state ----
    float adtime = 180;
    float setadtime = 180;
    bool cont = false;
    int games = 0;
    int israted = 0;
    int ratecount = 0;
    bool ratepanel = false;
    int gameplayed = 0;
    bool End = false;
    int randommusic = 0;
    int TotalStars = 0, TotalGems = 0, TotalBossesKilled = 0, TotalMiniBosseKilled = 0,
        TotalEnemiesKilled = 0;

    // The game's store page, opened by RateUs; the scene sets it from the game's settings.
    std::string storePageAddress;

    // The ship object for a ship number (2 to 5; anything else gives ship 1).
    engine::ObjectRef ShipObject(int ship) const;

    // Gems a continue costs, and whether the run's gems or the stored gems cover it.
    static constexpr int kContinueGems = 5;
    static bool CanPayContinue();

    void Awake() override;
    void Start() override;
    void Update() override;

    // Controls of the continue offer, the game-over panel and the rate-us panel.
    void ReSpawnWithGems();
    void Restart();
    void home();
    void RateUs();
    void closerateus();

    void Continue();     // shows the continue offer unless this run's respawn is used
    void ReSpawn();      // carries out a requested respawn
    void PlayerStats();  // banks the run's currencies and kill counts into the store
    void PlayMusic();    // starts the run's music track
    // Banks what the run has not banked yet and lets it go on (its values stay as they are).
    void BankRunSoFar();

    // Sent to the background (a hidden page, a minimised window) or ending: bank the run.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    engine::Routine GameOver();
    engine::Routine HISCORE();
    engine::Routine GHScore();
    engine::Routine NotEnoughGems();
    engine::Routine ReSpawnCountDownTimer();

private:
    void GameOverFrame();
    void ShowDisplay();
};
