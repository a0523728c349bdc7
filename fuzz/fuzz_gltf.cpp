// Fuzzes the glTF reader: any bytes as a .glb or .gltf model. A model that reads is built as a prefab
// into the scene and thrown away; one that does not must say why, naming the file.
#include "engine/animation/GltfImporter.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/ContentProblems.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
// Never destroyed: the fuzzer exits from anywhere, and the engine must not be torn down under it.
tf::EngineRunner* runner = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::Log::SetConsoleEnabled(false);
    runner = new tf::EngineRunner();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tf::ContentProblems::Collector quiet;
    std::string error;
    auto prefab = tf::GltfImporter::Import("Fuzz.glb", bytes, error);
    if (!prefab) {
        if (error.rfind("Fuzz.glb: ", 0) != 0) std::abort();  // every refusal names the file
        return 0;
    }
    if (tf::GameObject* g = tf::Instantiate(*prefab)) tf::DestroyImmediate(g);
    return 0;
}
