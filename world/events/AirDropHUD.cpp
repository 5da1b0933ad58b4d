/*
 * Draws the air drop's HUD button and sliding panel from the data AirDropManager holds, and passes
 * the player's claim on as an event. Awake subscribes to the game's events and OnDestroy drops
 * them. In between, Initialized sets up the button and table, ShowAlert turns the countdown into a
 * claim once items are drawn, and HideAlert resets this after the claim. The popup flags and
 * _wasInitialized decide in ShowButtonInfo whether the button may appear. After a claim it stays
 * hidden until the manager announces a new set-up.
 */
#include "world/events/AirDropHUD.h"

#include <exception>
#include <memory>

#include "backend/records/ItemData.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/FragmentsManager.h"
#include "player/InventoryEvents.h"
#include "player/MissionsEvents.h"
#include "player/PlayerData.h"
#include "player/WorkshopEvents.h"
#include "ui/services/MyAnalytics.h"
#include "ui/services/SoundFxManager.h"
#include "world/events/AirDropManager.h"

namespace burrow {

namespace {

using R = ItemData::ItemRarity;

// An empty reference is skipped, so a HUD with some parts left unset still runs.
void SetObject(const engine::Ref<engine::GameObject>& object, bool active) {
  if (auto* o = object.get()) o->SetActive(active);
}

// Switches the component only; its game object stays active, unlike with SetObject.
template <class T>
void SetEnabled(const engine::Ref<T>& component, bool enabled) {
  if (auto* c = component.get()) c->set_enabled(enabled);
}

// Null doubles as the sign to skip an entry: LoadRewardsConfiguration leaves its tile hidden.
const char* TableRarityName(R rarity) {
  switch (rarity) {
    case R::COMMON:
      return "COMMON";
    case R::UNCOMMON:
      return "UNCOMMON";
    case R::RARE:
      return "RARE";
    default:
      return nullptr;  // the table shows these three only
  }
}

AirDropManager* Manager() { return AirDropManager::Instance(); }

// Without a manager the feature counts as unavailable, so callers need no null check of their own.
bool FeatureAvailable() {
  const AirDropManager* manager = Manager();
  return manager && manager->FeatureAvailable();
}

// Goes by the list of drawn items, not by Data.IsCollectable, which Update reads instead.
bool HasRewardsDrawn() {
  const AirDropManager* manager = Manager();
  return manager && !manager->Data.RewardItemsGenerated.empty();
}

}  // namespace

// ---- the tiles

void AirDropInfoSlotItem::SetData(const std::string& rarityName, int amount, int chance, engine::Color colorRarity,
                                  engine::Color colorBorder, engine::Color colorQuestion) {
  // An amount of 2 with a chance of 100 reads "x2" and "100%": the chance is taken as whole
  // percent, not as a fraction.
  if (auto* t = _txtName.get()) t->text = rarityName;
  if (auto* t = _txtAmount.get()) t->text = "x" + std::to_string(amount);
  if (auto* t = _txtChance.get()) t->text = std::to_string(chance) + "%";
  if (auto* i = _imgBackground.get()) i->color = colorRarity;
  if (auto* i = _imgBorder.get()) i->color = colorBorder;
  if (auto* i = _imgQuestion.get()) i->color = colorQuestion;
}

void AirDropInfoSlotItemReward::SetData(engine::Color colorRarity, engine::Color colorBorder,
                                        engine::ui::SpriteRef spritePreview) {
  if (auto* i = _imgBackground.get()) i->color = colorRarity;
  if (auto* i = _imgBorder.get()) i->color = colorBorder;
  // The parameter is the method's own copy of the handle, so it can be moved into the image.
  if (auto* i = _imgContent.get()) i->sprite = std::move(spritePreview);
}

// ---- start

std::string AirDropHUD::TimerText(float seconds) { return Utils::FormatTimeTwoPoints(seconds, true, true); }

void AirDropHUD::Awake() {
  SetObject(_popup, false);
  HideButton();
  if (auto* content = _animatedContent.get()) {
    // The content's place in the scene is where the slide ends, so it has to be read before
    // anything moves it. The start lies 1000 units to the right: content at (10, 20) starts from
    // (1010, 20).
    _endPosition = content->anchoredPosition();
    _startPosition = {_endPosition.x + 1000, _endPosition.y};
  }
  SetObject(_claimAlert, false);
  SetObject(_btnClaimAlert, false);

  // Each handler is registered under this, the key OnDestroy removes it by. An event added here
  // needs a matching RemoveAll there.
  GameEvents::OnAirDropInitialized.Add(this, [this] { Initialized(); });
  GameEvents::OnAirDropRewardsAreCollectable.Add(this, [this] { ShowAlert(); });
  GameEvents::OnAirDropRewardWasClaimed.Add(this, [this](std::vector<std::string>&) { HideAlert(); });
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType screen) { ScreenHasChanged(screen); });
  // Ties one event to setting or clearing one flag. The member pointer and the value are captured
  // by copy because the handler outlives this local lambda, and auto&&... lets events with
  // different arguments share it.
  const auto flag = [this](auto& event, bool AirDropHUD::*member, bool set) {
    event.Add(this, [this, member, set](auto&&...) { Flag(this->*member, set); });
  };
  using H = AirDropHUD;
  // One flag with two ways to clear it. A flag is a plain bool, not a count, so a single close
  // clears it however many opens came before.
  flag(GameEvents::OnOpenPreBattlePopup, &H::_preBattlePopupOpen, true);
  flag(GameEvents::OnClosePreBattlePopup, &H::_preBattlePopupOpen, false);
  flag(GameEvents::OnPreBattleCancel, &H::_preBattlePopupOpen, false);
  flag(InventoryEvents::OnOpen, &H::_inventoryOpened, true);
  flag(InventoryEvents::OnClose, &H::_inventoryOpened, false);
  // Information and upgrade share a flag, so closing either one, or the module selection, releases
  // it.
  flag(GameEvents::OnZizerizInfoOptionSelected, &H::_zizerizPopupInformationUpgradeOpen, true);
  flag(GameEvents::OnZizerizUpgradeOptionSelected, &H::_zizerizPopupInformationUpgradeOpen, true);
  flag(GameEvents::OnZizerizInformationOptionClosed, &H::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnZizerizUpgradeOptionClosed, &H::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnCloseZizerizModuleSelection, &H::_zizerizPopupInformationUpgradeOpen, false);
  flag(GameEvents::OnOpenMarket, &H::_marketPopupIsOpen, true);
  flag(GameEvents::OnCloseMarket, &H::_marketPopupIsOpen, false);
  flag(GameEvents::OnCloseMarketFromOutside, &H::_marketPopupIsOpen, false);
  flag(GameEvents::OnCrateWasOpenedByPlayer, &H::_openCratePopupIsOpen, true);
  flag(GameEvents::OnCloseOpenCratePopup, &H::_openCratePopupIsOpen, false);
  flag(GameEvents::OnOpenNewEventPopup, &H::_newEventPopupIsOpen, true);
  flag(GameEvents::OnCloseNewEventPopup, &H::_newEventPopupIsOpen, false);
  // This flag is released by OnShowNewEventLocation, not by a close event of the popup itself.
  flag(GameEvents::OnOpenUnlockNewLocationPopup, &H::_unlockNewLocationPopupIsOpen, true);
  flag(GameEvents::OnShowNewEventLocation, &H::_unlockNewLocationPopupIsOpen, false);
  flag(MissionsEvents::OnOpenPopup, &H::_missionsPopupIsOpen, true);
  flag(MissionsEvents::OnClosePopup, &H::_missionsPopupIsOpen, false);
  flag(FragmentsManager::OnOpenPopup, &H::_fragmentsPopupOpen, true);
  flag(FragmentsManager::OnClosePopup, &H::_fragmentsPopupOpen, false);
  flag(WorkshopEvents::OnOpenSuppliesWorkshopPopup, &H::isPowerupWorkshopOpen, true);
  flag(WorkshopEvents::OnCloseSupliesWorkshopPopup, &H::isPowerupWorkshopOpen, false);
  flag(WorkshopEvents::OnOpenSuppliesLabPopup, &H::isPowerupLabOpen, true);
  flag(WorkshopEvents::OnCloseSupliesLabPopup, &H::isPowerupLabOpen, false);
  // Armour and weapon crafting open separately but share one flag and one close event.
  flag(WorkshopEvents::OnOpenArmorCraftingUI, &H::_craftingWorkshopOpen, true);
  flag(WorkshopEvents::OnOpenWeaponCraftingUI, &H::_craftingWorkshopOpen, true);
  flag(WorkshopEvents::OnCloseCraftingUI, &H::_craftingWorkshopOpen, false);
  flag(GameEvents::OnOpenExplorersEquipmentWarningPopup, &H::_explorersEquipmentWarningPopupIsOpen, true);
  flag(GameEvents::OnCloseExplorersEquipmentWarningPopup, &H::_explorersEquipmentWarningPopupIsOpen, false);
  flag(GameEvents::OnOpenPVPMapScreenPopup, &H::_pvpMapScreenPopupOpen, true);
  flag(GameEvents::OnClosePVPMapScreenPopup, &H::_pvpMapScreenPopupOpen, false);
}

