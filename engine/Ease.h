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
  InFlash
};

}  // namespace engine
