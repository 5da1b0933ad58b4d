#pragma once

#include <functional>
#include <memory>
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

class IconsManagerData;
struct ZizerizModuleData;

// Tells that a purchase would overflow a store and leads to the storage room of that resource:
// to its upgrade when the shelter has one, else to building one.
class PopupBuyingMaxCapacity : public engine::Component {
 public:
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

  // The shelter sits above the market; the game scene connects these. Unset, there is no
  // storage room and nothing to focus.
  static inline std::function<ZizerizModuleData*(Resources)> storageRoomOf;
  // Turns the camera to the room, selects it, then calls back.
  static inline std::function<void(ZizerizModuleData&, std::function<void()>)> focusRoom;

  // ---- set by the scene
  engine::Ref<engine::ui::Text> _txtMessage;
  engine::Ref<engine::ui::Image> _imgIconResource;
  std::shared_ptr<IconsManagerData> _iconsManagerData;
  engine::Ref<engine::ui::Button> _btnClose;
  engine::Ref<engine::ui::Button> _btnGoUpgrade;
  Resources resourceOverCap = Resources::NONE;

  void ShowMessage(Resources resource);
  // Bound to the close button.
  void Close();
  // Bound to the go-upgrade button.
  void GoUpgradeModule();

  bool Shown() const;
  // The text for the resource; empty for one without a storage room.
  static std::string Message(Resources resource);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
};

}  // namespace burrow