void AirDropHUD::OnDestroy() {
  // The events are static and outlive the HUD, while the handlers hold a bare this. One left
  // registered would be called on a destroyed component, so this list has to match the
  // subscriptions in Awake.
  GameEvents::OnAirDropInitialized.RemoveAll(this);
  GameEvents::OnAirDropRewardsAreCollectable.RemoveAll(this);
  GameEvents::OnAirDropRewardWasClaimed.RemoveAll(this);
  GameEvents::OnScreenHasChanged.RemoveAll(this);
  GameEvents::OnOpenPreBattlePopup.RemoveAll(this);
  GameEvents::OnClosePreBattlePopup.RemoveAll(this);
  GameEvents::OnPreBattleCancel.RemoveAll(this);
  InventoryEvents::OnOpen.RemoveAll(this);
  InventoryEvents::OnClose.RemoveAll(this);
  GameEvents::OnZizerizInfoOptionSelected.RemoveAll(this);
  GameEvents::OnZizerizUpgradeOptionSelected.RemoveAll(this);
  GameEvents::OnZizerizInformationOptionClosed.RemoveAll(this);
  GameEvents::OnZizerizUpgradeOptionClosed.RemoveAll(this);
  GameEvents::OnCloseZizerizModuleSelection.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnCloseMarket.RemoveAll(this);
  GameEvents::OnCloseMarketFromOutside.RemoveAll(this);
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
  GameEvents::OnCloseOpenCratePopup.RemoveAll(this);
  GameEvents::OnOpenNewEventPopup.RemoveAll(this);
  GameEvents::OnCloseNewEventPopup.RemoveAll(this);
  GameEvents::OnOpenUnlockNewLocationPopup.RemoveAll(this);
  GameEvents::OnShowNewEventLocation.RemoveAll(this);
  MissionsEvents::OnOpenPopup.RemoveAll(this);
  MissionsEvents::OnClosePopup.RemoveAll(this);
  FragmentsManager::OnOpenPopup.RemoveAll(this);
  FragmentsManager::OnClosePopup.RemoveAll(this);
  WorkshopEvents::OnOpenSuppliesWorkshopPopup.RemoveAll(this);
  WorkshopEvents::OnCloseSupliesWorkshopPopup.RemoveAll(this);
  WorkshopEvents::OnOpenSuppliesLabPopup.RemoveAll(this);
  WorkshopEvents::OnCloseSupliesLabPopup.RemoveAll(this);
  WorkshopEvents::OnOpenArmorCraftingUI.RemoveAll(this);
  WorkshopEvents::OnOpenWeaponCraftingUI.RemoveAll(this);
  WorkshopEvents::OnCloseCraftingUI.RemoveAll(this);
  GameEvents::OnOpenExplorersEquipmentWarningPopup.RemoveAll(this);
  GameEvents::OnCloseExplorersEquipmentWarningPopup.RemoveAll(this);
  GameEvents::OnOpenPVPMapScreenPopup.RemoveAll(this);
  GameEvents::OnClosePVPMapScreenPopup.RemoveAll(this);
}

