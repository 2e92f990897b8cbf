// The hangar screen: the five ships in a carousel, one big ship at a time as it flies in a run,
// with its unlock or equip control and its upgrade card (three tracks with bars, prices and
// buttons). A locked ship is darkened under a padlock with its price on the unlock button.
//
// The controllers (PlayerSelection and the five upgrade panels) sit on objects of their own
// outside the screen, so they start with the scene and their status messages time out even
// while the hangar is closed; the screen only holds what they show.
#include "scenes/menu/hangar_content.h"

#include <cstdio>
#include <string>

#include "hangar/equipped_marker.h"
#include "hangar/locked_look.h"
#include "hangar/player_selection.h"
#include "hangar/ship_carousel.h"
#include "hangar/snap_upgrade_ui.h"
#include "hangar/upgrades.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "scenes/menu/hangar_art.h"
#include "scenes/menu/hangar_texts.h"
#include "scenes/menu/menu_ui.h"
#include "scenes/tuning/ship_tuning.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec2;
using ui::Ref;
using Tone = menu_art::Tone;
namespace art = menu_art;
namespace txt = hangar_texts;

// Layout, in canvas units. The content area under the title bar is 1080 x 1580; the carousel
// takes its top 1460 and the free-credits strip the rest.
constexpr float kPageWidth = 1080;
constexpr float kCarouselHeight = 1460;
constexpr float kShipY = -330;  // centre of the ship, from the top of a page
constexpr float kShipSide = 340;
constexpr float kPedestalBelow = 170;  // the pedestal's centre under the ship's
constexpr float kDotsY = -532;
constexpr float kActionY = -620;
constexpr Vec2 kActionSize{640, 140};
constexpr float kStatusY = -490, kStatusHeight = 100;
constexpr float kCardTop = -710;
constexpr Vec2 kCardSize{1010, 690};
// The card's title row (its free-stars and info buttons), and the track rows below it, each a
// finger's height apart.
constexpr float kTitleRowY = -86;
constexpr float kRowTop = 242, kRowStep = 156;  // rows below the card's top
constexpr Vec2 kUpgradeButtonSize{270, 132};
constexpr Vec2 kBarSize{520, 30};

constexpr engine::Color kHealthColour{1.0f, 0.36f, 0.42f, 1};
constexpr engine::Color kRateColour{0.35f, 0.90f, 1.0f, 1};
constexpr engine::Color kDamageColour{1.0f, 0.64f, 0.22f, 1};

