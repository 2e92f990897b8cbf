/*
 * Keeps the state of one run and carries it from scene start to the bank. Awake and Start load
 * stored values and show the chosen ship; Update then displays the shared counters and branches on
 * health, with zero or less leading to the game-over frame and its panels. A paid continue sets a
 * flag that the next Update turns into a respawn. Leaving, pausing or quitting adds the run's
 * earnings to the stored totals, with `banked` remembering what has been added already.
 */
#include "run/game_manager.h"

#include <algorithm>
#include <limits>

#include "platform/device/device.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/run_state_hash.h"
#include "platform/prefs/current.h"
#include "platform/render/particle_system.h"
#include "platform/ui/widgets.h"
#include "run/adverts.h"
#include "run/safe_int.h"
#include "run/ship_full_health.h"
#include "run/store_keys.h"
#include "run/time_manager.h"

REGISTER_COMPONENT(GameManager);

void GameManager::Reflect(reflect::Builder<GameManager>& b) {
    b.shared("SharedInstance", &GameManager::SharedInstance)
        .shared("score", &GameManager::score)
        .shared("PlayerHealth", &GameManager::PlayerHealth)
        .shared("maxHealth", &GameManager::maxHealth)
        .shared("StarsNow", &GameManager::StarsNow)
        .shared("GemsNow", &GameManager::GemsNow)
        .shared("bosseskilled", &GameManager::bosseskilled)
        .shared("minibosseskilled", &GameManager::minibosseskilled)
        .shared("Enemies", &GameManager::Enemies)
        .shared("PlayerReSpawn", &GameManager::PlayerReSpawn)
        .shared("gameover", &GameManager::gameover)
        .shared("savedPlayer", &GameManager::savedPlayer)
        .shared("damage", &GameManager::damage)
        .shared("damage1", &GameManager::damage1)
        .shared("damage2", &GameManager::damage2)
        .shared("damage3", &GameManager::damage3)
        .shared("damage4", &GameManager::damage4);
    b.field("GameOverPanel", &GameManager::GameOverPanel)
        .field("ContinuePanel", &GameManager::ContinuePanel)
        .field("NoGems", &GameManager::NoGems)
        .field("HealthBar", &GameManager::HealthBar)
        .field("Score", &GameManager::Score)
        .field("GScore", &GameManager::GScore)
        .field("Starstxt", &GameManager::Starstxt)
        .field("Gemstxt", &GameManager::Gemstxt)
        .field("HScore", &GameManager::HScore)
        .field("RedBlinker", &GameManager::RedBlinker)
        .field("Tutorial", &GameManager::Tutorial)
        .field("_HFX", &GameManager::_HFX)
        .field("HPop", &GameManager::HPop)
        .field("CelebFX", &GameManager::CelebFX)
        .field("GHText", &GameManager::GHText)
        .field("player", &GameManager::player)
        .field("player2", &GameManager::player2)
        .field("player3", &GameManager::player3)
        .field("player4", &GameManager::player4)
        .field("player5", &GameManager::player5)
        .field("rateus", &GameManager::rateus)
        .field("ReSpawnPanel", &GameManager::ReSpawnPanel)
        .field("ReSpawnTimer", &GameManager::ReSpawnTimer)
        .field("PlayLayer", &GameManager::PlayLayer)
        .field("gamemusic", &GameManager::gamemusic)
        .field("timeManager", &GameManager::timeManager);
    b.field("adtime", &GameManager::adtime)
        .field("setadtime", &GameManager::setadtime)
        .field("cont", &GameManager::cont)
        .field("games", &GameManager::games)
        .field("israted", &GameManager::israted)
        .field("ratecount", &GameManager::ratecount)
        .field("ratepanel", &GameManager::ratepanel)
        .field("gameplayed", &GameManager::gameplayed)
        .field("End", &GameManager::End)
        .field("randommusic", &GameManager::randommusic)
        .field("TotalStars", &GameManager::TotalStars)
        .field("TotalGems", &GameManager::TotalGems)
        .field("TotalBossesKilled", &GameManager::TotalBossesKilled)
        .field("TotalMiniBosseKilled", &GameManager::TotalMiniBosseKilled)
        .field("TotalEnemiesKilled", &GameManager::TotalEnemiesKilled)
        .field("storePageAddress", &GameManager::storePageAddress);
    b.method("ReSpawnWithGems", &GameManager::ReSpawnWithGems)
        .method("Restart", &GameManager::Restart)
        .method("home", &GameManager::home)
        .method("RateUs", &GameManager::RateUs)
        .method("closerateus", &GameManager::closerateus)
        .method("Continue", &GameManager::Continue)
        .method("ReSpawn", &GameManager::ReSpawn)
        .method("PlayerStats", &GameManager::PlayerStats)
        .method("PlayMusic", &GameManager::PlayMusic);
    b.routine("GameOver", &GameManager::GameOver)
        .routine("HISCORE", &GameManager::HISCORE)
        .routine("GHScore", &GameManager::GHScore)
        .routine("NotEnoughGems", &GameManager::NotEnoughGems)
        .routine("ReSpawnCountDownTimer", &GameManager::ReSpawnCountDownTimer);
}

