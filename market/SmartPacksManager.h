#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "items/PlayerItemsManager.h"
#include "ui/services/MyAnalytics.h"

namespace engine::ui {
class RectTransform;
}

namespace burrow {

class IconsManagerData;
class SmartPackPopup;
class SmartPackButtons;

// The personal offers: activates them on their triggers, shows them in the pop-up and the HUD
// bar, and has the server grant a bought one.
class SmartPacksManager : public Singleton<SmartPacksManager> {
 public:
  static constexpr const char* PACK_STATE_ACTIVE = "ACTIVE";
  // What a consumed pack reports to analytics (MyAnalytics::TrackPackRewardsGranted).
  using PackAnalyticData = burrow::PackAnalyticData;
  using PackAnalyticItemsContainer = burrow::PackItemsContainer;
  // Items a pack granted; the item model stores them.
  static inline auto& OnNewPlayerItemsFromPack = ItemGrantEvents::OnNewPlayerItemsFromPack;
  static inline engine::Event<> OnInitialization;

  std::shared_ptr<IconsManagerData> _iconsManagerData;
  std::string _smartPackPopupTemplate = "market/smart_pack_popup";
  std::string _smartPackButtonsTemplate = "market/smart_pack_buttons";
  engine::Ref<engine::ui::RectTransform> _uiContainer;
  engine::Ref<engine::ui::RectTransform> _popupContainer;
  float _animationToHUDDuration = 1.0f;
  int _timeToWaitAfterClosingDialog = 4;  // seconds of real time

  void Init();
  void CheckFirstStarterPack();
  void CheckPacksTriggers();
  void ShowSmartPack(const std::string& aCurrenctPackID, bool tOpenedByButton);
  // After the store credited a smart pack.
  void PackWasConsumed(const std::string& packID);
  void BuyPackButtonPressed();
  void CloseSmartPack();
  // Server requests; nothing waits for them.
  void AddPack(const std::string& packID);
  void ConsumePacks();
  void CheckPackStates();

  bool ExistActivePacks() const;
  bool AlreadyShown(const std::string& tPackID) const;
  PackAnalyticData GetPackAnalyticData() const;
  // What a bought pack reports: its catalog contents and the time its offer had left; none
  // when the catalog lacks the pack.
  std::optional<PackAnalyticData> GetPackAnalyticData(const std::string& packID) const;

  SmartPackPopup* popup() const { return _smartPackPopup.get(); }
  SmartPackButtons* buttons() const { return _smartPackButtons.get(); }
  const std::string& openedPackID() const { return _openedPackID; }

  // The server's time in milliseconds; the signed-in profile's by default.
  std::function<int64_t()> _serverClock;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CheckPacks();
  void ShowAnimationRewardsFromPack(const PackAnalyticData& pack);
  void OpenDialog();
  void CloseDialog(const std::string& moment);
  void ClosePopup(const std::string& popupID);
  void ScreenHasChanged(ScreenType screen);
  void RecordShown(const std::string& packID, bool shown);
  engine::Task<void> AddPackAsync(std::string packID);
  engine::Task<void> ConsumePacksAsync();
  engine::Task<void> CheckPackStatesAsync();
  engine::Task<void> CheckStarterPackAfterDialog(uint64_t dialog);
  int64_t ServerNow() const;

  engine::Ref<SmartPackPopup> _smartPackPopup;
  engine::Ref<SmartPackButtons> _smartPackButtons;
  std::vector<std::string> _alreadyShownIDs;
  std::string _openedPackID;
  bool _openedByButton = false;
  bool _checkFirstStarterPack = false;
  bool _isDialogOpen = false;
  uint64_t _dialogsOpened = 0;  // a wait after a close runs only if no dialog opened since
};

}  // namespace burrow
