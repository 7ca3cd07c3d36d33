/*
 * Reads a template's XML into a tree of nodes with ready-made components, then clones that tree
 * for each instance. ReadNode fills the nodes and gives up on whatever it cannot reproduce;
 * CopyNode walks them in the same parent-first order. Fields that name objects wait in late_ and
 * are set once the whole copy exists. Their object indices are positions in that shared order, so
 * both walks must keep visiting objects alike.
 */
#include "engine/TemplatePrototype.h"

#include <pugixml.hpp>

#include "engine/GameObject.h"
#include "engine/InstanceList.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"

namespace engine {

namespace {
// A prototype is for the small templates copied often; larger ones are built from the file.
constexpr int kMostTemplateDepth = 8;
constexpr size_t kMostTemplateObjects = 64;
}  // namespace

// Defined here because the header only forward-declares Component, and deleting the nodes'
// unique_ptrs needs the complete type.
TemplatePrototype::~TemplatePrototype() = default;

std::unique_ptr<TemplatePrototype> TemplatePrototype::Read(const pugi::xml_node& root, const Locate& locate) {
    std::unique_ptr<TemplatePrototype> prototype(new TemplatePrototype);
    const UnlistedInstances unlisted;
    // A failed read may leave the tree half filled, so the whole prototype is dropped.
    if (!prototype->ReadNode(root, prototype->root_, 0, locate)) return nullptr;
    prototype->cloneName_ = HashedName(prototype->root_.attributes.name + "(Clone)");
    return prototype;
}

bool TemplatePrototype::ReadNode(const pugi::xml_node& xml, Node& node, int depth, const Locate& locate) {
    // Depth starts at 0, so eight levels and 64 objects still pass; the ninth level or the 65th
    // object fails the read.
    if (depth >= kMostTemplateDepth || objects_ >= kMostTemplateObjects) return false;
    // Taken before any child is read, which numbers a parent ahead of its children, as CopyNode
    // pushes them.
    const size_t index = objects_++;
    if (!node.attributes.Read(xml)) return false;
    node.name = HashedName(node.attributes.name);
    for (const pugi::xml_node& child : xml.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view kind = child.name();
        if (kind == "object") {
            // The reference to the new child stays valid during the call, because the recursion
            // grows only the child's own list.
            if (!ReadNode(child, node.children.emplace_back(), depth + 1, locate)) return false;
            continue;
        }
        const TypeInfo* type = ComponentRegistry::Find(kind);
        // Components after a child object are added after it by a build; instances and the
        // transform's own element are left to the build too.
        if (!type || type == &TypeInfo::Of<Transform>() || !node.children.empty()) return false;
        Component& component = *node.components.emplace_back(type->create());
        for (const pugi::xml_attribute& attribute : child.attributes()) {
            const TypeInfo::FieldSetter* setter = type->FindField(attribute.name());
            if (!setter) return false;
            bool names = false;
            // This resolver finds nothing; it only records that the setter asked for an object. A
            // refusal without such a question is a bad value, and the read fails.
            const FieldContext naming{[&names](std::string_view) -> GameObject* {
                names = true;
                return nullptr;
            }};
            if ((*setter)(component, attribute.value(), naming)) continue;
            if (!names) return false;
            // The size is read after emplace_back, so the first component gets 1; index 0 on a
            // copy is its transform.
            late_.push_back({index, node.components.size(), setter, attribute.value(),
                             locate(child, "bad value for " + type->name + "." + attribute.name() + ": \"" +
                                               attribute.value() + "\"; the field keeps its value")});
        }
    }
    return true;
}

GameObject* TemplatePrototype::Copy(Transform* parent) const {
    if (late_.empty()) return CopyNode(root_, parent, cloneName_, nullptr);
    // Names resolve as in a build: against the copy's objects under their template names first.
    std::vector<GameObject*> built;
    built.reserve(objects_);
    // The root keeps its template name until the late fields are set, so that a path naming it can
    // match; the "(Clone)" name follows afterwards.
    GameObject* copy = CopyNode(root_, parent, root_.name, &built);
    const FieldContext context{[&built](std::string_view path) { return SceneLoader::FindBuilt(built, path); }};
    for (const LateField& field : late_) {
        Component& component = *built[field.object]->components()[field.component];
        if (!(*field.setter)(component, field.value, context)) Log::Line(field.failure);
    }
    copy->SetName(cloneName_.text());
    return copy;
}

GameObject* TemplatePrototype::CopyNode(const Node& node, Transform* parent, const HashedName& name,
                                        std::vector<GameObject*>* built) const {
    // Room for the node's components and the transform.
    GameObject* object = GameObject::Create(name, parent ? &parent->gameObject() : nullptr, node.components.size() + 1);
    if (built) built->push_back(object);
    node.attributes.ApplyTo(*object);
    Transform& transform = object->transform();
    for (const auto& component : node.components) object->AdoptClone(*component);
    for (const Node& child : node.children) CopyNode(child, &transform, child.name, built);
    // Deactivated last, after the components and children are in place.
    if (!node.attributes.active) object->SetActive(false);
    return object;
}

}  // namespace engine
