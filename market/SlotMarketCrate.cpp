/*
 * Drives a crate slot's display from a SlotCrateData record that the player's list owns and the
 * slot holds through a weak pointer. SetData links the record and starts the slot's own countdown;
 * Update runs it down, and at zero EnableCrateToBeOpen offers the crate or, for types other than
 * "regular" and "ftue", first asks for the adverts still due. A new advert count comes from the
 * backend after WatchAd or through OnWatchedCrateAd, and both paths end in OnAdvertCounted. Until
 * SetData has found the record, the display methods return early. MarketCratesTutorial sits on the
 * slots' parent and limits taps to the "ftue" crate during its step.
 */
#include "market/SlotMarketCrate.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "backend/records/SharedResponses.h"
#include "backend/records/SlotData.h"
#include "backend/service/IBackendService.h"
#include "core/AssetManager.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/RewardedAdsManager.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/MyAnalytics.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

constexpr float kCloseInfoDelay = 0.5f;  // s: the tap that opened the panel must not close it

// The nearest tutorial listener above a slot: the crates list carries the crate step's.
FTUEElementListener* FindTutorialListener(engine::GameObject& from) {
  // The search starts at the slot's own object, so a listener there wins over one on a parent.
  for (engine::GameObject* o = &from; o; o = o->parent()) {
    if (auto* listener = o->GetComponent<FTUEElementListener>()) return listener;
  }
  return nullptr;
}

// An unset reference is skipped, so a slot may leave optional parts unwired. A GameObject is
// switched itself, while for a component its owning object is switched, not the component's own
// enabled state.
template <typename T>
void Show(const engine::Ref<T>& ref, bool shown) {
  if (T* target = ref.get()) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      target->SetActive(shown);
    } else {
      target->gameObject().SetActive(shown);
    }
  }
}

// A crate that needs no adverts counts as complete, since 0 watched equals 0 needed.
bool AdvertsComplete(const SlotCrateData& data) { return data.WatchedAds == data.AdsToBeOpened; }

// Runs detached from the slot. The service is held by shared pointer across the wait, while the
// slot is only referenced and looked up again afterwards, because it may be destroyed before the
// reply comes.
engine::Task<void> MarkAdvertWatched(engine::Ref<SlotMarketCrate> self, std::shared_ptr<IBackendService> service,
                                     std::weak_ptr<SlotCrateData> crate) {
  try {
    // Locking before the call keeps the record alive until the reply is stored, even if the
    // player's list drops it meanwhile.
    const std::shared_ptr<SlotCrateData> data = crate.lock();
    if (!service) throw std::runtime_error("no backend service");
    if (!data) throw std::runtime_error("the crate is gone");
    engine::Task<WatchCrateAdResponse> call = service->WatchCrateAd(data->Type);
    const WatchCrateAdResponse reply = co_await call;
    if (reply.success) {
      // The server caps its count at the need: its count, not one more than ours.
      if (!data->TakeWatchedAds(reply.playerCratesData)) {
        engine::Log::Error("The advert mark's reply holds no crate of type " + data->Type);
      }
      // The record has its count by now, so a slot that is gone only misses the redraw.
      if (SlotMarketCrate* slot = self.get()) slot->OnAdvertCounted();
    }
  } catch (const std::exception& e) {
    GameEvents::OnThrowException.Invoke(ErrorManager::GameException{
        ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, ErrorManager::GameExceptionType::WATCH_CRATE_AD, e.what()});
  }
  // Reached after a success, an unsuccessful reply and a caught exception alike; it pairs with the
  // OnStartWaiting raised in OnWatchedAdCallback, and without it the wait would not end.
  GameEvents::OnEndWaiting.Invoke();
}

}  // namespace

std::string SlotMarketCrate::GetNameBasedOnType(const std::string& type) {
  if (type == "regular") return "Daily Crate";
  if (type == "ftue") return "First Supplies Crate";
  if (type == "ads") return "Watch Ad Crate";
  return "No name";
}

