/*
 * Builds scenes and templates from JSON files and keeps the table that maps layer names to
 * numbers. LoadBuild takes the scene list and the layer file, then Install gives the World a
 * callback that runs BuildScene for a scene index. BuildScene and LoadTemplate each hand one file
 * to a FileBuild, which creates objects depth first, reads component fields through
 * JsonFieldReader and queues the path references it meets. The queue is settled once the file's
 * last object exists, and scene objects are activated after that. Templates stay in the World's
 * template scene, are cached by file name and are cloned for instances.
 */
#include "engine/data/SceneLoader.h"

#include <algorithm>

#include "engine/scene/SceneAccess.h"
#include "engine/scene/World.h"
#include "engine/storage/JsonText.h"
#include "platform/ComponentTypes.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Physics.h"

namespace rollway::data {

using detail::SceneAccess;

namespace {

// On success out is a JSON object, so callers can look up keys without testing for that; a file
// holding just [1, 2] parses but is refused. Errors start with the relative name, the one used in
// the data.
bool ReadJsonFile(const std::string& relative, Json& out, std::string& error) {
    if (auto why = NotARegularFile(ContentPath(relative))) {
        error = relative + ": " + *why;
        return false;
    }
    auto text = ReadWholeFile(ContentPath(relative));
    if (!text) {
        error = relative + ": file not found (looked in " + ContentRoot() + ")";
        return false;
    }
    if (!storage::ParseJsonText(*text, out, error)) {
        error = relative + ": " + error;
        return false;
    }
    if (!out.is_object()) {
        error = relative + ": expected a JSON object at the top";
        return false;
    }
    return true;
}

// Builds the objects of one file and resolves the references between them.
class FileBuild final : public RefResolver {
public:
    FileBuild(World& world, SceneLoader& loader, std::string file, Scene& scene)
        : world_(world), loader_(loader), file_(std::move(file)), scene_(scene) {}

    // Called back by JsonFieldReader while LoadFields runs. A "ref" can name an object further
    // down the file, so it is queued; a "template" can be settled at once, because LoadTemplate
    // returns a finished tree. The size test refuses an object that carries an extra key beside
    // either one.
    bool Resolve(RefBase& ref, const RefTypeInfo& type, const Json& value, std::string& error) override {
        if (value.is_object() && value.size() == 1 && value.contains("ref") && value["ref"].is_string()) {
            // Keeps the address of the field, so the component must stay where it is until
            // ResolvePending. The context is copied because currentContext_ will have moved on to
            // another component by the time a bad path is found.
            pending_.push_back(Pending{&ref, &type, value["ref"].get<std::string>(), currentContext_});
            return true;
        }
        if (value.is_object() && value.size() == 1 && value.contains("template") && value["template"].is_string()) {
            std::string path = value["template"].get<std::string>();
            std::string err;
            SceneObject* root = loader_.LoadTemplate(path, err);
            if (!root) {
                error = err;
                return false;
            }
            // No type name is passed, so a component field takes the first component on the
            // template's root that fits it.
            return Point(ref, type, *root, "", error, "template \"" + path + "\"");
        }
        error = "expected {\"ref\": \"Path#Type\"}, {\"template\": FILE} or null";
        return false;
    }

    // Builds one object spec under parent (null: a root of this file).
    SceneObject* BuildObject(const Json& spec, Transform* parent, std::string& error) {
        if (!spec.is_object()) {
            error = file_ + ": expected an object description";
            return nullptr;
        }
        return spec.contains("template") ? BuildInstance(spec, parent, error) : BuildPlain(spec, parent, error);
    }

    // Must run after the last BuildObject of the file, when the objects a path can name exist. It
    // stops at the first reference that fails and clears the queue only on full success.
    bool ResolvePending(std::string& error) {
        for (const Pending& p : pending_) {
            std::string path = p.path, type;
            // "Board/Slot#Tower" splits into path "Board/Slot" and type "Tower". Without a '#', or
            // with nothing after it, type stays empty and Point chooses by the field's type alone.
            size_t hash = path.find('#');
            if (hash != std::string::npos) {
                type = path.substr(hash + 1);
                path = path.substr(0, hash);
            }
            SceneObject* target = FindByPath(path);
            if (!target) {
                error = p.context + ": reference \"" + p.path + "\": no object at that path";
                return false;
            }
            std::string err;
            if (!Point(*p.ref, *p.type, *target, type, err, "\"" + p.path + "\"")) {
                error = p.context + ": " + err;
                return false;
            }
        }
        pending_.clear();
        return true;
    }

