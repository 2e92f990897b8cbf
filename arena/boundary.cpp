/*
 * Start turns the camera's view into a world width and height, then sizes the box for the chosen
 * side. The object itself goes to the middle of that screen edge, and the collider's offset pushes
 * the box outward from there. Without a camera or a box collider the object stays where it was.
 */
#include "arena/boundary.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/camera.h"

REGISTER_COMPONENT(Boundary);

void Boundary::Reflect(reflect::Builder<Boundary>& b) {
    b.field("direction", &Boundary::direction)
        .field("barrier", &Boundary::barrier)
        .field("boundaryWidth", &Boundary::boundaryWidth)
        .field("overhang", &Boundary::overhang)
        .field("clearance", &Boundary::clearance);
}

void Boundary::Start() {
    // Looked up in this world, not through Camera::main(), whose lookup is kept across worlds.
    render::Camera* cam = engine::World::current->Find<render::Camera>();
    if (!cam) return;
    const int W = cam->pixelWidth(), H = cam->pixelHeight();
    auto toWorld = [cam](float x, float y, float z) { return cam->ScreenToWorldPoint({x, y, z}); };
    // Adds the distances of the left and right edges from world x 0, which is the view's width
    // only while 0 lies between them: edges at -3 and 3 give 6. The height below relies on the
    // same for y.
    const float width = std::fabs(toWorld(0, static_cast<float>(H), 0).x) +
                        std::fabs(toWorld(static_cast<float>(W), static_cast<float>(H), 0).x);
    const float height =
        std::fabs(toWorld(0, 0, 0).y) + std::fabs(toWorld(static_cast<float>(W), 0, 0).y);

    barrier = gameObject().GetComponent<physics::BoxCollider2D>();
    physics::BoxCollider2D* box = barrier.get();
    if (!box) return;

    // With a clearance of 0.5 and a thickness of 0.8 the centre lies 0.9 out, so at scale 1 the
    // box covers 0.5 to 1.3 beyond the edge.
    const float inset = clearance + boundaryWidth * 0.5f;  // centre of the edge from the screen
    const float halfW = static_cast<float>(W / 2), halfH = static_cast<float>(H / 2);
    engine::Vec3 at;
    switch (direction) {
        case BoundaryLocation::TOP:
            // The overhang is shared by both ends: a width of 6 with an overhang of 1 reaches half
            // a unit past each corner.
            box->SetSize({width + overhang, boundaryWidth});
            box->SetOffset({0, inset});
            at = toWorld(halfW, static_cast<float>(H), 1);
            break;
        case BoundaryLocation::BOTTOM:
            box->SetSize({width + overhang, boundaryWidth});
            box->SetOffset({0, -inset});
            at = toWorld(halfW, 0, 1);
            break;
        case BoundaryLocation::LEFT:
            box->SetSize({boundaryWidth, height + overhang});
            box->SetOffset({-inset, 0});
            at = toWorld(0, halfH, 1);
            break;
        case BoundaryLocation::RIGHT:
            box->SetSize({boundaryWidth, height + overhang});
            box->SetOffset({inset, 0});
            at = toWorld(static_cast<float>(W), halfH, 1);
            break;
    }
    gameObject().SetPosition(at);
}
