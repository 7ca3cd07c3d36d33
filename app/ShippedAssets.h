#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the game's assets are: "assets" beside the program (a build tree, or a folder unpacked
// anywhere), then "../share/gemfall/assets" from it (an install under a prefix). The program's
// folder is SDL's base path, or /proc/self/exe's folder when SDL cannot say.
class ShippedAssets {
public:
    // The folders tried, in order, for a program in `base`.
    static std::vector<std::string> Candidates(const std::string& base);
    // The first candidate that is a folder; empty, with the folders tried in `tried`, when none is.
    static std::optional<std::string> Find(std::vector<std::string>& tried);
};
