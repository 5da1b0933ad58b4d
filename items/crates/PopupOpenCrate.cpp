/*
 * Plays a crate opening as a timed sequence and builds and drives the reward tiles it shows. An
 * opening event leads to Show, which starts at once or queues, and StartOpening then runs the
 * ShowRewards coroutine. For each reward that coroutine takes a tile from the shared pool, flies a
 * copy of its icon and fills the tile after the flight time. Close does nothing until the
 * coroutine has set _canClosePopup. It then sends the resource tiles to the HUD, returns the tiles
 * to the pool, fires the currency events and starts the next queued opening.
 */
#include "items/crates/PopupOpenCrate.h"

#include <utility>

#include "backend/records/GameUiTypes.h"
#include "core/AssetManager.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/ResourceUIAnimations.h"
#include "player/PlayerData.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

using Type = PopupCrateRewardSlot::TypeCreateReward;

namespace {

// The RectTransform is added here, before a caller adds its image or text, so the parts of a tile
// start out with a rectangle.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& child = parent.engine().CreateObject(name);
  child.SetParent(&parent);
  child.AddComponent<engine::ui::RectTransform>();
  return child;
}

// Tiles from Build already have a rectangle; one made by _slotTemplate may not, and Close needs
// one to launch the flight from.
engine::ui::RectTransform& RectOf(engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::ui::RectTransform>()) return *rect;
  return object.AddComponent<engine::ui::RectTransform>();
}

}  // namespace

// ---- the tile

PopupCrateRewardSlot& PopupCrateRewardSlot::Build(engine::GameObject& parent, int pips) {
  // The parts are created first and wired into the component last. Awake reads none of these
  // references, so assigning them after AddComponent is fine. With 5 pips the children of
  // "Durability" are Pip1 to Pip5, stored in that order, which ShowDurability relies on.
  engine::GameObject& tile = Child(parent, "RewardSlot");
  RectOf(tile).sizeDelta = {150, 170};
  const auto image = [&](const std::string& name) {
    return Child(tile, name).AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  };
  auto background = image("Background");
  auto border = image("Border");
  auto icon = image("Icon");
  auto amount = Child(tile, "Amount").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  auto pipBackground = image("Durability");
  std::vector<engine::Ref<engine::ui::Image>> slots;
  for (int i = 0; i < pips; ++i) {
    engine::GameObject& pip = Child(pipBackground->gameObject(), "Pip" + std::to_string(i + 1));
    slots.push_back(pip.AddComponent<engine::ui::Image>().refAs<engine::ui::Image>());
  }
  auto& slot = tile.AddComponent<PopupCrateRewardSlot>();
  slot._imgBackgroundRarity = background;
  slot._imgBorderRarity = border;
  slot._imgIcon = icon;
  slot._txtAmount = amount;
  slot._durabilityBackground = pipBackground;
  slot._durabilitySlots = std::move(slots);
  return slot;
}

// A tile starts hidden and free, so GetSlot may hand it out until a caller marks it.
void PopupCrateRewardSlot::Awake() {
  gameObject().SetActive(false);
  _isShowing = false;
}

engine::ui::SpriteRef PopupCrateRewardSlot::Icon() const { return _imgIcon ? _imgIcon->sprite : nullptr; }

// Fills every part of the tile again, because a pooled tile still carries what its last use left
// behind. Only an ITEM with a non-empty name shows a name; otherwise the text is the amount, such
// as "x 100", and it is switched off when the amount is zero or less.
void PopupCrateRewardSlot::Show(TypeCreateReward typeReward, engine::ui::SpriteRef icon, int amount, int durability,
                                ItemData::ItemRarity rarity, bool animateScale, float initialScale,
                                const std::string& name) {
  _type = typeReward;
  if (auto* image = _imgIcon.get()) image->sprite = std::move(icon);
  if (auto* text = _txtAmount.get()) {
    const bool named = typeReward == Type::ITEM && !name.empty();
    text->text = named ? name : "x " + std::to_string(amount);
    text->set_enabled(named || amount > 0);
  }
  if (typeReward == Type::ITEM) {
    ShowDurability(durability);
  } else {
    HideDurability();
    // A resource drops whatever rarity was passed in, so SetRarity switches off both images, which
    // may still be on from an item shown earlier in this tile.
    rarity = ItemData::ItemRarity::NONE;
  }
  SetRarity(rarity);
  gameObject().SetActive(true);
  if (animateScale) {
    // The punch is half the given scale on each axis: 1.2 gives 0.6.
    const float punch = initialScale * 0.5f;
    engine::ui::Tween::PunchScale(transform(), {punch, punch, punch}, _timeScaleAnimation, _vibratoScaleAnimation,
                                  _elasticityScaleAnimation);
  }
  _isShowing = true;
}

