#pragma once

#include <functional>
#include <string>

#include "backend/records/ZizerizModuleSettingData.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

// Asks whether a crate or lootbox may open although a resource would overflow.
class PopupConfirmOpenCrateMaxResourceCapacity : public engine::Component {
 public:
  using Callback = std::function<void()>;
  engine::Ref<engine::ui::Image> _imgCrate;
  engine::Ref<engine::ui::Text> _txtMessage;
  engine::Ref<engine::ui::Button> _btnOpen;
  engine::Ref<engine::ui::Button> _btnCancel;

  void Show(const std::string& imageId, ZizerizModuleSettingData::ZizerizModuleResources resource, Callback accept,
            Callback refuse);
  void OpenAnyway();
  void Cancel();
  bool Shown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  Callback _accept, _refuse;
};

}  // namespace burrow
