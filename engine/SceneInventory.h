#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a scene must hold, as assets/inventory/<scene>.txt lists it, one entry a line:
// `kind | name | detail`, blank lines and lines starting with '#' aside. A scene's build checks the
// objects the entries name and logs each one the scene lacks, so that a scene file without an
// object the game looks up says so when it loads.
class SceneInventory {
public:
    struct Entry {
        std::string kind;    // object, kept, clip, state, event, component, template
        std::string name;    // an object's name or "parent/child" path; a component's or template's name
        std::string detail;  // a component, clip, state or method; "-" for any
        int line = 0;
    };

    static std::vector<Entry> Parse(std::string_view text);
    // The scene's entries; none when it has no inventory.
    static const std::vector<Entry>& Of(std::string_view scene);
    // Logs, for each object an entry names that the built scene lacks (with its component, where
    // the entry gives one), `scene "S" lacks object "NAME" with COMPONENT`. Objects the start scene
    // makes and keeps ("kept") are not looked for: a scene may run alone. Once for each reading of
    // the inventory: a scene built again is not checked again.
    static void CheckBuilt(std::string_view scene);
};

}  // namespace engine
