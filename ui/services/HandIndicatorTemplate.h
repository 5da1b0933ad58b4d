#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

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
