/*
 * Checks how shaders and materials store, copy and batch their values, and how renderers and mesh
 * filters hand out copies of shared assets. A material reads a property from its own value first
 * and from the shader's default otherwise. Values that travel per instance may differ within a
 * batch, while uniforms and textures split it. The renderer tests at the end need a running engine
 * because they attach components to objects; there, reading through the non-shared accessor makes
 * a private copy, so an edit does not reach other users of the asset.
 */
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

// The same name gives the same id, and case matters: _Grayscale and _grayscale are two properties.
// The cached id in ShaderIDs must agree with a lookup by name, since the two are mixed freely
// below.
TEST(Shader, PropertyIdsAreStableAndDistinct) {
    int a = Shader::PropertyToID("_Grayscale");
    EXPECT_EQ(a, Shader::PropertyToID("_Grayscale"));
    EXPECT_NE(a, Shader::PropertyToID("_grayscale"));
    EXPECT_EQ(Shader::PropertyName(a), "_Grayscale");
    EXPECT_EQ(a, ShaderIDs::Grayscale());
}

TEST(Shader, BuiltInsAreFoundByNameAndUnknownNamesLogAnError) {
    for (const char* name : {"Toon", "Unlit", "UnlitTransparent", "TileFace", "TileDepth", "Particles", "ParticlesAdditive"})
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    // The capture starts after the successful lookups, so the error it finds comes from the failed
    // one.
    LogCapture log;
    EXPECT_EQ(Shader::Find("Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Shader \"Nope\" not found"));
}

TEST(Material, UnsetPropertiesReadAsTheShaderDefaults) {
    auto m = Material::Create("TileFace");
    EXPECT_EQ(m->GetFloat("_Grayscale"), 1.f);
    EXPECT_EQ(m->color(), Color::white());
    EXPECT_TRUE(m->HasProperty("_Grayscale"));
    EXPECT_FALSE(m->HasProperty("_SColor"));
    // Written by id and read back by name, to show that both reach the same value.
    m->SetFloat(ShaderIDs::Grayscale(), 0.25f);
    EXPECT_EQ(m->GetFloat("_Grayscale"), 0.25f);
    m->SetColor("_SColor", Color::red());  // not declared: kept, harmless
    EXPECT_EQ(m->GetColor("_SColor"), Color::red());
}

// The copy has its own colour but points to the same texture object: values are duplicated, assets
// are shared.
TEST(Material, CopiesAreIndependent) {
    auto m = Material::Create("Toon");
    auto tex = std::make_shared<Texture2D>(2, 2);
    m->SetMainTexture(tex);
    m->SetColor(Color::blue());
    auto copy = Material::Instantiate(*m);
    copy->SetColor(Color::green());
    EXPECT_EQ(m->color(), Color::blue());
    EXPECT_EQ(copy->mainTexture(), tex);
    EXPECT_EQ(copy->name(), m->name() + " (Instance)");
}

TEST(Material, PerInstanceValuesDoNotSplitBatches) {
    auto a = Material::Create("TileFace");
    auto tex = std::make_shared<Texture2D>(4, 4);
    a->SetMainTexture(tex);
    auto b = Material::Instantiate(*a);
    // Grayscale reaches the shader in the instance data, as params.x, so a and b can still be
    // drawn together. SameBatchState and batchKey have to agree on this, here and after the
    // texture change.
    b->SetFloat("_Grayscale", 0);  // per instance
    EXPECT_TRUE(a->SameBatchState(*b));
    EXPECT_EQ(a->batchKey(), b->batchKey());
    Vector4 color, params;
    b->InstanceValues(color, params);
    EXPECT_EQ(params.x, 0.f);
    // The new texture has the same size as the old one. The batch splits because it is another
    // object, not because it looks different.
    b->SetMainTexture(std::make_shared<Texture2D>(4, 4));  // a uniform: another batch
    EXPECT_FALSE(a->SameBatchState(*b));
    EXPECT_NE(a->batchKey(), b->batchKey());
}

TEST(Material, MainTextureTilingAndOffset) {
    auto m = Material::Create("Unlit");
    EXPECT_EQ(m->mainTextureScale(), Vector2(1, 1));
    m->SetMainTextureScale({2, 3});
    m->SetMainTextureOffset({0.5f, 0.25f});
    // Tiling and offset share one vector: scale in x and y, offset in z and w.
    EXPECT_EQ(m->GetVector("_MainTex_ST"), Vector4(2, 3, 0.5f, 0.25f));
}

// Stands in for the data layer's reader: writes the shader name and one float.
struct FieldWriter {
    void operator()(const char* name, std::string& s) {
        if (std::string(name) == "shader") s = "TileFace";
    }
    void operator()(const char* name, std::vector<MaterialFloat>& f) {
        if (std::string(name) == "floats") f = {{"_Grayscale", 0.5f}};
    }
    // Takes the fields of other types and leaves them as they are. For strings and float lists the
    // plain overloads above win over the template.
    template <class T> void operator()(const char*, T&) {}
};

// Fields hands the writer references to the stored values, and OnFieldsChanged then turns the
// written names into a shader and properties. The call has to come after the writing.
TEST(Material, FieldsWrittenByTheDataLayerTakeEffect) {
    Material m;
    FieldWriter w;
    m.Fields(w);
    m.OnFieldsChanged();
    EXPECT_EQ(m.shader()->name(), "TileFace");
    EXPECT_EQ(m.GetFloat(ShaderIDs::Grayscale()), 0.5f);
}

class RendererMaterialTest : public ::testing::Test {
protected:
    EngineRunner runner;
};

TEST_F(RendererMaterialTest, ReadingMaterialGivesTheRendererItsOwnCopyOnce) {
    auto shared = Material::Create("TileFace");
    shared->SetName("TileFace");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    Material* own = ra->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->name(), "TileFace (Instance)");
    // A copy per read would lose earlier edits, so the pointer must stay the same until the shared
    // material is assigned again.
    EXPECT_EQ(ra->material(), own);  // the second read keeps the copy
    own->SetFloat(ShaderIDs::Grayscale(), 0);
    EXPECT_EQ(shared->GetFloat(ShaderIDs::Grayscale()), 1.f);
    EXPECT_EQ(rb->sharedMaterial(), shared);

    ra->SetSharedMaterial(shared);  // a new shared assignment: the next read copies again
    Material* again = ra->material();
    EXPECT_NE(again, shared.get());
    // The new copy starts from the shared material, so it reads 1 and not the 0 set on the earlier
    // copy.
    EXPECT_EQ(again->GetFloat(ShaderIDs::Grayscale()), 1.f);
}

// A mesh given with SetSharedMesh is copied at the first read, whereas one given with SetMesh
// already counts as the filter's own and comes back as the same object.
TEST_F(RendererMaterialTest, MeshFilterMeshCopiesASharedMeshOnFirstRead) {
    GameObject* g = GameObject::Create("G");
    auto* f = g->AddComponent<MeshFilter>();
    auto cube = Mesh::Primitive(PrimitiveType::Cube);
    f->SetSharedMesh(cube);
    Mesh* own = f->mesh();
    EXPECT_NE(own, cube.get());
    EXPECT_EQ(f->mesh(), own);
    auto fresh = std::make_shared<Mesh>();
    f->SetMesh(fresh);
    EXPECT_EQ(f->mesh(), fresh.get());
}

}  // namespace
}  // namespace tf
