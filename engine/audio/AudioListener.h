// AudioListener: the ears of the scene, usually on the main camera. The last enabled listener is the
// one heard; it pushes its pose to the audio module after LateUpdate. Its static volume scales every
// sound; pause holds every playing sound where it is.
//   AudioListener::SetVolume(0.5f);   AudioListener::SetPause(true);
#pragma once

#include "engine/object/Behaviour.h"

namespace tf {

class AudioListener final : public Behaviour {
public:
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace tf