// ---- the manager's steps

void AirDropHUD::Initialized() {
  // Returning here leaves _wasInitialized as it was, so a HUD never set up keeps its button hidden
  // and its countdown still.
  if (!FeatureAvailable()) return;
  // Items may already be drawn when the set-up is announced; then the claim is offered at once
  // instead of the countdown.
  if (HasRewardsDrawn()) {
    SetClaimEnabled(true);
    SetObject(_claimAlert, true);
  } else {
    SetPanelTimerShown(true);
    HideRewardTiles();
    SetClaimEnabled(false);
    SetObject(_claimAlert, false);
  }
  LoadRewardsConfiguration();
  // Has to come before ShowButtonInfo, which refuses while this is false.
  _wasInitialized = true;
  _shownSecond = -1;
  ShowButtonInfo();
}

void AirDropHUD::LoadRewardsConfiguration() {
  try {
    // The tiles are hidden first, so rows from an earlier, longer table do not linger, and none
    // shows when there is no manager.
    for (const auto& slot : _slotsRewardConfiguration) {
      if (slot) slot->gameObject().SetActive(false);
    }
    const AirDropManager* manager = Manager();
    if (!manager) return;
    AssetManager* assets = AssetManager::Instance();
    const auto& table = manager->Data.RewardsConfiguration;
    for (size_t i = 0; i < table.size(); ++i) {
      const auto& entry = table[i];
      const char* name = TableRarityName(entry.Rarity);
      // A skipped entry leaves a gap: with COMMON at chance 0 in place 0 and UNCOMMON in place 1,
      // tile 0 stays hidden and tile 1 shows UNCOMMON.
      if (entry.currentChance == 0 || entry.currentAmount == 0 || !name) continue;
      // Each entry keeps its own tile; a table longer than the tiles shows what fits.
      if (i >= _slotsRewardConfiguration.size()) break;
      AirDropInfoSlotItem* slot = _slotsRewardConfiguration[i].get();
      if (!slot) continue;
      const engine::Color white = engine::Color::white();
      // Without an AssetManager the tile still shows, with its three colours white.
      slot->SetData(name, entry.currentAmount, entry.currentChance,
                    assets ? assets->GetRarityColor(entry.Rarity) : white,
                    assets ? assets->GetRarityBorderColor(entry.Rarity) : white,
                    assets ? assets->GetRarityQuestionColor(entry.Rarity) : white);
      slot->gameObject().SetActive(true);
    }
  } catch (const std::exception& e) {
    // The error is logged and goes no further, so Initialized still finishes and can show the
    // button.
    engine::Log::Error(std::string("Error at AirDropHUD -> LoadRewardsConfiguration. Error: ") + e.what());
  }
}

