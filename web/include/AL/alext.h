/* The few OpenAL Soft extension names the audio device refers to, for the browser build: emscripten's
   OpenAL ships no alext.h. Its extensions are looked up at run time (alcIsExtensionPresent,
   alcGetProcAddress); where one is missing the device goes without it. */
#pragma once

#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_SHORT_SOFT 0x1402

typedef ALCdevice*(*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar* deviceName);
typedef void(*LPALCRENDERSAMPLESSOFT)(ALCdevice* device, ALCvoid* buffer, ALCsizei samples);
typedef void(*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void(*LPALCDEVICERESUMESOFT)(ALCdevice* device);
