/*
 * Turns a scene's JSON text into live objects in stages: parse and count, build a share at a time,
 * then link and activate. Reading makes a fresh builder and the node list that BuildSome walks
 * with next_. Finish must come last, since it drops the builder, after which BuildSome has nothing
 * left to do and reports completion.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentProblems.h"

#include <fmt/format.h>

namespace tf {

SceneLoader::SceneLoader(std::string file, Scene& scene) : file_(std::move(file)), scene_(scene) {}

bool SceneLoader::Read() {
    std::string text, error;
    if (!AssetDatabase::ReadContentFile(file_, text, error)) {
        ContentProblems::Report(error);
        return false;
    }
    return ReadText(text);
}

bool SceneLoader::ReadText(std::string_view text) {
    builder_ = std::make_unique<SceneBuilder>(file_, &scene_);
    // Cleared before parsing, so a failed parse leaves no objects of an earlier text to build.
    objects_ = {};
    next_ = 0;
    total_ = 0;
    std::string error;
    if (!document_.Parse(text, error)) {
        ContentProblems::Report(file_ + ": " + error);
        return false;
    }
    if (!document_.root().IsObject()) {
        ContentProblems::Report(file_ + ": expected a JSON object");
        return false;
    }
    objects_ = document_.root().Find("objects");
    if (!objects_) return true;  // an empty scene
    if (!objects_.IsArray()) {
        ContentProblems::Report(file_ + ": objects: expected an array");
        objects_ = {};
        return false;
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) total_ += SceneBuilder::CountObjects(objects_[i]);
    return true;
}

bool SceneLoader::BuildSome(int budget) {
    if (!objects_ || !builder_) return true;
    int start = builder_->objectsBuilt();
    // The budget is checked only between top-level objects, so a subtree is never split. With a
    // budget of 10 and subtrees of 8 objects, one call builds two of them, 16 objects.
    while (next_ < objects_.size() && builder_->objectsBuilt() - start < budget) {
        builder_->Build(objects_[next_], nullptr, fmt::format("objects[{}]", next_));
        ++next_;
    }
    return next_ >= objects_.size();
}

void SceneLoader::Finish(bool activate) {
    if (!builder_) return;
    builder_->ResolveReferences();
    if (activate) builder_->Activate();
    builder_.reset();
}

float SceneLoader::progress() const {
    if (!objects_ || total_ == 0) return builder_ ? 1.f : 0.f;
    if (next_ >= objects_.size()) return 1.f;
    float built = builder_ ? static_cast<float>(builder_->objectsBuilt()) : 0.f;
    // Capped below 1 while descriptions remain, even if the count is already reached; 50 of 200
    // gives 0.25.
    return built >= static_cast<float>(total_) ? 0.99f : built / static_cast<float>(total_);
}

bool SceneLoader::Load(const std::string& file, Scene& scene) {
    SceneLoader loader(file, scene);
    bool ok = loader.Read();
    loader.BuildSome(1 << 30);
    loader.Finish();
    return ok;
}

}  // namespace tf