// Clears the picture and text and frees the tile for GetSlot. _type is left as it was, so a reader
// of Type() has to check IsShowing() first.
void PopupCrateRewardSlot::Hide() {
  if (auto* image = _imgIcon.get()) image->sprite = nullptr;
  if (auto* text = _txtAmount.get()) {
    text->text.clear();
    text->set_enabled(false);
  }
  gameObject().SetActive(false);
  _isShowing = false;
}

// Lights the last n pips and dims the rest. The lit colour depends on n through the player;
// without a player it is _durabilityColorFull.
void PopupCrateRewardSlot::ShowDurability(int n) {
  const PlayerData* player = PlayerData::Instance();
  const engine::Color filled = player ? player->GetDurabilityColorBasedOnUses(n) : _durabilityColorFull;
  const size_t count = _durabilitySlots.size();
  for (size_t i = 0; i < count; ++i) {
    engine::ui::Image* pip = _durabilitySlots[i].get();
    if (!pip) continue;
    // Counted from the last pip.
    const int fromEnd = static_cast<int>(count - i);
    // With 5 pips and n = 3, indices 0 and 1 count 5 and 4 from the end and stay dim, while 2, 3
    // and 4 count 3, 2 and 1 and light up. Zero dims all of them, and an n above the count lights
    // all of them.
    pip->color = fromEnd <= n ? filled : _durabilityColorEmpty;
    pip->set_enabled(true);
  }
  if (auto* background = _durabilityBackground.get()) background->set_enabled(true);
}

void PopupCrateRewardSlot::HideDurability() {
  for (const auto& pip : _durabilitySlots) {
    if (pip) pip->set_enabled(false);
  }
  if (auto* background = _durabilityBackground.get()) background->set_enabled(false);
}

// NONE switches both images off. For other rarities the images are switched on even without an
// AssetManager, and then keep the colour they had.
void PopupCrateRewardSlot::SetRarity(ItemData::ItemRarity rarity) {
  engine::ui::Image* images[] = {_imgBackgroundRarity.get(), _imgBorderRarity.get()};
  if (rarity == ItemData::ItemRarity::NONE) {
    for (auto* image : images) {
      if (image) image->set_enabled(false);
    }
    return;
  }
  AssetManager* assets = AssetManager::Instance();
  if (auto* image = images[0]) {
    if (assets) image->color = assets->GetRarityColor(rarity);
    image->set_enabled(true);
  }
  if (auto* image = images[1]) {
    if (assets) image->color = assets->GetRarityBorderColor(rarity);
    image->set_enabled(true);
  }
}

// ---- the crate animation

void OpenCrateAnimation::Start() {
  // Only a scene with the settings pop-up says; the stored setting stands in for it here.
  const bool on = SfxEnabled();
  // The setting is read once, when the animation starts, and sources that no longer exist are
  // skipped.
  for (const auto& source : _audioSources) {
    if (auto* s = source.get()) s->set_enabled(on);
  }
}

// ---- the opening

void PopupOpenCrate::Awake() {
  // Hiding works through the canvas alone; the object itself is not deactivated here.
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  slotPool.clear();
  // The player arrives with StartGame and is used by the OnInitialized handler below, so the
  // camera is set only if StartGame came first.
  GameEvents::StartGame.Add(this, [this](PlayerData& player) { _playerData = player.refAs<PlayerData>(); });
  GameEvents::OnInitialized.Add(this, [this] {
    if (PlayerData* player = _playerData.get()) ResourceUIAnimations::camera = player->ZizerizCamera();
  });
  // The items come by reference but Show takes them by value, so the opening owns a copy that
  // lasts through its waits and any time in the queue.
  GameEvents::OnCrateWasOpenedByPlayer.Add(
      this, [this](PlayerCrateRewardData crate, std::vector<PlayerItem>& items) { Show(std::move(crate), items); });
}