    const std::vector<SceneObject*>& Roots() const { return roots_; }

private:
    // A path reference waiting for its target: the field to set, what that field accepts, the path
    // as written and the component to name in an error.
    struct Pending {
        RefBase* ref;
        const RefTypeInfo* type;
        std::string path;
        std::string context;
    };

    // Sets ref to the target object or to one of its components, depending on what the field
    // holds. With a type name, the first component of that name decides the result; without one,
    // the first component that fits is taken, so the order of components matters.
    bool Point(RefBase& ref, const RefTypeInfo& info, SceneObject& target, const std::string& typeName,
               std::string& error, const std::string& what) {
        if (info.targetsObject) {
            if (!typeName.empty()) {
                error = "reference " + what + " names a component but the field holds an object";
                return false;
            }
            ref.Reset(target.GetLifeToken());
            return true;
        }
        for (const auto& c : target.Components()) {
            if (!typeName.empty() && typeName != c->TypeName()) continue;
            if (void* p = info.fromComponent(c.get())) {
                // The cast from void* holds only if fromComponent hands back a Component pointer;
                // the address of any other base would be misread here.
                ref.Reset(static_cast<Component*>(p)->GetLifeToken());
                return true;
            }
            // The named component was found but does not fit the field. Stopping here gives a more
            // exact message than going on to "no component".
            if (!typeName.empty()) {
                error = "reference " + what + ": component " + typeName + " is not of the field's type";
                return false;
            }
        }
        error = "reference " + what + ": " +
                (typeName.empty() ? std::string("no component of the field's type") : "no component " + typeName) +
                " on object " + target.Path();
        return false;
    }

    // Searches this file's roots only, so equal names in other files of the same scene cannot
    // match. "Board/Slot" looks for a root called Board and then for Slot below it. If that root
    // has no Slot, a later root also called Board is tried.
    SceneObject* FindByPath(const std::string& path) {
        size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        for (SceneObject* r : roots_) {
            if (r->Name() != first) continue;
            if (slash == std::string::npos) return r;
            if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->Object();
        }
        return nullptr;
    }

    // Gives the path of an object that is not created yet, for error messages: parent "Board" and
    // name "Slot" give "Board/Slot".
    std::string ObjectPath(Transform* parent, const std::string& name) const {
        return parent ? parent->Object().Path() + "/" + name : name;
    }

    // The object's "name", or the fallback when it has none.
    bool ReadName(const Json& spec, const std::string& fallback, std::string& name, Transform* parent,
                  std::string& error) {
        // A plain object falls back to "Object" and an instance to the name of its template's
        // root. If the name has the wrong type, the fallback stands in for it in the error's path.
        auto it = spec.find("name");
        if (it == spec.end()) {
            name = fallback;
            return true;
        }
        if (!it->is_string()) {
            error = file_ + ": " + ObjectPath(parent, fallback) + ".name: expected a string";
            return false;
        }
        name = it->get<std::string>();
        return true;
    }

    // Numbers must be whole and within 0 to 31, the bits Layers::Mask can set. Names come from the
    // loader's own table, so LoadBuild must have read the layer file before a scene uses them.
    bool ReadLayer(const Json& v, int& layer, std::string& error, const std::string& where) {
        if (v.is_number_integer()) {
            int64_t l = v.get<int64_t>();
            if (l < 0 || l > 31) {
                error = where + ".layer: layer " + std::to_string(l) + " out of range [0, 31]";
                return false;
            }
            layer = static_cast<int>(l);
            return true;
        }
        if (v.is_string()) {
            auto it = loader_.Layers().byName.find(v.get<std::string>());
            if (it == loader_.Layers().byName.end()) {
                error = where + ".layer: unknown layer \"" + v.get<std::string>() + "\"";
                return false;
            }
            layer = it->second;
            return true;
        }
        error = where + ".layer: expected a layer number or name";
        return false;
    }

    // Writes out only when all three entries are numbers, so a failed read leaves it unchanged.
    bool ReadVector(const Json& v, Vector3& out, std::string& error, const std::string& where) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            error = where + ": expected [x, y, z]";
            return false;
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }

    // Name, active flag, layer and transform of an object spec.
    bool ApplyObjectProperties(const Json& spec, SceneObject& o, std::string& error, const std::string& where) {
        // Keys that are absent change nothing. That lets the same code serve new objects,
        // instances and "#Object" overrides: an instance giving only "position" keeps its
        // template's layer, rotation and scale. The name is left to the callers.
        if (spec.contains("active")) {
            if (!spec["active"].is_boolean()) {
                error = where + ".active: expected a boolean";
                return false;
            }
            SceneAccess::SetActiveSelfRaw(o, spec["active"].get<bool>());
        }
        if (spec.contains("layer")) {
            int layer = 0;
            if (!ReadLayer(spec["layer"], layer, error, where)) return false;
            o.SetLayer(layer);
        }
        Vector3 v;
        if (spec.contains("position")) {
            if (!ReadVector(spec["position"], v, error, where + ".position")) return false;
            o.GetTransform().SetLocalPosition(v);
        }
        if (spec.contains("rotation")) {
            if (!ReadVector(spec["rotation"], v, error, where + ".rotation")) return false;
            o.GetTransform().SetLocalRotation(Quaternion::Euler(v));
        }
        if (spec.contains("scale")) {
            if (!ReadVector(spec["scale"], v, error, where + ".scale")) return false;
            o.GetTransform().SetLocalScale(v);
        }
        return true;
    }

    // Reads strictly: a member that no field consumed is an error, apart from "type" and
    // "enabled", which describe the entry rather than the component's own fields.
    bool LoadFields(Component& c, const Json& fields, const std::string& context, std::string& error) {
        // Set before the fields are visited, since Resolve copies it into the references it queues
        // during the visit.
        currentContext_ = context;
        JsonFieldReader r(fields, /*strict=*/true, this, context);
        r.IgnoreMember("type");
        r.IgnoreMember("enabled");
        c.VisitFields(r);
        // Leftover members are checked only after a successful read, so the first error is the one
        // reported. The second Failed test picks up what this check finds.
        if (!r.Failed()) r.CheckAllConsumed();
        if (r.Failed()) {
            error = r.Error();
            return false;
        }
        if (fields.contains("enabled")) {
            if (!fields["enabled"].is_boolean()) {
                error = context + ".enabled: expected a boolean";
                return false;
            }
            SceneAccess::SetEnabledRaw(c, fields["enabled"].get<bool>());
        }
        return true;
    }

    // A root goes into two lists: the scene's, and this build's own for FindByPath. They differ
    // because the template scene gathers the roots of many files.
    void Attach(SceneObject& o, Transform* parent) {
        if (parent) SceneAccess::AttachChild(*parent, o.GetTransform());
        else {
            scene_.MutableRoots().push_back(&o);
            roots_.push_back(&o);
        }
    }

    // Builds children in file order, each with its whole subtree before the next. The first
    // failure ends the build of the file.
    bool BuildChildren(const Json& spec, SceneObject& o, std::string& error, const std::string& where) {
        if (!spec.contains("children")) return true;
        if (!spec["children"].is_array()) {
            error = where + ".children: expected an array";
            return false;
        }
        for (const Json& child : spec["children"])
            if (!BuildObject(child, &o.GetTransform(), error)) return false;
        return true;
    }

