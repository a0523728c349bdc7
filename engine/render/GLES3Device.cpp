/*
 * Implements the render device on OpenGL ES 3. GL objects are made lazily: a draw call asks
 * ProgramFor, MeshFor, TextureFor or TargetFor for what it needs, and each builds or re-uploads
 * only when its cached entry is missing or its version has changed. UseMaterial then sends camera
 * and material uniforms, ApplyState sets blend, cull, depth-write and winding state, and the draw
 * is issued from a vertex array. Impl mirrors parts of the GL state to skip redundant calls, so
 * code that changes this state directly must update or invalidate the mirror. Handles carry the
 * generation of the context that made them, which is how slots from a lost context are recognised.
 * SetCamera must come before the draws that use it, and BeginFrame before anything that needs the
 * window size.
 */
#include "engine/render/GLES3Device.h"

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <regex>
#include <sstream>
#include <unordered_map>

namespace tf {
namespace {

// Attribute locations shared by every program (the prelude binds them).
enum Attr : GLuint {
    // These numbers must agree with the layout(location) values in the preludes. A mat4 takes four
    // consecutive locations, so the model matrix fills 4 to 7, and 4 to 9 form one unbroken
    // per-instance range that SetInstanceMode loops over.
    kPos = 0, kNormal = 1, kUV = 2, kColor = 3, kModel0 = 4, kInstColor = 8, kInstParams = 9, kJoints = 10, kWeights = 11
};

constexpr const char* kVertexPrelude = R"(#version 300 es
precision highp float;
precision highp int;
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 i_Model0;
layout(location = 5) in vec4 i_Model1;
layout(location = 6) in vec4 i_Model2;
layout(location = 7) in vec4 i_Model3;
layout(location = 8) in vec4 i_Color;
layout(location = 9) in vec4 i_Params;
uniform mat4 u_View;
uniform mat4 u_Proj;
uniform mat4 u_ViewProj;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
uniform float u_Time;
#line 1
)";

// Put after the vertex prelude for a shader's skinned variant: the bone matrices as three rows each
// (a 4x3 affine matrix), so 64 bones fit the 256 uniform vectors GLES 3 promises.
constexpr const char* kSkinPrelude = R"(#define TF_SKINNED 1
layout(location = 10) in vec4 a_Joints;
layout(location = 11) in vec4 a_Weights;
uniform vec4 u_Bones[192];
mat4 tf_Bone(int i) {
    return transpose(mat4(u_Bones[i * 3], u_Bones[i * 3 + 1], u_Bones[i * 3 + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}
mat4 tf_SkinMatrix() {
    ivec4 j = ivec4(a_Joints + 0.5);
    return tf_Bone(j.x) * a_Weights.x + tf_Bone(j.y) * a_Weights.y + tf_Bone(j.z) * a_Weights.z +
           tf_Bone(j.w) * a_Weights.w;
}
#line 1
)";

// Uniforms declared in both stages must match in type and precision or the program does not link,
// so the shared ones here use the same types and highp defaults as the vertex prelude.
constexpr const char* kFragmentPrelude = R"(#version 300 es
precision highp float;
precision highp int;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
uniform float u_Time;
#line 1
)";

// Tool overlays: pixel positions with the origin at the top left, a texture times the vertex colour.
constexpr const char* kOverlayVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_Size;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = vec4(a_Position.x / u_Size.x * 2.0 - 1.0, 1.0 - a_Position.y / u_Size.y * 2.0, 0.0, 1.0);
}
)";

// GLSL ES gives fragment shaders no default float precision, so this stage has to state one. The
// overlay sources are complete programs and are compiled without the preludes.
constexpr const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_Texture;
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color * texture(u_Texture, v_UV); }
)";

// One interleaved vertex as it lies in the GPU buffer: position at byte 0, normal at 12, uv at 24,
// colour at 32, joints at 36, weights at 40. Joint indices are bytes, so they can name bones 0 to
// 255 at most.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    std::uint32_t color;
    std::uint8_t joints[4];
    std::uint16_t weights[4];  // 0..65535 for 0..1
};
// 12 + 12 + 8 + 4 + 4 + 8 = 48 bytes, so the build stops if a vector type changes size or padding
// creeps in.
static_assert(sizeof(MeshVertex) == 48);

// The GL names of one mesh, where 0 means not created. All submeshes share one index buffer and
// differ only in the range they draw.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<int, int>> submeshes;  // (first index, count)
    bool instancedAttribs = false;                // attributes 4..9 are arrays from the instance buffer
};

// Holds only the name; the version last uploaded is kept in the texture's GpuHandle.
struct GpuTexture {
    GLuint tex = 0;
};

// The width and height are those of the current storage, which TargetFor compares with the
// RenderTexture to notice a resize. The depth name stays 0 for a target that never asked for
// depth.
struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

// Links one material property to its place in a program. The property pointer is borrowed from the
// shader's own property list, so that list must stay put for as long as the program is used.
struct Uniform {
    GLint location = -1;
    const ShaderProperty* property = nullptr;
    int unit = -1;  // textures
};

// A linked program with its uniform locations and a record of what was last sent to it. GL stores
// uniform values inside the program object, so the camera serial and the material id and version
// are tracked here and not once for the device. A location of -1 means the linked program has no
// such active uniform.
struct Program {
    GLuint id = 0;
    bool ok = false;
    GLint bones = -1;
    GLint view = -1, proj = -1, viewProj = -1, cameraPos = -1, lightDir = -1, lightColor = -1, ambient = -1, time = -1;
    std::vector<Uniform> uniforms;
    // Starts equal to the device's serial, so camera uniforms are first sent after a SetCamera
    // call has raised that serial.
    std::uint64_t cameraSerial = 0;
    int materialId = 0;  // instance id: addresses of freed materials come back
    std::uint64_t materialVersion = 0;
};

