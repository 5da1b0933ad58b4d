/*
 * Asks the player to confirm dropping or disassembling a list of items. A request arrives through
 * the OnTryingDropItem event and goes to Setup, which stores the ids and both callbacks, fills
 * pooled tiles, adds up blueprints by rarity, sorts the tiles and opens the canvas. Confirm and
 * cancel each run their callback first and then close, which hides tiles and displays and clears
 * the ids. That hiding is what makes the pool usable again, because an inactive object is how a
 * free tile or display is recognised.
 */
#include "items/inventory/PopupConfirmDropMultipleItems.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryWidgets.h"

namespace burrow {

namespace {
constexpr int kLowestRarity = static_cast<int>(ItemData::ItemRarity::COMMON);
constexpr int kHighestRarity = static_cast<int>(ItemData::ItemRarity::LEGENDARY);
// A relic gives ten legendary blueprints.
constexpr int kRelicBlueprints = 10;

bool Crafting() { return TitleData::craftingData.IsFeatureAvailable(); }

// Replaces the first "{0}" with the count, so a count of 3 puts "3" there; a format without the
// marker comes back unchanged.
std::string WithCount(const char* format, size_t count) {
  std::string text = format;
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(count));
  return text;
}
}  // namespace

void PopupConfirmDropMultipleItems::Awake() {
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
  // Tiles and displays start hidden, since TakeTile and Setup treat visible ones as taken.
  ResetView();
  GameEvents::OnTryingDropItem.Add(this, &PopupConfirmDropMultipleItems::TryingDropItem);
  if (engine::ui::Button* button = _btnDropAll.get()) {
    _dropAllListener = button->onClick.AddListener([this] { ConfirmDropAll(); });
  }
  for (const auto& button : cancelButtons) {
    if (!button) {
      engine::Log::Warning("Null button assigned");
      continue;
    }
    _cancelListeners.emplace_back(button, button->onClick.AddListener([this] { CancelDrop(); }));
  }
}

void PopupConfirmDropMultipleItems::OnDestroy() {
  GameEvents::OnTryingDropItem.Remove(this, &PopupConfirmDropMultipleItems::TryingDropItem);
  if (engine::ui::Button* button = _btnDropAll.get()) button->onClick.RemoveListener(_dropAllListener);
  for (const auto& [button, id] : _cancelListeners) {
    if (button) button->onClick.RemoveListener(id);
  }
  _cancelListeners.clear();
}

void PopupConfirmDropMultipleItems::TryingDropItem(std::vector<std::string>& ids, ConfirmAction onConfirm,
                                                   std::function<void()> cancel) {
  Setup(ids, std::move(onConfirm), std::move(cancel));
}

// Returns the first hidden tile, or makes one from the prefab and adds it to the pool. The tile
// comes back active, so the next call passes over it. Null means the prefab gave no InventoryItem,
// and callers must cope with that.
InventoryItem* PopupConfirmDropMultipleItems::TakeTile() {
  for (const auto& tile : inventoryItems) {
    if (tile && !tile->gameObject().activeSelf()) {
      tile->gameObject().SetActive(true);
      return tile.get();
    }
  }
  engine::GameObject* made = engine().Instantiate(itemSlotPrefab);
  InventoryItem* tile = made ? made->GetComponent<InventoryItem>() : nullptr;
  if (!tile) {
    engine::Log::Error("The drop confirmation has no tile template '" + itemSlotPrefab + "'");
    return nullptr;
  }
  if (engine::GameObject* content = _content.get()) made->SetParent(content);
  made->SetActive(true);
  inventoryItems.push_back(tile->refAs<InventoryItem>());
  return tile;
}

