#include "engine/FieldValue.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/ClipNames.h"
#include "engine/GameObject.h"
#include "engine/TextParse.h"

namespace engine::FieldValue {

namespace {
// Numbers separated by blanks or commas.
template <size_t N>
bool ParseFloats(std::string_view text, float (&out)[N], size_t minimum) {
    std::string copy(Trim(text));
    for (char& c : copy)
        if (c == ',') c = ' ';
    const char* at = copy.c_str();
    size_t count = 0;
    while (count < N) {
        char* end = nullptr;
        const float value = std::strtof(at, &end);
        // NaN and infinity pass no range test after them: a camera size of NaN draws nothing.
        if (end == at) break;
        if (!std::isfinite(value)) return false;
        out[count++] = value;
        at = end;
    }
    while (*at == ' ') ++at;
    return count >= minimum && *at == '\0';
}
}  // namespace

bool Parse(std::string_view text, const FieldContext&, int& out) {
    text = Trim(text);
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool Parse(std::string_view text, const FieldContext&, float& out) {
    float values[1] = {0};
    if (!ParseFloats(text, values, 1)) return false;
    out = values[0];
    return true;
}

bool Parse(std::string_view text, const FieldContext&, bool& out) {
    text = Trim(text);
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

bool Parse(std::string_view text, const FieldContext& context, EnabledFlag& out) {
    bool value = out;
    if (!Parse(text, context, value)) return false;
    out = value;
    return true;
}

bool Parse(std::string_view text, const FieldContext&, std::string& out) {
    out = std::string(text);
    return true;
}

bool Parse(std::string_view text, const FieldContext&, Vector2& out) {
    float values[2] = {0, 0};
    if (!ParseFloats(text, values, 2)) return false;
    out = {values[0], values[1]};
    return true;
}

bool Parse(std::string_view text, const FieldContext&, Vector3& out) {
    float values[3] = {0, 0, 0};
    if (!ParseFloats(text, values, 2)) return false;
    out = {values[0], values[1], values[2]};
    return true;
}

bool Parse(std::string_view text, const FieldContext&, Color& out) {
    float values[4] = {1, 1, 1, 1};
    if (!ParseFloats(text, values, 3)) return false;
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

bool Parse(std::string_view text, const FieldContext& context, Ref<GameObject>& out) {
    text = Trim(text);
    if (text.empty()) {
        out = nullptr;
        return true;
    }
    out = context.findObject ? context.findObject(text) : nullptr;
    return static_cast<bool>(out);
}

Component* FindComponentOn(GameObject* object, const std::type_info& type) {
    for (const auto& component : object->components()) {
        const Component& held = *component;
        if (typeid(held) == type) return component.get();
    }
    return nullptr;
}

std::vector<std::string_view> SplitList(std::string_view text) {
    std::vector<std::string_view> items;
    if (Trim(text).empty()) return items;
    for (std::string_view item : SplitViews(text, ';')) items.push_back(Trim(item));
    return items;
}

bool Parse(std::string_view text, const FieldContext& context, ClipNames& out) {
    std::vector<std::string> names;
    const bool ok = Parse(text, context, names);
    out = ClipNames(std::move(names));
    return ok;
}

}  // namespace engine::FieldValue
