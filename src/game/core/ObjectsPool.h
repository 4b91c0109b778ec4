#pragma once
// Pools of reusable objects: units, projectiles, dropped weapons, blotches and effects.
// An object is free exactly while its scene object is inactive in the scene. Users take
// one, place and activate it; its own logic deactivates it when done, which hands it back
// without any call. A pool grows by copying its template when every object is in use and
// never shrinks. A pool may owe copies made ahead (_warmCount): PoolManager makes them a
// few a frame while the level opens, so that neither the load nor the wave pays for them.
#include <limits>
#include <string>
#include <vector>

#include "game/towers/EffectControllers.h"
#include "game/towers/TowerProjectile.h"
#include "game/units/DisappearingWeapon.h"
#include "game/units/Unit.h"
#include "game/units/UnitBlotchController.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

template <class T>
class ObjectsPool : public Component {
    ROLLWAY_COMPONENT(ObjectsPool)
    template <class V> void Reflect(V& v) {
        Component::Reflect(v);
        v("_template", _template);
        v("_warmCount", _warmCount);
    }

    // Only the concrete pools below are made.
    ~ObjectsPool() override = 0;

    // Collects the objects placed under the pool in the scene (they start inactive).
    // Does nothing once the pool knows any object, even one it handed out before it started.
    virtual void Init();
    // Whether obj is free: its scene object is not active in the scene.
    virtual bool Condition(T* obj);

    // The first free object in list order (not activated, moved or re-parented), else a
    // new copy of the template under the pool. Null only when the template is missing.
    T* GetObject();
    // Puts obj under the pool and into its list; its active state is left as it is.
    void ReturnObject(T* obj);
    // Copies the template until the pool holds count objects, so that taking them later
    // copies nothing (the copies are free: the template is inactive). Collects the placed
    // objects first.
    void Warm(int count);
    // The same, a few at a time: at most `budget` copies, taken off the budget. Returns
    // whether copies towards count are still owed.
    bool WarmTowards(int count, int& budget);

    void Start() override { Init(); }

    Ref<T> _template;
    std::vector<Ref<T>> _objects;
    // How many objects the pool holds before it is first needed (designer-set).
    int _warmCount = 0;
};

template <class T>
ObjectsPool<T>::~ObjectsPool() {}

template <class T>
void ObjectsPool<T>::Init() {
    if (!_objects.empty()) return;
    Transform& self = GetTransform();
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        SceneObject& child = self.Child(i).Object();
        if (T* obj = child.GetComponent<T>()) {
            _objects.emplace_back(obj);
            child.SetActive(false);
        }
    }
}

template <class T>
bool ObjectsPool<T>::Condition(T* obj) {
    return !obj->Object().ActiveInHierarchy();
}

template <class T>
T* ObjectsPool<T>::GetObject() {
    for (const Ref<T>& ref : _objects)
        if (T* obj = ref.Get(); obj && Condition(obj)) return obj;
    const T* original = _template.Get();
    if (!original) {
        LogError(std::string(TypeName()) + " on '" + Name() + "' has no _template to copy");
        return nullptr;
    }
    T& copy = Instantiate(*original, &GetTransform());
    _objects.emplace_back(&copy);
    return &copy;
}

template <class T>
void ObjectsPool<T>::Warm(int count) {
    Init();
    int unlimited = std::numeric_limits<int>::max();
    WarmTowards(count, unlimited);
}

template <class T>
bool ObjectsPool<T>::WarmTowards(int count, int& budget) {
    if (static_cast<int>(_objects.size()) >= count) return false;
    Init();
    const T* original = _template.Get();
    if (!original) return false;  // GetObject reports the missing template when it is asked
    while (budget > 0 && static_cast<int>(_objects.size()) < count) {
        _objects.emplace_back(&Instantiate(*original, &GetTransform()));
        --budget;
    }
    return static_cast<int>(_objects.size()) < count;
}

template <class T>
void ObjectsPool<T>::ReturnObject(T* obj) {
    if (!obj) return;
    bool known = false;
    for (const Ref<T>& ref : _objects)
        if (ref == obj) { known = true; break; }
    if (!known) _objects.emplace_back(obj);
    obj->GetTransform().SetParent(&GetTransform());
}

class EffectsPool : public ObjectsPool<EffectController> {
    ROLLWAY_COMPONENT(EffectsPool)
};

class TeslaEffectsPool : public ObjectsPool<TeslaEffectController> {
    ROLLWAY_COMPONENT(TeslaEffectsPool)
};

class TowerProjectilePool : public ObjectsPool<TowerProjectile> {
    ROLLWAY_COMPONENT(TowerProjectilePool)
};

class UnitsPool : public ObjectsPool<Unit> {
    ROLLWAY_COMPONENT(UnitsPool)
};

class WeaponsPool : public ObjectsPool<DisappearingWeapon> {
    ROLLWAY_COMPONENT(WeaponsPool)
};

class BlotchesPool : public ObjectsPool<UnitBlotchController> {
    ROLLWAY_COMPONENT(BlotchesPool)
};

}  // namespace rollway
