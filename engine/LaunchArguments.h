#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Named numbers given on the command line for the game to read once it runs (where to start).
class LaunchArguments {
public:
    static void Set(std::string_view name, int value);
    static std::optional<int> Get(std::string_view name);
    static void Clear();
};

}  // namespace engine
