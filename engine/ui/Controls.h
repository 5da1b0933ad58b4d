#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"

namespace engine::ui {

// Shown: the component is active and enabled, every canvas above it is enabled and no
// canvas group above it is fully transparent.
bool IsShown(const Component& c);
// Takes input: shown, and no canvas group above it locks or lets clicks through.
bool AcceptsInput(const Component& c);

// Base of the controls a player works.
class Selectable : public Component {
 public:
  bool interactable = true;
  bool CanBeUsed() const { return interactable && AcceptsInput(*this); }
};

class Button : public Selectable {
 public:
  Signal<> onClick;
  // A player's tap: runs the listeners when the button can be used; false otherwise.
  bool Click();

  // From now on a tap runs `source`'s click listeners instead of this button's own (none
  // once `source` is gone): a copy of a button that acts as the button itself.
  void UseClickListOf(const Button& source);
  // The listeners a tap runs; null when they belonged to a button that is gone.
  Signal<>* clickList();

 private:
  bool sharesClickList_ = false;
  Ref<Button> clickListOwner_;
};

// A scene object that takes pointer presses and releases (a room of the shelter): the window's
// hit test calls PointerDown and PointerUp on the object under the finger. The release is
// heard in the next frame's update, the frame whose input shows that touch ended, since its
// listeners read the touch (the window reports the finger leaving between frames).
class PointerArea : public Selectable {
 public:
  Signal<> onPointerDown;
  Signal<> onPointerUp;
  bool PointerDown() {
    if (!interactable) return false;
    onPointerDown.Invoke();
    return true;
  }
  // `dragged`: the finger moved on into a drag before it left, so the release is no tap.
  bool PointerUp(bool dragged = false) {
    if (!interactable) return false;
    releasePending_ = true;
    dragged_ = dragged;
    return true;
  }
  // While onPointerUp runs: whether the release ends a drag.
  bool ReleasedFromDrag() const { return dragged_; }
  // The release is heard in the frame whose touches report the finger leaving, also when the
  // press and release came together and the press is reported a frame before.
  void Update() override;

 private:
  bool releasePending_ = false;
  bool dragged_ = false;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
};

class Toggle : public Selectable {
 public:
  Signal<bool> onValueChanged;
  Ref<ToggleGroup> group;

  bool isOn() const { return isOn_; }
  void set_isOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // A player's tap: flips the toggle (a toggle of a group without switch-off stays on).
  bool Click();

 private:
  bool isOn_ = false;
};

class InputField : public Selectable {
 public:
  enum class ContentType { Standard, IntegerNumber, Alphanumeric, Name };

  std::string text;
  int characterLimit = 0;  // 0: none; counted in characters, not bytes
  ContentType contentType = ContentType::Standard;
  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;
  // Asked for each code point a player types (a malformed byte comes as U+FFFD); a refused
  // one is left out. Empty: every one goes in.
  std::function<bool(char32_t)> onValidateInput;

  // A player types the whole text; false when the field can't be used.
  bool Type(const std::string& typed);
  // The player closes the keyboard.
  bool Submit();
};

// A scrolling view over a content rectangle.
class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  bool horizontal = false;
  bool vertical = true;
  Signal<Vector2> onValueChanged;

  Vector2 normalizedPosition() const { return position_; }
  void set_normalizedPosition(Vector2 p);
  // A player's drag to a position; ignored while the view is disabled or hidden.
  bool ScrollTo(Vector2 p);

 private:
  Vector2 position_{0, 1};
};

}  // namespace engine::ui
