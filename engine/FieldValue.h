#pragma once

#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/EnabledFlag.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/WatchedValue.h"

namespace engine {

class GameObject;
class Component;
class ClipNames;

// What a field parser needs from the scene being built: objects by name or path.
struct FieldContext {
    std::function<GameObject*(std::string_view)> findObject;
};

// Reads a component field from its scene-file text. Lists are separated by ';'. A text that does
// not read leaves the field as it was and reports false.
namespace FieldValue {

bool Parse(std::string_view text, const FieldContext&, int& out);
bool Parse(std::string_view text, const FieldContext&, float& out);
bool Parse(std::string_view text, const FieldContext&, bool& out);
bool Parse(std::string_view text, const FieldContext&, EnabledFlag& out);
bool Parse(std::string_view text, const FieldContext& context, ClipNames& out);
bool Parse(std::string_view text, const FieldContext&, std::string& out);
bool Parse(std::string_view text, const FieldContext&, Vector2& out);
bool Parse(std::string_view text, const FieldContext&, Vector3& out);
bool Parse(std::string_view text, const FieldContext&, Color& out);
bool Parse(std::string_view text, const FieldContext&, Ref<GameObject>& out);
// A reference to a component: the object found by name, then its component of that kind.
Component* FindComponentOn(GameObject* object, const std::type_info& type);

template <typename E>
requires std::is_enum_v<E>
bool Parse(std::string_view text, const FieldContext& context, E& out) {
    int value = 0;
    if (!Parse(text, context, value)) return false;
    out = static_cast<E>(value);
    return true;
}

template <typename T>
requires(std::is_base_of_v<Component, T>) bool Parse(std::string_view text, const FieldContext& context, Ref<T>& out) {
    if (text.empty()) {
        out = nullptr;
        return true;
    }
    GameObject* object = context.findObject(text);
    Component* component = object ? FindComponentOn(object, typeid(T)) : nullptr;
    if (!component) return false;
    out = static_cast<T*>(component);
    return true;
}

template <typename T, typename BeforeSet>
bool Parse(std::string_view text, const FieldContext& context, WatchedValue<T, BeforeSet>& out) {
    T value = out.get();
    if (!Parse(text, context, value)) return false;
    out = std::move(value);
    return true;
}

std::vector<std::string_view> SplitList(std::string_view text);

// A list with an item that does not read is refused whole.
template <typename T>
bool Parse(std::string_view text, const FieldContext& context, std::vector<T>& out) {
    std::vector<T> items;
    for (std::string_view item : SplitList(text)) {
        T value{};
        if (!Parse(item, context, value)) return false;
        items.push_back(std::move(value));
    }
    out = std::move(items);
    return true;
}

}  // namespace FieldValue
}  // namespace engine
