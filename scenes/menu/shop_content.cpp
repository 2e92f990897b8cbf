// The shop screen: the two timed offers (starter and premium pack) with their countdowns, the
// four gem packs, the four star exchanges, the ad-free offer and the exchange's status line.
// No payment service exists in this edition, and every control that grants something says it
// is free.
//
// ShopUI sits on the screen itself (it starts when the shop is first opened in a visit); the
// offer timers and the packs sit on objects of their own outside the screen, so the timers
// start with the scene.
#include "scenes/menu/shop_content.h"

#include <iterator>
#include <string>
#include <vector>

#include "frontend/ad_free_note.h"
#include "frontend/pack_question.h"
#include "frontend/pack_timer.h"
#include "frontend/premium_pack_timer.h"
#include "frontend/shop_catalogue.h"
#include "frontend/shop_packs.h"
#include "frontend/shop_ui.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "scenes/menu/menu_effects.h"
#include "scenes/menu/menu_ui.h"
#include "scenes/menu/shop_texts.h"
#include "scenes/tuning/ship_tuning.h"

namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Vec2;
using ui::Ref;
using Tone = menu_art::Tone;
namespace art = menu_art;
namespace txt = shop_texts;
using namespace ui::anchor;

// Layout, in canvas units from the top of the content area (1080 x 1580).
// Every control is at least 132 units tall (44 pixels on a 360-pixel phone, a finger's width),
// every text at least 36 (12 pixels), and neighbours 24 apart (8 pixels).
constexpr float kOffersTitleY = -34;
constexpr float kOffersY = -360;
constexpr Vec2 kOfferSize{505, 580};
constexpr float kGemsTitleY = -685;
constexpr float kGemsY = -855;
constexpr float kExchangeTitleY = -1025;
constexpr float kExchangeY = -1195;
constexpr Vec2 kTileSize{240, 270};
constexpr float kTileStep = 264;
constexpr float kNoAdsY = -1430;
constexpr Vec2 kNoAdsSize{1010, 160};
constexpr float kStatusY = -1548, kStatusHeight = 64;
constexpr float kNoteY = -1548;  // hidden while the status line stands in its place
constexpr float kButtonHeight = MenuUi::kLeastControl;
constexpr float kTileButtonHeight = 96;  // inside a tile, which is the control
constexpr float kCaptionSize = 40;       // two lines fit a button where one would not

// A tile whose button is small: a touch anywhere on the tile presses the button.
void TapsAsOne(GameObject& tile, GameObject& button) {
    // The image and the button are used without a null check, so the tile must be a card with an
    // Image and the inner object must hold a ui::Button.
    tile.GetComponent<ui::Image>()->raycastTarget = true;
    // The listener keeps a reference that is looked up on each tap, so a tap after the inner
    // button is gone does nothing. The action itself is wired only to the inner button.
    engine::ComponentRef<ui::Button> inner(button.GetComponent<ui::Button>());
    tile.AddComponent<ui::Button>().AddListener([inner] {
        if (ui::Button* b = inner.get()) b->Click();
    });
}

void SectionTitle(MenuUi& ui, GameObject& content, float y, const char* title, const char* note,
                  engine::Color colour) {
    ui.Label("Section", content, kTopLeft, {40 + 250, y}, {500, 50}, 40, title, colour,
             ui::Align::Left, true);
    if (note)
        ui.Label("Note", content, kTopRight, {-40 - 230, y}, {460, 44}, MenuUi::kLeastText, note,
                 art::kFaint, ui::Align::Right);
}

// ---- the offers --------------------------------------------------------------------------

struct OfferLook {
    const char* name;
    const char* title;
    engine::Color colour;
    Tone tone;
    // Ship numbers count from 1 and both ends are included: 2 and 3 make two pictures, 2 and 5
    // make four.
    int firstShip, lastShip;
    const char* shipsLine;
    const char* balanceIcon;
    const char* balanceLine;
};