// The handlers capture this, so they have to go before the object does; a later event would
// otherwise call into a destroyed pop-up.
void PopupOpenCrate::OnDestroy() {
  GameEvents::StartGame.RemoveAll(this);
  GameEvents::OnInitialized.RemoveAll(this);
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
}

// Follows the canvas, not _opening: a pop-up without a canvas reports false even while an opening
// runs.
bool PopupOpenCrate::Shown() const { return _canvas && _canvas->enabled(); }

void PopupOpenCrate::Show(PlayerCrateRewardData crate, std::vector<PlayerItem> items) {
  Opening opening{std::move(crate), std::move(items)};
  // One opening at a time on the one pool of tiles.
  if (_opening) {
    _waiting.push_back(std::move(opening));
    return;
  }
  StartOpening(std::move(opening));
}

// Resets the state for one opening and starts its coroutine. crateId has to be set before
// StartCoroutine, because ShowRewards picks the crate animation by it before its first wait.
void PopupOpenCrate::StartOpening(Opening opening) {
  _opening = true;
  crateId = opening.crate.type;
  _canClosePopup = false;
  if (_canvas) _canvas->set_enabled(true);
  // A copy, because opening is moved into the coroutine below while the closing events still need
  // the amounts. They are held back until Close, so the counters don't change while the rewards
  // are on display.
  const PlayerCrateRewardData given = opening.crate;
  OnClosePopupEvents = [given] {
    if (given.food > 0) GameEvents::OnFoodHasChanged.Invoke();
    if (given.sc > 0) GameEvents::OnSoftCurrencyHasChanged.Invoke();
    if (given.hc > 0) GameEvents::OnHardCurrencyHasChanged.Invoke();
    if (given.gunpowder > 0) GameEvents::OnGunpowderHasChanged.Invoke();
  };
  StartCoroutine(ShowRewards(std::move(opening)));
}

// The pop-up's own icon set wins over the AssetManager; with neither, the icon is null.
engine::ui::SpriteRef PopupOpenCrate::IconOf(int iconType) const {
  const auto type = static_cast<CConstants::IconsType>(iconType);
  if (_iconsManagerData) return _iconsManagerData->GetIconByType(type);
  if (AssetManager* assets = AssetManager::Instance()) return assets->GetIconByType(type);
  return nullptr;
}

