// Render resources and components authored in files: pictures and materials as shared assets, the
// built-in meshes, and the render components read from scene files, written back and cloned.
#include "tests/support/TestSupport.h"

#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneLoader.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tf {

// An authored asset that refers to pictures, as the game's weapon definitions do.
class PictureHolder : public Asset {
public:
    AssetRef<Texture2D> picture;
    AssetRef<Texture2D> samePicture;
    AssetRef<Material> material;
    // These names are the keys that the holder files written by the tests use, so a rename here
    // must be matched in their JSON. picture and samePicture have the same type so that one file
    // can point at one picture twice.
    template <class V> void Fields(V& v) { v("picture", picture); v("samePicture", samePicture); v("material", material); }
    TF_VISIT_FIELDS
};
// The quoted name, not the C++ class name, is what "$type" has to hold in the JSON for a holder to
// be built. The AssetDatabase::Load<PictureHolder> calls below depend on it.
TF_REGISTER_TYPE(PictureHolder, "RenderTestPictureHolder");

namespace {

// A 2 x 2 picture, top row red and green, bottom row blue and white (as a PNG stores it: top row first).
Bitmap Checker() {
    Bitmap b(2, 2);
    auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t bl) {
        // At gives the first of the pixel's four bytes, in the order red, green, blue, alpha.
        // Alpha is 255 for the whole picture, which lets the tests tell it from a blank bitmap,
        // whose alpha is 0.
        std::uint8_t* p = b.At(x, y);
        p[0] = r, p[1] = g, p[2] = bl, p[3] = 255;
    };
    put(0, 1, 255, 0, 0);  // Bitmap rows are bottom first: y = 1 is the top row
    put(1, 1, 0, 255, 0);
    put(0, 0, 0, 0, 255);
    put(1, 0, 255, 255, 255);
    return b;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own content folder
// and engine. The constructor writes the common files first and starts the engine last. Tests add
// further files with Write, and those that need a scene go through LoadScene before they call
// Find.
class RenderAssetsTest : public ::testing::Test {
protected:
    RenderAssetsTest() {
        // WritePng is called directly on the next line, without the folder creation that Write
        // does, so the folders have to exist by now.
        std::filesystem::create_directories(dir.File("Art/Weapons"));
        Checker().WritePng(dir.File("Art/Weapons/Axe1.png"));
        // The extension says picture but the bytes are plain text, so the file is found and then
        // fails to decode. That is a different failure from a missing file.
        Write("Art/Broken.png", "this is not a picture");
        // The values are picked to be recognisable when read back: 0.25 is exact in a float, and
        // #FF8000 has a different value in each channel, 255, 128 and 0. The texture is named by
        // asset path, without its extension.
        Write("Materials/Board.json", R"({"$type": "Material", "shader": "TileFace",
            "floats": [{"name": "_Grayscale", "value": 0.25}],
            "colors": [{"name": "_Color", "value": "#FF8000"}],
            "textures": [{"name": "_MainTex", "value": "Art/Weapons/Axe1"}]})");
        Write("Textures/Mirror.json", R"({"$type": "RenderTexture", "width": 128, "height": 64, "depth": 16})");
        // The content path is set before the runner is constructed from the config. Holding the
        // runner by pointer is what allows it to start after the files are written, in the
        // constructor body.
        EngineConfig config;
        config.contentPath = dir.path();
        runner = std::make_unique<EngineRunner>(config);
    }
    void Write(const std::string& relative, const std::string& text) {
        // Parent folders are made on demand, so a test can name a new folder such as Data or
        // Meshes without preparing it. Folders that already exist are left as they are.
        std::filesystem::create_directories(std::filesystem::path(dir.File(relative)).parent_path());
        test::WriteFile(dir.File(relative), text);
    }
    // Builds a scene file into a fresh scene, awake, and gives the problems reported meanwhile.
    std::vector<std::string> LoadScene(const std::string& file, const std::string& text) {
        Write(file, text);
        // The collector has to be alive before the load starts, since it gathers what is reported
        // during its lifetime. The list is copied out on return, so the caller can keep it after
        // the collector is gone.
        ContentProblems::Collector problems;
        scene = SceneManager::CreateScene("Test");
        SceneLoader::Load(file, *scene);
        return problems.problems();
    }
    // Looks at root objects only and gives the first with that name, or null. A child object is
    // not found this way, and the tests use the result without a null check, so the name must
    // belong to a root of the loaded scene.
    GameObject* Find(const std::string& name) const {
        for (GameObject* g : scene->GetRootGameObjects())
            if (g->name() == name) return g;
        return nullptr;
    }