std::string ShaderStageName(GLenum stage) { return stage == GL_VERTEX_SHADER ? "vertex" : "fragment"; }

// Turns the driver's log ("0:12(5): error: ..." or "ERROR: 0:12: ...") into lines naming the shader.
void LogCompileErrors(const std::string& shader, const std::string& stage, const std::string& log) {
    // Group 1 is the line number and group 2 the message. "0:12(5): error: x" gives 12 and "error:
    // x"; "ERROR: 0:12: x" gives 12 and "x". The regex is static so it is built only once.
    static const std::regex lineRe(R"((?:ERROR:\s*)?\d+:(\d+)(?:\(\d+\))?:?\s*(.*))");
    std::istringstream in(log);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::smatch m;
        // Lines that do not fit the pattern, such as summaries or link messages, are logged whole
        // so that nothing from the driver is lost.
        if (std::regex_search(line, m, lineRe))
            Log::Errorf("Shader \"{}\" ({}) line {}: {}", shader, stage, m[1].str(), m[2].str());
        else
            Log::Errorf("Shader \"{}\" ({}): {}", shader, stage, line);
        any = true;
    }
    // A driver may fail without writing a log; this still leaves one message naming the shader.
    if (!any) Log::Errorf("Shader \"{}\" ({}): does not compile", shader, stage);
}

GLuint Compile(const std::string& shader, GLenum stage, const std::string& source, bool skinned = false) {
    GLuint s = glCreateShader(stage);
    std::string full = std::string(stage == GL_VERTEX_SHADER ? kVertexPrelude : kFragmentPrelude) +
                       (skinned && stage == GL_VERTEX_SHADER ? kSkinPrelude : "") + source;
    const char* text = full.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The length GL reports includes the terminating zero and can be 0 when there is no log.
        // At least one byte is kept so the strlen below finds a terminator, and the resize then
        // cuts the padding off.
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        log.resize(std::strlen(log.c_str()));
        LogCompileErrors(shader, ShaderStageName(stage), log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Slots addressed by a small id, with removed ids reused. Add may grow the vector, so a reference
// from operator[] is valid only until the next Add on the same pool.
template <class T>
struct Pool {
    std::vector<T> items{T{}};  // id 0 is "none"
    std::vector<std::uint32_t> free;
    std::uint32_t Add() {
        // The id freed last is reused first: after removing 3 and then 5, the next two calls
        // return 5 and 3.
        if (!free.empty()) {
            auto id = free.back();
            free.pop_back();
            items[id] = T{};
            return id;
        }
        items.push_back(T{});
        return static_cast<std::uint32_t>(items.size() - 1);
    }
    T& operator[](std::uint32_t id) { return items[id]; }
    // Frees the slot only; the caller must delete the GL objects first, since their names are
    // wiped here. Removing an id twice would put it on the free list twice and give two owners the
    // same slot.
    void Remove(std::uint32_t id) {
        items[id] = T{};
        free.push_back(id);
    }
};

// Position, normal, UV and colour of a vertex type with those members, from the bound vertex buffer.
template <class V>
GLsizei BindVertexAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(V));
    glEnableVertexAttribArray(kPos);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment into the bound
    // vertex array, so both must be bound before this function runs.
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, normal)));
    glEnableVertexAttribArray(kUV);
    glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(kColor);
    // GL_TRUE maps the bytes 0..255 to 0..1, so the shader sees a colour as a vec4 of ordinary
    // floats.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(V, color)));
    return stride;
}

// Makes a vertex array with its vertex and index buffers, and leaves all three bound.
void MakeVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array is bound before the buffers because the element buffer binding is part of
    // its state. With the order reversed, the index buffer would not be attached to it.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

}  // namespace

// Everything the device owns, together with the mirrored GL state. It touches GL only through the
// current context, and generation ties its pool slots to that context.
struct GLES3Device::Impl {
    // Set by Abandon; tells the destructor to make no GL calls.
    bool abandoned = false;
    Pool<GpuMesh> meshes;
    Pool<GpuTexture> textures;
    Pool<GpuTarget> targets;
    std::unordered_map<std::uint64_t, Program> programs;  // by shader uid, twice for the skinned variant
    // Scratch space for DrawSkinnedMesh, three rows for each bone, overwritten by each skinned
    // draw.
    Vector4 boneRows[RenderDevice::kMaxBones * 3];
    std::uint32_t generation = 0;

    // Shared by all meshes. Their vertex arrays point at this buffer name, so it must keep the
    // same name for the device's whole life; only its contents are replaced.
    GLuint instanceVbo = 0;
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
    // One white texel, bound where a texture is null, so that multiplying by it changes nothing.
    GLuint whiteTex = 0;
    GLuint overlayProgram = 0, overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    GLint overlaySize = -1;
    // Remembers a failed overlay build so it is neither retried nor logged again on later frames.
    bool overlayFailed = false;

    CameraUniforms camera;
    // Raised by each SetCamera. A program whose own serial differs sends the camera uniforms when
    // it is next used.
    std::uint64_t cameraSerial = 0;
    int backWidth = 0, backHeight = 0;

    GLuint currentProgram = 0;
    // The last values given to GL, as integers; -1 means unknown and makes ApplyState set the
    // state again.
    int blend = -1, cull = -1, depthWrite = -1;
    bool frontCW = true;

