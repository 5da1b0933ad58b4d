/*
 * Shows the supplies workshop and turns the player's taps into calls on the power-up manager,
 * which owns the records. Each refresh reads the manager's stored, queued and equipped records
 * again and lays them out on pooled tiles, so the tiles are never the source of truth. A tap opens
 * the context menu or the popup, whose action calls the manager and then refreshes the lists
 * concerned. Loadout edits are gathered under didAdjustLoadout and sent on closing or before the
 * next craft. The tutorial's hooks at the end expose buttons as spotlight targets and run the same
 * operations with its own callbacks.
 */
#include "workshops/powerups/PowerupZizerizUI.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/GameEvents.h"
#include "core/SpeedUpPrice.h"
#include "core/Utils.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerData.h"
#include "ui/services/WarningEvents.h"
#include "workshops/powerups/PowerupDisplays.h"
#include "workshops/powerups/PowerupManager.h"

namespace burrow {

namespace {

// Logged by both free tutorial operations, when the server's flag is already set and also when
// there is no manager.
constexpr const char* kStepDone = "Powerups Tutorial Error: step already done";

// Looked up at each use and never kept, since the manager may not exist yet or may be gone;
// callers have to check for null.
PowerupManager* Manager() { return PowerupManager::Instance(); }

// An unset button gives null, which the tutorial takes as a missing spotlight target.
engine::GameObject* ObjectOf(const engine::Ref<engine::ui::Button>& button) {
  return button ? &button->gameObject() : nullptr;
}

// The id alone is not enough, because a player can hold several power-ups of one kind. Two
// "sniper_1" records ready at 1000 and 2000 are different; two with the same time count as the
// same.
bool SameRecord(const PlayerPowerupData& a, const PlayerPowerupData& b) {
  return a.id == b.id && a.readyTimestamp == b.readyTimestamp;
}

}  // namespace

// Starts closed and subscribes for the component's whole life, not just while the panel is open,
// so the opening event reaches a hidden screen. Every subscription made here needs its counterpart
// in OnDestroy.
void PowerupZizerizUI::Awake() {
  if (canvas) canvas->set_enabled(false);
  // Runtime listeners: a tutorial spotlight's copy of a button must not act as the button.
  const auto wire = [this](const engine::Ref<engine::ui::Button>& button, void (PowerupZizerizUI::*op)()) {
    if (!button) return;
    // The listener id is kept with its button so that OnDestroy can take off exactly these
    // listeners and leave any others on the button.
    buttonListeners_.emplace_back(button, button->onClick.AddListener([this, op] { (this->*op)(); }));
  };
  wire(closeButton, &PowerupZizerizUI::ClosePanel);
  wire(openProductionPanelButton, &PowerupZizerizUI::OpenProductionPanel);
  wire(closeProductionPanelButton, &PowerupZizerizUI::CloseProductionPanel);
  wire(speedUpQueueButton, &PowerupZizerizUI::OnSpeedUpQueueClicked);
  SetProductionPanelShown(false);

  PowerupManager::OnPowerupManagerInitialized.Add(this, &PowerupZizerizUI::Init);
  PowerupManager::OnCraftComplete.Add(this, &PowerupZizerizUI::OnCraftComplete);
  PowerupManager::OnPlayerPowerupsUpdated.Add(this, &PowerupZizerizUI::OnPlayerPowerupsUpdated);
  OnOpenSuppliesWorkshopPopup.Add(this, &PowerupZizerizUI::OpenPanel);
  GameEvents::OnOpenMarket.Add(this, &PowerupZizerizUI::OnOpenMarket);
  GameEvents::OnBuyResourceMaxCapacity.Add(this, &PowerupZizerizUI::OnBuyResourceMaxCapacity);

  // A screen built after the model started would otherwise never hear its start.
  if (Manager() && Manager()->IsInit()) Init();
}

// The model and game events are static and outlive the screen, so a handler left in them would be
// called on a destroyed object.
void PowerupZizerizUI::OnDestroy() {
  PowerupManager::OnPowerupManagerInitialized.Remove(this, &PowerupZizerizUI::Init);
  PowerupManager::OnCraftComplete.Remove(this, &PowerupZizerizUI::OnCraftComplete);
  PowerupManager::OnPlayerPowerupsUpdated.Remove(this, &PowerupZizerizUI::OnPlayerPowerupsUpdated);
  OnOpenSuppliesWorkshopPopup.Remove(this, &PowerupZizerizUI::OpenPanel);
  GameEvents::OnOpenMarket.Remove(this, &PowerupZizerizUI::OnOpenMarket);
  GameEvents::OnBuyResourceMaxCapacity.Remove(this, &PowerupZizerizUI::OnBuyResourceMaxCapacity);
  for (auto& [button, id] : buttonListeners_) {
    // A button can be destroyed before the screen, in which case its listeners went with it.
    if (button) button->onClick.RemoveListener(id);
  }
  buttonListeners_.clear();
}

void PowerupZizerizUI::Init() {
  // Init can be reached from Awake and again from the manager's event; only the first call does
  // the work. The speed-up pricing is therefore read once and later changes to the title data are
  // not picked up.
  if (initialised_) return;
  initialised_ = true;
  speedUpFreeTime = TitleData::gameData.speedUpFreeTime;
  speedUpUnitTime = TitleData::gameData.speedUpUnitTime;
  speedUpCostPerUnitTime = TitleData::gameData.speedUpCostPerUnitTime;
  SetProduceTiles();
  RefreshAllDisplays();
}

// ---- opening and closing

bool PowerupZizerizUI::IsOpen() const { return canvas && canvas->enabled(); }

// The lists are rebuilt at each opening, so changes made while the screen was closed show up, such
// as a craft that finished.
void PowerupZizerizUI::OpenPanel() {
  if (canvas) canvas->set_enabled(true);
  RefreshAllDisplays();
  // Clears the edit flag for the new visit; edits from the last visit were handed to the server by
  // ClosePanel.
  didAdjustLoadout = false;
}

// The edit flag stays set until the panel is opened again, so callers that may run on a closed
// screen check IsOpen first; otherwise the same loadout would be sent twice.
void PowerupZizerizUI::ClosePanel() {
  if (canvas) canvas->set_enabled(false);
  // All equip and store taps of one visit travel in a single update. The callback is empty because
  // closing does not wait for the answer.
  if (didAdjustLoadout && Manager()) Manager()->UpdateLoadoutOnServer({});
  SetProductionPanelShown(false);
  OnCloseSupliesWorkshopPopup.Invoke();
}

void PowerupZizerizUI::OnOpenMarket(const MarketFocusType& /*type*/) {
  // The market event also arrives while the workshop is closed. Without this check it would raise
  // the close event for a panel nobody had opened.
  if (IsOpen()) ClosePanel();
}

void PowerupZizerizUI::OnBuyResourceMaxCapacity() {
  if (IsOpen()) ClosePanel();
}

void PowerupZizerizUI::OpenProductionPanel() { SetProductionPanelShown(true); }
void PowerupZizerizUI::CloseProductionPanel() { SetProductionPanelShown(false); }

// The panel is hidden through its group and its object stays active, so its tiles and buttons can
// still be set up and found. All three values must change together: a transparent panel that still
// blocked raycasts would swallow taps meant for what lies behind it.
void PowerupZizerizUI::SetProductionPanelShown(bool shown) {
  if (!productionPanel) return;
  productionPanel->alpha = shown ? 1.0f : 0.0f;
  productionPanel->interactable = shown;
  productionPanel->blocksRaycasts = shown;
}

bool PowerupZizerizUI::IsProductionPanelShown() const {
  return productionPanel && productionPanel->alpha > 0 && productionPanel->blocksRaycasts;
}

// ---- model events

void PowerupZizerizUI::OnCraftComplete(const PowerupCrafting& /*crafting*/) { RefreshAllDisplays(); }

// Only the produce tiles are set again, because their unlocked state may have changed. Updates
// that arrive before the manager is initialised are ignored; Init sets the tiles later.
void PowerupZizerizUI::OnPlayerPowerupsUpdated(const PlayerPowerupsData& /*data*/) {
  if (Manager() && Manager()->IsPowerupsManagerInitialized()) SetProduceTiles();
}

// ---- lists

void PowerupZizerizUI::SetProduceTiles() {
  PowerupManager* manager = Manager();
  if (!manager) return;
  const auto types = PowerupManager::PowerupTypes();
  // Kinds and tiles are matched by index and the shorter list sets the limit: with 5 kinds and 3
  // tiles, the first 3 kinds are shown. An empty tile slot is skipped together with its kind, so
  // the others keep their places.
  for (size_t i = 0; i < types.size() && i < producePowerupButtons.size(); ++i) {
    PowerupDisplay_Produce* tile = producePowerupButtons[i].get();
    if (!tile) continue;
    bool unlocked = false;
    // Locked kinds are returned too and get a tile; unlocked is filled in by the call and passed
    // on to Setup.
    const PowerupDefinition* definition = manager->GetPlayerPowerup_IncluedLocked(types[i], unlocked);
    // A kind the catalogue lacks has nothing to produce.
    tile->gameObject().SetActive(definition != nullptr);
    if (!definition) continue;
    // The callback is stored in the tile and may be called after the screen is gone, so it holds a
    // reference it can test instead of a bare this. The other callbacks here do the same.
    tile->Setup(*definition, unlocked, [self = refAs<PowerupZizerizUI>()](PowerupDisplay& display) {
      if (self) self->ShowProducePopup(display);
    });
  }
}

// Returns every tile of the pool to the free state without destroying it. isActive is what
// TakeTile checks, so it must be cleared along with the object.
template <class T>
void PowerupZizerizUI::HideAll(std::vector<engine::Ref<T>>& pool) {
  for (auto& tile : pool) {
    if (!tile) continue;
    tile->gameObject().SetActive(false);
    tile->isActive = false;
  }
}

// Hands out the first free tile, or makes one and adds it to the pool. With 3 pooled tiles and 5
// records, 3 are reused and 2 made; a later refresh with 2 records leaves 3 hidden. As HideAll
// frees the whole pool first, tiles are filled from the front in record order, which
// GetFTUEStoredPowerupToEquip depends on.
template <class T>
T& PowerupZizerizUI::TakeTile(std::vector<engine::Ref<T>>& pool, const TileTemplate<T>& make,
                              const engine::Ref<engine::ui::ScrollRect>& list) {
  for (auto& tile : pool) {
    if (tile && !tile->isActive) {
      tile->gameObject().SetActive(true);
      tile->isActive = true;
      return *tile;
    }
  }
  engine::GameObject* content = &gameObject();
  // New tiles go under the list's content so that they scroll with it, under the list itself if it
  // has no content, and under the screen if there is no list.
  if (list) content = list->content ? &list->content->gameObject() : &list->gameObject();
  T& tile = make(*content);
  tile.isActive = true;
  pool.push_back(tile.template refAs<T>());
  return tile;
}

void PowerupZizerizUI::RefreshAllDisplays() {
  RefreshStorageDisplay();
  RefreshStoredPowerups();
  RefreshQueuedPowerups();
  RefreshEquippedPowerups();
}

void PowerupZizerizUI::RefreshStorageDisplay() {
  PowerupManager* manager = Manager();
  if (!manager) return;
  if (currentStorageUsedText) currentStorageUsedText->text = std::to_string(manager->GetStorageCurrentCapacity());
  if (maxStorageText) maxStorageText->text = "/" + std::to_string(manager->GetStorageMaxCapacity());
}

void PowerupZizerizUI::RefreshStoredPowerups() {
  // Hiding comes before the null checks, so without a manager or template the list ends up empty
  // instead of showing old records.
  HideAll(storedDisplayPool);
  PowerupManager* manager = Manager();
  if (!manager || !storedPowerupPrefab) return;
  for (const PlayerPowerupData& record : manager->GetStoredPowerupsData()) {
    // A record still in production sits among the stored ones but is shown by the queue, not here.
    if (!record.IsReady()) continue;
    const PowerupDefinition* definition = manager->GetPowerup(record.id);
    if (!definition) continue;
    PowerupDisplay& tile = TakeTile(storedDisplayPool, storedPowerupPrefab, powerupInventoryScrollRect);
    tile.Setup(*definition, record, [self = refAs<PowerupZizerizUI>()](PowerupDisplay& display) {
      if (self) self->OnStoredPowerupClicked(display);
    });
  }
}

void PowerupZizerizUI::RefreshQueuedPowerups() {
  // Recomputed from zero on every refresh. An empty queue leaves it at 0, which UpdateSpeedUpPrice
  // reads as nothing to speed up.
  furthestTimestamp = 0;
  HideAll(queuedDisplayPool);
  PowerupManager* manager = Manager();
  if (!manager) return;
  for (const PowerupCrafting& entry : manager->GetQueuedPowerups()) {
    // Taken before the catalogue check, so an entry that cannot be drawn still counts towards the
    // price. Entries ending at 5000, 9000 and 7000 give 9000, the moment the whole queue is done.
    furthestTimestamp = std::max(furthestTimestamp, entry.EndTimestamp);
    const PowerupDefinition* definition = manager->GetPowerup(entry.ID);
    if (!definition || !queuedPowerupPrefab) continue;
    PowerupDisplay_Queued& tile = TakeTile(queuedDisplayPool, queuedPowerupPrefab, productionQueueScrollRect);
    tile.Setup(*definition, entry, [self = refAs<PowerupZizerizUI>()](PowerupDisplay& display) {
      if (self) self->OnQueuedPowerupClicked(display);
    });
  }
}

// Draws one tile for each slot that exists at all, not just for the unlocked ones. With 3 slots, 2
// unlocked and 1 record, the tiles are the power-up, an empty slot and a locked slot.
void PowerupZizerizUI::RefreshEquippedPowerups() {
  HideAll(equippedDisplayPool);
  PowerupManager* manager = Manager();
  const int slots = TitleData::powerupData.MaxEquipSlots();
  if (!manager || !equippedPowerupPrefab || slots <= 0) return;
  const std::vector<PlayerPowerupData> equipped = manager->GetEquippedPowerupsData();
  const int unlocked = PlayerProfile::playerPowerupsData.unlockedEquipSlots;
  for (int i = 0; i < slots; ++i) {
    PowerupDisplay_Equipped& tile = TakeTile(equippedDisplayPool, equippedPowerupPrefab, equippedScrollRect);
    // Records are tested before the unlocked count, so an equipped power-up is shown even if its
    // index lies beyond the unlocked slots.
    if (i < static_cast<int>(equipped.size())) {
      const PlayerPowerupData& record = equipped[static_cast<size_t>(i)];
      if (const PowerupDefinition* definition = manager->GetPowerup(record.id)) {
        tile.Setup(*definition, record, [self = refAs<PowerupZizerizUI>()](PowerupDisplay& display) {
          if (self) self->OnEquippedPowerupClicked(display);
        });
      } else {
        // A record the catalogue no longer names takes its slot but offers nothing.
        tile.SetupEmpty({});
      }
    } else if (i < unlocked) {
      tile.SetupEmpty({});
    } else {
      tile.SetupLocked();
    }
  }
}

// Hidden tiles stay in the pool with old contents, so they are filtered out. The pointers belong
// to the pool, and after the next refresh they may show other records.
std::vector<PowerupDisplay*> PowerupZizerizUI::ShownStored() const {
  std::vector<PowerupDisplay*> shown;
  for (const auto& tile : storedDisplayPool) {
    if (tile && tile->isActive) shown.push_back(tile.get());
  }
  return shown;
}

std::vector<PowerupDisplay_Queued*> PowerupZizerizUI::ShownQueued() const {
  std::vector<PowerupDisplay_Queued*> shown;
  for (const auto& tile : queuedDisplayPool) {
    if (tile && tile->isActive) shown.push_back(tile.get());
  }
  return shown;
}

std::vector<PowerupDisplay_Equipped*> PowerupZizerizUI::ShownEquipped() const {
  std::vector<PowerupDisplay_Equipped*> shown;
  for (const auto& tile : equippedDisplayPool) {
    if (tile && tile->isActive) shown.push_back(tile.get());
  }
  return shown;
}

// ---- production

void PowerupZizerizUI::ShowProducePopup(PowerupDisplay& display) {
  // Opens the popup for a tapped produce tile. The definition is fetched again by id, and without
  // one nothing opens.
  PowerupManager* manager = Manager();
  if (!powerupZizerizUIPopup || !manager || !display.HasPowerup()) return;
  const PowerupDefinition* definition = manager->GetPowerup(display.GetPowerup().id);
  if (!definition) return;
  // Only an unlocked produce tile supplies a buy action. For a locked tile, or a display of
  // another type where the cast gives null, the popup gets an empty one.
  auto* produce = dynamic_cast<PowerupDisplay_Produce*>(&display);
  PowerupZizerizUIPopup::BuyAction buy;
  if (produce && produce->IsUnlocked()) {
    buy = [self = refAs<PowerupZizerizUI>()](const PowerupDefinition& powerup) {
      if (self) self->TryEnqueuePowerup(powerup);
    };
  }
  powerupZizerizUIPopup->Setup(*definition, std::move(buy));
}

void PowerupZizerizUI::ShowInfoPopup(PowerupDisplay& display) {
  PowerupManager* manager = Manager();
  if (!powerupZizerizUIPopup || !manager || !display.HasPowerup()) return;
  if (const PowerupDefinition* definition = manager->GetPowerup(display.GetPowerup().id)) {
    powerupZizerizUIPopup->Setup(*definition, {});
  }
}

// Checks run from gunpowder to storage space, and the first that fails tells the player and stops,
// so nothing is sent to the server. If both are short, only the gunpowder is reported.
void PowerupZizerizUI::TryEnqueuePowerup(const Powerup& powerup) {
  PowerupManager* manager = Manager();
  PlayerData* player = PlayerData::Instance();
  if (!manager || !player) return;
  const float cost = static_cast<float>(powerup.gunpowderCost);
  if (player->Gunpowder < cost) {
    engine::Log::Info("Not enough gunpowder available to craft " + powerup.id);
    // Passes on the missing amount, not the price: with a cost of 50 and 30 in hand, the event
    // carries 20. Having exactly the cost is enough.
    GameEvents::OnGunpowderNotEnough.Invoke(cost - player->Gunpowder);
    return;
  }
  if (!manager->HasAvailableStorageSpace()) {
    engine::Log::Info("Not enough storage space to craft " + powerup.id);
    WarningEvents::ShowGenericWarningMessage.Invoke("No storage space available");
    return;
  }
  if (!didAdjustLoadout) {
    Enqueue(powerup.id);
    return;
  }
  // The server must hold the edited loadout before it adds to the storage.
  manager->UpdateLoadoutOnServer([self = refAs<PowerupZizerizUI>(), id = powerup.id] {
    if (!self) return;
    // The flag is cleared only once the update has reported back, so until then closing the panel
    // would still send the loadout. The craft starts from here and therefore cannot overtake it.
    self->didAdjustLoadout = false;
    self->Enqueue(id);
  });
}

void PowerupZizerizUI::Enqueue(const std::string& id) {
  if (PowerupManager* manager = Manager()) {
    manager->CraftPowerup(
        id,
        [self = refAs<PowerupZizerizUI>()] {
          if (self) self->OnSuccessfulEnqueuePowerup();
        },
        {});
  }
}

// The popup closes only after a successful craft; if the craft fails it stays open. The stored
// list is left alone, since the new power-up is still in production.
void PowerupZizerizUI::OnSuccessfulEnqueuePowerup() {
  RefreshStorageDisplay();
  RefreshQueuedPowerups();
  if (powerupZizerizUIPopup) powerupZizerizUIPopup->ClosePopup();
}

// ---- the speed-up of the whole queue

int PowerupZizerizUI::GetSpeedUpAllHCCost() const {
  const int64_t left = furthestTimestamp - MyProfile::ServerNow();
  // With less than a millisecond left the speed-up costs nothing. This also covers an empty queue,
  // where the end time is 0.
  if (left < 1) return 0;
  // Timestamps are in milliseconds while the price works in seconds: 90500 ms left become 90.5.
  const float seconds = static_cast<float>(left) / 1000.0f;
  return SpeedUpPrice(seconds, speedUpFreeTime, speedUpUnitTime, speedUpCostPerUnitTime);
}

// The price falls as time passes, so it is worked out anew every frame while the panel is open.
// During the tutorial's free speed-up this would overwrite the text set by FTUESpeedUpFreeCost,
// hence the flag.
void PowerupZizerizUI::Update() {
  if (IsOpen() && !_showingFTUEFreeText) UpdateSpeedUpPrice();
}

void PowerupZizerizUI::UpdateSpeedUpPrice() {
  if (furthestTimestamp <= 0) {
    if (speedUpCostText) speedUpCostText->text = "0";
    if (speedUpQueueButton) speedUpQueueButton->interactable = false;
    return;
  }
  const int price = GetSpeedUpAllHCCost();
  // A price of zero with something still queued reads "FREE" and the button stays usable, unlike
  // the "0" and disabled button of an empty queue.
  if (speedUpCostText) speedUpCostText->text = price <= 0 ? "FREE" : Utils::FormatN0(price);
  if (speedUpQueueButton) speedUpQueueButton->interactable = true;
}

void PowerupZizerizUI::OnSpeedUpQueueClicked() {
  PowerupManager* manager = Manager();
  PlayerData* player = PlayerData::Instance();
  if (!manager || !player) return;
  // The price is worked out again at the tap instead of being read back from the text, so the
  // amount charged fits the time left at that moment. A balance equal to the price is accepted.
  const int price = GetSpeedUpAllHCCost();
  if (player->HardCurrency < price) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  manager->SpeedUpCraftingPowerups(price, [self = refAs<PowerupZizerizUI>()] {
    if (self) self->RefreshAllDisplays();
  });
}

// ---- tile taps and the loadout

namespace {

// The menu's action on the tile it was opened on, while that tile still shows the same record
// (a refresh in between may have handed the tile to another record).
template <class F>
std::function<void()> OnTile(PowerupDisplay& display, F action) {
  // The record is copied when the menu opens, so the later comparison is with what the player
  // tapped, even if the tile has been set up again. If they differ, the entry does nothing.
  return [tile = display.refAs<PowerupDisplay>(), record = display.GetPlayerPowerupData(), action] {
    if (tile && tile->isActive && SameRecord(tile->GetPlayerPowerupData(), record)) action(*tile);
  };
}

// Falls back to the tile's own object, so the menu always has something to be placed at.
engine::GameObject& PivotOf(PowerupDisplay& display) {
  engine::GameObject* pivot = display.ContextMenuPivot();
  return pivot ? *pivot : display.gameObject();
}

}  // namespace

// Wraps one of the screen's tile operations for the menu. It runs only if the tile still shows the
// same record and the screen still exists.
std::function<void()> PowerupZizerizUI::MenuEntry(PowerupDisplay& display, TileOp op) {
  return OnTile(display, [self = refAs<PowerupZizerizUI>(), op](PowerupDisplay& tile) {
    if (self) (self.get()->*op)(tile);
  });
}

void PowerupZizerizUI::CancelQueued(PowerupDisplay& tile) {
  PowerupManager* manager = Manager();
  if (!manager) return;
  // The lists change only when the manager calls back, so a cancel that does not succeed leaves
  // the tile in place. Refreshing the queue also recomputes the end time the speed-up price rests
  // on.
  manager->CancelPowerup(tile.GetPlayerPowerupData(), [self = refAs<PowerupZizerizUI>()] {
    if (!self) return;
    self->RefreshStorageDisplay();
    self->RefreshQueuedPowerups();
  });
}

void PowerupZizerizUI::OnStoredPowerupClicked(PowerupDisplay& display) {
  if (!powerupDisplayContextMenu) return;
  // The menu's actions have the same type and differ only by position: cancel, info, equip, store
  // and a fifth that is left empty here. Swapping two would compile and run the wrong operation.
  powerupDisplayContextMenu->Setup(PivotOf(display), {}, MenuEntry(display, &PowerupZizerizUI::ShowInfoPopup),
                                   MenuEntry(display, &PowerupZizerizUI::TryEquipPowerup), {}, {});
}

void PowerupZizerizUI::OnQueuedPowerupClicked(PowerupDisplay& display) {
  if (!powerupDisplayContextMenu) return;
  powerupDisplayContextMenu->Setup(PivotOf(display), MenuEntry(display, &PowerupZizerizUI::CancelQueued),
                                   MenuEntry(display, &PowerupZizerizUI::ShowInfoPopup), {}, {}, {});
}

void PowerupZizerizUI::OnEquippedPowerupClicked(PowerupDisplay& display) {
  if (!powerupDisplayContextMenu) return;
  powerupDisplayContextMenu->Setup(PivotOf(display), {}, MenuEntry(display, &PowerupZizerizUI::ShowInfoPopup), {},
                                   MenuEntry(display, &PowerupZizerizUI::TryStorePowerup), {});
}

// Changes the loadout through the manager and redraws at once; nothing goes to the server until
// ClosePanel or the next craft sends it.
void PowerupZizerizUI::TryEquipPowerup(PowerupDisplay& display) {
  if (PowerupManager* manager = Manager()) manager->EquipPowerup(display.GetPlayerPowerupData());
  RefreshStorageDisplay();
  RefreshStoredPowerups();
  RefreshEquippedPowerups();
  // Even when every slot was taken and nothing moved.
  didAdjustLoadout = true;
}

void PowerupZizerizUI::TryStorePowerup(PowerupDisplay& display) {
  PowerupManager* manager = Manager();
  // A refused move leaves both the lists and the edit flag as they were, so it does not cause a
  // server update by itself.
  if (!manager || !manager->StorePowerup(display.GetPlayerPowerupData())) return;
  RefreshStorageDisplay();
  RefreshStoredPowerups();
  RefreshEquippedPowerups();
  didAdjustLoadout = true;
}

// ---- the tutorial's hooks

engine::GameObject* PowerupZizerizUI::GetOpenProductionPanelButton() const { return ObjectOf(openProductionPanelButton); }

// The tutorial uses the first produce tile, so the order of the tiles decides which power-up the
// player is led to.
engine::GameObject* PowerupZizerizUI::GetFTUEPowerupButton() const {
  if (producePowerupButtons.empty() || !producePowerupButtons.front()) return nullptr;
  return ObjectOf(producePowerupButtons.front()->button);
}

// Takes the same route as a tap on that tile, so a locked power-up opens the popup without a buy
// action here too.
void PowerupZizerizUI::OpenFTUEPowerup() {
  if (!producePowerupButtons.empty() && producePowerupButtons.front()) ShowProducePopup(*producePowerupButtons.front());
}

engine::GameObject* PowerupZizerizUI::GetFTUEBuyPowerup() const {
  return powerupZizerizUIPopup ? ObjectOf(powerupZizerizUIPopup->buyButton) : nullptr;
}

void PowerupZizerizUI::FTUEPowerupFreeCost() {
  if (powerupZizerizUIPopup) powerupZizerizUIPopup->SetCurrentPowerupDisplayFreeCost();
}

void PowerupZizerizUI::FTUEEnqueueFreePowerup(Action onSuccesCallback, Action onErrorCallback) {
  PowerupManager* manager = Manager();
  // The free production can be used once. A repeated call reports failure immediately, before this
  // method returns, so the caller must be ready for its callback at that point.
  if (PlayerProfile::tutorialsStatesData.powerupFirstProduction || !manager) {
    engine::Log::Error(kStepDone);
    if (onErrorCallback) onErrorCallback();
    return;
  }
  manager->CraftTutorialPowerup(
      [self = refAs<PowerupZizerizUI>(), onSuccesCallback] {
        // The queue is redrawn and the popup closed before the tutorial moves on, so its next step
        // finds the screen up to date. The tutorial's callback runs even if the screen is gone.
        if (self) self->OnSuccessfulEnqueuePowerup();
        if (onSuccesCallback) onSuccesCallback();
      },
      [onErrorCallback] {
        if (onErrorCallback) onErrorCallback();
      });
}

void PowerupZizerizUI::FTUESpeedUpFreeCost() {
  // Set before the text so that Update leaves "FREE" in place. FTUESpeedUp clears it on success,
  // on failure and on an early refusal; otherwise the real price would never return.
  _showingFTUEFreeText = true;
  if (speedUpCostText) speedUpCostText->text = "FREE";
}

engine::GameObject* PowerupZizerizUI::GetFTUESpeedButton() const { return ObjectOf(speedUpQueueButton); }

// Works like the free production but on the whole queue, with its own flag for the single use.
void PowerupZizerizUI::FTUESpeedUp(Action onSuccesCallback, Action onErrorCallback) {
  PowerupManager* manager = Manager();
  if (PlayerProfile::tutorialsStatesData.powerupFirstSpeedUp || !manager) {
    engine::Log::Error(kStepDone);
    _showingFTUEFreeText = false;
    if (onErrorCallback) onErrorCallback();
    return;
  }
  const auto self = refAs<PowerupZizerizUI>();
  manager->SpeedUpCraftingTutorialPowerups(
      [self, onSuccesCallback] {
        if (self) {
          // The lists are rebuilt before the tutorial's callback, because its next steps look for
          // the tile of the power-up that has just been finished.
          self->RefreshAllDisplays();
          self->_showingFTUEFreeText = false;
        }
        if (onSuccesCallback) onSuccesCallback();
      },
      [self, onErrorCallback] {
        if (self) self->_showingFTUEFreeText = false;
        if (onErrorCallback) onErrorCallback();
      });
}

PowerupDisplay* PowerupZizerizUI::GetFTUEStoredPowerupToEquip() const {
  // A hidden tile still holds a record it no longer shows; equipping that would duplicate it.
  if (storedDisplayPool.empty() || !storedDisplayPool.front() || !storedDisplayPool.front()->isActive) return nullptr;
  // The front tile shows the first stored record that is ready and known to the catalogue, because
  // a refresh fills the pool from the front.
  return storedDisplayPool.front().get();
}

engine::GameObject* PowerupZizerizUI::GetFTUEStoredPowerupToEquipButton() const {
  PowerupDisplay* tile = GetFTUEStoredPowerupToEquip();
  return tile ? ObjectOf(tile->button) : nullptr;
}

// Opens the context menu exactly as a tap on the tile would, which has to happen before the equip
// button can serve as a spotlight target.
void PowerupZizerizUI::FTUEShowStoredContext() {
  if (PowerupDisplay* tile = GetFTUEStoredPowerupToEquip()) OnStoredPowerupClicked(*tile);
}

engine::GameObject* PowerupZizerizUI::GetFTUEEquipButton() const {
  return powerupDisplayContextMenu ? powerupDisplayContextMenu->GetAddButton() : nullptr;
}

void PowerupZizerizUI::FTUEEquipStoredPowerup() {
  // Equips through the normal path, which marks the loadout as edited, so it reaches the server
  // when the panel closes. Without a tile nothing is equipped, but the production panel is still
  // closed.
  if (PowerupDisplay* tile = GetFTUEStoredPowerupToEquip()) TryEquipPowerup(*tile);
  CloseProductionPanel();
}

}  // namespace burrow
