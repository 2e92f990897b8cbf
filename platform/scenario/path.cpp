/*
 * Turns a dotted path into a Place that a scenario can read, write or call an operation on.
 * Resolve takes a platform value, a shared field or a component in the scene from the start of the
 * path, then Step walks the rest one segment at a time. A Place is a property (a pair of
 * closures), a reflected field (type and address), a component or an object, and Read, Write,
 * TemplateAt and ComponentWithMethod work from there. Failures travel as text, and an empty text
 * means success. Fields, components and objects are held by raw pointer, so a Place must not
 * outlive what it points to.
 */
#include "platform/scenario/path.h"

#include <cmath>
#include <cstdint>

#include "platform/audio/audio_source.h"
#include "platform/device/device.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/scenario/words.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace scenario {

namespace {

std::string KindName(reflect::Kind k) {
    switch (k) {
        case reflect::Kind::Int:
            return "whole number";
        case reflect::Kind::Float:
            return "number";
        case reflect::Kind::Bool:
            return "boolean";
        case reflect::Kind::String:
            return "text";
        case reflect::Kind::Enum:
            return "enumeration";
        case reflect::Kind::Object:
            return "object reference";
        case reflect::Kind::Component:
            return "component reference";
        case reflect::Kind::Template:
            return "template";
        case reflect::Kind::List:
            return "list";
        case reflect::Kind::Record:
            return "record";
    }
    // Reached when the value is none of the kinds listed; without it the function could end with
    // no result.
    return "value";
}

// A quoted word is text even when it looks like a number, so a quoted 5 gives nothing here.
std::optional<double> NumberWord(const Word& w) {
    return w.quoted ? std::nullopt : ParseNumber(w.text);
}

// Asked before a double is cast to int32_t, because casting a value outside the range is
// undefined. Both limits are exact in a double, and a NaN fails both comparisons.
bool FitsInt(double v) {
    return v >= static_cast<double>(INT32_MIN) && v <= static_cast<double>(INT32_MAX);
}

// Parses the word by the type's kind and stores it at `at`, which must hold a value of that very
// type since the casts rely on it. Gives an empty text on success; on failure it gives the message
// and leaves the field as it was.
std::string WriteTyped(const reflect::TypeDesc& t, void* at, const Word& w) {
    switch (t.kind) {
        case reflect::Kind::Int: {
            auto n = NumberWord(w);
            // The order matters: `n` must hold a number before it is looked into. A 2.5 differs
            // from its floor, 2, and is refused; a parsed 3.0 equals its floor and is stored as 3.
            if (!n || *n != std::floor(*n) || !FitsInt(*n))
                return "expected a whole number from -2147483648 to 2147483647, got " + Quote(w);
            *static_cast<int32_t*>(at) = static_cast<int32_t>(*n);
            return {};
        }
        case reflect::Kind::Float: {
            auto n = NumberWord(w);
            if (!n || !FitsFloat(*n))
                return "expected a number within the range of a float, got " + Quote(w);
            *static_cast<float*>(at) = static_cast<float>(*n);
            return {};
        }
        case reflect::Kind::Bool:
            if (w.quoted || (w.text != "true" && w.text != "false"))
                return "expected true or false, got " + Quote(w);
            *static_cast<bool*>(at) = w.text == "true";
            return {};
        case reflect::Kind::String:
            *static_cast<std::string*>(at) = w.text;
            return {};
        case reflect::Kind::Enum:
            // Names come first; a number is tried when no name matches, and goes to enumSet
            // without being looked up in enumValues.
            for (auto& [name, value] : t.enumValues)
                if (name == w.text) {
                    t.enumSet(at, value);
                    return {};
                }
            if (auto n = NumberWord(w); n && *n == std::floor(*n) && FitsInt(*n)) {
                t.enumSet(at, static_cast<int>(*n));
                return {};
            }
            return "no enumeration value named " + Quote(w);
        case reflect::Kind::Object:
        case reflect::Kind::Component:
            return "names an object: set one of its properties";
        // Lists, records and templates end here: a single word cannot fill them.
        default:
            return "a " + KindName(t.kind) + " cannot be set";
    }
}

// `out` is written on success alone, so a caller must look at the returned message before it uses
// the value.
std::string ParseBool(const Word& w, bool& out) {
    if (w.quoted || (w.text != "true" && w.text != "false"))
        return "expected true or false, got " + Quote(w);
    out = w.text == "true";
    return {};
}

// Left without `write`, the property is read-only: Write finds the empty function and answers that
// it cannot be set.
Place Property(std::function<Value()> read, std::function<std::string(const Word&)> write = {}) {
    Place p;
    p.kind = Place::Kind::Property;
    p.read = std::move(read);
    p.write = std::move(write);
    return p;
}

template <class T>
T* Element(engine::GameObject& o) {
    return o.GetComponentInChildren<T>();  // the object's own first, then its children's
}

// The first object of this name below `obj`, depth first: a shown one if there is one.
engine::GameObject* Descendant(engine::GameObject& obj, std::string_view name) {
    // The first hidden match, kept as a fallback: it is returned after the whole tree has been
    // walked without finding a shown one.
    engine::GameObject* hidden = nullptr;
    std::vector<engine::GameObject*> stack{&obj};
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        // `obj` is on the stack to start the walk but never matches itself, even when it has the
        // name.
        if (o != &obj && o->name == name) {
            if (o->activeInHierarchy()) return o;
            if (!hidden) hidden = o;
        }
        const auto& children = o->children();
        // Pushed last to first, because the stack gives back the latest entry first. Children A,
        // B, C go on as C, B, A, so A and everything below it are visited before B.
        for (size_t i = children.size(); i-- > 0;)
            if (engine::GameObject* c = children[i].get()) stack.push_back(c);
    }
    return hidden;
}

