#pragma once
// What the game puts on screen: meshes with materials, the camera, lights, sprites and
// particle effects. These components hold state only; the renderer (when there is one)
// draws them, so everything here also works headless.
#include <memory>
#include <string>
#include <vector>

#include "platform/MeshData.h"
#include "platform/Scene.h"

namespace rollway {

// Holds the mesh of its object: either one built in code, or a built-in shape named in
// data ("cube", "sphere", "capsule", "cylinder", "quad", "plane"), made on first use.
// "sphere_low", "capsule_low" and "cylinder_low" are the same shapes with fewer faces, for
// small parts seen from afar.
class MeshFilter : public Component {
    ROLLWAY_COMPONENT(MeshFilter)
    template <class V> void Reflect(V& v) { v("_shape", _shape); }

    std::shared_ptr<MeshData>& Mesh();
    void SetMesh(std::shared_ptr<MeshData> mesh) { _mesh = std::move(mesh); }

    std::string _shape;

private:
    std::shared_ptr<MeshData> _mesh;
};

// Built-in shapes, centred on the origin with unit size (capsule and cylinder: radius 0.5,
// height 2). Front faces wind clockwise seen from outside.
std::shared_ptr<MeshData> MakeBuiltinMesh(const std::string& shape);

class MeshRenderer : public Component {
    ROLLWAY_COMPONENT(MeshRenderer)
    template <class V> void Reflect(V& v) {
        v("_color", _color);
        v("_texture", _texture);
        v("_lit", _lit);
        v("_transparent", _transparent);
        v("_doubleSided", _doubleSided);
    }
    Color _color{1, 1, 1, 1};
    std::string _texture;   // name of a picture the game generated (empty: none)
    bool _lit = true;
    bool _transparent = false;
    bool _doubleSided = false;
};

// Draws the plain-coloured meshes under its object as one mesh, each part's colour kept as
// vertex colours, so a model made of a dozen shapes costs one instance instead of a dozen.
// The parts are taken when the object first wakes (a copy of a template takes the
// template's, see Baked): enabled, opaque, untextured renderers of active objects, and not
// under another CombinedMesh. Their renderers are then switched off. Copies with the same
// parts share one mesh, so a crowd of them draws instanced.
// Parts under one of the joints (at most kMaxMeshJoints) turn with that joint's rotation
// about its origin, so swinging limbs stay in the mesh; joints are expected to turn, not
// to move or stretch, relative to this object.
class CombinedMesh : public Component {
    ROLLWAY_COMPONENT(CombinedMesh)
    template <class V> void Reflect(V& v) { v("_joints", _joints); }

    void Awake() override;
    // Combines now unless done already (Awake calls it).
    void Combine();

    // One mesh per different lighting and sidedness among the parts.
    struct Part {
        std::shared_ptr<const MeshData> mesh;
        bool lit = true;
        bool doubleSided = false;
    };
    const std::vector<Part>& Parts() const { return _parts; }
    // Each joint's turn since the mesh was made, in this object's space (identity for
    // joints past the list or gone).
    void JointRotations(Quaternion out[kMaxMeshJoints]) const;
    // Renderers switched off, for tests and stats.
    int CombinedRenderers() const { return _combinedRenderers; }

    // A template's model combined once for all its copies (made on first use, the template
    // left as it is). A copy takes the result instead of combining again and leaves out the
    // parts that feed nothing but the mesh: leaf objects holding only a combined part's
    // mesh and renderer, that nothing points at. Those that stay have their renderers off.
    struct Baked {
        std::vector<Part> parts;
        Quaternion restRotations[kMaxMeshJoints];
        int combinedRenderers = 0;
        std::vector<const SceneObject*> leftOut;        // sorted
        std::vector<const Component*> switchedOff;      // sorted
        bool LeavesOut(const SceneObject& o) const;
        bool SwitchesOff(const Component& c) const;
    };
    const Baked& BakeForCopies() const;
    void TakeBaked(const Baked& baked);

