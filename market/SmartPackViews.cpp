/*
 * Shows the player's timed packs in a pop-up, a market slot and a bar of HUD buttons. The pop-up
 * and the slot join the catalog's pack, found by id, with the profile's activePacks entry that
 * holds its state and expiration; a HUD button needs the entry alone. Each of these views stores
 * the expiration, compares it with the server clock in Update and hides when no time is left.
 * Pressing a HUD button hands its pack id to the manager given through Init, while purchases go
 * from the pop-up or the slot to Purchaser.
 */
#include "market/SmartPackViews.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backend/records/CatalogRecords.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/Utils.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "market/Purchaser.h"
#include "market/SmartPacksManager.h"
#include "market/UIOfferImageManager.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

using Icon = CConstants::IconsType;

// A missing catalog and an unknown id end the same way: an error is logged and null is returned,
// so callers must test the result.
std::shared_ptr<const catalog::SmartPack> FindPack(const std::string& id) {
  const Catalog* catalog = Catalog::Instance();
  std::shared_ptr<const catalog::SmartPack> pack = catalog ? catalog->GetSmartPack(id) : nullptr;
  if (!pack) engine::Log::Error("The smart pack " + id + " is not in the catalog");
  return pack;
}

// The profile's entry of that pack, whatever its state.
const ActivePacks* FindEntry(const std::string& id) {
  // The result points into the profile's own list, so it must not be kept across changes to that
  // list; callers here copy the expiration at once.
  for (const ActivePacks& entry : PlayerProfile::smartPacksData.activePacks) {
    if (entry.pack_id == id) return &entry;
  }
  return nullptr;
}

// The extra percentage in its shortest form: 50 gives "50", 12.5 gives "12.5".
std::string ExtraText(float extra) {
  char buffer[32];
  // to_chars writes no terminating zero, so the string is built from the range that ends at
  // result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, extra);
  return std::string(buffer, result.ptr) + "%\nextra";
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// Milliseconds left on the server clock; none while there is no profile service.
std::optional<int64_t> Remaining(int64_t expiration) {
  const MyProfile* profile = MyProfile::Instance();
  if (!profile) return std::nullopt;
  // Zero or less means the pack has run out, which callers treat differently from no value: the
  // first hides the view, the second leaves it as it is.
  return expiration - profile->playfabTimestamp();
}

UIOfferImageManager* Images() { return UIOfferImageManager::Instance(); }

// The countdown is read every frame; its text is written only when its second turns.
void ShowCountdown(const engine::Ref<engine::ui::Text>& text, const char* prefix, int64_t remaining,
                   int64_t& shownSecond) {
  // Both 61999 and 61000 give second 61, so the text is written once for them. The text depends
  // only on this second and a fixed prefix, so shownSecond needs no reset when a view changes
  // packs. Its start value of -1 makes the first countdown text appear.
  const int64_t second = remaining / 1000;
  if (second == shownSecond) return;
  shownSecond = second;
  SetText(text, prefix + SmartPackCountdown(remaining));
}

}  // namespace

// ---- helpers

