// The main menu's controller: the fade as the scene comes up, the high score, the lifetime
// statistics and the balances (compact count form), the music, effects and vibration
// switches, the menu's panels, and the way out to a run or to the social login scene.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/ui/widgets.h"

class UIController : public engine::Component {
    COMPONENT(UIController)
public:
    static void Reflect(reflect::Builder<UIController>& b);

    // ---- scene references ----
    engine::ObjectRef Spanel;      // settings panel
    engine::ObjectRef Fpanel;      // fade panel over the screen as the scene starts
    engine::ObjectRef HScore;      // text: high score
    engine::ObjectRef TotalStars;  // text: stars balance
    engine::ObjectRef BossesKilled, MiniBossesKilled, TotalEnemies;  // texts: statistics
    engine::ObjectRef TotalGems;                                     // text: gems balance
    engine::ObjectRef StatsPanel;
    engine::ObjectRef SFXOFFbutton, SFXONbutton;      // the off button is drawn over the on one
    engine::ObjectRef musicoffbutton, musiconbutton;  // likewise
    engine::ObjectRef vibonbutton, viboffbutton;
    engine::ComponentRef<audio::AudioSource> MenuMusic;
    engine::ObjectRef HelpPanel;
    engine::ComponentRef<audio::AudioSource> audioSource;  // this object's player, found on use
    const audio::AudioClip* soundshoot = nullptr;          // feedback of the effects switches
    engine::ObjectRef MissionPanel;
    engine::ComponentRef<ui::Animator> MMenu;  // sliding menu: "PanelOpen" / "PanelClose"
    engine::ObjectRef missionsUi;              // shown on arrival when ToMissions is 1

    // ---- the counts on display ----
    float totalstarsui = 0, totalenemiesui = 0, totalminibossesui = 0, totalbossesui = 0,
          totalgemsui = 0;

    void Start() override;
    void Update() override;

    // Controls of the menu.
    void MenuOpen();
    void MenuClose();
    void HelpPanelOPen();
    void CloseHelpPanel();
    void settingsopen();
    void settingsclose();
    void StatsOpen();
    void StatsClose();
    void MissionOpen();
    void MissionClose();
    void muscion();
    void musicoff();
    void sfxon();
    void sfxoff();
    void vibon();
    void viboff();
    void gameplay();
    void FaceBookLoginScene();

    engine::Routine Fade();

    // Height x width pairs of the tablets on which vibration is not offered.
    static bool IsTabletScreen(int width, int height);

private:
    void PlayFeedback();
};
