// Offscreen GL rendering (SDL's offscreen driver with EGL), compared with the pictures in tests/golden.
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "tests/support/TestSupport.h"

#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "apps/demo/DemoScene.h"
#include "engine/render/RenderModule.h"
#include "engine/render/GLES3Device.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stb/stb_image.h>

#include <gtest/gtest.h>

namespace tf {
namespace {

// Side of the square frame in pixels. The sample points below are offsets from its centre, so a
// change here moves them and calls for new golden pictures.
constexpr int kSize = 160;

class GoldenTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test draws without a
    // context.
    void SetUp() override { ASSERT_TRUE(gl.ok()) << "no offscreen GL context"; }

    Bitmap Frame() { return gl.Frame(); }
    Camera* MakeCamera(Vector3 at, Vector3 lookAt, Color background) {
        GameObject* g = GameObject::Create("Camera");
        g->SetTag("MainCamera");
        g->transform()->SetPosition(at);
        // LookAt works from the current position, so it has to follow SetPosition.
        g->transform()->LookAt(lookAt);
        auto* c = g->AddComponent<Camera>();
        c->SetBackgroundColor(background);
        return c;
    }
    void MakeSun() {
        GameObject* g = GameObject::Create("Sun");
        g->transform()->SetRotation(Quaternion::Euler(40, 120, 0));  // from beyond the cube, on the left: the faces toward the camera are in shadow
        g->AddComponent<Light>();
    }
    // Builds a primitive with a material of its own, so colouring one shape doesn't touch another.
    GameObject* Shape(PrimitiveType type, Vector3 at, Color color, const char* shader = "Toon") {
        GameObject* g = CreatePrimitive(type);
        g->transform()->SetPosition(at);
        auto m = Material::Create(shader);
        m->SetColor(color);
        g->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
        return g;
    }
    // A 4 x 4 picture of bright cells: red, green, blue and yellow quarters.
    static std::shared_ptr<Texture2D> Picture() {
        auto t = std::make_shared<Texture2D>(4, 4, false);
        // Point filtering keeps the edges between the quarters hard, so a sampled pixel has one
        // cell's colour and no blend.
        t->SetFilterMode(FilterMode::Point);
        const Color cells[4] = {Color::red(), Color::green(), Color::blue(), {1, 0.9f, 0.1f, 1}};
        // Integer division maps each 2 x 2 block to one cell: (0, 0) gives 0, red at the bottom
        // left, and (3, 1) gives 1, green.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) t->SetPixel(x, y, cells[(x / 2) + 2 * (y / 2)]);
        // Pixels are set on the texture's own copy first; Apply makes the changes count for
        // drawing.
        t->Apply();
        return t;
    }