void FillSmartPackSlots(const catalog::SmartPack& pack, const std::vector<engine::Ref<SmartPackItem>>& slots,
                        IconsManagerData* icons) {
  // Every slot is switched off first, or a pack with fewer rewards would leave the previous pack's
  // last ones on screen.
  for (const auto& slot : slots) {
    if (slot) slot->gameObject().SetActive(false);
  }
  // The next free slot, shared by the amounts and the items below so that they fill one continuous
  // row.
  size_t index = 0;
  bool overflowLogged = false;
  const auto place = [&](const engine::ui::SpriteRef& sprite, const std::string& text) {
    if (index >= slots.size()) {
      if (!overflowLogged) {
        engine::Log::Error("There are more rewards than pack slot items to show. Pack: " + pack.id +
                           ", slots: " + std::to_string(slots.size()));
        overflowLogged = true;
      }
      return false;
    }
    SmartPackItem* slot = slots[index].get();
    ++index;
    // An unset slot reference still uses up its position: the reward meant for it is not drawn,
    // and the next one goes to the following slot.
    if (!slot) return true;
    if (slot->Icon()) slot->Icon()->sprite = sprite;
    if (slot->Amount()) slot->Amount()->text = text;
    slot->gameObject().SetActive(true);
    return true;
  };
  const auto icon = [icons](Icon type) { return icons ? icons->GetIconByType(type) : nullptr; };
  const catalog::SmartPackCustomData& data = pack.CustomData;
  if (pack.hcAmount > 0) place(icon(Icon::HC_REWARD), "x" + std::to_string(pack.hcAmount));
  if (data.scAmount > 0) place(icon(Icon::MONEY_REWARD), "x" + std::to_string(data.scAmount));
  if (data.assistantTime > 0) {
    // The time is in milliseconds and whole days are shown: 259200000 gives "x3 days", and
    // 100000000 gives "x1 days".
    place(icon(Icon::ASSISTANT_ICON), "x" + std::to_string(data.assistantTime / 86400000) + " days");
  }
  if (data.foodAmount > 0) place(icon(Icon::FOOD_REWARD), "x" + std::to_string(data.foodAmount));
  // Shows the number of entries in the list of units.
  if (!data.units.empty()) place(icon(Icon::UNIT_REWARD), "x" + std::to_string(data.units.size()));
  // The flag is set only when a reward found no slot. With four slots, five rewards stop here,
  // while four rewards fill the row exactly and go on to the items, where the index is tested
  // again.
  if (overflowLogged) return;

  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  for (size_t i = 0; i < data.items.size(); ++i) {
    const catalog::SmartPackItem& item = data.items[i];
    if (item.amount <= 0) continue;
    const bool cloth = item.itemClass == "cloth";
    // Skipped items, whether by amount, class or missing item data, take no slot, so no gap
    // appears between the ones shown.
    if (!cloth && item.itemClass != "weapon") continue;
    const ItemData* itemData = items ? items->GetItemDataFromCatalog(item.id) : nullptr;
    if (!itemData) continue;
    // A slot is taken only when there is one: the rewards above may have filled them all.
    if (index >= slots.size()) {
      engine::Log::Error("There are more items than pack slot items to show. Total amount: " +
                         std::to_string(data.items.size()) + ", index reached: " + std::to_string(i) +
                         ". Last item processed: " + itemData->ID);
      return;
    }
    // An item's caption is its kind, not its amount.
    place(std::make_shared<const engine::Sprite>(engine::Sprite{itemData->IconName()}), cloth ? "Armor" : "Weapon");
    // Reports entries left over once the row is full. If the list's last entry took the last slot,
    // i + 1 equals the list's size and nothing is logged.
    if (index >= slots.size() && i + 1 < data.items.size()) {
      engine::Log::Error("There are more items than pack slot items to show. Total amount: " +
                         std::to_string(data.items.size()) + ", index reached: " + std::to_string(i) +
                         ". Last item processed: " + itemData->ID);
      return;
    }
  }
}

std::string SmartPackCountdown(int64_t milliseconds) {
  // Negative time counts as zero and part seconds are dropped. Hours are not wrapped into days:
  // 90061000 ms is 90061 seconds, shown as "25:01:01".
  const int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buffer;
}

std::string SmartPackPrice(const std::string& id, int catalogPrice) {
  if (std::optional<std::string> price = Purchaser::Instance().GetItemLocalizedPrice(id)) return *price;
  // Single precision, as the catalog's price is shown everywhere else.
  return Utils::GetFormattedNumber(static_cast<double>(static_cast<float>(catalogPrice) * 0.01f));
}

// ---- the pop-up

void SmartPackPopup::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
}

// The canvas decides whether the pop-up counts as shown, not the game object's active state.
// Without a canvas this is false, and Update then does nothing.
bool SmartPackPopup::visible() const { return _canvas && _canvas->enabled(); }

