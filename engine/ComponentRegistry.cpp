/*
 * Keeps one process-wide table from type name to TypeInfo; Add stores the address, so the TypeInfo
 * must outlive the table, and a repeated name replaces the earlier entry.
 */
#include <map>
#include <string>
#include <vector>

#include "engine/TypeInfo.h"

namespace engine {

namespace {
// Built on first use, so Add works even during static initialisation.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> registry;
    return registry;
}
}  // namespace

bool ComponentRegistry::Add(const TypeInfo& type) {
    Registry()[type.name] = &type;
    return true;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    names.reserve(Registry().size());
    for (const auto& [name, type] : Registry()) names.push_back(name);
    return names;
}

}  // namespace engine
