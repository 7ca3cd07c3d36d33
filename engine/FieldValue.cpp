/*
 * Turns scene-file text into field values, with one Parse overload per field type. The field is
 * assigned only once its text has read, so a refused text changes nothing. ParseFloats serves the
 * vectors and colours, while lists are cut up by SplitList and their items go back through the
 * overload for the item type.
 */
#include "engine/FieldValue.h"

#include <algorithm>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/ClipNames.h"
#include "engine/GameObject.h"
#include "engine/TextParse.h"

namespace engine::FieldValue {

namespace {
// Between minimum and N numbers, each read as a float field reads one, separated by white space
// or commas; `out` is written only when all of them read.
template <size_t N>
bool ParseFloats(std::string_view text, float (&out)[N], size_t minimum) {
    constexpr std::string_view kSeparators = " \t\n\v\f\r,";
    float values[N] = {};
    size_t count = 0;
    for (size_t at = text.find_first_not_of(kSeparators); at != std::string_view::npos;
         at = text.find_first_not_of(kSeparators, at)) {
        // The last number may have no separator after it; find_first_of then gives npos, which is
        // cut to the text's size. Runs of separators count as one, so "1,, 2" reads as 1 and 2.
        const size_t end = std::min(text.find_first_of(kSeparators, at), text.size());
        const std::optional<float> value = ParseSignedDecimal(text.substr(at, end - at));
        // The count is tested before the store, so one number too many refuses the text instead of
        // writing past the array.
        if (!value || count == N) return false;
        values[count++] = *value;
        at = end;
    }
    if (count < minimum) return false;
    std::copy(values, values + count, out);
    return true;
}

// A text that does not read whole leaves the field as it was.
template <typename T>
bool Take(const std::optional<T>& value, T& out) {
    if (!value) return false;
    out = *value;
    return true;
}

}  // namespace

bool Parse(std::string_view text, const FieldContext&, int& out) { return Take(ParseSignedInt(Trim(text)), out); }

bool Parse(std::string_view text, const FieldContext&, float& out) { return Take(ParseSignedDecimal(Trim(text)), out); }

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
    // Taken as it stands, outer spaces included, and never refused.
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
    // Two numbers are enough: "1 2" gives (1, 2, 0), while "1" is refused.
    if (!ParseFloats(text, values, 2)) return false;
    out = {values[0], values[1], values[2]};
    return true;
}

bool Parse(std::string_view text, const FieldContext&, Color& out) {
    // The fourth number may be left out and is then 1.
    float values[4] = {1, 1, 1, 1};
    if (!ParseFloats(text, values, 3)) return false;
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

bool Parse(std::string_view text, const FieldContext& context, Ref<GameObject>& out) {
    text = Trim(text);
    // Blank text clears the reference and succeeds; a name that finds nothing fails and keeps the
    // old reference.
    if (text.empty()) {
        out = nullptr;
        return true;
    }
    GameObject* object = context.findObject ? context.findObject(text) : nullptr;
    if (!object) return false;
    out = object;
    return true;
}

// Compares the exact dynamic type, so a component of a class derived from the wanted one does not
// match. The first match wins, and object must not be null.
Component* FindComponentOn(GameObject* object, const std::type_info& type) {
    for (const auto& component : object->components()) {
        const Component& held = *component;
        if (typeid(held) == type) return component.get();
    }
    return nullptr;
}

std::vector<std::string_view> SplitList(std::string_view text) {
    std::vector<std::string_view> items;
    // Blank text is a list of no items, so a vector field read from it becomes empty and reports
    // success.
    if (Trim(text).empty()) return items;
    for (std::string_view item : SplitViews(text, ';')) items.push_back(Trim(item));
    return items;
}

bool Parse(std::string_view text, const FieldContext& context, ClipNames& out) {
    std::vector<std::string> names;
    if (!Parse(text, context, names)) return false;
    out = ClipNames(std::move(names));
    return true;
}

}  // namespace engine::FieldValue
