#include "run/pause_menu.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(PauseMenu);

void PauseMenu::Reflect(reflect::Builder<PauseMenu>& b) {
    b.shared("instance", &PauseMenu::instance)
        .field("pauseMenu", &PauseMenu::pauseMenu)
        .method("Pause", &PauseMenu::Pause)
        .method("Resume", &PauseMenu::Resume)
        .method("MPause", &PauseMenu::MPause)
        .method("MResume", &PauseMenu::MResume);
}

void PauseMenu::Awake() {
    instance = this;
}

void PauseMenu::Pause() {
    // During game over pausing would freeze the continue offer: keep time running instead.
    if (pauseMenu) pauseMenu->SetActive(!GameManager::gameover);
    engine::Time::timeScale = GameManager::gameover ? 1.f : 0.f;
}

void PauseMenu::Resume() {
    if (pauseMenu) pauseMenu->SetActive(false);
    engine::Time::timeScale = 1;
}

void PauseMenu::MPause() {
    engine::Time::timeScale = GameManager::gameover ? 1.f : 0.f;
}

void PauseMenu::MResume() {
    engine::Time::timeScale = 1;
}

// The direction of the change is not looked at: any focus change resumes, any system pause or
// un-pause pauses.
void PauseMenu::OnApplicationFocus(bool) {
    Resume();
}

void PauseMenu::OnApplicationPause(bool) {
    Pause();
}