    // Must stay above gl, which takes the runner when it is built: members are initialized in the
    // order of their declaration and destroyed in reverse.
    EngineRunner runner;
    test::OffscreenRender gl{runner, kSize, kSize};
};

TEST_F(GoldenTest, LitCube) {
    MakeSun();
    MakeCamera({0, 2.2f, -3.5f}, {0, 0.3f, 0}, {0.55f, 0.75f, 0.92f, 1});
    Shape(PrimitiveType::Plane, {0, 0, 0}, {0.6f, 0.6f, 0.6f, 1})->transform()->SetLocalScale(Vector3(0.4f));
    GameObject* cube = Shape(PrimitiveType::Cube, {0, 0.5f, 0}, {0.9f, 0.3f, 0.25f, 1});
    cube->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    // Bitmap rows count from the bottom, so the sample above the centre lies on the cube's top and
    // the one below it on a side.
    Bitmap b = Frame();
    EXPECT_TRUE(test::MatchesGolden("lit_cube", b));
    // The sunlit top is brighter than the side in shadow; the shadow side keeps the shadow tint.
    const std::uint8_t* top = b.At(kSize / 2, kSize / 2 + 22);
    const std::uint8_t* side = b.At(kSize / 2 - 12, kSize / 2 - 10);
    // Compares sums of the three colour channels, which holds for any tint as long as the top is
    // lighter.
    EXPECT_GT(top[0] + top[1] + top[2], side[0] + side[1] + side[2]);
}

// Two cameras share one frame without sharing objects: the masks split layer 8 from the rest, so
// the cube can come only from the overlay and the sphere only from the base.
TEST_F(GoldenTest, OverlayCameraOverBaseCamera) {
    MakeSun();
    Camera* base = MakeCamera({0, 0, -5}, {0, 0, 0}, {0.2f, 0.5f, 0.25f, 1});
    base->SetCullingMask(~(1 << 8));
    Shape(PrimitiveType::Sphere, {0, 0, 0}, {0.3f, 0.4f, 0.95f, 1})->transform()->SetLocalScale(Vector3(3));
    // The overlay sees only layer 8, from its own place, and its cube lies behind the sphere in depth: the
    // cleared depth puts it on top all the same.
    GameObject* og = GameObject::Create("Overlay");
    // Seen from here the cube at (1, 19, 0) is one unit right, one down and six ahead.
    og->transform()->SetPosition({0, 20, -6});
    auto* overlay = og->AddComponent<Camera>();
    overlay->SetRenderType(CameraRenderType::Overlay);
    overlay->SetCullingMask(1 << 8);
    // The overlay is drawn as part of the base camera's stack, in the same target.
    base->cameraStack().push_back(overlay);
    GameObject* cube = Shape(PrimitiveType::Cube, {1, 19, 0}, {1, 0.85f, 0.1f, 1}, "Unlit");
    // Without this the cube would stay out of the overlay's mask, and the overlay would have
    // nothing to draw.
    cube->SetLayer(8);
    Bitmap b = Frame();
    EXPECT_TRUE(test::MatchesGolden("overlay_stack", b));
    const std::uint8_t* corner = b.At(2, 2);
    // 0.5 of 255 is 127.5, and the tolerance of 2 covers rounding.
    EXPECT_NEAR(corner[1], 0.5f * 255, 2);  // the base camera's background shows where nothing is drawn
}

TEST_F(GoldenTest, TileFaceGrayscale) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1});
    cam->SetOrthographic(true);
    // The size is half the visible height, so 4 units fill 160 pixels, 40 pixels to a unit. A tile
    // centre 1.3 units from the middle is therefore 52 pixels away, which the samples below use.
    cam->SetOrthographicSize(2);
    auto face = Material::Create("TileFace");
    face->SetMainTexture(Picture());
    const float levels[3] = {1, 0.5f, 0};
    for (int i = 0; i < 3; ++i) {
        GameObject* g = CreatePrimitive(PrimitiveType::Quad, "Tile");
        g->transform()->SetPosition({-1.3f + 1.3f * i, 0, 0});
        g->transform()->SetLocalScale(Vector3(1.2f));
        auto* r = g->GetComponent<MeshRenderer>();
        // The tiles start from one shared material; asking for material() then gives each renderer
        // its own copy, so setting the grey level changes one tile only.
        r->SetSharedMaterial(face);
        r->material()->SetFloat(ShaderIDs::Grayscale(), levels[i]);
    }
    Bitmap b = Frame();
    EXPECT_TRUE(test::MatchesGolden("tile_grayscale", b));
    // The grey level differs between the copies and must still not split the batch.
    EXPECT_EQ(gl.pipeline().stats().drawCalls, 1);  // three material copies, one draw
    // Left tile in full colour, right tile grey: the red quarter (bottom left of each tile).
    const std::uint8_t* colour = b.At(kSize / 2 - 52 - 10, kSize / 2 - 10);
    const std::uint8_t* grey = b.At(kSize / 2 + 52 - 10, kSize / 2 - 10);
    // At level 1 the red cell keeps its colour, so red is high and green low. At level 0 the three
    // channels must be about equal.
    EXPECT_GT(colour[0], 200);
    EXPECT_LT(colour[1], 40);
    EXPECT_NEAR(grey[0], grey[1], 2);
    EXPECT_NEAR(grey[1], grey[2], 2);
}

// A golden picture needs the same particles on each run, so the seed is fixed and time is advanced
// by hand and not by the frame clock.
TEST_F(GoldenTest, ParticlesAtAFixedTime) {
    MakeCamera({0, 1, -6}, {0, 1, 0}, {0.05f, 0.05f, 0.15f, 1});
    GameObject* g = GameObject::Create("Burst");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // Stopping and clearing first means the settings below apply to an empty system and no earlier
    // particle survives with old values.
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 42;
    ps->rateOverTime = 0;
    // One burst of 40 at time 0, with the steady rate at zero, fixes the number of particles.
    ps->bursts = {{0, 40}};
    ps->shapeType = ParticleSystemShapeType::Sphere;
    ps->shapeRadius = 0.2f;
    ps->startSpeed = {1.5f, 3};
    ps->startLifetime = 2;
    ps->startSize = {0.2f, 0.5f};
    ps->startColor = {{1, 0.6f, 0.1f, 1}, {1, 0.95f, 0.4f, 1}};
    ps->gravityModifier = 0.3f;
    ps->colorOverLifetimeEnabled = true;
    // The first list holds colours with their times, the second alpha values with theirs. At 0.5
    // seconds of a 2 second life a particle is a quarter through, so alpha has dropped from 1 to
    // about 0.75.
    ps->colorOverLifetime.SetKeys({{Color::white(), 0}, {{1, 0.3f, 0.3f, 1}, 1}}, {{1, 0}, {0, 1}});
    ps->Simulate(0.5f);
    ps->Pause();  // holds still through the frame that draws it
    Bitmap b = Frame();
    EXPECT_TRUE(test::MatchesGolden("particles", b));
    // Still 40, because no particle reaches its 2 second lifetime in the half second simulated.
    EXPECT_EQ(ps->particleCount(), 40);
}

