// Resolving a scenario path ("GameManager.score", "ObjectPooler.pooledObjects.0.active",
// "Time.timeScale") to what it names: a registered field, an object or component, or a
// property of an object or of the platform.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflect.h"
#include "platform/scenario/value.h"

namespace engine {
class GameObject;
class Component;
struct Template;
}  // namespace engine

namespace scenario {

struct Word;

struct Place {
    enum class Kind { Field, Object, Component, Property };
    Kind kind = Kind::Field;
    // Field: its type and where it lives.
    const reflect::TypeDesc* type = nullptr;
    void* address = nullptr;
    // Object, Component.
    engine::GameObject* object = nullptr;
    engine::Component* component = nullptr;
    // Property: how it reads and, when it can be set, how it is written (returns why not).
    std::function<Value()> read;
    std::function<std::string(const Word&)> write;
};

struct Resolved {
    Resolved(Place p) : place(std::move(p)) {}  // NOLINT: a place resolves a path
    Resolved(Place p, std::string why) : place(std::move(p)), error(std::move(why)) {}
    Place place;
    std::string error;  // empty when the path resolved
};

Resolved Resolve(std::string_view path);

// The value at a place; false with `error` for places that are not values (objects, lists...).
bool Read(const Place& p, Value& out, std::string& error);
// Writes the word at a place; returns why it could not, or an empty string.
std::string Write(const Place& p, const Word& value);
// The template a place holds; `error` says why there is none.
const engine::Template* TemplateAt(const Place& p, std::string& error);
// The component a place stands for (a component, or a field that refers to one), or the
// first component of an object that has an operation of this name.
engine::Component* ComponentWithMethod(const Place& p, std::string_view method, std::string& error);

// The component a class name stands for: the first shown one in creation order, else the
// first one; null when there is none.
engine::Component* FindInstance(const reflect::ClassDesc& cls);

std::vector<std::string> SplitPath(std::string_view path);

// The values Runs.kept, Runs.best, Runs.watched and Runs.watchedScore while a scenario keeps
// its runs (`runs keep`, kept_runs.h sets it); empty otherwise, and for other names.
inline std::function<std::optional<int>(std::string_view name)> runsValue;
// The same for Runs.lastTicket, a text: the board's ticket in the newest kept run.
inline std::function<std::optional<std::string>(std::string_view name)> runsText;

}  // namespace scenario
