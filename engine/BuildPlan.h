#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/Math.h"
#include "engine/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;

// The objects of a scene or template file read once from its XML: names, transforms, layers and
// flags read, component kinds and field setters looked up. A build walks it in file order and
// makes, sets and reports what a build from the XML does. It holds no objects, so it is kept as
// long as its file's parsed document.
class BuildPlan {
public:
    static constexpr int kLayers = 32;

    struct Field {
        const TypeInfo::FieldSetter* setter = nullptr;
        pugi::xml_attribute attribute;
    };
    struct Component {
        const TypeInfo* type = nullptr;
        std::vector<Field> fields;  // in the file's order
    };
    // What an object's element sets besides what it holds.
    struct Attributes {
        std::string name;
        Vector3 localPosition;
        Vector3 localEulerAngles;
        Vector3 localScale = Vector3::one();
        int layer = 0;
        bool keep = false;
        bool active = true;
        // False when a build would report one of them.
        bool Read(const pugi::xml_node& xml);
        // The transform, layer and keep of a new object; the active flag is set after what it holds.
        void ApplyTo(GameObject& object) const;
    };
    struct Object;
    // What an object holds, in the file's order: a component, a child object or an instance.
    struct Part {
        pugi::xml_node xml;
        enum class Kind { Component, Child, Instance } kind = Kind::Component;
        size_t index = 0;  // in components or children
    };
    struct Object {
        pugi::xml_node xml;
        Attributes attributes;
        std::vector<Part> parts;
        std::vector<Component> components;
        std::vector<Object> children;
    };

    // Reads an element's position, rotation, scale and layer into what it places. A value that does
    // not read goes to `report` and leaves what it would set as it was; false when one went there.
    static bool ReadPlacement(const pugi::xml_node& xml, Transform& transform, int& layer,
                              const std::function<void(const std::string&)>& report);

    // The `object` children of container; null when a build from it would report something of its
    // own (an unknown component or field, a bad transform or layer, objects nested `mostDepth` deep
    // or more than `mostObjects` of them): only the XML build reports.
    static std::unique_ptr<const BuildPlan> Read(const pugi::xml_node& container, int mostDepth, size_t mostObjects);

    const std::vector<Object>& roots() const { return roots_; }

private:
    BuildPlan() = default;
    bool ReadObject(const pugi::xml_node& xml, Object& object, int depth);

    std::vector<Object> roots_;
    int mostDepth_ = 0;
    size_t objectsLeft_ = 0;
};

}  // namespace engine