TEST_F(GoldenTest, RenderTextureShownOnAQuad) {
    // A camera draws a cube into a texture; the main camera shows that texture on a quad.
    auto rt = std::make_shared<RenderTexture>(64, 64);
    GameObject* tg = GameObject::Create("Texture Camera");
    tg->transform()->SetPosition({0, 100, -3});
    auto* tc = tg->AddComponent<Camera>();
    // With a target texture set, this camera is drawn before the ones that go to the screen, so
    // the quad shows this frame's picture.
    tc->SetTargetTexture(rt);
    tc->SetBackgroundColor({0.9f, 0.9f, 0.2f, 1});
    tc->SetCullingMask(1 << 9);
    Shape(PrimitiveType::Cube, {0, 100, 0}, {0.2f, 0.3f, 0.9f, 1}, "Unlit")->SetLayer(9);

    Camera* cam = MakeCamera({0, 0, -2}, {0, 0, 0}, {0, 0, 0, 1});
    // Leaves out layer 9, so the blue cube can reach the screen only by way of the texture.
    cam->SetCullingMask(~(1 << 9));
    auto m = Material::Create("Unlit");
    m->SetMainTexture(rt);
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad);
    quad->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    Bitmap b = Frame();
    EXPECT_TRUE(test::MatchesGolden("render_texture", b));
    auto pixels = rt->ReadPixels();
    // Four bytes for each of the 64 x 64 pixels; the size is asserted before the first byte is
    // read.
    ASSERT_EQ(pixels.size(), 64u * 64 * 4);
    EXPECT_NEAR(pixels[0], 0.9f * 255, 2);  // the texture camera's background in its corner
}

// The first frame puts the red colours on the GPU. If the second one reused that buffer, the
// centre would still be red.
TEST_F(GoldenTest, ChangedMeshesAreUploadedAgain) {
    MakeCamera({0, 0, -2}, {0, 0, 0}, {0, 0, 0, 1});
    GameObject* g = CreatePrimitive(PrimitiveType::Quad);
    g->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Unlit"));
    Mesh* mesh = g->GetComponent<MeshFilter>()->mesh();
    mesh->MarkDynamic();
    // One colour for each of the quad's four vertices, all alike, so the centre shows it
    // unblended.
    mesh->SetColors(std::vector<Color>(4, Color::red()));
    Bitmap before = Frame();
    mesh->SetColors(std::vector<Color>(4, Color::blue()));
    Bitmap after = Frame();
    EXPECT_EQ(before.At(kSize / 2, kSize / 2)[0], 255);
    EXPECT_EQ(after.At(kSize / 2, kSize / 2)[0], 0);
    EXPECT_EQ(after.At(kSize / 2, kSize / 2)[2], 255);
}

// Draws one renderer with given matrices and no camera, straight into a texture.
TEST_F(GoldenTest, DrawRenderersIntoATexture) {
    GameObject* g = Shape(PrimitiveType::Cube, {0, 0, 0}, Color::green(), "Unlit");
    auto rt = std::make_shared<RenderTexture>(32, 32);
    // The inverse of a camera placed at z -3 puts the cube 3 units ahead on +z. glm's perspective
    // looks along -z, so the scale by -1 flips the axis; without it the cube would lie behind the
    // viewer.
    Matrix4x4 view = glm::scale(Matrix4x4(1), Vector3(1, 1, -1)) * glm::inverse(glm::translate(Matrix4x4(1), Vector3(0, 0, -3)));
    Matrix4x4 proj = glm::perspective(60 * Mathf::Deg2Rad, 1.f, 0.3f, 100.f);
    gl.pipeline().DrawRenderers({g->GetComponent<MeshRenderer>()}, view, proj, rt.get(), Color::red());
    auto px = rt->ReadPixels();
    ASSERT_EQ(px.size(), 32u * 32 * 4);
    EXPECT_EQ(px[0], 255);                            // cleared corner
    // Row 16, column 16, four bytes a pixel, plus 1 for the green channel: byte 2113.
    EXPECT_EQ(px[(16 * 32 + 16) * 4 + 1], 255);       // the cube in the middle
}

