/*
 * Builds game objects from scene and template XML. Text is loaded and parsed into a Document,
 * which is kept while its file is unchanged; a Builder then creates the objects, either from the
 * XML or from a BuildPlan read from it, and queues the component fields. ApplyFields sets them
 * after the file's objects have been created, so a field can name an object that comes later.
 * Instances run an inner Builder on the template's document and share one BuildBudget with the
 * outer one. InstantiateTemplate places a single template, by copying a TemplatePrototype where
 * there is one.
 */
#include "engine/SceneLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/BuildPlan.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NameHash.h"
#include "engine/Resources.h"
#include "engine/SceneInventory.h"
#include "engine/TemplatePrototype.h"
#include "engine/World.h"

namespace engine {

namespace {

// Bounds of what one build takes from its files: the game's scenes hold a few hundred objects a
// few levels deep, and no template instances another.
constexpr int kMostDepth = 32;
constexpr size_t kMostObjects = 20000;
constexpr size_t kMostSceneFileBytes = 8u << 20;

// One parsed file, kept with its text for line numbers.
struct Document {
    std::string label;
    std::string text;
    pugi::xml_document xml;
    bool ok = false;
    // A template's copy source, read at its first instance; null when it is built from the file.
    std::unique_ptr<TemplatePrototype> prototype;
    bool prototypeRead = false;
    // The objects of one container element read for builds, once; null when only a build from the
    // XML does it right. Kept files only: a text built once is not worth the reading.
    std::unique_ptr<const BuildPlan> plan;
    // The element plan was read from. It tells a plan not read yet from one read with a null
    // result, so PlanOf does not try a fruitless reading again.
    pugi::xml_node planned;
};

// The plan of a kept file's container element, read at its first build.
const BuildPlan* PlanOf(Document& document, const pugi::xml_node& container) {
    if (document.planned != container) {
        document.planned = container;
        document.plan = BuildPlan::Read(container, kMostDepth, kMostObjects);
    }
    return document.plan.get();
}

// "file:line: message" for a node of the document.
std::string Located(const Document& document, const pugi::xml_node& node, const std::string& message) {
    const auto offset = static_cast<size_t>(std::max<ptrdiff_t>(node.offset_debug(), 0));
    const auto end = document.text.begin() + static_cast<ptrdiff_t>(std::min(offset, document.text.size()));
    return document.label + ":" + std::to_string(1 + std::count(document.text.begin(), end, '\n')) + ": " + message;
}

// The result is not null even on failure: a text that is too large or malformed gives a document
// with ok false, its reason already logged, and callers test ok.
std::shared_ptr<Document> Parse(std::string text, std::string label) {
    auto document = std::make_shared<Document>();
    document->label = std::move(label);
    if (text.size() > kMostSceneFileBytes) {
        Log::Write(document->label, ": ", text.size(), " bytes, more than a scene or template ever takes; not read");
        return document;
    }
    // Kept beside the XML because load_buffer parses a copy, which leaves this text unaltered for
    // Located to count lines in.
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

using TemplateDocuments = std::unordered_map<std::string, std::shared_ptr<Document>, NameHash, std::equal_to<>>;

TemplateDocuments& TemplateCache() {
    static TemplateDocuments cache;
    return cache;
}

// Files that parsed, by path, kept while they stay as read: scenes, and templates past ForgetTemplates.
struct ParsedFile {
    Resources::TextStamp source;
    std::shared_ptr<Document> document;
};

std::map<std::string, ParsedFile, std::less<>>& ParsedFiles() {
    static std::map<std::string, ParsedFile, std::less<>> parsed;
    return parsed;
}

// The parsed file at path (without its ending); null when it is missing.
std::shared_ptr<Document> ParseFile(const std::string& path) {
    // An unchanged file gives the same Document again, with any plan and copy source already read
    // into it. A file that fails to parse is not kept, so the next call reads it and logs its
    // error again.
    auto& parsed = ParsedFiles();
    if (auto it = parsed.find(path); it != parsed.end() && Resources::StillCurrent(it->second.source))
        return it->second.document;
    Resources::TextStamp source;
    std::optional<std::string> text = Resources::LoadText(path, source);
    if (!text) {
        parsed.erase(path);
        return nullptr;
    }
    auto document = Parse(std::move(*text), path + ".xml");
    if (document->ok)
        parsed.insert_or_assign(path, ParsedFile{std::move(source), document});
    else
        parsed.erase(path);
    return document;
}

std::shared_ptr<Document> LoadTemplate(std::string_view name) {
    auto& cache = TemplateCache();
    // A cached template is returned without a look at its file until ForgetTemplates. One that
    // failed to parse is cached as well, so its parse error is not logged at every use; a missing
    // one is not cached and is searched for again each time.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string path = "templates/" + std::string(name);
    auto document = ParseFile(path);
    if (!document) {
        Log::Write("Template not found: ", path);
        return nullptr;
    }
    cache[std::string(name)] = document;
    return document;
}

// What one build has taken so far, shared by the files it reaches through instances.
struct BuildBudget {
    std::vector<std::string> templates;  // being built, outermost first
    size_t objects = 0;
    bool countReported = false;
};

// Builds one file's objects; fields are applied once every object exists, so references may
// point forwards.
class Builder {
public:
    Builder(const Document& document, BuildBudget& budget) : document_(document), budget_(budget) {}

    // Null when the object is past the depth or count bounds; it is left out with its children.
    GameObject* BuildObject(const pugi::xml_node& node, Transform* parent, int depth) {
        const std::string name = node.attribute("name").as_string("GameObject");
        GameObject* object = Create(node, name, parent, depth);
        if (!object) return nullptr;
        ApplyObjectAttributes(node, *object);
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view kind = child.name();
            if (kind == "object") {
                BuildObject(child, &object->transform(), depth + 1);
            } else if (kind == "instance") {
                BuildInstance(child, object->transform(), depth + 1);
            } else if (const TypeInfo* type = ComponentRegistry::Find(kind)) {
                fields_.push_back({object->AddComponent(*type), child, nullptr});
            } else {
                Report(child, "unknown component " + std::string(kind));
            }
        }
        // Done last, so that SetActive acts on an object that already has its children and
        // components.
        if (!node.attribute("active").as_bool(true)) object->SetActive(false);
        return object;
    }

    // The same build from what the plan read of the file.
    GameObject* BuildObject(const BuildPlan::Object& planned, Transform* parent, int depth) {
        GameObject* object = Create(planned.xml, planned.attributes.name, parent, depth);
        if (!object) return nullptr;
        planned.attributes.ApplyTo(*object);
        Transform& transform = object->transform();
        // Parts keep their order across children, instances and components; index picks the entry
        // in the array of its kind. An instance carries no planned objects here and is built from
        // its XML element.
        for (const BuildPlan::Part& part : planned.parts) {
            switch (part.kind) {
                case BuildPlan::Part::Kind::Child:
                    BuildObject(planned.children[part.index], &transform, depth + 1);
                    break;
                case BuildPlan::Part::Kind::Instance: BuildInstance(part.xml, transform, depth + 1); break;
                case BuildPlan::Part::Kind::Component: {
                    const BuildPlan::Component& component = planned.components[part.index];
                    // The pointer leads into the plan, which must stay alive until ApplyFields has
                    // run.
                    fields_.push_back({object->AddComponent(*component.type), part.xml, &component.fields});
                    break;
                }
            }
        }
        if (!planned.attributes.active) object->SetActive(false);
        return object;
    }

    void ApplyFields() {
        // Setters look up object paths through Resolve, which searches this builder's objects
        // first and then the world.
        FieldContext context{[this](std::string_view path) { return Resolve(path); }};
        for (const PendingFields& pending : fields_) {
            // The plan already holds the setters, so only the values are applied; without a plan
            // each attribute name is looked up and an unknown one reported.
            if (pending.planned) {
                for (const BuildPlan::Field& field : *pending.planned)
                    ApplyField(*pending.component, pending.node, *field.setter, field.attribute, context);
                continue;
            }
            const TypeInfo& type = pending.component->Type();
            for (const pugi::xml_attribute& attribute : pending.node.attributes()) {
                if (const TypeInfo::FieldSetter* setter = type.FindField(attribute.name()))
                    ApplyField(*pending.component, pending.node, *setter, attribute, context);
                else
                    Report(pending.node, type.name + " has no field " + attribute.name());
            }
        }
        fields_.clear();
    }

private:
    // A component's element, and its fields as the plan looked them up (null: from the XML).
    struct PendingFields {
        Component* component;
        pugi::xml_node node;
        const std::vector<BuildPlan::Field>* planned;
    };

    // The object within the depth and count bounds, else null with the bound reported.
    GameObject* Create(const pugi::xml_node& node, const std::string& name, Transform* parent, int depth) {
        // Roots have depth 0, so depths 0 to 31 are built. The bound also covers chains of
        // templates, as BuildInstance passes the depth on.
        if (depth >= kMostDepth) {
            Report(node, "object \"" + name + "\" is nested deeper than " + std::to_string(kMostDepth) +
                             " levels; it is left out with what it holds");
            return nullptr;
        }
        // The budget is shared with inner builders, so the count covers the whole build and its
        // message appears once.
        if (budget_.objects >= kMostObjects) {
            if (!budget_.countReported)
                Report(node, "more than " + std::to_string(kMostObjects) + " objects; the rest is left out");
            budget_.countReported = true;
            return nullptr;
        }
        ++budget_.objects;
        GameObject* object = GameObject::Create(name, parent ? &parent->gameObject() : nullptr);
        // In creation order, parents before children; FindBuilt takes the first match.
        built_.push_back(object);
        return object;
    }

    void ApplyField(Component& component, const pugi::xml_node& node, const TypeInfo::FieldSetter& setter,
                    const pugi::xml_attribute& attribute, const FieldContext& context) const {
        if (setter(component, attribute.value(), context)) return;
        const TypeInfo& type = component.Type();
        Report(node, "bad value for " + type.name + "." + attribute.name() + ": \"" + attribute.value() +
                         "\"; the field keeps its value");
    }

    void ApplyObjectAttributes(const pugi::xml_node& node, GameObject& object) {
        BuildPlan::ReadPlacement(node, object.transform(), object.layer,
                                 [this, &node](const std::string& message) { Report(node, message); });
        if (node.attribute("keep").as_bool(false)) KeepAcrossScenes(&object);
    }

    void BuildInstance(const pugi::xml_node& node, Transform& parent, int depth) {
        const std::string name = node.attribute("template").as_string();
        auto& open = budget_.templates;
        // The open list holds the templates being built around this one: with A > B open, an
        // instance of A inside B is refused here instead of nesting until the depth bound.
        if (std::find(open.begin(), open.end(), name) != open.end()) {
            std::string chain;
            for (const std::string& outer : open) chain += outer + " > ";
            Report(node, "template \"" + name + "\" instances itself (" + chain + name + "); left out");
            return;
        }
        std::shared_ptr<Document> document = LoadTemplate(name);
        const pugi::xml_node container = document && document->ok ? document->xml.child("template") : pugi::xml_node();
        const pugi::xml_node root = container.child("object");
        if (!root) {
            Report(node, "template \"" + name + "\" is missing or empty");
            return;
        }
        open.push_back(name);
        // The inner builder reports against the template's file and resolves names among the
        // template's own objects first, so a name shared by two instances means each one's own
        // part.
        Builder inner(*document, budget_);
        const BuildPlan* plan = PlanOf(*document, container);
        GameObject* object =
            plan ? inner.BuildObject(plan->roots().front(), &parent, depth) : inner.BuildObject(root, &parent, depth);
        // Applied before the rename below, so fields that name the template's root find it under
        // the name in its file.
        inner.ApplyFields();
        open.pop_back();
        // Handed over so that the outer file's fields can name objects inside the instance.
        built_.insert(built_.end(), inner.built_.begin(), inner.built_.end());
        if (!object) return;
        if (const pugi::xml_attribute rename = node.attribute("name")) object->SetName(rename.value());
        ApplyObjectAttributes(node, *object);
        // Without the attribute the state set by the template stands; a default of true would
        // switch on a root the template left inactive.
        if (const pugi::xml_attribute active = node.attribute("active")) object->SetActive(active.as_bool(true));
    }

    GameObject* Resolve(std::string_view path) { return SceneLoader::FindBuilt(built_, path); }

    void Report(const pugi::xml_node& node, const std::string& message) const {
        Log::Line(Located(document_, node, message));
    }

    const Document& document_;
    BuildBudget& budget_;
    std::vector<GameObject*> built_;
    std::vector<PendingFields> fields_;
};

// Kept files are built from their plan when they have one.
GameObject* BuildDocument(Document& document, const char* rootName, Transform* parent, bool kept) {
    const pugi::xml_node root = document.xml.child(rootName);
    if (!root) {
        Log::Write(document.label, ": no <", rootName, "> element");
        return nullptr;
    }
    World& world = World::Current();
    // BeginBuild and EndBuild enclose both creation and fields. The early return above comes
    // before the pair opens, so the calls stay balanced.
    world.BeginBuild();
    BuildBudget budget;
    Builder builder(document, budget);
    GameObject* first = nullptr;
    // The result is the first root that was built; one left out as null does not count.
    const auto keepFirst = [&first](GameObject* object) {
        if (!first) first = object;
    };
    if (const BuildPlan* plan = kept ? PlanOf(document, root) : nullptr) {
        for (const BuildPlan::Object& planned : plan->roots()) keepFirst(builder.BuildObject(planned, parent, 0));
    } else {
        for (const pugi::xml_node& node : root.children("object")) keepFirst(builder.BuildObject(node, parent, 0));
    }
    builder.ApplyFields();
    world.EndBuild();
    return first;
}

}  // namespace

bool SceneLoader::BuildScene(std::string_view name) {
    // Lives through the whole function, so the checks of the scene, template and inventory files
    // read each folder's state once.
    const Resources::FolderLook look;
    const std::string path = "scenes/" + std::string(name);
    auto document = ParseFile(path);
    if (!document) {
        Log::Write("Scene not found: ", path, ".xml");
        return false;
    }
    // Parse has already logged the reason.
    if (!document->ok) return false;
    BuildDocument(*document, "scene", nullptr, true);
    // After the build, because it looks for the objects in the world. What it finds lacking is
    // logged and does not change the result.
    SceneInventory::CheckBuilt(name);
    return true;
}

GameObject* SceneLoader::BuildFromText(std::string_view text, std::string_view fileLabel, Transform* parent) {
    auto document = Parse(std::string(text), std::string(fileLabel));
    if (!document->ok) return nullptr;
    // With neither root present the name "scene" is tried, and BuildDocument logs that it is
    // absent.
    const char* root = document->xml.child("template") ? "template" : "scene";
    return BuildDocument(*document, root, parent, false);
}

GameObject* SceneLoader::FindBuilt(const std::vector<GameObject*>& built, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    GameObject* base = nullptr;
    // Objects of this build come first, so a name that also exists elsewhere in the world still
    // means the one built here. With duplicate names the earliest in the list wins.
    for (GameObject* object : built) {
        if (object->name() == first) {
            base = object;
            break;
        }
    }
    if (!base) base = World::Current().FindAny(first);
    if (!base || slash == std::string_view::npos) return base;
    // For "Panel/Title/Icon" the base is Panel and "Title/Icon" is searched from it. If nothing is
    // found the result is null; a second Panel is not tried.
    Transform* found = base->transform().Find(path.substr(slash + 1));
    return found ? &found->gameObject() : nullptr;
}

GameObject* SceneLoader::InstantiateTemplate(std::string_view name, Vector3 position, Vector3 eulerAngles,
                                             Transform* parent) {
    std::shared_ptr<Document> document = LoadTemplate(name);
    if (!document || !document->ok) return nullptr;
    // A template read into a copy source needs no look at its file again.
    pugi::xml_node container;
    pugi::xml_node root;
    if (!document->prototype) {
        container = document->xml.child("template");
        root = container.child("object");
        if (root && !document->prototypeRead) {
            // Set even if Read gives no copy source, so a template that has none is tried once and
            // goes through a Builder from then on.
            document->prototypeRead = true;
            document->prototype = TemplatePrototype::Read(
                root, [&document = *document](const pugi::xml_node& node, const std::string& message) {
                    return Located(document, node, message);
                });
        }
    }
    World& world = World::Current();
    world.BeginBuild();
    GameObject* object = nullptr;
    if (document->prototype) {
        object = document->prototype->Copy(parent);
        // Set after the copy, so the caller's placement replaces the one from the template.
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(eulerAngles);
    } else if (root) {
        // The template's own name opens the list, so an instance of it inside its own file is
        // refused by BuildInstance.
        BuildBudget budget{{std::string(name)}};
        Builder builder(*document, budget);
        const BuildPlan* plan = PlanOf(*document, container);
        object = plan ? builder.BuildObject(plan->roots().front(), parent, 0) : builder.BuildObject(root, parent, 0);
        builder.ApplyFields();
        if (object) {
            // Renamed after ApplyFields, so references to the root by its name in the file still
            // resolve.
            object->SetName(object->name() + "(Clone)");
            object->transform().SetPosition(position);
            object->transform().SetEulerAngles(eulerAngles);
        }
    } else {
        // Control still reaches EndBuild, and the result is null.
        Log::Write(document->label, ": no <template><object> element");
    }
    world.EndBuild();
    return object;
}

// The next use of each template goes through ParseFile again, which picks up a changed file but
// returns the kept Document, plan and copy source when nothing changed.
void SceneLoader::ForgetTemplates() {
    // A copy source stays with its parsed file: it holds no object of the world, and its clips
    // are looked up again for each loading generation.
    TemplateCache().clear();
}

}  // namespace engine
