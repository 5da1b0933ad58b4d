#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "platform/RewardedVideo.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

class PlayerData;
struct SlotCrateData;

// One timed crate of the store panel: its name and picture, its own countdown beside the
// market's, the adverts it still waits for, the advert watched from the slot itself, its
// information panel and the tap that shows the crate's contents.
class SlotMarketCrate : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtTimer;
  engine::Ref<engine::ui::Text> _txtTimeTitle;
  engine::Ref<engine::GameObject> _timerIcon;
  engine::Ref<engine::ui::Text> _txtAvailable;
  engine::Ref<engine::ui::Text> _txtAdsRemaining;
  engine::Ref<engine::ui::Text> _txtFree;
  engine::Ref<engine::ui::Image> _imgDailyCrate;
  engine::Ref<engine::ui::Image> _imgAdsCrate;
  engine::Ref<engine::GameObject> _hasUpdates;  // the "new" badge
  engine::Ref<engine::ui::Canvas> _infoCanvas;
  engine::Ref<engine::ui::Button> _btnCloseInfo;
  engine::Ref<engine::GameObject> _btnOpen;
  engine::Ref<engine::ui::Canvas> _footerCanvas;
  engine::Ref<engine::ui::Button> _btnView;
  engine::Ref<engine::ui::Button> _btnWatchAd;
  engine::Ref<engine::GameObject> _ftueIndicator;
  engine::Ref<engine::GameObject> Pivot;  // where the mission guide points

  void SetData(PlayerData& player, SlotCrateData& data, float remainingTime);
  SlotCrateData* Data() const;
  // The game time at which the slot's own countdown ends.
  float FinalTimer = 0;
  float RemainingToBeAvailable() const { return _remainingTimeToBeAvailable; }

  void View();
  void WatchAd();
  void ShowInfo();
  void CloseInfo();
  // How the advert asked for by WatchAd ended.
  void OnWatchedAdCallback(platform::ShowResult result);
  // After an advert was counted: the look of the crate, complete or not.
  void OnAdvertCounted();

  // The tutorial's first crate: this slot alone takes taps.
  void FTUEEnableFirstCrate();
  void FTUEDisableButtons();
  void FTUEResetState();

  static std::string GetNameBasedOnType(const std::string& type);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadInformation();
  void DailyLook(const SlotCrateData& data);
  void AdsLook(const SlotCrateData& data);
  void UpdateTimerText();
  void EnableCrateToBeOpen();
  void EnableCrateAdsToBeOpen();
  void ShowRemainingAds();
  void WatchedAdElsewhere(const SlotCrateData& data);
  std::weak_ptr<SlotCrateData> _data;
  float _remainingTimeToBeAvailable = 0;
  int _shownSecond = -1;  // the countdown's whole second last written: its text changes once a second
  float _closeInfoDelay = -1;  // game time left before the information's close button takes taps
  bool _ftueState = false;
};

// The crates list's part in the tutorial's first crate: the "ftue" crate's slot alone takes
// taps, with the list's hand on it.
class MarketCratesTutorial : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> _btnClose;  // the market's
  void FTUESelectFtueCrate();
  void FTUEResetState();

 private:
  bool _ftueState = false;
};

}  // namespace burrow
