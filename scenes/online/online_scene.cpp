// The online board's scene "01_MainMenu": the player's best score, the login, the board panel
// with its rows, and the login dialog with its on-screen keyboard, over a slow starfield.
#include "scenes/online/online_scene.h"

#include <functional>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/back_control.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/vertical_layout.h"
#include "platform/ui/widgets.h"
#include "run/audio_manager.h"
#include "run/scene_loader.h"
#include "scenes/art/run_art.h"
#include "scenes/backdrop/star_layers.h"
#include "scenes/online/online_art.h"
#include "scenes/online/online_tuning.h"
#include "scenes/sound/audio_rig.h"
#include "services/connecting_dots.h"
#include "services/empty_board_note.h"
#include "services/facebook_script.h"
#include "services/high_score_text.h"
#include "services/leaderboard_database.h"
#include "services/logged_in_name.h"
#include "services/login_dialog.h"
#include "services/user_data.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace tune = online_tuning;
namespace art = online_art;

using namespace ui::anchor;

using ui::Call;
using ui::UiBuilder;

// The board's look: its text white, its modal shade, its buttons' icon and caption places, the
// click sound.
ui::UiLook BoardLook() {
    // Used by both builders in this file, the scene's own and the one inside the row template, so
    // that WATCH buttons match the rest of the screen.
    return {.text = tune::kTextWhite,
            .shade = "rect",
            .shadeColor = tune::kShade,
            .button = {.iconSize = 0.5f,
                       .iconCentre = 0.6f,
                       .iconGap = 8,
                       .margin = 16,
                       .marginBesideIcon = 28,
                       .captionSize = 0.34f,
                       .captionColor = {1, 1, 1, 1}},
            .clickClip = "click"};
}

// ---- the backdrop ----------------------------------------------------------------------------

void BuildBackdrop(engine::World& w) {
    auto& camera = w.CreateObject("Main Camera", "MainCamera");
    camera.SetPosition({0, 0, -10});
    camera.AddComponent<render::Camera>().orthographicSize = 5;

    auto& root = w.CreateObject("Backdrop");
    // Negative sorting orders keep the backdrop behind the canvas, which sorts at 10. Within it
    // the nebula at -101 lies behind the planet at -97.
    auto sprite = [](GameObject& o, const char* shape, Vec2 size, int order, Color color) {
        auto& s = o.AddComponent<render::SpriteRenderer>();
        s.shape = shape;
        s.size = size;
        s.sortingOrder = order;
        s.color = color;
    };
    backdrop::AddStarLayers(w, root, {-0.25f, -0.5f, -1.0f});
    auto& nebula = w.CreateObject("Nebula", "Untagged", &root);
    nebula.SetPosition({-1.5f, 2, 0});
    sprite(nebula, "fight.nebula", {10, 10}, -101, {1, 1, 1, 0.8f});
    auto& planet = w.CreateObject("Planet", "Untagged", &root);
    planet.SetPosition({2.1f, -3.6f, 0});
    sprite(planet, "fight.planet", {2.6f, 2.6f}, -97, {1, 1, 1, 0.55f});
}

// ---- the board's row -------------------------------------------------------------------------

