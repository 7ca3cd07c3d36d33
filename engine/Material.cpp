/*
 * Hands out one material per name from a shared map, filling a new one from the sprite catalog
 * when it has a definition.
 */
#include "engine/Material.h"

#include <map>

#include "engine/SpriteCatalog.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& SharedMaterials() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    return materials;
}
unsigned sharedGeneration = 1;
}  // namespace

std::shared_ptr<Material> Material::Shared(std::string_view name) {
    auto& materials = SharedMaterials();
    if (auto it = materials.find(name); it != materials.end()) return it->second;
    auto material = std::make_shared<Material>(std::string(name));
    if (const MaterialDef* def = SpriteCatalog::Current().FindMaterial(name)) {
        material->color = def->color;
        material->renderQueue = def->renderQueue;
        material->mainTexture = def->texture;
    }
    // A material without a definition is kept too, so a definition that comes later has no effect
    // on it until ForgetShared.
    materials.emplace(std::string(name), material);
    return material;
}

void Material::ForgetShared() {
    // Only the map lets go: whoever holds an old material keeps it, apart from the new one later
    // made under that name.
    SharedMaterials().clear();
    ++sharedGeneration;
}

unsigned Material::SharedGeneration() { return sharedGeneration; }

}  // namespace engine
