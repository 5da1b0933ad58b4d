/*
 * Fills and opens the leaderboard panel and decides when its open button may show. OpenLeaderboard
 * asks PVPManager for two lists, and the reply goes to Setup, which trims the rows around the
 * player, gives each row an object and works out its rank change. Setup reads the stored history
 * before it places a row and stores the new rows afterwards, so a fill is compared with the one
 * before it. The open button depends on flags kept by the handlers from Subscribe, which
 * ShowLeaderboardButton checks anew at each call. Whether the panel is open or loading is held in
 * the animator's bools.
 */
#include "pvp/PvpLeaderboardUI.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "items/crates/FragmentsManager.h"
#include "items/inventory/InventoryManager.h"
#include "player/PlayerData.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpLeaderboardEntryController.h"
#include "ui/services/SoundFxManager.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/powerups/PopupPowerupLab.h"
#include "workshops/powerups/PowerupZizerizUI.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "world/missions/MissionsManager.h"

namespace burrow {

namespace {

constexpr const char* kClassName = "PvpLeaderboardUI: ";

// Moves the object last among its parent's children, keeping its place in the layout.
void MoveLast(engine::GameObject& o) {
  // Held in a local because the object has no parent between the two calls. The order among the
  // children matters: StackRows lays the rows out in it.
  engine::GameObject* parent = o.parent();
  if (!parent || parent->children().back() == &o) return;
  o.SetParent(nullptr);
  o.SetParent(parent);
}

void MoveInto(engine::GameObject& o, engine::GameObject& container) {
  if (o.parent() != &container) o.SetParent(&container);
}

}  // namespace

// ---- the stored history

const pvp::PlayerLeaderboardEntry* PvpLeaderboardUI::HistoricalLeaderboard::Find(const std::string& id) {
  // The index is not part of the stored record, so a freshly parsed history arrives without one
  // and builds it at the first search.
  if (lookup_.empty()) {
    // Stored lists may differ in length; the surplus is ignored, which keeps each index valid in
    // values. Of a repeated key the first entry counts, as emplace does not overwrite.
    const size_t n = std::min(keys.size(), values.size());
    for (size_t i = 0; i < n; ++i) lookup_.emplace(keys[i], i);
  }
  const auto it = lookup_.find(id);
  // The pointer leads into values and is good only until the lists are next replaced.
  return it == lookup_.end() ? nullptr : &values[it->second];
}

void PvpLeaderboardUI::HistoricalLeaderboard::SetEntries(const std::vector<pvp::PlayerLeaderboardEntry>& entries) {
  keys.clear();
  values.clear();
  for (const auto& e : entries) {
    keys.push_back(e.PlayFabId);
    values.push_back(e);
  }
  // The old index would lead to places in the lists just replaced; the next Find builds a new one.
  lookup_.clear();
}

// ---- life

void PvpLeaderboardUI::Awake() {
  if (engine::Animator* animator = leaderboardAnimator.get()) animator->SetBool(kIsOpen, false);
  const engine::Ref<PvpLeaderboardUI> self = refAs<PvpLeaderboardUI>();
  const auto wire = [&self](const engine::Ref<engine::ui::Button>& button, void (PvpLeaderboardUI::*action)()) -> uint64_t {
    engine::ui::Button* b = button.get();
    // 0 stands for "no listener", which OnDestroy tests before it removes one.
    if (!b) return 0;
    // The listener holds a Ref and tests it at the click, so a click that arrives after the panel
    // is gone does nothing.
    return b->onClick.AddListener([self, action] {
      if (!self) return;
      PlaySceneSfx(Sfx::GENERIC_BUTTON);
      (self.get()->*action)();
    });
  };
  _backListener = wire(backButton, &PvpLeaderboardUI::ClosePanel);
  _goToPvpListener = wire(goToPvPButton, &PvpLeaderboardUI::GoToPvp);
  // The button starts hidden and waits for an event to show it. The points come from the profile
  // until OnClientPvpDataUpdated brings newer ones.
  HideLeaderboardButton();
  SetPoints(PlayerProfile::pvpPlayerData.pvpPoints);
  Subscribe(true);
}

void PvpLeaderboardUI::OnDestroy() {
  Subscribe(false);
  const auto unwire = [](const engine::Ref<engine::ui::Button>& button, uint64_t& id) {
    if (engine::ui::Button* b = button.get(); b && id) b->onClick.RemoveListener(id);
    id = 0;
  };
  unwire(backButton, _backListener);
  unwire(goToPvPButton, _goToPvpListener);
}

void PvpLeaderboardUI::Subscribe(bool add) {
  // Every handler is filed under this object, so that one call takes exactly these away.
  const auto flag = [this, add](auto& event, bool PvpLeaderboardUI::*field, bool set) {
    // On removal the same list of calls below runs with field and value unused, so the line that
    // adds a handler also takes it away.
    if (!add) {
      event.RemoveAll(this);
      return;
    }
    event.Add(this, [this, field, set](auto&&...) {
      // Written before the button is touched, because ShowLeaderboardButton reads the field.
      // Closing one pop-up thus brings the button back only if no other flag is still set.
      this->*field = set;
      if (set) {
        HideLeaderboardButton();
      } else {
        ShowLeaderboardButton();
      }
    });
  };
  using U = PvpLeaderboardUI;
  // Several events may share a field: the pre-battle pop-up has one opening and two closings. A
  // field is a bool and not a count, so a single closing clears it however many openings came
  // before.
  flag(GameEvents::OnOpenPreBattlePopup, &U::isPreBattlePopupOpen, true);
  flag(GameEvents::OnClosePreBattlePopup, &U::isPreBattlePopupOpen, false);
  flag(GameEvents::OnPreBattleCancel, &U::isPreBattlePopupOpen, false);
  flag(InventoryManager::OnOpen, &U::isInventoryOpen, true);
  flag(InventoryManager::OnClose, &U::isInventoryOpen, false);
  // Either option opens the same room panel as far as the button is concerned, and any of the
  // three closings below ends it.
  flag(GameEvents::OnZizerizInfoOptionSelected, &U::isRoomPanelOpen, true);
  flag(GameEvents::OnZizerizUpgradeOptionSelected, &U::isRoomPanelOpen, true);
  flag(GameEvents::OnZizerizInformationOptionClosed, &U::isRoomPanelOpen, false);
  flag(GameEvents::OnZizerizUpgradeOptionClosed, &U::isRoomPanelOpen, false);
  flag(GameEvents::OnCloseZizerizModuleSelection, &U::isRoomPanelOpen, false);
  flag(GameEvents::OnOpenMarket, &U::isMarketOpen, true);
  flag(GameEvents::OnCloseMarket, &U::isMarketOpen, false);
  flag(GameEvents::OnCloseMarketFromOutside, &U::isMarketOpen, false);
  flag(GameEvents::OnCrateWasOpenedByPlayer, &U::isCrateRewardOpen, true);
  flag(GameEvents::OnCloseOpenCratePopup, &U::isCrateRewardOpen, false);
  flag(GameEvents::OnOpenNewEventPopup, &U::isNewEventOpen, true);
  flag(GameEvents::OnCloseNewEventPopup, &U::isNewEventOpen, false);
  flag(GameEvents::OnOpenUnlockNewLocationPopup, &U::isLocationUnlockedOpen, true);
  flag(GameEvents::OnShowNewEventLocation, &U::isLocationUnlockedOpen, false);
  flag(MissionsManager::OnOpenPopup, &U::isMissionsOpen, true);
  flag(MissionsManager::OnClosePopup, &U::isMissionsOpen, false);
  flag(FragmentsManager::OnOpenPopup, &U::isFragmentsOpen, true);
  flag(FragmentsManager::OnClosePopup, &U::isFragmentsOpen, false);
  flag(PopupRepairWorkshop::OnOpenRepairWorkshopPopup, &U::isRepairWorkshopOpen, true);
  flag(PopupRepairWorkshop::OnCloseRepairWorkshopPopup, &U::isRepairWorkshopOpen, false);
  flag(PowerupZizerizUI::OnOpenSuppliesWorkshopPopup, &U::isSuppliesWorkshopOpen, true);
  flag(PowerupZizerizUI::OnCloseSupliesWorkshopPopup, &U::isSuppliesWorkshopOpen, false);
  flag(PopupPowerupLab::OnOpenSuppliesLabPopup, &U::isSuppliesLabOpen, true);
  flag(PopupPowerupLab::OnCloseSupliesLabPopup, &U::isSuppliesLabOpen, false);
  flag(GameEvents::OnAirDropShowPopup, &U::isAirDropOpen, true);
  flag(GameEvents::OnAirDropClosePopup, &U::isAirDropOpen, false);
  flag(GameEvents::OnCloseAirDropClaimRewardPopup, &U::isAirDropOpen, false);
  flag(CraftingUI::OnOpenArmorCraftingUI, &U::isCraftingWorkshopOpen, true);
  flag(CraftingUI::OnOpenWeaponCraftingUI, &U::isCraftingWorkshopOpen, true);
  flag(CraftingUI::OnCloseCraftingUI, &U::isCraftingWorkshopOpen, false);
  if (!add) {
    GameEvents::OnOpenPVPMapScreenPopup.RemoveAll(this);
    GameEvents::OnClosePVPMapScreenPopup.RemoveAll(this);
    PVPManager::OnPvpUnlockedVariableChanged.RemoveAll(this);
    GameEvents::OnScreenHasChanged.RemoveAll(this);
    // Added as a member function rather than a lambda, and removed by the same pair of object and
    // function.
    PVPManager::OnClientPvpDataUpdated.Remove(this, &PvpLeaderboardUI::OnClientPvpDataUpdated);
    return;
  }
  GameEvents::OnOpenPVPMapScreenPopup.Add(this, [this] { HideLeaderboardButton(); });
  GameEvents::OnClosePVPMapScreenPopup.Add(this, [this] { ShowLeaderboardButton(); });
  PVPManager::OnPvpUnlockedVariableChanged.Add(this, [this] { ShowLeaderboardButton(); });
  // Other screens merely ask for the button; ShowLeaderboardButton can still refuse.
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType screen) {
    if (screen == ScreenType::INTERNAL_VIEW || screen == ScreenType::BATTLE) {
      HideLeaderboardButton();
    } else {
      ShowLeaderboardButton();
    }
  });
  PVPManager::OnClientPvpDataUpdated.Add(this, &PvpLeaderboardUI::OnClientPvpDataUpdated);
}