const engine::Template& BoardRow() {
    // Built on the first call and kept for the rest of the program. BuildBoard stores its address
    // in LeaderboardDatabase, so it must not be a local that ends with the call.
    static const engine::Template row{
        "BoardRow", "Untagged", [](GameObject& o) {
            // The world is looked up each time a row is made, not captured: the static template
            // can outlive the world in which it was first used.
            engine::World& w = *engine::World::current;
            auto& rt = o.AddComponent<ui::RectTransform>();
            rt.sizeDelta = {940, tune::kRowHeight};
            o.AddComponent<ui::Image>().sprite = art::kRow;
            // Makes a child at a fixed place in its parent. The position is that of the child's
            // centre, measured from the anchor, which is why the calls below add half a width to a
            // margin.
            auto node = [&w](const char* name, GameObject& parent, Vec2 anchor, Vec2 pos,
                             Vec2 size) -> GameObject& {
                GameObject& c = w.CreateObject(name, "Untagged", &parent);
                c.AddComponent<ui::RectTransform>().Place(anchor, pos, size);
                return c;
            };
            // The row's own component. It is added before the children so that each part can be
            // stored in its fields as soon as it is made; code that fills a row reaches the parts
            // through these fields.
            auto& user = o.AddComponent<UserData>();

            // Comes first among the children so that the photo and the texts lie over it. It
            // starts inactive, so a plain row shows only its own picture.
            GameObject& glow = w.CreateObject("Highlight", "Untagged", &o);
            glow.AddComponent<ui::RectTransform>().Stretch();
            glow.AddComponent<ui::Image>().sprite = art::kRowHighlight;
            glow.SetActive(false);
            user.orangeBackground = glow.ref();

            // 118 - 24 gives a square of 94 with 12 units free above and below. With its centre at
            // 24 + 47 = 71 it covers x from 24 to 118, and the name begins at 140.
            const float photo = tune::kRowHeight - 24;
            auto& image = node("Photo", o, kLeft, {24 + photo / 2, 0}, {photo, photo})
                              .AddComponent<ui::Image>();
            image.sprite = art::kPhotoStandIn;
            user.profileImage = &image;
            node("PhotoFrame", o, kLeft, {24 + photo / 2, 0}, {photo, photo})
                .AddComponent<ui::Image>()
                .sprite = art::kPhotoFrame;

            // From the right: WATCH, the score, the verified mark; the name takes the rest.
            auto& name = node("txtName", o, kLeft, {140 + 190, 0}, {380, tune::kRowHeight - 16})
                             .AddComponent<ui::Text>();
            name.text = tune::kRowNameStandIn;
            name.fontSize = 46;
            name.color = tune::kRowName;
            name.alignment = ui::Align::Left;
            name.bold = true;
            user.txtName = &name;

            // Right-anchored places are written as the distance to the part's right side plus half
            // its width. In a row of 940 the score covers 594 to 784, the verified mark 530 to 586
            // and WATCH 794 to 924, while the name ends at 520. Widening one part means moving its
            // neighbours, since the gaps are only 8 to 10 units.
            auto& score = node("txtScore", o, kRight, {-156 - 95, 0}, {190, tune::kRowHeight - 16})
                              .AddComponent<ui::Text>();
            score.text = "0";
            score.fontSize = 50;
            score.color = tune::kRowScore;
            score.alignment = ui::Align::Right;
            score.bold = true;
            user.txtScore = &score;

            auto& mark =
                node("VerifiedMark", o, kRight, {-354 - 28, 0}, {56, 56}).AddComponent<ui::Image>();
            mark.sprite = art::kVerifiedMark;
            mark.color = tune::kVerifiedGreen;
            // Inactive by default, like the highlight and WATCH: a row shows these extras only
            // once something turns them on through UserData.
            mark.gameObject().SetActive(false);
            user.verifiedMark = &mark;

            // A builder of its own, because the template runs apart from BuildOnlineScene and has
            // no click player at hand; it passes null where the scene's builder gets one.
            ui::UiBuilder ui(w, nullptr, BoardLook());
            // Bound to this row's UserData, so a press acts on the run of the row it belongs to.
            GameObject& watch =
                ui.Button("WatchButton", o, kRight, {-16 - 65, 0}, {130, 80}, art::kWatchButton,
                          tune::kWatchLabel, nullptr, ui::Call(&user, &UserData::Watch));
            watch.SetActive(false);
            user.watchButton = watch.ref();
        }};
    return row;
}

// ---- the screen under the panels -----------------------------------------------------------

