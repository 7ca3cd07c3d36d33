#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneInventory.h"

// What a shipped scene must hold, as assets/inventory/<scene>.txt lists it (see the files' heads),
// and the `components` dump it is checked against.
namespace scene_inventory {

using Entry = engine::SceneInventory::Entry;

inline std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last + 1 - first));
}

inline std::vector<std::string> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(Trimmed(text.substr(from, at == std::string_view::npos ? at : at - from)));
        if (at == std::string_view::npos) return parts;
        from = at + separator.size();
    }
}

// The shipped inventory of the scene.
inline std::vector<Entry> Read(const std::string& scene) {
    std::ifstream file(std::string(GEMFALL_ASSET_DIR) + "/inventory/" + scene + ".txt");
    return engine::SceneInventory::Parse(std::string(std::istreambuf_iterator<char>(file), {}));
}

// One object of the `components` dump: its path from the root and its components by type, each
// with the clips or states in its brackets and the events of each.
struct Object {
    std::string path;
    std::string name;
    std::map<std::string, std::map<std::string, std::vector<std::string>>> components;

    bool Is(std::string_view wanted) const {
        return wanted == "-" || path == wanted || path.ends_with("/" + std::string(wanted));
    }
    bool Has(const std::string& type) const { return type == "-" || components.contains(type); }
    const std::map<std::string, std::vector<std::string>>* Items(const std::string& type) const {
        auto it = components.find(type);
        return it == components.end() ? nullptr : &it->second;
    }
};

// Splits "A, B(x; y{e f}), C" at the commas outside brackets.
inline std::vector<std::string> TopLevelParts(std::string_view text) {
    std::vector<std::string> parts;
    int depth = 0;
    std::string part;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (depth == 0 && c == ',' && i + 1 < text.size() && text[i + 1] == ' ') {
            parts.push_back(Trimmed(part));
            part.clear();
            ++i;
            continue;
        }
        part += c;
    }
    if (!Trimmed(part).empty()) parts.push_back(Trimmed(part));
    return parts;
}

inline std::vector<Object> ParseComponents(const std::string& block) {
    std::vector<Object> objects;
    std::vector<std::string> parents;
    std::istringstream in(block);
    std::string raw;
    while (std::getline(in, raw)) {
        const size_t indent = raw.find_first_not_of(' ');
        const size_t colon = raw.find(':', indent == std::string::npos ? 0 : indent);
        if (indent == std::string::npos || colon == std::string::npos) continue;
        Object object;
        object.name = raw.substr(indent, colon - indent);
        parents.resize(indent / 2);
        object.path = parents.empty() ? object.name : parents.back() + "/" + object.name;
        parents.push_back(object.path);
        for (const std::string& part : TopLevelParts(std::string_view(raw).substr(colon + 1))) {
            const size_t open = part.find('(');
            auto& items = object.components[part.substr(0, open)];
            if (open == std::string::npos) continue;
            for (const std::string& item :
                 SplitAt(std::string_view(part).substr(open + 1, part.size() - open - 2), ";")) {
                const size_t brace = item.find('{');
                std::vector<std::string> events;
                if (brace != std::string::npos)
                    for (const std::string& method : SplitAt(item.substr(brace + 1, item.size() - brace - 2), " "))
                        events.push_back(method);
                items[item.substr(0, brace)] = std::move(events);
            }
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

// Whether the scene's objects hold the entry (templates are checked elsewhere: they are files).
inline bool Holds(const std::vector<Object>& objects, const Entry& entry) {
    for (const Object& object : objects) {
        if (entry.kind == "component") {
            if (object.components.contains(entry.name)) return true;
            continue;
        }
        if (!object.Is(entry.name)) continue;
        if ((entry.kind == "object" || entry.kind == "kept") && object.Has(entry.detail)) return true;
        if (entry.kind == "clip" || entry.kind == "state") {
            const auto* items = object.Items(entry.kind == "clip" ? "Animation" : "Animator");
            if (items && items->contains(entry.detail)) return true;
        }
        if (entry.kind == "event") {
            for (const char* type : {"Animation", "Animator"})
                if (const auto* items = object.Items(type))
                    for (const auto& [clip, events] : *items)
                        for (const std::string& method : events)
                            if (method == entry.detail) return true;
        }
    }
    return false;
}

// The line a missing entry fails with: the scene, the kind, the name and what it should carry.
inline std::string Describe(const std::string& scene, const Entry& entry) {
    std::string text = "scene \"" + scene + "\" lacks " + entry.kind + " \"" + entry.name + "\"";
    if (entry.detail != "-" && entry.kind != "component") text += " with \"" + entry.detail + "\"";
    return text + " (inventory line " + std::to_string(entry.line) + ")";
}

// The events the scene's inventory names that the `events` dump block does not list as raised,
// one "OBJECT | METHOD" each.
inline std::vector<std::string> Unraised(const std::string& scene, const std::string& raisedBlock) {
    std::vector<std::string> missing;
    for (const Entry& entry : Read(scene)) {
        if (entry.kind != "event") continue;
        const std::string line = entry.name + " | " + entry.detail;
        if (raisedBlock.find(line + "\n") == std::string::npos) missing.push_back(line);
    }
    return missing;
}

}  // namespace scene_inventory
