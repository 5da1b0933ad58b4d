#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace burrow {

struct UnitInfoData;

// The pop-up for non-fatal messages: a refused action, an error text from the server or
// from the start-up, or a hint, in a warning or an error form. It stops nothing; the
// player closes it and goes on. Storage warnings offer a shortcut to the inventory.
class ErrorMessagePopup : public engine::Component {
 public:
  static constexpr const char* kTemplate = "UI/ErrorMessagePopup";

  // Fills a template's root with the pop-up's layout.
  static void Build(engine::GameObject& root);
  // A new pop-up in the active scene (registers the template on first use).
  static ErrorMessagePopup& Create(engine::Engine& engine);

  void ShowWarning(const std::string& message);
  void ShowError(const std::string& message);

  // Buttons.
  void Close();
  void GoToMarket();
  void GoToInventory();
  void ResetGameAfterError();

  bool shown() const { return _canvas && _canvas->enabled(); }

  // The dweller roster (null entries allowed), null without one. The dwellers' manager lives
  // above the core, so the game scene hands the pop-up its roster.
  using Roster = std::vector<std::shared_ptr<UnitInfoData>>;
  std::function<const Roster*()> dwellerRoster;

  // Layout (set by the builder).
  engine::Ref<engine::ui::Text> _txtErrorTitle;
  engine::Ref<engine::ui::Text> _txtWarningTitle;
  engine::Ref<engine::ui::Text> _txtMessage;
  engine::Ref<engine::ui::Button> _btnResetGame;
  engine::Ref<engine::ui::Button> _btnClose;
  engine::Ref<engine::ui::Button> _btnOk;
  engine::Ref<engine::ui::Button> _btnGoToMarket;
  engine::Ref<engine::ui::Button> _btnGoToInventory;

  // Messages the layout may override.
  std::string _notAvailableStorageSlotsForCrateItems =
      "Not enough space at Storage for items on the Crate.\nDo some space on the Storage to open it";
  std::string _notAvailableStorageSlotsForAirDropRewards =
      "Not enough space at Storage for reward items on the Air Drop.\nDo some space on the Storage to claim them";
  std::string _notAvailableStorageSlotsForMissionRewards =
      "Not enough space at Storage for reward items on the Mission rewards.\nDo some space on the Storage to claim "
      "them";
  std::string _notAvailableStorageSlotsForChapterRewards =
      "Not enough space at Storage for reward items on the Chapter rewards.\nDo some space on the Storage to claim "
      "them";
  std::string _noEventsForMissionHelpAssistance =
      "There isn't any Event with remaining battles now.\nPay attention because new Events appears all the time.";
  std::string _refrigeratorIsNeededBeforeNewBuildings =
      "This room can't be built until you build the Refrigerator.\nSelect the Refrigerator and build it on Zizeriz.";
  std::string _explorerTeamEmpty =
      "There isn't any dweller at Barracks module at this moment.\nAll dwellers at Barracks module will be converted "
      "to explorers automatically.\n Enable them to explore the Global View";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SoftCurrencyNotEnough();
  void NotPassLevelUpRequirements();
  void ExplorerTeamEmpty();
  void BackendError(std::string text);
  void PlayerProfileCleanDataFailed();
  void ErrorAtInitialization(std::string text);
  void ShowErrorText(std::string text);
  void StorageFullForCrateOpening();
  void StorageFullForAirDropRewards();
  void StorageFullForMissionReward();
  void StorageFullForChapterReward();
  void RefrigeratorIsNeeded();
  void NoEventsForMissionAssistance();

  void ShowStorageWarning(const std::string& message);
  void Hide();

  engine::Ref<engine::ui::Canvas> _canvas;
};

}  // namespace burrow
