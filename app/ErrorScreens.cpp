#include "app/ErrorScreens.h"

#include <memory>
#include <string>

#include "core/ErrorManagerPopup.h"
#include "core/ErrorMessagePopup.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/DwellersManager.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {

// Looked up when asked: the player data may come and go with the scene.
class SignedInPlayer final : public ErrorManagerPopup::Player {
 public:
  std::string Id() const override { return PlayerProfile::id; }
  bool InTutorial() const override {
    const PlayerData* player = PlayerData::Instance();
    return player && player->FTUEInProgress();
  }
  // Only asked once InTutorial said the player data is there.
  void CleanData() override { PlayerData::Instance()->CleanData(); }
};

}  // namespace

void ConnectErrorScreens(ErrorManagerPopup& errorScreen, ErrorMessagePopup& messagePopup) {
  errorScreen.player = std::make_shared<SignedInPlayer>();
  auto owned = std::make_shared<ErrorMessagePopup::Roster>();
  messagePopup.dwellerRoster = [owned]() -> const ErrorMessagePopup::Roster* {
    const DwellersManager* dwellers = DwellersManager::Instance();
    if (!dwellers) return nullptr;
    *owned = dwellers->OwnedDwellers();
    return owned.get();
  };
}

}  // namespace burrow