void BuildFront(UiBuilder& ui, GameObject& canvas, FacebookScript& login, LoadSceneFacebook& home) {
    GameObject& front = ui.FullScreen("Front", canvas);
    ui.Picture("Trophy", front, kTop, {0, -190}, {150, 150}, run_art::kTrophy);
    // The top corner: the browser page's full-screen button, while no panel is open.
    ui.PlatformButtonSpot(front, kTopRight, {-100, -100}, {132, 132});
    ui.Label("Title", front, kTop, {0, -340}, {1000, 130}, 100, tune::kTitle, tune::kTextWhite,
             ui::Align::Center, true);
    ui.Label("Subtitle", front, kTop, {0, -430}, {1000, 70}, 42, tune::kSubtitle, tune::kTextMuted);

    GameObject& card =
        ui.Picture("BestCard", front, kCentre, {0, 250}, {860, 400}, run_art::kCard).gameObject();
    ui.Label("BestLabel", card, kTop, {0, -80}, {760, 70}, 48, tune::kBestLabel, tune::kTextMuted,
             ui::Align::Center, true);
    ui::Text& best = ui.Label("hiscoreText", card, kCentre, {0, -30}, {760, 190}, 160, "0",
                              tune::kGold, ui::Align::Center, true);
    // The component sits on the label's own object, while FacebookScript gets a pointer to the
    // same label. Two components therefore share one text, and both must go on finding it here.
    best.gameObject().AddComponent<HighScoreText>();
    login.hiscoreText = &best;

    // Opening the board goes through FacebookScript and not straight to LeaderboardDatabase: the
    // login component is given the panel in BuildBoard and the line for a player without a login
    // below.
    ui.Button("BoardButton", front, kCentre, {0, -90}, {640, 160}, run_art::kButton,
              tune::kBoardLabel, run_art::kTrophy, Call(&login, &FacebookScript::DownloadScores));
    // The login button takes its hint with it when it goes.
    GameObject& loginButton =
        ui.Button("LoginButton", front, kCentre, {0, -300}, {640, 160}, run_art::kButtonBlue,
                  tune::kLoginLabel, art::kPersonIcon, Call(&login, &FacebookScript::Login));
    ui.Label("LoginHint", loginButton, kBottom, {0, -60}, {860, 80}, 36, tune::kBestHint,
             tune::kTextMuted);
    login.facebookLoginButton = loginButton.ref();
    login.boardNeedsLogin = tune::kBoardNeedsLogin;
    // Once logged in, the button's place names the player.
    GameObject& who =
        ui.Picture("LoggedIn", front, kCentre, {0, -300}, {640, 160}, run_art::kCard).gameObject();
    // The icon covers 34 to 106 from the left. The two texts beside it are 480 wide and centred at
    // 130 + 240, so both begin at 130.
    ui.Picture("Person", who, kLeft, {70, 0}, {72, 72}, art::kPersonIcon, tune::kCyan);
    ui.Label("LoggedInLabel", who, kLeft, {130 + 240, 34}, {480, 48}, 32, tune::kLoggedInLabel,
             tune::kTextMuted, ui::Align::Left, true);
    ui::Text& name = ui.Label("PlayerName", who, kLeft, {130 + 240, -22}, {480, 76}, 54, "",
                              tune::kTextWhite, ui::Align::Left, true);
    // The card has the same place and size as the login button, so only one of them should be
    // active. It starts hidden, with an empty name.
    who.SetActive(false);
    // Placed on the front screen and not on the card it controls, since that card starts inactive
    // and the component has to work while it is hidden.
    auto& shown = front.AddComponent<LoggedInName>();
    shown.holder = who.ref();
    shown.txtName = &name;
    shown.loginButton = loginButton.ref();
    // HOME, the board's close button and the dialog's CANCEL each carry a BackControl, which gives
    // each of the three layers its own way back.
    ui.Button("HomeButton", front, kBottom, {0, 170}, {460, 150}, run_art::kButtonGrey,
              tune::kHomeLabel, run_art::kHomeIcon, Call(&home, &LoadSceneFacebook::Home))
        .AddComponent<ui::BackControl>();
}

// ---- the board panel ---------------------------------------------------------------------------

