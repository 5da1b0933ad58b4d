#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

struct SlotCrateData;

// The crates tab of the market, so far: one tappable slot per crate of the player and per
// lootbox of the title data, each opening its information pop-up. The market counts the
// crates' time left.
class MarketCrateSlots : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _content;  // the slots go under it
  engine::Ref<engine::ui::Button> _btnClose;

  // Lays the slots out afresh from the player's crates and the lootboxes.
  void Refresh();
  void Open();
  void Close();
  bool Shown() const;
  // The tutorial's first crate: only the "ftue" crate's slot takes taps, with the hand of the
  // tab's tutorial listener on it, and its tap completes the step.
  void FTUESelectFtueCrate();
  void FTUEResetState();
  // The text a crate slot shows under its title.
  static std::string CrateStatus(const SlotCrateData& slot);
  static std::string CrateTitle(const std::string& type);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void WatchedAd(SlotCrateData& data);
  void FtueCrateTapped();
  void ApplyTutorialLock();
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::GameObject> _ftueCrateSlot;
  bool _ftueState = false;
  std::vector<std::pair<std::weak_ptr<SlotCrateData>, engine::Ref<engine::ui::Text>>> _statusTexts;
};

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
