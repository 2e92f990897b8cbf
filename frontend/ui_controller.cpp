/*
 * Drives the main menu from the preference store. Start does the once-per-visit work: it restores
 * volume and time scale, settles the high score and writes the statistics. Update then reads the
 * balances and switch settings again each frame and makes the texts, buttons and music volume
 * match. The switch handlers therefore mostly just store a value and leave the display to the next
 * Update, while the panel handlers act on their objects directly. The run's counters live in
 * GameManager statics, which carry the last score into this scene and which gameplay clears on the
 * way out.
 */
#include "frontend/ui_controller.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "frontend/compact_count.h"
#include "frontend/sound_note.h"
#include "platform/device/device.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/prefs/current.h"

REGISTER_COMPONENT(UIController);

void UIController::Reflect(reflect::Builder<UIController>& b) {
    b.field("Spanel", &UIController::Spanel)
        .field("Fpanel", &UIController::Fpanel)
        .field("HScore", &UIController::HScore)
        .field("TotalStars", &UIController::TotalStars)
        .field("BossesKilled", &UIController::BossesKilled)
        .field("MiniBossesKilled", &UIController::MiniBossesKilled)
        .field("TotalEnemies", &UIController::TotalEnemies)
        .field("TotalGems", &UIController::TotalGems)
        .field("StatsPanel", &UIController::StatsPanel)
        .field("SFXOFFbutton", &UIController::SFXOFFbutton)
        .field("SFXONbutton", &UIController::SFXONbutton)
        .field("musicoffbutton", &UIController::musicoffbutton)
        .field("musiconbutton", &UIController::musiconbutton)
        .field("vibonbutton", &UIController::vibonbutton)
        .field("viboffbutton", &UIController::viboffbutton)
        .field("MenuMusic", &UIController::MenuMusic)
        .field("HelpPanel", &UIController::HelpPanel)
        .field("audioSource", &UIController::audioSource)
        .field("MissionPanel", &UIController::MissionPanel)
        .field("MMenu", &UIController::MMenu)
        .field("missionsUi", &UIController::missionsUi)
        .field("totalstarsui", &UIController::totalstarsui)
        .field("totalenemiesui", &UIController::totalenemiesui)
        .field("totalminibossesui", &UIController::totalminibossesui)
        .field("totalbossesui", &UIController::totalbossesui)
        .field("totalgemsui", &UIController::totalgemsui);
    b.method("MenuOpen", &UIController::MenuOpen)
        .method("MenuClose", &UIController::MenuClose)
        .method("HelpPanelOPen", &UIController::HelpPanelOPen)
        .method("CloseHelpPanel", &UIController::CloseHelpPanel)
        .method("settingsopen", &UIController::settingsopen)
        .method("settingsclose", &UIController::settingsclose)
        .method("StatsOpen", &UIController::StatsOpen)
        .method("StatsClose", &UIController::StatsClose)
        .method("MissionOpen", &UIController::MissionOpen)
        .method("MissionClose", &UIController::MissionClose)
        .method("muscion", &UIController::muscion)
        .method("musicoff", &UIController::musicoff)
        .method("sfxon", &UIController::sfxon)
        .method("sfxoff", &UIController::sfxoff)
        .method("vibon", &UIController::vibon)
        .method("viboff", &UIController::viboff)
        .method("gameplay", &UIController::gameplay)
        .method("FaceBookLoginScene", &UIController::FaceBookLoginScene);
    b.routine("Fade", &UIController::Fade);
}

