#pragma once

#include <memory>
#include <string>

#include "backend/records/TitleDataRecordsStore.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

class PlayerData;
struct SlotCrateData;

// One timed crate of the store panel: its name, its own countdown beside the market's, what
// it still waits for, and the tap that shows its information.
class SlotMarketCrate : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtStatus;  // countdown, adverts left or "OPEN"
  engine::Ref<engine::ui::Image> _imgIcon;
  engine::Ref<engine::GameObject> _hasUpdates;  // the "new" badge
  engine::Ref<engine::ui::Button> _btnView;

  void SetData(PlayerData& player, SlotCrateData& data, float remainingTime);
  SlotCrateData* Data() const;
  // The game time at which the slot's own countdown ends.
  float FinalTimer = 0;
  float RemainingToBeAvailable() const { return _remainingTimeToBeAvailable; }

  void View();
  // The tutorial's first crate: this slot alone takes taps.
  void FTUEEnableFirstCrate();
  void FTUEDisableButtons();
  void FTUEResetState();

  static std::string CrateTitle(const std::string& type);
  // What the slot reads under its title for a countdown of `remaining` seconds.
  static std::string Status(const SlotCrateData& data, float remaining);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void WatchedAd(const SlotCrateData& data);
  std::weak_ptr<SlotCrateData> _data;
  float _remainingTimeToBeAvailable = 0;
  int _shownSecond = -1;  // the countdown's whole second last written: its text changes once a second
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

// One lootbox of the store panel, bought from its information pop-up.
class SlotMarketLootbox : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtPrice;
  engine::Ref<engine::ui::Image> _imgIcon;
  engine::Ref<engine::ui::Button> _btnView;

  void Setup(const titledata::LootboxData& entry);
  const titledata::LootboxData& Data() const { return _data; }
  void View();

 private:
  titledata::LootboxData _data;
};

}  // namespace burrow
