#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// What the game adds to the script language: its own actions ("paint", "paintboard") and the
// mapping of `cell C R` to a world position.
class ScriptCommands {
public:
    // Runs an action from the words after its verb; returns an error text when it failed.
    using Handler = std::function<std::optional<std::string>(const std::vector<std::string>& words)>;
    // A board cell's world position; empty when there is no such cell.
    using CellMapper = std::function<std::optional<Vector3>(int column, int row)>;

    // Adds an action, or replaces the one of that verb.
    static void Register(std::string verb, Handler handler);
    static const Handler* Find(std::string_view verb);

    // Installs the mapper and hands back the one it replaces.
    static CellMapper SetCellMapper(CellMapper mapper);
    static bool HasCellMapper();
    static std::optional<Vector3> CellPosition(int column, int row);
};

}  // namespace engine
