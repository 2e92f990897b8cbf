// The menu's widget helper: the shared UI builder in the menu's look, with its cards, toned
// buttons, screens and modal panels. Every element of the menu canvas is made through it, so the
// menu, the mission board, the hangar and the shop share one look (sizes in reference units;
// on a phone 360 CSS pixels wide one unit is a third of a pixel, so controls are at least 132
// units, a finger's 44 pixels, and texts at least 36, 12 pixels).
#pragma once

#include <functional>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/widgets.h"
#include "scenes/menu/menu_art.h"

class MenuUi : public ui::UiBuilder {
public:
    // Anchors used everywhere.
    static constexpr Vec2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kCentre{0.5f, 0.5f}, kLeft{0, 0.5f},
        kRight{1, 0.5f}, kTopLeft{0, 1}, kTopRight{1, 1};
    // The least side of a control and the least font size (see above).
    static constexpr float kLeastControl = 132, kLeastText = 36;
    // Height of a screen's title bar, below the header.
    static constexpr float kHeaderHeight = 190;
    static constexpr float kTitleBarHeight = 150;
    // Height of a screen's content area, under the header and the title bar.
    static constexpr float kContentHeight = 1920 - kHeaderHeight - kTitleBarHeight;

    MenuUi(engine::World& world, audio::AudioSource& clicks);

    // A card (rounded panel) of `size` in a tone.
    GameObject& Card(const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                     menu_art::Tone tone = menu_art::Tone::Navy);

    // A button: its face in a tone, an optional icon at its left end (or centred when there is
    // no caption) and a caption. A click plays the click sound, then runs `action`.
    GameObject& Button(const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                       menu_art::Tone tone, const char* caption, const char* icon,
                       std::function<void()> action, float captionSize = 0);
    // A round icon button (a disc in a tone with the icon in it), at least 132 units across.
    GameObject& IconButton(const char* name, GameObject& parent, Vec2 anchor, Vec2 pos,
                           float diameter, menu_art::Tone tone, const char* icon,
                           std::function<void()> action);

    // A full-screen screen under `root` (hangar, shop, missions): an opaque backdrop, a title
    // bar below the header with `title` and a back button that closes `root`, and the content
    // area under the title bar, which it returns (stretched, 1080 wide).
    GameObject& Screen(GameObject& root, const char* title);
    // A modal panel under `root`: a shade over everything (it takes the touches), a card of
    // `size` in the middle with `title` and a close button that hides `root`, which starts
    // hidden. Returns the card.
    GameObject& Modal(GameObject& root, const char* title, Vec2 size,
                      std::function<void()> onClose = {});
};
