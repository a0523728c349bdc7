// The renderer's CPU side through a device that records what it is asked to draw.
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/render/Render.h"  // the whole module in one include
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

// One event as the device received it. The kind tells which fields are filled: pass for a Pass,
// instances for a Draw, and vertices, stream and indices for a Stream; material is set for both
// sorts of draw.
struct Recorded {
    enum Kind { Pass, Draw, Stream } kind;
    PassDesc pass;
    // Not owned, and used for comparing addresses. The test keeps its own shared pointer to a
    // material it wants to recognize.
    const Material* material = nullptr;
    std::vector<InstanceData> instances;
    int vertices = 0;
    std::vector<StreamVertex> stream;
    std::vector<std::uint32_t> indices;
};

// Writes passes, mesh draws and stream draws into one log in the order they arrive, so tests can
// check both content and order. The remaining calls do nothing or give a fixed answer.
class RecordingDevice final : public RenderDevice {
public:
    // Belongs to the fixture. The device appends to it, and the tests read and clear it between
    // frames.
    std::vector<Recorded>* log;
    explicit RecordingDevice(std::vector<Recorded>* l) : log(l) {}
    bool isNull() const override { return true; }
    const char* name() const override { return "recording"; }
    void BeginFrame(int, int) override {}
    void BeginPass(const PassDesc& p) override { log->push_back({Recorded::Pass, p}); }
    void SetCamera(const CameraUniforms&) override {}
    // Copies the instances, because the device is handed just a pointer and a count, and the log
    // is read after the frame has ended.
    void DrawMesh(const Mesh&, int, const Material& m, const InstanceData* inst, int n, bool) override {
        Recorded r{Recorded::Draw};
        r.material = &m;
        r.instances.assign(inst, inst + n);
        log->push_back(r);
    }
    // Here v counts vertices and n counts indices. Both arrays are copied, so a later frame that
    // reuses the buffers cannot change what was logged.
    void DrawStream(const StreamVertex* sv, int v, const std::uint32_t* idx, int n, const Material& m) override {
        Recorded r{Recorded::Stream};
        r.material = &m;
        r.vertices = v;
        r.stream.assign(sv, sv + v);
        r.indices.assign(idx, idx + n);
        log->push_back(r);
    }
    void EndFrame() override {}
    bool ReadPixels(const RenderTexture*, Bitmap&) override { return false; }
    bool PrepareShader(const Shader&) override { return true; }
    void Release(GpuResourceKind, GpuHandle& h) override { h = {}; }
};

// Sets up an engine whose pipeline draws into the log, with one camera at z = -10 looking along
// +z. A test places objects, runs a frame and then reads either the pipeline's counters or the
// log.
class PipelineTest : public ::testing::Test {
protected:
    PipelineTest() {
        // The pipeline belongs to the runner's loop. It gets the recording device before it is
        // attached, so that the frames of the test go to the log.
        pipeline = runner.loop().Find<RenderPipeline>();
        pipeline->SetDevice(std::make_unique<RecordingDevice>(&log));
        pipeline->Attach(runner.loop());
        camera = MakeCamera("Main Camera", {0, 0, -10});
    }
    Camera* MakeCamera(const char* name, Vector3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        return g->AddComponent<Camera>();
    }
    // Returns the object so that a test can go on to move, disable or relayer it. The material is
    // set as the shared one, so several objects can use the same material without copies.
    GameObject* Object(PrimitiveType type, Vector3 at, std::shared_ptr<Material> m) {
        GameObject* g = CreatePrimitive(type);
        g->transform()->SetPosition(at);
        g->GetComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
        return g;
    }
    // Leaves the passes out and keeps the draws in order. The log grows from frame to frame, so a
    // test that runs several frames clears it first to see just the last.
    std::vector<Recorded> Draws() const {
        std::vector<Recorded> d;
        for (const auto& r : log)
            if (r.kind != Recorded::Pass) d.push_back(r);
        return d;
    }
    EngineRunner runner;
    std::vector<Recorded> log;
    RenderPipeline* pipeline = nullptr;
    Camera* camera = nullptr;
};

