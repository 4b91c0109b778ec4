/*
 * Ties the engine's built-in component classes to string names, one call for each class.
 * GameRun::Start runs it once the world exists, before the game's own components are registered
 * and before the scene loader reads build.json.
 */
#include "engine/app/EngineComponents.h"

#include "platform/ComponentTypes.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace rollway::app {

void RegisterEngineComponents() {
    // The physics, navigation and rendering components register here as they arrive.
    RegisterComponent<BoxCollider>("BoxCollider");
    // The name is passed as its own string, not derived from the template argument, so renaming a
    // C++ class leaves the registered name as it was until the string is edited too.
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<MeshCollider>("MeshCollider");
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<NavMeshSurface>("NavMeshSurface");
    RegisterComponent<NavMeshAgent>("NavMeshAgent");
    RegisterComponent<NavMeshModifier>("NavMeshModifier");
    RegisterComponent<ParticleSystem>("ParticleSystem");
    RegisterComponent<Light>("Light");
    RegisterComponent<MeshFilter>("MeshFilter");
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<CombinedMesh>("CombinedMesh");
    RegisterComponent<Camera>("Camera");
    RegisterComponent<SpriteRenderer>("SpriteRenderer");
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<Graphic>("Graphic");
    RegisterComponent<Image>("Image");
    RegisterComponent<Text>("Text");
}

}  // namespace rollway::app