    // ---- resources ----
    // True when `h` holds a slot of this context (a lost context bumps the generation).
    bool Current(const GpuHandle& h) const { return h && h.device == generation; }
    // Gives `h` a new slot in `pool` unless it holds one of this context; true when it did.
    template <class T> bool Claim(GpuHandle& h, Pool<T>& pool) {
        // A false return means the existing slot is kept and its GL objects are already there.
        // Otherwise the whole handle is reset, which also drops an uploadedVersion that belonged
        // to another context.
        if (Current(h)) return false;
        h = {};
        h.id = pool.Add();
        h.device = generation;
        return true;
    }
    GLuint TextureFor(const Texture* t);
    GpuTarget& TargetFor(const RenderTexture& rt);
    GpuMesh& MeshFor(const Mesh& mesh);
    Program* ProgramFor(const Shader& shader, bool skinned = false);
    void UseMaterial(Program& p, const Material& m);
    void ApplyState(const Shader& shader, bool mirrored);
    void SetInstanceMode(GpuMesh& m, bool instanced);
    static void ConstantInstance(const InstanceData& d);
    static void SetFilter(GLenum target, const Texture& t, bool mips);
    bool PrepareOverlay();
};

GLES3Device::GLES3Device() : impl_(std::make_unique<Impl>()) {
    auto& d = *impl_;
    // Taken before any slot is claimed, because Claim stamps this number into every handle it
    // fills.
    d.generation = generation();
    glGenBuffers(1, &d.instanceVbo);
    MakeVertexArray(d.streamVao, d.streamVbo, d.streamIbo);
    const auto stride = BindVertexAttributes<StreamVertex>();
    // Streamed vertices carry their own instance colour and parameters, with the default divisor
    // of 0, so these advance per vertex. Locations 4 to 7 stay disabled here and take the constant
    // matrix that DrawStream sets.
    glEnableVertexAttribArray(kInstColor);
    glVertexAttribPointer(kInstColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, instanceColor)));
    glEnableVertexAttribArray(kInstParams);
    glVertexAttribPointer(kInstParams, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(StreamVertex, instanceParams)));
    glBindVertexArray(0);

    glGenTextures(1, &d.whiteTex);
    glBindTexture(GL_TEXTURE_2D, d.whiteTex);
    const std::uint32_t white = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // GL's default minifying filter expects mipmaps. This texture has a single level, so without a
    // plain filter it would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glEnable(GL_DEPTH_TEST);
    // With LEQUAL, a later draw at exactly the same depth still passes, which lets passes be
    // layered over the same geometry.
    glDepthFunc(GL_LEQUAL);
    // Must agree with the initial value of frontCW, or ApplyState would skip a change that is
    // needed.
    glFrontFace(GL_CW);  // triangles are clockwise seen from their front
    // Alignment 1 means rows are read and written with no padding between them, as tightly packed
    // pixel arrays need.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

// For a context that is already gone: its objects went with it, and deleting their names could hit
// objects of a newer context.
void GLES3Device::Abandon() { impl_->abandoned = true; }

GLES3Device::~GLES3Device() {
    auto& d = *impl_;
    if (d.abandoned) return;
    // Walks every slot, including slot 0 and freed ones. Those hold zero names, which the checks
    // skip.
    for (auto& m : d.meshes.items) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    for (auto& t : d.textures.items)
        if (t.tex) glDeleteTextures(1, &t.tex);
    for (auto& t : d.targets.items) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [uid, p] : d.programs)
        if (p.id) glDeleteProgram(p.id);
    glDeleteBuffers(1, &d.instanceVbo);
    glDeleteVertexArrays(1, &d.streamVao);
    glDeleteBuffers(1, &d.streamVbo);
    glDeleteBuffers(1, &d.streamIbo);
    glDeleteTextures(1, &d.whiteTex);
    if (d.overlayProgram) glDeleteProgram(d.overlayProgram);
    if (d.overlayVao) glDeleteVertexArrays(1, &d.overlayVao);
    if (d.overlayVbo) glDeleteBuffers(1, &d.overlayVbo);
    if (d.overlayIbo) glDeleteBuffers(1, &d.overlayIbo);
}

std::string GLES3Device::description() const {
    auto str = [](GLenum e) {
        const auto* s = glGetString(e);
        // glGetString returns null when it fails, for example with no current context, and a
        // std::string must not be built from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
}

// ---- shaders ----

Program* GLES3Device::Impl::ProgramFor(const Shader& shader, bool skinned) {
    // The lowest bit picks the variant: uid 7 gives key 14 for the plain program and 15 for the
    // skinned one, so no two shaders collide.
    const std::uint64_t key = std::uint64_t(shader.uid()) * 2 + (skinned ? 1 : 0);
    auto it = programs.find(key);
    if (it != programs.end()) return it->second.ok ? &it->second : nullptr;
    // The entry is inserted before compiling, with ok still false. When any later step fails it
    // stays that way, so a broken shader is logged once and afterwards gives null without another
    // compile. References into an unordered_map survive later insertions, so the returned pointer
    // stays valid.
    Program& p = programs[key];
    const auto& desc = shader.desc();
    const std::string name = skinned ? desc.name + " (skinned)" : desc.name;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, desc.vertexSource, skinned);
    GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, desc.fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return nullptr;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // A shader attached to a program is only marked for deletion and goes away with the program,
    // so it can be released straight after linking whether or not that succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint len = 0;
        glGetProgramiv(p.id, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p.id, len, nullptr, log.data());
        log.resize(std::strlen(log.c_str()));
        LogCompileErrors(name, "link", log);
        glDeleteProgram(p.id);
        p.id = 0;
        return nullptr;
    }
    p.ok = true;
    p.view = glGetUniformLocation(p.id, "u_View");
    p.proj = glGetUniformLocation(p.id, "u_Proj");
    p.viewProj = glGetUniformLocation(p.id, "u_ViewProj");
    p.cameraPos = glGetUniformLocation(p.id, "u_CameraPos");
    p.lightDir = glGetUniformLocation(p.id, "u_LightDir");
    p.lightColor = glGetUniformLocation(p.id, "u_LightColor");
    p.ambient = glGetUniformLocation(p.id, "u_Ambient");
    p.time = glGetUniformLocation(p.id, "u_Time");
    p.bones = glGetUniformLocation(p.id, "u_Bones");
    // glUniform1i writes to the program in use, so the new program is made current before the
    // sampler units are assigned, and currentProgram is kept in step.
    glUseProgram(p.id);
    currentProgram = p.id;
    int unit = 0;
    for (const auto& prop : shader.properties()) {
        // Per-instance properties get no Uniform entry, so UseMaterial does not upload them.
        if (prop.perInstance) continue;
        Uniform u;
        u.property = &prop;
        u.location = glGetUniformLocation(p.id, prop.name.c_str());
        if (prop.type == ShaderPropertyType::Texture) {
            // Units are counted for each texture property, even one the linker removed. If the
            // first of two textures is unused, the second still gets unit 1. The unit is fixed
            // here for good, so a draw only has to bind the texture.
            u.unit = unit++;
            if (u.location >= 0) glUniform1i(u.location, u.unit);
        }
        if (u.location >= 0) p.uniforms.push_back(u);
    }
    return &p;
}