// The canvas is enabled only after the pack, its profile entry and its image have all been found.
// A false result leaves the canvas as it was, but _currenctPackID has already changed, and so have
// the texts if the catalog knew the pack.
bool SmartPackPopup::ShowSmartPack(const std::string& aCurrenctPackID) {
  _currenctPackID = aCurrenctPackID;
  const auto pack = FindPack(aCurrenctPackID);
  if (!pack) return false;
  SetText(_txtTitle, pack->name);
  SetText(_txtLabel, pack->CustomData.labelText);
  SetText(_txtDescription, pack->description);
  SetText(_txtExtra, ExtraText(pack->CustomData.extra));
  SetText(_txtNewPrice, SmartPackPrice(aCurrenctPackID, pack->price));
  const std::string former =
      Purchaser::Instance().GetItemLocalizedFakePrice(aCurrenctPackID, pack->CustomData.discountPercentage);
  SetText(_txtOldPrice, former);
  // No former price (store down): no struck line either.
  if (_txtOldPrice) _txtOldPrice->gameObject().SetActive(!former.empty());
  const ActivePacks* entry = FindEntry(aCurrenctPackID);
  if (!entry) return false;
  _expirationTimeStamp = entry->expiration;
  UIOfferImageManager* images = Images();
  engine::TextureRef image = images ? images->GetImage(aCurrenctPackID) : nullptr;
  if (!image) return false;
  if (_imgBackground) _imgBackground->texture = std::move(image);
  FillSmartPackSlots(*pack, _packItems, _iconsManagerData.get());
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_canvas) _canvas->set_enabled(true);
  return true;
}

// The entry's state is checked again at the press, since it may have changed while the pop-up was
// open. A pack that is no longer active closes the pop-up; a started purchase returns early and
// leaves it open.
void SmartPackPopup::BuyPackButtonPressed() {
  for (const ActivePacks& entry : PlayerProfile::smartPacksData.activePacks) {
    if (entry.state == SmartPacksManager::PACK_STATE_ACTIVE && entry.pack_id == _currenctPackID) {
      PlaySceneSfx(Sfx::CLAIM_REWARDS);
      engine::Log::Info("BUY PACK: " + _currenctPackID);
      Purchaser::Instance().BuyProductID(_currenctPackID);
      return;
    }
  }
  Close();
}

// The canvas goes off before the event is sent, so a listener that asks visible() gets false.
void SmartPackPopup::Close() {
  if (_canvas) _canvas->set_enabled(false);
  GameEvents::OnClosePopup.Invoke(_popupID);
}

void SmartPackPopup::HideAllSlotItems() {
  for (const auto& slot : _packItems) {
    if (slot) slot->gameObject().SetActive(false);
  }
}

void SmartPackPopup::Update() {
  // This also guarantees that _canvas is set for the expiry branch below.
  if (!visible()) return;
  const std::optional<int64_t> remaining = Remaining(_expirationTimeStamp);
  if (!remaining) return;
  // Hidden without the close event: the bar is not rebuilt at this moment.
  if (*remaining <= 0) {
    _canvas->set_enabled(false);
    return;
  }
  ShowCountdown(_txtTimeLeftText, "Time left ", *remaining, _shownSecond);
}

// ---- the market's offer slot

