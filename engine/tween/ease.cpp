#include "engine/tween/ease.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include <tweeny/easing.h>

#include "engine/math/portable_math.h"

namespace updraft {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Damped oscillation around the end; the (1 - t) factor lands it exactly on 1.
float SpringCurve(float t) { return 1.0f - std::exp(-6.0f * t) * mathf::Cos(3.0f * kPi * t) * (1.0f - t); }
float ShakeCurve(float t) { return mathf::Sin(8.0f * kPi * t) * (1.0f - t); }
float PunchCurve(float t) { return mathf::Sin(5.0f * kPi * t) * (1.0f - t) * (1.0f - t); }

template <class Curve>
float Run(const Curve& curve, float t) {
  return curve.template run<float>(t, 0.0f, 1.0f);
}

constexpr const char* kNames[] = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad",   "InCubic",   "OutCubic",  "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InQuint",     "OutQuint",  "InOutQuint", "InSine",
    "OutSine",   "InOutSine", "InExpo",     "OutExpo",     "InOutExpo", "InCirc",    "OutCirc",
    "InOutCirc", "InBounce",  "OutBounce",  "InOutBounce", "InBack",    "OutBack",   "InOutBack",
    "InElastic", "OutElastic", "InOutElastic", "Spring",   "Shake",     "Punch",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kAllEases.size());

}  // namespace

float Evaluate(Ease ease, float t) {
  using E = tweeny::easing;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return Run(E::quadraticIn, t);
    case Ease::OutQuad: return Run(E::quadraticOut, t);
    case Ease::InOutQuad: return Run(E::quadraticInOut, t);
    case Ease::InCubic: return Run(E::cubicIn, t);
    case Ease::OutCubic: return Run(E::cubicOut, t);
    case Ease::InOutCubic: return Run(E::cubicInOut, t);
    case Ease::InQuart: return Run(E::quarticIn, t);
    case Ease::OutQuart: return Run(E::quarticOut, t);
    case Ease::InOutQuart: return Run(E::quarticInOut, t);
    case Ease::InQuint: return Run(E::quinticIn, t);
    case Ease::OutQuint: return Run(E::quinticOut, t);
    case Ease::InOutQuint: return Run(E::quinticInOut, t);
    case Ease::InSine: return Run(E::sinusoidalIn, t);
    case Ease::OutSine: return Run(E::sinusoidalOut, t);
    case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
    // The exponential curves only approach their ends (2^-10 off); pin them.
    case Ease::InExpo: return t <= 0 ? 0.0f : Run(E::exponentialIn, t);
    case Ease::OutExpo: return t >= 1 ? 1.0f : Run(E::exponentialOut, t);
    case Ease::InOutExpo: return t <= 0 ? 0.0f : (t >= 1 ? 1.0f : Run(E::exponentialInOut, t));
    case Ease::InCirc: return Run(E::circularIn, t);
    case Ease::OutCirc: return Run(E::circularOut, t);
    case Ease::InOutCirc: return Run(E::circularInOut, t);
    case Ease::InBounce: return Run(E::bounceIn, t);
    case Ease::OutBounce: return Run(E::bounceOut, t);
    case Ease::InOutBounce: return Run(E::bounceInOut, t);
    case Ease::InBack: return Run(E::backIn, t);
    case Ease::OutBack: return Run(E::backOut, t);
    case Ease::InOutBack: return Run(E::backInOut, t);
    case Ease::InElastic: return Run(E::elasticIn, t);
    case Ease::OutElastic: return Run(E::elasticOut, t);
    case Ease::InOutElastic: return Run(E::elasticInOut, t);
    case Ease::Spring: return SpringCurve(t);
    case Ease::Shake: return ShakeCurve(t);
    case Ease::Punch: return PunchCurve(t);
  }
  return t;
}

const char* ToString(Ease ease) {
  auto i = static_cast<std::size_t>(ease);
  return i < kAllEases.size() ? kNames[i] : "Linear";
}

bool ParseEase(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < kAllEases.size(); ++i)
    if (name == kNames[i]) {
      out = kAllEases[i];
      return true;
    }
  return false;
}

}  // namespace updraft