// ---- the open button

void PvpLeaderboardUI::ShowLeaderboardButton() {
  const PVPManager* pvp = PVPManager::Instance();
  const PlayerData* player = PlayerData::Instance();
  // A failed condition returns and leaves the button as it is. This method only turns it on;
  // turning it off is the work of HideLeaderboardButton.
  if (!TitleData::pvpOpponentsData.leaderboardsEnabled || !pvp || !pvp->IsPvpUnlocked()) return;
  // The battle has no flag of its own, so it is checked here: a pop-up that reports its closing
  // during a battle also ends up in this method.
  if (!player || player->FTUEInProgress() || player->CurrentScreen() == ScreenType::BATTLE) return;
  const bool anyPopup = isPreBattlePopupOpen || isInventoryOpen || isRoomPanelOpen || isMarketOpen ||
                        isCrateRewardOpen || isNewEventOpen || isLocationUnlockedOpen || isMissionsOpen ||
                        isFragmentsOpen || isRepairWorkshopOpen || isSuppliesWorkshopOpen || isSuppliesLabOpen ||
                        isAirDropOpen || isCraftingWorkshopOpen;
  if (anyPopup) return;
  if (engine::ui::Button* b = openLeaderboardButton.get()) b->gameObject().SetActive(true);
}

void PvpLeaderboardUI::HideLeaderboardButton() {
  if (engine::ui::Button* b = openLeaderboardButton.get()) b->gameObject().SetActive(false);
}

