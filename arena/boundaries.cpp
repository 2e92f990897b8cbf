/*
 * Start measures the view and the sprite, and LateUpdate clamps the object's position to those
 * measurements. The measuring is not repeated, so a later change of camera or sprite size is not
 * followed. Both do nothing once the game is over.
 */
#include "arena/boundaries.h"

#include <algorithm>

#include "arena/play_area.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "run/game_manager.h"

REGISTER_COMPONENT(Boundaries);

void Boundaries::Reflect(reflect::Builder<Boundaries>& b) {
    b.field("MainCamera", &Boundaries::MainCamera)
        .field("screenBounds", &Boundaries::screenBounds)
        .field("objectWidth", &Boundaries::objectWidth)
        .field("objectHeight", &Boundaries::objectHeight)
        .field("Border", &Boundaries::Border)
        .field("hudBand", &Boundaries::hudBand)
        .field("playAreaTop", &Boundaries::playAreaTop);
}

// Matches exact portrait sizes only: 1536 by 2048 counts, 2048 by 1536 does not.
bool Boundaries::IsTabletScreen(int width, int height) {
    return (width == 1536 && height == 2048) || (width == 768 && height == 1024) ||
           (width == 2048 && height == 2732) || (width == 1668 && height == 2224);
}

void Boundaries::Start() {
    if (GameManager::gameover) return;
    if (render::Camera* cam = MainCamera.get()) {
        engine::Vec3 corner = cam->ScreenToWorldPoint({static_cast<float>(engine::Screen::width),
                                                       static_cast<float>(engine::Screen::height),
                                                       cam->gameObject().position().z});
        screenBounds = corner.xy();
        const engine::Vec3 centre = cam->gameObject().position();
        // With the camera at x 0 and an orthographicSize of 5 the bound is at most 3.75, however
        // wide the screen; a narrower view keeps its own smaller bound.
        screenBounds.x =
            std::min(screenBounds.x, centre.x + cam->orthographicSize * kWidestPlayAspect);
        playAreaTop = PlayAreaTop(*cam, hudBand);
    } else {
        playAreaTop = screenBounds.y;
    }
    if (auto* sprite = gameObject().GetComponent<render::SpriteRenderer>()) {
        engine::Vec2 size = sprite->bounds();
        objectWidth = size.x;
        objectHeight = size.y;
    }
}

void Boundaries::LateUpdate() {
    if (GameManager::gameover) return;
    float f = kPhoneFactor;
    if (IsTabletScreen(engine::Screen::DeviceWidth(), engine::Screen::DeviceHeight())) {
        engine::Debug::Log("Ipad Potrait");
        f = kTabletFactor;
    } else if (engine::GameObject* border = Border.get()) {
        // Hidden again on each frame of a non-tablet screen; nothing here turns it back on.
        border->SetActive(false);
    }
    engine::GameObject& self = gameObject();
    engine::Vec3 p = self.position();
    // Two clamps: together a band symmetric about 0.
    const float lo = objectWidth - screenBounds.x * f, hi = screenBounds.x;
    // With a width of 1 and a bound of 3, the phone factor gives lo = 1 - 3.6 = -2.6 and hi = 3.
    // This clamp allows -2.6 to 3, the mirrored one -3 to 2.6, so x ends within 2.6 of the middle.
    // The tablet factor narrows that to 1.61.
    float x = engine::Clamp(p.x, lo, hi);
    x = engine::Clamp(x, -hi, -lo);
    // Up to the top of the view, or with a display band at the top until the whole ship is
    // below it.
    const float top = hudBand > 0 ? playAreaTop - objectHeight * 0.5f : screenBounds.y;
    // The lower limit stays a full objectHeight above the bottom edge: a height of 1 and a bound
    // of 5 give -4.
    const float y = engine::Clamp(p.y, objectHeight - screenBounds.y, top);
    self.SetPosition({x, y, p.z});
}
