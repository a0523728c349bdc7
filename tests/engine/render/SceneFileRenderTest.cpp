// A scene authored in a file (cameras with a stack, a light, mesh renderers with material and picture
// assets, a particle system) renders exactly as the same scene built in code.
#include "tests/render_support/OffscreenRender.h"
#include "tests/support/TestSupport.h"

#include "engine/app/EngineRunner.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/object/GameObject.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/GLES3Device.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tf {
namespace {

// Side of the square image in pixels. The pixel thresholds at the end of the test were set for
// this size, so a smaller image may need lower ones.
constexpr int kSize = 160;
// Both scenes must run the same number of frames, or their particles would have different ages and
// the pictures would differ.
constexpr int kFrames = 12;

// BuildInCode repeats these colours as 0xFFE6C0 and 0x6070A0; change both places together.
constexpr const char* kBoard = R"({"$type": "Material", "shader": "Toon",
  "colors": [{"name": "_Color", "value": "#FFE6C0"}, {"name": "_SColor", "value": "#6070A0"}],
  "textures": [{"name": "_MainTex", "value": "Art/Checker"}]})";
// The Unlit shader is expected to bring #20E040 to the image unchanged, and the badge count at the
// end looks for exactly these three bytes.
constexpr const char* kBadge = R"({"$type": "Material", "shader": "Unlit", "colors": [{"name": "_Color", "value": "#20E040"}]})";

// BuildInCode repeats this scene value for value, so an edit here needs the same edit there. The
// masks split the cameras by layer: 256 is 1 << 8, layer 8 alone, and -257 is its complement,
// everything but layer 8. The badge is on layer 8 and up at y = 50, in front of its own camera.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main", "tag": "MainCamera", "position": [0, 2, -5], "rotation": [18, 0, 0], "components": [
    {"$type": "Camera", "backgroundColor": "#334466", "cullingMask": -257, "fieldOfView": 55, "cameraStack": [{"$id": 1}]}]},
  {"name": "Badge Camera", "position": [0, 50, -3], "components": [
    {"$type": "Camera", "$id": 1, "renderType": 1, "clearFlags": 3, "cullingMask": 256, "orthographic": true,
     "orthographicSize": 2}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"$type": "Light", "color": "#FFF0D8", "intensity": 1.1}]},
  {"name": "Floor", "scale": [0.5, 1, 0.5], "components": [
    {"$type": "MeshFilter", "mesh": "builtin:Plane"}, {"$type": "MeshRenderer", "materials": ["builtin:Default-Material"]}]},
  {"name": "Crate", "position": [-0.6, 0.5, 0], "rotation": [0, 30, 0], "components": [
    {"$type": "MeshFilter", "mesh": "builtin:Cube"}, {"$type": "MeshRenderer", "materials": ["Materials/Board"]}]},
  {"name": "Badge", "layer": 8, "position": [1.2, 50.8, 0], "scale": [0.8, 0.8, 0.8], "components": [
    {"$type": "MeshFilter", "mesh": "builtin:Quad"}, {"$type": "MeshRenderer", "materials": ["Materials/Badge"]}]},
  {"name": "Sparks", "position": [1.2, 1.2, 0], "components": [
    {"$type": "ParticleSystem", "looping": false, "duration": 1, "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}],
     "shapeType": 0, "shapeRadius": 0.3, "startSpeed": {"min": 0.5, "max": 2}, "startLifetime": {"min": 3, "max": 3},
     "startSize": {"min": 0.15, "max": 0.35}, "startColor": {"min": "#FF9020", "max": "#FFF070"},
     "simulationSpace": 1, "useAutoRandomSeed": false, "randomSeed": 11}]}
]})";

// Holds a content folder, an engine reading from it and an offscreen target drawing that engine,
// so both versions of the scene render through the same setup.
class SceneFileRenderTest : public ::testing::Test {
protected:
    // Config() runs while the members are still being constructed. It may use content, which is
    // declared first, but not runner or gl, which do not exist yet.
    SceneFileRenderTest() : runner(Config()) {}
    // The check sits in SetUp because ASSERT_TRUE returns from the function it is in, which a
    // constructor does not allow; a failure here also keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(gl.ok()) << "no offscreen GL context"; }

