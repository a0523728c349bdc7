// Ease: the shape of a tween's progress. The Penner curves (in, out and in-out of Quad, Cubic, Quart,
// Quint, Sine, Expo, Circ, Back, Elastic, Bounce) plus Linear; `Custom` marks a tween eased by an
// AnimationCurve (Tween::SetEase(curve)). The default ease of a tween is OutQuad.
#pragma once

#include <optional>
#include <string_view>

namespace tf {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Custom,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for a progress t in 0..1: exactly 0 at t <= 0 and exactly 1 at t >= 1; Back and
// Elastic leave 0..1 in between. `Custom` evaluates as Linear (the curve lives on the tween).
float EvaluateEase(Ease ease, float t);

// "OutBack" <-> Ease::OutBack.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace tf