void BuildBoard(UiBuilder& ui, GameObject& canvas, FacebookScript& login,
                LeaderboardDatabase& board) {
    engine::World& w = ui.world();
    auto [panel, card] = ui.ModalCard("LeaderboardsUI", canvas, "BoardCard", kCentre, {0, -10},
                                      {1010, 1700}, art::kBoardCard);
    // The panel is split between two components: FacebookScript holds the panel as a whole,
    // LeaderboardDatabase holds the parts inside it and handles the close button.
    login.leaderboardsUI = panel.ref();

    ui.Picture("Trophy", card, kTopLeft, {110, -105}, {96, 96}, run_art::kTrophy);
    ui.Label("BoardTitle", card, kTop, {-20, -105}, {600, 110}, 76, tune::kBoardTitle,
             tune::kTextWhite, ui::Align::Center, true);
    ui.Button("CloseButton", card, kTopRight, {-95, -105}, {132, 132}, art::kClose, nullptr,
              nullptr, Call(&board, &LeaderboardDatabase::OnButtonClickClose))
        .AddComponent<ui::BackControl>();

    // The list: a scroll view whose content stacks the rows.
    GameObject& view = ui.Node("ListView", card, kTop, {0, -215 - 700}, {950, 1400});
    // The centre pivot fits the way the place is given: 215 down to the list's top plus half of
    // its 1400 units. The list ends 1615 below the card's top, leaving 85 units of the card's
    // 1700.
    view.GetComponent<ui::RectTransform>()->pivot = {0.5f, 0.5f};
    // Gives the view a touch surface of its own, so that the gaps between the rows take touches as
    // well.
    ui.TouchBlocker(view);
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    // No rows are made here. LeaderboardDatabase gets this content as the rows' parent and the
    // template to make them from; the layout stacks whatever is put under it.
    GameObject& content = w.CreateObject("txtPosition", "Untagged", &view);
    content.AddComponent<ui::RectTransform>().sizeDelta = {0, 0};
    auto& layout = content.AddComponent<ui::VerticalLayout>();
    layout.padding = 5;
    layout.spacing = tune::kRowGap;
    scroll.content = content.ref();
    board.txtPosition = content.ref();
    board.txtObject = &BoardRow();

    // The connecting indicator, with the message shown while the board cannot be reached.
    GameObject& connecting = ui.Node("ConnectingToServer", card, kCentre, {0, 40}, {900, 600});
    auto& dots = connecting.AddComponent<ConnectingDots>();
    // The offsets (i - 1) * 70 give -70, 0 and 70, which centres the dots and stores them from
    // left to right.
    for (int i = 0; i < 3; ++i)
        dots.dots.push_back(&ui.Picture("Dot" + std::to_string(i), connecting, kTop,
                                        {static_cast<float>(i - 1) * 70.f, -60}, {40, 40},
                                        art::kDot, tune::kCyan));
    ui.Label("Connecting", connecting, kTop, {0, -160}, {900, 80}, 50, tune::kConnecting,
             tune::kCyan, ui::Align::Center, true);
    board.connectingToServerObj = connecting.ref();
    // A child of the connecting indicator, so hiding the indicator hides the message too. It can
    // also be switched alone, with the dots still showing above it while the board is being tried
    // again.
    GameObject& offline = ui.Node("BoardOffline", connecting, kTop, {0, -360}, {900, 300});
    ui.Picture("OfflineCard", offline, kCentre, {0, 0}, {820, 300}, run_art::kNotice);
    board.offlineTitle =
        ui::Ref(ui.Label("OfflineTitle", offline, kTop, {0, -80}, {760, 80}, 56,
                         tune::kOfflineTitle, tune::kWarningRed, ui::Align::Center, true));
    board.offlineLine = ui::Ref(ui.Label("OfflineLine", offline, kBottom, {0, 95}, {760, 130}, 38,
                                         tune::kOfflineLine, tune::kTextWhite));
    // Both pairs are meant for the same two labels, a title and a line. The labels are built with
    // the unreachable pair.
    board.unreachableMessage = {tune::kOfflineTitle, tune::kOfflineLine};
    board.refusedMessage = {tune::kRefusedTitle, tune::kRefusedLine};
    board.noRunToWatch = tune::kNoRunToWatch;
    board.otherVersionRun = tune::kOtherVersionRun;
    board.runNotDownloaded = tune::kRunNotDownloaded;
    board.scoreNeedsRun = tune::kScoreNeedsRun;
    offline.SetActive(false);
    board.boardOfflineObj = offline.ref();

    // A board that answered without entries says so.
    GameObject& empty = ui.Node("BoardEmpty", card, kCentre, {0, 40}, {900, 300});
    ui.Picture("EmptyCard", empty, kCentre, {0, 0}, {820, 300}, run_art::kCard);
    ui.Label("EmptyTitle", empty, kTop, {0, -80}, {760, 80}, 56, tune::kEmptyTitle, tune::kCyan,
             ui::Align::Center, true);
    ui::Text& emptyLine = ui.Label("EmptyLine", empty, kBottom, {0, 95}, {760, 130}, 38,
                                   tune::kEmptyLine, tune::kTextWhite);
    empty.SetActive(false);
    // Sits on the card because the note itself starts inactive. It gets both wordings and the
    // line's object, so that the text can follow the login state. The label is built with the
    // logged-in one.
    auto& note = card.AddComponent<EmptyBoardNote>();
    note.note = empty.ref();
    note.line = emptyLine.gameObject().ref();
    note.loggedInLine = tune::kEmptyLine;
    note.loggedOutLine = tune::kEmptyLineLoggedOut;
}