// A property of an object: .active .activeSelf .text .fill .color .interactable .value .max
// .x .y .z .volume .playing .tag .name, a component class on it, or an object below it.
Resolved ObjectProperty(engine::GameObject& obj, std::string_view name, const std::string& at) {
    // The closures below keep this reference and look the object up at each read or write, instead
    // of holding on to `obj` itself.
    engine::ObjectRef ref = obj.ref();
    auto live = [ref]() -> engine::GameObject& { return *ref.get(); };
    auto missing = [&](const char* what) { return Resolved{{}, at + " has no " + what}; };
    // The fixed names are tried before component classes and objects below, so a child object
    // called `text` or `value` is not found by that name here.
    if (name == "active" || name == "activeSelf") {
        // The two names differ in reading alone: the object's own flag, or its state in the
        // hierarchy. Setting either one goes through SetActive.
        bool self = name == "activeSelf";
        return {Property(
            [live, self] {
                auto& o = live();
                return Value::Bool(self ? o.activeSelf() : o.activeInHierarchy());
            },
            [live](const Word& w) {
                bool b;
                if (auto e = ParseBool(w, b); !e.empty()) return e;
                live().SetActive(b);
                return std::string();
            })};
    }
    if (name == "tag") return {Property([live] { return Value::Text(live().tag); })};
    if (name == "name") return {Property([live] { return Value::Text(live().name); })};
    if (name == "x" || name == "y" || name == "z") {
        int axis = name == "x" ? 0 : name == "y" ? 1 : 2;
        // Settled once, while the path is resolved. On a UI object x and y mean the
        // anchoredPosition; its z, and every axis of other objects, go through position().
        bool isUi = obj.GetComponent<ui::RectTransform>() != nullptr;
        return {Property(
            [live, axis, isUi] {
                auto& o = live();
                if (isUi && axis < 2) {
                    auto* rt = o.GetComponent<ui::RectTransform>();
                    return Value::Float(axis == 0 ? rt->anchoredPosition.x
                                                  : rt->anchoredPosition.y);
                }
                engine::Vec3 p = o.position();
                return Value::Float(axis == 0 ? p.x : axis == 1 ? p.y : p.z);
            },
            [live, axis, isUi](const Word& w) {
                // The range is checked before the number is narrowed to a float, and the object is
                // not touched unless the word passes.
                auto n = NumberIn(w, -limits::kMaxPosition, limits::kMaxPosition);
                if (!n) {
                    return "expected a position, " +
                           RangeText(-limits::kMaxPosition, limits::kMaxPosition) + ", got " +
                           Quote(w);
                }
                auto& o = live();
                auto v = static_cast<float>(*n);
                if (isUi && axis < 2) {
                    auto* rt = o.GetComponent<ui::RectTransform>();
                    (axis == 0 ? rt->anchoredPosition.x : rt->anchoredPosition.y) = v;
                    return std::string();
                }
                // The whole position is read, one axis changed and all three written back: setting
                // y to 5 at (1, 2, 3) gives (1, 5, 3).
                engine::Vec3 p = o.position();
                (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
                o.SetPosition(p);  // marks the transform moved: the body follows
                return std::string();
            })};
    }
    if (name == "text") {
        // Looked for now so that a path without the element fails here with a message; the
        // closures look it up again at each use. The button, image and audio properties work the
        // same way.
        if (!Element<ui::Text>(obj)) return missing("text element");
        return {Property([live] { return Value::Text(Element<ui::Text>(live())->text); },
                         [live](const Word& w) {
                             Element<ui::Text>(live())->text = w.text;
                             return std::string();
                         })};
    }
    if (name == "fill") {
        if (!Element<ui::Image>(obj)) return missing("image");
        // No write function is given, so the fill can be read but not set.
        return {Property([live] { return Value::Float(Element<ui::Image>(live())->fillAmount); })};
    }
    if (name == "color") {
        // The object's own image or text first, then those of its children.
        if (obj.GetComponent<ui::Image>() || obj.GetComponent<ui::Text>() ||
            Element<ui::Image>(obj) || Element<ui::Text>(obj))
            return {Property([live] {
                // Chosen anew at each read, in a fixed order: the object's own image, its own
                // text, then an image from its children, then a text.
                auto& o = live();
                if (auto* i = o.GetComponent<ui::Image>()) return Value::Colour(i->color);
                if (auto* t = o.GetComponent<ui::Text>()) return Value::Colour(t->color);
                if (auto* i = Element<ui::Image>(o)) return Value::Colour(i->color);
                return Value::Colour(Element<ui::Text>(o)->color);
            })};
        return missing("image or text element");
    }
    if (name == "interactable") {
        if (!Element<ui::Button>(obj)) return missing("button");
        return {Property([live] { return Value::Bool(Element<ui::Button>(live())->interactable); },
                         [live](const Word& w) {
                             bool b;
                             if (auto e = ParseBool(w, b); !e.empty()) return e;
                             Element<ui::Button>(live())->interactable = b;
                             return std::string();
                         })};
    }
    if (name == "value" || name == "max") {
        bool max = name == "max";
        // A slider is preferred: a scroll bar is looked for when neither the object nor its
        // children have a slider.
        if (Element<ui::Slider>(obj))
            return {Property([live, max] {
                auto* s = Element<ui::Slider>(live());
                return Value::Float(max ? s->maxValue : s->value);
            })};
        if (Element<ui::Scrollbar>(obj))
            return {Property([live, max] {
                // A scroll bar's max reads as a constant 1, whatever its value.
                return Value::Float(max ? 1.0 : Element<ui::Scrollbar>(live())->value);
            })};
        return missing("slider or scroll bar");
    }
    if (name == "volume" || name == "playing") {
        if (!Element<audio::AudioSource>(obj)) return missing("audio player");
        bool volume = name == "volume";
        return {Property([live, volume] {
            auto* a = Element<audio::AudioSource>(live());
            return volume ? Value::Float(a->volume) : Value::Bool(a->isPlaying());
        })};
    }
    // A component class on the object: "Boss.shield.BossShield.hits".
    if (auto* cls = reflect::FindClass(name)) {
        // Once the name is a known class the answer is settled here: without such a component the
        // path fails, and no object below is searched for that name. The class must be the very
        // same one, so a component of a derived class does not match.
        for (auto& c : obj.components())
            if (&c->Class() == cls) {
                Place p;
                p.kind = Place::Kind::Component;
                p.component = c.get();
                p.object = &obj;
                return {p};
            }
        return {{}, at + " has no " + std::string(name) + " component"};
    }
    // An object below it by name: "UIController.ShopTile" (the first shown one, depth first).
    if (engine::GameObject* below = Descendant(obj, name)) {
        // `below` may be a hidden object, when no shown one has the name, so a scenario can still
        // reach it and set it active.
        Place p;
        p.kind = Place::Kind::Object;
        p.object = below;
        return {p};
    }
    return {{},
            "'" + std::string(name) + "' is not a property of an object (" + at +
                ") nor the name of an object below it"};
}

// Finds a GROUP.NAME value. A name that its group does not know falls through the chain to the
// message at the end.
Resolved PlatformValue(std::string_view group, std::string_view name) {
    using engine::Time;
    auto setFloat = [](float* target, double min, double max) {
        // Captures by copy because the closure outlives this call: the target pointer and both
        // bounds must go with it.
        return [=](const Word& w) {
            auto n = NumberIn(w, min, max);
            if (!n) return "expected " + RangeText(min, max) + ", got " + Quote(w);
            *target = static_cast<float>(*n);
            return std::string();
        };
    };
    auto setInt = [](int* target, double min, double max) {
        return [=](const Word& w) {
            auto n = NumberIn(w, min, max);
            // The whole-number test keeps the cast from cutting silently: 59.5 is refused, not
            // stored as 59.
            if (!n || *n != std::floor(*n))
                return "expected a whole number from " + std::to_string(static_cast<int>(min)) +
                       " to " + std::to_string(static_cast<int>(max)) + ", got " + Quote(w);
            *target = static_cast<int>(*n);
            return std::string();
        };
    };
    // The bounds travel as doubles, which hold every 32-bit integer exactly, so neither end of the
    // range shifts.
    constexpr double kIntMin = INT32_MIN, kIntMax = INT32_MAX;
    if (group == "Time") {
        if (name == "timeScale")
            return {Property([] { return Value::Float(Time::timeScale); },
                             setFloat(&Time::timeScale, 0, limits::kMaxTimeScale))};
        if (name == "fixedDeltaTime")
            return {Property([] { return Value::Float(Time::fixedDeltaTime); },
                             setFloat(&Time::fixedDeltaTime, limits::kMinFixedStep, 1))};
        // The clock's own values are settable too, so that a converted recording begins its
        // run at the moment of the program it was recorded in.
        auto setSeconds = [](double* target) {
            // The target is a double, so the number is stored as parsed, without the narrowing
            // that setFloat does.
            return [=](const Word& w) {
                auto n = NumberIn(w, 0, limits::kMaxClockSeconds);
                if (!n)
                    return "expected " + RangeText(0, limits::kMaxClockSeconds) + ", got " +
                           Quote(w);
                *target = *n;
                return std::string();
            };
        };
        if (name == "time")
            return {Property([] { return Value::Float(Time::time); }, setSeconds(&Time::time))};
        if (name == "unscaledTime")
            return {Property([] { return Value::Float(Time::unscaledTime); },
                             setSeconds(&Time::unscaledTime))};
        if (name == "frameCount")
            return {Property([] { return Value::Int(Time::frameCount); },
                             [](const Word& w) {
                                 // The count is stored as a 64-bit number, so it has a setter of
                                 // its own: setInt writes to a plain int.
                                 auto n = NumberIn(w, 0, limits::kMaxClockFrames);
                                 if (!n || *n != std::floor(*n))
                                     return "expected a whole number from 0 to " +
                                            std::to_string(limits::kMaxClockFrames) + ", got " +
                                            Quote(w);
                                 Time::frameCount = static_cast<int64_t>(*n);
                                 return std::string();
                             })};
    } else if (group == "Application") {
        if (name == "targetFrameRate")
            return {Property([] { return Value::Int(engine::Application::targetFrameRate); },
                             setInt(&engine::Application::targetFrameRate, kIntMin, kIntMax))};
    } else if (group == "Screen") {
        if (name == "width")
            return {Property([] { return Value::Int(engine::Screen::width); },
                             setInt(&engine::Screen::width, 1, limits::kMaxScreenPixels))};
        if (name == "height")
            return {Property([] { return Value::Int(engine::Screen::height); },
                             setInt(&engine::Screen::height, 1, limits::kMaxScreenPixels))};
    } else if (group == "Scene") {
        if (name == "name")
            return {Property([] {
                // Without a current world the name reads as empty text; the path still resolves.
                return Value::Text(engine::World::current ? engine::World::current->sceneName()
                                                          : std::string());
            })};
    } else if (group == "Device") {
        // The device values have no write function: a scenario can read what was asked of the
        // device, not change it.
        if (name == "vibrations")
            return {Property([] { return Value::Int(device::requests().vibrations); })};
        if (name == "lastVibrationMs")
            return {Property([] { return Value::Int(device::requests().lastVibrationMs); })};
        if (name == "openedURL")
            return {Property([] { return Value::Text(device::requests().openedURL); })};
    } else if (group == "Random") {
        // The run's seed, in decimal (it may not fit a whole number of the scenario's).
        if (name == "seed")
            return {Property([] { return Value::Text(std::to_string(engine::Random::seed())); })};
    } else if (group == "Runs") {
        // runsValue marks whether runs are being kept. While it is empty every Runs path fails
        // here, even one that runsText would answer.
        if (!runsValue) return {{}, "Runs." + std::string(name) + " needs `runs keep` first"};
        // Asked now just to learn whether the name is known. The test is on the optional, so an
        // empty text still counts as known.
        if (runsText && runsText(name)) {
            // The name is copied because the view points into the segments of the Resolve call,
            // which are gone when the property is read. The hook is tested again too: it may have
            // been removed since, and the value then reads as empty text.
            return {Property([n = std::string(name)] {
                const std::optional<std::string> v = runsText ? runsText(n) : std::nullopt;
                return Value::Text(v.value_or(std::string()));
            })};
        }
        if (runsValue(name)) {
            // Works like the text above, with -1 as the value once the hook is gone.
            return {Property([n = std::string(name)] {
                const std::optional<int> v = runsValue ? runsValue(n) : std::nullopt;
                return Value::Int(v.value_or(-1));
            })};
        }
    }
    return {{}, "no platform value " + std::string(group) + "." + std::string(name)};
}

bool IsPlatformGroup(std::string_view s) {
    return s == "Time" || s == "Application" || s == "Screen" || s == "Scene" || s == "Device" ||
           s == "Runs" || s == "Random";
}

// Pairs a type with a raw address. Read and Write cast the address by the type's kind, so the two
// must belong together.
Place FieldPlace(const reflect::TypeDesc* type, void* address) {
    Place p;
    p.kind = Place::Kind::Field;
    p.type = type;
    p.address = address;
    return p;
}

Place ComponentPlace(engine::Component* c) {
    Place p;
    p.kind = Place::Kind::Component;
    p.component = c;
    // The owning object is filled in as well, so the place names both the component and where it
    // sits.
    p.object = &c->gameObject();
    return p;
}

// One step along the path from `p` by `seg`; `at` is the path so far (for messages).
Resolved Step(const Place& p, const std::string& seg, const std::string& at) {
    switch (p.kind) {
        case Place::Kind::Property:
            // A property ends the path: when x in Player.x.y is the object's position, y has
            // nothing to step into.
            return {{}, at + " has no '" + seg + "'"};
        case Place::Kind::Object:
            return ObjectProperty(*p.object, seg, at);
        case Place::Kind::Component: {
            const reflect::ClassDesc& cls = p.component->Class();
            // The component's own fields come first, then shared ones, then the object's
            // properties, so a class with a field called `value` hides the slider value of its
            // object.
            if (auto* f = cls.Field(seg)) return {FieldPlace(f->type, f->address(p.component))};
            // A shared field belongs to the class and not to an instance, so its address is asked
            // for with null.
            if (auto* f = cls.Shared(seg)) return {FieldPlace(f->type, f->address(nullptr))};
            return ObjectProperty(p.component->gameObject(), seg, at);
        }
        case Place::Kind::Field:
            break;
    }
    // The other kinds have returned by now, so this is a field and both its type and address are
    // set.
    const reflect::TypeDesc& t = *p.type;
    switch (t.kind) {
        case reflect::Kind::Record:
            if (auto* f = t.Field(seg)) return {FieldPlace(f->type, f->address(p.address))};
            return {{}, "'" + seg + "' is not a field of " + at};
        case reflect::Kind::List: {
            size_t n = t.count(p.address);
            if (seg == "count") {
                // Counted anew at each read, so the property follows the list as it grows or
                // shrinks. The type is captured by reference and has to outlast the place.
                return {Property([&t, addr = p.address] {
                    return Value::Int(static_cast<int64_t>(t.count(addr)));
                })};
            }
            // Digits alone are let through, so a sign or a letter never reaches stoul.
            bool digits = !seg.empty() && seg.find_first_not_of("0123456789") == std::string::npos;
            if (!digits) return {{}, at + " is a list: use an index or .count, not '" + seg + "'"};
            // The length is tested first: nine digits give at most 999999999, which fits an
            // unsigned long, so stoul cannot throw. With 3 entries, 0 to 2 pass and 3 is out of
            // range; an empty list refuses every index.
            if (seg.size() > 9 || std::stoul(seg) >= n)
                return {{},
                        "index " + seg + " is out of range: " + at + " has " + std::to_string(n) +
                            " entries"};
            return {FieldPlace(t.element, t.at(p.address, std::stoul(seg)))};
        }
        case reflect::Kind::Object: {
            // The reference is followed now, while the path is resolved. If the field is pointed
            // at another object later, the path has to be resolved again to reach it.
            engine::ObjectRef r = t.objectOf(p.address);
            engine::GameObject* o = r.get();
            if (!o) return {{}, at + " refers to no object"};
            return ObjectProperty(*o, seg, at);
        }
        case reflect::Kind::Component: {
            engine::Component* c = t.componentOf(p.address);
            if (!c) return {{}, at + " refers to no component"};
            // Goes one call deeper with a component place, which takes the component case above,
            // so the target's fields are tried before its object's properties.
            return Step(ComponentPlace(c), seg, at);
        }
        default:
            return {{}, at + " is a " + KindName(t.kind) + " and has no '" + seg + "'"};
    }
}

}  // namespace

