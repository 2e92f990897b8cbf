// Pause and resume: the pause panel, the mission tracker's pause without the panel, and the
// application's focus and pause notifications. Time only stops outside game over.
#pragma once

#include "platform/engine/component.h"

class PauseMenu : public engine::Component {
    COMPONENT(PauseMenu)
public:
    static void Reflect(reflect::Builder<PauseMenu>& b);

    static inline engine::ComponentRef<PauseMenu> instance;
    engine::ObjectRef pauseMenu;  // the pause panel

    void Awake() override;
    void Pause();
    void Resume();
    void MPause();
    void MResume();
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
};
