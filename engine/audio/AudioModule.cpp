/*
 * Passes the log path to the running AudioSystem, or logs an error and returns false when none
 * exists.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace tf {

bool AudioModule::OpenLog(const std::string& path) {
    AudioSystem* audio = AudioSystem::Instance();
    if (!audio) {
        Log::Errorf("[Audio] no engine run to write the audio log {} for", path);
        return false;
    }
    return audio->OpenLog(path);
}

}  // namespace tf
