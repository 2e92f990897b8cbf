/*
 * Supplies the small game that scenario tests play: a scene with one piece of each kind a script
 * may need to reach, and calls that run script text against it. Play and PlayStopping both go
 * through PlayWith, which calls Prepare before handing the text to the scenario runner and returns
 * the exit code with what was written to each stream. Components publish their fields and methods
 * by name through Reflect, and leave counters, strings and log lines behind as evidence of what
 * happened. Some of that state is static and outlives a world, so Prepare has to come before each
 * run.
 */
#include "tests/scenario/fixture.h"

#include "platform/audio/audio_source.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/net/http.h"
#include "platform/net/url_escape.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/social/social_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace fixture {

REGISTER_COMPONENT(Turret);
REGISTER_COMPONENT(Ship);
REGISTER_COMPONENT(Services);

// Ship holds this both as a single member and in a list, so these names are reached through a
// ship, and holder leads on from there to another object.
void Slot::Reflect(reflect::Builder<Slot>& b) {
    b.field("level", &Slot::level).field("label", &Slot::label).field("holder", &Slot::holder);
}

void Turret::Reflect(reflect::Builder<Turret>& b) {
    b.field("shots", &Turret::shots).method("Fire", &Turret::Fire);
}

// Leaves two traces: a count on this one turret and a line in the shared log.
void Turret::Fire() {
    ++shots;
    engine::Debug::Log("Fire");
}

// Members listed with shared are statics, one value for all ships; those listed with field belong
// to one ship. A static added here also needs its reset in Prepare, or its value carries over into
// the next run.
void Ship::Reflect(reflect::Builder<Ship>& b) {
    b.shared("lives", &Ship::lives)
        .shared("alarm", &Ship::alarm)
        .shared("fleetMood", &Ship::fleetMood)
        .field("callsign", &Ship::callsign)
        .field("speed", &Ship::speed)
        .field("hits", &Ship::hits)
        .field("armed", &Ship::armed)
        .field("mood", &Ship::mood)
        .field("ammo", &Ship::ammo)
        .field("wings", &Ship::wings)
        .field("slot", &Ship::slot)
        .field("slots", &Ship::slots)
        .field("offset", &Ship::offset)
        .field("panel", &Ship::panel)
        .field("nothing", &Ship::nothing)
        .field("turret", &Ship::turret)
        .field("bullet", &Ship::bullet)
        .field("missing", &Ship::missing)
        .field("drops", &Ship::drops)
        .field("updates", &Ship::updates)
        .field("contacts", &Ship::contacts)
        .field("touches", &Ship::touches)
        .field("lastPhase", &Ship::lastPhase)
        .field("touchX", &Ship::touchX)
        .field("touchY", &Ship::touchY)
        .field("rolled", &Ship::rolled)
        .shared("told", &Ship::told)
        .method("Hit", &Ship::Hit)
        .method("Damage", &Ship::Damage)
        .method("Tune", &Ship::Tune)
        .method("Rename", &Ship::Rename)
        .method("SetMood", &Ship::SetMood);
}

void Ship::Start() {
    ++starts;
    // Drawn from the engine's own generator, so the value depends on the random state at the
    // moment the ship starts.
    rolled = engine::Random::Range(0, 1'000'000);
}

void Ship::Update() {
    ++updates;
    touches = input::Input::touchCount();
    // Phase and position are written only while a finger is down, so they keep the last touch
    // seen: after a touch at 10, 20 is gone, touches reads 0 but touchX is still 10. With several
    // fingers only the first is recorded.
    if (touches > 0) {
        input::Touch t = input::Input::GetTouch(0);
        lastPhase = t.phase;
        touchX = t.position.x;
        touchY = t.position.y;
    }
}

void Ship::OnTriggerEnter2D(engine::GameObject&) {
    ++contacts;
}