// ---- the panel

bool PvpLeaderboardUI::IsOpen() const { return leaderboardAnimator && leaderboardAnimator->GetBool(kIsOpen); }
// Without an animator there is nowhere to keep the state, and the answer is false even while a
// reply is awaited.
bool PvpLeaderboardUI::IsLoading() const { return leaderboardAnimator && leaderboardAnimator->GetBool(kIsLoading); }

// Searches the rows of the current fill. Setup uses it to see whether the two lists meet,
// AddEntriesToLeaderboard to skip repeats.
bool PvpLeaderboardUI::IsShown(const std::string& id) const {
  return std::any_of(allLeaderboardEntries.begin(), allLeaderboardEntries.end(),
                     [&id](const pvp::PlayerLeaderboardEntry& e) { return e.PlayFabId == id; });
}

void PvpLeaderboardUI::OpenLeaderboard() {
  OpenPanel();
  // The pooled rows of the last fill vanish while the reply is awaited; the fixed rows keep their
  // old contents until Setup runs.
  HidePooledEntries();
  const engine::Ref<PvpLeaderboardUI> self = refAs<PvpLeaderboardUI>();
  if (PVPManager* pvp = PVPManager::Instance()) {
    // The reply may come after the panel is destroyed, so the callback holds a Ref and tests it.
    pvp->GetLeaderboards([self](std::vector<pvp::PlayerLeaderboardEntry>& top,
                                std::vector<pvp::PlayerLeaderboardEntry>& around) {
      if (self) self->Setup(top, around);
    });
  } else {
    engine::Log::Error(std::string(kClassName) + "no PVPManager to ask for the leaderboard");
  }
  if (engine::Animator* animator = leaderboardAnimator.get()) animator->SetBool(kIsLoading, true);
}

