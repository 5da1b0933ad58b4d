#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class Button;
}  // namespace engine::ui

namespace burrow {

class IconsManagerData;
class SmartPacksManager;
struct ActivePacks;
namespace catalog {
struct SmartPack;
}

// One reward slot of the offer pop-up and of the market's offer slot.
class SmartPackItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _icon;
  engine::Ref<engine::ui::Text> _txtAmount;
  engine::ui::Image* Icon() const { return _icon.get(); }
  engine::ui::Text* Amount() const { return _txtAmount.get(); }
};

// Fills `slots` with the pack's rewards, in the order the pop-up and the slot show them.
void FillSmartPackSlots(const catalog::SmartPack& pack, const std::vector<engine::Ref<SmartPackItem>>& slots,
                        IconsManagerData* icons);
// "{0:D2}:{1:D2}:{2:D2}" of the whole hours, minutes and seconds of `milliseconds`.
std::string SmartPackCountdown(int64_t milliseconds);
// The pack's price: the store's, else the catalog's hundredths ("4.99").
std::string SmartPackPrice(const std::string& id, int catalogPrice);

// The offer pop-up created by the offer manager.
class SmartPackPopup : public engine::Component {
 public:
  std::string _popupID = "SmartPack";
  engine::Ref<engine::ui::Text> _txtTitle, _txtDescription, _txtLabel;
  engine::Ref<engine::ui::Text> _txtOldPrice, _txtNewPrice;
  engine::Ref<engine::ui::Text> _txtExtra;
  engine::Ref<engine::ui::Text> _txtTimeLeftText;
  engine::Ref<engine::ui::RawImage> _imgBackground;
  std::vector<engine::Ref<SmartPackItem>> _packItems;
  std::shared_ptr<IconsManagerData> _iconsManagerData;

  bool ShowSmartPack(const std::string& aCurrenctPackID);
  void BuyPackButtonPressed();
  void Close();
  void HideAllSlotItems();
  bool visible() const;
  const std::string& currentPackID() const { return _currenctPackID; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  std::string _currenctPackID;
  int64_t _expirationTimeStamp = 0;
  int64_t _shownSecond = -1;  // the countdown's second on screen
};

// The market's offer slot: the pack at the profile's market index.
class MarketSmartPackSlot : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtNewPrice, _txtExtra, _txtTimeLeftText;
  engine::Ref<engine::ui::RawImage> _imgBackground;
  std::vector<engine::Ref<SmartPackItem>> _packItems;
  std::shared_ptr<IconsManagerData> _iconsManagerData;

  bool ShowSmartPack();
  void BuyPackButtonPressed();
  void DisableSlotOffer();
  void HideAllSlotItems();
  const std::string& currentPackID() const { return _currenctPackID; }

 protected:
  void Update() override;

 private:
  std::string _currenctPackID;
  int64_t _expirationTimeStamp = 0;
  int64_t _shownSecond = -1;  // the countdown's second on screen
};

// One HUD button of an active pack, with its countdown.
class SmartPackButton : public engine::Component {
 public:
  engine::Ref<engine::ui::RawImage> _buttonImage;
  engine::Ref<engine::ui::Text> _txtTimeLeft;

  void Init(SmartPacksManager* manager);
  bool SetButton(const ActivePacks& pack);
  void ButtonPressed();
  const std::string& packID() const { return _packID; }

 protected:
  void Update() override;

 private:
  std::string _packID;
  int64_t _expirationTimeStamp = 0;
  int64_t _shownSecond = -1;  // the countdown's second on screen
  engine::Ref<SmartPacksManager> _manager;
};

// The HUD bar of the active packs' buttons; hidden in battle and while the inventory is open.
class SmartPackButtons : public engine::Component {
 public:
  std::vector<engine::Ref<SmartPackButton>> _buttons;

  void Init(SmartPacksManager* manager);
  void CheckPacks();
  void ShowContent();
  void HideContent();
  void DisableAllButtons();
  void OpenInventory();
  void CloseInventory();
  void ScreenHasChanged(ScreenType screen);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _inventoryIsOpen = false;
  std::vector<uint64_t> listeners_;
};

}  // namespace burrow