// Gives at least one segment and keeps empty ones: `a..b` becomes a, an empty text and b, and an
// empty path becomes one empty segment. Resolve refuses both.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> segs;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        // For `Time.time` the dot is at 4: the first turn takes 4 characters from 0, and the next
        // starts at 5. There no dot is left, and npos as the length takes the rest.
        segs.emplace_back(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return segs;
}

// Prefers a component on an active object and falls back to the first one on an inactive object,
// as Descendant does with names. Null when there is no world or no such component.
engine::Component* FindInstance(const reflect::ClassDesc& cls) {
    engine::World* w = engine::World::current;
    if (!w) return nullptr;
    engine::Component* first = nullptr;
    for (auto* c : w->components()) {
        // Null entries are passed over, and the class must be the same one, not a base of it.
        if (!c || &c->Class() != &cls) continue;
        if (c->gameObject().activeInHierarchy()) return c;
        if (!first) first = c;
    }
    return first;
}

Resolved Resolve(std::string_view path) {
    std::vector<std::string> segs = SplitPath(path);
    // Refused before anything is looked up, so no later step meets an empty name.
    for (auto& s : segs)
        if (s.empty()) return {{}, "'" + std::string(path) + "' is not a path"};

    // A component class with the same name as a platform group wins: the path is then followed as
    // a class path.
    if (IsPlatformGroup(segs[0]) && !reflect::FindClass(segs[0])) {
        if (segs.size() != 2)
            return {{},
                    "'" + std::string(path) + "' is not a platform value (" + segs[0] + ".NAME)"};
        return PlatformValue(segs[0], segs[1]);
    }

    const reflect::ClassDesc* cls = reflect::FindClass(segs[0]);
    if (!cls) return {{}, "no component class or platform value named '" + segs[0] + "'"};

    Place place;
    size_t next = 1;
    std::string at = segs[0];
    // Shared fields are looked for before an instance is, so such a path resolves even when the
    // scene holds no component of the class.
    const reflect::FieldDesc* shared = segs.size() > 1 ? cls->Shared(segs[1]) : nullptr;
    if (shared) {
        place = FieldPlace(shared->type, shared->address(nullptr));
        at += "." + segs[1];
        // The shared field has used up two segments, so the walk goes on from the third.
        next = 2;
    } else {
        engine::Component* inst = FindInstance(*cls);
        if (!inst) return {{}, "there is no " + segs[0] + " in the loaded scene"};
        place = ComponentPlace(inst);
    }
    for (; next < segs.size(); ++next) {
        // `at` grows after a step succeeds, so a message names the part that did resolve: when
        // `foo` fails in Boss.shield.foo, it speaks of Boss.shield.
        Resolved r = Step(place, segs[next], at);
        if (!r.error.empty()) return r;
        place = std::move(r.place);
        at += "." + segs[next];
    }
    return {place};
}