    // Declared before the runner on purpose: members are built in this order and destroyed in
    // reverse, so the folder object exists when the constructor body runs and outlives the engine
    // that reads from it.
    test::TempDir dir;
    std::unique_ptr<EngineRunner> runner;
    // Not owned by the fixture, and null until LoadScene sets it. Find dereferences it, so tests
    // that build their objects in code must not call Find.
    Scene* scene = nullptr;
};

// One texture object is followed through several changes of its file. The raw pointer taken at the
// start is compared after the first arrival, so replacing the object instead of its pixels would
// fail the test.
TEST_F(RenderAssetsTest, APictureThatArrivesLaterReplacesItsStandInInPlace) {
    // The start holds a blank stand-in of the same size; the real picture lands later.
    Bitmap blank(2, 2);
    blank.WritePng(dir.File("Art/Late.png"));
    // ExpectLater comes before the load, so the picture is already marked as arriving when the
    // holder asks for it. It takes the file name with extension, as Arrived does, while Arriving
    // is asked by the asset path without one.
    AssetDatabase::ExpectLater({"Art/Late.png"});
    Write("Data/Holder.json", R"({"$type": "RenderTestPictureHolder", "picture": "Art/Late"})");
    auto holder = AssetDatabase::Load<PictureHolder>("Data/Holder");
    ASSERT_NE(holder, nullptr);
    Texture2D* shown = holder->picture.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(AssetDatabase::Arriving("Art/Late"));
    // Alpha tells the two pictures apart: the blank one has 0 here and the real one has 255, which
    // reads as 1.
    EXPECT_EQ(shown->GetPixel(0, 1).a, 0.f);
    // Kept to detect the change later. Only a difference is checked, so the test does not depend
    // on how far the version moves.
    const auto before = shown->version();

    // The new bytes must be on disk before Arrived is called, because that call is what reads the
    // file again.
    Checker().WritePng(dir.File("Art/Late.png"));
    AssetDatabase::Arrived({"Art/Late.png"});
    EXPECT_FALSE(AssetDatabase::Arriving("Art/Late"));
    EXPECT_EQ(holder->picture.get(), shown);  // everything that refers to it sees the real picture
    EXPECT_NE(shown->version(), before);      // so the next draw uploads it again
    EXPECT_EQ(shown->GetPixel(0, 1), Color::red());
    // Expected once more (a fuller copy is on its way), it is read again when that lands.
    AssetDatabase::ExpectLater({"Art/Late.png"});
    // Going back from red to blank makes a second read visible. With the same picture written
    // twice, a skipped read would pass unnoticed.
    blank.WritePng(dir.File("Art/Late.png"));
    AssetDatabase::Arrived({"Art/Late.png"});
    EXPECT_EQ(shown->GetPixel(0, 1).a, 0.f);

    // A file that lands broken leaves its stand-in as it was, with one error.
    blank.WritePng(dir.File("Art/Broken2.png"));
    AssetDatabase::ExpectLater({"Art/Broken2.png"});
    // Loaded while the file is still a readable blank, so there is a good texture to fall back on
    // when the broken bytes replace it.
    auto stood = AssetDatabase::Load<Texture2D>("Art/Broken2");
    ASSERT_NE(stood, nullptr);
    Write("Art/Broken2.png", "not a picture");
    // Created after the load, so the single problem counted below can only come from the arrival.
    ContentProblems::Collector problems;
    AssetDatabase::Arrived({"Art/Broken2.png"});
    EXPECT_EQ(stood->width(), 2);
    EXPECT_EQ(stood->GetPixel(0, 1).a, 0.f);
    ASSERT_EQ(problems.problems().size(), 1u);
}