// Expects the previous request to have been closed, because tiles and displays that are still
// visible are not reused here.
void PopupConfirmDropMultipleItems::Setup(const std::vector<std::string>& ids, ConfirmAction onConfirm,
                                          std::function<void()> cancel) {
  dropItemIds = ids;  // the caller's list may change later
  onConfirmDropAll = std::move(onConfirm);
  onCancel = std::move(cancel);
  const bool crafting = Crafting();

  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  // Indexed by the rarity's own number, hence sized to LEGENDARY plus one. RELIC gets no slot, as
  // its yield is counted under LEGENDARY.
  std::array<int, kHighestRarity + 1> blueprints{};
  for (const std::string& id : dropItemIds) {
    // Without a manager, or for an id with no item data, a tile is still filled, but the item adds
    // no blueprints.
    const profile::PlayerItem record = items ? items->GetPlayerItemByInstanceId(id) : profile::PlayerItem{};
    const std::optional<ItemData> data = items ? items->GetItemDataByInstanceId(id) : std::nullopt;
    InventoryItem* tile = TakeTile();
    if (tile) {
      tile->Unlocked();
      tile->LoadData(record.instanceId, data, true, 0);
      tile->Show(data, false);
      tile->set_IsAvailable(true);
    }
    if (!crafting || !data) continue;
    const int rarity = static_cast<int>(data->Rarity);
    if (data->Rarity == ItemData::ItemRarity::RELIC) {
      // Two relics and one legendary item come to 10 + 10 + 1 = 21 legendary blueprints.
      blueprints[kHighestRarity] += kRelicBlueprints;
    } else if (rarity >= kLowestRarity && rarity <= kHighestRarity) {
      // An item without a rarity gives nothing, as on the server.
      blueprints[static_cast<size_t>(rarity)] += 1;
    }
  }

  if (crafting) {
    for (int rarity = kLowestRarity; rarity <= kHighestRarity; ++rarity) {
      // Walking upwards from COMMON hands out the displays in ascending rarity; rarities with a
      // zero total use none.
      const int total = blueprints[static_cast<size_t>(rarity)];
      if (total <= 0) continue;
      const auto free = std::find_if(blueprintDisplays.begin(), blueprintDisplays.end(), [](const auto& display) {
        return display && !display->gameObject().activeSelf();
      });
      if (free == blueprintDisplays.end()) {
        engine::Log::Error("Too many blueprint slots requested!");
        continue;
      }
      (*free)->gameObject().SetActive(true);
      (*free)->Setup(static_cast<ItemData::ItemRarity>(rarity), total);
    }
  }

  // Highest level first, then highest rarity, then weapons before outfits.
  std::stable_sort(inventoryItems.begin(), inventoryItems.end(), [](const auto& a, const auto& b) {
    // A tile without data is compared as a default ItemData. Hidden tiles are sorted too, and
    // stability keeps equal items in their pool order.
    const ItemData none;
    const ItemData& x = a && a->Data() ? *a->Data() : none;
    const ItemData& y = b && b->Data() ? *b->Data() : none;
    if (x.LevelTrainingRequired != y.LevelTrainingRequired) return x.LevelTrainingRequired > y.LevelTrainingRequired;
    if (x.Rarity != y.Rarity) return x.Rarity > y.Rarity;
    return x.Type < y.Type;
  });
  // Going backwards and moving each tile to the front leaves the siblings in list order: for A, B,
  // C the steps give C, then B C, then A B C.
  for (auto it = inventoryItems.rbegin(); it != inventoryItems.rend(); ++it) {
    if (*it) (*it)->gameObject().SetAsFirstSibling();
  }
  // Counts visible tiles only, so the positions handed to _placeTile run from 0 without gaps.
  int shown = 0;
  for (const auto& tile : inventoryItems) {
    if (!tile || !tile->gameObject().activeSelf()) continue;
    if (_placeTile) _placeTile(*tile, shown);
    ++shown;
  }

  if (engine::ui::Text* message = _txtMessage.get()) {
    // The number is that of the requested ids, including those whose tile or data could not be
    // found.
    message->text = WithCount(crafting ? confirmDisassembleItemsFormat : confirmDropItemsFormat, dropItemIds.size());
  }
  if (engine::ui::ScrollRect* scroll = _scroll.get()) scroll->set_normalizedPosition({0, 0});
  OpenPopup();
}

void PopupConfirmDropMultipleItems::OpenPopup() {
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(true);
  const bool crafting = Crafting();
  if (engine::ui::Text* title = _txtTitle.get()) title->text = crafting ? disassembleTitle : dropTitle;
  if (engine::GameObject* panel = _blueprintPanel.get()) panel->SetActive(crafting);
}

void PopupConfirmDropMultipleItems::ConfirmDropAll() {
  // The switch is read at the moment of the press, and that value is what the action receives.
  const bool grantBlueprints = Crafting();
  // The action may open another request: keep this one's ids apart.
  std::vector<std::string> ids = dropItemIds;
  // The action gets a modifiable list, and changes to it stay in this local copy. It runs before
  // ClosePopup, which would clear the stored ids.
  if (onConfirmDropAll) onConfirmDropAll(ids, grantBlueprints);
  ClosePopup();
}

void PopupConfirmDropMultipleItems::CancelDrop() {
  if (onCancel) onCancel();
  ClosePopup();
}

void PopupConfirmDropMultipleItems::ClosePopup() {
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
  ResetView();
}

// Hides pool members without destroying them, so the next request can take them again. The
// callbacks are left in place until Setup replaces them.
void PopupConfirmDropMultipleItems::ResetView() {
  for (const auto& tile : inventoryItems) {
    if (tile) tile->gameObject().SetActive(false);
  }
  for (const auto& display : blueprintDisplays) {
    if (display) display->gameObject().SetActive(false);
  }
  dropItemIds.clear();
}

}  // namespace burrow
