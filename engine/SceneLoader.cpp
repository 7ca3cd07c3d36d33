#include "engine/SceneLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace engine {

namespace {

// One parsed file, kept with its text for line numbers.
struct Document {
    std::string label;
    std::string text;
    pugi::xml_document xml;
    bool ok = false;
};

std::shared_ptr<Document> Parse(std::string text, std::string label) {
    auto document = std::make_shared<Document>();
    document->label = std::move(label);
    document->text = std::move(text);
    const pugi::xml_parse_result result =
        document->xml.load_buffer(document->text.data(), document->text.size(), pugi::parse_default);
    if (!result) {
        const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0));
        const auto line =
            1 + std::count(document->text.begin(),
                           document->text.begin() + static_cast<ptrdiff_t>(std::min(offset, document->text.size())),
                           '\n');
        Log::Write(document->label, ":", line, ": ", result.description());
        return document;
    }
    document->ok = true;
    return document;
}

std::map<std::string, std::shared_ptr<Document>, std::less<>>& TemplateCache() {
    static std::map<std::string, std::shared_ptr<Document>, std::less<>> cache;
    return cache;
}

std::shared_ptr<Document> LoadTemplate(std::string_view name) {
    auto& cache = TemplateCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string path = "templates/" + std::string(name);
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Write("Template not found: ", path);
        return nullptr;
    }
    auto document = Parse(std::move(*text), path + ".xml");
    cache[std::string(name)] = document;
    return document;
}

// Builds one file's objects; fields are applied once every object exists, so references may
// point forwards.
class Builder {
public:
    explicit Builder(const Document& document) : document_(document) {}

    GameObject* BuildObject(const pugi::xml_node& node, Transform* parent) {
        GameObject* object = GameObject::Create(node.attribute("name").as_string("GameObject"),
                                                parent ? &parent->gameObject() : nullptr);
        built_.push_back(object);
        ApplyObjectAttributes(node, *object);
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view kind = child.name();
            if (kind == "object") {
                BuildObject(child, &object->transform());
            } else if (kind == "instance") {
                BuildInstance(child, object->transform());
            } else if (const TypeInfo* type = ComponentRegistry::Find(kind)) {
                fields_.push_back({object->AddComponent(*type), child});
            } else {
                Report(child, "unknown component " + std::string(kind));
            }
        }
        if (!node.attribute("active").as_bool(true)) object->SetActive(false);
        return object;
    }

    void ApplyFields() {
        FieldContext context{[this](std::string_view path) { return Resolve(path); }};
        for (const auto& [component, node] : fields_) {
            const TypeInfo& type = component->Type();
            for (const pugi::xml_attribute& attribute : node.attributes()) {
                const TypeInfo::FieldSetter* setter = type.FindField(attribute.name());
                if (!setter) {
                    Report(node, type.name + " has no field " + attribute.name());
                } else if (!(*setter)(*component, attribute.value(), context)) {
                    Report(node,
                           "bad value for " + type.name + "." + attribute.name() + ": \"" + attribute.value() + "\"");
                }
            }
        }
        fields_.clear();
    }

private:
    void ApplyObjectAttributes(const pugi::xml_node& node, GameObject& object) {
        FieldContext none;
        Transform& transform = object.transform();
        static const char* const kTransformFields[] = {"position", "rotation", "scale"};
        for (const char* field : kTransformFields) {
            const pugi::xml_attribute attribute = node.attribute(field);
            if (!attribute) continue;
            if (!(*transform.Type().FindField(field))(transform, attribute.value(), none))
                Report(node, std::string("bad ") + field + " \"" + attribute.value() + "\"");
        }
        object.layer = node.attribute("layer").as_int(object.layer);
        if (node.attribute("keep").as_bool(false)) KeepAcrossScenes(&object);
    }

    void BuildInstance(const pugi::xml_node& node, Transform& parent) {
        const std::string name = node.attribute("template").as_string();
        std::shared_ptr<Document> document = LoadTemplate(name);
        const pugi::xml_node root =
            document && document->ok ? document->xml.child("template").child("object") : pugi::xml_node();
        if (!root) {
            Report(node, "template \"" + name + "\" is missing or empty");
            return;
        }
        Builder inner(*document);
        GameObject* object = inner.BuildObject(root, &parent);
        inner.ApplyFields();
        if (const pugi::xml_attribute rename = node.attribute("name")) object->SetName(rename.value());
        ApplyObjectAttributes(node, *object);
        if (const pugi::xml_attribute active = node.attribute("active")) object->SetActive(active.as_bool(true));
        built_.insert(built_.end(), inner.built_.begin(), inner.built_.end());
    }

    GameObject* Resolve(std::string_view path) {
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        GameObject* base = nullptr;
        for (GameObject* object : built_) {
            if (object->name() == first) {
                base = object;
                break;
            }
        }
        if (!base) base = World::Current().FindAny(first);
        if (!base || slash == std::string_view::npos) return base;
        Transform* found = base->transform().Find(path.substr(slash + 1));
        return found ? &found->gameObject() : nullptr;
    }

    void Report(const pugi::xml_node& node, const std::string& message) const {
        const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(node.offset_debug(), 0));
        const auto end = document_.text.begin() + static_cast<ptrdiff_t>(std::min(offset, document_.text.size()));
        Log::Write(document_.label, ":", 1 + std::count(document_.text.begin(), end, '\n'), ": ", message);
    }

    const Document& document_;
    std::vector<GameObject*> built_;
    std::vector<std::pair<Component*, pugi::xml_node>> fields_;
};

GameObject* BuildDocument(const Document& document, const char* rootName, Transform* parent) {
    const pugi::xml_node root = document.xml.child(rootName);
    if (!root) {
        Log::Write(document.label, ": no <", rootName, "> element");
        return nullptr;
    }
    World& world = World::Current();
    world.BeginBuild();
    Builder builder(document);
    GameObject* first = nullptr;
    for (const pugi::xml_node& node : root.children("object")) {
        GameObject* object = builder.BuildObject(node, parent);
        if (!first) first = object;
    }
    builder.ApplyFields();
    world.EndBuild();
    return first;
}

}  // namespace

bool SceneLoader::BuildScene(std::string_view name) {
    const std::string path = "scenes/" + std::string(name);
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        Log::Write("Scene not found: ", path, ".xml");
        return false;
    }
    auto document = Parse(std::move(*text), path + ".xml");
    if (!document->ok) return false;
    BuildDocument(*document, "scene", nullptr);
    return true;
}

GameObject* SceneLoader::BuildFromText(std::string_view text, std::string_view fileLabel, Transform* parent) {
    auto document = Parse(std::string(text), std::string(fileLabel));
    if (!document->ok) return nullptr;
    const char* root = document->xml.child("template") ? "template" : "scene";
    return BuildDocument(*document, root, parent);
}

GameObject* SceneLoader::InstantiateTemplate(std::string_view name, Vector3 position, Vector3 eulerAngles,
                                             Transform* parent) {
    std::shared_ptr<Document> document = LoadTemplate(name);
    if (!document || !document->ok) return nullptr;
    World& world = World::Current();
    world.BeginBuild();
    GameObject* object = nullptr;
    if (const pugi::xml_node root = document->xml.child("template").child("object")) {
        Builder builder(*document);
        object = builder.BuildObject(root, parent);
        builder.ApplyFields();
        object->SetName(object->name() + "(Clone)");
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(eulerAngles);
    } else {
        Log::Write(document->label, ": no <template><object> element");
    }
    world.EndBuild();
    return object;
}

void SceneLoader::ForgetTemplates() { TemplateCache().clear(); }

}  // namespace engine
