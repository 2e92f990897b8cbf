// Scene loaders: SceneLoader moves on to the gameplay scene as soon as its own scene starts;
// LoadSceneFacebook's Home returns to the main menu; LevelLoader loads a scene by build index
// in the background behind a loading panel whose slider shows the progress.
#pragma once

#include "platform/engine/component.h"
#include "platform/ui/widgets.h"

class SceneLoader : public engine::Component {
    COMPONENT(SceneLoader)
public:
    static void Reflect(reflect::Builder<SceneLoader>& b);
    void Start() override;
};

class LoadSceneFacebook : public engine::Component {
    COMPONENT(LoadSceneFacebook)
public:
    static void Reflect(reflect::Builder<LoadSceneFacebook>& b);
    void Home();
};

class LevelLoader : public engine::Component {
    COMPONENT(LevelLoader)
public:
    static void Reflect(reflect::Builder<LevelLoader>& b);

    engine::ObjectRef LoadingScreen;          // hidden until a load starts
    engine::ComponentRef<ui::Slider> slider;  // 0..1: the load's progress

    void loadlevel(int sceneIndex);
    // Each frame until the load is done: slider = progress / 0.9 (the load reports 0.9 when it
    // is ready and switches at the end of that frame, so the slider is full just before).
    engine::Routine LoadAsynchronously(int sceneIndex);
};