engine::Routine PopupOpenCrate::ShowRewards(Opening opening) {
  struct Resource {
    int amount;
    CConstants::IconsType icon;
    Type type;
    std::optional<Sfx> sound;
  };
  const PlayerCrateRewardData& crate = opening.crate;
  std::vector<Resource> resources;
  // This order is the order of the flights and, in a fresh pool, of the tiles. Gunpowder has no
  // pick-up sound.
  for (const Resource& r : {Resource{crate.sc, CConstants::IconsType::MONEY_REWARD, Type::SC, Sfx::PICK_UP_MONEY},
                            Resource{crate.food, CConstants::IconsType::FOOD_REWARD, Type::FOOD, Sfx::PICK_UP_FOOD},
                            Resource{crate.hc, CConstants::IconsType::HC, Type::HC, Sfx::PICK_UP_HC},
                            Resource{crate.gunpowder, CConstants::IconsType::GUNPOWDER, Type::GUNPOWDER, std::nullopt}}) {
    // Kinds with nothing to give take neither a tile nor any time.
    if (r.amount > 0) resources.push_back(r);
  }
  if (engine::GameObject* container = _crateAnimationContainer.get()) {
    const Template& make = crateId == "ads" ? _adCrateAnimation : _regularCrateAnimation;
    if (make) {
      engine::GameObject& animation = make(*container);
      // The template may return an object that isn't under the container yet, so it is parented
      // here before its local position and scale are reset.
      animation.SetParent(container);
      animation.transform().localPosition = {};
      animation.transform().localScale = {1, 1, 1};
      _crateAnimation = animation.ref();
    }
  }
  co_await engine::WaitForSeconds{_delayToStartShowingRewards};
  for (const Resource& r : resources) {
    if (r.sound) PlaySceneSfx(*r.sound);
    PopupCrateRewardSlot& slot = GetSlot();
    // Taken now, so the next one is another tile, even before this one shows.
    slot.set_IsShowing(true);
    // The tile may be destroyed during the wait, so it is held by a Ref and looked up again
    // afterwards; if it is gone, the sequence carries on.
    engine::Ref<PopupCrateRewardSlot> tile = slot.refAs<PopupCrateRewardSlot>();
    const engine::ui::SpriteRef icon = IconOf(static_cast<int>(r.icon));
    AnimateReward(icon, r.amount);
    co_await engine::WaitForSeconds{_animationDuration};
    if (PopupCrateRewardSlot* shown = tile.get()) {
      // Moving the tile to the front puts the newest reward first in the grid.
      shown->gameObject().SetAsFirstSibling();
      shown->Show(r.type, icon, r.amount, 0, ItemData::ItemRarity::NONE, true, _animateScaleValue);
    }
    co_await engine::WaitForSeconds{_delayBetweenRewards};
  }
  for (const PlayerItem& item : opening.items) {
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    const ItemData* data = items ? items->GetItemDataFromCatalog(item.id) : nullptr;
    if (!data) {
      // Its tile would need the template's icon and rarity; the opening goes on without it.
      engine::Log::Error("Crate opening: no template for the item '" + item.id + "', its tile is left out");
      // Skipped before a tile is taken or a wait begins, so an unknown item adds no time to the
      // opening.
      continue;
    }
    // A template without a picture of its own shows its class's.
    const engine::ui::SpriteRef icon = std::make_shared<const engine::Sprite>(engine::Sprite{data->IconName()});
    PopupCrateRewardSlot& slot = GetSlot();
    slot.set_IsShowing(true);
    engine::Ref<PopupCrateRewardSlot> tile = slot.refAs<PopupCrateRewardSlot>();
    PlaySceneSfx(Sfx::PICK_UP_ITEM);
    // Zero, since an item has no amount to count.
    AnimateReward(icon, 0);
    co_await engine::WaitForSeconds{_animationDuration};
    if (PopupCrateRewardSlot* shown = tile.get()) {
      shown->gameObject().SetAsFirstSibling();
      shown->Show(Type::ITEM, icon, 0, item.durability, data->Rarity, true, _animateScaleValue, data->Name);
    }
    co_await engine::WaitForSeconds{_delayBetweenRewards};
  }
  // Set after the delay that follows the last tile, or right after the first delay when there was
  // nothing to show. During the tutorial step the close button is still locked, and
  // EnableIndicator releases it.
  _canClosePopup = true;
  if (_ftueState) EnableIndicator();
}

// Reuses the first live tile that isn't taken and adds a new one only when there is none, so the
// pool grows to the largest opening so far. The returned tile isn't marked as taken; the caller
// does that before its next wait.
PopupCrateRewardSlot& PopupOpenCrate::GetSlot() {
  for (const auto& slot : slotPool) {
    if (slot && !slot->IsShowing()) return *slot;
  }
  engine::GameObject* parent = rewardSlotGridParent.get();
  if (!parent) parent = &gameObject();
  PopupCrateRewardSlot& slot = _slotTemplate ? _slotTemplate(*parent) : PopupCrateRewardSlot::Build(*parent);
  slot.gameObject().SetParent(parent);
  slotPool.push_back(slot.refAs<PopupCrateRewardSlot>());
  return slot;
}

// The flight gets the same _animationDuration that ShowRewards waits for, so the tile is filled as
// the flight time ends. Designated initializers must keep the order in which RewardFlight declares
// its fields.
void PopupOpenCrate::AnimateReward(engine::ui::SpriteRef icon, int amount) {
  RewardFlight{.start = _start.get(),
               .end = _end.get(),
               .endTarget = _endTarget.get(),
               .animationCanvas = _animationCanvas.get(),
               .startPivot = &_startPivot,
               .endPivot = &_endPivot,
               .pivotTemplate = &_pivotTemplate,
               .animableTemplate = &_animableTemplate,
               .centerOffsetRadius = _centerOffsetRadius,
               .duration = _animationDuration,
               .ease = _animationEase,
               .animateScale = _animateScale,
               .scaleValue = _animateScaleValue}
      .Fly(std::move(icon), amount);
}

