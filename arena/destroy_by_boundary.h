// Removes its object when it leaves a play-area edge (an object tagged "Boundary"): pooled
// bullets and stars are hidden, which returns them to their pool; anything else is destroyed.
#pragma once

#include <string_view>

#include "platform/engine/component.h"

class DestroyByBoundary : public engine::Component {
    COMPONENT(DestroyByBoundary)
public:
    static void Reflect(reflect::Builder<DestroyByBoundary>& b);

    // The tags of pooled objects: "Shootable", "Star", "Player2_Bullet" ... "Player5_Bullet".
    static bool IsPooledTag(std::string_view tag);

    void OnTriggerExit2D(engine::GameObject& other) override;
};
