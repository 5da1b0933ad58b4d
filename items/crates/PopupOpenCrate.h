#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/PlayerCrateRewardData.h"
#include "backend/records/ProfileRecordsState.h"
#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

class IconsManagerData;
class PlayerData;

// The reward tile of crate openings and of the reward screens.
class PopupCrateRewardSlot : public engine::Component {
 public:
  enum class TypeCreateReward : int32_t { NONE = 0, FOOD = 1, SC = 2, HC = 3, ITEM = 4, GUNPOWDER = 5 };

  engine::Ref<engine::ui::Image> _imgIcon;
  engine::Ref<engine::ui::Text> _txtAmount;
  engine::Ref<engine::ui::Image> _imgBorderRarity;
  engine::Ref<engine::ui::Image> _imgBackgroundRarity;
  std::vector<engine::Ref<engine::ui::Image>> _durabilitySlots;
  engine::Ref<engine::ui::Image> _durabilityBackground;
  engine::Color _durabilityColorFull = engine::Color::white();
  engine::Color _durabilityColorEmpty{0.25f, 0.25f, 0.25f, 1};
  float _timeScaleAnimation = 0.35f;
  int _vibratoScaleAnimation = 6;
  float _elasticityScaleAnimation = 0.8f;

  // A tile with its icon, amount, rarity images and `pips` durability pips, under `parent`.
  static PopupCrateRewardSlot& Build(engine::GameObject& parent, int pips = 5);

  // An item's tile reads its `name` where the others read their amount.
  void Show(TypeCreateReward typeReward, engine::ui::SpriteRef icon, int amount, int durability,
            ItemData::ItemRarity rarity, bool animateScale, float initialScale, const std::string& name = {});
  void Hide();

  TypeCreateReward Type() const { return _type; }
  engine::ui::SpriteRef Icon() const;
  bool IsShowing() const { return _isShowing; }
  void set_IsShowing(bool showing) { _isShowing = showing; }

 protected:
  void Awake() override;

 private:
  void ShowDurability(int n);
  void HideDurability();
  void SetRarity(ItemData::ItemRarity rarity);

  TypeCreateReward _type = TypeCreateReward::NONE;
  bool _isShowing = false;
};

// Mutes a crate animation's sounds while sound effects are off.
class OpenCrateAnimation : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Component>> _audioSources;

 protected:
  void Start() override;
};

// The opening of a crate or lootbox: the crate animation, then one reward tile after the
// other, each after a copy of it has flown in; closing flies the resources to their counters
// and only then tells the counters.
class PopupOpenCrate : public engine::Component {
 public:
  using Template = std::function<engine::GameObject&(engine::GameObject& parent)>;

  engine::Ref<engine::ui::Button> _btnClose;
  engine::Ref<engine::GameObject> _ftueIndicator;
  engine::Ref<engine::GameObject> rewardSlotGridParent;
  // A tile under the parent; unset: a tile of Build.
  std::function<PopupCrateRewardSlot&(engine::GameObject& parent)> _slotTemplate;
  engine::Ref<engine::GameObject> _animationCanvas;
  // The flying copy: holds a tile among its children; unset: a bare tile.
  Template _animableTemplate;
  // An anchor; unset: an empty rectangle.
  Template _pivotTemplate;
  engine::Ref<engine::GameObject> _start, _end, _endTarget;
  Template _regularCrateAnimation, _adCrateAnimation;
  engine::Ref<engine::GameObject> _crateAnimationContainer;
  std::shared_ptr<IconsManagerData> _iconsManagerData;

  float _delayToStartShowingRewards = 1.0f;
  float _delayBetweenRewards = 0.25f;
  float _animationDuration = 0.5f;
  float _animationToHUDDuration = 1.0f;
  engine::Ease _animationEase = engine::Ease::InElastic;
  float _centerOffsetRadius = 40.0f;
  bool _animateScale = true;
  float _animateScaleValue = 1.2f;

  void Show(PlayerCrateRewardData crate, std::vector<PlayerItem> items);
  void Close();
  void FTUEEnableClosePopup();
  void FTUEResetState();
  void EnableIndicator();

  bool Shown() const;
  bool CanClose() const { return _canClosePopup; }
  const std::string& CrateId() const { return crateId; }
  const std::vector<engine::Ref<PopupCrateRewardSlot>>& SlotPool() const { return slotPool; }
  engine::GameObject* CrateAnimation() const { return _crateAnimation.get(); }
  // Openings that arrived while one was on display, shown after it closes.
  size_t Waiting() const { return _waiting.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Opening {
    PlayerCrateRewardData crate;
    std::vector<PlayerItem> items;
  };
  void StartOpening(Opening opening);
  engine::Routine ShowRewards(Opening opening);
  PopupCrateRewardSlot& GetSlot();
  void AnimateReward(engine::ui::SpriteRef icon, int amount);
  engine::ui::SpriteRef IconOf(int iconType) const;

  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<PlayerData> _playerData;
  std::string crateId;
  bool _canClosePopup = false;
  bool _ftueState = false;
  // From Show until Close: a further opening waits.
  bool _opening = false;
  engine::Ref<engine::GameObject> _crateAnimation;
  engine::Ref<engine::GameObject> _startPivot, _endPivot;
  std::vector<engine::Ref<PopupCrateRewardSlot>> slotPool;
  std::function<void()> OnClosePopupEvents;
  std::deque<Opening> _waiting;
};

}  // namespace burrow
