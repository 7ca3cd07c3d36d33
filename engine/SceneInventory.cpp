/*
 * Reads a scene's list of required objects and logs those the built scene lacks. Parse turns the
 * text into entries, Current keeps them per scene until the file changes, and both Of and
 * CheckBuilt go through it. CheckBuilt must run after the scene is built, since it searches the
 * current world, and it does its work once per reading.
 */
#include "engine/SceneInventory.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TextParse.h"
#include "engine/World.h"

namespace engine {

namespace {

// Whether the object's names up its parents end in the path's names ("a/b": b under a).
bool EndsInPath(const GameObject& object, std::string_view path) {
    const GameObject* at = &object;
    while (true) {
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        // The walk goes from the last name up: for "a/b" the object must be b and its parent a.
        // The pointer is null when the path has more names than the object has parents.
        if (!at || at->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        const Transform* parent = at->transform().parent();
        at = parent ? &parent->gameObject() : nullptr;
    }
}

bool Carries(const GameObject& object, std::string_view type) {
    if (type == "-") return true;
    for (const auto& component : object.components())
        if (component->Type().name == type) return true;
    return false;
}

}  // namespace

std::vector<SceneInventory::Entry> SceneInventory::Parse(std::string_view text) {
    std::vector<Entry> entries;
    int line = 0;
    // The last line needs no newline: find then gives npos, end becomes the text size, and from
    // passes it.
    for (size_t from = 0; from <= text.size(); ++line) {
        const size_t end = std::min(text.find('\n', from), text.size());
        const std::string_view raw = Trim(text.substr(from, end - from));
        from = end + 1;
        if (raw.empty() || raw.front() == '#') continue;
        Entry entry;
        entry.line = line + 1;
        std::string* parts[] = {&entry.kind, &entry.name, &entry.detail};
        std::string_view rest = raw;
        for (std::string* part : parts) {
            // Missing parts come out empty, and text after a third '|' is dropped: "object |
            // Board" gives kind object, name Board and an empty detail, which becomes "-" below.
            const size_t bar = rest.find('|');
            *part = std::string(Trim(rest.substr(0, bar)));
            rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        }
        if (entry.kind.empty()) {
            Log::Write("inventory line ", entry.line, ": no kind before the first '|'; left out");
            continue;
        }
        if (entry.detail.empty()) entry.detail = "-";
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

// A scene's inventory as last read, and whether a build was checked against that reading.
struct ReadInventory {
    Resources::TextStamp stamp;
    std::vector<SceneInventory::Entry> entries;
    bool checked = false;
};

// Read once a scene while the file stays as it was: scenes load often, inventories rarely change.
ReadInventory& Current(std::string_view scene) {
    static std::unordered_map<std::string, ReadInventory> read;
    // Map references survive later insertions, so Of can return the entries by reference; their
    // contents last until that scene's file is read again.
    ReadInventory& kept = read[std::string(scene)];
    if (!Resources::StillCurrent(kept.stamp)) {
        const std::optional<std::string> text = Resources::LoadText("inventory/" + std::string(scene), kept.stamp);
        kept.entries = text ? SceneInventory::Parse(*text) : std::vector<SceneInventory::Entry>{};
        kept.checked = false;
    }
    return kept;
}

}  // namespace

const std::vector<SceneInventory::Entry>& SceneInventory::Of(std::string_view scene) { return Current(scene).entries; }

void SceneInventory::CheckBuilt(std::string_view scene) {
    // The shipped scenes do not change while the game runs: one check a reading is enough.
    ReadInventory& inventory = Current(scene);
    if (inventory.checked) return;
    inventory.checked = true;
    const World& world = World::Current();
    for (const Entry& entry : inventory.entries) {
        const bool named =
            entry.kind == "object" || entry.kind == "clip" || entry.kind == "state" || entry.kind == "event";
        if (!named || entry.name == "-") continue;
        // Only an object entry's detail is taken as a component; for clips, states and events an
        // object at that path is enough.
        const std::string_view type = entry.kind == "object" ? std::string_view(entry.detail) : "-";
        // Without a slash rfind gives npos and npos + 1 wraps to 0, so the whole name is the leaf.
        const std::string_view leaf = std::string_view(entry.name).substr(entry.name.rfind('/') + 1);
        bool held = false;
        // Several objects may share the leaf name; one with the right parents and component is
        // enough.
        for (const GameObject* object : world.FindAll(leaf))
            held |= EndsInPath(*object, entry.name) && Carries(*object, type);
        if (held) continue;
        if (type == "-")
            Log::Write("scene \"", scene, "\" lacks object \"", entry.name, "\"");
        else
            Log::Write("scene \"", scene, "\" lacks object \"", entry.name, "\" with ", type);
    }
}

}  // namespace engine