// The bound is an upper one. _SColor repeats after seven materials, so numbers 3, 10 and 17 get
// the same value and their batches may merge.
TEST_F(PipelineTest, ThousandsOfObjectsOfTwentyMaterialsDrawInTwentyCalls) {
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 20; ++i) {
        mats.push_back(Material::Create("Toon"));
        mats.back()->SetColor({i / 20.f, 0.5f, 0.5f, 1});
        mats.back()->SetColor("_SColor", {0.1f * (i % 7), 0.2f, 0.3f, 1});  // uniform: its own batch
    }
    for (int i = 0; i < 2000; ++i)
        Object(PrimitiveType::Cube, {(float(i % 40) - 20) * 0.4f, (float(i / 40) - 25) * 0.4f, 20.f + float(i % 13)}, mats[i % 20]);
    runner.Frame();
    EXPECT_EQ(pipeline->stats().visibleObjects, 2000);
    EXPECT_LE(pipeline->stats().drawCalls, 20);
    // Few calls alone could also mean lost objects, so the instances are added up as well.
    std::size_t drawn = 0;
    for (const auto& d : Draws()) drawn += d.instances.size();
    EXPECT_EQ(drawn, 2000u);
}

TEST_F(PipelineTest, TilesWithTheirOwnMaterialCopiesDrawInOneCall) {
    auto face = Material::Create("TileFace");
    for (int i = 0; i < 100; ++i) {
        GameObject* g = GameObject::Create("Tile");
        g->transform()->SetPosition({(float(i % 10) - 5) * 0.5f, (float(i / 10) - 5) * 0.5f, 0});
        auto* f = g->AddComponent<MeshFilter>();
        // No mesh was assigned, so the filter's own one is filled here. Each tile thus has a
        // separate mesh, which rules out drawing them as instances of one.
        f->mesh()->SetVertices({{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}});
        f->mesh()->SetTriangles({0, 1, 2, 2, 3, 0});
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(face);
        // Reading material() gives this tile its private copy. The copies differ only in
        // Grayscale, a per-instance value, so they can still share a batch: 100 tiles of 4
        // vertices make one stream of 400.
        r->material()->SetFloat(ShaderIDs::Grayscale(), i % 2 ? 1.f : 0.f);
    }
    runner.Frame();
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, Recorded::Stream);
    EXPECT_EQ(draws[0].vertices, 400);
}

// Opaque objects go near to far, so that near ones hide far pixels early; transparent ones go last
// and far to near, so that they blend over what lies behind. Within each pair the objects are
// created in the opposite order, so creation order cannot pass the test.
TEST_F(PipelineTest, OpaqueFrontToBackAndTransparentBackToFront) {
    auto near = Material::Create("Toon"), far = Material::Create("Toon");
    // Different _SColor values keep the two opaque materials in separate draws; otherwise there
    // would be no order to see.
    near->SetColor("_SColor", Color::red());
    far->SetColor("_SColor", Color::blue());
    Object(PrimitiveType::Sphere, {0, 0, 20}, far);
    Object(PrimitiveType::Sphere, {0, 0, 2}, near);
    auto glassNear = Material::Create("UnlitTransparent"), glassFar = Material::Create("UnlitTransparent");
    glassFar->SetMainTexture(std::make_shared<Texture2D>(2, 2));  // distinct state: separate draws
    Object(PrimitiveType::Sphere, {0, 0, 3}, glassNear);
    Object(PrimitiveType::Sphere, {0, 0, 30}, glassFar);
    runner.Frame();
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].material, near.get());
    EXPECT_EQ(draws[1].material, far.get());
    EXPECT_EQ(draws[2].material, glassFar.get());
    EXPECT_EQ(draws[3].material, glassNear.get());
}

TEST_F(PipelineTest, CullingMaskAndFrustumLeaveObjectsOut) {
    auto m = Material::Create("Toon");
    Object(PrimitiveType::Cube, {0, 0, 5}, m);
    Object(PrimitiveType::Cube, {0, 0, -20}, m);                  // behind the camera
    Object(PrimitiveType::Cube, {0, 0, 6}, m)->SetLayer(5);       // not in the mask below
    // Clears bit 5 and leaves the other layers on. The object on layer 5 is then counted neither
    // as visible nor as culled, while the one behind the camera counts as culled.
    camera->SetCullingMask(~(1 << 5));
    runner.Frame();
    EXPECT_EQ(pipeline->stats().visibleObjects, 1);
    EXPECT_EQ(pipeline->stats().culledObjects, 1);
}

