#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"

namespace burrow {

// The screen that covers the intro sequence until its battle starts.
class PreShowOff : public engine::Component {
 public:
  engine::Ref<engine::ui::Canvas> _canvas;  // set in the scene

  void Show();
  // The battle's time does not matter here.
  void Hide(int battleTime);
  bool shown() const { return _canvas && _canvas->enabled(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace burrow
