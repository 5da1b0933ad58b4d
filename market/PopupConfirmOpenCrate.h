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
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Image> _imgCratePreview;
  engine::Ref<engine::ui::Text> _txtMessage;
  engine::Ref<engine::ui::Button> _btnOpen;
  engine::Ref<engine::ui::Button> _btnCancel;

  // A new question drops the answers of the one before.
  void OpenPopup(const std::string& crateId, ZizerizModuleSettingData::ZizerizModuleResources resource, Callback onAccept,
                 Callback onRefuse);
  // Bound to the open and cancel buttons; each answer runs at most once.
  void Open();
  void Cancel();
  bool Shown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  void ClosePopup();

  Callback onAccept, onRefuse;
};

}  // namespace burrow