std::string Format(const char* format, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The controllers, on objects of their own that stay shown with the scene.
struct Controllers {
    PlayerSelection* selection = nullptr;
    UpgradePanel* panels[5] = {};
    Upgrades* ship1 = nullptr;
    SnapUpgradeUI* snap = nullptr;
};

Controllers MakeControllers(engine::World& w) {
    Controllers c;
    GameObject& root = w.CreateObject("Hangar");
    c.selection =
        &w.CreateObject("PlayerSelection", "Untagged", &root).AddComponent<PlayerSelection>();
    c.ship1 = &w.CreateObject("Upgrades", "Untagged", &root).AddComponent<Upgrades>();
    c.panels[0] = c.ship1;
    c.panels[1] = &w.CreateObject("Upgrades1", "Untagged", &root).AddComponent<Upgrades1>();
    c.panels[2] = &w.CreateObject("Upgrades2", "Untagged", &root).AddComponent<Upgrades2>();
    c.panels[3] = &w.CreateObject("Upgrades3", "Untagged", &root).AddComponent<Upgrades3>();
    c.panels[4] = &w.CreateObject("Upgrades4", "Untagged", &root).AddComponent<Upgrades4>();
    c.snap = &w.CreateObject("SnapUpgradeUI", "Untagged", &root).AddComponent<SnapUpgradeUI>();
    return c;
}

// ---- one ship's page ---------------------------------------------------------------------

// The big ship on its pedestal, in its halo.
ui::Image& ShipShowcase(MenuUi& ui, GameObject& page, int ship) {
    const ship_tuning::ShipLayout& layout = ship_tuning::kShips[ship - 1];
    const engine::Color c = layout.color;
    ui.Picture("Halo", page, MenuUi::kTop, {0, kShipY}, {560, 560}, art::kGlow,
               {c.r, c.g, c.b, 0.55f});
    ui.Picture("Pedestal", page, MenuUi::kTop, {0, kShipY - kPedestalBelow}, {480, 110},
               hangar_art::kPedestal);
    const Vec2 size{kShipSide * layout.size.x, kShipSide * layout.size.y};
    return ui.Picture("Ship", page, MenuUi::kTop, {0, kShipY}, size, layout.shape);
}

// The padlock over a locked ship and the cover of its upgrade card; hidden once it is unlocked.
// The ship's picture dims while the marker is shown.
GameObject& LockedMarker(MenuUi& ui, GameObject& page, ui::Image& shipPicture) {
    GameObject& marker = ui.FullScreen("Locked", page);
    shipPicture.gameObject().AddComponent<LockedLook>().marker = marker.ref();
    GameObject& badge = ui.Node("Padlock", marker, MenuUi::kTop, {0, kShipY + 10}, {190, 190});
    badge.AddComponent<ui::Image>().sprite = art::Pill({190, 190}, Tone::Navy);
    ui.Picture("Icon", badge, MenuUi::kCentre, {0, 4}, {120, 120}, art::kLock, art::kGold);
    ui.Label("Caption", marker, MenuUi::kTop, {0, kShipY - 150}, {400, 56}, 40, txt::kLocked,
             art::kGold, ui::Align::Center, true);

    // The upgrade card under a shade that takes its touches.
    auto& cover = ui.Picture("CardCover", marker, MenuUi::kTop, {0, kCardTop - kCardSize.y / 2},
                             kCardSize + Vec2{4, 4}, art::Card(kCardSize + Vec2{4, 4}, Tone::Glass),
                             {0.02f, 0.03f, 0.08f, 0.9f});
    cover.raycastTarget = true;
    // On a plate of its own: the shaded rows show through the cover, not through the note.
    GameObject& plate =
        ui.Card("NotePlate", cover.gameObject(), MenuUi::kCentre, {0, 0}, {800, 260}, Tone::Navy);
    ui.Picture("Icon", plate, MenuUi::kCentre, {0, 50}, {110, 110}, art::kLock, art::kMuted);
    ui.Label("Note", plate, MenuUi::kCentre, {0, -60}, {760, 60}, 40, txt::kUnlockToUpgrade,
             art::kMuted, ui::Align::Center, true);
    return marker;
}

// The equip control of a ship: EQUIP, or a badge while it is the equipped ship.
GameObject& EquipControl(MenuUi& ui, GameObject& page, PlayerSelection& selection, int ship) {
    GameObject& control = ui.Node("EquipControl", page, MenuUi::kTop, {0, kActionY}, kActionSize);
    void (PlayerSelection::*equip[])() = {&PlayerSelection::player, &PlayerSelection::player2,
                                          &PlayerSelection::player3, &PlayerSelection::player4,
                                          &PlayerSelection::player5};
    GameObject& button =
        ui.Button("EquipButton", control, MenuUi::kCentre, {0, 0}, kActionSize, Tone::Green,
                  txt::kEquip, art::kPlay, ui::Call(&selection, equip[ship - 1]));
    GameObject& badge = ui.Node("Equipped", control, MenuUi::kCentre, {0, 0}, kActionSize);
    badge.AddComponent<ui::Image>().sprite = art::Pill(kActionSize, Tone::Glass);
    ui.Picture("Check", badge, MenuUi::kLeft, {90, 0}, {72, 72}, art::kCheck, art::kGreen);
    ui.Label("Caption", badge, MenuUi::kCentre, {30, 0}, {440, 80}, 50, txt::kEquipped, art::kGreen,
             ui::Align::Center, true);
    auto& marker = control.AddComponent<EquippedMarker>();
    marker.ship = ship;
    marker.EquipButton = button.ref();
    marker.Badge = badge.ref();
    return control;
}

// The unlock button of ships 2 to 5: the price in its currency.
GameObject& BuyButton(MenuUi& ui, GameObject& page, PlayerSelection& selection,
                      const hangar::ShipPrice& price) {
    void (PlayerSelection::*buy[])() = {&PlayerSelection::buyplayer2, &PlayerSelection::buyplayer3,
                                        &PlayerSelection::buyplayer4, &PlayerSelection::buyplayer5};
    const std::string caption = std::string(txt::kUnlock) + "  " + std::to_string(price.price);
    return ui.Button("BuyButton", page, MenuUi::kTop, {0, kActionY}, kActionSize,
                     price.inGems ? Tone::Purple : Tone::Gold, caption.c_str(),
                     price.inGems ? art::kGem : art::kStar,
                     ui::Call(&selection, buy[price.ship - 2]));
}

struct TrackRow {
    ObjectRef value, bar, button, price, max;
};

// One upgrade track: icon, name and value over a bar, and the upgrade button with its price,
// which gives way to "Max" at the top of the track.
TrackRow Track(MenuUi& ui, GameObject& card, float top, const char* name, const char* icon,
               engine::Color colour, std::function<void()> action) {
    TrackRow r;
    GameObject& row =
        ui.Node(name, card, MenuUi::kTop, {0, -top}, {kCardSize.x, kUpgradeButtonSize.y});
    ui.Picture("Icon", row, MenuUi::kLeft, {70, 0}, {76, 76}, icon, colour);
    ui.Label("Name", row, MenuUi::kLeft, {130 + 150, 24}, {300, 50}, 36, name, art::kWhite,
             ui::Align::Left, true);
    r.value = Ref(ui.Label("Value", row, MenuUi::kLeft, {130 + kBarSize.x - 110, 24}, {220, 50}, 38,
                           "", colour, ui::Align::Right, true));
    ui.Picture("Trough", row, MenuUi::kLeft, {130 + kBarSize.x / 2, -28}, kBarSize + Vec2{8, 8},
               art::kBarBack);
    auto& fill = ui.Picture("Bar", row, MenuUi::kLeft, {130 + kBarSize.x / 2, -28}, kBarSize,
                            hangar_art::kBarFill, colour);
    fill.fillMethod = ui::FillMethod::Horizontal;
    r.bar = Ref(fill);

    const Vec2 at{-40 - kUpgradeButtonSize.x / 2, 0};
    GameObject& button = ui.Button("Upgrade", row, MenuUi::kRight, at, kUpgradeButtonSize,
                                   Tone::Green, nullptr, nullptr, std::move(action));
    r.button = button.ref();
    ui.Picture("Star", button, MenuUi::kLeft, {52, 0}, {58, 58}, art::kStar);
    r.price = Ref(ui.Label("Price", button, MenuUi::kCentre, {30, 0}, {180, 70}, 44, "",
                           art::kWhite, ui::Align::Center, true));
    auto& max = ui.Label("Max", row, MenuUi::kRight, at, kUpgradeButtonSize, 50, "", art::kGold,
                         ui::Align::Center, true);
    max.gameObject().SetActive(false);
    r.max = Ref(max);
    return r;
}

// The upgrade card of a ship, wired to its panel.
void UpgradeCard(MenuUi& ui, GameObject& page, UpgradePanel& panel, Upgrades& ship1) {
    GameObject& card =
        ui.Card("UpgradeCard", page, MenuUi::kTop, {0, kCardTop - kCardSize.y / 2}, kCardSize);
    ui.Label("Title", card, MenuUi::kTopLeft, {40 + 200, kTitleRowY}, {400, 60}, 44, txt::kUpgrades,
             art::kWhite, ui::Align::Left, true);
    const std::string free = Format(txt::kFreeStars, panel.constants().add1000Stars);
    ui.Button("FreeStars", card, MenuUi::kTopRight, {-180 - 190, kTitleRowY}, {380, 132},
              Tone::Glass, free.c_str(), art::kStar, ui::Call(&panel, &UpgradePanel::Add1000));
    ui.IconButton("Info", card, MenuUi::kTopRight, {-90, kTitleRowY}, 132, Tone::Glass, art::kHelp,
                  ui::Call(&ship1, &Upgrades::openpanel));

    TrackRow health = Track(ui, card, kRowTop, txt::kHealth, run_art::kHeart, kHealthColour,
                            ui::Call(&panel, &UpgradePanel::Playerhealth));
    TrackRow rate = Track(ui, card, kRowTop + kRowStep, txt::kFireRate, hangar_art::kRate,
                          kRateColour, ui::Call(&panel, &UpgradePanel::PlayerSpeed));
    TrackRow damage = Track(ui, card, kRowTop + 2 * kRowStep, txt::kDamage, hangar_art::kDamage,
                            kDamageColour, ui::Call(&panel, &UpgradePanel::PlayerDamage));
    panel.Player1health = health.value;
    panel.UpgradeHealthBar = health.bar;
    panel.HealthUpgrade = health.button;
    panel.upgradecost = health.price;
    panel.HealthMax = health.max;
    panel.Player1Speed = rate.value;
    panel.UPgradeSpeedBar = rate.bar;
    panel.SpeedUpgrade = rate.button;
    panel.SpeedCost = rate.price;
    panel.SpeedMax = rate.max;
    panel.Player1Damage = damage.value;
    panel.UpgradeDamageBar = damage.bar;
    panel.DamageUpgrade = damage.button;
    panel.DamageCost = damage.price;
    panel.DamageMax = damage.max;

    auto& status = ui.Label("UpgradeStatus", card, MenuUi::kBottom, {0, 36}, {900, 56}, 38, "",
                            art::kGold, ui::Align::Center, true);
    status.gameObject().SetActive(false);
    panel.UpgradeStatus = Ref(status);
}

void ShipPage(MenuUi& ui, GameObject& row, Controllers& c, int ship) {
    const ship_tuning::ShipLayout& layout = ship_tuning::kShips[ship - 1];
    GameObject& page =
        ui.Node(layout.name, row, MenuUi::kLeft, {kPageWidth * (ship - 1) + kPageWidth / 2, 0},
                {kPageWidth, kCarouselHeight});
    ui.Label("Name", page, MenuUi::kTop, {0, -58}, {900, 84}, 66, layout.name, layout.color,
             ui::Align::Center, true);
    ui.Label("Role", page, MenuUi::kTop, {0, -126}, {1040, 50}, 36, txt::kRoles[ship - 1],
             art::kMuted);
    ui::Image& shipPicture = ShipShowcase(ui, page, ship);

    PlayerSelection& s = *c.selection;
    GameObject& equip = EquipControl(ui, page, s, ship);
    UpgradeCard(ui, page, *c.panels[ship - 1], *c.ship1);
    if (ship == 1) return;  // ship 1's equip control is always there

    const hangar::ShipPrice& price = hangar::kShipPrices[ship - 2];
    GameObject& buy = BuyButton(ui, page, s, price);
    GameObject& marker = LockedMarker(ui, page, shipPicture);
    equip.SetActive(false);  // until the ship is unlocked
    ObjectRef* buttons[] = {&s.Player2buybutton, &s.Player3buybutton, &s.Player4buybutton,
                            &s.Player5buybutton};
    ObjectRef* equips[] = {&s.Player2EquipButton, &s.Player3EquipButton, &s.Player4EquipButton,
                           &s.Player5EquipButton};
    ObjectRef* markers[] = {&s.Player2Purcahsed, &s.Player3Purcahsed, &s.Player4Purcahsed,
                            &s.Player5Purcahsed};
    *buttons[ship - 2] = buy.ref();
    *equips[ship - 2] = equip.ref();
    *markers[ship - 2] = marker.ref();
}

// ---- the screen --------------------------------------------------------------------------

void Carousel(MenuUi& ui, GameObject& content, Controllers& c) {
    GameObject& view = ui.Node("Carousel", content, MenuUi::kTop, {0, -kCarouselHeight / 2},
                               {kPageWidth, kCarouselHeight});
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.vertical = false;
    GameObject& row = ui.Node("Ships", view, MenuUi::kLeft, {0, 0}, {kPageWidth * 5, 0});
    scroll.content = row.ref();
    for (int ship = 1; ship <= 5; ++ship) ShipPage(ui, row, c, ship);

    // Fixed over the row: the arrows, the wrap back to the first ship, the page dots.
    auto& carousel = view.AddComponent<ShipCarousel>();  // after the row: it reads the row's moves
    carousel.content = row.ref();
    carousel.PreviousButton =
        ui.IconButton("Previous", content, MenuUi::kTopLeft, {82, kShipY}, 132, Tone::Glass,
                      hangar_art::kArrowLeft, ui::Call(&carousel, &ShipCarousel::Previous))
            .ref();
    carousel.NextButton =
        ui.IconButton("Next", content, MenuUi::kTopRight, {-82, kShipY}, 132, Tone::Glass,
                      hangar_art::kArrowRight, ui::Call(&carousel, &ShipCarousel::Next))
            .ref();
    c.snap->content = row.ref();
    carousel.WrapButton =
        ui.IconButton("BackToFirst", content, MenuUi::kTopRight, {-82, kShipY}, 132, Tone::Glass,
                      run_art::kRestartIcon, ui::Call(c.snap, &SnapUpgradeUI::MoveX))
            .ref();
    carousel.dotOn = art::kWhite;
    carousel.dotOff = {0.55f, 0.62f, 0.80f, 0.35f};
    for (int i = 0; i < 5; ++i)
        carousel.dots.push_back(Ref(ui.Picture(
            "Dot", content, MenuUi::kTop, {(i - 2) * 44.f, kDotsY}, {22, 22}, hangar_art::kDot)));
}

void StatusPopup(MenuUi& ui, GameObject& content, PlayerSelection& selection) {
    // Over the dots, clear of the buy or equip control under it.
    GameObject& popup = ui.Card("PlayerStatus", content, MenuUi::kTop, {0, kStatusY},
                                {760, kStatusHeight}, Tone::Navy);
    auto& text = ui.Label("StatusText", popup, MenuUi::kCentre, {0, 0}, {720, 80}, 46, "",
                          art::kGold, ui::Align::Center, true);
    popup.SetActive(false);
    selection.PlayerStatus = popup.ref();
    selection.StatusText = Ref(text);
}

void FreeGems(MenuUi& ui, GameObject& content, PlayerSelection& selection) {
    ui.Button("FreeGems", content, MenuUi::kBottom, {-310, 90}, {380, 132}, Tone::Glass,
              txt::kFreeGems, art::kGem, ui::Call(&selection, &PlayerSelection::Add1000));
    ui.Label("FreeNote", content, MenuUi::kBottom, {200, 90}, {600, 100}, 36, txt::kFreeNote,
             art::kFaint, ui::Align::Left);
}

void InfoPanel(MenuUi& ui, GameObject& root, Upgrades& ship1) {
    GameObject& panel = ui.FullScreen("UpgradeInfo", root);
    GameObject& card =
        ui.Modal(panel, txt::kInfoTitle, {960, 720}, ui::Call(&ship1, &Upgrades::closepanel));
    float y = -200;
    for (const char* line : txt::kInfoLines) {
        ui.Label("Line", card, MenuUi::kTop, {0, y}, {880, 56}, 36, line, art::kMuted);
        y -= 62;
    }
    ship1.PanelClose = panel.ref();
}

}  // namespace

void BuildHangar(MenuScene& scene) {
    hangar_art::Register();
    MenuUi& ui = *scene.ui;
    Controllers controllers = MakeControllers(*scene.world);
    // Opaque under the screen: the home screen must not show through the hangar.
    GameObject& under = ui.FullScreen("Backdrop", *scene.hangarRoot);
    under.GetComponent<ui::RectTransform>()->fillsScreen = true;
    auto& backdrop = under.AddComponent<ui::Image>();
    backdrop.sprite = "rect";
    backdrop.color = {0.02f, 0.03f, 0.09f, 1};
    GameObject& content = ui.Screen(*scene.hangarRoot, txt::kTitle);
    Carousel(ui, content, controllers);
    StatusPopup(ui, content, *controllers.selection);
    FreeGems(ui, content, *controllers.selection);
    InfoPanel(ui, *scene.hangarRoot, *controllers.ship1);
}