// Goes through the real device, so a syntax error in a shader source shows up here by the shader's
// name.
TEST_F(GoldenTest, BuiltInShadersCompile) {
    for (const auto& s : Shader::BuiltIns()) EXPECT_TRUE(gl.pipeline().device().PrepareShader(*s)) << s->name();
}

TEST_F(GoldenTest, ShaderErrorsNameTheShaderAndTheLine) {
    ShaderDesc d;
    d.name = "Broken";
    // Borrows a vertex stage that compiles, so the error can come only from the fragment stage.
    d.vertexSource = Shader::Find("Unlit")->desc().vertexSource;
    // The undefined name stands on the third line of this text, and the message must count by this
    // text even if other lines are put in front of it for the compiler.
    d.fragmentSource = "out vec4 o_Color;\nvoid main() {\n    o_Color = vec4(1.0) * undefinedThing;\n}\n";
    auto shader = Shader::Create(d);
    // The capture has to exist before the call whose messages it collects.
    LogCapture log;
    EXPECT_FALSE(gl.pipeline().device().PrepareShader(*shader));
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Shader \"Broken\" (fragment) line 3:"), std::string::npos) << errors[0];
}

// Bitmaps and textures keep the bottom row first, while PNG stores the top row first, so writing
// and loading must each flip the rows. An image with one red corner shows whether both do.
TEST(Bitmap, PngFilesStoreTheTopRowFirstAndLoadBackBottomFirst) {
    test::TempDir dir;
    Bitmap b(2, 2);
    std::fill(b.rgba.begin(), b.rgba.end(), 0);
    b.At(0, 0)[0] = 255;  // bottom left: red
    // Index 3 and each fourth byte after it is an alpha value, so the pixels become opaque and the
    // red one equals Color::red().
    for (std::size_t i = 3; i < b.rgba.size(); i += 4) b.rgba[i] = 255;
    const std::string path = dir.File("b.png");
    ASSERT_TRUE(b.WritePng(path));
    int w = 0, h = 0, n = 0;
    // stb_image reads the file without the engine's own loader, so a wrong flip in both writing
    // and loading can't hide itself. The 4 asks for four channels.
    unsigned char* raw = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw[(1 * 2 + 0) * 4], 255);  // second row of the file, first pixel
    stbi_image_free(raw);
    auto tex = Texture2D::LoadFromFile(path);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetPixel(0, 0), Color::red());
    // The name is the file name without folder and extension.
    EXPECT_EQ(tex->name(), "b");
    LogCapture log;
    // A missing file gives null and a single error that names it, not an exception.
    EXPECT_EQ(Texture2D::LoadFromFile(dir.File("missing.png")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "missing.png"), 1);
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// What `tileforge --screenshot FILE --frames N` does: frames offscreen, then the last one as a PNG.
TEST(RunScreenshot, WritesTheDemoSceneAfterItsFrames) {
    test::TempDir dir;
    EngineRunner runner({}, std::make_unique<SdlPlatform>());
    // The scene is built after the runner exists, since it creates game objects.
    DemoScene::Build();
    const std::string path = dir.File("shot.png");
    // Zero means success. The remaining numbers are 60 frames and a picture of 270 x 480, and the
    // lines below check that both were honoured.
    ASSERT_EQ(RunScreenshot(runner, path, 60, 270, 480), 0);
    EXPECT_EQ(runner.framesRun(), 60);
    auto shot = Bitmap::ReadPng(path);
    // ReadPng returns an optional, so it is asserted before shot is dereferenced.
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 270);
    EXPECT_EQ(shot->height, 480);
    EXPECT_TRUE(test::MatchesGolden("demo_scene", *shot));
}

// No runner exists in this test, so there is no frame to save: the call must return false and log
// exactly one error.
TEST(RunScreenshot, FailsCleanlyWithoutAnEngine) {
    LogCapture log;
    EXPECT_FALSE(RenderModule::WriteScreenshot("never.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace tf