TEST_F(RenderAssetsTest, APictureIsATextureAssetLoadedOnceAndShared) {
    auto axe = AssetDatabase::Load<Texture2D>("Art/Weapons/Axe1");
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(axe->width(), 2);
    EXPECT_EQ(axe->name(), "Axe1");
    EXPECT_EQ(axe->assetPath(), "Art/Weapons/Axe1");
    EXPECT_EQ(axe->TypeName(), "Texture2D");
    EXPECT_EQ(axe->GetPixel(0, 1), Color::red());  // the file's top-left pixel is the texture's top left
    EXPECT_EQ(axe->GetPixel(0, 0), Color::blue());
    // The extension and a leading "./" are both ignored when the path is matched, and asking for
    // the base type Texture gives the same object. Each spelling has to lead to one asset, or the
    // picture would be held more than once.
    EXPECT_EQ(AssetDatabase::Load<Texture2D>("Art/Weapons/Axe1.png"), axe);
    EXPECT_EQ(AssetDatabase::Load<Texture>("./Art/Weapons/Axe1"), axe);

    // Two references in an asset file and one in a material: one picture.
    Write("Data/Holder.json", R"({"$type": "RenderTestPictureHolder", "picture": "Art/Weapons/Axe1",
        "samePicture": "Art/Weapons/Axe1.png", "material": "Materials/Board"})");
    auto holder = AssetDatabase::Load<PictureHolder>("Data/Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->picture.get(), axe.get());
    EXPECT_EQ(holder->samePicture.get(), axe.get());
    EXPECT_EQ(holder->material->mainTexture(), axe);

    // A JSON asset of the same name comes first.
    Checker().WritePng(dir.File("Materials/Board.png"));
    // The material was already loaded through the holder, so without clearing, the cached one
    // could answer and the choice between Board.json and Board.png would not be tested. A Material
    // that is not null shows the JSON file won, as the picture would be a Texture2D.
    AssetDatabase::Clear();
    EXPECT_NE(AssetDatabase::Load<Material>("Materials/Board"), nullptr);
}

TEST_F(RenderAssetsTest, PicturesThatCannotBeUsedAreReported) {
    struct Case {
        const char* path;
        const char* problem;
    } cases[] = {
        {"Art/Broken", "Art/Broken.png: not a readable picture"},
        {"Art/Missing", "no asset 'Art/Missing'"},
    };
    for (const Case& c : cases) {
        // A new collector for each case, so the count of one is not disturbed by the case before.
        ContentProblems::Collector problems;
        EXPECT_EQ(AssetDatabase::Load<Texture2D>(c.path), nullptr) << c.path;
        ASSERT_EQ(problems.problems().size(), 1u) << c.path;
        // rfind with position 0 can match only at the start, so this is a prefix test. Text that
        // follows the expected words, such as detail from the decoder, does not fail it.
        EXPECT_EQ(problems.problems()[0].rfind(c.problem, 0), 0u) << problems.problems()[0];
    }
    // A picture where a material is expected.
    Write("Data/Wrong.json", R"({"$type": "RenderTestPictureHolder", "material": "Art/Weapons/Axe1"})");
    ContentProblems::Collector problems;
    auto holder = AssetDatabase::Load<PictureHolder>("Data/Wrong");
    // A reference of the wrong type costs only that field: the holder itself still loads, with its
    // material left empty and the field named in the report.
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->material);
    EXPECT_EQ(problems.problems(), std::vector<std::string>{
                                       "Data/Wrong.json: material: asset 'Art/Weapons/Axe1' is a Texture2D, not a Material"});
}

TEST_F(RenderAssetsTest, AMaterialFileNamesItsShaderValuesAndTextures) {
    ContentProblems::Collector problems;
    auto board = AssetDatabase::Load<Material>("Materials/Board");
    ASSERT_NE(board, nullptr);
    // The message is evaluated only when the check fails, so indexing the first problem never
    // touches an empty list.
    EXPECT_TRUE(problems.problems().empty()) << problems.problems()[0];
    EXPECT_EQ(AssetDatabase::Load<Material>("Materials/Board"), board);
    EXPECT_EQ(board->name(), "Board");
    ASSERT_NE(board->shader(), nullptr);
    EXPECT_EQ(board->shader()->name(), "TileFace");
    // The file sets no render queue, so the material answers with its shader's own.
    EXPECT_EQ(board->renderQueue(), board->shader()->renderQueue());
    // Read by property id: the ids were resolved after reading.
    EXPECT_FLOAT_EQ(board->GetFloat(ShaderIDs::Grayscale()), 0.25f);
    EXPECT_EQ(board->color(), Color(1, 128 / 255.f, 0, 1));
    EXPECT_EQ(board->mainTexture(), AssetDatabase::Load<Texture2D>("Art/Weapons/Axe1"));
    // A renderer's own copy leaves the asset alone.
    auto copy = Material::Instantiate(*board);
    copy->SetFloat(ShaderIDs::Grayscale(), 1);
    EXPECT_FLOAT_EQ(board->GetFloat(ShaderIDs::Grayscale()), 0.25f);
    // The copy has its own values but still points at the same texture object, so copying a
    // material does not duplicate its pictures.
    EXPECT_EQ(copy->mainTexture(), board->mainTexture());
}

