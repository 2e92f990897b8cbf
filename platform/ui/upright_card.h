// The card a phone lying on its side gets: "Turn your phone upright" over everything, taking
// every touch, until the phone stands upright again. The game is laid out for portrait; on a
// phone's short side its controls would be too small to hit. Cards survive no scene change:
// whoever shows it (the frame driver) shows it again in a new scene.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

namespace engine {
class World;
}

namespace ui {

// Marks the card's root object.
class UprightCard : public engine::Component {
    COMPONENT(UprightCard)
public:
    static void Reflect(reflect::Builder<UprightCard>& b);
    static constexpr int kSortingOrder = 32000;  // above the notices
    static constexpr const char* kText = "Turn your phone upright";
};

// Shows the card in `world` (once: a card already shown stays) or takes it away.
void ShowUprightCard(engine::World& world, bool shown);
bool UprightCardShown(const engine::World& world);

}  // namespace ui