// Builds ahead of time what a draw would otherwise compile on first use. A skinnable shader counts
// as ready only when both its variants link.
bool GLES3Device::PrepareShader(const Shader& shader) {
    if (!impl_->ProgramFor(shader)) return false;
    return !shader.desc().skinnable || impl_->ProgramFor(shader, true) != nullptr;
}

// Makes the program current and brings its uniforms up to date. It must run before any other
// uniform is set for the draw, because glUniform calls act on the current program.
void GLES3Device::Impl::UseMaterial(Program& p, const Material& m) {
    if (currentProgram != p.id) {
        glUseProgram(p.id);
        currentProgram = p.id;
    }
    if (p.cameraSerial != cameraSerial) {
        p.cameraSerial = cameraSerial;
        // Matrices are stored by column and multiply column vectors, so the view is applied first
        // and then the projection. That is also why the uploads below pass GL_FALSE for transpose.
        Matrix4x4 vp = camera.projection * camera.view;
        if (p.view >= 0) glUniformMatrix4fv(p.view, 1, GL_FALSE, &camera.view[0][0]);
        if (p.proj >= 0) glUniformMatrix4fv(p.proj, 1, GL_FALSE, &camera.projection[0][0]);
        if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &vp[0][0]);
        if (p.cameraPos >= 0) glUniform3fv(p.cameraPos, 1, &camera.position[0]);
        if (p.lightDir >= 0) glUniform3fv(p.lightDir, 1, &camera.lightDirection[0]);
        if (p.lightColor >= 0) glUniform4f(p.lightColor, camera.lightColor.r, camera.lightColor.g, camera.lightColor.b, 1);
        if (p.ambient >= 0) glUniform4f(p.ambient, camera.ambient.r, camera.ambient.g, camera.ambient.b, 1);
        if (p.time >= 0) glUniform1f(p.time, camera.time);
    }
    // Textures are bound on every draw (another program may have used the units); values only on change.
    const bool valuesChanged = p.materialId != m.GetInstanceID() || p.materialVersion != m.version();
    // The program remembers which material it last served. Two materials that take turns on one
    // shader upload their values on each switch, while repeated draws with one unchanged material
    // upload them once.
    p.materialId = m.GetInstanceID();
    p.materialVersion = m.version();
    for (const auto& u : p.uniforms) {
        const ShaderProperty& prop = *u.property;
        switch (prop.type) {
            case ShaderPropertyType::Texture: {
                // The unit is selected first because TextureFor may bind the texture itself to
                // upload it, which changes whichever unit is active.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
                auto t = m.GetTexture(prop.id);
                glBindTexture(GL_TEXTURE_2D, TextureFor(t.get()));
                break;
            }
            case ShaderPropertyType::Float:
                if (valuesChanged) glUniform1f(u.location, m.GetFloat(prop.id));
                break;
            case ShaderPropertyType::Color:
                if (valuesChanged) {
                    Color c = m.GetColor(prop.id);
                    glUniform4f(u.location, c.r, c.g, c.b, c.a);
                }
                break;
            case ShaderPropertyType::Vector:
                if (valuesChanged) {
                    Vector4 v = m.GetVector(prop.id);
                    glUniform4f(u.location, v.x, v.y, v.z, v.w);
                }
                break;
        }
    }
}