// ---- the login dialog ------------------------------------------------------------------------

void BuildKeyboard(UiBuilder& ui, GameObject& dialogRoot, LoginDialog& dialog) {
    const float rows = 5;
    // Five rows of 144 plus 20 units above and below make 760. The pad's centre is placed half of
    // that above the bottom, which puts its lower edge on the bottom of the screen.
    const float height = rows * tune::kKeyRowPitch + 40;
    GameObject& pad = ui.Node("Keyboard", dialogRoot, kBottom, {0, height / 2}, {1080, height});
    ui.TouchBlocker(pad, tune::kKeyboardBack);

    // Centre of a row, counted from the pad's middle: row 0 is at 380 - 20 - 72 = 288 and row 4 at
    // -288.
    auto rowY = [&](int row) { return height / 2 - 20 - tune::kKeyRowPitch * (row + 0.5f); };
    // The button is made without its own icon and caption, and both are added centred and sized
    // from the key's height. Either may be null; the space key has neither.
    auto key = [&](const std::string& name, Vec2 pos, Vec2 size, const char* sprite,
                   const char* caption, const char* icon, std::function<void()> action) {
        GameObject& k =
            ui.Button(name, pad, kCentre, pos, size, sprite, nullptr, nullptr, std::move(action));
        if (icon) ui.Picture("Icon", k, kCentre, {0, 0}, {size.y * 0.5f, size.y * 0.5f}, icon);
        if (caption)
            ui.Label("Caption", k, kCentre, {0, 0}, size, size.y * 0.42f, caption, tune::kTextWhite,
                     ui::Align::Center, true);
        return &k;
    };
    // The key actions are kept by the buttons after this function returns, so they copy this
    // reference and their text instead of capturing locals by reference. If the dialog is gone by
    // the time of a press, get() gives null and the press does nothing.
    engine::ComponentRef<LoginDialog> target(&dialog);
    auto typer = [target](std::string s) {
        return [target, s] {
            if (LoginDialog* d = target.get()) d->Type(s);
        };
    };
    for (int r = 0; r < 4; ++r) {
        const std::string keys = tune::kKeyRows[r];
        // The row is centred by its key count. Ten keys start at -9 * 108 / 2 = -486, so the outer
        // key ends at 534 of the pad's 540; the seven letters of the last row reach only 372 to
        // each side.
        const auto n = static_cast<float>(keys.size());
        // The last row leaves room at both ends for shift and backspace.
        const float left = -(n - 1) * tune::kKeyPitch / 2;
        for (size_t i = 0; i < keys.size(); ++i) {
            // The key passes on its character as written in kKeyRows, so letters arrive as
            // capitals. Their case is left to LoginDialog, which also gets the Shift presses.
            const std::string label(1, keys[i]);
            GameObject* k =
                key("Key " + label, {left + static_cast<float>(i) * tune::kKeyPitch, rowY(r)},
                    {tune::kKeyWidth, tune::kKeyHeight}, art::kKey, label.c_str(), nullptr,
                    typer(label));
            // The caps are collected row by row, digits included, so that the dialog can rewrite
            // them. The keys for hyphen, full stop and space are not among them.
            if (auto* cap = k->GetComponentInChildren<ui::Text>()) dialog.keyCaps.emplace_back(cap);
        }
    }
    // Half the pad less a margin of 8 and half the key gives 462. Shift and backspace then cover
    // 392 to 532 on their sides, 20 units clear of the letters that end at 372. A longer last row
    // or wider keys would use up that gap.
    const float wide = 140, edge = 540 - 8 - wide / 2;
    key("Key Shift", {-edge, rowY(3)}, {wide, tune::kKeyHeight}, art::kKeyWide, nullptr,
        art::kShiftIcon, Call(&dialog, &LoginDialog::Shift));
    key("Key Backspace", {edge, rowY(3)}, {wide, tune::kKeyHeight}, art::kKeyWide, nullptr,
        art::kBackspaceIcon, Call(&dialog, &LoginDialog::Backspace));
    // The bottom row is placed by hand: space covers -250 to 250, and the keys at 330 on both
    // sides begin at 282, which leaves 32 units between them.
    key("Key -", {-330, rowY(4)}, {tune::kKeyWidth, tune::kKeyHeight}, art::kKey, "-", nullptr,
        typer("-"));
    key("Key Space", {0, rowY(4)}, {500, tune::kKeyHeight}, art::kKeySpace, nullptr, nullptr,
        typer(" "));
    key("Key .", {330, rowY(4)}, {tune::kKeyWidth, tune::kKeyHeight}, art::kKey, ".", nullptr,
        typer("."));
}

