// Device: facts about the screen the game runs on, created by itself before the first scene. It
// watches the width / height ratio every frame and raises OnRatioChanged when it changes (a rotation,
// a resized window); the dpi-derived sizes decide between phone and tablet (the banner's height).
#pragma once

#include "MorvalenTools/core/SingletonAutoInitialize.h"
#include "engine/core/Event.h"

class Device final : public MorvalenTools::Core::DesignPatterns::SingletonAutoInitialize<Device> {
public:
    static constexpr float minTabletDiagonal = 6.5f;  // inches
    static constexpr float inchToCm = 2.54f;
    static constexpr float fallbackDpi = 160;

    static inline float ratio = 0;
    static inline float b_ratio = 0;
    static inline tf::Event<> OnRatioChanged;

    static float Ratio() { return ratio; }
    static float ResolutionDownScale();
    static float ResolutionDpi();
    static float PxPerCm();
    static float FixedTargetDpi();
    static float DeviceDiagonal();
    // The screen's diagonal in inches is under minTabletDiagonal.
    static bool IsPhone();
    static bool IsTablet() { return !IsPhone(); }
    // The screen dpi, or fallbackDpi when the platform reports none.
    static float Dpi();

    void Awake() override;
    void Update() override;
};
MORVALEN_AUTO_INITIALIZE(Device);