    // Creates an object from its own description. Keys are checked before anything is created, so
    // a misspelt key leaves no object behind.
    SceneObject* BuildPlain(const Json& spec, Transform* parent, std::string& error) {
        static const char* kKeys[] = {"name", "layer", "active", "position", "rotation", "scale", "components", "children"};
        std::string name;
        if (!ReadName(spec, "Object", name, parent, error)) return nullptr;
        std::string where = file_ + ": " + ObjectPath(parent, name);
        for (auto it = spec.begin(); it != spec.end(); ++it)
            if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) {
                error = where + ": unknown key \"" + it.key() + "\"";
                return nullptr;
            }
        SceneObject& o = world_.CreateDetachedObject(name, &scene_);
        if (&scene_ == &world_.TemplateScene()) SceneAccess::MarkTemplate(o, true);
        Attach(o, parent);
        if (!ApplyObjectProperties(spec, o, error, where)) return nullptr;
        if (spec.contains("components")) {
            const Json& comps = spec["components"];
            if (!comps.is_array()) {
                error = where + ".components: expected an array";
                return nullptr;
            }
            for (const Json& entry : comps) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                    error = where + ".components: each entry needs a \"type\"";
                    return nullptr;
                }
                std::string type = entry["type"].get<std::string>();
                std::unique_ptr<Component> c = CreateComponentByName(type);
                if (!c) {
                    error = where + ": unknown component type \"" + type + "\"";
                    return nullptr;
                }
                // The component joins its object before its fields are read, because queued
                // references point into it and it must already be in its final place.
                Component& added = world_.AddComponent(o, std::move(c));
                if (!LoadFields(added, entry, where + "#" + type, error)) return nullptr;
            }
        }
        if (!BuildChildren(spec, o, error, where)) return nullptr;
        return &o;
    }

    // Creates an object by cloning a template, then applies the spec's properties, its overrides
    // and its extra children, in that order, so the later steps can build on the earlier ones.
    SceneObject* BuildInstance(const Json& spec, Transform* parent, std::string& error) {
        static const char* kKeys[] = {"template", "name", "layer", "active", "position", "rotation", "scale",
                                      "overrides", "children"};
        if (!spec["template"].is_string()) {
            error = file_ + ": \"template\" must name a template file";
            return nullptr;
        }
        std::string tfile = spec["template"].get<std::string>();
        // The root returned is the shared, cached one. Its own references are already resolved by
        // now; changes belong on the clone, never on tmpl.
        SceneObject* tmpl = loader_.LoadTemplate(tfile, error);
        if (!tmpl) return nullptr;
        std::string name;
        if (!ReadName(spec, tmpl->Name(), name, parent, error)) return nullptr;
        std::string where = file_ + ": " + ObjectPath(parent, name);
        for (auto it = spec.begin(); it != spec.end(); ++it)
            if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) {
                error = where + ": unknown key \"" + it.key() + "\"";
                return nullptr;
            }
        // Cloned without activation, since overrides and references are still to come; BuildScene
        // activates the tree later. Clone receives the parent and the scene itself, so Attach is
        // not used, but a root must still enter roots_ or paths could not reach it.
        SceneObject& inst = world_.Clone(*tmpl, parent, &scene_, /*activate=*/false);
        if (!parent) roots_.push_back(&inst);
        inst.SetName(name);
        if (!ApplyObjectProperties(spec, inst, error, where)) return nullptr;
        if (spec.contains("overrides")) {
            const Json& ov = spec["overrides"];
            if (!ov.is_object()) {
                error = where + ".overrides: expected an object";
                return nullptr;
            }
            // Runs in file order. "Arm/Tip#Light" gives path "Arm/Tip" and type "Light"; an empty
            // path or "." means the instance's root. The spec's own children are not built yet, so
            // paths here reach only what came from the template.
            for (auto it = ov.begin(); it != ov.end(); ++it) {
                std::string key = it.key(), path = key, type;
                size_t hash = key.find('#');
                if (hash == std::string::npos) {
                    error = where + ".overrides: key \"" + key + "\" must be \"Path/In/Template#Type\"";
                    return nullptr;
                }
                type = key.substr(hash + 1);
                path = key.substr(0, hash);
                Transform* t = (path.empty() || path == ".") ? &inst.GetTransform() : inst.GetTransform().Find(path);
                if (!t) {
                    error = where + ".overrides: no object \"" + path + "\" in template " + tfile;
                    return nullptr;
                }
                // "Path#Object" places a template's object or switches it on or off: the same
                // board pieces stand in different spots from one level to the next.
                if (type == "Object") {
                    // The word Object after '#' is reserved for this case and is not looked up as
                    // a component type. Names, components and children cannot be changed this way.
                    static const char* kObjectKeys[] = {"active", "layer", "position", "rotation", "scale"};
                    const std::string context = where + ".overrides." + key;
                    if (!it.value().is_object()) {
                        error = context + ": expected an object of object properties";
                        return nullptr;
                    }
                    for (auto f = it.value().begin(); f != it.value().end(); ++f)
                        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), f.key()) == std::end(kObjectKeys)) {
                            error = context + ": unknown key \"" + f.key() + "\"";
                            return nullptr;
                        }
                    if (!ApplyObjectProperties(it.value(), t->Object(), error, context)) return nullptr;
                    continue;
                }
                Component* target = nullptr;
                // Takes the first component of that type; a second one of the same type on the
                // object cannot be reached by an override.
                for (const auto& c : t->Object().Components())
                    if (type == c->TypeName()) { target = c.get(); break; }
                if (!target) {
                    error = where + ".overrides: no component " + type + " on \"" + path + "\" in template " + tfile;
                    return nullptr;
                }
                if (!it.value().is_object()) {
                    error = where + ".overrides." + key + ": expected an object of field values";
                    return nullptr;
                }
                // References in an override join this file's queue, so their paths start at a root
                // of this file, not at the template's root.
                if (!LoadFields(*target, it.value(), where + "/" + path + "#" + type, error)) return nullptr;
            }
        }
        if (!BuildChildren(spec, inst, error, where)) return nullptr;
        return &inst;
    }

    World& world_;
    SceneLoader& loader_;
    std::string file_;
    Scene& scene_;
    std::vector<SceneObject*> roots_;
    std::vector<Pending> pending_;
    std::string currentContext_;
};

}  // namespace

