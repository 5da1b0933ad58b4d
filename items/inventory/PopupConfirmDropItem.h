/*
 * Declares a popup that keeps no open flag of its own: IsOpen reads the canvas, which Show and
 * Hide switch, so a popup without a canvas counts as closed.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "backend/records/ItemData.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// The older one-item drop confirmation: nothing opens it, and its buttons only close it.
class PopupConfirmDropItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::Image> _imgIcon;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Button> _btnClose;
  engine::Ref<engine::ui::Button> _btnCancel;
  engine::Ref<engine::ui::Button> _btnDrop;

  void Show(const ItemData& item);
  void Hide();
  bool IsOpen() const { return _canvas && _canvas->enabled(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ButtonPressed();
  // Pairs of button and listener id, filled by Awake and emptied by OnDestroy.
  std::vector<std::pair<engine::Ref<engine::ui::Button>, uint64_t>> _listeners;
};

}  // namespace burrow