// An offer card; returns the card (hidden at expiry) and fills in its countdown text.
GameObject& OfferCard(MenuUi& ui, GameObject& content, float x, const OfferLook& look,
                      PackQuestion& question, void (PackQuestion::*take)(), ObjectRef& countdown) {
    GameObject& card = ui.Card(look.name, content, kTop, {x, kOffersY}, kOfferSize, look.tone);
    ui.Label("Title", card, kTop, {0, -44}, {460, 56}, 42, look.title, look.colour,
             ui::Align::Center, true);
    const int ships = look.lastShip - look.firstShip + 1;
    const float side = ships > 2 ? 96 : 110, step = ships > 2 ? 108 : 150;
    for (int ship = look.firstShip; ship <= look.lastShip; ++ship) {
        const ship_tuning::ShipLayout& layout = ship_tuning::kShips[ship - 1];
        const float at = (ship - look.firstShip - (ships - 1) / 2.f) * step;
        ui.Picture("Ship", card, kTop, {at, -128}, {side * layout.size.x, side}, layout.shape);
    }
    ui.Label("Ships", card, kTop, {0, -225}, {470, 84}, MenuUi::kLeastText, look.shipsLine,
             art::kMuted);
    ui.Picture("Icon", card, kTop, {-190, -300}, {44, 44}, look.balanceIcon);
    ui.Label("Balance", card, kTop, {24, -300}, {380, 48}, MenuUi::kLeastText, look.balanceLine,
             art::kWhite, ui::Align::Left, true);
    ui.Label("EndsIn", card, kTop, {0, -345}, {300, 40}, MenuUi::kLeastText, txt::kEndsIn,
             art::kFaint, ui::Align::Center, true);
    countdown = Ref(ui.Label("Countdown", card, kTop, {0, -390}, {460, 48}, 38, "", art::kCyan,
                             ui::Align::Center, true));
    ui.Button("Get", card, kBottom, {0, 80}, {450, kButtonHeight}, Tone::Green,
              txt::kFreeInThisEdition, nullptr, ui::Call(&question, take), kCaptionSize);
    return card;
}

// The question a pack asks before it lowers a balance, over everything (frontend/pack_question.h).
void PackQuestionCard(MenuScene& scene, PackQuestion& question) {
    MenuUi& ui = *scene.ui;
    GameObject& root = ui.FullScreen("PackQuestion", *scene.panelsLayer);
    GameObject& card = ui.Modal(root, txt::kPackQuestionTitle, {960, 580},
                                ui::Call(&question, &PackQuestion::KeepMine));
    question.question =
        Ref(ui.Label("Question", card, kTop, {0, -250}, {820, 150}, 42, "", art::kWhite));
    constexpr Vec2 kAnswer{420, kButtonHeight};
    question.takeButton =
        ui.Button("TakeIt", card, kBottom, {-225, 100}, kAnswer, Tone::Green, txt::kTakeIt, nullptr,
                  ui::Call(&question, &PackQuestion::TakeIt), kCaptionSize)
            .ref();
    question.keepButton =
        ui.Button("KeepMine", card, kBottom, {225, 100}, kAnswer, Tone::Blue, txt::kKeepMyStars,
                  nullptr, ui::Call(&question, &PackQuestion::KeepMine), kCaptionSize)
            .ref();
    question.panel = root.ref();
}

