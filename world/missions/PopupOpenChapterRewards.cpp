/*
 * Reveals the rewards of a claimed chapter one after another on a fixed row of tiles. The claim
 * event leads to Show, which starts a reveal or queues the chapter while another is open. The
 * ShowRewards coroutine then fills the tiles and, at its very end, allows Close. Close sends the
 * resource tiles flying to the HUD, clears the row and starts the next queued chapter. The chapter
 * on show is shared state that the coroutine reads by reference, so it must not be replaced before
 * Close.
 */
#include "world/missions/PopupOpenChapterRewards.h"

#include <optional>
#include <string>
#include <utility>

#include "backend/records/GameUiTypes.h"
#include "core/AssetManager.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/PopupOpenCrate.h"
#include "items/crates/ResourceUIAnimations.h"
#include "player/PlayerData.h"
#include "ui/services/SoundFxManager.h"
#include "world/missions/MissionsManager.h"

namespace burrow {

using Type = PopupCrateRewardSlot::TypeCreateReward;

namespace {

// Adds the component when it is missing, because the flight event takes a reference and cannot be
// given null.
engine::ui::RectTransform& RectOf(engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::ui::RectTransform>()) return *rect;
  return object.AddComponent<engine::ui::RectTransform>();
}

// Whole milliseconds, as the waits are counted.
engine::WaitForSecondsRealtime Wait(float seconds) {
  // The cast cuts off the fraction: 0.2505 seconds become 250 ms and so 0.25 seconds. Zero and
  // negative settings give no wait time.
  const int ms = seconds > 0 ? static_cast<int>(seconds * 1000.0f) : 0;
  return {static_cast<float>(ms) / 1000.0f};
}

}  // namespace

void PopupOpenChapterRewards::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    // Switches off the canvas and not this component, which has to go on listening for claims.
    canvas->set_enabled(false);
  }
  GameEvents::OnInitialized.Add(this, [this] {
    // The player is looked up when the event fires, not in Awake. Without a player both cameras
    // become null.
    const PlayerData* player = PlayerData::Instance();
    _camera = player ? player->ZizerizCamera() : nullptr;
    ResourceUIAnimations::camera = _camera;
  });
  MissionsManager::OnMissionChapterClaimReward.Add(this, [this](MissionChapterDataProgress& chapter) { Show(chapter); });
}

void PopupOpenChapterRewards::OnDestroy() {
  // The handlers capture this object and the events are static, so leaving them would call into a
  // destroyed popup.
  GameEvents::OnInitialized.RemoveAll(this);
  MissionsManager::OnMissionChapterClaimReward.RemoveAll(this);
}

bool PopupOpenChapterRewards::Shown() const { return _canvas && _canvas->enabled(); }

void PopupOpenChapterRewards::Show(const MissionChapterDataProgress& chapter) {
  // One reveal at a time on the one row of tiles.
  if (_open) {
    // Stores a copy, since the reference belongs to whoever raised the event and need not last
    // until the queue gets to it.
    _waiting.push_back(chapter);
    return;
  }
  StartReveal(chapter);
}

void PopupOpenChapterRewards::StartReveal(MissionChapterDataProgress chapter) {
  // Set before anything is raised below, so a claim made by a listener of the open event is queued
  // and does not overwrite this one.
  _open = true;
  _chapterData = std::move(chapter);
  _canClosePopup = false;
  if (_canvas) _canvas->set_enabled(true);
  StartCoroutine(ShowRewards());
  MissionsManager::OnOpenChapterRewardsPopup.Invoke();
}

engine::ui::SpriteRef PopupOpenChapterRewards::IconOf(int iconType) const {
  const auto type = static_cast<CConstants::IconsType>(iconType);
  // The popup's own icon table wins over the global assets. With neither, the icon is null and the
  // reveal goes on without a picture.
  if (_iconsManagerData) return _iconsManagerData->GetIconByType(type);
  if (AssetManager* assets = AssetManager::Instance()) return assets->GetIconByType(type);
  return nullptr;
}