void PvpLeaderboardUI::OpenPanel() {
  if (engine::Animator* animator = leaderboardAnimator.get()) animator->SetBool(kIsOpen, true);
  OnToggleLeaderboard.Invoke(true);
}

// Closing does not withdraw a pending request: a late reply still fills the closed panel. The
// event goes out at each call, even if the panel was closed already.
void PvpLeaderboardUI::ClosePanel() {
  if (engine::Animator* animator = leaderboardAnimator.get()) animator->SetBool(kIsOpen, false);
  OnToggleLeaderboard.Invoke(false);
}

void PvpLeaderboardUI::GoToPvp() {
  // Closed first, so listeners of OnToggleLeaderboard hear of it before the PvP screen is asked
  // for.
  ClosePanel();
  if (PVPManager* pvp = PVPManager::Instance()) pvp->OpenPvpScreen();
}

// PooledEntry takes an inactive row as free, so hiding the pool also hands its rows back for
// reuse.
void PvpLeaderboardUI::HidePooledEntries() {
  for (const auto& row : normalEntryPool) {
    if (row) row->gameObject().SetActive(false);
  }
}

// ---- filling

void PvpLeaderboardUI::Setup(std::vector<pvp::PlayerLeaderboardEntry>& topRows,
                             std::vector<pvp::PlayerLeaderboardEntry>& aroundRows) {
  if (engine::Animator* animator = leaderboardAnimator.get()) animator->SetBool(kIsLoading, false);
  HidePooledEntries();
  // The fixed rows too: a shorter list than last time must not keep an old one.
  for (const auto& row : top3Entries) {
    if (row) row->gameObject().SetActive(false);
  }
  if (playerEntry) playerEntry->gameObject().SetActive(false);

  // At most N rows each side of the player; without the player's row there is no centre, so
  // no around section at all.
  const int n = std::max(0, TitleData::pvpOpponentsData.leaderboardAroundPlayerCount);
  std::vector<pvp::PlayerLeaderboardEntry> kept;
  const auto me = std::find_if(aroundRows.begin(), aroundRows.end(),
                               [](const pvp::PlayerLeaderboardEntry& e) { return e.PlayFabId == PlayerProfile::id; });
  if (me != aroundRows.end()) {
    // With n = 2 and the player at index 3 of 7 rows, indexes 1 to 5 are kept. Near an end the
    // range is cut to the list: at index 0, rows 0 to 2 remain.
    const ptrdiff_t i = me - aroundRows.begin();
    const ptrdiff_t count = static_cast<ptrdiff_t>(aroundRows.size());
    kept.assign(aroundRows.begin() + std::max<ptrdiff_t>(0, i - n), aroundRows.begin() + std::min(count, i + n + 1));
  } else if (!aroundRows.empty()) {
    engine::Log::Warning(std::string(kClassName) + "the player's row is not among the rows around the player");
  }

  // Has to come before StoreHistory overwrites the preference; otherwise each row would later be
  // compared with itself.
  ReadHistory();
  // Has to be empty before the first row is added, or IsShown would take players of the last fill
  // for repeats and skip them.
  allLeaderboardEntries.clear();
  engine::ui::ScrollRect* scroll = topPlayersScrollRect.get();
  engine::GameObject* topContent = scroll && scroll->content ? &scroll->content->gameObject() : nullptr;
  if (topContent) AddEntriesToLeaderboard(topRows, *topContent);

  // A kept row that is already in the top list means the two ranges meet, and they become one
  // list. With ranks 1 to 3 on top and 2 to 6 kept, 2 and 3 are skipped as repeats and 4 to 6
  // follow.
  const bool overlap = std::any_of(kept.begin(), kept.end(),
                                   [this](const pvp::PlayerLeaderboardEntry& e) { return IsShown(e.PlayFabId); });
  engine::GameObject* around = aroundPlayerLayout.get();
  if (around) around->SetActive(!overlap && !kept.empty());
  engine::GameObject* target = overlap ? topContent : around;
  if (target) AddEntriesToLeaderboard(kept, *target);
  StoreHistory();

  // The around section may be a part of the list itself: then it comes after the top rows.
  if (around) {
    // Stacked before the content: if the section lies inside the content, its new height counts in
    // the stacking of the whole list.
    StackRows(*around, rowSpacing, true);
    if (around->parent() == topContent) MoveLast(*around);
  }
  if (topContent) StackRows(*topContent, rowSpacing, true);
  if (scroll) {
    // One joint list scrolls to the player's own row; with a separate section the list goes back
    // to first place.
    engine::GameObject* row = nullptr;
    if (overlap && playerEntry) row = &playerEntry->gameObject();
    if (!overlap && top3Entries[0]) row = &top3Entries[0]->gameObject();
    if (row) AutoscrollToTarget(*scroll, *row);
  }
}

