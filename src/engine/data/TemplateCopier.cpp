// Copying an object subtree (templates, pooled objects): new objects and fresh
// components, then each component's designer fields carried over through its field
// list, with references into the copied subtree pointed at the copies.
#include <unordered_map>

#include "engine/data/FieldCopier.h"
#include "engine/data/JsonFields.h"
#include "engine/scene/SceneAccess.h"
#include "engine/scene/World.h"
#include "platform/Log.h"
#include "platform/Rendering.h"

namespace rollway {

using detail::SceneAccess;

namespace {

class PointerRemap final : public data::RefResolver {
public:
    data::FieldCopier::Remap map;
    bool Resolve(RefBase& ref, const RefTypeInfo& type, const data::Json& value, std::string& error) override {
        if (!value.is_object() || !value.contains("$ptr")) {
            error = "bad reference in a copy";
            return false;
        }
        void* p = reinterpret_cast<void*>(value["$ptr"].get<uintptr_t>());
        auto it = map.find(p);
        if (it != map.end()) p = it->second;
        LifeToken* token = type.targetsObject ? static_cast<SceneObject*>(p)->GetLifeToken()
                                              : static_cast<Component*>(p)->GetLifeToken();
        ref.Reset(token);
        return true;
    }
};

}  // namespace

SceneObject& World::Clone(const SceneObject& original, Transform* parent, Scene* scene, bool activate) {
    Scene* target = parent ? parent->Object().GetScene() : (scene ? scene : activeScene_);
    PointerRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Most copies are small; a large one grows these a few times instead of many.
    remap.map.reserve(64);
    pairs.reserve(32);

    // A live copy of a template's combined model takes the model's combined meshes and
    // leaves out the parts that only fed them.
    const bool isTemplate = parent ? parent->Object().IsTemplate() : target == &templates_;
    const bool bake = original.IsTemplate() && !isTemplate;
    std::vector<std::pair<const CombinedMesh::Baked*, CombinedMesh*>> baked;

    // Objects and components, pre-order.
    struct Item {
        const SceneObject* src;
        SceneObject* dstParent;
        const CombinedMesh::Baked* model;  // of the nearest combined model above
    };
    std::vector<Item> stack{{&original, nullptr, nullptr}};
    SceneObject* root = nullptr;
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        const SceneObject& src = *it.src;
        if (it.model && it.model->LeavesOut(src)) continue;
        const CombinedMesh* ownModel = bake ? src.GetComponent<CombinedMesh>() : nullptr;
        if (ownModel) it.model = &ownModel->BakeForCopies();
        SceneObject& dst = CreateDetachedObject(src.Name(), target);
        if (!root) root = &dst;
        dst.SetLayer(src.Layer());
        SceneAccess::SetActiveSelfRaw(dst, src.ActiveSelf());
        Transform& t = dst.GetTransform();
        t.SetLocalPosition(src.GetTransform().LocalPosition());
        t.SetLocalRotation(src.GetTransform().LocalRotation());
        t.SetLocalScale(src.GetTransform().LocalScale());
        if (it.dstParent) SceneAccess::AttachChild(it.dstParent->GetTransform(), t);
        remap.map[&src] = &dst;
        for (const auto& c : src.Components()) {
            if (c->IsDestroyed()) continue;
            std::unique_ptr<Component> copy = c->CreateEmpty();
            if (!copy) {
                Log(std::string("Cannot copy component ") + c->TypeName() + " of " + src.Path());
                continue;
            }
            SceneAccess::SetEnabledRaw(*copy, c->Enabled() && !(it.model && it.model->SwitchesOff(*c)));
            Component& added = AddComponent(dst, std::move(copy));
            remap.map[c.get()] = &added;
            pairs.emplace_back(c.get(), &added);
            if (ownModel && c.get() == ownModel) baked.emplace_back(it.model, static_cast<CombinedMesh*>(&added));
        }
        const auto& ch = src.GetTransform().Children();
        for (size_t i = ch.size(); i-- > 0;) stack.push_back({&ch[i]->Object(), &dst, it.model});
    }

    // Fields, now that every target of an inside reference exists: straight from field to
    // field, or through data when the copy's field list will not take them that way.
    data::FieldCopier copier;
    for (auto& [src, dst] : pairs) {
        if (copier.Copy(*const_cast<Component*>(src), *dst, remap.map)) continue;
        data::JsonFieldWriter w(data::RefWriteMode::Pointer);
        const_cast<Component*>(src)->VisitFields(w);
        data::JsonFieldReader r(w.Result(), /*strict=*/true, &remap, src->Object().Path() + "#" + src->TypeName());
        dst->VisitFields(r);
        if (r.Failed()) Log("Copy of " + r.Error());
    }

    for (auto& [model, copy] : baked) copy->TakeBaked(*model);
    if (isTemplate) {
        std::vector<SceneObject*> all{root};
        while (!all.empty()) {
            SceneObject* x = all.back();
            all.pop_back();
            SceneAccess::MarkTemplate(*x, true);
            for (Transform* c : x->GetTransform().Children()) all.push_back(&c->Object());
        }
    }
    if (parent) SceneAccess::AttachChild(*parent, root->GetTransform());
    else target->MutableRoots().push_back(root);
    if (activate) ActivateTree(*root);
    return *root;
}

}  // namespace rollway