void AirDropHUD::ShowAlert() {
  SetEnabled(_txtTimer, false);
  SetEnabled(_imgBackgroundTimer, false);
  SetObject(_claimAlert, true);
  SetObject(_btnClaimAlert, true);
  // A repeated announcement stops here, as the panel and its tiles are already set for this draw.
  // HideAlert clears the flag for the next one.
  if (_rewardsConfigured) return;
  SetPanelTimerShown(false);
  SetClaimEnabled(true);
  ConfigureRewardsToBeClaimed();
}

void AirDropHUD::ConfigureRewardsToBeClaimed() {
  try {
    HideRewardTiles();
    const AirDropManager* manager = Manager();
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    if (manager && items) {
      AssetManager* assets = AssetManager::Instance();
      const auto& ids = manager->Data.RewardItemsGenerated;
      // More drawn items than tiles: the tiles there are show the first ones.
      for (size_t i = 0; i < ids.size() && i < _slotsRewardToBeClaimed.size(); ++i) {
        // The id's place picks the tile, so an id missing from the catalog leaves its own tile
        // hidden and does not shift the later ones.
        const ItemData* item = items->GetItemDataFromCatalog(ids[i]);
        AirDropInfoSlotItemReward* slot = _slotsRewardToBeClaimed[i].get();
        if (!item || !slot) continue;
        const engine::Color white = engine::Color::white();
        slot->SetData(assets ? assets->GetRarityColor(item->Rarity) : white,
                      assets ? assets->GetRarityBorderColor(item->Rarity) : white,
                      std::make_shared<const engine::Sprite>(engine::Sprite{item->IconName()}));
        slot->gameObject().SetActive(true);
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Error at AirDropHUD -> ConfigureRewardsToBeClaimed. Error: ") + e.what());
  }
  // Set on the failure path too, so a later announcement does not run this again until HideAlert
  // has cleared it.
  _rewardsConfigured = true;
}

void AirDropHUD::HideAlert() {
  SetObject(_claimAlert, false);
  SetEnabled(_txtTimer, true);
  SetEnabled(_imgBackgroundTimer, true);
  SetPanelTimerShown(true);
  SetClaimEnabled(false);
  _rewardsConfigured = false;
  HideButton();
  // With this cleared, popup closes and screen changes cannot bring the button back, and Update
  // leaves the texts alone until the next Initialized.
  _wasInitialized = false;
}

// ---- the HUD button

void AirDropHUD::ShowButtonInfo() {
  // The single place that shows the button. Callers only ask; each condition here can turn them
  // down, and the button has to be asked for again once a condition lifts.
  if (!FeatureAvailable() || !_wasInitialized) return;
  const PlayerData* player = PlayerData::Instance();
  // Without a PlayerData neither check applies and the button may show.
  if (player && (player->FTUEInProgress() || player->CurrentScreen() == ScreenType::BATTLE)) return;
  // One open screen is enough to refuse. A new blocking popup needs its flag in this list besides
  // its subscriptions in Awake.
  for (bool blocked : {_preBattlePopupOpen, _inventoryOpened, _zizerizPopupInformationUpgradeOpen, _marketPopupIsOpen,
                       _openCratePopupIsOpen, _newEventPopupIsOpen, _unlockNewLocationPopupIsOpen,
                       _missionsPopupIsOpen, _fragmentsPopupOpen, isPowerupWorkshopOpen, isPowerupLabOpen,
                       _craftingWorkshopOpen}) {
    if (blocked) return;
  }
  if (auto* button = _btnInfo.get()) button->gameObject().SetActive(true);
}

void AirDropHUD::HideButton() {
  if (auto* button = _btnInfo.get()) button->gameObject().SetActive(false);
}

bool AirDropHUD::ButtonShown() const { return _btnInfo && _btnInfo->gameObject().activeSelf(); }

bool AirDropHUD::PopupOpen() const { return _popup && _popup->activeSelf(); }

void AirDropHUD::ScreenHasChanged(ScreenType screen) {
  // The other screens only ask for the button; ShowButtonInfo may still refuse, for instance with
  // the inventory open.
  if (screen == ScreenType::INTERNAL_VIEW || screen == ScreenType::BATTLE) {
    HideButton();
  } else {
    ShowButtonInfo();
  }
}

void AirDropHUD::Flag(bool& flag, bool set) {
  // Written first because ShowButtonInfo reads the flags. With market and inventory both open,
  // closing the market asks for the button, but the inventory's flag still holds it back.
  flag = set;
  if (set) {
    HideButton();
  } else {
    ShowButtonInfo();
  }
}

void AirDropHUD::Update() {
  const AirDropManager* manager = Manager();
  // Once the items are collectable the countdown is over and the texts keep their last value.
  if (!_wasInitialized || !manager || manager->Data.IsCollectable) return;
  // The texts change once a second: the rest of the frames leave them as they are.
  const int64_t second = static_cast<int64_t>(manager->Data.RemainingTime);
  // The cast drops the fraction, so 125.9 and 125.2 are both second 125 and the text is written
  // once for them.
  if (second == _shownSecond) return;
  _shownSecond = second;
  const std::string text = TimerText(manager->Data.RemainingTime);
  if (auto* t = _txtTimer.get()) t->text = text;
  // A closed panel keeps its old text, which is why ShowPopup forces a rewrite.
  if (PopupOpen()) {
    if (auto* t = _txtPopupTimer.get()) t->text = text;
  }
}

// ---- the panel

void AirDropHUD::SetClaimEnabled(bool enabled) {
  engine::ui::Button* button = _btnClaim.get();
  if (!button) return;
  button->interactable = enabled;
  // The tint goes on the Image of the button's own object; a button without one changes only its
  // interactable state.
  if (auto* image = button->GetComponent<engine::ui::Image>()) image->color = enabled ? _colorEnabled : _colorDisabled;
}

void AirDropHUD::SetPanelTimerShown(bool shown) {
  SetEnabled(_txtPopupTimer, shown);
  SetEnabled(_imgPopupTimer, shown);
}

void AirDropHUD::HideRewardTiles() {
  for (const auto& slot : _slotsRewardToBeClaimed) {
    if (slot) slot->gameObject().SetActive(false);
  }
}

void AirDropHUD::StopSlide() {
  // With no slide to stop, only the handle is reset, so this can be called at any time.
  if (engine::ui::Tween* slide = _slide.get()) slide->engine().Destroy(*slide);
  _slide = {};
}

void AirDropHUD::ShowPopup() {
  // The gate comes before all else, so a refused tap plays no sound, reports nothing and raises no
  // event.
  if (tutorialStepRefused && tutorialStepRefused()) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // The stored key limits the report to the first opening; saving at once keeps it even if the app
  // ends soon after.
  if (!engine::PlayerPrefs::HasKey(FirstTimeKey)) {
    MyAnalytics::TrackFirstTimeCheckAirDrop();
    engine::PlayerPrefs::SetInt(FirstTimeKey, 1);
    engine::PlayerPrefs::Save();
  }
  // The panel is brought in line with the manager's data on each opening, not left as it was when
  // it closed.
  if (HasRewardsDrawn()) {
    SetClaimEnabled(true);
    SetObject(_btnClaimAlert, true);
  } else {
    SetPanelTimerShown(true);
    HideRewardTiles();
    SetClaimEnabled(false);
    SetObject(_btnClaimAlert, false);
  }
  // The backdrop ignores taps until the slide ends, so they cannot close the panel halfway in.
  if (auto* close = _btnBackgroundClose.get()) close->interactable = false;
  // An old slide has to stop before the content is put at the start, or it would go on moving it.
  StopSlide();
  if (auto* content = _animatedContent.get()) content->set_anchoredPosition(_startPosition);
  SetObject(_popup, true);
  if (auto* content = _animatedContent.get()) {
    engine::ui::Tween& slide =
        engine::ui::Tween::AnchoredPosition(*content, _endPosition, _animationDuration, _animationEase);
    // The callback holds its own reference to the button rather than this, and get() tells whether
    // the button is still there when the slide ends.
    const engine::Ref<engine::ui::Button> close = _btnBackgroundClose;
    slide.OnComplete([close] {
      if (auto* c = close.get()) c->interactable = true;
    });
    _slide = slide.refAs<engine::ui::Tween>();
  } else if (auto* close = _btnBackgroundClose.get()) {
    // With no content there is no slide to wait for, so the backdrop is released at once.
    close->interactable = true;
  }
  // The countdown reads right from the first frame the panel shows.
  _shownSecond = -1;
  // Called by hand instead of waiting for the next frame; it returns early when the items are
  // collectable or no set-up has run.
  Update();
  GameEvents::OnAirDropShowPopup.Invoke();
}

void AirDropHUD::ClosePopup() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // A slide still running would carry the content back in on the next opening.
  StopSlide();
  if (auto* content = _animatedContent.get()) content->set_anchoredPosition(_startPosition);
  SetObject(_popup, false);
  GameEvents::OnAirDropClosePopup.Invoke();
}

void AirDropHUD::Claim() {
  // The panel closes first, so listeners hear the closing before the claim. The claim state is not
  // reset here: that waits for OnAirDropRewardWasClaimed, so a refused claim leaves the badge and
  // the drawn tiles for another try.
  ClosePopup();
  GameEvents::OnClaimAirDropRewards.Invoke();
}

}  // namespace burrow