engine::Routine PopupOpenChapterRewards::ShowRewards() {
  struct Resource {
    int amount;
    CConstants::IconsType icon;
    Type type;
    Sfx sound;
  };
  const MissionChapterDataProgress& chapter = _chapterData;
  std::vector<Resource> resources;
  for (const Resource& r :
       {Resource{chapter.GetResourceRewardAmount("SC"), CConstants::IconsType::MONEY_REWARD, Type::SC, Sfx::PICK_UP_MONEY},
        Resource{chapter.GetResourceRewardAmount("FOOD"), CConstants::IconsType::FOOD_REWARD, Type::FOOD,
                 Sfx::PICK_UP_FOOD},
        Resource{chapter.GetResourceRewardAmount("HC"), CConstants::IconsType::HC, Type::HC, Sfx::PICK_UP_HC}}) {
    // A resource with no amount takes no tile, so the row has no gaps.
    if (r.amount > 0) resources.push_back(r);
  }
  // Copied: a claim queued meanwhile must not change the list under the loop.
  const std::vector<std::string> itemIds = chapter.rewards.items;
  // The animation is optional: without a container or a template the rewards are still shown.
  if (engine::GameObject* container = _crateAnimationContainer.get(); container && _crateTemplateAnimation) {
    engine::GameObject& animation = _crateTemplateAnimation(*container);
    animation.SetParent(container);
    animation.transform().localPosition = {};
    animation.transform().localScale = {1, 1, 1};
    // Kept so that Close can destroy it; the reveal does not use it again.
    _crateAnimation = animation.ref();
  }
  // Moves on after a reward was given its turn, so a skipped item leaves no empty tile behind.
  size_t position = 0;
  bool overflowTold = false;
  // The next tile, or none once the row is full.
  const auto nextTile = [&]() -> engine::Ref<PopupCrateRewardSlot> {
    // With three tiles and five rewards, positions 0 to 2 get a tile. The other two get none, and
    // the warning is logged once.
    if (position < _rewardSlots.size()) return _rewardSlots[position];
    if (!overflowTold) {
      engine::Log::Warning("Chapter reward '" + chapter.uid + "': more rewards than tiles, the rest is left out");
      overflowTold = true;
    }
    return {};
  };
  co_await Wait(_delayToStartShowingRewards);
  for (const Resource& r : resources) {
    engine::Ref<PopupCrateRewardSlot> tile = nextTile();
    if (!tile) continue;
    PlaySceneSfx(r.sound);
    const engine::ui::SpriteRef icon = IconOf(static_cast<int>(r.icon));
    AnimateReward(icon, r.amount);
    // As long as the flight takes, so the tile appears when the icon arrives.
    co_await Wait(_animationDuration);
    // Looked up again after the wait, as the tile may have been destroyed in the meantime.
    if (PopupCrateRewardSlot* shown = tile.get()) {
      shown->gameObject().SetAsFirstSibling();
      shown->Show(r.type, icon, r.amount, 0, ItemData::ItemRarity::NONE, true, _animateScaleValue);
    }
    co_await Wait(_delayBetweenRewards);
    ++position;
  }
  for (const std::string& id : itemIds) {
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    const ItemData* data = items ? items->GetItemDataFromCatalog(id) : nullptr;
    if (!data) {
      engine::Log::Error("Chapter reward: no template for the item '" + id + "', its tile is left out");
      continue;
    }
    engine::Ref<PopupCrateRewardSlot> tile = nextTile();
    if (!tile) continue;
    const engine::ui::SpriteRef icon = std::make_shared<const engine::Sprite>(engine::Sprite{data->IconName()});
    // Icon and rarity are taken before the next wait, so the catalogue entry is not read after the
    // coroutine has been suspended.
    const ItemData::ItemRarity rarity = data->Rarity;
    PlaySceneSfx(Sfx::PICK_UP_ITEM);
    AnimateReward(icon, 0);
    co_await Wait(_animationDuration);
    if (PopupCrateRewardSlot* shown = tile.get()) {
      shown->gameObject().SetAsFirstSibling();
      shown->Show(Type::ITEM, icon, 0, 5, rarity, true, _animateScaleValue);
    }
    co_await Wait(_delayBetweenRewards);
    ++position;
  }
  // Reached after the last reward or after skipping those without a tile. Until then Close does
  // nothing, which keeps the chapter data in place for the loops above.
  _canClosePopup = true;
}

