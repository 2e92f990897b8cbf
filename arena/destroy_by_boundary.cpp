/*
 * Acts when an overlap with an edge ends, not when it begins, and chooses by its own object's tag
 * how to remove it.
 */
#include "arena/destroy_by_boundary.h"

#include "platform/engine/game_object.h"

REGISTER_COMPONENT(DestroyByBoundary);

void DestroyByBoundary::Reflect(reflect::Builder<DestroyByBoundary>&) {}

// A pooled tag missing here would get its copies destroyed instead of reused.
bool DestroyByBoundary::IsPooledTag(std::string_view tag) {
    return tag == "Shootable" || tag == "Star" || tag == "Player2_Bullet" ||
           tag == "Player3_Bullet" || tag == "Player4_Bullet" || tag == "Player5_Bullet";
}

void DestroyByBoundary::OnTriggerExit2D(engine::GameObject& other) {
    if (other.tag != "Boundary") return;
    engine::GameObject& self = gameObject();
    if (IsPooledTag(self.tag))
        self.SetActive(false);
    else
        engine::Destroy(self.ref());
}
