// glTF import: a small hand-made rig (hierarchy, skin, rigid part, materials, an animation) becomes a
// prefab with sub-assets; broken files give one error naming the file and nothing else.
#include "AnimationTestKit.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/GltfImporter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Instantiate.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace tf {
namespace {

TEST(GltfImportTest, NodesBecomeAPrefabWithSkinnedAndRigidParts) {
    test::AnimationRun run;
    auto prefab = AssetDatabase::Load<Prefab>("Models/Rig");
    ASSERT_TRUE(prefab);
    GameObject* rig = Instantiate(*prefab);
    ASSERT_TRUE(rig);
    Transform* root = rig->transform()->Find("Root");
    ASSERT_TRUE(root);
    Transform* hips = root->Find("Hips");
    Transform* spine = root->Find("Hips/Spine");
    ASSERT_TRUE(hips && spine);
    EXPECT_NEAR(glm::distance(spine->position(), Vector3(0, 1, 0)), 0, 1e-5f);

    // The rigid part: z is mirrored into our left-handed world.
    Transform* prop = root->Find("Prop");
    ASSERT_TRUE(prop);
    EXPECT_NEAR(glm::distance(prop->localPosition(), Vector3(0, 0, -3)), 0, 1e-5f);
    ASSERT_TRUE(prop->gameObject()->GetComponent<MeshRenderer>());
    Mesh* tri = prop->gameObject()->GetComponent<MeshFilter>()->sharedMeshPointer();
    ASSERT_TRUE(tri);
    EXPECT_EQ(tri->vertexCount(), 3);
    EXPECT_FALSE(tri->isSkinned());
    Material* wood = prop->gameObject()->GetComponent<MeshRenderer>()->sharedMaterials()[0].get();
    ASSERT_TRUE(wood);
    EXPECT_EQ(wood->shader()->name(), "Toon");
    EXPECT_NEAR(wood->color().r, 0.9f, 1e-6f);
    // Its texture: the picture's top row (red, green) is the texture's top, rows being kept bottom first.
    auto* picture = dynamic_cast<Texture2D*>(wood->mainTexture().get());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width(), 2);
    EXPECT_EQ(picture->GetPixel(0, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(picture->GetPixel(0, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(picture->GetPixel(1, 1), Color(0, 1, 0, 1));

    // The skinned part: bones are the skin's joints, bind poses mirrored like the nodes.
    auto* body = root->Find("Body")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(body);
    ASSERT_EQ(body->bones().size(), 2u);
    EXPECT_EQ(body->bones()[0].get(), hips);
    EXPECT_EQ(body->bones()[1].get(), spine);
    EXPECT_EQ(body->rootBone(), hips);
    Mesh* quad = body->sharedMeshPointer();
    ASSERT_TRUE(quad && quad->isSkinned());
    EXPECT_EQ(quad->boneWeights()[2].boneIndex[0], 1);
    EXPECT_FLOAT_EQ(quad->boneWeights()[2].weight[0], 1.f);
    EXPECT_NEAR(quad->bindposes()[1][3][1], -1.f, 1e-6f);
    EXPECT_NEAR(quad->normals()[0].z, -1.f, 1e-6f);
    Material* skin = body->sharedMaterials()[0].get();
    EXPECT_NEAR(skin->GetColor(ShaderIDs::SColor()).b, 0.7f, 1e-6f);
    // At rest every skin matrix is the identity: the mesh shows as it was bound.
    for (const Matrix4x4& m : body->SkinMatrices())
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(glm::distance(m[c], Matrix4x4(1)[c]), 0, 1e-5f);

    // Sub-assets are shared assets with paths of their own.
    auto clip = AssetDatabase::Load<AnimationClip>("Models/Rig#Bend");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->assetPath(), "Models/Rig#Bend");
    EXPECT_EQ(clip->channels().size(), 3u);
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
    EXPECT_EQ(AssetDatabase::Load<Mesh>("Models/Rig#Quad").get(), quad);
}

// Each broken variant of the rig is refused with one error naming the file.
TEST(GltfImportTest, BrokenFilesGiveOneErrorNamingTheFile) {
    test::AnimationRun run;
    const std::string text = test::ReadFile(test::AnimationContentDir() + "/Models/Rig.gltf");
    using J = nlohmann::json;
    struct Case {
        const char* name;
        std::function<void(J&)> edit;
        const char* says;
    };
    const Case cases[] = {
        {"index past the vertices", [](J& g) { g["accessors"][4]["count"] = 7; g["bufferViews"][4]["byteLength"] = 14; }, ""},
        {"accessor past its buffer", [](J& g) { g["accessors"][0]["count"] = 400; }, "past the end"},
        {"missing accessor", [](J& g) { g["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 99; }, ""},
        {"joint past the skin", [](J& g) { g["skins"][0]["joints"] = J::array({1}); g["skins"][0].erase("inverseBindMatrices"); }, "joint"},
        {"child that does not exist", [](J& g) { g["nodes"][0]["children"].push_back(42); }, ""},
        {"node that is its own ancestor", [](J& g) { g["nodes"][2]["children"] = J::array({1}); }, ""},
        {"animation of a missing node", [](J& g) { g["animations"][0]["channels"][0]["target"]["node"] = 17; }, ""},
        {"cut buffer", [](J& g) { std::string u = g["buffers"][0]["uri"]; g["buffers"][0]["uri"] = u.substr(0, u.size() / 2); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        J g = J::parse(text);
        c.edit(g);
        std::string error;
        EXPECT_FALSE(GltfImporter::Import("Models/Bad.gltf", g.dump(), error));
        EXPECT_EQ(error.rfind("Models/Bad.gltf: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // A file cut short, text or binary.
    for (std::string cut : {text.substr(0, text.size() / 3), std::string("glTF\x02\0\0\0\xff\0\0\0", 12)}) {
        std::string error;
        EXPECT_FALSE(GltfImporter::Import("Models/Cut.glb", cut, error));
        EXPECT_EQ(error.rfind("Models/Cut.glb: ", 0), 0u) << error;
    }
    // Through the asset database: one error line.
    test::TempDir dir;
    test::WriteFile(dir.File("Cut.glb"), std::string("glTF\x02\0\0\0", 8));
    Application::SetContentPath(dir.path());
    ContentProblems::Collector problems;
    EXPECT_FALSE(AssetDatabase::Load<Prefab>("Cut"));
    ASSERT_EQ(problems.problems().size(), 1u);
    EXPECT_EQ(problems.problems()[0].rfind("Cut.glb: ", 0), 0u) << problems.problems()[0];
}

}  // namespace
}  // namespace tf