void Offers(MenuScene& scene, GameObject& content) {
    MenuUi& ui = *scene.ui;
    engine::World& w = *scene.world;
    SectionTitle(ui, content, kOffersTitleY, txt::kOffers, nullptr, art::kGold);
    // Behind each card: what shows once its offer is over (and only then: the cards are
    // see-through).
    std::vector<ObjectRef> over;
    for (float x : {-262.f, 262.f})
        over.push_back(Ref(ui.Label("OfferOver", content, kTop, {x, kOffersY}, {460, 60},
                                    MenuUi::kLeastText, txt::kOfferOver, art::kFaint)));

    GameObject& root = w.CreateObject("ShopOffers");
    GameObject& packsObject = w.CreateObject("ShopPacks", "Untagged", &root);
    auto& packs = packsObject.AddComponent<ShopPacks>();
    auto& question = packsObject.AddComponent<PackQuestion>();
    question.packs = &packs;
    PackQuestionCard(scene, question);
    auto& starter = w.CreateObject("PackTimer", "Untagged", &root).AddComponent<PackTimer>();
    auto& premium =
        w.CreateObject("PremiumPackTimer", "Untagged", &root).AddComponent<PremiumPackTimer>();

    const OfferLook starterLook{
        "StarterPack",      txt::kStarterPack, art::kGold,          Tone::Navy, 2, 3,
        txt::kStarterShips, art::kStar,        txt::kStarterBalance};
    const OfferLook premiumLook{
        "PremiumPack",      txt::kPremiumPack, {0.78f, 0.56f, 1, 1}, Tone::Navy, 2, 5,
        txt::kPremiumShips, art::kGem,         txt::kPremiumBalance};
    starter.StarterPack = OfferCard(ui, content, -262, starterLook, question,
                                    &PackQuestion::StarterPack, starter.TimeCounter)
                              .ref();
    premium.PremiumPack = OfferCard(ui, content, 262, premiumLook, question,
                                    &PackQuestion::PremiumPack, premium.TimeCounter)
                              .ref();
    const ObjectRef cards[] = {starter.StarterPack, premium.PremiumPack};
    for (int i = 0; i < 2; ++i) {
        auto& link = content.AddComponent<MenuVisibilityLink>();  // shown while it hides
        link.watched = {cards[i]};
        link.target = over[static_cast<size_t>(i)];
        link.whileNoneShown = true;
    }
}

// ---- gem packs and star exchanges --------------------------------------------------------

float TileX(int i) {
    // Centres four tiles on the screen: i from 0 to 3 gives -384, -128, 128 and 384. Tiles 240
    // wide then have gaps of 16 and reach out to 504 on each side, close to the edges of the
    // ad-free card. A different number of tiles needs another middle than 1.5.
    return (i - 1.5f) * kTileStep;
}

void GemPacks(MenuUi& ui, GameObject& content, ShopUI& shop) {
    SectionTitle(ui, content, kGemsTitleY, txt::kGemPacks, txt::kFreeShort, art::kCyan);
    const auto& packs = shop_catalogue::kGemPacks;
    for (int i = 0; i < static_cast<int>(std::size(packs)); ++i) {
        GameObject& tile =
            ui.Card("GemPack", content, kTop, {TileX(i), kGemsY}, kTileSize, Tone::Navy);
        const float iconSide = 64 + 8 * i;
        ui.Picture("Gem", tile, kTop, {0, -58}, {iconSide, iconSide}, art::kGem);
        ui.Label("Amount", tile, kTop, {0, -134}, {220, 56}, 48, std::to_string(packs[i].gems),
                 art::kCyan, ui::Align::Center, true);
        GameObject& get =
            ui.Button("Get", tile, kBottom, {0, 56}, {200, kTileButtonHeight}, Tone::Green,
                      txt::kFree, nullptr, ui::Call(&shop, packs[i].take), kCaptionSize);
        TapsAsOne(tile, get);
    }
}

void StarExchanges(MenuUi& ui, GameObject& content, ShopUI& shop) {
    SectionTitle(ui, content, kExchangeTitleY, txt::kStarExchange, txt::kExchangeNote, art::kGold);
    const auto& exchanges = shop_catalogue::kStarExchanges;
    for (int i = 0; i < static_cast<int>(std::size(exchanges)); ++i) {
        const shop_catalogue::StarExchange& e = exchanges[i];
        GameObject& tile =
            ui.Card("Exchange", content, kTop, {TileX(i), kExchangeY}, kTileSize, Tone::Navy);
        const float iconSide = 64 + 8 * i;
        ui.Picture("Star", tile, kTop, {0, -58}, {iconSide, iconSide}, art::kStar);
        ui.Label("Amount", tile, kTop, {0, -134}, {220, 56}, 48, std::to_string(e.stars),
                 art::kGold, ui::Align::Center, true);
        const std::string cost = std::to_string(e.gems);
        GameObject& take =
            ui.Button("Take", tile, kBottom, {0, 56}, {200, kTileButtonHeight}, Tone::Blue,
                      cost.c_str(), art::kGem, ui::Call(&shop, e.take), kCaptionSize);
        TapsAsOne(tile, take);
    }
}

