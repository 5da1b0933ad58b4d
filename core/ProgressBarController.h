#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// A bar that follows a progress function and runs an action once when it is full.
class ProgressBarController : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> progressBarFillImage;
  engine::Ref<engine::ui::Text> progressBarText;

  std::function<float()> GetNormalizedProgress;
  std::function<std::string()> GetProgressBarText;
  std::function<void()> OnProgressComplete;

  bool IsActive() const { return isActive; }

  void Setup(std::function<float()> progress, std::function<std::string()> text, std::function<void()> onComplete);
  void Teardown();
  void ToggleActive(bool active) { isActive = active; }

 protected:
  void Update() override;

 private:
  bool isActive = false;
};

}  // namespace burrow