// Picks an object for each new id: the player's own row first, then the fixed row of a top-three
// rank, then a pooled one. Each added row is also recorded in allLeaderboardEntries, which later
// becomes the history.
void PvpLeaderboardUI::AddEntriesToLeaderboard(const std::vector<pvp::PlayerLeaderboardEntry>& rows,
                                               engine::GameObject& container) {
  for (const pvp::PlayerLeaderboardEntry& row : rows) {
    if (IsShown(row.PlayFabId)) continue;
    allLeaderboardEntries.push_back(row);
    PvpLeaderboardEntryController* entry = nullptr;
    // The range check also guards the index into the array of three. A position outside it,
    // negative ones included, falls through to the pool.
    const bool topThree = row.Position >= 0 && row.Position < 3;
    if (row.PlayFabId == PlayerProfile::id && playerEntry) {
      entry = playerEntry.get();
      // The player's row is a single object that moves between the list and the around section
      // from fill to fill.
      MoveInto(entry->gameObject(), container);
      // The own row stands in for the fixed row of that rank, so the rank is not shown twice.
      if (topThree && top3Entries[static_cast<size_t>(row.Position)]) {
        top3Entries[static_cast<size_t>(row.Position)]->gameObject().SetActive(false);
      }
    } else if (topThree && top3Entries[static_cast<size_t>(row.Position)]) {
      entry = top3Entries[static_cast<size_t>(row.Position)].get();
    } else {
      entry = &PooledEntry(container);
    }
    // Being active marks a pooled row as taken, so this must happen before the next PooledEntry
    // call, which would hand out the same row again.
    entry->gameObject().SetActive(true);
    // Puts the row behind those added before it. The children then follow the order of the data,
    // whichever object was picked.
    MoveLast(entry->gameObject());
    entry->Setup(row, HistoryDelta(row));
  }
}

// Reuses the first inactive row, wherever it was last parented, and makes a new one only when all
// are taken. The pool therefore grows to the largest number needed at once.
PvpLeaderboardEntryController& PvpLeaderboardUI::PooledEntry(engine::GameObject& container) {
  for (const auto& row : normalEntryPool) {
    if (row && !row->gameObject().activeSelf()) {
      MoveInto(row->gameObject(), container);
      return *row;
    }
  }
  // Calling an empty std::function throws, so normalEntryPrefab has to be set before the pool
  // first runs out.
  PvpLeaderboardEntryController& made = normalEntryPrefab(container);
  normalEntryPool.push_back(made.refAs<PvpLeaderboardEntryController>());
  return made;
}

