#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/TypeInfo.h"
#include "tests/support/GameRun.h"
#include "tests/support/SceneInventory.h"

namespace {

namespace fs = std::filesystem;

// Every file of the folders below the root with one of the extensions, read whole.
std::string ReadAll(const fs::path& root, std::initializer_list<const char*> folders,
                    std::initializer_list<const char*> extensions) {
    std::string text;
    for (const char* folder : folders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& file : fs::recursive_directory_iterator(root / folder)) {
            if (!file.is_regular_file()) continue;
            for (const char* extension : extensions)
                if (file.path().extension() == extension) text += ReadFile(file.path()) + "\n";
        }
    }
    return text;
}

// Whether an element of that name opens in the scene files: "<Name" followed by a blank, "/", ">" or a line end.
bool Placed(const std::string& shipped, const std::string& name) {
    const std::string open = "<" + name;
    for (size_t at = shipped.find(open); at != std::string::npos; at = shipped.find(open, at + 1)) {
        const char next = shipped[at + open.size()];
        if (next == ' ' || next == '/' || next == '>' || next == '\n') return true;
    }
    return false;
}

// Whether the code adds it: "AddComponent<Name>" or with a namespace, "AddComponent<ns::Name>".
bool Added(const std::string& code, const std::string& name) {
    const std::string call = "AddComponent<";
    for (size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
        const size_t close = code.find('>', at);
        std::string type = code.substr(at + call.size(), close - at - call.size());
        if (const size_t colons = type.rfind("::"); colons != std::string::npos) type = type.substr(colons + 2);
        if (type == name) return true;
    }
    return false;
}

// The components the written list says the game leaves uncalled.
std::set<std::string> Uncalled() {
    std::set<std::string> names;
    std::ifstream file(std::string(GEMFALL_FIXTURE_DIR) + "/uncalled-components.txt");
    std::string line;
    while (std::getline(file, line))
        if (!line.starts_with('#') && !scene_inventory::Trimmed(line).empty())
            names.insert(scene_inventory::SplitAt(line, "|").front());
    return names;
}

TEST(ComponentOrphans, EveryRegisteredComponentIsCarriedByTheShippedGameOrListedAsUncalled) {
    const fs::path assets = GEMFALL_ASSET_DIR;
    const std::string shipped = ReadAll(assets, {"scenes", "templates"}, {".xml"});
    const std::string code = ReadAll(
        assets.parent_path(),
        {"engine", "board", "pieces", "level", "levelflow", "worldmap", "frontend", "services", "platform", "app"},
        {".cpp", ".h"});
    const std::set<std::string> uncalled = Uncalled();
    const std::vector<std::string> registered = engine::ComponentRegistry::Names();
    for (const std::string& name : registered) {
        if (name == "Transform") continue;  // every object has one
        // The tests register probes of their own.
        if (code.find("GEMFALL_REGISTER_COMPONENT(" + name + ")") == std::string::npos) continue;
        EXPECT_TRUE(Placed(shipped, name) || Added(code, name) || uncalled.contains(name))
            << name << " is carried by no shipped scene or template and added by no game code";
    }
    for (const std::string& name : uncalled)
        EXPECT_NE(std::find(registered.begin(), registered.end(), name), registered.end())
            << name << " is listed as uncalled but no component of that name is registered";
}

}  // namespace