TEST_F(PipelineTest, OverlayCamerasDrawOnlyFromAStackOverTheirBase) {
    Camera* overlay = MakeCamera("Overlay", {0, 20, -10});
    overlay->SetRenderType(CameraRenderType::Overlay);
    camera->SetBackgroundColor(Color::red());
    runner.Frame();
    EXPECT_EQ(pipeline->stats().cameras, 1);  // not stacked: not drawn

    camera->cameraStack().push_back(overlay);
    // Drops the pass of the first frame, so that the two passes counted below belong to the frame
    // with the stack.
    log.clear();
    runner.Frame();
    EXPECT_EQ(pipeline->stats().cameras, 2);
    std::vector<PassDesc> passes;
    for (const auto& r : log)
        if (r.kind == Recorded::Pass) passes.push_back(r.pass);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_TRUE(passes[0].clearColor);
    EXPECT_EQ(passes[0].clearValue, Color::red());
    EXPECT_FALSE(passes[1].clearColor);  // the overlay draws over the base
    // Depth is cleared so that what the base camera drew cannot hide the overlay's objects.
    EXPECT_TRUE(passes[1].clearDepth);

    // The overlay stays in the stack while disabled; it must be skipped there, not removed.
    overlay->SetEnabled(false);
    runner.Frame();
    EXPECT_EQ(pipeline->stats().cameras, 1);
}

// Clearing depth alone has to leave the colour in place. The rect is the upper half of a 1080 by
// 1920 screen, so the viewport starts at y = 960 and is 960 high.
TEST_F(PipelineTest, ClearFlagsAndViewportRect) {
    camera->SetClearFlags(CameraClearFlags::Depth);
    camera->SetRect({0, 0.5f, 1, 0.5f});
    runner.Frame();
    // A camera opens a pass even with nothing to draw, and that pass is the first entry in the
    // log.
    ASSERT_FALSE(log.empty());
    const PassDesc& p = log[0].pass;
    EXPECT_FALSE(p.clearColor);
    EXPECT_TRUE(p.clearDepth);
    EXPECT_EQ(p.viewport, (RectInt{0, 960, 1080, 960}));
}

// One cube is switched off at its renderer and the other at its object. Turning the object on
// again must bring it back in the next frame with no other change.
TEST_F(PipelineTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    auto m = Material::Create("Toon");
    GameObject* a = Object(PrimitiveType::Cube, {0, 0, 5}, m);
    GameObject* b = Object(PrimitiveType::Cube, {1, 0, 5}, m);
    a->GetComponent<MeshRenderer>()->SetEnabled(false);
    b->SetActive(false);
    runner.Frame();
    EXPECT_EQ(pipeline->stats().visibleObjects, 0);
    b->SetActive(true);
    runner.Frame();
    EXPECT_EQ(pipeline->stats().visibleObjects, 1);
}

TEST_F(PipelineTest, ParticlesDrawAsOneStreamOfQuads) {
    GameObject* g = GameObject::Create("Sparks");
    g->transform()->SetPosition({0, 0, 5});
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    // The burst at time 0 fires in the first frame, and with a rate of 0 nothing else is emitted.
    // Twelve particles of four corners each give 48 vertices.
    ps->bursts = {{0, 12}};
    runner.Frame();
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, Recorded::Stream);
    EXPECT_EQ(draws[0].vertices, 12 * 4);
}

// The draw list is kept between frames: moving objects re-sorts nothing, while every change of what
// is drawn (mesh, material slot, a material edited into the transparent queue, culling) shows at once.
TEST_F(PipelineTest, TheDrawListFollowsChangesWithoutSortingSteadyFrames) {
    auto m = Material::Create("Toon");
    GameObject* a = Object(PrimitiveType::Cube, {0, 0, 5}, m);
    GameObject* b = Object(PrimitiveType::Cube, {1, 0, 5}, m);
    runner.Frame();
    RenderWorld& world = *runner.loop().Find<RenderWorld>();
    // Taken after the first frame, which has to build the list. The five moves that follow must
    // leave this count as it is.
    const auto sorted = world.rebuilds();
    for (int i = 0; i < 5; ++i) {
        a->transform()->SetPosition({0, 0.1f * float(i), 5});
        runner.Frame();
    }
    EXPECT_EQ(world.rebuilds(), sorted);
    EXPECT_EQ(pipeline->stats().visibleObjects, 2);

    // This cube stays behind the camera for the rest of the test, so the cases below expect a
    // single draw, that of the other cube.
    a->transform()->SetPosition({0, 0, -50});  // behind the camera
    runner.Frame();
    EXPECT_EQ(pipeline->stats().culledObjects, 1);

    // A change to make and what the next frame must then show. The cases run in order and build on
    // each other: the third edits the material that the second one assigned.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void(const std::vector<Recorded>&)> check;
    };
    auto transparent = Material::Create("Toon");
    const Case cases[] = {
        {"a mesh swapped in the filter",
         [&] { b->GetComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Sphere)); },
         [&](const std::vector<Recorded>& d) {
             // An ASSERT in here leaves the lambda, not the test, so the remaining cases still
             // run.
             ASSERT_EQ(d.size(), 1u);
             EXPECT_EQ(d[0].kind, Recorded::Draw);  // the lone cube went into the stream; the sphere is too big for it
         }},
        {"a material slot reassigned", [&] { b->GetComponent<MeshRenderer>()->SetSharedMaterial(transparent); },
         [&](const std::vector<Recorded>& d) {
             ASSERT_EQ(d.size(), 1u);
             EXPECT_EQ(d[0].material, transparent.get());
         }},
        {"a material edited into the transparent queue",
         [&] { transparent->SetRenderQueue(RenderQueue::Transparent); },
         [&](const std::vector<Recorded>& d) {
             ASSERT_EQ(d.size(), 1u);
             EXPECT_EQ(d[0].material, transparent.get());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, so every change has to cause a rebuild of its own.
        const auto before = world.rebuilds();
        c.change();
        log.clear();
        runner.Frame();
        EXPECT_GT(world.rebuilds(), before);
        c.check(Draws());
    }
}