// Builds the dialog in two levels: a full-screen holder that carries LoginDialog, and under it the
// panel that is shown and hidden. Keeping the component off the panel lets it open the panel while
// that is inactive. The remaining work is handing the component its labels, texts and colours, and
// binding the buttons to its methods.
void BuildLoginDialog(UiBuilder& ui, GameObject& canvas) {
    engine::World& w = ui.world();
    GameObject& holder = w.CreateObject("LoginDialog", "Untagged", &canvas);
    holder.AddComponent<ui::RectTransform>().Stretch();
    auto& dialog = holder.AddComponent<LoginDialog>();
    auto [panel, card] = ui.ModalCard("LoginPanel", holder, "LoginCard", kTop, {0, -520},
                                      {960, 820}, run_art::kCard);
    dialog.panel = panel.ref();

    ui.Picture("Person", card, kTop, {0, -95}, {100, 100}, art::kPersonIcon, tune::kCyan);
    ui.Label("DialogTitle", card, kTop, {0, -205}, {880, 90}, 66, tune::kDialogTitle,
             tune::kTextWhite, ui::Align::Center, true);
    ui.Label("DialogLine", card, kTop, {0, -280}, {880, 60}, 38, tune::kDialogLine,
             tune::kTextMuted);
    GameObject& field =
        ui.Picture("NameField", card, kTop, {0, -400}, {820, 130}, art::kField).gameObject();
    // Starts empty because the dialog writes here both the typed name and the placeholder, for
    // which it is given two colours below.
    ui::Text& name = ui.Label("NameText", field, kCentre, {0, 0}, {760, 110}, 60, "",
                              tune::kTextWhite, ui::Align::Left, false);
    name.shadow = false;
    dialog.nameText = &name;
    dialog.problemText = &ui.Label("Problem", card, kTop, {0, -510}, {880, 60}, 38, "",
                                   tune::kWarningRed, ui::Align::Center, true);
    // Shares its place with the problem line, so only one of them should be visible: the problem
    // line starts empty and this one inactive.
    GameObject& busy = ui.Label("LoggingIn", card, kTop, {0, -510}, {880, 60}, 40, tune::kLoggingIn,
                                tune::kCyan, ui::Align::Center, true)
                           .gameObject();
    busy.SetActive(false);
    dialog.busyObj = busy.ref();
    ui.Button("CancelButton", card, kBottom, {-215, 120}, {400, 150}, run_art::kButtonGrey,
              tune::kCancelLabel, nullptr, Call(&dialog, &LoginDialog::Cancel))
        .AddComponent<ui::BackControl>();
    GameObject& ok = ui.Button("OkButton", card, kBottom, {215, 120}, {400, 150}, run_art::kButton,
                               tune::kOkLabel, nullptr, Call(&dialog, &LoginDialog::Confirm));
    dialog.confirmButton = ok.GetComponent<ui::Button>();

    dialog.placeholder = tune::kNamePlaceholder;
    dialog.emptyNameText = tune::kEmptyName;
    dialog.takenText = tune::kNameTaken;
    dialog.refusedText = tune::kNameRefused;
    dialog.unreachableText = tune::kUnreachable;
    dialog.tooManyTriesText = tune::kTooManyTries;
    dialog.typedColor = tune::kTextWhite;
    dialog.placeholderColor = {0.45f, 0.52f, 0.68f, 1};

    // The keyboard goes under the panel and not under the holder, so that it appears and
    // disappears together with the card.
    BuildKeyboard(ui, panel, dialog);
}