void Services::Reflect(reflect::Builder<Services>& b) {
    b.shared("reportsSeen", &Services::reportsSeen)
        .field("lastReady", &Services::lastReady)
        .field("lastStarted", &Services::lastStarted)
        .field("lastFinished", &Services::lastFinished)
        .field("finishedResult", &Services::finishedResult)
        .field("result", &Services::result)
        .field("userId", &Services::userId)
        .field("firstName", &Services::firstName)
        .field("pictures", &Services::pictures)
        .field("stamp", &Services::stamp)
        .method("ShowAd", &Services::ShowAd)
        .method("Upload", &Services::Upload)
        .method("Login", &Services::Login)
        .method("AskName", &Services::AskName)
        .method("AskPicture", &Services::AskPicture)
        .method("Stamp", &Services::Stamp)
        .method("Buzz", &Services::Buzz)
        .method("Open", &Services::Open);
}

// The three OnAd handlers below get their calls through this registration. Each adds one to the
// shared count, so an ad reported ready, started and finished adds 3.
void Services::Start() {
    ads::Current().Initialize("fixture-game", true);
    ads::Current().AddListener(*this);
}

void Services::OnAdReady(const std::string& placement) {
    ++reportsSeen;
    lastReady = placement;
}
void Services::OnAdStarted(const std::string& placement) {
    ++reportsSeen;
    lastStarted = placement;
}
void Services::OnAdFinished(const std::string& placement, ads::ShowResult r) {
    ++reportsSeen;
    lastFinished = placement;
    finishedResult = static_cast<int>(r);
}

void Services::ShowAd(std::string placement) {
    ads::Current().Show(placement);
}

void Services::Upload(std::string name, int score) {
    // The answer arrives through a callback, by which time this component may be gone; the
    // reference can be tested then, where a plain this could not. The log line is written either
    // way, and only the result needs the component.
    engine::ComponentRef<Services> self(this);
    // Escaping keeps a name with a slash or a space in it as one segment of the path.
    net::Get("http://board.test/lb/code/add/" + net::EscapeURL(name) + "/" + std::to_string(score),
             [self](bool ok, const std::string& body, const std::string& error) {
                 engine::Debug::Log(ok ? "Upload Successfully" : "Error uploading" + error);
                 if (self) self->result = ok ? body : error;
             });
}

void Services::Login() {
    engine::ComponentRef<Services> self(this);
    social::Current().LogInWithReadPermissions(
        {"public_profile", "email"}, [self](const social::LoginResult& r) {
            auto token = social::Current().CurrentAccessToken();
            if (!self) return;
            self->userId = token ? token->userId : "";
            // Cancelled is tested first, so a cancelled login reads "cancelled" even when a token
            // is present; userId still follows the token. Without either, the result is "failed"
            // and userId is empty.
            self->result = r.cancelled ? "cancelled" : token ? "logged in" : "failed";
            if (token)
                for (auto& p : token->permissions) engine::Debug::Log(p);
        });
}

void Services::AskName(std::string id) {
    engine::ComponentRef<Services> self(this);
    social::Current().GraphRequest("/" + id + "?fields=id,first_name",
                                   [self](const social::GraphResult& r) {
                                       if (!self) return;
                                       auto it = r.fields.find("first_name");
                                       // An answer without the field leaves the earlier name in
                                       // place, yet the result below still says "answered", since
                                       // that depends on the request alone.
                                       if (r.ok() && it != r.fields.end())
                                           self->firstName = it->second;
                                       self->result = r.ok() ? "answered" : r.error;
                                   });
}

void Services::AskPicture(std::string id) {
    engine::ComponentRef<Services> self(this);
    social::Current().GraphRequest("/" + id + "/picture?type=square",
                                   [self](const social::GraphResult& r) {
                                       // Only an answer that brings a picture counts; otherwise
                                       // nothing changes, and result is not touched.
                                       if (self && r.picture) ++self->pictures;
                                   });
}

void Services::Stamp() {
    stamp = device::Now().ToString();
}

void Services::Buzz(int ms) {
    device::Vibrate(ms);
}

void Services::Open(std::string url) {
    device::OpenURL(url);
}