    // Writes the content files and then returns the configuration, so the folder is complete
    // before the runner is built from it.
    EngineConfig Config() {
        Bitmap checker(4, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                std::uint8_t* p = checker.At(x, y);
                // Integer division groups the pixels into 2 x 2 cells: (0, 0) gives 0 and is dark,
                // (2, 0) gives 1 and is light, (2, 2) gives 2 and is dark again.
                bool dark = (x / 2 + y / 2) % 2 == 0;
                // Dark cells are a strong red, 200 against 40 in green; the crate count at the end
                // relies on that gap.
                p[0] = dark ? 200 : 255, p[1] = dark ? 40 : 255, p[2] = dark ? 40 : 255, p[3] = 255;
            }
        }
        std::filesystem::create_directories(content.File("Art"));
        std::filesystem::create_directories(content.File("Materials"));
        std::filesystem::create_directories(content.File("Scenes"));
        checker.WritePng(content.File("Art/Checker.png"));
        test::WriteFile(content.File("Materials/Board.json"), kBoard);
        test::WriteFile(content.File("Materials/Badge.json"), kBadge);
        test::WriteFile(content.File("Scenes/Render.scene.json"), kScene);
        EngineConfig config;
        config.contentPath = content.path();
        return config;
    }

    // Runs kFrames - 1 = 11 frames without keeping a picture, then takes the bitmap from
    // gl.Frame(). Time moves on, so a second call continues from there and does not repeat the
    // first.
    Bitmap RenderFrames() {
        for (int i = 0; i < kFrames - 1; ++i) runner.Frame();
        return gl.Frame();
    }

    // Makes an object with the same position, rotation and scale triples as the scene file. The
    // defaults, no rotation and a scale of 1, stand for keys the file leaves out.
    static GameObject* Object(const char* name, Vector3 position, Vector3 euler = Vector3(0), Vector3 scale = Vector3(1)) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetLocalPosition(position);
        g->transform()->SetLocalRotation(Quaternion::Euler(euler.x, euler.y, euler.z));
        g->transform()->SetLocalScale(scale);
        return g;
    }
    // Uses the shared primitive mesh and sets the material as shared, matching what "builtin:"
    // names and material paths give in the file.
    static void Draw(GameObject* g, PrimitiveType type, std::shared_ptr<Material> material) {
        g->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(type));
        g->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    }
    // Takes the channels from a 0xRRGGBB number: 0x334466 gives 51, 68 and 102, so red is 0.2 and
    // blue 0.4. Alpha is 1, as for a six-digit colour in a file.
    static Color Hex(std::uint32_t rgb) {
        return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, 1};
    }

    // The scene of kScene, made by hand with the engine's API.
    ParticleSystem* BuildInCode() {
        // The overlay camera is made before the main one because the stack needs its pointer; the
        // scene file can name it ahead by $id instead.
        GameObject* badgeCam = Object("Badge Camera", {0, 50, -3});
        auto* overlay = badgeCam->AddComponent<Camera>();
        overlay->SetRenderType(CameraRenderType::Overlay);
        overlay->SetClearFlags(CameraClearFlags::Depth);
        overlay->SetCullingMask(1 << 8);
        overlay->SetOrthographic(true);
        overlay->SetOrthographicSize(2);

        GameObject* main = Object("Main", {0, 2, -5}, {18, 0, 0});
        main->SetTag("MainCamera");
        auto* cam = main->AddComponent<Camera>();
        cam->SetBackgroundColor(Hex(0x334466));
        // ~(1 << 8) is -257, the number written in the scene file. It keeps the badge out of the
        // main camera's view.
        cam->SetCullingMask(~(1 << 8));
        cam->SetFieldOfView(55);
        cam->cameraStack().push_back(overlay);

        // The light's type is set neither here nor in the file, so both versions depend on the
        // same default.
        auto* sun = Object("Sun", {0, 0, 0}, {50, -30, 0})->AddComponent<Light>();
        sun->SetColor(Hex(0xFFF0D8));
        sun->SetIntensity(1.1f);

        Draw(Object("Floor", {0, 0, 0}, {0, 0, 0}, {0.5f, 1, 0.5f}), PrimitiveType::Plane, Material::Default());
        auto board = Material::Create("Toon");
        board->SetColor(Hex(0xFFE6C0));
        board->SetColor(ShaderIDs::SColor(), Hex(0x6070A0));
        // Read by its path on disk, while the material file names it as an asset; both routes must
        // end in the same pixels.
        board->SetMainTexture(Texture2D::LoadFromFile(content.File("Art/Checker.png")));
        Draw(Object("Crate", {-0.6f, 0.5f, 0}, {0, 30, 0}), PrimitiveType::Cube, board);
        auto badge = Material::Create("Unlit");
        badge->SetColor(Hex(0x20E040));
        GameObject* badgeObject = Object("Badge", {1.2f, 50.8f, 0}, {0, 0, 0}, Vector3(0.8f));
        // Must match the overlay camera's mask of 1 << 8, or no camera would draw the badge.
        badgeObject->SetLayer(8);
        Draw(badgeObject, PrimitiveType::Quad, badge);

        // Set up before it wakes, as a scene file does.
        GameObject* sparks = Object("Sparks", {1.2f, 1.2f, 0});
        // With the object inactive, the component does not wake when it is added. It would
        // otherwise start on default settings, before the seed and the burst below are in place.
        sparks->SetActive(false);
        auto* ps = sparks->AddComponent<ParticleSystem>();
        ps->looping = false;
        ps->duration = 1;
        ps->rateOverTime = 0;
        ps->bursts = {{0, 30}};
        ps->shapeType = ParticleSystemShapeType::Sphere;
        ps->shapeRadius = 0.3f;
        ps->startSpeed = {0.5f, 2};
        // A single number stands for the file's range with min and max both 3.
        ps->startLifetime = 3;
        ps->startSize = {0.15f, 0.35f};
        ps->startColor = {Hex(0xFF9020), Hex(0xFFF070)};
        ps->simulationSpace = ParticleSystemSimulationSpace::World;
        // A fixed seed, the same 11 as in the file, gives both versions the same random speeds,
        // sizes and colours; an automatic seed would make an exact comparison impossible.
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 11;
        // Wakes the system now that its fields are set, so this has to stay the last step.
        sparks->SetActive(true);
        return ps;
    }

    // The order of these three members matters: runner is built from content and gl from runner,
    // and they are destroyed in reverse, so each one outlives its user.
    test::TempDir content;
    EngineRunner runner;
    test::OffscreenRender gl{runner, kSize, kSize};
};