TEST_F(RenderAssetsTest, MaterialFilesTheShaderCannotUseAreReported) {
    struct Case {
        const char* text;
        std::vector<std::string> problems;
    } cases[] = {
        {R"({"$type": "Material", "shader": "Glossy"})",
         {"Materials/Bad.json: shader: no shader 'Glossy'; drawn with 'Toon'"}},
        {R"({"$type": "Material", "shader": "TileDepth", "floats": [{"name": "_Grayscale", "value": 1}],
             "colors": [{"name": "_Color", "value": "#FFFFFF"}], "textures": [{"name": "_MainTex", "value": null}]})",
         {"Materials/Bad.json: floats[0].name: shader 'TileDepth' has no float property '_Grayscale'",
          "Materials/Bad.json: textures[0].name: shader 'TileDepth' has no texture property '_MainTex'"}},
        {R"({"$type": "Material", "shader": "Toon", "colors": [{"name": "_RampSmooth", "value": "#FFFFFF"}]})",
         {"Materials/Bad.json: colors[0].name: shader 'Toon' has no colour property '_RampSmooth'"}},
        {R"({"$type": "Material", "shader": "Toon", "textures": [{"name": "_MainTex", "value": "Art/Nothing"}]})",
         {"Materials/Bad.json: textures[0].value: no asset 'Art/Nothing'"}},
    };
    for (const Case& c : cases) {
        // Each case rewrites the same path. Without clearing, the material cached from the
        // previous case would be returned and the new text would not be read.
        AssetDatabase::Clear();
        Write("Materials/Bad.json", c.text);
        ContentProblems::Collector problems;
        auto m = AssetDatabase::Load<Material>("Materials/Bad");
        // A faulty material file still gives a usable material. In the first case the unknown
        // shader 'Glossy' is replaced by 'Toon', so the shader is not null there either.
        ASSERT_NE(m, nullptr) << c.text;
        EXPECT_NE(m->shader(), nullptr);
        // The whole list is compared, in order. In the TileDepth case this also shows that _Color
        // is accepted, since only _Grayscale and _MainTex are named, and that a texture entry with
        // a null value still has its name checked.
        EXPECT_EQ(problems.problems(), c.problems) << c.text;
    }
}

