/*
 * Keeps the game's script verbs and its board cell mapper in one shared registry, created on first
 * use, which the script parser and player consult.
 */
#include "engine/headless/ScriptCommands.h"

#include <map>
#include <utility>

namespace engine {

namespace {
struct CommandRegistry {
    std::map<std::string, ScriptCommands::Handler, std::less<>> handlers;
    ScriptCommands::CellMapper cellMapper;
};
CommandRegistry& SharedCommands() {
    static CommandRegistry registry;
    return registry;
}
}  // namespace

void ScriptCommands::Register(std::string verb, Handler handler) {
    SharedCommands().handlers[std::move(verb)] = std::move(handler);
}

// The pointer leads into the map, so it stays good while other verbs are added.
const ScriptCommands::Handler* ScriptCommands::Find(std::string_view verb) {
    auto it = SharedCommands().handlers.find(verb);
    return it == SharedCommands().handlers.end() ? nullptr : &it->second;
}

ScriptCommands::CellMapper ScriptCommands::SetCellMapper(CellMapper mapper) {
    return std::exchange(SharedCommands().cellMapper, std::move(mapper));
}
bool ScriptCommands::HasCellMapper() { return static_cast<bool>(SharedCommands().cellMapper); }

// Empty means either no mapper or no such cell; callers that must tell the two apart ask
// HasCellMapper first.
std::optional<Vector3> ScriptCommands::CellPosition(int column, int row) {
    if (!SharedCommands().cellMapper) return std::nullopt;
    return SharedCommands().cellMapper(column, row);
}

}  // namespace engine