// Renders the file's scene, unloads it, renders the hand-built one in the same engine and requires
// identical pixels. The checks at the end guard against two pictures that agree only because both
// are empty.
TEST_F(SceneFileRenderTest, TheSceneFileRendersAsTheSameSceneBuiltInCode) {
    Scene* fileScene = SceneManager::CreateScene("From file");
    {
        // The inner block limits the collector to the load, so it is gone before the frames run.
        ContentProblems::Collector problems;
        ASSERT_TRUE(SceneLoader::Load("Scenes/Render.scene.json", *fileScene));
        ASSERT_TRUE(problems.problems().empty()) << problems.problems()[0];
    }
    Bitmap fromFile = RenderFrames();
    int fileParticles = 0;
    for (GameObject* g : fileScene->GetRootGameObjects())
        if (auto* ps = g->GetComponent<ParticleSystem>()) fileParticles = ps->particleCount();
    // One burst of 30 at time 0 and no steady rate, with a lifetime of 3 seconds: another count
    // means the burst did not fire once or particles died early.
    EXPECT_EQ(fileParticles, 30);
    // The first scene has to be gone before the second is built, or both would be drawn together.
    // The particle count was read beforehand because its objects go too.
    SceneManager::UnloadSceneImmediate(fileScene);

    ParticleSystem* ps = BuildInCode();
    Bitmap fromCode = RenderFrames();
    EXPECT_EQ(ps->particleCount(), 30);

    BitmapDiff diff = CompareBitmaps(fromCode, fromFile, 0);
    // Checked first, since a count of differing pixels means little for pictures of different
    // sizes.
    ASSERT_TRUE(diff.sameSize);
    EXPECT_EQ(diff.differingPixels, 0) << "largest channel difference " << diff.maxChannelDelta;

    // And the picture shows the scene: the background, the textured crate, the overlay camera's badge.
    const std::uint8_t* corner = fromFile.At(1, kSize - 2);
    EXPECT_EQ(corner[0], 0x33);
    EXPECT_EQ(corner[2], 0x66);
    int badgePixels = 0, cratePixels = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const std::uint8_t* p = fromFile.At(x, y);
            if (p[0] == 0x20 && p[1] == 0xE0 && p[2] == 0x40) ++badgePixels;
            // The crate stands at x = -0.6, so only the left half is searched; that leaves out the
            // sparks, whose centre is at x = 1.2. The margin of 60 passes red cells, 160 apart in
            // the checker, and not a neutral grey.
            if (x < kSize / 2 && p[0] > p[1] + 60) ++cratePixels;  // the checker's red cells, lit or in shadow
        }
    }
    // Both thresholds are loose lower bounds out of 25,600 pixels: they show that the object is in
    // the picture, not how large it is.
    EXPECT_GT(badgePixels, 100);
    EXPECT_GT(cratePixels, 100);
}

}  // namespace
}  // namespace tf