// One table for the whole process, created on first use. Layers::NameToLayer reads it, while scene
// building uses the loader's own table.
LayerTable& LayerTable::InForce() {
    static LayerTable table;
    return table;
}

// Reads names first and collision pairs second, because the pairs are checked against the names. A
// file without "ignoreCollisions" leaves the pair list empty.
bool LayerTable::Load(const std::string& path, std::string& error) {
    Json j;
    if (!ReadJsonFile(path, j, error)) return false;
    if (!j.contains("layers") || !j["layers"].is_object()) {
        error = path + ": expected \"layers\": {NAME: NUMBER}";
        return false;
    }
    byName.clear();
    for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it) {
        if (!it.value().is_number_integer() || it.value().get<int>() < 0 || it.value().get<int>() > 31) {
            error = path + ": layers." + it.key() + ": expected a number in [0, 31]";
            return false;
        }
        byName[it.key()] = it.value().get<int>();
    }
    ignoredPairs.clear();
    if (j.contains("ignoreCollisions")) {
        const Json& pairs = j["ignoreCollisions"];
        if (!pairs.is_array()) {
            error = path + ": ignoreCollisions: expected [[LAYER, LAYER]...]";
            return false;
        }
        for (const Json& p : pairs) {
            // The string tests come before the lookups because get throws on a value of another
            // type. Pairs are stored as numbers: with Ball 3 and Wall 5, ["Ball", "Wall"] becomes
            // (3, 5).
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string() ||
                !byName.count(p[0].get<std::string>()) || !byName.count(p[1].get<std::string>())) {
                error = path + ": ignoreCollisions: each entry is a pair of layer names from \"layers\"";
                return false;
            }
            ignoredPairs.emplace_back(byName[p[0].get<std::string>()], byName[p[1].get<std::string>()]);
        }
    }
    // Reached only when the whole file has passed, so a bad file leaves the table in force as it
    // was. This is a copy; later changes to this table do not show there.
    InForce() = *this;
    return true;
}

// A scene's place in the list becomes its index, starting at 0. "layers" is optional, and without
// it the layer tables stay as they were.
bool SceneLoader::LoadBuild(const std::string& buildFile, std::string& error) {
    Json j;
    if (!ReadJsonFile(buildFile, j, error)) return false;
    if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty()) {
        error = buildFile + ": expected \"scenes\": [FILE...] with at least one scene";
        return false;
    }
    scenes_.clear();
    for (const Json& s : j["scenes"]) {
        if (!s.is_string()) {
            error = buildFile + ": scenes: expected file names";
            return false;
        }
        scenes_.push_back(s.get<std::string>());
    }
    if (j.contains("layers")) {
        if (!j["layers"].is_string()) {
            error = buildFile + ": layers: expected a file name";
            return false;
        }
        if (!layers_.Load(j["layers"].get<std::string>(), error)) return false;
    }
    return true;
}

