#include "engine/audio/AudioModule.h"

#include "engine/app/EngineLoop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenALDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace tf {

namespace {
// Unsubscribes the module from the loop when the engine run ends.
struct AudioAttachment final : EngineService {
    EngineLoop* loop = nullptr;
    EventToken update = 0, focus = 0;
    ~AudioAttachment() override {
        if (loop) loop->hooks().lateUpdate.Remove(update);
        Application::focusChanged().Remove(focus);
    }
};
}  // namespace

void AudioModule::Attach(EngineLoop& loop) {
    if (loop.Find<AudioAttachment>()) return;
    AudioSystem& audio = loop.Get<AudioSystem>();
    if (Application::runMode() == RunMode::Windowed) {
        std::string why;
        if (auto device = OpenALDevice::Open(why)) {
            Log::Infof("[Audio] {}", device->name());
            audio.SetDevice(std::move(device));
        } else {
            Log::Warningf("[Audio] {}: the game goes on silent", why);
        }
    }
    // Made after the system, so it is torn down first.
    auto& attachment = loop.Get<AudioAttachment>();
    attachment.loop = &loop;
    attachment.update = loop.hooks().lateUpdate.Add([&audio] { audio.Update(Time::unscaledDeltaTime()); });
    attachment.focus = Application::focusChanged().Add([&audio](bool focused) { audio.Suspend(!focused); });
}

bool AudioModule::OpenLog(const std::string& path) {
    AudioSystem* audio = AudioSystem::Instance();
    if (!audio) {
        Log::Errorf("[Audio] no engine run to write the audio log {} for", path);
        return false;
    }
    return audio->OpenLog(path);
}

}  // namespace tf