void SlotMarketCrate::Awake() {
  if (auto* close = _btnCloseInfo.get()) close->interactable = false;
  GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType) { LoadInformation(); });
  GameEvents::OnWatchedCrateAd.Add(this, [this](SlotCrateData& data) { WatchedAdElsewhere(data); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
}

// The handlers capture a raw this, so each subscription made in Awake needs its removal here; one
// left behind would call into a destroyed slot.
void SlotMarketCrate::OnDestroy() {
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnWatchedCrateAd.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
}

void SlotMarketCrate::OnEnable() {
  SlotCrateData* data = Data();
  if (!data) return;
  CloseInfo();
  // This still reads the old countdown and may show the timer. The branch below must follow it,
  // because for a finished crate it zeroes the countdown and hides those labels again.
  LoadInformation();
  if (data->RealRemainingTime <= 0) {
    _remainingTimeToBeAvailable = 0;
    // Runs at each enabling with a finished record, so OnEnabledCrateToBeOpened can be raised
    // again for the same crate.
    EnableCrateToBeOpen();
  } else {
    UpdateTimerText();
  }
}

SlotCrateData* SlotMarketCrate::Data() const { return _data.lock().get(); }

// Matches the record by address against the player's list to obtain a weak pointer to it. A copy,
// even with equal contents, is not found and leaves the slot without data.
void SlotMarketCrate::SetData(PlayerData& player, SlotCrateData& data, float remainingTime) {
  _data.reset();
  for (const auto& slot : player.SlotsCrateData) {
    if (slot.get() == &data) _data = slot;
  }
  data.HasUpdates = false;
  // Must be set before LoadInformation, whose looks choose between timer and availability by this
  // value.
  _remainingTimeToBeAvailable = remainingTime;
  FinalTimer = engine().time() + remainingTime;
  LoadInformation();
}

void SlotMarketCrate::LoadInformation() {
  const SlotCrateData* data = Data();
  if (!data) return;
  if (auto* title = _txtTitle.get()) title->text = GetNameBasedOnType(data->Type);
  if (data->Type == "regular" || data->Type == "ftue") {
    DailyLook(*data);
  } else if (data->Type == "ads") {
    // Other types get neither look, so their pictures and labels stay as they were; only the
    // title, timer text and badge are written.
    AdsLook(*data);
  }
  UpdateTimerText();
  // The badge follows the record's RealRemainingTime, not the slot's countdown, so the two can
  // differ: with a record time of 0 and a slot countdown of 65 it shows while the timer still
  // runs.
  Show(_hasUpdates, data->RealRemainingTime <= 0);
}

void SlotMarketCrate::DailyLook(const SlotCrateData& data) {
  const bool counting = _remainingTimeToBeAvailable != 0;
  Show(_imgAdsCrate, false);
  Show(_imgDailyCrate, true);
  if (auto* icon = _imgDailyCrate.get(); icon && data.SettingsData) {
    if (AssetManager* assets = AssetManager::Instance()) icon->sprite = assets->GetLootboxSprite(data.SettingsData->image);
  }
  Show(_txtAdsRemaining, false);
  Show(_txtAvailable, !counting);
  Show(_txtTimeTitle, counting);
  Show(_txtTimer, counting);
}

void SlotMarketCrate::AdsLook(const SlotCrateData& data) {
  Show(_imgAdsCrate, true);
  if (auto* icon = _imgAdsCrate.get(); icon && data.SettingsData) {
    if (AssetManager* assets = AssetManager::Instance()) icon->sprite = assets->GetLootboxSprite(data.SettingsData->image);
  }
  Show(_imgDailyCrate, false);
  Show(_txtFree, false);
  const int left = data.AdsToBeOpened - data.WatchedAds;
  // The countdown comes first: adverts are asked for only once it is zero. With 3 needed and 2
  // watched, the slot then shows "1 Ads remaining"; with 3 of 3 it shows as available.
  if (_remainingTimeToBeAvailable != 0) {
    Show(_txtAdsRemaining, false);
    Show(_txtTimeTitle, true);
    Show(_txtTimer, true);
    Show(_txtAvailable, false);
  } else if (left > 0) {
    Show(_txtAdsRemaining, true);
    if (auto* text = _txtAdsRemaining.get()) text->text = std::to_string(left) + " Ads remaining";
    Show(_txtTimeTitle, false);
    Show(_txtTimer, false);
    Show(_txtAvailable, false);
  } else {
    Show(_txtAdsRemaining, false);
    Show(_txtTimeTitle, false);
    Show(_txtTimer, false);
    Show(_txtAvailable, true);
  }
}

void SlotMarketCrate::UpdateTimerText() {
  // Remembered so that Update can tell when the text is out of date; writing the text elsewhere
  // without this would break that comparison.
  _shownSecond = static_cast<int>(std::floor(_remainingTimeToBeAvailable));
  if (auto* timer = _txtTimer.get()) timer->text = Utils::FormatTimeTwoPoints(_remainingTimeToBeAvailable, true, true);
}

void SlotMarketCrate::Update() {
  if (_closeInfoDelay >= 0) {
    _closeInfoDelay -= engine().deltaTime();
    // The delay passes below zero once and then stays negative, so the button is enabled a single
    // time per opening.
    if (_closeInfoDelay < 0) {
      if (auto* close = _btnCloseInfo.get()) close->interactable = true;
    }
  }
  SlotCrateData* data = Data();
  // Zero means finished, which keeps the end of the countdown from being handled again on later
  // frames.
  if (!data || _remainingTimeToBeAvailable == 0) return;
  const float duration = data->SettingsData ? static_cast<float>(data->SettingsData->duration) : 0.0f;
  // The lower bound makes the value land on exactly 0, which the equality tests here and in the
  // looks rely on. The upper bound cuts a start that lies in the future: 9000 s with a duration of
  // 7200 becomes 7200 on the first frame. Without settings the duration is 0 and the countdown
  // ends at once.
  _remainingTimeToBeAvailable = std::clamp(_remainingTimeToBeAvailable - engine().deltaTime(), 0.0f, duration);
  // The countdown shows whole seconds: its text is written again only when one has passed.
  if (static_cast<int>(std::floor(_remainingTimeToBeAvailable)) != _shownSecond) UpdateTimerText();
  if (_remainingTimeToBeAvailable == 0) EnableCrateToBeOpen();
}

void SlotMarketCrate::EnableCrateToBeOpen() {
  SlotCrateData* data = Data();
  if (!data) return;
  Show(_txtTimeTitle, false);
  Show(_txtTimer, false);
  Show(_timerIcon, false);
  // Unknown types take the advert path too, and with no adverts needed they open directly.
  if (data->Type != "regular" && data->Type != "ftue") {
    if (AdvertsComplete(*data)) {
      EnableCrateAdsToBeOpen();
    } else {
      ShowRemainingAds();
    }
    return;
  }
  engine::Log::Info("Enable to be opened crate <b>" + data->Type + "</b> '" + gameObject().name() + "'");
  Show(_txtAvailable, true);
  data->HasUpdates = true;
  GameEvents::OnEnabledCrateToBeOpened.Invoke(*data);
}

void SlotMarketCrate::EnableCrateAdsToBeOpen() {
  SlotCrateData* data = Data();
  if (!data) return;
  Show(_txtTimeTitle, false);
  Show(_txtTimer, false);
  Show(_timerIcon, false);
  engine::Log::Info("Enable to be opened crate <b>Ads</b> '" + gameObject().name() + "'");
  Show(_txtAvailable, true);
  Show(_txtAdsRemaining, false);
  data->HasUpdates = true;
  Show(_hasUpdates, true);
  GameEvents::OnEnabledCrateToBeOpened.Invoke(*data);
}

void SlotMarketCrate::ShowRemainingAds() {
  const SlotCrateData* data = Data();
  if (!data) return;
  Show(_txtAdsRemaining, true);
  if (auto* text = _txtAdsRemaining.get()) text->text = std::to_string(data->AdsToBeOpened - data->WatchedAds) + " Ads remaining";
}

void SlotMarketCrate::WatchedAdElsewhere(const SlotCrateData& shown) {
  SlotCrateData* data = Data();
  // The event reaches every awake slot, so each one picks out its own crate by type.
  if (!data || data->Type != shown.Type) return;
  // The pop-up may show a copy of the record: this slot's own record takes its count.
  data->WatchedAds = shown.WatchedAds;
  OnAdvertCounted();
}

void SlotMarketCrate::OnAdvertCounted() {
  const SlotCrateData* data = Data();
  if (!data) return;
  if (AdvertsComplete(*data)) {
    EnableCrateAdsToBeOpen();
  } else {
    ShowRemainingAds();
  }
}

void SlotMarketCrate::WatchAd() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  engine::Ref<SlotMarketCrate> self = refAs<SlotMarketCrate>();
  RewardedAdsManager::Show([self](platform::ShowResult result) {
    // The advert may end after the slot is destroyed, so the callback goes through the reference
    // instead of a raw this.
    if (SlotMarketCrate* slot = self.get()) slot->OnWatchedAdCallback(result);
  });
}