// Fills `out` and gives true, or fills `error` and gives false; the other one is left as it was.
bool Read(const Place& p, Value& out, std::string& error) {
    switch (p.kind) {
        case Place::Kind::Property:
            out = p.read();
            return true;
        case Place::Kind::Object:
        case Place::Kind::Component:
            error = "names an object: add a property such as .active or .x";
            return false;
        case Place::Kind::Field:
            break;
    }
    const reflect::TypeDesc& t = *p.type;
    switch (t.kind) {
        case reflect::Kind::Int:
            out = Value::Int(*static_cast<const int32_t*>(p.address));
            return true;
        case reflect::Kind::Float:
            out = Value::Float(*static_cast<const float*>(p.address));
            return true;
        case reflect::Kind::Bool:
            out = Value::Bool(*static_cast<const bool*>(p.address));
            return true;
        case reflect::Kind::String:
            out = Value::Text(*static_cast<const std::string*>(p.address));
            return true;
        case reflect::Kind::Enum:
            // The type goes along with the number, because the number alone does not say which
            // enumeration it belongs to.
            out = Value::Enum(t, t.enumGet(p.address));
            return true;
        case reflect::Kind::List:
            error = "is a list: use an index or .count";
            return false;
        case reflect::Kind::Record:
            error = "is a record: name one of its fields";
            return false;
        case reflect::Kind::Template:
            error = "is a template: it can be spawned, not compared";
            return false;
        // Fields that refer to an object or component land here: they are steps on a path, not
        // values to compare.
        default:
            error = "names an object: add a property such as .active or .x";
            return false;
    }
}

