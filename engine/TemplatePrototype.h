#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BuildPlan.h"
#include "engine/Math.h"
#include "engine/NameHash.h"
#include "engine/TypeInfo.h"

namespace pugi {
class xml_node;
}

namespace engine {

class Component;
class GameObject;
class Transform;

// A template read once into components outside the world, their fields set, and copied for each
// instance: the copy has the objects, components, values and order a build from the file gives.
// Fields that name other objects are set again on each copy, against the copy and the world.
class TemplatePrototype {
public:
    // The log line of a file position and a message.
    using Locate = std::function<std::string(const pugi::xml_node&, const std::string& message)>;

    // Null when only a build from the file does the template right: it instances other templates,
    // has a component after a child object, is large, or holds anything a build would report.
    static std::unique_ptr<TemplatePrototype> Read(const pugi::xml_node& root, const Locate& locate);
    ~TemplatePrototype();
    TemplatePrototype(const TemplatePrototype&) = delete;
    TemplatePrototype& operator=(const TemplatePrototype&) = delete;

    // Builds the copy under parent, named as the template's root plus "(Clone)"; the caller's
    // BeginBuild and EndBuild bracket it.
    GameObject* Copy(Transform* parent) const;

private:
    struct Node {
        BuildPlan::Attributes attributes;
        HashedName name;  // the attributes' name
        std::vector<std::unique_ptr<Component>> components;
        std::vector<Node> children;
    };
    // A field naming an object: which object (in build order) and component it is on.
    struct LateField {
        size_t object = 0;
        size_t component = 0;
        const TypeInfo::FieldSetter* setter = nullptr;
        std::string value;
        std::string failure;  // the log line when the name does not resolve
    };

    TemplatePrototype() = default;
    bool ReadNode(const pugi::xml_node& xml, Node& node, int depth, const Locate& locate);
    GameObject* CopyNode(const Node& node, Transform* parent, const HashedName& name,
                         std::vector<GameObject*>* built) const;

    Node root_;
    HashedName cloneName_;  // of the copy's root
    std::vector<LateField> late_;
    size_t objects_ = 0;
};

}  // namespace engine