namespace {

constexpr int kFeedbackVibrationMs = 60;

void Show(const engine::ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Writes the text only when it changes: the balances are refreshed every frame.
void SetText(const engine::ObjectRef& object, std::string_view text) {
    auto* t = object ? object->GetComponent<ui::Text>() : nullptr;
    // assign copies the characters, so a view into a temporary, as in CompactCount(...).view(),
    // only has to stay valid until this call returns. A missing object or text component is
    // skipped.
    if (t && t->text != text) t->text.assign(text);
}

// A stored count as the menu shows it, from an int key; `fallback` when the key is missing.
float StoredCount(const char* key, int fallback) {
    // A float holds whole numbers exactly only up to 16777216, so 16777217 becomes 16777216 here.
    // The result is for display; the stored integer is not changed.
    return static_cast<float>(prefs::Current().GetInt(key, fallback));
}

}  // namespace

bool UIController::IsTabletScreen(int width, int height) {
    struct Size {
        int height, width;
    };
    // Each pair is height first, the reverse of the function's parameters. Both sides must match
    // exactly: width 1536 with height 2048 is a tablet, while width 1536 with height 2047 is not.
    constexpr Size kTablets[] = {{2048, 1536}, {1024, 768}, {2732, 2048}, {2224, 1668}};
    return std::any_of(std::begin(kTablets), std::end(kTablets),
                       [&](Size s) { return s.height == height && s.width == width; });
}

// ---- scene start -------------------------------------------------------------------------

void UIController::Start() {
    prefs::Store& store = prefs::Current();
    // A missing key counts as 0 and hides the missions. A value other than 0 or 1 leaves them as
    // the scene set them.
    int toMissions = store.GetInt("ToMissions", 0);
    if (toMissions == 1) Show(missionsUi, true);
    if (toMissions == 0) Show(missionsUi, false);

    audio::AudioListener::volume = 1;
    engine::Time::timeScale = 1;  // a run may have been left paused or in slow motion

    StartCoroutine(Fade());

    int highScore = store.GetInt("HighScore", 0);
    // The score of the run just ended is still in the static. With 900 stored and a score of 1200,
    // 1200 is written and shown; an equal or lower score writes nothing. This has to come before
    // the text is set, or the menu would show the old record.
    if (highScore < GameManager::score) {
        highScore = GameManager::score;
        store.SetInt("HighScore", highScore);
    }
    SetText(HScore, std::to_string(highScore));

    // The GameManager counters serve only as fallbacks, for a key that has not been stored yet.
    totalenemiesui = StoredCount("TotalEnemies", GameManager::Enemies);
    totalbossesui = StoredCount("TotalBosses", GameManager::bosseskilled);
    totalminibossesui = StoredCount("TotalMiniBosses", GameManager::minibosseskilled);
    totalstarsui = StoredCount("TotalStars", GameManager::StarsNow);
    // Shown once per visit: the statistics do not change while the menu is open.
    SetText(TotalEnemies, CompactCount(totalenemiesui).view());
    SetText(MiniBossesKilled, CompactCount(totalminibossesui).view());
    SetText(BossesKilled, CompactCount(totalbossesui).view());
}

engine::Routine UIController::Fade() {
    co_await engine::WaitForSeconds{1.f};
    Show(Fpanel, false);
}

// ---- each frame --------------------------------------------------------------------------

void UIController::Update() {
    prefs::Store& store = prefs::Current();
    totalstarsui = StoredCount("TotalStars", GameManager::StarsNow);
    totalgemsui = StoredCount("TotalGems", GameManager::GemsNow);
    SetText(TotalStars, CompactCount(totalstarsui).view());
    SetText(TotalGems, CompactCount(totalgemsui, false).view());

    int sfx = store.GetInt("SFXOn", 0);
    // Only the off button is switched: it covers the on button, so hiding it reveals the other. A
    // missing key reads as 0 and shows the off button. The music switch below works the same way.
    if (sfx == 1) Show(SFXOFFbutton, false);
    if (sfx == 0) Show(SFXOFFbutton, true);

    int music = store.GetInt("MusicOn", 0);
    audio::AudioSource* player = MenuMusic.get();
    if (music == 1) {
        Show(musicoffbutton, false);
        if (player) player->volume = 1;
    }
    if (music == 0) {
        Show(musicoffbutton, true);
        // The music is silenced through its volume rather than stopped, so switching it back on
        // needs no restart.
        if (player) player->volume = 0;
    }

    if (IsTabletScreen(engine::Screen::DeviceWidth(), engine::Screen::DeviceHeight())) {
        Show(viboffbutton, false);
        Show(vibonbutton, false);
        // Leaves Update early, so the vibration block has to stay last: code added below it would
        // not run on the listed tablets.
        return;
    }
    int vib = store.GetInt("VibOn", 0);
    if (vib == 1) Show(viboffbutton, false);
    if (vib == 0) Show(viboffbutton, true);
}

// ---- controls ----------------------------------------------------------------------------

void UIController::MenuOpen() {
    if (ui::Animator* a = MMenu.get()) a->SetTrigger("PanelOpen");
}
void UIController::MenuClose() {
    if (ui::Animator* a = MMenu.get()) a->SetTrigger("PanelClose");
}
void UIController::HelpPanelOPen() {
    Show(HelpPanel, true);
}
void UIController::CloseHelpPanel() {
    Show(HelpPanel, false);
}
void UIController::settingsopen() {
    Show(Spanel, true);
}
void UIController::settingsclose() {
    Show(Spanel, false);
}
void UIController::StatsOpen() {
    Show(StatsPanel, true);
}
void UIController::StatsClose() {
    Show(StatsPanel, false);
}
void UIController::MissionOpen() {
    Show(MissionPanel, true);
}
void UIController::MissionClose() {
    Show(MissionPanel, false);
}

void UIController::muscion() {
    // Only the setting is stored here; Update changes the volume and the button when it next reads
    // the key. Remember keeps the "Sound is off" note from coming back, even if both sounds are
    // later switched off again.
    prefs::Current().SetInt("MusicOn", 1);
    SoundNote::Remember();
}
void UIController::musicoff() {
    prefs::Current().SetInt("MusicOn", 0);
    SoundNote::Remember();
}

void UIController::PlayFeedback() {
    // Looked up at each press, so the reference need not be set beforehand; without a player on
    // this object the press is silent.
    audioSource = gameObject().GetComponent<audio::AudioSource>();
    if (audio::AudioSource* s = audioSource.get()) s->PlayOneShot(soundshoot);
}
void UIController::sfxon() {
    prefs::Current().SetInt("SFXOn", 1);
    SoundNote::Remember();
    PlayFeedback();
}
void UIController::sfxoff() {
    prefs::Current().SetInt("SFXOn", 0);
    SoundNote::Remember();
    PlayFeedback();
}

void UIController::vibon() {
    prefs::Current().SetInt("VibOn", 1);
    device::Vibrate(kFeedbackVibrationMs);
}
void UIController::viboff() {
    prefs::Current().SetInt("VibOn", 0);
    device::Vibrate(kFeedbackVibrationMs);
}

void UIController::gameplay() {
    // These statics outlive the scene, so they are cleared before the load for the next run to
    // count from zero. Start has already compared the old score with the stored record by the time
    // this control can be pressed.
    GameManager::score = 0;
    GameManager::StarsNow = 0;
    GameManager::banked.StarsNow = 0;  // nothing of them is left to bank
    engine::World::current->LoadScene("SampleScene");
}

void UIController::FaceBookLoginScene() {
    // A build without the social login scene logs so, and the menu stays.
    engine::World::current->LoadScene("01_MainMenu");
}
