#pragma once

namespace engine {

// A tweening curve: how an animated value moves from its start to its end over time.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  InFlash,
  InElastic,
  OutElastic
};

// The eased progress at `t` in [0, 1] (clamped): 0 at the start, 1 at the end; the back
// curves overshoot on the way and the elastic ones swing past both ends.
float EaseValue(Ease ease, float t);

}  // namespace engine
