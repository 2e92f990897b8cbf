// Small components and a scene ("ScenarioFixture") that exercise every kind of path and
// command of the scenario runner without the game.
#pragma once

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/engine/component.h"
#include "platform/engine/template.h"
#include "platform/input/input.h"
#include "platform/scenario/scenario.h"

namespace fixture {

enum class Mood { Calm, Angry, Sleepy };

struct Slot {
    static void Reflect(reflect::Builder<Slot>& b);
    int level = 1;
    std::string label = "slot";
    engine::ObjectRef holder;
};

class Turret : public engine::Component {
    COMPONENT(Turret)
public:
    static void Reflect(reflect::Builder<Turret>& b);
    int shots = 0;
    void Fire();
};

// The ship: shared and instance fields of every kind, operations with arguments, and what it
// saw of touches and contacts.
class Ship : public engine::Component {
    COMPONENT(Ship)
public:
    static void Reflect(reflect::Builder<Ship>& b);
    static inline int lives = 3;
    static inline bool alarm = false;
    static inline Mood fleetMood = Mood::Calm;
    static inline int starts = 0;
    // What the application told the shown ship, in order: "focus:0", "pause:1", "quit", ...
    static inline std::string told;

    std::string callsign = "red";
    float speed = 2.5f;
    int hits = 0;
    bool armed = true;
    Mood mood = Mood::Calm;
    std::vector<int> ammo{10, 20, 30};
    std::array<float, 2> wings{0.5f, 0.75f};
    Slot slot;
    std::vector<Slot> slots{Slot{}, Slot{}};
    engine::Vec3 offset{1, 2, 3};
    engine::ObjectRef panel;
    engine::ObjectRef nothing;
    engine::ComponentRef<Turret> turret;
    const engine::Template* bullet = nullptr;
    const engine::Template* missing = nullptr;
    std::vector<const engine::Template*> drops;

    // What the ship saw.
    int updates = 0;
    int contacts = 0;
    int touches = 0;  // touchCount in the last frame
    input::TouchPhase lastPhase = input::TouchPhase::Stationary;
    float touchX = 0, touchY = 0;
    int rolled = 0;  // a random roll at scene start

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override;
    void OnApplicationFocus(bool focused) override { Tell("focus", focused); }
    void OnApplicationPause(bool paused) override { Tell("pause", paused); }
    void OnApplicationQuit() override { told += told.empty() ? "quit" : " quit"; }
    static void Tell(const char* what, bool value) {
        told += (told.empty() ? "" : " ") + std::string(what) + (value ? ":1" : ":0");
    }

    void Hit() { ++hits; }
    void Damage(int amount) { hits += amount; }
    void Tune(float s, bool a) {
        speed = s;
        armed = a;
    }
    void Rename(std::string name) { callsign = std::move(name); }
    void SetMood(Mood m) { mood = m; }
};

// Uses the scripted services the way the game's components do.
class Services : public engine::Component, public ads::Listener {
    COMPONENT(Services)
public:
    static void Reflect(reflect::Builder<Services>& b);
    static inline int reportsSeen = 0;  // every report to any Services, across scenes

    std::string lastReady, lastFinished, lastStarted, result, userId, firstName, stamp;
    int finishedResult = -1;
    int pictures = 0;

    void Start() override;
    void OnAdReady(const std::string& placement) override;
    void OnAdStarted(const std::string& placement) override;
    void OnAdFinished(const std::string& placement, ads::ShowResult r) override;

    void ShowAd(std::string placement);
    void Upload(std::string name, int score);
    void Login();
    void AskName(std::string id);
    void AskPicture(std::string id);
    void Stamp();
    void Buzz(int ms);
    void Open(std::string url);
};

// Registers the fixture scene once and resets the shared fields.
void Prepare();

struct RunResult {
    int code;
    std::string out;
    std::string err;
};
RunResult Play(const std::string& text, const std::string& prefsPath = {});
// As Play, asked `stop` between lines and before each frame (a signal number, or 0).
RunResult PlayStopping(const std::string& text, std::function<int()> stop);

}  // namespace fixture

template <>
struct reflect::EnumNames<input::TouchPhase> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4}};
    }
};

template <>
struct reflect::EnumNames<fixture::Mood> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Calm", 0}, {"Angry", 1}, {"Sleepy", 2}};
    }
};