// Sends only the differences from the mirrored state. The mirrored flag is for transforms that
// flip handedness: they reverse the winding on screen, so the front face is switched from
// clockwise to counter-clockwise to keep culling the right side.
void GLES3Device::Impl::ApplyState(const Shader& shader, bool mirrored) {
    const auto& d = shader.desc();
    int b = static_cast<int>(d.blend);
    if (b != blend) {
        blend = b;
        // Alpha mode blends colour by source alpha and accumulates coverage in the alpha channel:
        // 0.5 drawn over 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75. The remaining branch adds the
        // colour scaled by its alpha and leaves the target's alpha as it was.
        if (d.blend == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            if (d.blend == BlendMode::Alpha)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        }
    }
    int c = static_cast<int>(d.cull);
    if (c != cull) {
        cull = c;
        if (d.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(d.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    int dw = d.depthWrite ? 1 : 0;
    if (dw != depthWrite) {
        depthWrite = dw;
        glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
    }
    bool cw = !mirrored;
    if (cw != frontCW) {
        frontCW = cw;
        glFrontFace(cw ? GL_CW : GL_CCW);
    }
}

// ---- textures ----

void GLES3Device::Impl::SetFilter(GLenum target, const Texture& t, bool mips) {
    GLint mag = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (mips) {
        // Bilinear smooths within the nearest level, while trilinear also blends between two
        // levels. Without mips, both fall back to plain linear filtering.
        switch (t.filterMode()) {
            case FilterMode::Point: min = GL_NEAREST_MIPMAP_NEAREST; break;
            case FilterMode::Bilinear: min = GL_LINEAR_MIPMAP_NEAREST; break;
            case FilterMode::Trilinear: min = GL_LINEAR_MIPMAP_LINEAR; break;
        }
    }
    GLint wrap = t.wrapMode() == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                 : t.wrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                           : GL_REPEAT;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
}

// Returns the GL name to sample for a texture, uploading it if needed. An upload leaves the
// texture bound to the active unit, so callers choose the unit before calling.
GLuint GLES3Device::Impl::TextureFor(const Texture* t) {
    if (!t) return whiteTex;
    GpuHandle& h = t->gpu();
    // Must come before Claim: a render texture's handle indexes the targets pool, and claiming it
    // in the textures pool would mix up the two sets of ids.
    if (t->isRenderTexture()) return TargetFor(static_cast<const RenderTexture&>(*t)).color;
    const auto& tex = static_cast<const Texture2D&>(*t);
    if (Claim(h, textures)) glGenTextures(1, &textures[h.id].tex);
    GLuint id = textures[h.id].tex;
    if (h.uploadedVersion != t->version()) {
        h.uploadedVersion = t->version();
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex.rawData().data());
        // A 1 x 1 image has no smaller level, so it is treated as having no mipmaps even if it
        // asks for them.
        bool mips = tex.mipChain() && (tex.width() > 1 || tex.height() > 1);
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        SetFilter(GL_TEXTURE_2D, tex, mips);
    }
    return id;
}

// Returns the framebuffer for a render texture, creating or resizing it when the size or version
// differs. Building leaves this framebuffer bound, so BeginPass, BlitToScreen and ReadPixels bind
// the one they want after the call.
GpuTarget& GLES3Device::Impl::TargetFor(const RenderTexture& rt) {
    GpuHandle& h = rt.gpu();
    Claim(h, targets);
    GpuTarget& g = targets[h.id];
    if (g.fbo && g.width == rt.width() && g.height == rt.height() && h.uploadedVersion == rt.version()) return g;
    h.uploadedVersion = rt.version();
    if (!g.fbo) {
        glGenFramebuffers(1, &g.fbo);
        glGenTextures(1, &g.color);
    }
    g.width = rt.width();
    g.height = rt.height();
    glBindTexture(GL_TEXTURE_2D, g.color);
    // The null pointer allocates storage without filling it, so the contents are undefined until
    // something clears or draws. A rebuild also discards what the target held.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetFilter(GL_TEXTURE_2D, rt, false);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
    if (rt.depth() > 0) {
        if (!g.depth) glGenRenderbuffers(1, &g.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        // Asking for more than 16 bits gives a 24-bit buffer; 1 to 16 gives a 16-bit one. No
        // stencil is attached.
        glRenderbufferStorage(GL_RENDERBUFFER, rt.depth() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, g.width,
                              g.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    }
    // An unusable target is only logged and still returned. Its size and version are already
    // recorded, so the message does not repeat until one of them changes.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Errorf("RenderTexture \"{}\" ({} x {}) cannot be rendered into", rt.name(), g.width, g.height);
    return g;
}

// ---- meshes ----

GpuMesh& GLES3Device::Impl::MeshFor(const Mesh& mesh) {
    GpuHandle& h = mesh.gpu();
    if (Claim(h, meshes)) {
        GpuMesh& g = meshes[h.id];
        MakeVertexArray(g.vao, g.vbo, g.ibo);
        const auto stride = BindVertexAttributes<MeshVertex>();
        glEnableVertexAttribArray(kJoints);
        // Joints are passed unnormalised, so byte 7 arrives as 7.0 and the shader adds 0.5 before
        // truncating to an integer. Weights are normalised, so 65535 arrives as 1.0.
        glVertexAttribPointer(kJoints, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, joints)));
        glEnableVertexAttribArray(kWeights);
        glVertexAttribPointer(kWeights, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, weights)));
        // The per-instance attributes read the shared instance buffer when enabled.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const auto istride = static_cast<GLsizei>(sizeof(InstanceData));
        for (GLuint i = 0; i < 4; ++i) {
            // The attribute pointers are recorded now but the arrays stay disabled until
            // SetInstanceMode turns them on, matching instancedAttribs being false. A divisor of 1
            // advances the attribute once per instance.
            glVertexAttribPointer(kModel0 + i, 4, GL_FLOAT, GL_FALSE, istride,
                                  reinterpret_cast<void*>(offsetof(InstanceData, model) + i * sizeof(Vector4)));
            glVertexAttribDivisor(kModel0 + i, 1);
        }
        glVertexAttribPointer(kInstColor, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(InstanceData, color)));
        glVertexAttribDivisor(kInstColor, 1);
        glVertexAttribPointer(kInstParams, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(InstanceData, params)));
        glVertexAttribDivisor(kInstParams, 1);
        glBindVertexArray(0);
    }
    // Fetched only after Claim, because adding a slot can move the pool's storage.
    GpuMesh& g = meshes[h.id];
    if (h.uploadedVersion != mesh.version()) {
        h.uploadedVersion = mesh.version();
        const auto& v = mesh.vertices();
        const auto& n = mesh.normals();
        const auto& uv = mesh.uv();
        const auto& c = mesh.colors();
        const auto& bw = mesh.boneWeights();
        // An array counts only when it has exactly one entry per vertex. An empty array is a
        // normal way to leave the attribute out, so only a non-empty mismatch is warned about.
        const bool hasN = n.size() == v.size(), hasUV = uv.size() == v.size(), hasC = c.size() == v.size();
        const bool hasW = bw.size() == v.size();
        if ((!n.empty() && !hasN) || (!uv.empty() && !hasUV) || (!c.empty() && !hasC))
            Log::Warningf("Mesh \"{}\": an attribute array does not match the {} vertices; defaults are used",
                          mesh.name(), v.size());
        std::vector<MeshVertex> data(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            data[i].position = v[i];
            data[i].normal = hasN ? n[i] : Vector3(0);
            data[i].uv = hasUV ? uv[i] : Vector2(0);
            data[i].color = hasC ? PackColor(c[i]) : 0xffffffffu;
            for (int k = 0; k < 4; ++k) {
                data[i].joints[k] = hasW ? bw[i].boneIndex[k] : 0;
                // Without weights, a vertex follows bone 0 fully, so an unweighted mesh can still
                // go through the skinned path. Weights are clamped and rounded, for example 0.5 *
                // 65535 = 32767.5 becomes 32768, and are not rescaled to add up to 1.
                float w = hasW ? bw[i].weight[k] : (k == 0 ? 1.f : 0.f);
                data[i].weights[k] = static_cast<std::uint16_t>(std::lround(std::clamp(w, 0.f, 1.f) * 65535.f));
            }
        }
        std::vector<std::uint32_t> indices;
        g.submeshes.clear();
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& t = mesh.GetTriangles(s);
            // Records where the submesh starts before its indices are appended. Submeshes of 36
            // and 12 indices give (0, 36) and (36, 12).
            g.submeshes.emplace_back(static_cast<int>(indices.size()), static_cast<int>(t.size()));
            indices.insert(indices.end(), t.begin(), t.end());
        }
        const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        // With a vertex array bound, binding an element buffer would replace that array's own
        // index buffer, so none may be bound during the upload.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(MeshVertex)), data.data(), usage);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), usage);
    }
    return g;
}

