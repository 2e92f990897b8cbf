/*
 * Builds a self-running display scene out of platform pieces and keeps it moving without any
 * player input. Building registers the custom shapes, creates the camera and one controller
 * object, then creates the sprites and particle systems and hands references to the moving ones to
 * the controller's motion component. The HUD comes last, because it stores its score text and two
 * fill images in that same component. From then on the component's per-frame update does all the
 * movement, recycling a fixed set of objects by wrapping them around the view instead of creating
 * new ones.
 */
#include "scenes/showcase/showcase_scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/shapes.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/widgets.h"

namespace showcase {

using namespace render;

namespace {

using engine::Color;
using engine::Vec2;

// Moves the showcase along: stars scroll, enemies drift and turn, bullets fly, bursts go off.
class ShowcaseMotion : public engine::Component {
    COMPONENT(ShowcaseMotion)
public:
    static void Reflect(reflect::Builder<ShowcaseMotion>&) {}
    // BuildShowcase fills these lists. An entry whose object is gone gives null and is skipped but
    // not erased, so the other enemies keep their index and with it their sway phase and turning
    // direction.
    std::vector<engine::ObjectRef> stars, enemies, bullets, bursts;
    // These are set only by BuildHud. Without the HUD they stay unset, which is why Update tests
    // each one before writing to it.
    engine::ComponentRef<ui::Text> score;
    engine::ComponentRef<ui::Image> health, timer;
    // burstClock counts down to the next burst; starting at zero makes the first one go off in the
    // first update.
    float clock = 0, burstClock = 0;
    size_t nextBurst = 0;

