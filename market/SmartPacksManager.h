#pragma once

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

  SmartPackPopup* popup() const { return _smartPackPopup.get(); }
  SmartPackButtons* buttons() const { return _smartPackButtons.get(); }
  const std::string& openedPackID() const { return _openedPackID; }

  // Stand-in counters until the manager is whole.
  int StarterPackChecks = 0;
  int PackTriggerChecks = 0;
  std::vector<std::string> ConsumedPacks;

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

  engine::Ref<SmartPackPopup> _smartPackPopup;
  engine::Ref<SmartPackButtons> _smartPackButtons;
  std::vector<std::string> _alreadyShownIDs;
  std::string _openedPackID;
  bool _openedByButton = false;
  bool _checkFirstStarterPack = false;
  bool _isDialogOpen = false;
  std::vector<uint64_t> listeners_;
};

}  // namespace burrow
