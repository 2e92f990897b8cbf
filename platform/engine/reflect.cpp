/*
 * Holds the name-to-class registry, the descriptions of the basic types, and the conversion of
 * outside arguments into typed values. Classes enter through RegisterClass during static
 * initialisation; lookups then go by name to a ClassDesc and on to its members. Builder's method
 * calls run ConvertArg on their parameters first, so a bad argument ends the call with an error
 * text before the method runs.
 */
#include "platform/engine/reflect.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/engine/template.h"

namespace reflect {

namespace {
// Built on first use, because static initialisers in different source files register classes in no
// fixed order. The less<> comparator lets find take a string_view without making a string.
std::map<std::string, const ClassDesc*, std::less<>>& Registry() {
    static std::map<std::string, const ClassDesc*, std::less<>> classes;
    return classes;
}

// Linear search in which the first of equal names wins. The result points into the vector, so
// growing the vector can invalidate it.
template <class V>
const auto* FindByName(const V& v, std::string_view n) {
    for (auto& e : v)
        if (e.name == n) return &e;
    // The cast gives both returns the same deduced type; decltype does not evaluate v[0], so an
    // empty vector is fine.
    return static_cast<decltype(&v[0])>(nullptr);
}

// Never freed: callers keep the result in a function-local static, so each type has one
// description that stays valid for the whole program.
TypeDesc* Make(Kind k, const char* name) {
    auto* t = new TypeDesc;
    t->kind = k;
    t->name = name;
    return t;
}
}  // namespace

const FieldDesc* ClassDesc::Field(std::string_view n) const {
    return FindByName(fields, n);
}
const FieldDesc* ClassDesc::Shared(std::string_view n) const {
    return FindByName(shared, n);
}
const MethodDesc* ClassDesc::Method(std::string_view n) const {
    return FindByName(methods, n);
}
const RoutineDesc* ClassDesc::RoutineNamed(std::string_view n) const {
    return FindByName(routines, n);
}

const std::map<std::string, const ClassDesc*, std::less<>>& Classes() {
    return Registry();
}

const ClassDesc* FindClass(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

bool RegisterClass(const ClassDesc* desc) {
    // A second class of the same name replaces the first. Only the pointer is stored, so desc must
    // outlive the registry.
    Registry()[desc->name] = desc;
    return true;
}

void ResetSharedFields() {
    // An empty std::function would throw here, so each shared field needs a reset; Builder::shared
    // supplies it.
    for (const auto& [name, cls] : Registry())
        for (const FieldDesc& f : cls->shared) f.reset();
}

namespace detail {

const TypeDesc* IntType() {
    static const TypeDesc* t = Make(Kind::Int, "int");
    return t;
}
const TypeDesc* FloatType() {
    static const TypeDesc* t = Make(Kind::Float, "float");
    return t;
}
const TypeDesc* BoolType() {
    static const TypeDesc* t = Make(Kind::Bool, "bool");
    return t;
}
const TypeDesc* StringType() {
    static const TypeDesc* t = Make(Kind::String, "text");
    return t;
}
const TypeDesc* ObjectType() {
    static const TypeDesc* t = [] {
        TypeDesc* d = Make(Kind::Object, "object");
        d->objectOf = [](const void* p) { return *static_cast<const engine::ObjectRef*>(p); };
        return d;
    }();
    return t;
}
const TypeDesc* TemplateType() {
    static const TypeDesc* t = [] {
        TypeDesc* d = Make(Kind::Template, "template");
        // Here p is the address of the pointer field, not of the template, hence the double
        // pointer.
        d->templateOf = [](const void* p) {
            return *static_cast<const engine::Template* const*>(p);
        };
        return d;
    }();
    return t;
}
template <class V>
const TypeDesc* VectorType(const char* name, std::initializer_list<const char*> axes) {
    TypeDesc* d = Make(Kind::Record, name);
    int i = 0;
    for (const char* axis : axes) {
        d->fields.push_back(FieldDesc{
            axis,
            FloatType(),
            [i](void* self) -> void* {
                // Capturing i by value gives each axis its own index. For Vec2 the third slot
                // stays null and is not reached, as only two axes are listed.
                float* v[] = {&static_cast<V*>(self)->x, &static_cast<V*>(self)->y, nullptr};
                if constexpr (std::is_same_v<V, engine::Vec3>) v[2] = &static_cast<V*>(self)->z;
                return v[i];
            },
            {}});
        ++i;
    }
    return d;
}

const TypeDesc* Vec3Type() {
    static const TypeDesc* t = VectorType<engine::Vec3>("vector3", {"x", "y", "z"});
    return t;
}
const TypeDesc* Vec2Type() {
    static const TypeDesc* t = VectorType<engine::Vec2>("vector2", {"x", "y"});
    return t;
}

namespace {
// False for NaN too, since both comparisons fail.
bool FitsInt32(double v) {
    return v >= static_cast<double>(INT32_MIN) && v <= static_cast<double>(INT32_MAX);
}
}  // namespace

// Returns an empty string on success and writes to out only then; out must point to a live object
// of the type t describes.
std::string ConvertArg(const TypeDesc* t, const Arg& a, void* out) {
    switch (t->kind) {
        case Kind::Int:
            // Checked before the cast, which is undefined out of range. 2.5 fails the floor test;
            // infinity equals its own floor and is stopped by the range test.
            if (!a.isNumber || a.number != std::floor(a.number) || !FitsInt32(a.number))
                return "expected a whole number from -2147483648 to 2147483647, got '" + a.text +
                       "'";
            *static_cast<int32_t*>(out) = static_cast<int32_t>(a.number);
            return {};
        case Kind::Float:
            // 1e39 is finite as a double but above FLT_MAX, so it is refused.
            if (!a.isNumber || !std::isfinite(a.number) ||
                std::fabs(a.number) > static_cast<double>(FLT_MAX))
                return "expected a number within the range of a float, got '" + a.text + "'";
            *static_cast<float*>(out) = static_cast<float>(a.number);
            return {};
        case Kind::Bool:
            if (a.text == "true" || a.text == "false") {
                *static_cast<bool*>(out) = a.text == "true";
                return {};
            }
            return "expected true or false, got '" + a.text + "'";
        case Kind::String:
            *static_cast<std::string*>(out) = a.text;
            return {};
        case Kind::Enum:
            // Names are tried before numbers, so a matching text wins.
            for (auto& [name, value] : t->enumValues)
                if (name == a.text) {
                    t->enumSet(out, value);
                    return {};
                }
            if (a.isNumber && a.number == std::floor(a.number) && FitsInt32(a.number)) {
                t->enumSet(out, static_cast<int>(a.number));
                return {};
            }
            return "no enumeration value named '" + a.text + "'";
        // Objects, components, templates, lists and records end here, so a method taking one can
        // be registered but not invoked this way.
        default:
            return "this kind of argument cannot be given";
    }
}

}  // namespace detail
}  // namespace reflect