// The order matters: flights start from tiles that are still active, the closed event comes before
// the currency events, and a queued opening starts last, when the tiles are free again.
void PopupOpenCrate::Close() {
  if (!_canClosePopup) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_canvas) _canvas->set_enabled(false);
  for (const auto& tile : slotPool) {
    PopupCrateRewardSlot* slot = tile.get();
    if (!slot) continue;
    // Hidden tiles keep the type of an earlier opening: only this opening's tiles fly.
    if (slot->IsShowing()) {
      TypePivotAnimationDestination destination = TypePivotAnimationDestination::NONE;
      CConstants::IconsType icon = CConstants::IconsType::NONE;
      switch (slot->Type()) {
        case Type::FOOD:
          destination = TypePivotAnimationDestination::GAME_HUD_FOOD;
          icon = CConstants::IconsType::FOOD_REWARD;
          break;
        case Type::SC:
          destination = TypePivotAnimationDestination::GAME_HUD_SC;
          icon = CConstants::IconsType::MONEY_REWARD;
          break;
        case Type::HC:
          destination = TypePivotAnimationDestination::GAME_HUD_HC;
          icon = CConstants::IconsType::HC;
          break;
        case Type::GUNPOWDER:
          destination = TypePivotAnimationDestination::GAME_HUD_GUNPOWDER;
          icon = CConstants::IconsType::GUNPOWDER;
          break;
        // Items have no counter in the HUD, so their destination stays NONE and they are hidden
        // without a flight.
        default:
          break;
      }
      if (destination != TypePivotAnimationDestination::NONE) {
        GameEvents::OnStartResourceAnimationWithPivotDestination.Invoke(
            RectOf(slot->gameObject()), destination, IconOf(static_cast<int>(icon)), _animationToHUDDuration,
            engine::Ease::InFlash, nullptr, false, engine::Vector2{0, 0});
      }
    }
    // Comes after the flight event, which is handed this tile's rectangle while the tile is still
    // active.
    slot->Hide();
  }
  if (engine::GameObject* animation = _crateAnimation.get()) animation->engine().Destroy(*animation);
  _crateAnimation = {};
  _opening = false;
  GameEvents::OnCloseOpenCratePopup.Invoke();
  // Fires for the kinds with an amount above zero: 100 SC and 5 HC tell the soft and then the hard
  // currency counter, and no others.
  if (auto events = std::move(OnClosePopupEvents)) events();
  OnClosePopupEvents = nullptr;
  if (_ftueState) {
    if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
  }
  if (!_waiting.empty()) {
    // Moved out before pop_front, which destroys the queue's front element. StartOpening enables
    // the canvas again, so with a queue the pop-up is already showing the next crate when Close
    // returns.
    Opening next = std::move(_waiting.front());
    _waiting.pop_front();
    StartOpening(std::move(next));
  }
}

// Locks the close button and hides the indicator for the tutorial step; ShowRewards calls
// EnableIndicator once its last reward is done.
void PopupOpenCrate::FTUEEnableClosePopup() {
  if (auto* indicator = _ftueIndicator.get()) indicator->SetActive(false);
  if (auto* button = _btnClose.get()) button->interactable = false;
  _ftueState = true;
  // An opening whose last tile came before the step would stay locked for good.
  if (_opening && _canClosePopup) EnableIndicator();
}

// Leaves the step and gives the button back; Close still refuses until _canClosePopup is set.
void PopupOpenCrate::FTUEResetState() {
  if (auto* button = _btnClose.get()) button->interactable = true;
  _ftueState = false;
}

void PopupOpenCrate::EnableIndicator() {
  if (auto* button = _btnClose.get()) button->interactable = true;
  if (auto* indicator = _ftueIndicator.get()) indicator->SetActive(true);
}

}  // namespace burrow