    void Update() override {
        float dt = engine::Time::deltaTime;
        clock += dt;
        for (auto& s : stars)
            if (auto* o = s.get()) {
                engine::Vec3 p = o->position();
                // Bigger stars fall faster, which gives depth: the scales of 0.02 to 0.09 chosen
                // in BuildShowcase give about 0.76 to 1.32 units per second.
                float speed = 0.6f + o->localScale().x * 8;
                p.y -= speed * dt;
                // Adding the full height of the band, instead of setting the top edge, keeps the
                // overshoot: a star at -5.32 reappears at 5.28, so the spacing between stars
                // survives the wrap.
                if (p.y < -5.3f) p.y += 10.6f;
                o->SetPosition(p);
            }
        for (size_t i = 0; i < enemies.size(); ++i)
            if (auto* o = enemies[i].get()) {
                engine::Vec3 p = o->position();
                p.y -= 0.7f * dt;
                // The index shifts the phase by one radian per enemy, so neighbours do not sway in
                // step. The speed peaks at 0.6, so the swing is about 0.6 / 1.3 = 0.46 units to
                // either side of its middle.
                p.x += std::sin(clock * 1.3f + static_cast<float>(i)) * 0.6f * dt;
                if (p.y < -5.6f) p.y += 11.2f;
                o->SetPosition(p);
                o->Rotate(25 * dt * (i % 2 ? 1.f : -1.f));
                // The draw is made per enemy and per frame, about one chance in two hundred, so
                // flashes come more often at a higher frame rate.
                if (engine::Random::Looks().Range(0, 200) == 0)
                    if (auto* s = o->GetComponent<SpriteRenderer>()) s->Flash();
            }
        for (auto& b : bullets)
            if (auto* o = b.get()) {
                engine::Vec3 p = o->position();
                // Bullets fly along their own up axis, so the tilt given at creation sets their
                // course as well as their look.
                p = p + engine::Vec3(o->up() * (9 * dt));
                // A bullet leaving at 5.4 comes back at about -4.1, just below the row of ships at
                // -3.6, so it seems to be fired again.
                if (p.y > 5.4f) p.y -= 9.5f;
                o->SetPosition(p);
            }
        burstClock -= dt;
        // The empty check also protects the modulo below, which would divide by zero with no
        // explosions configured.
        if (burstClock <= 0 && !bursts.empty()) {
            // The clock is set, not added to, so a long frame starts one burst and does not catch
            // up on missed ones.
            burstClock = 0.35f;
            // The systems take turns. With the default six, each comes round every 6 * 0.35 = 2.1
            // seconds, well past its 0.9 second particle lifetime; with two it is replayed after
            // 0.7 seconds, while earlier particles are still within theirs.
            if (auto* o = bursts[nextBurst++ % bursts.size()].get()) {
                o->SetPosition({engine::Random::Looks().Range(-2.4f, 2.4f),
                                engine::Random::Looks().Range(-2.f, 4.f), 0});
                if (auto* ps = o->GetComponent<ParticleSystem>()) ps->Play();
            }
        }
        if (auto* t = score.get()) t->text = std::to_string(static_cast<int>(clock * 130));
        // Swings between 0.1 and 1.0 about every nine seconds, so the bar is seen both nearly
        // empty and full and stays inside the 0 to 1 range.
        if (auto* h = health.get()) h->fillAmount = 0.55f + 0.45f * std::sin(clock * 0.7f);
        // Fills over five seconds, then drops back to zero.
        if (auto* h = timer.get()) h->fillAmount = std::fmod(clock * 0.2f, 1.f);
    }
};
REGISTER_COMPONENT(ShowcaseMotion);

// The sprites find these shapes by name, so the strings here must match those in BuildShowcase.
// Outlines stay within half a unit of the origin, and each renderer's size sets the extent in the
// world.
void AddShowcaseShapes() {
    Shape fighter;
    fighter.Glow({0, -0.42f}, 0.28f, {0.3f, 0.7f, 1, 0.9f})
        .Polygon({{0, 0.5f},
                  {0.14f, 0.05f},
                  {0.46f, -0.22f},
                  {0.42f, -0.4f},
                  {0.12f, -0.28f},
                  {0, -0.36f},
                  {-0.12f, -0.28f},
                  {-0.42f, -0.4f},
                  {-0.46f, -0.22f},
                  {-0.14f, 0.05f}},
                 {0.2f, 0.6f, 0.95f, 1})
        .Polygon({{0, 0.32f}, {0.07f, 0.05f}, {0, -0.05f}, {-0.07f, 0.05f}}, {0.85f, 0.95f, 1, 1})
        .Line({{-0.42f, -0.4f}, {-0.46f, -0.22f}, {-0.14f, 0.05f}}, 0.03f, {0.6f, 0.9f, 1, 1});
    Shapes::Add("showcase_fighter", fighter);
    Shape saucer;
    saucer.Glow({0, 0}, 0.5f, {1, 0.3f, 0.4f, 0.45f})
        .Circle({0, 0}, 0.34f, {0.7f, 0.12f, 0.25f, 1})
        .Ring({0, 0}, 0.3f, 0.05f, {1, 0.5f, 0.6f, 1})
        .Circle({0, 0.04f}, 0.12f, {1, 0.85f, 0.4f, 1})
        .Polygon({{-0.48f, -0.05f}, {-0.3f, -0.12f}, {-0.3f, 0.02f}}, {1, 0.4f, 0.5f, 1})
        .Polygon({{0.48f, -0.05f}, {0.3f, 0.02f}, {0.3f, -0.12f}}, {1, 0.4f, 0.5f, 1});
    Shapes::Add("showcase_saucer", saucer);
    Shape bolt;
    // The tip points along +y, the direction Update moves a bullet in, so a bolt always flies
    // point first.
    bolt.Glow({0, 0}, 0.5f, {0.3f, 1, 0.6f, 0.7f})
        .Polygon({{0, 0.45f}, {0.1f, 0.2f}, {0.1f, -0.4f}, {-0.1f, -0.4f}, {-0.1f, 0.2f}},
                 {0.8f, 1, 0.85f, 1}, true);
    Shapes::Add("showcase_bolt", bolt);
}

void BuildHud(engine::World& w, ShowcaseMotion& motion) {
    engine::GameObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::RectTransform>().Stretch();
    ui::UiBuilder ui(w, nullptr, {});

    motion.score = &ui.Label("Score", canvas, {0, 1}, {230, -80}, {400, 90}, 64, "0", {1, 1, 1, 1},
                             ui::Align::Left, true);

    auto& bar = ui.Node("HealthBack", canvas, {0.5f, 1}, {120, -80}, {420, 44});
    bar.AddComponent<ui::Image>().color = {0, 0, 0, 0.5f};
    // Six units smaller than its backing on every side, which leaves a dark border. Only this
    // inner image is driven by Update.
    auto& fill = ui.Node("HealthFill", bar, {0.5f, 0.5f}, {0, 0}, {408, 32});
    auto& fi = fill.AddComponent<ui::Image>();
    fi.color = {0.25f, 0.95f, 0.45f, 1};
    fi.fillMethod = ui::FillMethod::Horizontal;
    motion.health = &fi;

    auto& pause = ui.Node("Pause", canvas, {1, 1}, {-90, -80}, {110, 110});
    pause.AddComponent<ui::Image>().color = {1, 1, 1, 0.18f};
    pause.AddComponent<ui::Button>();
    ui.Label("PauseLabel", pause, {0.5f, 0.5f}, {0, 0}, {110, 110}, 54, "II", {1, 1, 1, 1},
             ui::Align::Center, true);

    // A panel with buttons, a slider and a scroll view.
    auto& panel = ui.Node("Panel", canvas, {0.5f, 0.5f}, {0, -330}, {900, 760});
    panel.AddComponent<ui::Image>().color = {0.07f, 0.09f, 0.2f, 0.92f};
    ui.Label("Title", panel, {0.5f, 1}, {0, -70}, {800, 90}, 84, "GAME OVER", {1, 0.85f, 0.3f, 1},
             ui::Align::Center, true);
    ui.Label("Body", panel, {0.5f, 1}, {0, -160}, {800, 80}, 36,
             "Continue for 5 gems or watch a video. Texts wrap to their box.", {0.85f, 0.9f, 1, 1});
    auto& b1 = ui.Node("Restart", panel, {0.5f, 0}, {-210, 90}, {360, 110});
    b1.AddComponent<ui::Image>().color = {0.2f, 0.55f, 1, 1};
    b1.AddComponent<ui::Button>();
    ui.Label("Label", b1, {0.5f, 0.5f}, {0, 0}, {360, 110}, 46, "RESTART", {1, 1, 1, 1},
             ui::Align::Center, true);
    auto& b2 = ui.Node("Home", panel, {0.5f, 0}, {210, 90}, {360, 110});
    b2.AddComponent<ui::Image>().color = {0.2f, 0.55f, 1, 1};
    // One button is disabled so that both looks can be compared side by side.
    b2.AddComponent<ui::Button>().interactable = false;
    ui.Label("Label", b2, {0.5f, 0.5f}, {0, 0}, {360, 110}, 46, "HOME", {1, 1, 1, 1},
             ui::Align::Center, true);
    auto& slider = ui.Node("Loading", panel, {0.5f, 0}, {0, 210}, {760, 36});
    auto& sl = slider.AddComponent<ui::Slider>();
    sl.value = 0.62f;
    sl.interactable = true;

    auto& view = ui.Node("List", panel, {0.5f, 0.5f}, {-40, 20}, {700, 300});
    view.AddComponent<ui::Image>().color = {0, 0, 0, 0.35f};
    auto& sr = view.AddComponent<ui::ScrollRect>();
    // Eight rows of 96 units make 768, more than the 300 of the view, so there is something to
    // scroll. The row count and pitch appear again in the loop and in the scrollbar size and must
    // change together.
    auto& content = ui.Node("Content", view, {0.5f, 1}, {0, 0}, {700, 8 * 96});
    sr.content = content.ref();
    for (int i = 0; i < 8; ++i) {
        char label[64];
        std::snprintf(label, sizeof label, "Mission %d  -  collect 50 stars", i + 1);
        // Rows are 84 tall on a pitch of 96, leaving gaps of 12; the last one sits at -48 - 96 * 7
        // = -720, inside the 768 of the content.
        auto& row = ui.Node("Row", content, {0.5f, 1}, {0, -48.f - 96.f * i}, {660, 84});
        row.AddComponent<ui::Image>().color = {0.15f, 0.2f, 0.4f, 1};
        row.AddComponent<ui::Button>();
        ui.Label("Label", row, {0.5f, 0.5f}, {0, 0}, {620, 84}, 36, label, {1, 1, 1, 1},
                 ui::Align::Left);
    }
    auto& scrollbar = ui.Node("Bar", panel, {0.5f, 0.5f}, {345, 20}, {24, 300});
    // The handle covers the visible share of the list, 300 / 768 or about 0.39.
    scrollbar.AddComponent<ui::Scrollbar>().size = 300.f / (8 * 96);
    sr.scrollbar = scrollbar.ref();

    auto& radial = ui.Node("Timer", canvas, {0, 0}, {110, 110}, {120, 120});
    auto& ri = radial.AddComponent<ui::Image>();
    ri.sprite = "circle";
    ri.color = {1, 0.75f, 0.2f, 1};
    ri.fillMethod = ui::FillMethod::Radial;
    motion.timer = &ri;
}

}  // namespace

void BuildShowcase(engine::World& w, const ShowcaseSize& size) {
    AddShowcaseShapes();
    auto& cam = w.CreateObject("Main Camera", "MainCamera");
    cam.AddComponent<Camera>();
    auto& controller = w.CreateObject("Showcase");
    // This reference is used until the end of the function while more objects and components are
    // created, so the component must not move in memory meanwhile.
    auto& motion = controller.AddComponent<ShowcaseMotion>();
    for (int i = 0; i < size.stars; ++i) {
        auto& s = w.CreateObject("Star");
        float scale = engine::Random::Looks().Range(0.02f, 0.09f);
        // The heights span the same band that Update wraps in, so the sky is evenly filled from
        // the first frame.
        s.SetPosition({engine::Random::Looks().Range(-3.f, 3.f),
                       engine::Random::Looks().Range(-5.3f, 5.3f), 0});
        s.SetLocalScale({scale, scale, 1});
        auto& r = s.AddComponent<SpriteRenderer>();
        r.shape = "glow";
        r.color = {0.7f, 0.8f, 1, 1};
        r.sortingOrder = -10;
        motion.stars.push_back(s.ref());
    }
    for (int i = 0; i < size.enemies; ++i) {
        auto& e = w.CreateObject("Enemy", "Enemy");
        e.SetPosition({engine::Random::Looks().Range(-2.5f, 2.5f),
                       engine::Random::Looks().Range(-4.f, 5.5f), 0});
        auto& r = e.AddComponent<SpriteRenderer>();
        r.shape = "showcase_saucer";
        r.size = {0.8f, 0.8f};
        motion.enemies.push_back(e.ref());
    }
    // The ships are not handed to the motion component, so they stand still. They sit at x = -2.2,
    // -1.1, 0, 1.1 and 2.2, and the loop bound must match the number of tints.
    for (int i = 0; i < 5; ++i) {
        auto& p = w.CreateObject("Ship", "Player");
        p.SetPosition({-2.2f + 1.1f * static_cast<float>(i), -3.6f, 0});
        auto& r = p.AddComponent<SpriteRenderer>();
        r.shape = "showcase_fighter";
        const Color tints[] = {{1, 1, 1, 1},
                               {1, 0.5f, 0.4f, 1},
                               {0.5f, 1, 0.5f, 1},
                               {1, 0.9f, 0.3f, 1},
                               {0.9f, 0.5f, 1, 1}};
        r.color = tints[i];
        r.size = {0.95f, 0.95f};
        r.sortingOrder = 10;
    }
    // Bullets are dealt out to the five ship columns in turn, using the same x formula as the
    // ships plus a little scatter; the default 160 gives 32 per column.
    for (int i = 0; i < size.bullets; ++i) {
        auto& b = w.CreateObject("Bullet", "Shootable");
        b.SetPosition(
            {-2.2f + 1.1f * static_cast<float>(i % 5) + engine::Random::Looks().Range(-0.2f, 0.2f),
             engine::Random::Looks().Range(-3.f, 5.f), 0});
        b.SetRotation(engine::Random::Looks().Range(-12.f, 12.f));
        auto& r = b.AddComponent<SpriteRenderer>();
        r.shape = "showcase_bolt";
        r.size = {0.16f, 0.42f};
        r.sortingOrder = 5;
        motion.bullets.push_back(b.ref());
    }
    // No position is set here, because Update places each system just before playing it.
    for (int i = 0; i < size.explosions; ++i) {
        auto& fx = w.CreateObject("Burst");
        auto& ps = fx.AddComponent<ParticleSystem>();
        ps.settings.burst = 36;
        ps.settings.lifetime = 0.9f;
        ps.settings.speedMin = 1;
        ps.settings.speedMax = 4.5f;
        ps.settings.sizeStart = 0.3f;
        ps.settings.sizeEnd = 0.05f;
        motion.bursts.push_back(fx.ref());
    }
    if (size.hud) BuildHud(w, motion);
}

void RegisterShowcaseScene() {
    engine::World::RegisterScene({"RenderShowcase", 99, [](engine::World& w) {
                                      ShowcaseSize size;
                                      // Read when the scene is built, not when it is registered.
                                      // Values are taken in order and a short list leaves the rest
                                      // at their defaults: "10,20" changes only enemies and
                                      // bullets. A count of zero or less creates none of that
                                      // kind.
                                      if (const char* e = std::getenv("SPACESHOOTER_SHOWCASE")) {
                                          // The scan needs an int, which a bool cannot stand in
                                          // for; starting at 1 keeps the HUD when the fifth value
                                          // is absent.
                                          int hud = 1;
                                          std::sscanf(e, "%d,%d,%d,%d,%d", &size.enemies,
                                                      &size.bullets, &size.stars, &size.explosions,
                                                      &hud);
                                          size.hud = hud != 0;
                                      }
                                      BuildShowcase(w, size);
                                  }});
}

}  // namespace showcase
