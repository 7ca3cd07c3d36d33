#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/FieldValue.h"
#include "engine/MessageArg.h"
#include "engine/NameHash.h"
#include "engine/Routine.h"
#include "engine/Ticking.h"
#include "engine/Tintable.h"

namespace engine {

class Component;

// A component class's named methods and scene-settable fields.
class TypeInfo {
public:
    // Calls the method; a routine method hands back its routine for the caller to start.
    using Invoker = std::function<std::optional<Routine>(Component&, const MessageArg&)>;
    using FieldSetter = std::function<bool(Component&, std::string_view, const FieldContext&)>;

    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    // The class has a FrameStep of its own; the frame loop calls no other's.
    bool stepsEachFrame = true;
    // The class has a Start of its own; one without counts as started at once.
    bool hasStart = true;
    // The colour holder of a component of a class that clips may tint; null for other classes,
    // so that a clip finds it without a cast that searches the class hierarchy.
    Tintable* (*asTintable)(Component&) = nullptr;
    // The same for a class that ticks in a later phase of the frame.
    Ticking* (*asTicking)(Component&) = nullptr;

    const Invoker* FindMethod(std::string_view method) const {
        auto it = methods.find(method);
        return it == methods.end() ? nullptr : &it->second;
    }
    const FieldSetter* FindField(std::string_view field) const {
        auto it = fields.find(field);
        return it == fields.end() ? nullptr : &it->second;
    }

    template <typename T>
    static const TypeInfo& Of();

    // Looked up by the names messages, routines and delayed calls give, without a string each time.
    std::unordered_map<std::string, Invoker, NameHash, std::equal_to<>> methods;
    std::unordered_map<std::string, FieldSetter, NameHash, std::equal_to<>> fields;
};

namespace detail {

// By value, so that a method taking a const reference binds to a live copy.
template <typename A>
std::decay_t<A> ArgAs(const MessageArg& arg) {
    using V = std::decay_t<A>;
    if (auto* exact = std::get_if<V>(&arg)) return *exact;
    if constexpr (std::is_arithmetic_v<V>) {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<V>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<V>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<V>(*b);
    }
    return V{};
}

}  // namespace detail

// Filled by a component class's static Describe(TypeBuilder<T>&).
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename R, typename... A>
    TypeBuilder& Method(std::string name, R (T::*method)(A...)) {
        static_assert(sizeof...(A) <= 1, "named methods take at most one argument");
        info_.methods[std::move(name)] = [method](Component& self, const MessageArg& arg) -> std::optional<Routine> {
            T& target = static_cast<T&>(self);
            if constexpr (std::is_same_v<R, Routine>) {
                if constexpr (sizeof...(A) == 0)
                    return (target.*method)();
                else
                    return (target.*method)(detail::ArgAs<A...>(arg));
            } else {
                if constexpr (sizeof...(A) == 0)
                    (target.*method)();
                else
                    (target.*method)(detail::ArgAs<A...>(arg));
                return std::nullopt;
            }
        };
        return *this;
    }

    template <typename F>
    TypeBuilder& Field(std::string name, F T::*field) {
        info_.fields[std::move(name)] = [field](Component& self, std::string_view text, const FieldContext& context) {
            return FieldValue::Parse(text, context, static_cast<T&>(self).*field);
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

template <typename T>
const TypeInfo& TypeInfo::Of() {
    static const TypeInfo info = [] {
        TypeInfo built;
        built.name = T::kTypeName;
        built.create = [] { return std::make_unique<T>(); };
        // What cannot be shown to be Component's own counts as the class's.
        built.stepsEachFrame = !requires { requires std::is_same_v<decltype(&T::FrameStep), void (Component::*)()>; };
        built.hasStart = !requires { requires std::is_same_v<decltype(&T::Start), void (Component::*)()>; };
        if constexpr (std::is_base_of_v<Tintable, T>)
            built.asTintable = [](Component& component) -> Tintable* { return &static_cast<T&>(component); };
        if constexpr (std::is_base_of_v<Ticking, T>)
            built.asTicking = [](Component& component) -> Ticking* { return &static_cast<T&>(component); };
        TypeBuilder<T> builder(built);
        if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
        return built;
    }();
    return info;
}

// Component classes by name, for scene and template files.
class ComponentRegistry {
public:
    static bool Add(const TypeInfo& type);
    static const TypeInfo* Find(std::string_view name);
    // Every registered class's name, sorted.
    static std::vector<std::string> Names();
};

}  // namespace engine

// Registers a component class for scene files; place once in the class's source file.
#define GEMFALL_REGISTER_COMPONENT(T)                                                                                  \
    static const bool gemfall_registered_##T [[maybe_unused]] =                                                        \
        ::engine::ComponentRegistry::Add(::engine::TypeInfo::Of<T>())
