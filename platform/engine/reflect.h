// The field registry: each component class declares once, by the names the game uses, its
// fields, class-wide shared fields, public operations and timed routines. The scenario runner
// reads and writes through it, and routines and delayed calls are started by name through it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/routine.h"

namespace engine {
class Component;
struct Template;
}  // namespace engine

namespace reflect {

// The kind tells a reader which of the optional members of TypeDesc are filled in, so it must be
// checked before any of them is used.
enum class Kind { Int, Float, Bool, String, Enum, Object, Component, Template, List, Record };

struct TypeDesc;

struct FieldDesc {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void* self)> address;  // shared fields ignore `self`
    // Shared fields: puts back the value the field had when its class was described.
    std::function<void()> reset;
    // A shared field that holds one of the program's settings (an address, a code) rather than
    // anything of a run: recorded runs leave it out, since they are kept and sent elsewhere.
    bool setting = false;
};

// One description serves all values of a type. Accessors that do not belong to the kind stay
// empty, and calling an empty std::function throws.
struct TypeDesc {
    Kind kind = Kind::Int;
    std::string name;
    // Enum: value names; get/set the underlying value as int.
    std::vector<std::pair<std::string, int>> enumValues;
    std::function<int(const void*)> enumGet;
    std::function<void(void*, int)> enumSet;
    // List: element type, count, element address.
    const TypeDesc* element = nullptr;
    // The index given to the element accessor must be below this count, as that accessor does no
    // bounds check.
    std::function<size_t(const void*)> count;
    std::function<void*(void*, size_t)> at;
    // Record: its fields.
    std::vector<FieldDesc> fields;
    // Object and Component: the object referred to; Component: the component itself.
    std::function<engine::ObjectRef(const void*)> objectOf;
    std::function<engine::Component*(const void*)> componentOf;
    // Template: the template referred to.
    std::function<const engine::Template*(const void*)> templateOf;

    const FieldDesc* Field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

// An argument of a call from outside: a number, or a text (quoted text or a bare name).
struct Arg {
    bool isNumber = false;
    // Meaningful when isNumber is true.
    double number = 0;
    // Needed for numbers as well, because string parameters and conversion error messages are
    // taken from it.
    std::string text;
};

// A method callable with loosely typed arguments; the return value of the real method is dropped,
// so a caller learns just whether the arguments fitted.
struct MethodDesc {
    std::string name;
    size_t arity = 0;
    // Returns an empty string on success, else why the arguments did not fit.
    std::function<std::string(void* self, const std::vector<Arg>& args)> invoke;
};

struct RoutineDesc {
    std::string name;
    // Each call creates a new routine that is still suspended at its start. The routine runs as a
    // member function of self, so self must stay alive while it can be resumed.
    std::function<engine::Routine(void* self)> make;
};

// Everything known about one component class. Builder fills it while Describe runs, and it is
// handed out as const afterwards, which keeps pointers to its entries valid.
struct ClassDesc {
    std::string name;
    std::vector<FieldDesc> fields;
    std::vector<FieldDesc> shared;
    std::vector<MethodDesc> methods;
    std::vector<RoutineDesc> routines;