int PvpLeaderboardUI::HistoryDelta(const pvp::PlayerLeaderboardEntry& row) {
  const pvp::PlayerLeaderboardEntry* before = historicalLeaderboard.Find(row.PlayFabId);
  // A smaller position is better, so old minus new is positive for a climb: from 5 to 2 gives 3,
  // from 1 to 2 gives -1. A player without history gets 0, shown as "=".
  return before ? before->Position - row.Position : 0;
}

void PvpLeaderboardUI::ReadHistory() {
  // Without a stored preference the history in memory stays as it was, which is empty on a new
  // panel.
  if (!engine::PlayerPrefs::HasKey(historicalLeaderboardKey)) return;
  try {
    historicalLeaderboard = engine::json::Parse<HistoricalLeaderboard>(
        engine::PlayerPrefs::GetString(historicalLeaderboardKey));
  } catch (const std::exception& e) {
    // A damaged preference costs the arrows of one fill, not the panel.
    engine::Log::Warning(std::string(kClassName) + "the stored leaderboard is unreadable: " + e.what());
    historicalLeaderboard = {};
  }
}

void PvpLeaderboardUI::StoreHistory() {
  HistoricalLeaderboard stored;
  // Only the rows of this fill are kept. A player who drops out of them loses the old rank and
  // comes back with no change shown.
  stored.SetEntries(allLeaderboardEntries);
  engine::PlayerPrefs::SetString(historicalLeaderboardKey, engine::json::Dump(stored));
  engine::PlayerPrefs::Save();
}

// Stacks the shown rows top down in their order; with `resize` the container grows to hold them.
void PvpLeaderboardUI::StackRows(engine::GameObject& container, float spacing, bool resize) {
  float y = 0;
  for (engine::GameObject* child : container.children()) {
    // Hidden children take no room: unused fixed rows and free pooled ones stay in the container.
    if (!child->activeSelf()) continue;
    auto* rt = child->GetComponent<engine::ui::RectTransform>();
    if (!rt) continue;
    // y counts downwards and the anchored position upwards, hence the minus. Three rows 40 high
    // with a spacing of 4 lie at 0, -44 and -88.
    rt->set_anchoredPosition({rt->anchoredPosition().x, -y});
    y += rt->sizeDelta.y + spacing;
  }
  if (!resize) return;
  // The spacing after the last row is taken off: the three rows leave y at 132 and a height of
  // 128. With no rows y - spacing is negative and the height becomes 0.
  if (auto* rt = container.GetComponent<engine::ui::RectTransform>()) rt->sizeDelta.y = std::max(0.0f, y - spacing);
}

// The row comes to the top of the list, as far as the content reaches.
void PvpLeaderboardUI::AutoscrollToTarget(engine::ui::ScrollRect& scroll, engine::GameObject& row) {
  engine::ui::RectTransform* content = scroll.content.get();
  auto* view = scroll.GetComponent<engine::ui::RectTransform>();
  auto* rowRect = row.GetComponent<engine::ui::RectTransform>();
  // The anchored position tells the distance from the content's top only for a direct child of the
  // content.
  if (!content || !view || !rowRect || row.parent() != &content->gameObject()) return;
  const float range = content->rect().height - view->rect().height;
  const float offset = -rowRect->anchoredPosition().y;
  // 1 is the top of the list and 0 its end. With content 260 and view 100 the range is 160, and a
  // row 132 down gives 1 - 132 / 160 = 0.175. A row beyond the range is clamped to the end;
  // content that fits the view stays at 1, which also avoids a division by zero.
  const float y = range > 0 ? 1 - std::clamp(offset / range, 0.0f, 1.0f) : 1;
  scroll.set_normalizedPosition({scroll.normalizedPosition().x, y});
}

void PvpLeaderboardUI::OnClientPvpDataUpdated(pvp::PvpPlayerData& data) { SetPoints(data.pvpPoints); }

void PvpLeaderboardUI::SetPoints(int points) {
  if (engine::ui::Text* text = playerPvpPointsDisplay.get()) text->text = Utils::FormatN0(points);
}

}  // namespace burrow
