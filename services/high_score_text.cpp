/*
 * Writes the stored high score into the object's text once, on Awake, as 0 when none is stored;
 * without a ui::Text it does nothing.
 */
#include "services/high_score_text.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/prefs/current.h"
#include "platform/ui/widgets.h"
#include "run/store_keys.h"

REGISTER_COMPONENT(HighScoreText);

void HighScoreText::Reflect(reflect::Builder<HighScoreText>&) {}

void HighScoreText::Awake() {
    if (auto* text = gameObject().GetComponent<ui::Text>())
        text->text = std::to_string(prefs::Current().GetInt(store_key::kHighScore, 0));
}