// ---- sound -------------------------------------------------------------------------------------

// The scene's effect players follow the rig's role players; only the interface's is used here,
// by the click player.
audio::AudioSource& BuildSound(engine::World& w) {
    audio_rig::Levels levels;
    levels.fill(0.2f);
    AudioManager& manager = audio_rig::Build(w, levels);
    engine::GameObject& managerObject = manager.gameObject();
    auto& music =
        w.CreateObject("Music", "Untagged", &managerObject).AddComponent<audio::AudioSource>();
    music.clip = audio::Clips::Get("music_menu");
    music.loop = true;
    music.playOnAwake = true;
    music.volume = tune::kMusicVolume;
    // The music has to be in the manager's list before the stored settings are applied, or they
    // would not reach it.
    manager.Music.push_back(&music);
    manager.ApplyStoredSettings();

    auto& clicks =
        w.CreateObject("Clicks", "Untagged", &managerObject).AddComponent<audio::AudioSource>();
    // The player keeps a link to the interface's role player so that it can follow later changes.
    // Its volume is also copied once now, after the stored settings were applied, so that it
    // starts at the right level.
    clicks.gameObject().AddComponent<EffectLevel>().level = manager.SFX[audio_rig::kInterface];
    clicks.volume = manager.SFX[audio_rig::kInterface]->volume;
    return clicks;
}

}  // namespace

// Puts the scene together in the order the parts need each other. Sound comes before the interface
// because the builder takes the click player, and the three service components exist before the
// panels because the build functions fill their fields and bind buttons to them. The art is
// registered first, since pictures are named by key. The front, the board and the dialog share one
// canvas and are added in that order, so that later layers lie over earlier ones.
void BuildOnlineScene(engine::World& w) {
    RegisterRunArt();
    RegisterOnlineArt();
    BuildBackdrop(w);
    audio::AudioSource& clicks = BuildSound(w);

    auto& services = w.CreateObject("OnlineServices");
    // The board client first: the login component reaches it when the scene starts.
    auto& board = services.AddComponent<LeaderboardDatabase>();
    auto& login = services.AddComponent<FacebookScript>();
    auto& home = services.AddComponent<LoadSceneFacebook>();

    auto& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>().sortingOrder = 10;
    canvas.AddComponent<ui::RectTransform>().Stretch();
    UiBuilder ui(w, &clicks, BoardLook());
    BuildFront(ui, canvas, login, home);
    BuildBoard(ui, canvas, login, board);
    BuildLoginDialog(ui, canvas);
}