    std::vector<Ref<SceneObject>> _joints;

private:
    std::vector<Part> _parts;
    Quaternion _restRotations[kMaxMeshJoints];
    bool _combined = false;
    int _combinedRenderers = 0;
    mutable std::unique_ptr<const Baked> _baked;
};

class Camera : public Component {
    ROLLWAY_COMPONENT(Camera)
    template <class V> void Reflect(V& v) {
        v("_fieldOfView", _fieldOfView);
        v("_nearClip", _nearClip);
        v("_farClip", _farClip);
        v("_background", _background);
    }
    // The first enabled camera of the loaded scenes.
    static Camera* Main();
    // Screen points are pixels from the top-left corner; z of the result is the depth
    // along the view direction (negative behind the camera).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Ray ScreenPointToRay(const Vector2& screen) const;

    float _fieldOfView = 60.0f;  // vertical, degrees
    float _nearClip = 0.1f;
    float _farClip = 200.0f;
    Color _background{0.45f, 0.70f, 0.90f, 1.0f};
};

class Light : public Component {
    ROLLWAY_COMPONENT(Light)
    template <class V> void Reflect(V& v) {
        v("_color", _color);
        v("_intensity", _intensity);
        v("_range", _range);
        v("_directional", _directional);
    }
    Color _color{1, 1, 1, 1};
    float _intensity = 1.0f;
    float _range = 5.0f;        // point lights
    bool _directional = false;  // the scene's sun
};

// A textured quad in the world: facing the camera, or lying on the ground (+y up).
class SpriteRenderer : public Component {
    ROLLWAY_COMPONENT(SpriteRenderer)
    template <class V> void Reflect(V& v) {
        v("_picture", _picture);
        v("_color", _color);
        v("_size", _size);
        v("_onGround", _onGround);
    }
    std::string _picture;
    Color _color{1, 1, 1, 1};
    Vector2 _size{1, 1};
    bool _onGround = false;
};

// A CPU particle effect. Play starts emitting (and a burst); Stop stops emitting and lets
// the live particles die out. The length scale stretches particles along their motion:
// centred on the particle and size * length scale long, or, with _trailing, from the
// particle back against its motion and exactly length scale world units long (a tesla
// bolt is one trailing particle placed at the struck point and stretched back to where
// the bolt came from).
class ParticleSystem : public Component {
    ROLLWAY_COMPONENT(ParticleSystem)
    template <class V> void Reflect(V& v) {
        v("_playOnAwake", _playOnAwake);
        v("_looping", _looping);
        v("_duration", _duration);
        v("_rate", _rate);
        v("_burst", _burst);
        v("_lifetime", _lifetime);
        v("_speed", _speed);
        v("_spread", _spread);
        v("_size", _size);
        v("_endSize", _endSize);
        v("_color", _color);
        v("_endColor", _endColor);
        v("_gravity", _gravity);
        v("_lengthScale", _lengthScale);
        v("_trailing", _trailing);
        v("_maxParticles", _maxParticles);
    }

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || _aliveCount > 0; }
    void SetLengthScale(float scale) { _lengthScale = scale; }
    float LengthScale() const { return _lengthScale; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
    };
    const std::vector<Particle>& Particles() const { return _particles; }
    int AliveCount() const { return _aliveCount; }

    bool _playOnAwake = false;
    bool _looping = false;
    float _duration = 1.0f;      // emitting time of one play (unless looping)
    float _rate = 0.0f;          // particles per second while emitting
    int _burst = 10;             // particles at Play
    float _lifetime = 0.6f;
    float _speed = 2.0f;
    float _spread = 45.0f;       // cone half-angle around the object's forward (degrees)
    float _size = 0.2f;
    float _endSize = 0.05f;
    Color _color{1, 0.9f, 0.6f, 1};
    Color _endColor{1, 0.4f, 0.1f, 0};
    float _gravity = 0.0f;
    float _lengthScale = 1.0f;
    bool _trailing = false;
    int _maxParticles = 64;

private:
    // _playOnAwake plays on every activation, so a reused pooled effect starts again.
    void OnEnable() override;
    void ReserveBuffer();
    void Emit(int count);
    float Random01();
    std::vector<Particle> _particles;  // live particles only; capacity reserved once
    int _capacity = 0;
    int _aliveCount = 0;
    bool _playing = false;
    float _playTime = 0;
    float _emitCarry = 0;
    uint32_t _rng = 1;                 // the effect's own stream: never disturbs game draws
};

}  // namespace rollway
