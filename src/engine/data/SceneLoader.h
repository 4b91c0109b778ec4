#pragma once
// Builds scenes and templates from their JSON files.
//
// Scene file:    { "scene": NAME, "objects": [OBJECT...] }
// Template file: { "template": NAME, "root": OBJECT }
// OBJECT:        { "name", "layer" (number or layer name), "active", "position",
//                  "rotation" (Euler [x, y, z]), "scale",
//                  "components": [ { "type": TYPE, "enabled": BOOL, FIELD: VALUE... } ],
//                  "children": [OBJECT...] }
//             or { "template": FILE, and optionally "name", "active", "position",
//                  "rotation", "scale", "layer",
//                  "overrides": { "Path/In/Template#Type": { FIELD: VALUE... } },
//                  "children": [OBJECT...] }   (extra children under the instance root)
// Field values that reference things:
//   { "ref": "Path/To/Object" }           an object of the same file
//   { "ref": "Path/To/Object#Type" }      a component on it
//   { "template": "templates/x.json" }    the root of a template file (or its component)
//   "assets/x.asset.json"                 an asset record (for Asset<T> fields)
// Paths start at a root object's name. Any error stops the load; the message names the
// file, the object path and the field.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/JsonFields.h"

namespace rollway {
class World;
class Scene;
class SceneObject;
}  // namespace rollway

namespace rollway::data {

// Layer names and the pairs of layers that never collide (data/layers.json:
// {"layers": {NAME: NUMBER}, "ignoreCollisions": [[NAME, NAME]...]}).
struct LayerTable {
    std::map<std::string, int> byName;
    std::vector<std::pair<int, int>> ignoredPairs;
    bool Load(const std::string& path, std::string& error);
    // The table of the running build (the last one loaded).
    static LayerTable& InForce();
};

class SceneLoader {
public:
    explicit SceneLoader(World& world) : world_(world) {}

    // The ordered scene list of data/build.json.
    bool LoadBuild(const std::string& buildFile, std::string& error);
    const std::vector<std::string>& ScenePaths() const { return scenes_; }
    // Installs this loader as the world's scene builder and template loader.
    void Install();

    bool BuildScene(const std::string& file, Scene& into, std::string& error);
    // Loads (once) and returns the root of a template file; it lives outside every scene.
    SceneObject* LoadTemplate(const std::string& file, std::string& error);

    LayerTable& Layers() { return layers_; }
    const std::string& LastError() const { return lastError_; }

private:
    World& world_;
    std::vector<std::string> scenes_;
    std::map<std::string, SceneObject*> templates_;
    std::map<std::string, Json> sceneFiles_;  // parsed scene files, by name
    std::vector<std::string> loadingTemplates_;  // guards against a template including itself
    LayerTable layers_;
    std::string lastError_;
};

}  // namespace rollway::data