namespace {

// Does nothing for an unset reference, so a scene may leave out panels it does not have.
void Show(engine::ObjectRef object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(engine::ObjectRef object, std::string text) {
    if (auto* t = object ? object->GetComponent<ui::Text>() : nullptr) t->text = std::move(text);
}

render::ParticleSystem* Effect(engine::ObjectRef object) {
    return object ? object->GetComponent<render::ParticleSystem>() : nullptr;
}

// Bullet damage of a ship: its stored value, or the ship's default when nothing sensible is
// stored (missing, 0, or a negative value no upgrade ever writes).
int ShipDamage(const char* key, int fallback) {
    // With nothing stored under "Damage", for instance, the read gives 0 and the ship gets its
    // default of 10.
    int stored = prefs::Current().GetInt(key, 0);
    return stored > 0 ? stored : fallback;
}

// `total` plus what of `now` is not banked yet (less, when some of what was banked has been
// paid since); `now` is banked from then on.
int BankUnbanked(int total, int now, int& bankedPart) {
    // With a total of 100, 30 now and 20 banked, 10 is added and the total becomes 110. If 25 are
    // then paid, 5 now against 30 banked gives -25 and a total of 85. The 64-bit sums cannot
    // overflow before the clamp.
    const int64_t unbanked = static_cast<int64_t>(now) - bankedPart;
    bankedPart = now;
    const int64_t sum = total + unbanked;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

engine::ObjectRef GameManager::ShipObject(int ship) const {
    switch (ship) {
        case 2:
            return player2;
        case 3:
            return player3;
        case 4:
            return player4;
        case 5:
            return player5;
        // 0, 1 and any unknown number mean `player`, so a bad stored choice still gives a ship.
        default:
            return player;
    }
}

// ---- creation and scene start ------------------------------------------------------------------

namespace {
// The run's values in its state hash.
void AddRunValues(physics::StateHash& h) {
    h.Add(GameManager::score);
    h.Add(GameManager::PlayerHealth);
    h.Add(GameManager::maxHealth);
    h.Add(GameManager::StarsNow);
    h.Add(GameManager::GemsNow);
    h.Add(GameManager::bosseskilled);
    h.Add(GameManager::minibosseskilled);
    h.Add(GameManager::Enemies);
}
}  // namespace

void GameManager::Awake() {
    // `gameover` and `PlayerReSpawn` are shared and outlive the scene: a respawn flag left over
    // from the last run would trigger ReSpawn in the first Update and use up the new run's
    // continue.
    gameover = false;
    ratepanel = false;
    PlayerReSpawn = false;
    SharedInstance = this;

    engine::Random::BeginRun();
    physics::RunStateValues::add = &AddRunValues;
    randommusic = engine::Random::Looks().Range(0, 3);

    prefs::Store& store = prefs::Current();
    savedPlayer = store.GetInt(store_key::kSelectedPlayer, 0);
    games = store.GetInt(store_key::kTwoGamesAd, 0);
    israted = store.GetInt(store_key::kGameRated, 0);
    ratecount = store.GetInt(store_key::kRateCount, 0);

    Show(ShipObject(savedPlayer), true);

    damage = ShipDamage("Damage", 10);
    damage1 = ShipDamage("Damage1", 15);
    damage2 = ShipDamage("Damage2", 20);
    damage3 = ShipDamage("Damage3", 15);
    damage4 = ShipDamage("Damage4", 15);
}

void GameManager::Start() {
    engine::Application::targetFrameRate = 300;
    PlayMusic();

    prefs::Store& store = prefs::Current();
    // A missing count leaves the field at the value it already has.
    gameplayed = store.GetInt(store_key::kGamesPlayed, gameplayed);
    TotalGems = store.GetInt(store_key::kTotalGems, 0);
    SetText(HScore, std::to_string(store.GetInt(store_key::kHighScore, 0)));
    TotalStars = store.GetInt(store_key::kTotalStars, 0);
    TotalBossesKilled = store.GetInt(store_key::kTotalBosses, 0);
    TotalMiniBosseKilled = store.GetInt(store_key::kTotalMiniBosses, 0);
    TotalEnemiesKilled = store.GetInt(store_key::kTotalEnemies, 0);

    // Counts this run towards the next advert, from the number Awake read: a stored 1 becomes 2,
    // which is enough for GameOverFrame to ask for one.
    games = SaturatingAdd(games, 1);
    store.SetInt(store_key::kTwoGamesAd, games);
}

void GameManager::PlayMusic() {
    audio::AudioSource* source = gamemusic.get();
    if (!source) return;
    const audio::AudioClip* tracks[] = {gamemusic1, gamemusic2, gamemusic3};
    // A track number outside 0 to 2 plays the first track instead of reading past the array. Awake
    // has to draw the number before this runs.
    source->clip = tracks[randommusic >= 0 && randommusic <= 2 ? randommusic : 0];
    source->loop = true;
    source->Play();
}

// ---- each frame -------------------------------------------------------------------------------

void GameManager::Update() {
    // Comes before the health check below, so that the refilled health sends this same frame down
    // the running branch, which hides the game-over panel and clears `gameover`.
    if (PlayerReSpawn) ReSpawn();

    if (score > 2) Show(Tutorial, false);

    // Passing the stored high score during a run. A missing high score reads as the score
    // itself, so a first run never shows the popup.
    prefs::Store& store = prefs::Current();
    // Held in 64 bits because adding 1 to the largest int would overflow.
    int64_t highScore = store.GetInt(store_key::kHighScore, score);
    if (static_cast<int64_t>(score) == highScore + 1 &&
        store.GetInt(store_key::kGamesPlayed, gameplayed) > 1 && !gameover)
        StartCoroutine(HISCORE());

    // `adtime` counts down from `setadtime`; each time it runs out, `cont` allows one advert,
    // which waits for a game-over frame to be asked for.
    adtime -= engine::Time::deltaTime;
    if (adtime <= 0) {
        cont = true;
        adtime = setadtime;
    }

    // Runs ahead of the branch, so the bar and the panel's score are also current in game-over
    // frames.
    ShowDisplay();

    if (PlayerHealth <= 0) {
        GameOverFrame();
        return;
    }
    // Undoes what GameOverFrame set, which is how play comes back after a respawn.
    Show(GameOverPanel, false);
    Show(PlayLayer, true);
    gameover = false;
}

void GameManager::ShowDisplay() {
    // A maximum of 0 gives an empty bar and avoids the division; health below 0 or above the
    // maximum is held to the bar's ends.
    if (auto* bar = HealthBar ? HealthBar->GetComponent<ui::Image>() : nullptr)
        bar->fillAmount = maxHealth > 0 ? engine::Clamp01(PlayerHealth / maxHealth) : 0.f;
    SetText(Score, std::to_string(score));
    SetText(GScore, std::to_string(score));
    SetText(Starstxt, std::to_string(StarsNow));
    SetText(Gemstxt, std::to_string(GemsNow));
    // The limit is a fixed amount, not a share of the maximum: ships with 100 and 200 health both
    // start blinking at 40.
    Show(RedBlinker, PlayerHealth <= 40);
}

// Runs on every frame while health is at or below zero, not just on the first. Steps that should
// happen once therefore change what their own condition tests: `ratepanel`, `cont` and the stored
// high score.
void GameManager::GameOverFrame() {
    gameover = true;
    Show(PlayLayer, false);
    if (TimeManager* t = timeManager.get()) t->DoSlowmotion();

    // The rating panel opens at most once per scene, since `ratepanel` is cleared in Awake. It may
    // be closed four times in all: counts 0 to 3 pass, and the fourth close makes it 4.
    if (israted == 0 && score >= 200 && ratecount <= 3 && !ratepanel && adtime >= 30) {
        ratepanel = true;
        // Starting the countdown again puts the next advert off by a full period, so the two do
        // not crowd each other.
        adtime = setadtime;
        Show(rateus, true);
    }

    prefs::Store& store = prefs::Current();
    // An advert needs the elapsed period, no ad-free purchase flag and two counted runs.
    if (cont && store.GetInt(store_key::kAdFree, 0) == 0 &&
        store.GetInt(store_key::kTwoGamesAd, 0) >= 2) {
        RequestLevelCompleteAd();
        // Clearing these keeps the next game-over frame from asking again. With the stored count
        // at 0, the next run makes it 1 and the one after makes it 2, so adverts are at least two
        // runs apart.
        games = 0;
        cont = false;
        store.SetInt(store_key::kTwoGamesAd, 0);
    }

    // Storing the score is what ends the celebration's trigger: 250 against a stored 200 passes,
    // and on the next frame 250 against 250 does not.
    if (score > store.GetInt(store_key::kHighScore, 0)) {
        store.SetInt(store_key::kHighScore, score);
        StartCoroutine(GHScore());
        SetText(GScore, std::to_string(score));
        SetText(HScore, std::to_string(score));  // the display's best, seen behind the panel
    }

    StartCoroutine(GameOver());
}

// ---- routines -----------------------------------------------------------------------------------

engine::Routine GameManager::GameOver() {
    // The continue offer comes first and the game-over panel follows after the wait.
    Continue();
    gameplayed = SaturatingAdd(gameplayed, 1);
    prefs::Current().SetInt(store_key::kGamesPlayed, gameplayed);
    co_await engine::WaitForSeconds{0.1f};
    // A routine of the last game-over frames before a respawn wakes after the ship is back;
    // the panel belongs to a run that is over, so it stays hidden then.
    if (!gameover) co_return;
    Show(GameOverPanel, true);
    Show(RedBlinker, false);
}

engine::Routine GameManager::HISCORE() {
    Show(HPop, true);
    if (auto* fx = Effect(_HFX)) fx->Play();
    co_await engine::WaitForSeconds{0.1f};
    // Looked up again after the wait, because the object may have gone while the routine slept.
    if (auto* fx = Effect(_HFX)) fx->Stop();
    co_await engine::WaitForSeconds{3.f};
    Show(HPop, false);
}

engine::Routine GameManager::GHScore() {
    // With fewer than two games counted there is no celebration, though GameOverFrame has already
    // stored the score.
    if (prefs::Current().GetInt(store_key::kGamesPlayed, gameplayed) < 2) co_return;
    co_await engine::WaitForSeconds{0.1f};
    if (auto* fx = Effect(CelebFX)) fx->Play();
    Show(GHText, true);
    co_await engine::WaitForSeconds{0.5f};
    if (auto* fx = Effect(CelebFX)) fx->Stop();
}

engine::Routine GameManager::NotEnoughGems() {
    Show(NoGems, true);
    co_await engine::WaitForSeconds{1.f};
    Show(NoGems, false);
}

engine::Routine GameManager::ReSpawnCountDownTimer() {
    Show(ReSpawnPanel, true);
    SetText(ReSpawnTimer, "Player Spawning");
    co_await engine::WaitForSeconds{0.2f};
    Show(ReSpawnPanel, false);
}

// ---- continue and respawn ---------------------------------------------------------------------

void GameManager::Continue() {
    // ReSpawn sets `End`, so a run that has been continued once gets no second offer.
    if (!End) Show(ContinuePanel, true);
}

bool GameManager::CanPayContinue() {
    // The two purses are tested separately and not added up: half the price in each does not pay.
    // ReSpawnWithGems follows the same rule, and the two must stay in step or the button's look
    // would contradict what a press does.
    return GemsNow >= kContinueGems ||
           prefs::Current().GetInt(store_key::kTotalGems, 0) >= kContinueGems;
}

void GameManager::ReSpawnWithGems() {
    if (PlayerReSpawn) return;  // already paid; the respawn happens next frame
    // The run's own gems go first, and the stored ones are touched when those fall short. If a
    // pause has already banked the run's gems, the next banking takes this payment off the stored
    // total.
    if (GemsNow >= kContinueGems) {
        GemsNow -= kContinueGems;  // the rest of the run's gems are banked by PlayerStats
    } else {
        prefs::Store& store = prefs::Current();
        // Read afresh, so that the price comes off what the store holds now and not off the value
        // loaded at scene start.
        TotalGems = store.GetInt(store_key::kTotalGems, 0);
        if (TotalGems < kContinueGems) {
            StartCoroutine(NotEnoughGems());
            return;
        }
        // Both the field and the store must drop: BankRunSoFar later writes the field back over
        // the store, and a field left at the old total would refund the price.
        TotalGems -= kContinueGems;
        store.SetInt(store_key::kTotalGems, TotalGems);
    }
    // Just the flag is set here; Update does the respawn. Until then it also turns away a second
    // press, which would pay twice.
    PlayerReSpawn = true;
}

void GameManager::ReSpawn() {
    End = true;
    // Health must be above zero before Update reaches its check, or the frame would count as game
    // over again.
    PlayerHealth = ShipFullHealth(savedPlayer);
    // The ship was hidden where it blew up; showing it again puts it back at that place.
    Show(ShipObject(savedPlayer), true);
    // Cleared so that the respawn happens once for each payment.
    PlayerReSpawn = false;
    Show(ContinuePanel, false);
}

// ---- leaving the run --------------------------------------------------------------------------

void GameManager::BankRunSoFar() {
    // May run many times in a run, as each call adds just what is new: 12 stars at a pause add 12,
    // and 15 at the quit add 3 more. Start must have loaded the totals first, because these sums
    // replace the stored ones.
    TotalEnemiesKilled = BankUnbanked(TotalEnemiesKilled, Enemies, banked.Enemies);
    TotalBossesKilled = BankUnbanked(TotalBossesKilled, bosseskilled, banked.bosseskilled);
    TotalMiniBosseKilled =
        BankUnbanked(TotalMiniBosseKilled, minibosseskilled, banked.minibosseskilled);
    TotalStars = BankUnbanked(TotalStars, StarsNow, banked.StarsNow);
    TotalGems = BankUnbanked(TotalGems, GemsNow, banked.GemsNow);

    prefs::Store& store = prefs::Current();
    store.SetInt(store_key::kTotalStars, TotalStars);
    store.SetInt(store_key::kTotalGems, TotalGems);
    store.SetInt(store_key::kTotalBosses, TotalBossesKilled);
    store.SetInt(store_key::kTotalMiniBosses, TotalMiniBosseKilled);
    store.SetInt(store_key::kTotalEnemies, TotalEnemiesKilled);
}

void GameManager::PlayerStats() {
    // Banking comes before the zeroing, which would otherwise lose the earnings.
    BankRunSoFar();
    GemsNow = StarsNow = bosseskilled = minibosseskilled = Enemies = score = 0;
    // Has to be cleared together with the counters: 15 stars still marked as banked against a
    // count of 0 would take 15 off the total at the next banking.
    banked = {};
}

void GameManager::OnApplicationPause(bool paused) {
    // A paused app can be ended without another call, so the earnings are stored now; coming back
    // needs nothing, as counting goes on from `banked`.
    if (paused) BankRunSoFar();
}

void GameManager::OnApplicationQuit() {
    BankRunSoFar();
}

void GameManager::Restart() {
    engine::World::current->LoadScene("SampleScene");  // takes effect at the end of the frame
    // The counters are shared and outlive the scene, so they are banked and zeroed here for the
    // next run.
    PlayerStats();
}

void GameManager::home() {
    engine::World::current->LoadScene("MainMenu");
    PlayerStats();
    prefs::Current().SetInt(store_key::kToMissions, 0);
}

void GameManager::RateUs() {
    device::OpenURL(storePageAddress);
    // Counts as rated once the page has been asked for, whatever the player does there. The field
    // changes along with the store because GameOverFrame tests the field.
    israted = 1;
    prefs::Current().SetInt(store_key::kGameRated, 1);
}

void GameManager::closerateus() {
    // Counts a refusal, which GameOverFrame weighs before it asks in a later run.
    ratecount = SaturatingAdd(ratecount, 1);
    prefs::Current().SetInt(store_key::kRateCount, ratecount);
    Show(rateus, false);
}
