/*
 * Reads object elements into a tree that can be built again without looking up kinds and fields
 * anew. Read walks the root objects, and ReadObject fills in each one's attributes and parts and
 * recurses into child objects. The first thing it cannot accept makes false travel up through the
 * recursion, and Read then drops the whole plan. ReadPlacement is the shared reader of transform
 * and layer, and ApplyTo later copies the stored values to a new object.
 */
#include "engine/BuildPlan.h"

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

std::unique_ptr<const BuildPlan> BuildPlan::Read(const pugi::xml_node& container, int mostDepth, size_t mostObjects) {
    std::unique_ptr<BuildPlan> plan(new BuildPlan);
    plan->mostDepth_ = mostDepth;
    plan->objectsLeft_ = mostObjects;
    for (const pugi::xml_node& xml : container.children("object"))
        if (!plan->ReadObject(xml, plan->roots_.emplace_back(), 0)) return nullptr;
    return plan;
}

bool BuildPlan::ReadObject(const pugi::xml_node& xml, Object& object, int depth) {
    // Roots are at depth 0, so a limit of 3 accepts depths 0 to 2. The object count is shared by
    // the whole plan, not restarted for each root.
    if (depth >= mostDepth_ || objectsLeft_ == 0) return false;
    --objectsLeft_;
    object.xml = xml;
    if (!object.attributes.Read(xml)) return false;
    for (const pugi::xml_node& child : xml.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view kind = child.name();
        if (kind == "object") {
            // The part is pushed before the child is added, so the size taken here is the index
            // the child is about to get.
            object.parts.push_back({child, Part::Kind::Child, object.children.size()});
            if (!ReadObject(child, object.children.emplace_back(), depth + 1)) return false;
        } else if (kind == "instance") {
            // An instance keeps only its XML node; its index of 0 refers to nothing.
            object.parts.push_back({child, Part::Kind::Instance, 0});
        } else if (const TypeInfo* type = ComponentRegistry::Find(kind)) {
            object.parts.push_back({child, Part::Kind::Component, object.components.size()});
            Component& component = object.components.emplace_back();
            component.type = type;
            for (const pugi::xml_attribute& attribute : child.attributes()) {
                const TypeInfo::FieldSetter* setter = type->FindField(attribute.name());
                if (!setter) return false;
                component.fields.push_back({setter, attribute});
            }
        } else {
            return false;
        }
    }
    return true;
}

bool BuildPlan::ReadPlacement(const pugi::xml_node& xml, Transform& transform, int& layer,
                              const std::function<void(const std::string&)>& report) {
    bool read = true;
    const FieldContext none;
    for (const char* field : {"position", "rotation", "scale"}) {
        const pugi::xml_attribute attribute = xml.attribute(field);
        // A missing attribute is skipped without a report, leaving the transform's value as it
        // was.
        if (!attribute || (*transform.Type().FindField(field))(transform, attribute.value(), none)) continue;
        report(std::string("bad ") + field + " \"" + attribute.value() + "\"");
        read = false;
    }
    if (const pugi::xml_attribute attribute = xml.attribute("layer")) {
        const int value = attribute.as_int(layer);
        // With 32 layers, 31 is taken, while 32 or -1 is reported and the earlier layer kept.
        if (value >= 0 && value < kLayers) {
            layer = value;
        } else {
            report("layer \"" + std::string(attribute.value()) + "\" is out of 0.." + std::to_string(kLayers - 1) +
                   ", kept " + std::to_string(layer));
            read = false;
        }
    }
    return read;
}

bool BuildPlan::Attributes::Read(const pugi::xml_node& xml) {
    name = xml.attribute("name").as_string("GameObject");
    // A scratch transform, so that values go through the same field setters and absent ones come
    // out at Transform's defaults.
    Transform transform;
    if (!ReadPlacement(xml, transform, layer, [](const std::string&) {})) return false;
    localPosition = transform.localPosition;
    localEulerAngles = transform.localEulerAngles;
    localScale = transform.localScale;
    keep = xml.attribute("keep").as_bool(false);
    active = xml.attribute("active").as_bool(true);
    return true;
}

void BuildPlan::Attributes::ApplyTo(GameObject& object) const {
    Transform& transform = object.transform();
    transform.localPosition = localPosition;
    transform.localEulerAngles = localEulerAngles;
    transform.localScale = localScale;
    object.layer = layer;
    if (keep) KeepAcrossScenes(&object);
}

}  // namespace engine
