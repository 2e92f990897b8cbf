/*
 * Changes scenes through World::current. Two of the components ask for a scene by name, one from
 * Start and one from a reflected method. The third starts a coroutine that polls a background load
 * once a frame and feeds its progress to a slider.
 */
#include "run/scene_loader.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

REGISTER_COMPONENT(SceneLoader);
REGISTER_COMPONENT(LoadSceneFacebook);
REGISTER_COMPONENT(LevelLoader);

void SceneLoader::Reflect(reflect::Builder<SceneLoader>&) {}

void SceneLoader::Start() {
    engine::World::current->LoadScene("SampleScene");
}

void LoadSceneFacebook::Reflect(reflect::Builder<LoadSceneFacebook>& b) {
    b.method("Home", &LoadSceneFacebook::Home);
}

void LoadSceneFacebook::Home() {
    engine::World::current->LoadScene("MainMenu");
}

void LevelLoader::Reflect(reflect::Builder<LevelLoader>& b) {
    b.field("LoadingScreen", &LevelLoader::LoadingScreen)
        .field("slider", &LevelLoader::slider)
        .method("loadlevel", &LevelLoader::loadlevel);
}

void LevelLoader::loadlevel(int sceneIndex) {
    StartCoroutine(LoadAsynchronously(sceneIndex));
}

engine::Routine LevelLoader::LoadAsynchronously(int sceneIndex) {
    // The shared pointer keeps the load's state alive across the frames this coroutine waits.
    std::shared_ptr<engine::AsyncLoad> op = engine::World::current->LoadSceneAsync(sceneIndex);
    if (LoadingScreen) LoadingScreen->SetActive(true);
    while (!op->isDone) {
        // Looked up anew each frame, so the load carries on without a slider; a progress of 0.45
        // shows as 0.5.
        if (ui::Slider* s = slider.get()) s->value = engine::Clamp01(op->progress / 0.9f);
        co_await engine::NextFrame{};
    }
    // Still here: the scene did not change (no scene has that index). The panel would
    // otherwise cover the screen for good.
    if (LoadingScreen) LoadingScreen->SetActive(false);
}
