/*
 * Keeps a renderer's material list in step with the names its scene fields hold. Readers and
 * setters first pass through Resolve, which turns changed names into shared materials; with none
 * named or set, the default stands in from a small cache. Asking for a renderer's own material
 * swaps the shared entry for a copy, and owned_ marks that entry so it is copied once.
 */
#include "engine/Renderer.h"

#include <algorithm>

#include "engine/Transform.h"

namespace engine {

// No entry counts as owned here, even one the original had copied for itself, so changing this
// renderer's material() cannot alter the original's. The cached default is left out and looked up
// again.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      InstanceList<Renderer>(other),
      Tintable(other),
      sortingOrder(other.sortingOrder),
      materialNames_(other.materialNames_),
      materialName_(other.materialName_),
      resolvedNames_(other.resolvedNames_),
      resolvedName_(other.resolvedName_),
      materials_(other.materials_),
      owned_(other.materials_.size(), false) {}

std::shared_ptr<Material> Renderer::DefaultMaterial() const { return Material::Shared("Default"); }

const std::string& Renderer::DefaultMaterialKey() const {
    static const std::string none;
    return none;
}

// Does nothing until a name differs from those last resolved; then the whole list is rebuilt,
// dropping materials set by call and own copies. The single name counts only when the name list is
// empty.
void Renderer::Resolve() const {
    if (materialNames_ == resolvedNames_ && materialName_ == resolvedName_) return;
    resolvedNames_ = materialNames_;
    resolvedName_ = materialName_;
    materials_.clear();
    for (const std::string& name : materialNames_) materials_.push_back(Material::Shared(name));
    if (materials_.empty() && !materialName_.empty()) materials_.push_back(Material::Shared(materialName_));
    owned_.assign(materials_.size(), false);
}

const std::vector<std::shared_ptr<Material>>& Renderer::sharedMaterials() const {
    Resolve();
    if (!materials_.empty()) return materials_;
    const unsigned generation = Material::SharedGeneration();
    const std::string& key = DefaultMaterialKey();
    if (shownGeneration_ != generation || shownKey_ != key || shown_.empty()) {
        shown_.assign(1, DefaultMaterial());
        shownGeneration_ = generation;
        shownKey_ = key;
    }
    return shown_;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // Settles pending names first; otherwise the next read would resolve them and overwrite what
    // is set here.
    Resolve();
    for (auto& material : materials)
        if (!material) material = DefaultMaterial();
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return sharedMaterials().front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    Resolve();
    if (!material) material = DefaultMaterial();
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        owned_.front() = false;
    }
}

void Renderer::MakeOwn(size_t index) {
    Resolve();
    if (materials_.empty()) {
        materials_.push_back(DefaultMaterial());
        owned_.push_back(false);
    }
    // The index must lie within the list; only index 0 may be asked of an empty one, which has
    // just been given the default.
    if (owned_[index]) return;
    auto copy = std::make_shared<Material>(*materials_[index]);
    copy->name += " (Instance)";
    materials_[index] = std::move(copy);
    owned_[index] = true;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    MakeOwn(0);
    for (size_t i = 1; i < materials_.size(); ++i) MakeOwn(i);
    return materials_;
}

Material& Renderer::material() {
    MakeOwn(0);
    return *materials_.front();
}

int Renderer::renderQueue() const { return sharedMaterials().front()->renderQueue; }

Bounds Renderer::WorldBounds(float x0, float y0, float x1, float y1) const {
    const Transform& t = transform();
    const Vector3 corners[4] = {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x1, y0, 0}),
                                t.TransformPoint({x0, y1, 0}), t.TransformPoint({x1, y1, 0})};
    Vector3 lo = corners[0], hi = corners[0];
    // All four corners count, because a rotation can make any of them the outermost: a square from
    // -1 to 1 turned by 45 degrees is about 2.83 wide.
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

}  // namespace engine