// Gives an empty text on success, else the reason, worded without a subject. Component and object
// places are refused, since a word can set just one property or field.
std::string Write(const Place& p, const Word& value) {
    switch (p.kind) {
        case Place::Kind::Property:
            if (!p.write) return "cannot be set";
            return p.write(value);
        case Place::Kind::Object:
        case Place::Kind::Component:
            return "names an object: set one of its properties";
        case Place::Kind::Field:
            return WriteTyped(*p.type, p.address, value);
    }
    return "cannot be set";
}

// Null comes with one of two messages: the place is not a template field at all, or it is one that
// is empty at the moment.
const engine::Template* TemplateAt(const Place& p, std::string& error) {
    // The kind of place is tested first because `type` is set for fields, not for properties,
    // components or objects.
    if (p.kind != Place::Kind::Field || p.type->kind != reflect::Kind::Template) {
        error = "is not a template field";
        return nullptr;
    }
    const engine::Template* t = p.type->templateOf(p.address);
    if (!t) error = "holds no template";
    return t;
}

// Finds the component that is to run the operation, starting from a component, an object or a
// field that refers to either. It gives null with a message when there is none, and does not call
// the operation itself.
engine::Component* ComponentWithMethod(const Place& p, std::string_view method,
                                       std::string& error) {
    // A component place sets both, and `c` then decides; an object place sets `o` alone. A
    // reference field replaces one of them below.
    engine::Component* c = p.component;
    engine::GameObject* o = p.object;
    if (p.kind == Place::Kind::Field) {
        if (p.type->kind == reflect::Kind::Component) {
            c = p.type->componentOf(p.address);
            if (!c) {
                error = "refers to no component";
                return nullptr;
            }
        } else if (p.type->kind == reflect::Kind::Object) {
            o = p.type->objectOf(p.address).get();
            if (!o) {
                error = "refers to no object";
                return nullptr;
            }
        } else {
            error = "is a " + KindName(p.type->kind) + ", which has no operations";
            return nullptr;
        }
    } else if (p.kind == Place::Kind::Property) {
        error = "is a value, which has no operations";
        return nullptr;
    }
    // A path that names a component means that one: the others on its object are not asked, even
    // if they have the operation.
    if (c) {
        if (c->Class().Method(method)) return c;
        error = "has no operation '" + std::string(method) + "'";
        return nullptr;
    }
    // From an object, the first of its own components with the operation is taken, in the order of
    // components(); its children are not searched.
    for (auto& comp : o->components())
        if (comp->Class().Method(method)) return comp.get();
    error = "has no component with an operation '" + std::string(method) + "'";
    return nullptr;
}

}  // namespace scenario