void AdFreeOffer(MenuUi& ui, GameObject& content, ShopUI& shop) {
    // Behind the offer: what shows once adverts are off.
    GameObject& done = ui.Node("AdsOff", content, kTop, {0, kNoAdsY}, kNoAdsSize);
    ui.Picture("Check", done, kCentre, {-250, 0}, {60, 60}, art::kCheck, art::kGreen);
    ui.Label("Caption", done, kCentre, {40, 0}, {460, 56}, 38, txt::kAdsOff, art::kGreen,
             ui::Align::Left, true);

    GameObject& card = ui.Card("NoAds", content, kTop, {0, kNoAdsY}, kNoAdsSize);
    ui.Picture("Icon", card, kLeft, {80, 0}, {86, 86}, art::kVideo, art::kRed);
    ui.Label("Title", card, kLeft, {150 + 190, 42}, {380, 50}, 40, txt::kNoAdsTitle, art::kWhite,
             ui::Align::Left, true);
    ui.Label("Line", card, kLeft, {150 + 190, -26}, {380, 84}, MenuUi::kLeastText, txt::kNoAdsLine,
             art::kMuted, ui::Align::Left);
    GameObject& get =
        ui.Button("Get", card, kRight, {-30 - 200, 0}, {400, kButtonHeight}, Tone::Green,
                  txt::kFreeInThisEdition, nullptr, ui::Call(&shop, &ShopUI::noads), kCaptionSize);
    shop.NoAds = card.ref();
    // Taken in this visit: the button's place says so at once.
    GameObject& taken = ui.Node("AdsOffNote", card, kRight, {-30 - 200, 0}, {400, kButtonHeight});
    ui.Picture("Check", taken, kLeft, {30, 0}, {52, 52}, art::kCheck, art::kGreen);
    ui.Label("Caption", taken, kLeft, {70 + 165, 0}, {330, 56}, MenuUi::kLeastText, txt::kAdsOff,
             art::kGreen, ui::Align::Left, true);
    taken.SetActive(false);
    auto& note = card.AddComponent<AdFreeNote>();
    note.offer = get.ref();
    note.note = taken.ref();
    // The card is see-through: what shows behind it only while it is gone.
    auto& link = content.AddComponent<MenuVisibilityLink>();
    link.watched = {card.ref()};
    link.target = done.ref();
    link.whileNoneShown = true;
}

void StatusLine(MenuUi& ui, GameObject& content, ShopUI& shop) {
    auto& status = ui.Label("PurchaseStatus", content, kTop, {0, kStatusY}, {720, kStatusHeight},
                            40, "", art::kGold, ui::Align::Center, true);
    status.gameObject().AddComponent<ui::Image>().sprite =
        art::Pill({720, kStatusHeight}, Tone::Glass);
    status.gameObject().SetActive(false);
    shop.PurchaseStatus = Ref(status);
    // The note at the foot of the shop gives the status line its place while it shows.
    GameObject& holder = ui.FullScreen("NoteHolder", content);
    auto& note = ui.Label("Note", holder, kTop, {0, kNoteY}, {1000, 44}, MenuUi::kLeastText,
                          txt::kFreeNote, art::kFaint);
    auto& link = holder.AddComponent<MenuVisibilityLink>();
    link.watched = {status.gameObject().ref()};
    link.target = Ref(note);
    link.whileNoneShown = true;
}

}  // namespace

void BuildShop(MenuScene& scene) {
    MenuUi& ui = *scene.ui;
    // Opaque under the screen: the home screen must not show through the shop.
    GameObject& under = ui.FullScreen("Backdrop", *scene.shopRoot);
    under.GetComponent<ui::RectTransform>()->fillsScreen = true;
    auto& backdrop = under.AddComponent<ui::Image>();
    backdrop.sprite = "rect";
    backdrop.color = {0.02f, 0.03f, 0.09f, 1};
    GameObject& content = ui.Screen(*scene.shopRoot, txt::kTitle);

    auto& shop = scene.shopRoot->AddComponent<ShopUI>();
    shop.storepanel = scene.shopRoot->ref();
    Offers(scene, content);
    GemPacks(ui, content, shop);
    StarExchanges(ui, content, shop);
    AdFreeOffer(ui, content, shop);
    StatusLine(ui, content, shop);
}
