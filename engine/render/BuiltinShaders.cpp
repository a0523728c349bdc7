// The built-in shaders, in GLSL ES 3.00. The device puts a common prelude before each source (the
// #version line, the vertex inputs and the per-frame uniforms) and restarts line numbering after it, so
// compile errors name the line of the source below.
//
// Vertex inputs (prelude): a_Position, a_Normal, a_UV, a_Color; per instance i_Model0..3 (the model
// matrix columns), i_Color (the instance colour) and i_Params (the per-instance floats, in declaration
// order). Per-frame uniforms: u_View, u_Proj, u_ViewProj, u_CameraPos, u_LightDir (the direction the
// light travels), u_LightColor (colour times intensity; black without a light), u_Ambient, u_Time.
#include "engine/render/Shader.h"

namespace tf {
namespace {

constexpr const char* kLitVertex = R"(
uniform vec4 _MainTex_ST;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
#ifdef TF_SKINNED
    // Skinned variant: the bone matrices already carry the mesh into world space.
    mat4 model = tf_SkinMatrix();
#else
    mat4 model = mat4(i_Model0, i_Model1, i_Model2, i_Model3);
#endif
    vec4 world = model * vec4(a_Position, 1.0);
    // The cofactor matrix turns normals as the inverse transpose does, up to a scale: no inverse needed.
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = cof * a_Normal * sign(dot(m[0], cof[0]));
    v_Normal = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color * i_Color;
    gl_Position = u_ViewProj * world;
}
)";

// Toon: two tones split by a soft step on N.L; the dark side takes the shadow colour _SColor.
constexpr const char* kToonFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _SColor;
uniform float _RampThreshold;
uniform float _RampSmooth;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * v_Color;
    vec3 n = normalize(v_Normal);
    float ndl = dot(n, -u_LightDir);
    float half_ = max(_RampSmooth, 0.0001) * 0.5;
    float ramp = smoothstep(_RampThreshold - half_, _RampThreshold + half_, ndl);
    vec3 light = u_LightColor.rgb * mix(_SColor.rgb, vec3(1.0), ramp) + u_Ambient.rgb;
    o_Color = vec4(albedo.rgb * light, albedo.a);
}
)";

constexpr const char* kUnlitVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_UV;
out vec4 v_Color;
out vec4 v_Params;
void main() {
    mat4 model = mat4(i_Model0, i_Model1, i_Model2, i_Model3);
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color * i_Color;
    v_Params = i_Params;
    gl_Position = u_ViewProj * (model * vec4(a_Position, 1.0));
}
)";

constexpr const char* kUnlitFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_Params;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV) * v_Color;
}
)";

// Tile face: the picture blended toward its grey by _Grayscale (1 = full colour, 0 = grey).
constexpr const char* kTileFaceFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_Params;
out vec4 o_Color;
void main() {
    vec4 c = texture(_MainTex, v_UV) * v_Color;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    o_Color = vec4(mix(vec3(grey), c.rgb, clamp(v_Params.x, 0.0, 1.0)), c.a);
}
)";

// Tile depth box: u runs from the front edge (0) to the back edge (1); the sides darken with depth.
constexpr const char* kTileDepthFragment = R"(
uniform float _BackShade;
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_Params;
out vec4 o_Color;
void main() {
    float shade = mix(1.0, _BackShade, clamp(v_UV.x, 0.0, 1.0));
    o_Color = vec4(v_Color.rgb * shade, v_Color.a);
}
)";

constexpr const char* kParticleFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_Params;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV) * v_Color;
}
)";

ShaderProperty Prop(const char* name, ShaderPropertyType type, Vector4 def, bool perInstance = false) {
    ShaderProperty p;
    p.name = name;
    p.type = type;
    p.defaultValue = def;
    p.perInstance = perInstance;
    return p;
}

const Vector4 kWhite{1, 1, 1, 1};
const Vector4 kST{1, 1, 0, 0};

std::vector<std::shared_ptr<Shader>> MakeBuiltIns() {
    std::vector<std::shared_ptr<Shader>> out;
    using T = ShaderPropertyType;
    {
        ShaderDesc d;
        d.name = "Toon";
        d.vertexSource = kLitVertex;
        d.fragmentSource = kToonFragment;
        d.properties = {Prop("_Color", T::Color, kWhite, true), Prop("_MainTex", T::Texture, kWhite),
                        Prop("_MainTex_ST", T::Vector, kST), Prop("_SColor", T::Color, {0.55f, 0.55f, 0.7f, 1}),
                        Prop("_RampThreshold", T::Float, {0.1f, 0, 0, 0}), Prop("_RampSmooth", T::Float, {0.1f, 0, 0, 0})};
        d.skinnable = true;
        out.push_back(std::make_shared<Shader>(std::move(d)));
    }
    {
        ShaderDesc d;
        d.name = "Unlit";
        d.vertexSource = kUnlitVertex;
        d.fragmentSource = kUnlitFragment;
        d.properties = {Prop("_Color", T::Color, kWhite, true), Prop("_MainTex", T::Texture, kWhite),
                        Prop("_MainTex_ST", T::Vector, kST)};
        out.push_back(std::make_shared<Shader>(d));
        d.name = "UnlitTransparent";
        d.blend = BlendMode::Alpha;
        d.depthWrite = false;
        d.renderQueue = RenderQueue::Transparent;
        out.push_back(std::make_shared<Shader>(std::move(d)));
    }
    {
        ShaderDesc d;
        d.name = "TileFace";
        d.vertexSource = kUnlitVertex;
        d.fragmentSource = kTileFaceFragment;
        d.properties = {Prop("_Color", T::Color, kWhite, true), Prop("_Grayscale", T::Float, {1, 0, 0, 0}, true),
                        Prop("_MainTex", T::Texture, kWhite), Prop("_MainTex_ST", T::Vector, kST)};
        out.push_back(std::make_shared<Shader>(std::move(d)));
    }
    {
        ShaderDesc d;
        d.name = "TileDepth";
        d.vertexSource = kUnlitVertex;
        d.fragmentSource = kTileDepthFragment;
        d.properties = {Prop("_Color", T::Color, kWhite, true), Prop("_MainTex_ST", T::Vector, kST),
                        Prop("_BackShade", T::Float, {0.45f, 0, 0, 0})};
        out.push_back(std::make_shared<Shader>(std::move(d)));
    }
    {
        ShaderDesc d;
        d.name = "Particles";
        d.vertexSource = kUnlitVertex;
        d.fragmentSource = kParticleFragment;
        d.properties = {Prop("_Color", T::Color, kWhite, true), Prop("_MainTex", T::Texture, kWhite),
                        Prop("_MainTex_ST", T::Vector, kST)};
        d.blend = BlendMode::Alpha;
        d.cull = CullMode::Off;
        d.depthWrite = false;
        d.renderQueue = RenderQueue::Transparent;
        out.push_back(std::make_shared<Shader>(d));
        d.name = "ParticlesAdditive";
        d.blend = BlendMode::Additive;
        out.push_back(std::make_shared<Shader>(std::move(d)));
    }
    return out;
}

}  // namespace

const std::vector<std::shared_ptr<Shader>>& Shader::BuiltIns() {
    static const std::vector<std::shared_ptr<Shader>> shaders = MakeBuiltIns();
    return shaders;
}

}  // namespace tf
