#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
class Tween;
}  // namespace engine::ui

namespace burrow {

// One row of the air drop's reward table: a rarity with its amount and chance.
class AirDropInfoSlotItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Text> _txtAmount;
  engine::Ref<engine::ui::Text> _txtChance;
  engine::Ref<engine::ui::Image> _imgBackground;
  engine::Ref<engine::ui::Image> _imgBorder;
  engine::Ref<engine::ui::Image> _imgQuestion;

  void SetData(const std::string& rarityName, int amount, int chance, engine::Color colorRarity,
               engine::Color colorBorder, engine::Color colorQuestion);
};

// One drawn item of the air drop: its rarity's colours and its icon.
class AirDropInfoSlotItemReward : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _imgBackground;
  engine::Ref<engine::ui::Image> _imgBorder;
  engine::Ref<engine::ui::Image> _imgContent;

  void SetData(engine::Color colorRarity, engine::Color colorBorder, engine::ui::SpriteRef spritePreview);
};

// The air drop's HUD button with its countdown and badge, and the panel it slides in: the
// countdown, the reward table, the drawn items and the claim. It only shows the manager's
// data; the claim is its one request.
class AirDropHUD : public engine::Component {
 public:
  static constexpr const char* FirstTimeKey = "VARNOCK_AIR_DROP_FIRST_TIME";
  // The PvP tutorial's gate on this screen (it sits above); unset: never refuses.
  static inline std::function<bool()> tutorialStepRefused;

  engine::Ref<engine::ui::Text> _txtTimer;
  engine::Ref<engine::ui::Image> _imgBackgroundTimer;
  engine::Ref<engine::GameObject> _claimAlert;
  engine::Ref<engine::ui::Button> _btnInfo;
  engine::Ref<engine::GameObject> _popup;
  engine::Ref<engine::ui::RectTransform> _animatedContent;
  engine::Ref<engine::ui::Text> _txtPopupTimer;
  engine::Ref<engine::ui::Image> _imgPopupTimer;
  engine::Ref<engine::ui::Button> _btnClaim;
  engine::Ref<engine::GameObject> _btnClaimAlert;
  engine::Ref<engine::ui::Button> _btnBackgroundClose;
  std::vector<engine::Ref<AirDropInfoSlotItem>> _slotsRewardConfiguration;
  std::vector<engine::Ref<AirDropInfoSlotItemReward>> _slotsRewardToBeClaimed;
  engine::Color _colorEnabled = engine::Color::white();
  engine::Color _colorDisabled = engine::Color::white();
  float _animationDuration = 0.3f;
  engine::Ease _animationEase = engine::Ease::OutCubic;

  void ShowPopup();
  void ClosePopup();
  void Claim();

  // "hh:mm:ss" with an hour or more left, else "mm:ss"; whole seconds.
  static std::string TimerText(float seconds);

  bool ButtonShown() const;
  bool PopupOpen() const;
  bool WasInitialized() const { return _wasInitialized; }
  bool RewardsConfigured() const { return _rewardsConfigured; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Initialized();
  void LoadRewardsConfiguration();
  void ShowAlert();
  void ConfigureRewardsToBeClaimed();
  void HideAlert();
  void ShowButtonInfo();
  void HideButton();
  void ScreenHasChanged(ScreenType screen);
  void Flag(bool& flag, bool set);
  void SetClaimEnabled(bool enabled);
  void SetPanelTimerShown(bool shown);
  void HideRewardTiles();
  void StopSlide();

  bool _wasInitialized = false;
  bool _rewardsConfigured = false;
  // The whole second the countdown texts show; -1: to be written on the next frame.
  int64_t _shownSecond = -1;
  engine::Vector2 _startPosition{};
  engine::Vector2 _endPosition{};
  engine::Ref<engine::ui::Tween> _slide;
  // Hide the button and hold it hidden while their screen is open.
  bool _preBattlePopupOpen = false, _inventoryOpened = false, _zizerizPopupInformationUpgradeOpen = false,
       _marketPopupIsOpen = false, _openCratePopupIsOpen = false, _newEventPopupIsOpen = false,
       _unlockNewLocationPopupIsOpen = false, _missionsPopupIsOpen = false, _fragmentsPopupOpen = false,
       isPowerupWorkshopOpen = false, isPowerupLabOpen = false, _craftingWorkshopOpen = false;
  // Hide the button when their screen opens, but do not hold it hidden.
  bool _explorersEquipmentWarningPopupIsOpen = false, _pvpMapScreenPopupOpen = false;
};

}  // namespace burrow
