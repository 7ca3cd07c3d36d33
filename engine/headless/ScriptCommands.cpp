#include "engine/headless/ScriptCommands.h"

#include <map>
#include <utility>

namespace engine {

namespace {
struct Registry {
    std::map<std::string, ScriptCommands::Handler, std::less<>> handlers;
    ScriptCommands::CellMapper cellMapper;
};
Registry& State() {
    static Registry registry;
    return registry;
}
}  // namespace

void ScriptCommands::Register(std::string verb, Handler handler) {
    State().handlers[std::move(verb)] = std::move(handler);
}

const ScriptCommands::Handler* ScriptCommands::Find(std::string_view verb) {
    auto it = State().handlers.find(verb);
    return it == State().handlers.end() ? nullptr : &it->second;
}

ScriptCommands::CellMapper ScriptCommands::SetCellMapper(CellMapper mapper) {
    return std::exchange(State().cellMapper, std::move(mapper));
}
bool ScriptCommands::HasCellMapper() { return static_cast<bool>(State().cellMapper); }

std::optional<Vector3> ScriptCommands::CellPosition(int column, int row) {
    if (!State().cellMapper) return std::nullopt;
    return State().cellMapper(column, row);
}

}  // namespace engine
