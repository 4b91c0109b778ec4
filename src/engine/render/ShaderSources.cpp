#include "engine/render/ShaderSources.h"

namespace rollway::render {

// Meshes, plain or instanced: every draw reads its model matrix and colour per instance,
// and a mesh with joints turns each joint's vertices by that instance's joint rotation.
const char* const kMeshShaderSource = R"glsl(
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_instanceColor;
layout(location = 9) in vec4 a_joint;
layout(location = 10) in vec4 a_jointRotation0;
layout(location = 11) in vec4 a_jointRotation1;
layout(location = 12) in vec4 a_jointRotation2;
layout(location = 13) in vec4 a_jointRotation3;
uniform mat4 u_viewProj;
uniform float u_vertexColors;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
// The same formula as the engine's quaternion times vector.
vec3 Rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
void main() {
    vec3 position = a_position;
    vec3 normal = a_normal;
    int joint = int(a_joint.w + 0.5);
    if (joint > 0) {
        vec4 q = joint == 1 ? a_jointRotation0 : joint == 2 ? a_jointRotation1
               : joint == 3 ? a_jointRotation2 : a_jointRotation3;
        position = a_joint.xyz + Rotate(q, position - a_joint.xyz);
        normal = Rotate(q, normal);
    }
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(position, 1.0);
    mat3 m = mat3(model);
    // Normals go through the inverse transpose, built from cofactors; dividing by the
    // determinant's sign keeps them pointing out of mirrored models too.
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cofactors[0]);
    v_normal = cofactors * normal * (det < 0.0 ? -1.0 : 1.0);
    v_worldPos = world.xyz;
    v_uv = a_uv;
    v_color = mix(vec4(1.0), a_color, u_vertexColors) * a_instanceColor;
    gl_Position = u_viewProj * world;
}
#endif
#ifdef FRAGMENT
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform float u_useTexture;
uniform float u_lit;
uniform float u_hasNormals;
uniform vec3 u_lightDir;      // towards the light, unit length
uniform vec3 u_lightColor;    // intensity included
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 base = u_color * v_color;
    if (u_useTexture > 0.5) base *= texture(u_texture, v_uv);
    vec3 rgb = base.rgb;
    if (u_lit > 0.5) {
        vec3 n;
        if (u_hasNormals > 0.5 && dot(v_normal, v_normal) > 1e-12) {
            n = normalize(v_normal);
            if (!gl_FrontFacing) n = -n;   // the back of a double-sided face
        } else {
            // No normals in the mesh: flat shading from the surface itself, facing the viewer.
            n = normalize(cross(dFdx(v_worldPos), dFdy(v_worldPos)));
            if (dot(n, u_cameraPos - v_worldPos) < 0.0) n = -n;
        }
        float diffuse = max(dot(n, u_lightDir), 0.0);
        rgb *= u_ambient + u_lightColor * diffuse;
    }
    o_color = vec4(rgb, base.a);
}
#endif
)glsl";

// Sprites and particles: world-space quads with a texture and a vertex colour.
const char* const kWorldQuadShaderSource = R"glsl(
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
#endif
)glsl";

// Interface quads in pixels (y down). params = (shade, fill, radius, border); the shade
// values match UiShade.
const char* const kUiShaderSource = R"glsl(
#ifdef VERTEX
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec2 a_size;
layout(location = 5) in vec4 a_params;
layout(location = 6) in vec4 a_borderColor;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec2 v_size;
flat out vec4 v_params;
flat out vec4 v_borderColor;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_size = a_size;
    v_params = a_params;
    v_borderColor = a_borderColor;
    gl_Position = vec4(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
flat in vec2 v_size;
flat in vec4 v_params;
flat in vec4 v_borderColor;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;

// Signed distance in pixels to a rounded rectangle centred at the origin (negative inside).
float roundedRectDistance(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - (halfSize - vec2(radius));
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    int shade = int(v_params.x + 0.5);
    vec4 tex = texture(u_texture, v_uv);
    vec4 color;
    if (shade == 1) {
        color = vec4(v_color.rgb, v_color.a * tex.r);
    } else if (shade == 5) {
        float inside = (tex.r - 128.0 / 255.0) * v_params.w;   // pixels inside the glyph edge
        color = vec4(v_color.rgb, v_color.a * clamp(inside + v_params.z + 0.5, 0.0, 1.0));
    } else if (shade == 2) {
        float d = roundedRectDistance((v_local - 0.5) * v_size, v_size * 0.5, v_params.z);
        float shape = clamp(0.5 - d, 0.0, 1.0);
        vec4 fill = v_color * tex;
        vec4 body = v_params.w > 0.0 ? mix(v_borderColor, fill, clamp(0.5 - (d + v_params.w), 0.0, 1.0)) : fill;
        color = vec4(body.rgb, body.a * shape);
    } else {
        color = v_color * tex;
        if (shade == 3 || shade == 4) {
            // Fraction of a turn from the top, clockwise on screen.
            vec2 d = v_local - 0.5;
            float turn = atan(d.x, -d.y) / 6.28318530718;
            if (turn < 0.0) turn += 1.0;
            if (shade == 4) turn = 1.0 - turn;
            if (turn > v_params.y) discard;
        }
    }
    o_color = color;
}
#endif
)glsl";

}  // namespace rollway::render