bool MarketSmartPackSlot::ShowSmartPack() {
  const SmartPackData& data = PlayerProfile::smartPacksData;
  // An index of -1 means no offer and is not an error. Any other index outside the list is logged,
  // such as 2 when there are two packs.
  if (data.marketPackIndex == -1) return false;
  if (data.marketPackIndex < 0 || static_cast<size_t>(data.marketPackIndex) >= data.activePacks.size()) {
    engine::Log::Error("The market's smart pack index " + std::to_string(data.marketPackIndex) +
                       " is outside the active packs (" + std::to_string(data.activePacks.size()) + ")");
    return false;
  }
  _currenctPackID = data.activePacks[static_cast<size_t>(data.marketPackIndex)].pack_id;
  const auto pack = FindPack(_currenctPackID);
  if (!pack) return false;
  SetText(_txtExtra, ExtraText(pack->CustomData.extra));
  SetText(_txtNewPrice, SmartPackPrice(_currenctPackID, pack->price));
  const ActivePacks* entry = FindEntry(_currenctPackID);
  if (!entry) return false;
  _expirationTimeStamp = entry->expiration;
  UIOfferImageManager* images = Images();
  engine::TextureRef image = images ? images->GetImage2(_currenctPackID) : nullptr;
  if (!image) return false;
  if (_imgBackground) _imgBackground->texture = std::move(image);
  FillSmartPackSlots(*pack, _packItems, _iconsManagerData.get());
  return true;
}

void MarketSmartPackSlot::BuyPackButtonPressed() {
  // Only the first offer on sale is the slot's to sell.
  for (const ActivePacks& entry : PlayerProfile::smartPacksData.activePacks) {
    // The first active entry decides. If the list holds an inactive pack and then two active ones,
    // a slot showing the second pack buys it, while a slot showing the third leaves the loop and
    // is switched off.
    if (entry.state != SmartPacksManager::PACK_STATE_ACTIVE) continue;
    if (entry.pack_id != _currenctPackID) break;
    PlaySceneSfx(Sfx::CLAIM_REWARDS);
    engine::Log::Info("BUY PACK: " + _currenctPackID);
    Purchaser::Instance().BuyProductID(_currenctPackID);
    return;
  }
  DisableSlotOffer();
}

// Switches off the parent object, so everything else under that parent disappears with the slot.
// ShowSmartPack does not switch it back on.
void MarketSmartPackSlot::DisableSlotOffer() {
  if (engine::GameObject* list = gameObject().parent()) list->SetActive(false);
}

void MarketSmartPackSlot::HideAllSlotItems() {
  for (const auto& slot : _packItems) {
    if (slot) slot->gameObject().SetActive(false);
  }
}

void MarketSmartPackSlot::Update() {
  // Before a pack has been picked _expirationTimeStamp is 0, which would read as expired and
  // switch off the parent.
  if (_currenctPackID.empty()) return;
  const std::optional<int64_t> remaining = Remaining(_expirationTimeStamp);
  if (!remaining) return;
  if (*remaining <= 0) {
    DisableSlotOffer();
    return;
  }
  ShowCountdown(_txtTimeLeftText, "Time left ", *remaining, _shownSecond);
}

// ---- the HUD buttons

void SmartPackButton::Init(SmartPacksManager* manager) {
  // A null manager clears the reference; a press then only plays the sound.
  _manager = manager ? manager->refAs<SmartPacksManager>() : engine::Ref<SmartPacksManager>();
}

// On false the button already holds the new id but keeps its old picture and expiration, so it
// must stay inactive. CheckPacks does that and offers the same button to the next pack.
bool SmartPackButton::SetButton(const ActivePacks& pack) {
  _packID = pack.pack_id;
  UIOfferImageManager* images = Images();
  engine::TextureRef icon = images ? images->GetButtonIcon(pack.pack_id) : nullptr;
  if (!icon) return false;
  if (_buttonImage) _buttonImage->texture = std::move(icon);
  _expirationTimeStamp = pack.expiration;
  return true;
}

void SmartPackButton::ButtonPressed() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (SmartPacksManager* manager = _manager.get()) manager->ShowSmartPack(_packID, true);
}

void SmartPackButton::Update() {
  const std::optional<int64_t> remaining = Remaining(_expirationTimeStamp);
  if (!remaining) return;
  // An expired button hides only itself; the others keep their places until CheckPacks next
  // assigns them.
  if (*remaining <= 0) {
    gameObject().SetActive(false);
    return;
  }
  ShowCountdown(_txtTimeLeft, "", *remaining, _shownSecond);
}

