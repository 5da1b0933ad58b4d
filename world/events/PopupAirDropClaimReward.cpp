/*
 * Shows the items of a claimed air drop one after another: each icon flies across the canvas and
 * then fills a reward tile. The claim signal leads to Show, which plays the claim or queues it,
 * and the coroutine Sequence does the timed work. Close is refused until Sequence has ended; it
 * then clears the tiles and starts the next queued claim. `_playing` covers the whole time from
 * Play to Close, `_canClosePopup` only the part after the last item.
 */
#include "world/events/PopupAirDropClaimReward.h"

#include <memory>
#include <utility>

#include "backend/records/ItemData.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/PopupOpenCrate.h"
#include "items/crates/ResourceUIAnimations.h"
#include "player/PlayerData.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

constexpr int kFullDurability = 5;

}  // namespace

void PopupAirDropClaimReward::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    // Only the canvas is switched off, so the component goes on listening for claims.
    canvas->set_enabled(false);
  }
  // The camera is taken when the game is initialised, not here, and is also handed to the static
  // one that the resource animations share.
  GameEvents::OnInitialized.Add(this, [this] {
    const PlayerData* player = PlayerData::Instance();
    _camera = player ? player->ZizerizCamera() : nullptr;
    ResourceUIAnimations::camera = _camera;
  });
  // Show takes its list by value, so moving it on later leaves the sender's list untouched.
  GameEvents::OnAirDropRewardWasClaimed.Add(this, [this](std::vector<std::string>& ids) { Show(ids); });
}

void PopupAirDropClaimReward::OnDestroy() {
  GameEvents::OnInitialized.RemoveAll(this);
  GameEvents::OnAirDropRewardWasClaimed.RemoveAll(this);
}

bool PopupAirDropClaimReward::Shown() const { return _canvas && _canvas->enabled(); }

void PopupAirDropClaimReward::Show(std::vector<std::string> itemIds) {
  // One claim at a time on the one set of tiles: a second waits for the first to close.
  if (_playing) {
    _waiting.push_back(std::move(itemIds));
    return;
  }
  Play(std::move(itemIds));
}

void PopupAirDropClaimReward::Play(std::vector<std::string> itemIds) {
  _playing = true;
  _canClosePopup = false;
  if (_canvas) _canvas->set_enabled(true);
  StartCoroutine(Sequence(std::move(itemIds)));
}

engine::Routine PopupAirDropClaimReward::Sequence(std::vector<std::string> itemIds) {
  // Without a container or a template the crate is left out and the rewards still play.
  if (engine::GameObject* container = _crateAnimationContainer.get(); container && _crateAnimationTemplate) {
    engine::GameObject& crate = _crateAnimationTemplate(*container);
    crate.SetParent(container);
    crate.transform().localPosition = {};
    crate.transform().localScale = {1, 1, 1};
    _crateAnimation = crate.ref();
  }
  co_await engine::WaitForSeconds{_delayToStartShowingRewards};
  size_t tileIndex = 0;
  for (const std::string& id : itemIds) {
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    const ItemData* data = items ? items->GetItemDataFromCatalog(id) : nullptr;
    // An unknown id is skipped without a pause and uses up no tile: with ids A, unknown, B, item B
    // lands on the second tile.
    if (!data) continue;
    // More claimed items than tiles: the ones past the last tile land nowhere.
    PopupCrateRewardSlot* free = tileIndex < _rewardSlots.size() ? _rewardSlots[tileIndex].get() : nullptr;
    if (!free) {
      engine::Log::Error("Air drop claim: no tile left for the item '" + id + "'");
      continue;
    }
    // Kept as a ref because the tile may be destroyed during the wait below. Rarity and icon are
    // copied out for the same reason, so the catalogue entry isn't needed after it.
    const engine::Ref<PopupCrateRewardSlot> tile = free->refAs<PopupCrateRewardSlot>();
    const ItemData::ItemRarity rarity = data->Rarity;
    const engine::ui::SpriteRef icon = std::make_shared<const engine::Sprite>(engine::Sprite{data->IconName()});
    PlaySceneSfx(Sfx::PICK_UP_ITEM);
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
        .Fly(icon, 0);
    // Waits out the flight, so that the tile fills as the icon lands.
    co_await engine::WaitForSeconds{_animationDuration};
    if (PopupCrateRewardSlot* shown = tile.get()) {
      // Puts the newest item in front of the earlier ones.
      shown->gameObject().SetAsFirstSibling();
      shown->Show(PopupCrateRewardSlot::TypeCreateReward::ITEM, icon, 0, kFullDurability, rarity, true,
                  _animateScaleValue);
    }
    co_await engine::WaitForSeconds{_delayBetweenRewards};
    ++tileIndex;
  }
  // Reached for an empty list too, so such a popup can still be closed.
  _canClosePopup = true;
}

void PopupAirDropClaimReward::Close() {
  if (!_canClosePopup) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_canvas) _canvas->set_enabled(false);
  for (const auto& tile : _rewardSlots) {
    if (PopupCrateRewardSlot* slot = tile.get()) slot->Hide();
  }
  if (engine::GameObject* crate = _crateAnimation.get()) crate->engine().Destroy(*crate);
  _crateAnimation = {};
  _canClosePopup = false;
  _playing = false;
  GameEvents::OnCloseAirDropClaimRewardPopup.Invoke();
  // Queued claims are played in the order they came, one for each closing.
  if (!_waiting.empty()) {
    std::vector<std::string> next = std::move(_waiting.front());
    _waiting.pop_front();
    Play(std::move(next));
  }
}

}  // namespace burrow