void SlotMarketCrate::OnWatchedAdCallback(platform::ShowResult result) {
  // An advert that did not finish earns nothing: no tracking, no waiting state and no backend
  // call.
  if (result != platform::ShowResult::Finished) return;
  MyAnalytics::TrackRewardedVideo("crate_ad");
  GameEvents::OnStartWaiting.Invoke();
  const PlayerData* player = PlayerData::Instance();
  // A missing player is passed on as a null service, which the coroutine reports as an exception
  // before ending the wait.
  MarkAdvertWatched(refAs<SlotMarketCrate>(), player ? player->BackendService() : nullptr, _data).Forget();
}

void SlotMarketCrate::View() {
  SlotCrateData* data = Data();
  if (!data) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  GameEvents::OnViewCrateInfo.Invoke(*data);
  // Outside the tutorial step a view is only announced; during it, the tap also counts as the
  // action the step waits for.
  if (!_ftueState) return;
  if (auto* listener = FindTutorialListener(gameObject())) listener->ActionApplied();
}

void SlotMarketCrate::ShowInfo() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (auto* canvas = _infoCanvas.get()) canvas->set_enabled(true);
  if (SlotCrateData* data = Data()) data->HasUpdates = false;
  Show(_btnOpen, false);
  // The close button is already off here, left so by Awake or CloseInfo; Update turns it on when
  // this runs out.
  _closeInfoDelay = kCloseInfoDelay;
  if (auto* footer = _footerCanvas.get()) footer->set_enabled(false);
}