// Turns attributes 4 to 9 between per-instance arrays and constants. The enable flags live in the
// vertex array, so m.vao must be bound when this is called; otherwise instancedAttribs would no
// longer describe it.
void GLES3Device::Impl::SetInstanceMode(GpuMesh& m, bool instanced) {
    if (m.instancedAttribs == instanced) return;
    m.instancedAttribs = instanced;
    for (GLuint i = kModel0; i <= kInstParams; ++i) {
        if (instanced)
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
    }
}

// Supplies one instance through constant attribute values, which GL uses wherever the array is
// disabled. These values belong to the context and not to the vertex array, and array draws can
// leave them undefined, so they are set again for each single draw.
void GLES3Device::Impl::ConstantInstance(const InstanceData& d) {
    for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(kModel0 + i, &d.model[static_cast<int>(i)][0]);
    glVertexAttrib4fv(kInstColor, &d.color[0]);
    glVertexAttrib4fv(kInstParams, &d.params[0]);
}

// ---- frame ----

void GLES3Device::BeginFrame(int width, int height) {
    impl_->backWidth = width;
    impl_->backHeight = height;
}

// Selects the target and viewport and clears what the pass asks for. When it clears, it leaves the
// scissor test off, so a scissor for the pass has to be set afterwards.
void GLES3Device::BeginPass(const PassDesc& pass) {
    auto& d = *impl_;
    if (pass.target)
        glBindFramebuffer(GL_FRAMEBUFFER, d.TargetFor(*pass.target).fbo);
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const RectInt& r = pass.viewport;
    glViewport(r.x, r.y, r.width, r.height);
    GLbitfield mask = 0;
    if (pass.clearColor) {
        glClearColor(pass.clearValue.r, pass.clearValue.g, pass.clearValue.b, pass.clearValue.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) {
        // glClear obeys the depth mask. If the last draw had depth writes off, the depth clear
        // would do nothing, so the mask is opened and the mirror updated.
        if (d.depthWrite != 1) {
            d.depthWrite = 1;
            glDepthMask(GL_TRUE);
        }
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask) {
        // Only the camera's rectangle is cleared.
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.width, r.height);
        glClear(mask);
        glDisable(GL_SCISSOR_TEST);
    }
}

// Copies the values and sends nothing yet. Each program picks them up in UseMaterial, so those not
// used under this camera cost nothing.
void GLES3Device::SetCamera(const CameraUniforms& camera) {
    impl_->camera = camera;
    ++impl_->cameraSerial;
}