// The window draws a frame only when something may look different, and always after a change.
TEST_F(PipelineTest, IdleFramesAreSkippedUntilSomethingChanges) {
    auto m = Material::Create("Toon");
    GameObject* a = Object(PrimitiveType::Cube, {0, 0, 5}, m);
    pipeline->SetSkipIdleFrames(true);
    // Runs the given number of frames and returns how many of them were really drawn.
    auto drawnOver = [&](int frames) {
        const auto before = pipeline->framesDrawn();
        runner.RunFrames(frames);
        return pipeline->framesDrawn() - before;
    };
    EXPECT_EQ(drawnOver(1), 1u);  // the first frame is always drawn
    EXPECT_EQ(drawnOver(10), 0u);
    // One forced draw comes per kMaxSkippedFrames frames. A run of three such periods holds three
    // of them wherever it starts, so the ten frames skipped just before do not disturb the count.
    EXPECT_EQ(drawnOver(int(RenderPipeline::kMaxSkippedFrames) * 3), 3u);  // the once-a-second safety net

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a transform moved", [&] { a->transform()->SetPosition({0, 1, 5}); }},
        {"a material colour edited", [&] { m->SetColor({1, 0, 0, 1}); }},
        {"a renderer disabled", [&] { a->GetComponent<MeshRenderer>()->SetEnabled(false); }},
        {"a renderer enabled again", [&] { a->GetComponent<MeshRenderer>()->SetEnabled(true); }},
        {"a camera's background", [&] { camera->SetBackgroundColor({0, 0, 1, 1}); }},
        {"a change reported to the loop", [&] { runner.loop().hooks().update.Add([] { EngineLoop::ReportChange(); }); }},
    };
    // After each change the next frame must be drawn, and the five after it must be skipped again.
    // The second half shows that a change is used up by one draw.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_GE(drawnOver(1), 1u);
        // The hook added by this case stays in the loop and reports a change each frame, so things
        // never settle again. For that reason it has to remain the last case.
        if (std::string_view(c.what) == "a change reported to the loop") break;  // it reports every frame
        EXPECT_EQ(drawnOver(5), 0u);
    }
    // The same hook is still running, so skipping is on but no frame may be skipped.
    EXPECT_EQ(drawnOver(5), 5u);

    pipeline->SetSkipIdleFrames(false);  // headless and offscreen runs draw every frame
    EXPECT_EQ(drawnOver(3), 3u);
}

TEST_F(PipelineTest, LiveParticlesKeepAnIdleWindowDrawing) {
    pipeline->SetSkipIdleFrames(true);
    // Lets the first frame pass before the emitter is added, so that the draws counted below are
    // not left over from start-up.
    runner.RunFrames(2);
    GameObject* g = GameObject::Create("Sparks");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->bursts = {{0, 4}};
    // After the burst no particles are added, so it is the four live ones that must keep the
    // frames coming.
    const auto before = pipeline->framesDrawn();
    runner.RunFrames(10);
    EXPECT_EQ(pipeline->framesDrawn() - before, 10u);
}