void SlotMarketCrate::CloseInfo() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (auto* canvas = _infoCanvas.get()) canvas->set_enabled(false);
  if (auto* close = _btnCloseInfo.get()) close->interactable = false;
  // Cancels a delay still running, or Update would enable the close button on a closed panel.
  _closeInfoDelay = -1;
  if (auto* footer = _footerCanvas.get()) footer->set_enabled(true);
  Show(_btnOpen, true);
}

void SlotMarketCrate::FTUEEnableFirstCrate() {
  const SlotCrateData* data = Data();
  if (!data) return;
  // The crate's type decides, so calling this on another slot disables its view button instead.
  _ftueState = data->Type == "ftue";
  if (auto* button = _btnView.get()) button->interactable = _ftueState;
  if (!_ftueState) Show(_ftueIndicator, false);
}

void SlotMarketCrate::FTUEDisableButtons() {
  if (auto* button = _btnView.get()) button->interactable = false;
}

void SlotMarketCrate::FTUEResetState() {
  _ftueState = false;
  if (auto* button = _btnView.get()) button->interactable = true;
}

// ---- the crate step

void MarketCratesTutorial::FTUESelectFtueCrate() {
  _ftueState = true;
  engine::GameObject* guided = nullptr;
  for (engine::GameObject* child : gameObject().children()) {
    auto* slot = child->GetComponent<SlotMarketCrate>();
    if (!slot) continue;
    const SlotCrateData* data = slot->Data();
    if (data && data->Type == "ftue") {
      slot->FTUEEnableFirstCrate();
      guided = child;
    } else {
      // A slot without a record lands here as well and takes no taps.
      slot->FTUEDisableButtons();
    }
  }
  if (auto* close = _btnClose.get()) close->interactable = false;
  auto* listener = GetComponent<FTUEElementListener>();
  if (listener && guided) listener->ShowIndicatorWithPivot(*guided);
}

void MarketCratesTutorial::FTUEResetState() {
  // Without the step having been started, the close button and indicator are left untouched.
  if (!_ftueState) return;
  _ftueState = false;
  for (engine::GameObject* child : gameObject().children()) {
    if (auto* slot = child->GetComponent<SlotMarketCrate>()) slot->FTUEResetState();
  }
  if (auto* close = _btnClose.get()) close->interactable = true;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->HideIndicator();
}

}  // namespace burrow