// Draws one submesh count times, where instances must hold at least count entries. Nothing is
// drawn when count is not positive, the shader is missing or broken, or the submesh is out of
// range or empty.
void GLES3Device::DrawMesh(const Mesh& mesh, int submesh, const Material& material, const InstanceData* instances,
                           int count, bool mirrored) {
    auto& d = *impl_;
    if (count <= 0 || !material.shader()) return;
    Program* p = d.ProgramFor(*material.shader());
    if (!p) return;
    GpuMesh& g = d.MeshFor(mesh);
    // The range is checked after MeshFor because that call fills the submesh list from the current
    // mesh. The reference stays valid through UseMaterial, which can add textures and targets but
    // no meshes.
    if (submesh < 0 || submesh >= static_cast<int>(g.submeshes.size())) return;
    auto [first, indexCount] = g.submeshes[static_cast<std::size_t>(submesh)];
    if (indexCount == 0) return;
    d.UseMaterial(*p, material);
    d.ApplyState(*material.shader(), mirrored);
    glBindVertexArray(g.vao);
    // With an element buffer bound, GL reads this pointer as a byte offset. A first index of 36
    // becomes 36 * 4 = 144.
    const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t));
    if (count == 1) {
        // A single instance avoids refilling the instance buffer by using constant attributes.
        d.SetInstanceMode(g, false);
        Impl::ConstantInstance(instances[0]);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, offset);
    } else {
        d.SetInstanceMode(g, true);
        glBindBuffer(GL_ARRAY_BUFFER, d.instanceVbo);
        // Replacing the whole store lets the driver hand out fresh memory instead of waiting for
        // earlier draws that still read the old one. The buffer name is unchanged, so the pointers
        // recorded in each mesh's vertex array still apply.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(InstanceData) * static_cast<std::size_t>(count)),
                     instances, GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, offset, count);
    }
    glBindVertexArray(0);
}

// Draws one instance with the shader's skinned variant, which is compiled here on first use unless
// PrepareShader already did so. Front faces are taken as clockwise, with no mirrored case.
void GLES3Device::DrawSkinnedMesh(const Mesh& mesh, int submesh, const Material& material, const InstanceData& instance,
                                  const Matrix4x4* bones, int boneCount) {
    auto& d = *impl_;
    if (!material.shader() || !bones || boneCount <= 0) return;
    Program* p = d.ProgramFor(*material.shader(), true);
    if (!p) return;
    GpuMesh& g = d.MeshFor(mesh);
    if (submesh < 0 || submesh >= static_cast<int>(g.submeshes.size())) return;
    auto [first, indexCount] = g.submeshes[static_cast<std::size_t>(submesh)];
    if (indexCount == 0) return;
    d.UseMaterial(*p, material);
    d.ApplyState(*material.shader(), false);
    // Bones beyond kMaxBones are not uploaded, which keeps the copy inside boneRows.
    const int n = std::min(boneCount, kMaxBones);
    for (int b = 0; b < n; ++b)
        for (int r = 0; r < 3; ++r) d.boneRows[b * 3 + r] = Vector4(bones[b][0][r], bones[b][1][r], bones[b][2][r], bones[b][3][r]);
    // Sent on each draw, since a pose is not part of the material and has no version to compare.
    // It has to follow UseMaterial, which makes the program current.
    if (p->bones >= 0) glUniform4fv(p->bones, n * 3, &d.boneRows[0][0]);
    glBindVertexArray(g.vao);
    d.SetInstanceMode(g, false);
    Impl::ConstantInstance(instance);
    const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t));
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, offset);
    glBindVertexArray(0);
}

// Draws geometry that is rebuilt by the caller, replacing both stream buffers each time. Indices
// count from the start of this call's vertices.
void GLES3Device::DrawStream(const StreamVertex* vertices, int vertexCount, const std::uint32_t* indices, int indexCount,
                             const Material& material) {
    auto& d = *impl_;
    if (vertexCount <= 0 || indexCount <= 0 || !material.shader()) return;
    Program* p = d.ProgramFor(*material.shader());
    if (!p) return;
    d.UseMaterial(*p, material);
    d.ApplyState(*material.shader(), false);
    glBindVertexArray(d.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(StreamVertex) * static_cast<std::size_t>(vertexCount)),
                 vertices, GL_STREAM_DRAW);
    // Writes to the stream index buffer without binding it, because binding streamVao already
    // brought its element buffer along.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(std::uint32_t) * static_cast<std::size_t>(indexCount)),
                 indices, GL_STREAM_DRAW);
    // Only the matrix is constant here, taken from a default InstanceData; colour and parameters
    // come from the vertices.
    static const InstanceData identity{};
    for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(kModel0 + i, &identity.model[static_cast<int>(i)][0]);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Builds the overlay program and its buffers on first use and returns whether overlays can be
// drawn. Success and failure are both remembered, so later calls return at once.
bool GLES3Device::Impl::PrepareOverlay() {
    if (overlayProgram) return true;
    if (overlayFailed) return false;
    // Compile is not used because it would put a prelude, with a second #version, in front of
    // these complete sources.
    auto compile = [](GLenum stage, const char* source) {
        GLuint sh = glCreateShader(stage);
        glShaderSource(sh, 1, &source, nullptr);
        glCompileShader(sh);
        GLint ok = 0;
        glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            glDeleteShader(sh);
            return GLuint(0);
        }
        return sh;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, kOverlayVertex), fs = compile(GL_FRAGMENT_SHADER, kOverlayFragment);
    GLint linked = 0;
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!linked) {
        if (program) glDeleteProgram(program);
        Log::Error("Shader \"overlay\": does not compile; tool overlays are not drawn");
        overlayFailed = true;
        return false;
    }
    overlayProgram = program;
    overlaySize = glGetUniformLocation(program, "u_Size");
    glUseProgram(program);
    // The sampler is tied to unit 0, the unit DrawOverlay activates before binding its textures.
    glUniform1i(glGetUniformLocation(program, "u_Texture"), 0);
    // This function changes the program behind UseMaterial's back, so the mirror is updated here.
    currentProgram = program;
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
    // The overlay shader has its own numbering: 1 is the UV and 2 the colour here, unlike the mesh
    // attributes.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    return true;
}

