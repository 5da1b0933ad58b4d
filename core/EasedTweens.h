#pragma once

#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace burrow {
namespace detail {

// The pass logic shared by the eased movers, the scaler and the fader: passes of `time`
// seconds from the start value to `target` (and back, unless `repeatSnap`), with a random
// deviation per pass, waits, repeats and an optional easing curve. The members differ in
// what they drive, their clock, what they do at the end and on which progress a pass ends.
template <class V>
class EasedPass : public engine::Component {
 public:
  V target{};
  float time = 1;
  float timeReverse = -1;
  float timeDeviance = 0;
  int repeat = 0;
  bool repeatSnap = false;
  float delay = 0;
  float repeatDelay = -1;
  bool easing = false;
  engine::AnimationCurve easingCurve;

 protected:
  enum class PassEnd { EasedProgress, RawProgress };
  explicit EasedPass(PassEnd passEnd) : passEnd_(passEnd) {}

  void Start() override;
  void Update() override;

  // Finds what is driven; the start value is read right after.
  virtual void Bind() {}
  virtual V ReadValue() const = 0;
  virtual void WriteValue(V value) = 0;
  virtual bool UsesRealTime() const { return false; }
  // True: the last pass deactivates the whole object (and rearms the repeats); false: it
  // disables only this component.
  virtual bool DeactivatesObjectOnEnd() const { return false; }

  V origin{};
  float t = 0;
  float devi = 0;
  bool back = false;
  int repeatCache = 0;
  bool started_ = false;

 private:
  float DrawDeviance() const;

  PassEnd passEnd_;
};

// The mover's common part: local position, or the anchored 3D position with `canvas`.
class EasedMove : public EasedPass<engine::Vector3> {
 public:
  bool canvas = false;
  bool disableOnEnd = false;

 protected:
  EasedMove() : EasedPass(PassEnd::EasedProgress) {}
  void Bind() override;
  engine::Vector3 ReadValue() const override;
  void WriteValue(engine::Vector3 value) override;
  bool DeactivatesObjectOnEnd() const override { return disableOnEnd; }

 private:
  engine::Ref<engine::ui::RectTransform> rect_;
};

extern template class EasedPass<engine::Vector3>;
extern template class EasedPass<float>;

}  // namespace detail

// The game's eased mover; runs on game time, or on real time with `unscaledTime`.
class SimpleMove : public detail::EasedMove {
 public:
  bool unscaledTime = false;

 protected:
  bool UsesRealTime() const override { return unscaledTime; }
};

namespace fennick {

// The utility library's eased mover, on game time.
class SimpleMove : public detail::EasedMove {};

// Eases the local scale; at the end it disables itself. Disabled, it drops back to the
// start scale and replays the interrupted pass from its beginning when enabled again.
class SimpleScale : public detail::EasedPass<engine::Vector3> {
 public:
  SimpleScale() : EasedPass(PassEnd::EasedProgress) {}

 protected:
  engine::Vector3 ReadValue() const override { return transform().localScale; }
  void WriteValue(engine::Vector3 value) override { transform().localScale = value; }
  void OnDisable() override;
};

// Eases the alpha of the graphic on its object (only with `canvas`). A pass ends on the
// progress before easing, so a curve that overshoots still runs the full time.
class SimpleAlpha : public detail::EasedPass<float> {
 public:
  bool canvas = false;
  bool disableOnEnd = false;
  bool unscaled = false;

  SimpleAlpha() : EasedPass(PassEnd::RawProgress) {}

 protected:
  void Bind() override;
  float ReadValue() const override;
  void WriteValue(float alpha) override;
  bool UsesRealTime() const override { return unscaled; }
  bool DeactivatesObjectOnEnd() const override { return disableOnEnd; }

 private:
  engine::Ref<engine::ui::Graphic> graphic_;
};

}  // namespace fennick
}  // namespace burrow