    // These four lookups return nullptr for an unknown name.
    const FieldDesc* Field(std::string_view n) const;
    const FieldDesc* Shared(std::string_view n) const;
    const MethodDesc* Method(std::string_view n) const;
    const RoutineDesc* RoutineNamed(std::string_view n) const;
};

// All component classes by name.
const std::map<std::string, const ClassDesc*, std::less<>>& Classes();
const ClassDesc* FindClass(std::string_view name);
bool RegisterClass(const ClassDesc* desc);
// Puts every registered class's shared fields back to their first values: a fresh program run,
// as far as the components' class-wide state goes (tests start from it).
void ResetSharedFields();

// ---- type descriptions --------------------------------------------------------------------

template <class E>
struct EnumNames;  // specialise: static std::vector<std::pair<std::string,int>> Get();

template <class T>
const TypeDesc* TypeOf();

namespace detail {
const TypeDesc* IntType();
const TypeDesc* FloatType();
const TypeDesc* BoolType();
const TypeDesc* StringType();
const TypeDesc* ObjectType();
const TypeDesc* TemplateType();
const TypeDesc* Vec3Type();  // records with fields x, y, z
const TypeDesc* Vec2Type();  // records with fields x, y

template <class T>
struct IsVector : std::false_type {};
// Elem gives TypeOf the element type, so vectors and fixed arrays can share one list branch.
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsComponentRef : std::false_type {};
template <class T>
struct IsComponentRef<engine::ComponentRef<T>> : std::true_type {};

std::string ConvertArg(const TypeDesc* t, const Arg& a, void* out);
}  // namespace detail

// Declared ahead because TypeOf builds records through it, while its own methods call TypeOf.
template <class T>
class Builder;

// Picks a description at compile time. Repeated calls for one type return the same pointer, since
// the description is held in a static and not freed. Exact types are tested before the record
// fallback, so an unsupported type fails to compile for want of a Reflect function.
template <class T>
const TypeDesc* TypeOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, int32_t> || std::is_same_v<U, int>) {
        return detail::IntType();
    } else if constexpr (std::is_same_v<U, float>) {
        return detail::FloatType();
    } else if constexpr (std::is_same_v<U, bool>) {
        return detail::BoolType();
    } else if constexpr (std::is_same_v<U, std::string>) {
        return detail::StringType();
    } else if constexpr (std::is_same_v<U, engine::ObjectRef>) {
        return detail::ObjectType();
    } else if constexpr (std::is_same_v<U, const engine::Template*>) {
        return detail::TemplateType();
    } else if constexpr (std::is_same_v<U, engine::Vec3>) {
        return detail::Vec3Type();
    } else if constexpr (std::is_same_v<U, engine::Vec2>) {
        return detail::Vec2Type();
    } else if constexpr (std::is_enum_v<U>) {
        static const TypeDesc* d = [] {
            auto* t = new TypeDesc;
            t->kind = Kind::Enum;
            // The EnumNames specialisation for this type must be declared before TypeOf is first
            // instantiated with it.
            t->enumValues = EnumNames<U>::Get();
            // Values travel as int in both directions, so the enumerators must fit in one.
            t->enumGet = [](const void* p) { return static_cast<int>(*static_cast<const U*>(p)); };
            t->enumSet = [](void* p, int v) { *static_cast<U*>(p) = static_cast<U>(v); };
            return t;
        }();
        return d;
    } else if constexpr (detail::IsComponentRef<U>::value) {
        static const TypeDesc* d = [] {
            auto* t = new TypeDesc;
            t->kind = Kind::Component;
            t->objectOf = [](const void* p) {
                auto& r = *static_cast<const U*>(p);
                // The handle tests false when its object is destroyed or its component is null;
                // either way the result is an empty reference rather than a stale slot and
                // generation.
                return r ? r.object : engine::ObjectRef{};
            };
            // The conversion to the base pointer needs the full definition of the referenced class
            // where this is instantiated.
            t->componentOf = [](const void* p) -> engine::Component* {
                return static_cast<const U*>(p)->get();
            };
            return t;
        }();
        return d;
    } else if constexpr (detail::IsVector<U>::value || detail::IsArray<U>::value) {
        using E = typename std::conditional_t<detail::IsVector<U>::value, detail::IsVector<U>,
                                              detail::IsArray<U>>::Elem;
        static const TypeDesc* d = [] {
            auto* t = new TypeDesc;
            t->kind = Kind::List;
            // Nesting works by recursion: a vector of vectors of int becomes a list of lists of
            // int.
            t->element = TypeOf<E>();
            t->count = [](const void* p) { return static_cast<const U*>(p)->size(); };
            // The address points into the container itself, so growing a vector can invalidate it.
            t->at = [](void* p, size_t i) -> void* { return &(*static_cast<U*>(p))[i]; };
            return t;
        }();
        return d;
    } else {
        // A record: a plain struct with `static void Reflect(reflect::Builder<T>&)`.
        static const TypeDesc* d = [] {
            // A record must not contain itself, even through a list, because describing the inner
            // one would re-enter this initialiser before it has finished.
            auto* t = new TypeDesc;
            t->kind = Kind::Record;
            // With no class given, fields go to the record. A record's Reflect may therefore call
            // field alone, as the other builder methods write to the class.
            Builder<U> b(nullptr, t);
            U::Reflect(b);
            return t;
        }();
        return d;
    }
}

