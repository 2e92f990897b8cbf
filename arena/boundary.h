// An edge collider of the play area: sized from the main camera's view when the scene starts
// and placed just outside one side of the screen, reaching past the corners by `overhang`.
#pragma once

#include "platform/engine/component.h"

namespace physics {
class BoxCollider2D;
}

enum class BoundaryLocation { LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3 };

template <>
struct reflect::EnumNames<BoundaryLocation> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"LEFT", 0}, {"TOP", 1}, {"RIGHT", 2}, {"BOTTOM", 3}};
    }
};

class Boundary : public engine::Component {
    COMPONENT(Boundary)
public:
    static void Reflect(reflect::Builder<Boundary>& b);

    BoundaryLocation direction = BoundaryLocation::TOP;
    engine::ComponentRef<physics::BoxCollider2D> barrier;
    float boundaryWidth = 0.8f;  // thickness of the edge
    float overhang = 1;          // extra length beyond the screen size
    // Gap between the screen edge and the collider's inner side. Things that come into play
    // overlapping the edge of the view (enemies made on the top edge, or on a column beyond
    // the side of a narrow screen) must not touch an edge they would then leave inward, so the
    // scene keeps the top and side edges clear of them. 0 puts the collider right on the edge.
    float clearance = 0;

    void Start() override;
};
