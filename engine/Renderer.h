#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/InstanceList.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Tintable.h"

namespace engine {

// What sprite renderers and text meshes share: materials, drawing order and world bounds.
// Drawing order: render queue of the first material, then sorting order, then farther z first.
// Every live renderer is listed, for the backend to draw.
class Renderer : public Component, public InstanceList<Renderer>, public Tintable {
public:
    Renderer() = default;
    // A copy shares the original's materials; its own copies are made anew when asked for.
    Renderer(const Renderer& other);
    Renderer& operator=(const Renderer&) = delete;

    // Materials in order; `materials` in scene files, names separated by ';'.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material, shared with other renderers.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of the first material, made from the shared one on first use.
    Material& material();
    // This renderer's own copies of all its materials.
    const std::vector<std::shared_ptr<Material>>& materials();

    int renderQueue() const;
    int sortingOrder = 0;

    // World-space box of what is drawn.
    virtual Bounds bounds() const = 0;
    // The colour of the whole renderer (times its material's colour when drawn) is its tint.

    // The fields every renderer has; called from each renderer class's Describe.
    template <typename T>
    static void DescribeRenderer(TypeBuilder<T>& type) {
        type.Field("enabled", static_cast<EnabledFlag T::*>(&Component::enabled))
            .Field("sortingOrder", static_cast<int T::*>(&Renderer::sortingOrder))
            .Field("materials", static_cast<std::vector<std::string> T::*>(&Renderer::materialNames_))
            .Field("material", static_cast<std::string T::*>(&Renderer::materialName_));
    }

protected:
    // The material used when none is named.
    virtual std::shared_ptr<Material> DefaultMaterial() const;
    // What the default material depends on besides the renderer's class; a change looks it up anew.
    virtual const std::string& DefaultMaterialKey() const;
    // The axis-aligned world box of a local rectangle (x0, y0)-(x1, y1) of this object.
    Bounds WorldBounds(float x0, float y0, float x1, float y1) const;

private:
    void Resolve() const;
    // Replaces a shared material by this renderer's own copy.
    void MakeOwn(size_t index);

    // Names as the scene file gives them; resolved to materials when next read.
    std::vector<std::string> materialNames_;
    std::string materialName_;
    mutable std::vector<std::string> resolvedNames_;
    mutable std::string resolvedName_;
    // Empty: the default material alone.
    mutable std::vector<std::shared_ptr<Material>> materials_;
    mutable std::vector<bool> owned_;
    // The default material alone, as last looked up, with what it was looked up for.
    mutable std::vector<std::shared_ptr<Material>> shown_;
    mutable unsigned shownGeneration_ = 0;
    mutable std::string shownKey_;
};

}  // namespace engine