TEST_F(RenderAssetsTest, RenderComponentsComeFromSceneFiles) {
    // The Main camera's stack names $id 2 before the object that carries it appears in the file,
    // so references between components must resolve forwards too. Enums are stored as numbers:
    // clearFlags 2 reads back as SolidColor, renderType 1 as Overlay and shapeType 0 as Sphere.
    auto problems = LoadScene("Scenes/Render.scene.json", R"({"objects": [
      {"name": "Main", "tag": "MainCamera", "position": [0, 1, -5], "components": [
        {"$type": "Camera", "clearFlags": 2, "backgroundColor": "#29303D", "cullingMask": 255, "fieldOfView": 50,
         "depth": -1, "nearClipPlane": 0.5, "cameraStack": [{"$id": 2}]}]},
      {"name": "Overlay", "components": [{"$type": "Camera", "$id": 2, "renderType": 1, "clearFlags": 3,
         "orthographic": true, "orthographicSize": 3, "targetTexture": "Textures/Mirror"}]},
      {"name": "Sun", "rotation": [50, -30, 0], "components": [
        {"$type": "Light", "type": 1, "color": "#FFF4E0", "intensity": 1.5}]},
      {"name": "Board", "components": [{"$type": "MeshFilter", "mesh": "builtin:Cube"},
        {"$type": "MeshRenderer", "materials": ["Materials/Board", "builtin:Default-Material"]}]},
      {"name": "Sparks", "components": [{"$type": "ParticleSystem", "looping": false, "playOnAwake": false,
         "startLifetime": {"min": 0.5, "max": 1}, "startColor": {"min": "#FF0000", "max": "#FFFF00"},
         "simulationSpace": 1, "shapeType": 0, "shapeRadius": 2, "rateOverTime": 0,
         "bursts": [{"time": 0.1, "count": 25}], "useAutoRandomSeed": false, "randomSeed": 7,
         "material": "Materials/Board"}]}
    ]})");
    EXPECT_TRUE(problems.empty()) << problems[0];

    // The scene has two cameras but only one sits on an object tagged MainCamera, and that is the
    // one expected here.
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject(), Find("Main"));
    EXPECT_EQ(main->clearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(main->backgroundColor(), Color(0x29 / 255.f, 0x30 / 255.f, 0x3D / 255.f, 1));
    EXPECT_EQ(main->cullingMask(), 255);
    EXPECT_FLOAT_EQ(main->fieldOfView(), 50);
    EXPECT_FLOAT_EQ(main->nearClipPlane(), 0.5f);
    Camera* overlay = Find("Overlay")->GetComponent<Camera>();
    ASSERT_EQ(main->cameraStack().size(), 1u);
    EXPECT_EQ(main->cameraStack()[0].get(), overlay);
    EXPECT_EQ(overlay->renderType(), CameraRenderType::Overlay);
    EXPECT_TRUE(overlay->orthographic());
    ASSERT_NE(overlay->targetTexture(), nullptr);
    // The camera and the database share one render texture, so whatever else loads the same path
    // sees what this camera draws into it.
    EXPECT_EQ(overlay->targetTexture(), AssetDatabase::Load<RenderTexture>("Textures/Mirror"));
    EXPECT_EQ(overlay->targetTexture()->width(), 128);
    EXPECT_EQ(overlay->targetTexture()->depth(), 16);

    Light* sun = Light::sun();
    ASSERT_NE(sun, nullptr);
    EXPECT_FLOAT_EQ(sun->intensity(), 1.5f);
    EXPECT_EQ(sun->color(), Color(1, 0xF4 / 255.f, 0xE0 / 255.f, 1));

    GameObject* board = Find("Board");
    auto* filter = board->GetComponent<MeshFilter>();
    auto* renderer = board->GetComponent<MeshRenderer>();
    // The "builtin:" name gives the same mesh object as the call in code, not an equal copy. The
    // private copy made by mesh() further down matters because of this sharing.
    EXPECT_EQ(filter->sharedMesh(), Mesh::Primitive(PrimitiveType::Cube));
    auto boardMaterial = AssetDatabase::Load<Material>("Materials/Board");
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->sharedMaterial(), boardMaterial);
    EXPECT_EQ(renderer->sharedMaterials()[1].get(), Material::Default().get());
    // Reading material() gives this renderer its own copy; the asset and the shared mesh stay as they were.
    renderer->material()->SetFloat(ShaderIDs::Grayscale(), 0);
    // After material() has been read, sharedMaterial() returns the private copy, so the check
    // against the asset above has to come first.
    EXPECT_NE(renderer->sharedMaterial(), boardMaterial);
    EXPECT_FLOAT_EQ(boardMaterial->GetFloat(ShaderIDs::Grayscale()), 0.25f);
    // mesh() works as material() does: emptying the returned mesh must leave the built-in cube,
    // used by other objects, with its vertices.
    filter->mesh()->SetVertices({});
    EXPECT_GT(Mesh::Primitive(PrimitiveType::Cube)->vertexCount(), 0);

    auto* sparks = Find("Sparks")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(sparks->looping);
    EXPECT_FALSE(sparks->isPlaying());  // playOnAwake was off when it woke
    EXPECT_EQ(sparks->startLifetime.max, 1.f);
    EXPECT_EQ(sparks->startColor.max, Color(1, 1, 0, 1));
    EXPECT_EQ(sparks->shapeType, ParticleSystemShapeType::Sphere);
    ASSERT_EQ(sparks->bursts.size(), 1u);
    EXPECT_EQ(sparks->bursts[0].count, 25);
    EXPECT_EQ(sparks->material.get(), boardMaterial.get());
    sparks->Play();
    // The count is exact because nothing else can change it: rateOverTime is 0, the one burst of
    // 25 fires at 0.1 s, inside the 0.2 s run, and the shortest lifetime is 0.5 s, so no particle
    // has died yet.
    runner->RunFor(0.2f);
    EXPECT_EQ(sparks->particleCount(), 25);
}