// ---- the HUD bar

void SmartPackButtons::Awake() {
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) _canvasGroup = group->refAs<engine::ui::CanvasGroup>();
  // These events outlive the bar, so each handler added here must be removed in OnDestroy, or a
  // later event would call into a destroyed object.
  InventoryManager::OnOpen.Add(this, &SmartPackButtons::OpenInventory);
  InventoryManager::OnClose.Add(this, &SmartPackButtons::CloseInventory);
  GameEvents::OnScreenHasChanged.Add(this, &SmartPackButtons::ScreenHasChanged);
}

void SmartPackButtons::OnDestroy() {
  InventoryManager::OnOpen.Remove(this, &SmartPackButtons::OpenInventory);
  InventoryManager::OnClose.Remove(this, &SmartPackButtons::CloseInventory);
  GameEvents::OnScreenHasChanged.Remove(this, &SmartPackButtons::ScreenHasChanged);
}

void SmartPackButtons::Init(SmartPacksManager* manager) {
  // The buttons receive the manager before CheckPacks makes any of them visible, so a press can
  // reach it from the start.
  for (const auto& button : _buttons) {
    if (button) button->Init(manager);
  }
  CheckPacks();
}

// Rebuilds the bar from the profile's list. A button is used up only when its pack has an icon, so
// packs without one leave no gap: with two buttons and three active packs, the second lacking an
// icon, the first and third packs are shown.
void SmartPackButtons::CheckPacks() {
  DisableAllButtons();
  size_t next = 0;
  for (const ActivePacks& entry : PlayerProfile::smartPacksData.activePacks) {
    if (entry.state != SmartPacksManager::PACK_STATE_ACTIVE) continue;
    if (next >= _buttons.size()) {
      // Only as many packs as buttons are shown; one that would show needs a button.
      UIOfferImageManager* images = Images();
      if (images && images->GetButtonIcon(entry.pack_id)) {
        engine::Log::Error("There are more active packs than pack buttons to show. Buttons: " +
                           std::to_string(_buttons.size()) + ". Pack left out: " + entry.pack_id);
        return;
      }
      continue;
    }
    SmartPackButton* button = _buttons[next].get();
    // An unset button reference is stepped over, and the same pack is not retried on the next
    // button.
    if (!button) {
      ++next;
      continue;
    }
    if (button->SetButton(entry)) {
      button->gameObject().SetActive(true);
      ++next;
    }
  }
}

void SmartPackButtons::ShowContent() {
  // A screen change can arrive while the inventory is open; the bar must stay hidden until
  // CloseInventory.
  if (_inventoryIsOpen) return;
  if (_canvasGroup) {
    _canvasGroup->alpha = 1;
    _canvasGroup->interactable = true;
  }
  // HideContent switched the buttons off, so they have to be assigned again. This also picks up
  // changes made to the active packs in the meantime.
  CheckPacks();
}

void SmartPackButtons::HideContent() {
  if (_canvasGroup) {
    _canvasGroup->alpha = 0;
    _canvasGroup->interactable = false;
  }
  // Needed besides the transparency: it hides the buttons even when there is no canvas group.
  DisableAllButtons();
}

void SmartPackButtons::DisableAllButtons() {
  for (const auto& button : _buttons) {
    if (button) button->gameObject().SetActive(false);
  }
}

void SmartPackButtons::OpenInventory() {
  _inventoryIsOpen = true;
  HideContent();
}

void SmartPackButtons::CloseInventory() {
  // The flag must be cleared first, because ShowContent returns at once while it is set.
  _inventoryIsOpen = false;
  ShowContent();
}

void SmartPackButtons::ScreenHasChanged(ScreenType screen) {
  if (screen == ScreenType::BATTLE) {
    HideContent();
  } else {
    ShowContent();
  }
}

}  // namespace burrow
