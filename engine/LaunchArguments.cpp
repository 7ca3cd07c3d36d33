/*
 * Keeps the named numbers in one map, made on first use. Setting a name again replaces its value,
 * and a name that was not set reads as nullopt, distinct from 0.
 */
#include "engine/LaunchArguments.h"

#include <map>
#include <string>

namespace engine {

namespace {
std::map<std::string, int, std::less<>>& Values() {
    static std::map<std::string, int, std::less<>> values;
    return values;
}
}  // namespace

void LaunchArguments::Set(std::string_view name, int value) { Values()[std::string(name)] = value; }

std::optional<int> LaunchArguments::Get(std::string_view name) {
    auto it = Values().find(name);
    if (it == Values().end()) return std::nullopt;
    return it->second;
}

void LaunchArguments::Clear() { Values().clear(); }

}  // namespace engine