// Merged streams are kept between frames: what they hold follows every object that moves or changes.
TEST_F(PipelineTest, KeptStreamsFollowMovesAndEdits) {
    auto m = Material::Create("Toon");
    GameObject* a = Object(PrimitiveType::Cube, {0, 0, 5}, m);
    a->GetComponent<MeshFilter>()->SetMesh(Mesh::CreatePrimitive(PrimitiveType::Cube));  // its own: not instanced
    Object(PrimitiveType::Cube, {2, 0, 5}, m);
    GameObject* c = Object(PrimitiveType::Cube, {-2, 2, 5}, m);
    c->GetComponent<MeshFilter>()->SetMesh(Mesh::CreatePrimitive(PrimitiveType::Cube));
    // Captured by reference in the lambda below, so it must be set to the number of visible cubes
    // before the next stream is taken.
    std::size_t cubes = 3;
    // Each frame's stream, checked whole: every vertex used, every index in range, each cube's
    // triangles within its own vertices.
    auto stream = [&] {
        log.clear();
        runner.Frame();
        auto d = Draws();
        EXPECT_EQ(d.size(), 1u);
        // The lambda returns a value, so ASSERT cannot be used in it. This early return keeps d[0]
        // from being read when nothing was drawn.
        if (d.empty()) return std::vector<StreamVertex>{};
        const auto& r = d[0];
        // A cube has 24 vertices, four for each side, and 12 triangles, which makes 36 indices.
        EXPECT_EQ(r.indices.size(), 36 * cubes);
        std::vector<bool> used(r.stream.size());
        for (std::size_t i = 0; i < r.indices.size(); ++i) {
            EXPECT_LT(r.indices[i], r.stream.size());
            // Ends the loop before the bad index is used to write into the vector.
            if (r.indices[i] >= r.stream.size()) break;
            // Dividing by 24 gives the number of the cube a vertex belongs to, and i - i % 3 is
            // the first corner of the same triangle. At i = 5 the entry is compared with entry 3:
            // indices 30 and 25 both give cube 1, while 30 and 20 would join two cubes.
            EXPECT_EQ(r.indices[i] / 24, r.indices[i - i % 3] / 24);
            used[r.indices[i]] = true;
        }
        // A vertex that no index uses would be left over from a cube that was taken out.
        EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
        return r.stream;
    };
    // The lowest x shows which cubes are in the stream and where, as a cube reaches half a unit to
    // the left of its position.
    auto lowestX = [](const std::vector<StreamVertex>& v) {
        float x = 1e9f;
        for (const auto& sv : v) x = std::min(x, sv.position.x);
        return x;
    };
    auto first = stream();
    // Three cubes of 24 vertices. The leftmost stands at x = -2, so its edge is at -2.5.
    ASSERT_EQ(first.size(), 72u);
    EXPECT_NEAR(lowestX(first), -2.5f, 1e-5f);
    EXPECT_EQ(stream().size(), 72u);  // kept as it was

    c->transform()->SetPosition({0, 0, -50});  // culled: the others keep their vertices, moved up in the stream
    cubes = 2;
    // With the cube at -2 gone, the one at 0 is leftmost and reaches to -0.5.
    EXPECT_NEAR(lowestX(stream()), -0.5f, 1e-5f);
    c->transform()->SetPosition({-2, 2, 5});
    cubes = 3;
    EXPECT_NEAR(lowestX(stream()), -2.5f, 1e-5f);
    // Moved out of view for good. The cube of a is leftmost from here on, so the numbers below
    // follow from it alone.
    c->transform()->SetPosition({0, 0, -50});
    cubes = 2;

    a->transform()->SetPosition({-3, 0, 5});
    EXPECT_NEAR(lowestX(stream()), -3.5f, 1e-5f);

    m->SetColor({1, 0, 0, 1});
    // Colour is stored with the vertices of a kept stream, so an edit of the material has to be
    // written into them again.
    bool red = false;
    for (const auto& sv : stream()) red |= sv.instanceColor.x == 1 && sv.instanceColor.y == 0;
    EXPECT_TRUE(red);

    // The mesh was given with SetMesh, so this is the very object being drawn and not a copy. It
    // is edited in place: the filter's pointer stays the same, and the stream has to notice the
    // new contents.
    Mesh* own = a->GetComponent<MeshFilter>()->mesh();
    auto moved = own->vertices();
    for (auto& v : moved) v.x -= 1;
    own->SetVertices(moved);
    // The cube stands at -3, its half width takes it to -3.5, and the shifted vertices add another
    // -1.
    EXPECT_NEAR(lowestX(stream()), -4.5f, 1e-5f);
}

}  // namespace
}  // namespace tf
