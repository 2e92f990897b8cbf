/*
 * Repaints the continue button each frame according to whether a continue can be paid. Awake
 * remembers the children's own colours, and Refresh then sets the button's picture and derives
 * each child's colour from the remembered one. The test is GameManager's, which reads the shared
 * gem count and the store, so the look follows a change in either by the next frame.
 */
#include "run/continue_gems_button.h"

#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(ContinueGemsButton);

void ContinueGemsButton::Reflect(reflect::Builder<ContinueGemsButton>& b) {
    b.field("affordableSprite", &ContinueGemsButton::affordableSprite)
        .field("unaffordableSprite", &ContinueGemsButton::unaffordableSprite)
        .field("affordable", &ContinueGemsButton::affordable);
}

namespace {

// A null `c` falls through both casts and gives null, which covers children with neither element.
engine::Color* ColorOf(engine::Component* c) {
    if (auto* text = dynamic_cast<ui::Text*>(c)) return &text->color;
    if (auto* image = dynamic_cast<ui::Image*>(c)) return &image->color;
    return nullptr;
}

}  // namespace

void ContinueGemsButton::Awake() {
    // The texts and pictures on the button, not the button's own picture.
    for (const engine::ObjectRef& child : gameObject().children()) {
        engine::GameObject* o = child.get();
        if (!o) continue;
        // A child with both a text and a picture is remembered by its text alone.
        engine::Component* element = o->GetComponent<ui::Text>();
        if (!element) element = o->GetComponent<ui::Image>();
        if (engine::Color* color = ColorOf(element))
            parts_.push_back({engine::ComponentRef<engine::Component>(element), *color});
    }
}

void ContinueGemsButton::OnEnable() {
    Refresh();
}

void ContinueGemsButton::Update() {
    Refresh();
}

void ContinueGemsButton::Refresh() {
    affordable = GameManager::CanPayContinue();
    if (auto* picture = gameObject().GetComponent<ui::Image>())
        picture->sprite = affordable ? affordableSprite : unaffordableSprite;
    // Each part starts again from its own colour, because this runs every frame and tints would
    // multiply: a red of 1 should stay at 0.62, not sink to 0.38 on the second frame.
    for (Part& part : parts_)
        if (engine::Color* color = ColorOf(part.element.get())) {
            *color = part.color;
            if (!affordable)
                *color = {color->r * unaffordableTint.r, color->g * unaffordableTint.g,
                          color->b * unaffordableTint.b, color->a * unaffordableTint.a};
        }
}
