#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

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

// The pointing hand with a help bubble that the mission guidance puts on screen.
class HandIndicatorTemplate : public engine::Component {
 public:
  // Set in the template.
  engine::Ref<engine::ui::Text> _txtMessage;
  engine::Ref<engine::GameObject> _helpMessageContainer;

  engine::ui::Text* Message() const { return _txtMessage.get(); }
  engine::GameObject* MessageContainer() const { return _helpMessageContainer.get(); }

  void ShowMessage(const std::string& message);
  void HideMessage();
};

}  // namespace burrow
