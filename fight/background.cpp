/*
 * Start takes the main camera and the sprite's width, and Update compares the two positions each
 * frame to decide when the tile jumps.
 */
#include "fight/background.h"

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

REGISTER_COMPONENT(Background);

void Background::Reflect(reflect::Builder<Background>& b) {
    b.field("spriteWidth", &Background::spriteWidth)
        .field("cameraTransform", &Background::cameraTransform);
}

void Background::Start() {
    if (auto* cam = render::Camera::main()) cameraTransform = cam->object();
    if (auto* sprite = gameObject().GetComponent<render::SpriteRenderer>())
        spriteWidth = sprite->bounds().x;
}

void Background::Update() {
    const engine::GameObject* cam = cameraTransform.get();
    if (!cam) return;
    engine::Vec3 p = gameObject().position();
    // For a tile 10 wide at x = 0, a camera at 10.1 sends it to 20, just past its neighbour at 10.
    if (cam->position().x > p.x + spriteWidth)
        gameObject().SetPosition({p.x + 2 * spriteWidth, p.y, p.z});
}
