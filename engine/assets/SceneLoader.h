// SceneLoader: reads a scene file (_Game/Scenes/*.scene.json) and builds its objects into a scene,
// all at once or a share per frame.
//   { "objects": [ {object description}, ... ] }      (see SceneBuilder for the description)
// Problems are reported and the load goes on with what can be built.
#pragma once

#include "engine/assets/SceneBuilder.h"
#include "engine/reflect/JsonOverwriter.h"

#include <memory>
#include <string>

namespace tf {

class Scene;

class SceneLoader {
public:
    // `file` is relative to the content root ("Scenes/Level01.scene.json").
    SceneLoader(std::string file, Scene& scene);

    // Reads and parses the file; false (reported) when it cannot, and the scene stays empty.
    bool Read();
    // Parses text instead of reading the file (tools, fuzzing).
    bool ReadText(std::string_view text);
    // Builds top-level objects until about `budget` objects were made; true when every one is built.
    bool BuildSome(int budget);
    // Sets the references between objects, then (with `activate`) activates them: Awake and OnEnable run.
    void Finish(bool activate = true);
    // Of the objects to build, the part built (0..1).
    float progress() const;

    // Read, build everything, finish.
    static bool Load(const std::string& file, Scene& scene);

private:
    std::string file_;
    Scene& scene_;
    JsonDocument document_;
    JsonNode objects_;
    std::unique_ptr<SceneBuilder> builder_;
    std::size_t next_ = 0;
    int total_ = 0;
};

}  // namespace tf
