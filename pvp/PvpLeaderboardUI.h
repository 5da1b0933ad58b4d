#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
namespace ui {
class Button;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine

namespace burrow {

class PvpLeaderboardEntryController;

// The PvP leaderboard: a slide-in panel of the best players and those around the player,
// each row with its rank change since the last look.
class PvpLeaderboardUI : public engine::Component {
 public:
  static constexpr const char* historicalLeaderboardKey = "historicalLeaderboard";
  static constexpr const char* kIsOpen = "isOpen";
  static constexpr const char* kIsLoading = "isLoading";

  // True when it opens, false when it closes.
  static inline engine::Event<bool> OnToggleLeaderboard;

  // The rows of the previous fill, as the preference keeps them.
  struct HistoricalLeaderboard {
    std::vector<std::string> keys;
    std::vector<pvp::PlayerLeaderboardEntry> values;  // values[i] belongs to keys[i]
    BURROW_JSON_RECORD(HistoricalLeaderboard, keys, values)

    // The entry of an id; null when the history has none.
    const pvp::PlayerLeaderboardEntry* Find(const std::string& id);
    // Fills both lists in the given order.
    void SetEntries(const std::vector<pvp::PlayerLeaderboardEntry>& entries);

   private:
    std::unordered_map<std::string, size_t> lookup_;  // rebuilt from the lists when empty
  };

  // Set in the scene; an absent one is skipped. The scene binds the open button's click to
  // OpenLeaderboard, so that a copy of it (the tutorial's spotlight) opens the panel too.
  engine::Ref<engine::ui::Button> openLeaderboardButton;
  engine::Ref<engine::ui::Text> playerPvpPointsDisplay;
  engine::Ref<engine::Animator> leaderboardAnimator;
  engine::Ref<engine::ui::Button> backButton;
  engine::Ref<engine::ui::Button> goToPvPButton;
  engine::Ref<engine::ui::ScrollRect> topPlayersScrollRect;
  engine::Ref<engine::GameObject> aroundPlayerLayout;
  std::array<engine::Ref<PvpLeaderboardEntryController>, 3> top3Entries;
  engine::Ref<PvpLeaderboardEntryController> playerEntry;
  // A new row under the given container.
  std::function<PvpLeaderboardEntryController&(engine::GameObject& parent)> normalEntryPrefab;
  // Between stacked rows, in canvas units.
  float rowSpacing = 4;

  // The rows of the current fill, in the order added, each id once.
  std::vector<pvp::PlayerLeaderboardEntry> allLeaderboardEntries;
  HistoricalLeaderboard historicalLeaderboard;
  std::vector<engine::Ref<PvpLeaderboardEntryController>> normalEntryPool;

  // What keeps the open button hidden.
  bool isPreBattlePopupOpen = false;
  bool isInventoryOpen = false;
  bool isRoomPanelOpen = false;
  bool isMarketOpen = false;
  bool isCrateRewardOpen = false;
  bool isNewEventOpen = false;
  bool isLocationUnlockedOpen = false;
  bool isMissionsOpen = false;
  bool isFragmentsOpen = false;
  bool isRepairWorkshopOpen = false;
  bool isSuppliesWorkshopOpen = false;
  bool isSuppliesLabOpen = false;
  bool isAirDropOpen = false;
  bool isCraftingWorkshopOpen = false;

  // The open button's click: the panel slides in and asks for the rows.
  void OpenLeaderboard();
  void OpenPanel();
  void ClosePanel();
  void GoToPvp();
  // Fills the panel with the manager's two lists.
  void Setup(std::vector<pvp::PlayerLeaderboardEntry>& topRows, std::vector<pvp::PlayerLeaderboardEntry>& aroundRows);
  void ShowLeaderboardButton();
  void HideLeaderboardButton();

  bool IsOpen() const;
  bool IsLoading() const;
  bool IsShown(const std::string& id) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void AddEntriesToLeaderboard(const std::vector<pvp::PlayerLeaderboardEntry>& rows, engine::GameObject& container);
  PvpLeaderboardEntryController& PooledEntry(engine::GameObject& container);
  void HidePooledEntries();
  void ReadHistory();
  void StoreHistory();
  int HistoryDelta(const pvp::PlayerLeaderboardEntry& row);
  void Subscribe(bool add);
  void OnClientPvpDataUpdated(pvp::PvpPlayerData& data);
  void SetPoints(int points);
  static void StackRows(engine::GameObject& container, float spacing, bool resize);
  static void AutoscrollToTarget(engine::ui::ScrollRect& scroll, engine::GameObject& row);
  uint64_t _backListener = 0, _goToPvpListener = 0;
};

}  // namespace burrow