TEST_F(RenderAssetsTest, BadReferencesInSceneFilesAreReported) {
    auto problems = LoadScene("Scenes/Bad.scene.json", R"({"objects": [
      {"name": "A", "components": [{"$type": "MeshFilter", "mesh": "builtin:Teapot"},
        {"$type": "MeshRenderer", "materials": ["Materials/None", "Art/Weapons/Axe1"]}]},
      {"name": "B", "components": [{"$type": "Camera", "targetTexture": "Materials/Board", "cameraStack": [{"$id": 9}]}]}
    ]})");
    // Sorted so that the test fixes which problems are reported, not the order in which the loader
    // meets them. The expected list below must therefore stay in alphabetical order.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Scenes/Bad.scene.json: objects[0].components[0].mesh: no asset 'builtin:Teapot'",
                            "Scenes/Bad.scene.json: objects[0].components[1].materials[0]: no asset 'Materials/None'",
                            "Scenes/Bad.scene.json: objects[0].components[1].materials[1]: asset 'Art/Weapons/Axe1' is a "
                            "Texture2D, not a Material",
                            "Scenes/Bad.scene.json: objects[1].components[0].cameraStack[0]: no object with $id 9",
                            "Scenes/Bad.scene.json: objects[1].components[0].targetTexture: asset 'Materials/Board' is a "
                            "Material, not a RenderTexture",
                        }));
    // What could not be loaded draws nothing and breaks nothing.
    EXPECT_EQ(Find("A")->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_EQ(Find("B")->GetComponent<Camera>()->targetTexture(), nullptr);
    // Runs one whole frame over the half-loaded scene. There is nothing to compare: the test
    // passes if the empty mesh, materials and target are tolerated.
    runner->Frame();
}

TEST_F(RenderAssetsTest, ComponentsBuiltInCodeWriteTheirAssetsAsPaths) {
    GameObject* g = CreatePrimitive(PrimitiveType::Sphere);
    // The exact text is compared here and below, so an additional key in the output would fail as
    // well as a wrong value.
    std::string filter = JsonWriter::Write(*g->GetComponent<MeshFilter>());
    EXPECT_EQ(filter, R"({"mesh":"builtin:Sphere"})");
    auto* renderer = g->GetComponent<MeshRenderer>();
    EXPECT_EQ(JsonWriter::Write(*renderer), R"({"materials":["builtin:Default-Material"]})");
    // One material loaded from a file and one created in code, side by side in the list. The
    // second must keep its place as null, so that the list still has two entries.
    renderer->SetSharedMaterials({AssetDatabase::Load<Material>("Materials/Board"), Material::Create("Unlit")});
    // A material made at run time has no path: it is written as null.
    EXPECT_EQ(JsonWriter::Write(*renderer), R"({"materials":["Materials/Board",null]})");
}