void PopupOpenChapterRewards::AnimateReward(engine::ui::SpriteRef icon, int amount) {
  // The anchors are resolved at each call, while pivots and templates are passed by address and
  // stay owned by this popup.
  RewardFlight{.start = _start.get(),
               .end = _end.get(),
               .endTarget = _endTarget.get(),
               .animationCanvas = _animationCanvas.get(),
               .startPivot = &_startPivot,
               .endPivot = &_endPivot,
               .pivotTemplate = &_prefabPivot,
               .animableTemplate = &_prefabToAnimate,
               .centerOffsetRadius = _centerOffsetRadius,
               .duration = _animationDuration,
               .ease = _animationEase,
               .animateScale = _animateScale,
               .scaleValue = _animateScaleValue}
      .Fly(std::move(icon), amount);
}

void PopupOpenChapterRewards::Close() {
  if (!_canClosePopup) return;
  // Cleared first, so a second press, or a call from one of the listeners below, returns at once.
  _canClosePopup = false;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_canvas) _canvas->set_enabled(false);
  for (const auto& tile : _rewardSlots) {
    PopupCrateRewardSlot* slot = tile.get();
    if (!slot) continue;
    // A tile this reveal left hidden keeps an earlier reveal's kind: only shown tiles fly.
    if (slot->IsShowing()) {
      // Stays empty for an item tile, which has no counter in the HUD to fly to and is just
      // hidden.
      std::optional<std::pair<TypePivotAnimationDestination, CConstants::IconsType>> flight;
      switch (slot->Type()) {
        case Type::FOOD:
          flight = {TypePivotAnimationDestination::GAME_HUD_FOOD, CConstants::IconsType::FOOD_REWARD};
          break;
        case Type::SC:
          flight = {TypePivotAnimationDestination::GAME_HUD_SC, CConstants::IconsType::MONEY_REWARD};
          break;
        case Type::HC:
          flight = {TypePivotAnimationDestination::GAME_HUD_HC, CConstants::IconsType::HC};
          break;
        default:
          break;
      }
      if (flight) {
        GameEvents::OnStartResourceAnimationWithPivotDestination.Invoke(
            RectOf(slot->gameObject()), flight->first, IconOf(static_cast<int>(flight->second)),
            _animationToHUDDuration, engine::Ease::InFlash, nullptr, false, engine::Vector2{0, 0});
      }
    }
    // Comes after the flight event, which is given the rectangle of this tile as its starting
    // point.
    slot->Hide();
  }
  if (engine::GameObject* animation = _crateAnimation.get()) animation->engine().Destroy(*animation);
  _crateAnimation = {};
  // Cleared before the close event, so a claim made by one of its listeners starts its reveal
  // straight away.
  _open = false;
  MissionsManager::OnCloseChapterRewardsPopup.Invoke(_chapterData);
  // Checks the flag again because such a listener may have opened a new reveal; the queue then
  // waits for the next Close.
  if (!_waiting.empty() && !_open) {
    // Moved out before the pop destroys the element, and popped before the reveal starts, so the
    // chapter is not shown twice.
    MissionChapterDataProgress next = std::move(_waiting.front());
    _waiting.pop_front();
    StartReveal(std::move(next));
  }
}

}  // namespace burrow