template <class T>
class Builder {
public:
    Builder(ClassDesc* cls, TypeDesc* record) : cls_(cls), record_(record) {}

    template <class F>
    Builder& field(const char* name, F T::*member) {
        FieldDesc f{name,
                    TypeOf<F>(),
                    [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); },
                    {}};
        (cls_ ? cls_->fields : record_->fields).push_back(std::move(f));
        return *this;
    }

    template <class F>
    Builder& shared(const char* name, F* address) {
        // Described when the class registers, after its shared fields got their first values.
        cls_->shared.push_back(FieldDesc{
            name, TypeOf<F>(), [address](void*) -> void* { return static_cast<void*>(address); },
            [address, first = *address] { *address = first; }});
        return *this;
    }
    // A shared field that is a program setting (see FieldDesc::setting).
    template <class F>
    Builder& setting(const char* name, F* address) {
        shared(name, address);
        cls_->shared.back().setting = true;
        return *this;
    }

    // The parameter types are deduced from the member pointer and fix both the arity and the
    // conversions. The pattern matches non-const member functions.
    template <class R, class... A>
    Builder& method(const char* name, R (T::*m)(A...)) {
        MethodDesc d;
        d.name = name;
        d.arity = sizeof...(A);
        d.invoke = [m](void* self, const std::vector<Arg>& args) -> std::string {
            // This must come before Call, which indexes the arguments without checking.
            if (args.size() != sizeof...(A))
                return "expects " + std::to_string(sizeof...(A)) + " argument(s)";
            return Call<R, A...>(static_cast<T*>(self), m, args, std::index_sequence_for<A...>{});
        };
        cls_->methods.push_back(std::move(d));
        return *this;
    }

    Builder& routine(const char* name, engine::Routine (T::*m)()) {
        cls_->routines.push_back(
            RoutineDesc{name, [m](void* self) { return (static_cast<T*>(self)->*m)(); }});
        return *this;
    }

private:
    // Converts all arguments before calling the method, so one that does not fit leaves the object
    // untouched.
    template <class R, class... A, size_t... I>
    static std::string Call(T* self, R (T::*m)(A...), const std::vector<Arg>& args,
                            std::index_sequence<I...>) {
        // References and const are stripped to get storable values: parameters (int, const
        // std::string&) give a tuple of int and string. Each parameter type must therefore be
        // default-constructible.
        std::tuple<std::remove_cvref_t<A>...> values;
        // The fold below runs left to right and skips conversion once an error is set, so the
        // first unfit argument is the one reported.
        std::string err;
        ((err.empty() ? (err = detail::ConvertArg(TypeOf<std::remove_cvref_t<A>>(), args[I],
                                                  &std::get<I>(values)))
                      : err),
         ...);
        if (!err.empty()) return err;
        (self->*m)(std::get<I>(values)...);
        return {};
    }

    ClassDesc* cls_;
    TypeDesc* record_;
};

// Builds the description of component class T once, from T::Reflect.
template <class T>
const ClassDesc& Describe(const char* name) {
    // The name counts on the first call for T; later calls return the description already built.
    // It is not freed, because the registry keeps a pointer to it.
    static const ClassDesc* d = [name] {
        auto* c = new ClassDesc;
        c->name = name;
        Builder<T> b(c, nullptr);
        T::Reflect(b);
        return c;
    }();
    return *d;
}

}  // namespace reflect

// Inside a component class: gives it its registry entry. Pair with REGISTER_COMPONENT in the .cpp.
#define COMPONENT(T)                                   \
public:                                                \
    static const reflect::ClassDesc& StaticClass() {   \
        return reflect::Describe<T>(#T);               \
    }                                                  \
    const reflect::ClassDesc& Class() const override { \
        return StaticClass();                          \
    }                                                  \
                                                       \
private:

// Registers the class as a side effect of initialising a static at namespace scope. T is pasted
// into the variable's name, so it must be a plain identifier without a namespace qualifier.
#define REGISTER_COMPONENT(T) \
    [[maybe_unused]] static const bool T##_registered = reflect::RegisterClass(&T::StaticClass())
