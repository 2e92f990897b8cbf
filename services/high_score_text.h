// Shows the stored high score (`HighScore`) in its text element when the scene comes up, so
// the board's scene shows the player's best before the login component adopts a higher one.
#pragma once

#include "platform/engine/component.h"

class HighScoreText : public engine::Component {
    COMPONENT(HighScoreText)
public:
    static void Reflect(reflect::Builder<HighScoreText>& b);
    void Awake() override;
};