// Draws all commands from one shared vertex and index upload into whichever framebuffer is bound,
// each with its own texture and clip rectangle. It sets GL state directly instead of through
// ApplyState, so it has to put things back or invalidate them at the end.
void GLES3Device::DrawOverlay(const OverlayVertex* vertices, int vertexCount, const std::uint16_t* indices,
                              int indexCount, const OverlayCommand* commands, int commandCount) {
    auto& d = *impl_;
    if (vertexCount <= 0 || indexCount <= 0 || commandCount <= 0 || !d.PrepareOverlay()) return;
    glUseProgram(d.overlayProgram);
    d.currentProgram = d.overlayProgram;
    // The shader divides by this size, hence the minimum of 1. In an 800 x 600 window, pixel (400,
    // 150) maps to x = 400 / 800 * 2 - 1 = 0 and y = 1 - 150 / 600 * 2 = 0.5.
    glUniform2f(d.overlaySize, static_cast<float>(std::max(d.backWidth, 1)), static_cast<float>(std::max(d.backHeight, 1)));
    glBindVertexArray(d.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(OverlayVertex) * static_cast<std::size_t>(vertexCount)),
                 vertices, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(std::uint16_t) * static_cast<std::size_t>(indexCount)),
                 indices, GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // The depth test has no mirrored value, as other draws expect it to be on, so it must be
    // enabled again below. While it is off, depth is not written either.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    for (int i = 0; i < commandCount; ++i) {
        const OverlayCommand& c = commands[i];
        // Skips a command whose range leaves the uploaded indices: with 300 indices, first 290 and
        // count 12 ends at 302 and is dropped, while the other commands still draw.
        if (c.indexCount <= 0 || c.firstIndex < 0 || c.firstIndex + c.indexCount > indexCount) continue;
        // glScissor rejects negative sizes and would keep the previous rectangle; an empty clip
        // has nothing to show anyway.
        if (c.clip.width <= 0 || c.clip.height <= 0) continue;
        // Clip rectangles count y down from the top, while GL counts up from the bottom. In a
        // window 720 high, a clip at y 10 with height 100 starts at 720 - 110 = 610.
        glScissor(c.clip.x, d.backHeight - (c.clip.y + c.clip.height), c.clip.width, c.clip.height);
        // A null texture becomes the white one, leaving just the vertex colour.
        glBindTexture(GL_TEXTURE_2D, d.TextureFor(c.texture));
        glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint16_t)));
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    // The cached blend and cull states no longer match GL: the next draw sets them again.
    d.blend = -1;
    d.cull = -1;
}

// Copies a rectangle of the target's colour to the window, scaling with linear filtering if the
// sizes differ. Both rectangles are in GL coordinates, with y up from the bottom.
void GLES3Device::BlitToScreen(const RenderTexture& source, const RectInt& from, const RectInt& to) {
    GpuTarget& g = impl_->TargetFor(source);
    glDisable(GL_SCISSOR_TEST);  // a blit is clipped by the scissor
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // GL takes two opposite corners here and not a size, so the width and height are added to the
    // origin.
    glBlitFramebuffer(from.x, from.y, from.x + from.width, from.y + from.height, to.x, to.y, to.x + to.width,
                      to.y + to.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Leaves the window bound for both reading and drawing, whatever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Hands the queued commands to the driver without waiting for them to finish.
void GLES3Device::EndFrame() { glFlush(); }

// A null rectangle turns clipping off. Values go to GL unchanged, so y counts up from the bottom,
// unlike the clip rectangles in DrawOverlay.
void GLES3Device::SetScissor(const RectInt* rect) {
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect->x, rect->y, rect->width, rect->height);
}

// Reads the colour of a target, or of the window when target is null, into out. The framebuffer it
// read from stays bound afterwards.
bool GLES3Device::ReadPixels(const RenderTexture* target, Bitmap& out) {
    auto& d = *impl_;
    int w = d.backWidth, h = d.backHeight;
    if (target) {
        GpuTarget& g = d.TargetFor(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        w = g.width;
        h = g.height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // An empty size, such as the window's before BeginFrame, fails here and leaves out untouched.
    if (w <= 0 || h <= 0) return false;
    out = Bitmap(w, h);
    glFinish();
    // GL returns the bottom row first, and the rows are not flipped here. The pack alignment of 1
    // set in the constructor keeps them contiguous.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    if (!target)  // the window's alpha means nothing to a picture of it
        for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

// Deletes the GL objects behind a handle and frees its slot. The kind must match the resource that
// owns the handle, since the same id means a different object in each pool.
void GLES3Device::Release(GpuResourceKind kind, GpuHandle& handle) {
    auto& d = *impl_;
    // An empty handle, or one from an earlier context, owns nothing here. It is only reset,
    // because its id may now belong to another resource.
    if (!d.Current(handle)) {
        handle = {};
        return;
    }
    switch (kind) {
        case GpuResourceKind::Mesh: {
            auto& g = d.meshes[handle.id];
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
            d.meshes.Remove(handle.id);
            break;
        }
        case GpuResourceKind::Texture: {
            glDeleteTextures(1, &d.textures[handle.id].tex);
            d.textures.Remove(handle.id);
            break;
        }
        case GpuResourceKind::RenderTarget: {
            auto& g = d.targets[handle.id];
            glDeleteFramebuffers(1, &g.fbo);
            glDeleteTextures(1, &g.color);
            if (g.depth) glDeleteRenderbuffers(1, &g.depth);
            d.targets.Remove(handle.id);
            break;
        }
    }
    // Clearing the handle makes a second Release harmless to the pool and lets a later draw claim
    // a fresh slot.
    handle = {};
}

}  // namespace tf