// Call after LoadBuild, as the scene count is passed to the World here. Both callbacks hold this
// loader's address, so it must outlive their use.
void SceneLoader::Install() {
    world_.SetBuild(static_cast<int>(scenes_.size()), [this](World&, int index, Scene& into) {
        std::string error;
        // The index is used unchecked and must lie between 0 and the scene count minus one. The
        // error is kept in lastError_ because the callback can only return a bool.
        if (!BuildScene(scenes_[static_cast<size_t>(index)], into, error)) {
            lastError_ = error;
            Log("Scene load failed: " + error);
            return false;
        }
        return true;
    });
    SetTemplateLoader([this](const std::string& path, std::string& error) { return LoadTemplate(path, error); });
    // Cached asset records may point into another loader's templates (a tower kind's
    // template); a new loader starts from its own.
    ClearAssetCache();
}

bool SceneLoader::BuildScene(const std::string& file, Scene& into, std::string& error) {
    // Each scene file is read and parsed once; a level played again builds from that.
    auto cached = sceneFiles_.find(file);
    // A file that could not be read is not stored, so the next attempt reads it again. Once
    // parsed, later edits to the file go unseen by this loader.
    if (cached == sceneFiles_.end()) {
        Json parsed;
        if (!ReadJsonFile(file, parsed, error)) return false;
        cached = sceneFiles_.emplace(file, std::move(parsed)).first;
    }
    const Json& j = cached->second;
    // "scene" is accepted as a key but not read here; only "objects" is used.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects") {
            error = file + ": unknown key \"" + it.key() + "\"";
            return false;
        }
    if (!j.contains("objects") || !j["objects"].is_array()) {
        error = file + ": expected \"objects\": [...]";
        return false;
    }
    FileBuild build(world_, *this, file, into);
    // References are resolved after the last root is built, so the first object can refer to the
    // last. A failure in either step returns before any object of the scene is activated.
    for (const Json& spec : j["objects"])
        if (!build.BuildObject(spec, nullptr, error)) return false;
    if (!build.ResolvePending(error)) return false;
    // Every object exists and every reference is set: now the scene wakes up.
    std::vector<SceneObject*> roots = into.Roots();
    // Walks a copy of the root list, so roots added or removed during activation do not disturb
    // the loop. A root destroyed by the activation of an earlier one is skipped.
    for (SceneObject* r : roots)
        if (!r->IsDestroyed()) world_.ActivateTree(*r);
    return true;
}

// Returns the shared root of a template, building it on first request. It is not activated here;
// instances are cloned from it.
SceneObject* SceneLoader::LoadTemplate(const std::string& file, std::string& error) {
    auto it = templates_.find(file);
    // A cached root that has since been destroyed is not returned; the file is read and built
    // again and its entry replaced.
    if (it != templates_.end() && !it->second->IsDestroyed()) return it->second;
    // Templates can load further templates while being built. If A uses B and B uses A, the second
    // request for A finds it in this list and fails instead of recursing without end.
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), file) != loadingTemplates_.end()) {
        error = file + ": template includes itself";
        return nullptr;
    }
    Json j;
    if (!ReadJsonFile(file, j, error)) return nullptr;
    if (!j.contains("root")) {
        error = file + ": expected \"root\": OBJECT";
        return nullptr;
    }
    for (auto k = j.begin(); k != j.end(); ++k)
        if (k.key() != "template" && k.key() != "root") {
            error = file + ": unknown key \"" + k.key() + "\"";
            return nullptr;
        }
    // Pushed only after the file has passed its checks, so no return lies between this and the
    // pop. The nested build has its own FileBuild, which keeps its roots and references apart from
    // those of the file that asked for it.
    loadingTemplates_.push_back(file);
    FileBuild build(world_, *this, file, world_.TemplateScene());
    SceneObject* root = build.BuildObject(j["root"], nullptr, error);
    bool ok = root && build.ResolvePending(error);
    loadingTemplates_.pop_back();
    if (!ok) return nullptr;
    // Stored only after its references resolve, so a half-built template is never handed out from
    // the cache.
    templates_[file] = root;
    return root;
}

}  // namespace rollway::data

namespace rollway::Layers {
// Gives -1 for an unknown name, which also holds for every name before a layer file has been
// loaded.
int NameToLayer(const std::string& name) {
    const auto& table = data::LayerTable::InForce().byName;
    auto it = table.find(name);
    return it == table.end() ? -1 : it->second;
}
// Sets one bit per known layer: layers 2 and 5 give 4 + 32 = 36. Unknown names are skipped without
// an error, so a list with no known name gives 0.
int Mask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}
}  // namespace rollway::Layers