namespace {

const engine::Template& BulletTemplate() {
    // Ships keep pointers to this template, so it must be a single object that outlives every
    // world. Being a function static, it has the same address on each call, and bullet and
    // drops[0] of the built ship are therefore equal.
    static const engine::Template t{"Bullet", "Bullet",
                                    [](engine::GameObject& o) { o.AddComponent<Turret>(); }};
    return t;
}

void BuildFixtureScene(engine::World& w) {
    // A hidden ship first: paths read the first shown one.
    engine::GameObject& ghost = w.CreateObject("Ghost", "Player");
    ghost.AddComponent<Ship>().callsign = "ghost";
    ghost.SetActive(false);

    engine::GameObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::RectTransform>().Stretch();
    engine::GameObject& panel = w.CreateObject("Panel", "Untagged", &canvas);
    panel.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {40, -60}, {300, 200});
    auto& image = panel.AddComponent<ui::Image>();
    image.fillAmount = 0.25f;
    image.color = {1, 0.5f, 0, 1};
    engine::GameObject& label = w.CreateObject("Label", "Untagged", &panel);
    label.AddComponent<ui::RectTransform>();
    label.AddComponent<ui::Text>().text = "Hello";
    engine::GameObject& button = w.CreateObject("Button", "Untagged", &canvas);
    button.AddComponent<ui::RectTransform>();
    button.AddComponent<ui::Button>();
    engine::GameObject& slider = w.CreateObject("Slider", "Untagged", &canvas);
    slider.AddComponent<ui::RectTransform>();
    auto& s = slider.AddComponent<ui::Slider>();
    s.value = 3;
    s.maxValue = 10;
    engine::GameObject& music = w.CreateObject("Music");
    auto& source = music.AddComponent<audio::AudioSource>();
    source.volume = 0.6f;

    engine::GameObject& ship = w.CreateObject("Ship", "Player");
    ship.SetPosition({0, -2, 0});
    auto& body = ship.AddComponent<physics::Rigidbody2D>();
    // Without gravity the ship stays at its starting height until something moves it.
    body.gravityScale = 0;
    ship.AddComponent<physics::BoxCollider2D>();
    Ship& c = ship.AddComponent<Ship>();
    // From here the ship gets one link of each kind: an object, a component, a template, a list of
    // templates, and objects held inside nested slots.
    c.panel = panel.ref();
    c.turret = &ship.AddComponent<Turret>();
    c.bullet = &BulletTemplate();
    c.drops = {&BulletTemplate()};
    c.slot.holder = button.ref();
    // Only the second slot is filled, so slots must already have at least two elements when the
    // ship is made; the first keeps its defaults.
    c.slots[1].level = 7;
    c.slots[1].holder = slider.ref();

    engine::GameObject& wall = w.CreateObject("Wall", "Wall");
    // Straight above the ship, 6 units from centre to centre (4 less -2), so a ship moving
    // straight up comes to it.
    wall.SetPosition({0, 4, 0});
    wall.AddComponent<physics::BoxCollider2D>();

    w.CreateObject("Services").AddComponent<Services>();
}

}  // namespace

void Prepare() {
    // The static's initializer runs once per process, so the scenes are registered a single time
    // however many tests call this. The resets below are outside it and happen on every call.
    static const bool registered = [] {
        engine::World::RegisterScene({"ScenarioFixture", 90, BuildFixtureScene});
        engine::World::RegisterScene({"EmptyFixture", 91, [](engine::World&) {}});
        return true;
    }();
    (void)registered;
    Ship::lives = 3;
    Ship::alarm = false;
    Ship::fleetMood = Mood::Calm;
    Ship::starts = 0;
    Ship::told.clear();
    Services::reportsSeen = 0;
}

namespace {

RunResult PlayWith(const std::string& text, scenario::Options options) {
    Prepare();
    std::ostringstream out, err;
    // The caller's streams, if set, are replaced by these local ones, which live until the run has
    // returned and their text has been copied out.
    options.out = &out;
    options.err = &err;
    int code = scenario::RunText(text, "test.scn", options);
    return {code, out.str(), err.str()};
}

}  // namespace

RunResult Play(const std::string& text, const std::string& prefsPath) {
    scenario::Options options;
    options.prefsPath = prefsPath;
    return PlayWith(text, options);
}

// Here the run can be ended from outside through the given function; the preferences path stays at
// its default.
RunResult PlayStopping(const std::string& text, std::function<int()> stop) {
    scenario::Options options;
    options.stopSignal = std::move(stop);
    return PlayWith(text, options);
}

}  // namespace fixture
