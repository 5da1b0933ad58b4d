#pragma once

#include <functional>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Canvas;
}

namespace burrow {

// Tells the player that the shelter has no free slot for a new room.
class PopupNoMoreZizerizSpaceForBuilding : public engine::Component {
 public:
  // Opens the canvas with the scene's pop-up animation (the animator sits above this layer);
  // without one the canvas is shown at once.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animateOpen;

  engine::Ref<engine::GameObject> _content;  // set in the scene: the part scaled open

  void ShowPopup();
  void Close();
  void HidePopup();
  bool Shown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
};

}  // namespace burrow