TEST_F(RenderAssetsTest, ClonesCopyTheRenderComponents) {
    GameObject* original = CreatePrimitive(PrimitiveType::Cube, "Crate");
    auto board = AssetDatabase::Load<Material>("Materials/Board");
    original->GetComponent<MeshRenderer>()->SetSharedMaterial(board);
    GameObject* camObject = GameObject::Create("Eye");
    // The overlay camera is made a child of the crate so that it lies inside the hierarchy being
    // cloned. Only then is there a matching camera in the clone for the stack to point at.
    camObject->transform()->SetParent(original->transform());
    auto* eye = camObject->AddComponent<Camera>();
    eye->SetRenderType(CameraRenderType::Overlay);
    auto* mainCam = original->AddComponent<Camera>();
    mainCam->cameraStack().push_back(eye);

    GameObject* clone = Instantiate(original);
    ASSERT_NE(clone, nullptr);
    auto* r = clone->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(clone->GetComponent<MeshFilter>()->sharedMesh(), Mesh::Primitive(PrimitiveType::Cube));
    EXPECT_EQ(r->sharedMaterial(), board);
    // Writing through material() detaches the clone's renderer first. The original must still hold
    // the board asset afterwards.
    r->material()->SetColor(Color::green());
    EXPECT_EQ(original->GetComponent<MeshRenderer>()->sharedMaterial(), board);
    // The clone's stack holds the clone's own overlay camera.
    auto* cloneCam = clone->GetComponent<Camera>();
    ASSERT_EQ(cloneCam->cameraStack().size(), 1u);
    EXPECT_NE(cloneCam->cameraStack()[0].get(), eye);
    // Being different from the original camera is not enough: its object must also hang under the
    // clone, which shows the reference was redirected to the matching child.
    EXPECT_EQ(cloneCam->cameraStack()[0]->gameObject()->transform()->parent(), clone->transform());
}

TEST_F(RenderAssetsTest, MeshFiles) {
    Write("Meshes/Wedge.json", R"({"$type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
        "uv": [[0, 0], [0, 1], [1, 0]], "submeshes": [[0, 1, 2]]})");
    Write("Meshes/Bad.json", R"({"$type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
        "uv": [[0, 0]], "submeshes": [[0, 1, 2], [0, 1, 3], [0, 1]]})");
    ContentProblems::Collector problems;
    auto wedge = AssetDatabase::Load<Mesh>("Meshes/Wedge");
    ASSERT_NE(wedge, nullptr);
    EXPECT_TRUE(problems.problems().empty());
    EXPECT_EQ(wedge->vertexCount(), 3);
    ASSERT_EQ(wedge->normals().size(), 3u);  // recalculated: clockwise from the front faces -z
    // The first two edges are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1),
    // hence the normal along -z. The file gives no normals of its own.
    EXPECT_NEAR(wedge->normals()[0].z, -1, 1e-5f);
    // The vertices span x from 0 to 1, and extents are half the size, so 0.5.
    EXPECT_FLOAT_EQ(wedge->bounds().extents.x, 0.5f);

    // The collector is shared with the good mesh, which reported nothing, so the list compared
    // below belongs to this file alone.
    auto bad = AssetDatabase::Load<Mesh>("Meshes/Bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(problems.problems(),
              (std::vector<std::string>{"Meshes/Bad.json: uv: 1 entries for 3 vertices; ignored",
                                        "Meshes/Bad.json: submeshes[1]: index 3 out of range (3 vertices); ignored",
                                        "Meshes/Bad.json: submeshes[2]: 2 indices is not a whole number of triangles; ignored"}));
    // Each fault drops only its own part. Submesh 0 is kept; submesh 1 uses index 3 where 0 to 2
    // are valid, so it stays as an empty entry; and the uv list, with one entry for three
    // vertices, is dropped whole.
    EXPECT_EQ(bad->GetTriangles(0).size(), 3u);
    EXPECT_TRUE(bad->GetTriangles(1).empty());
    EXPECT_TRUE(bad->uv().empty());
}

TEST_F(RenderAssetsTest, TheRenderTypesAreRegistered) {
    for (const char* name : {"Camera", "Light", "MeshFilter", "MeshRenderer", "ParticleSystem"}) {
        const TypeInfo* info = TypeRegistry::Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_TRUE(info->IsComponent()) << name;
        // A component read from a file is known only by its type name, so its registration needs a
        // create function.
        EXPECT_NE(info->create, nullptr) << name;
    }
    for (const char* name : {"Material", "Texture2D", "RenderTexture", "Mesh"}) {
        const TypeInfo* info = TypeRegistry::Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->kind, TypeInfo::Kind::Object) << name;
    }
    // Pictures come only from picture files.
    Write("Art/Fake.json", R"({"$type": "Texture2D"})");
    std::string error;
    // TryLoad hands its message back through the string. The name Texture2D is registered, as
    // checked above, yet it is refused as the "$type" of a JSON asset.
    EXPECT_EQ(AssetDatabase::TryLoad("Art/Fake", &error), nullptr);
    EXPECT_EQ(error, "Art/Fake.json: $type: 'Texture2D' is not an asset type");
}

}  // namespace
}  // namespace tf
