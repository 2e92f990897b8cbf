/*
 * Copies the program's global state into a RunStart and writes it back. The screen, clock and
 * random generators are copied one by one, while the class-wide fields go through a reflection
 * walk that names each plain value by a path. Capturing and applying share that walk, so a
 * recorded value finds its field again by an equal path. CaptureRunStart also takes the store and
 * the adverts, which ApplyRunStart leaves to FillStore and ApplyAdverts. The first-frame pair
 * repeats just the class-wide fields and the generators, and ProgramValues uses the run-start pair
 * to undo a replay's changes.
 */
#include "platform/recording/run_start.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "platform/ads/house_ads.h"
#include "platform/device/clock.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"
#include "platform/engine/time.h"
#include "platform/prefs/current.h"

namespace replay {

namespace {

// These numbers are what SharedValue::kind holds. Renumbering them would make Write match recorded
// values against the wrong kinds.
enum SharedKind : uint8_t { kInt = 0, kFloat = 1, kBool = 2, kText = 3, kEnum = 4 };

// Visits every plain value of a field (numbers, flags, texts, enums; records and lists of
// them). References to objects and templates belong to a scene and are left out.
template <class F>
void VisitValues(const reflect::TypeDesc* type, void* address, const std::string& path, F&& f) {
    // A type or address that is null ends this branch quietly, so the value gets no entry when
    // captured and is left alone when applied.
    if (!type || !address) return;
    switch (type->kind) {
        case reflect::Kind::Int:
        case reflect::Kind::Float:
        case reflect::Kind::Bool:
        case reflect::Kind::String:
        case reflect::Kind::Enum:
            f(type, address, path);
            break;
        case reflect::Kind::Record:
            for (const reflect::FieldDesc& field : type->fields)
                VisitValues(field.type, field.address(address), path + "." + field.name, f);
            break;
        case reflect::Kind::List: {
            // The length is that of the list as it stands now. With two records holding x under
            // "Ship.marks", the paths are "Ship.marks[0].x" and "Ship.marks[1].x"; an empty list
            // gives none. Applying does not resize a list, so entries past its present end match
            // nothing.
            const size_t n = type->count(address);
            for (size_t i = 0; i < n; ++i)
                VisitValues(type->element, type->at(address, i),
                            path + "[" + std::to_string(i) + "]", f);
            break;
        }
        default:
            break;
    }
}

template <class F>
void VisitShared(F&& f) {
    // Class-wide fields belong to no object, which is why their address is asked for with null.
    for (const auto& [name, cls] : reflect::Classes())
        for (const reflect::FieldDesc& field : cls->shared)
            if (!field.setting)  // the board's address and codes stay out of every recording
                VisitValues(field.type, field.address(nullptr), name + "." + field.name, f);
}

// VisitValues passes on five kinds, four of which have a case here, so the default branch can only
// be an enum.
SharedValue Read(const reflect::TypeDesc* type, const void* p, const std::string& path) {
    SharedValue v;
    v.path = path;
    switch (type->kind) {
        case reflect::Kind::Int:
            v.kind = kInt;
            // An Int field is read as exactly 32 bits, and Write stores the same width.
            v.number = *static_cast<const int32_t*>(p);
            break;
        case reflect::Kind::Float:
            v.kind = kFloat;
            v.real = *static_cast<const float*>(p);
            break;
        case reflect::Kind::Bool:
            v.kind = kBool;
            v.number = *static_cast<const bool*>(p) ? 1 : 0;
            break;
        case reflect::Kind::String:
            v.kind = kText;
            v.text = *static_cast<const std::string*>(p);
            break;
        default:
            v.kind = kEnum;
            v.number = type->enumGet(p);
            break;
    }
    return v;
}

// Writes only when the recorded kind equals the field's present kind, with no conversion: a value
// recorded as float 1.5 leaves a field that is now an int unchanged.
void Write(const reflect::TypeDesc* type, void* p, const SharedValue& v) {
    switch (type->kind) {
        case reflect::Kind::Int:
            if (v.kind == kInt) *static_cast<int32_t*>(p) = v.number;
            break;
        case reflect::Kind::Float:
            if (v.kind == kFloat) *static_cast<float*>(p) = v.real;
            break;
        case reflect::Kind::Bool:
            if (v.kind == kBool) *static_cast<bool*>(p) = v.number != 0;
            break;
        case reflect::Kind::String:
            if (v.kind == kText) *static_cast<std::string*>(p) = v.text;
            break;
        default:
            if (v.kind == kEnum) type->enumSet(p, v.number);
            break;
    }
}

}  // namespace

void CaptureRunStart(RunStart& s, bool sideways) {
    using engine::Screen;
    using engine::Time;
    // Filled by position, so this order must follow the declaration order of ScreenState.
    s.screen = {Screen::width,     Screen::height,     Screen::safeLeft,    Screen::safeTop,
                Screen::safeRight, Screen::safeBottom, Screen::deviceWidth, Screen::deviceHeight};
    s.sideways = sideways;
    s.focused = engine::Application::isFocused;
    s.timeScale = Time::timeScale;
    s.fixedDeltaTime = Time::fixedDeltaTime;
    s.deltaTime = Time::deltaTime;
    s.unscaledDeltaTime = Time::unscaledDeltaTime;
    s.time = Time::time;
    s.unscaledTime = Time::unscaledTime;
    s.frameCount = Time::frameCount;
    s.targetFrameRate = engine::Application::targetFrameRate;
    // The seed alone would restart a generator from its beginning; state and increment let it go
    // on from the point it had reached.
    s.seed = engine::Random::seed();
    s.runState = engine::Random::Run().state();
    s.runIncrement = engine::Random::Run().increment();
    s.looksState = engine::Random::Looks().state();
    s.looksIncrement = engine::Random::Looks().increment();
    s.deviceClockTicks = device::Now().ticks;

    s.store.clear();
    const prefs::Store& store = prefs::Current();
    for (const std::string& key : store.Keys()) {
        StoredValue v;
        v.key = key;
        // A key for which the store reports no type is kept as an int.
        switch (store.TypeOf(key).value_or(prefs::ValueType::Int)) {
            case prefs::ValueType::Int:
                v.type = 0;
                v.number = store.GetInt(key);
                break;
            case prefs::ValueType::Float:
                v.type = 1;
                v.real = store.GetFloat(key);
                break;
            case prefs::ValueType::Text:
                v.type = 2;
                v.text = store.GetString(key);
                break;
        }
        s.store.push_back(std::move(v));
    }
    s.adverts = CaptureAdverts();
    CaptureShared(s.shared);
}

void CaptureFirstFrame(RunStart& s) {
    CaptureShared(s.sharedAtFirstFrame);
    const engine::RandomSource& run = engine::Random::Run();
    const engine::RandomSource& looks = engine::Random::Looks();
    // ApplyFirstFrame reads these five by index, so both places must keep the same order.
    const uint64_t random[5] = {engine::Random::seed(), run.state(), run.increment(), looks.state(),
                                looks.increment()};
    std::copy(std::begin(random), std::end(random), s.randomAtFirstFrame);
}

// Expects CaptureFirstFrame to have filled s, as nothing is checked: with the defaults the fields
// would stay as they are but the generators would be set to zeros. Apply it after ApplyRunStart,
// which writes the same fields and generators and would overwrite it.
void ApplyFirstFrame(const RunStart& s) {
    ApplyShared(s.sharedAtFirstFrame);
    const uint64_t* r = s.randomAtFirstFrame;
    engine::Random::SetState(r[0], engine::RandomSource(r[1], r[2]),
                             engine::RandomSource(r[3], r[4]));
}

AdvertsState CaptureAdverts() {
    AdvertsState a;
    ads::Service& service = ads::Current();
    // Queued reports are taken from whichever service is current; the rest of the state exists
    // only for the house adverts.
    for (const ads::Service::QueuedReport& q : service.queuedReports())
        a.queued.push_back({q.kind, q.result, q.text});
    // For another service the cast gives null, and the result keeps kOther with its lists of
    // adverts empty.
    if (const auto* house = dynamic_cast<const ads::HouseAds*>(&service)) {
        const ads::HouseAds::State state = house->state();
        a.service = AdvertsState::kHouse;
        a.initialized = state.initialized;
        a.known = state.known;
        a.newlyKnown = state.newlyKnown;
        a.adNumber = state.adNumber;
    }
    return a;
}

void ApplyAdverts(const AdvertsState& a, ads::HouseAds& house) {
    house.Restore({a.initialized, a.known, a.newlyKnown, a.adNumber});
    // The queued report takes its text before its result, while AdvertsState::Report declares the
    // result first.
    for (const AdvertsState::Report& q : a.queued) house.QueueReport({q.kind, q.text, q.result});
}

void CaptureShared(std::vector<SharedValue>& values) {
    values.clear();
    VisitShared([&values](const reflect::TypeDesc* type, void* p, const std::string& path) {
        values.push_back(Read(type, p, path));
    });
}

void ApplyShared(const std::vector<SharedValue>& values) {
    // The keys are views into the paths held by `values`, so the map must not outlive that vector.
    std::unordered_map<std::string_view, const SharedValue*> byPath;
    // If a path occurs twice, emplace keeps the first entry.
    for (const SharedValue& v : values) byPath.emplace(v.path, &v);
    VisitShared([&byPath](const reflect::TypeDesc* type, void* p, const std::string& path) {
        auto it = byPath.find(path);
        // A field without a recorded entry keeps its present value, and an entry without a field
        // is ignored.
        if (it != byPath.end()) Write(type, p, *it->second);
    });
}

// Sideways and the device clock's ticks are in the RunStart too but are not written back here.
void ApplyRunStart(const RunStart& s) {
    using engine::Screen;
    using engine::Time;
    Screen::width = s.screen.width;
    Screen::height = s.screen.height;
    Screen::safeLeft = s.screen.safeLeft;
    Screen::safeTop = s.screen.safeTop;
    Screen::safeRight = s.screen.safeRight;
    Screen::safeBottom = s.screen.safeBottom;
    Screen::deviceWidth = s.screen.deviceWidth;
    Screen::deviceHeight = s.screen.deviceHeight;
    engine::Application::isFocused = s.focused;
    Time::timeScale = s.timeScale;
    Time::fixedDeltaTime = s.fixedDeltaTime;
    Time::deltaTime = s.deltaTime;
    Time::unscaledDeltaTime = s.unscaledDeltaTime;
    Time::time = s.time;
    Time::unscaledTime = s.unscaledTime;
    Time::frameCount = s.frameCount;
    engine::Application::targetFrameRate = s.targetFrameRate;
    engine::Random::SetState(s.seed, engine::RandomSource(s.runState, s.runIncrement),
                             engine::RandomSource(s.looksState, s.looksIncrement));
    ApplyShared(s.shared);
}

void FillStore(const RunStart& s) {
    prefs::Store& store = prefs::Current();
    // Empties whichever store is current, so the replay's own store must be made current before
    // this call.
    store.Clear();
    for (const StoredValue& v : s.store) {
        // The numbers are those CaptureRunStart gives; an entry of any other type is skipped.
        if (v.type == 0) store.SetInt(v.key, v.number);
        if (v.type == 1) store.SetFloat(v.key, v.real);
        if (v.type == 2) store.SetString(v.key, v.text);
    }
}

ProgramValues::ProgramValues() {
    // The value passed for sideways does not matter, since Restore never reads it.
    CaptureRunStart(kept_, false);
    // Restore does not touch the store, so the copy of its contents is dropped at once.
    kept_.store.clear();
}

void ProgramValues::Restore() const {
    ApplyRunStart(kept_);
}

}  // namespace replay
