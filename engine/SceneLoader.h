#pragma once

#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;

// Builds objects from scene and template files (assets/scenes/<name>.xml, assets/templates/<name>.xml):
//   <scene> <object name=".." active="true" layer="0" position="x y z" rotation=".." scale="..">
//             <SpriteRenderer sprite="gem_red"/>  <InGameManager moves="20"/>  <object ...>...</object>
//             <instance template="Loptica" name=".." position=".."/> </object> </scene>
// Each element inside an object is a component named by its class, its attributes are fields.
// A malformed entry is logged with its file and line and skipped; the rest is built.
class SceneLoader {
public:
    static bool BuildScene(std::string_view name);
    static GameObject* InstantiateTemplate(std::string_view name, Vector3 position, Vector3 eulerAngles,
                                           Transform* parent);
    // Builds the objects of one document's text; returns the first root (tests, tools).
    static GameObject* BuildFromText(std::string_view text, std::string_view fileLabel, Transform* parent = nullptr);
    // An object named by a file's field: by path from the first of `built` with the path's first
    // name, else from the first object of the world with it.
    static GameObject* FindBuilt(const std::vector<GameObject*>& built, std::string_view path);
    // Drops cached templates; one whose file is unchanged since it was read is not parsed again,
    // and keeps the copy source read from it.
    static void ForgetTemplates();
};

}  // namespace engine
