/*
 * Decides when a smart pack is offered, asks the backend to add, consume or check packs, and keeps
 * the pop-up and the button bar in step with the answers. Awake() listens for dialogs, pop-ups and
 * screen changes; Init() makes the two views and runs the first checks. The state shared by all
 * paths is PlayerProfile::smartPacksData, which a successful reply replaces as a whole. Requests
 * run as coroutines nobody waits for, so each catches its own exceptions, and those that touch the
 * views afterwards first test a reference to the manager.
 */
#include "market/SmartPacksManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include "backend/records/MarketRecords.h"
#include "backend/service/BackendServiceScene.h"
#include "backend/service/IBackendService.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SaveFile.h"
#include "engine/ui/RectTransform.h"
#include "market/MarketManager.h"
#include "market/SmartPackViews.h"
#include "market/UIStoreAssistantPanel.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

// Serves both as the default for an absent key and as the value written once a trigger is spent,
// so the two cases read the same.
constexpr const char* kEmpty = "empty";

// Looks for the id in any state, so a pack that was consumed but is still in the list counts too,
// and the triggers do not ask for it again. ExistActivePacks() below is the stricter test.
bool Listed(const std::string& packID) {
  const auto& packs = PlayerProfile::smartPacksData.activePacks;
  return std::any_of(packs.begin(), packs.end(), [&](const ActivePacks& p) { return p.pack_id == packID; });
}

// The missions writer stores the list as JSON text, "null" for none.
std::vector<std::string> StoredMissions() {
  if (!engine::SaveFile::HasKey("activeMissions")) return {};
  const std::string text = engine::SaveFile::GetString("activeMissions");
  std::vector<std::string> uids;
  try {
    const auto value = engine::json::Value::parse(text);
    // "null" parses without error and is turned away here, so no missions is not logged as
    // unreadable. In an array, entries that are not strings are skipped: ["m1", 7, "m2"] gives m1
    // and m2.
    if (!value.is_array()) return {};
    for (const auto& uid : value) {
      if (uid.is_string()) uids.push_back(uid.get<std::string>());
    }
  } catch (const std::exception& e) {
    engine::Log::Error("SmartPacksManager - unreadable active missions \"" + text + "\": " + e.what());
  }
  return uids;
}

// Makes one view from its template under `container`; a missing template or component
// leaves the manager without that view.
template <class View>
engine::Ref<View> NewView(engine::Engine& engine, const std::string& path, engine::ui::RectTransform* container) {
  // An empty path is treated like an unknown one. The manager goes on without the view, which is
  // why each use of the pop-up or the bar tests its reference first.
  if (path.empty() || !engine.HasTemplate(path)) {
    engine::Log::Error("SmartPacksManager - no template " + path + "; its view is left out");
    return {};
  }
  engine::GameObject* object = engine.Instantiate(path);
  if (!object) return {};
  if (container) object->SetParent(&container->gameObject());
  View* view = object->GetComponent<View>();
  if (!view) {
    engine::Log::Error("SmartPacksManager - the template " + path + " has no view component");
    return {};
  }
  // The type of view depends on the template parameter, so the word template is needed for the
  // compiler to read refAs<View> as a call.
  return view->template refAs<View>();
}

// Null without a player. The coroutines turn that into an exception, so a missing service takes
// the same path as a failed request. They hold the shared pointer in a local, which keeps the
// service alive while the reply travels.
std::shared_ptr<IBackendService> Service() {
  const PlayerData* player = PlayerData::Instance();
  return player ? player->BackendService() : nullptr;
}

}  // namespace

void SmartPacksManager::Awake() {
  // Registered under this object as the key. The handlers capture the raw pointer, so each event
  // added here needs its RemoveAll() in OnDestroy().
  GameEvents::OnStoryDialogOpen.Add(this, [this] { OpenDialog(); });
  GameEvents::OnStoryDialogClose.Add(this, [this](std::string moment) { CloseDialog(moment); });
  GameEvents::OnClosePopup.Add(this, [this](std::string id) { ClosePopup(id); });
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType screen) { ScreenHasChanged(screen); });
}

void SmartPacksManager::OnDestroy() {
  GameEvents::OnStoryDialogOpen.RemoveAll(this);
  GameEvents::OnStoryDialogClose.RemoveAll(this);
  GameEvents::OnClosePopup.RemoveAll(this);
  GameEvents::OnScreenHasChanged.RemoveAll(this);
}

void SmartPacksManager::Init() {
  GameSceneManagers::Announce("SmartPacksManager");
  // The list of shown packs lasts from one Init() to the next. Clearing it lets the starter pack
  // be offered again while the profile still has it unused.
  _alreadyShownIDs.clear();
  // One pop-up and one bar for the scene, however often it starts the manager.
  if (!_smartPackPopup) _smartPackPopup = NewView<SmartPackPopup>(engine(), _smartPackPopupTemplate, _popupContainer.get());
  if (!_smartPackButtons) {
    _smartPackButtons = NewView<SmartPackButtons>(engine(), _smartPackButtonsTemplate, _uiContainer.get());
  }
  // A pack still on offer may have been bought without its grant arriving: the server grants
  // only recorded purchases, each once.
  if (ExistActivePacks()) ConsumePacks();
  // ConsumePacks() does not wait for its reply, which may replace the records later and then
  // refreshes the bar itself. The starter pack goes first, so when the market's pack is also
  // shown, that one ends as the last opened.
  CheckFirstStarterPack();
  CheckPacks();
  if (_smartPackButtons) _smartPackButtons->Init(this);
  CheckPacksTriggers();
}

bool SmartPacksManager::ExistActivePacks() const {
  const auto& packs = PlayerProfile::smartPacksData.activePacks;
  return std::any_of(packs.begin(), packs.end(), [](const ActivePacks& p) { return p.state == PACK_STATE_ACTIVE; });
}

// Keeps CheckFirstStarterPack() from opening the same offer twice within one start.
bool SmartPacksManager::AlreadyShown(const std::string& tPackID) const {
  return std::find(_alreadyShownIDs.begin(), _alreadyShownIDs.end(), tPackID) != _alreadyShownIDs.end();
}

void SmartPacksManager::CheckPacks() {
  const SmartPackData& data = PlayerProfile::smartPacksData;
  for (size_t i = 0; i < data.activePacks.size(); ++i) {
    const ActivePacks& pack = data.activePacks[i];
    // The index is a position in the whole list, consumed entries included. With "a" consumed and
    // "b" active, index 1 shows "b" and index 0 shows nothing; -1 matches no entry. The cast keeps
    // the comparison signed.
    if (pack.state == PACK_STATE_ACTIVE && static_cast<int>(i) == data.marketPackIndex) {
      ShowSmartPack(pack.pack_id, false);
      return;
    }
  }
}

void SmartPacksManager::CheckFirstStarterPack() {
  // Set before the dialog test, because CloseDialog() reads it to learn that a check is waiting.
  _checkFirstStarterPack = true;
  if (_isDialogOpen) return;  // stays pending until the dialog closes
  const auto& config = TitleData::smartPacksConfiguration;
  const PlayerData* player = PlayerData::Instance();
  if (!PlayerProfile::smartPacksData.starterPackUsed_01 && !config.starterPackID.empty() &&
      !AlreadyShown(config.starterPackID) && player && player->BattleWasWon(config.firstPackLocalPointId)) {
    ShowSmartPack(config.starterPackID, false);
  }
  // Cleared even when the conditions did not hold, so closing later dialogs does not repeat the
  // check until something calls this method again.
  _checkFirstStarterPack = false;
}

void SmartPacksManager::OpenDialog() {
  _isDialogOpen = true;
  // Numbers the dialogs, so that a wait started by one can tell whether another has opened since.
  ++_dialogsOpened;
}

void SmartPacksManager::CloseDialog(const std::string&) {
  _isDialogOpen = false;
  const PlayerData* player = PlayerData::Instance();
  // While FTUEInProgress() holds, the flag stays set, and the next dialog to close tries again.
  if ((player && player->FTUEInProgress()) || !_checkFirstStarterPack) return;
  CheckStarterPackAfterDialog(_dialogsOpened).Forget();
}

engine::Task<void> SmartPacksManager::CheckStarterPackAfterDialog(uint64_t dialog) {
  // The manager may be destroyed during the delay, so after it members are reached only through
  // this reference, and only once it has been tested.
  const engine::Ref<SmartPacksManager> self = refAs<SmartPacksManager>();
  co_await engine::Delay(_timeToWaitAfterClosingDialog * 1000);
  // The open flag alone is not enough. If dialog 3 closes and dialog 4 opens and closes within the
  // wait, the flag is false again, but the count is 4 and not 3, so this wait ends and the one
  // started by dialog 4 does the check.
  if (!self || self->_isDialogOpen || self->_dialogsOpened != dialog) co_return;
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) co_return;
  self->CheckFirstStarterPack();
}

void SmartPacksManager::ShowSmartPack(const std::string& aCurrenctPackID, bool tOpenedByButton) {
  // Noted before anything can fail or wait, since GetPackAnalyticData() uses both values later to
  // say whether the pack was opened from a button.
  _openedPackID = aCurrenctPackID;
  _openedByButton = tOpenedByButton;
  // A pack not in the list must be added by the server first. AddPackAsync() then shows it and
  // refreshes the bar when the reply arrives, so there is nothing to draw yet.
  if (!Listed(aCurrenctPackID)) {
    AddPack(aCurrenctPackID);
    return;
  }
  const bool shown = _smartPackPopup && _smartPackPopup->ShowSmartPack(aCurrenctPackID);
  if (_smartPackButtons) _smartPackButtons->CheckPacks();
  // Only a pack the pop-up really showed is recorded; one refused, for want of a picture for
  // example, can be offered again.
  RecordShown(aCurrenctPackID, shown);
}

void SmartPacksManager::RecordShown(const std::string& packID, bool shown) {
  if (shown && !AlreadyShown(packID)) _alreadyShownIDs.push_back(packID);
}

void SmartPacksManager::AddPack(const std::string& packID) { AddPackAsync(packID).Forget(); }

// The id is taken by value because callers pass references into lists that may be gone when the
// coroutine resumes.
engine::Task<void> SmartPacksManager::AddPackAsync(std::string packID) {
  // Paired with OnEndWaiting at the bottom. There is no early return between them, and a caught
  // exception only leaves its text in failure, so a refused reply and a failed request both end
  // the waiting.
  GameEvents::OnStartWaiting.Invoke();
  // The manager may go with the scene while the reply travels.
  const engine::Ref<SmartPacksManager> self = refAs<SmartPacksManager>();
  std::string failure;
  try {
    const std::shared_ptr<IBackendService> service = Service();
    if (!service) throw std::runtime_error("no backend service");
    auto request = service->AddPack(packID);
    const UpdatePackDataResponse reply = co_await request;
    if (reply.success) {
      // Each reply holds the whole pack data: the last one to arrive wins.
      PlayerProfile::smartPacksData = reply.smartPacksData;
      if (self && self->_smartPackPopup) {
        const bool shown = self->_smartPackPopup->ShowSmartPack(packID);
        if (self->_smartPackButtons) self->_smartPackButtons->CheckPacks();
        self->RecordShown(packID, shown);
      }
    } else {
      // A refusal by the server is only logged. The exception event below is kept for requests
      // that threw.
      engine::Log::Error("Error when try to update packs data");
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    const std::string text = "Error when try to update packs data. Error: " + failure;
    engine::Log::Error(text);
    GameEvents::OnThrowException.Invoke(ErrorManager::GameException{
        ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, ErrorManager::GameExceptionType::ADD_PACK, text});
  }
  GameEvents::OnEndWaiting.Invoke();
}

void SmartPacksManager::CheckPacksTriggers() {
  // The triggers are read into locals before any is spent, so the scans below work on the values
  // found at the start even while the stored ones are overwritten.
  const std::string battleID = engine::SaveFile::GetString("lastBattleID", kEmpty);
  const bool battleWon = engine::SaveFile::GetBool("lastBattleResult", true);  // absent counts as won
  const std::vector<std::string> missions = StoredMissions();
  const std::string moduleID = engine::SaveFile::GetString("lastModuleUpgradeID", kEmpty);
  const int moduleLevel = engine::SaveFile::GetInt("lastModuleUpgradeLevel", -1);
  // Copies: a reply may replace the records while the scan runs.
  const auto config = TitleData::smartPacksConfiguration;

  if (battleID != kEmpty) {
    const auto& entries = battleWon ? config.winBattlePacksConfig : config.loseBattlePacksConfig;
    for (const auto& entry : entries) {
      // If no entry leads to a request, the stored battle stays and is tried again at the next
      // call. The loop does not stop at a match, so two unlisted packs configured for the same
      // battle are both requested.
      if (entry.battleID != battleID || Listed(entry.battlePackID)) continue;
      AddPack(entry.battlePackID);
      // Spent when the request is sent and not when the reply comes, so coming back to the screen
      // in between does not ask a second time.
      engine::SaveFile::SetString("lastBattleID", kEmpty);
      engine::SaveFile::SetBool("lastBattleResult", false);
      engine::SaveFile::Save();
    }
  }

  // The list read above is walked to its end, even once the key is gone.
  for (const std::string& uid : missions) {
    for (const auto& entry : config.missionReachedPacksConfig) {
      // A listed pack does not end the search: the next entry for the same mission is tried. The
      // break further down limits each mission to one request.
      if (entry.missionID != uid || Listed(entry.packID)) continue;
      AddPack(entry.packID);
      engine::SaveFile::Store().DeleteKey("activeMissions");
      engine::SaveFile::Save();
      break;
    }
  }

  const PlayerData* player = PlayerData::Instance();
  // Init() also gets here, whatever the screen, so the screen is tested again for this trigger.
  // Elsewhere the upgrade stays stored until ScreenHasChanged() calls back.
  if (moduleID != kEmpty && player && player->CurrentScreen() == ScreenType::ZIZERIZ) {
    for (const auto& entry : config.moduleUpgradedPacksConfig) {
      if (entry.moduleID != moduleID) continue;
      if (entry.moduleLevel != moduleLevel) break;  // the first other level of the kind ends the scan
      if (Listed(entry.packID)) continue;
      AddPack(entry.packID);
      engine::SaveFile::SetString("lastModuleUpgradeID", kEmpty);
      engine::SaveFile::SetInt("lastModuleUpgradeLevel", -1);
      engine::SaveFile::Save();
    }
  }
}

void SmartPacksManager::ScreenHasChanged(ScreenType screen) {
  if (screen == ScreenType::ZIZERIZ) CheckPacksTriggers();
}

void SmartPacksManager::ClosePopup(const std::string& popupID) {
  // The event carries the ids of other pop-ups too. A pop-up that hides itself when its time runs
  // out sends no event and does not come through here.
  if (popupID != "SmartPack") return;
  engine::Log::Info("Close popup " + popupID);
  if (_smartPackButtons) _smartPackButtons->CheckPacks();
}

void SmartPacksManager::BuyPackButtonPressed() {
  if (_smartPackPopup) _smartPackPopup->BuyPackButtonPressed();
}

// Close() sends the close event, which returns to ClosePopup() above and refreshes the bar.
void SmartPacksManager::CloseSmartPack() {
  if (_smartPackPopup) _smartPackPopup->Close();
}

void SmartPacksManager::PackWasConsumed(const std::string& packID) {
  try {
    if (_smartPackButtons) _smartPackButtons->DisableAllButtons();
    ConsumePacks();
    if (_smartPackPopup) _smartPackPopup->Close();
    // The bought pack, whichever one the pop-up last opened.
    const std::optional<PackAnalyticData> data = GetPackAnalyticData(packID);
    // The consume request is already on its way by now, so a pack unknown to the catalog loses
    // only its analytics, animation and sound.
    if (!data) {
      engine::Log::Error("SmartPacksManager - the catalog has no pack " + packID + "; its purchase is not described");
      return;
    }
    MyAnalytics::TrackPackRewardsGranted(*data);
    ShowAnimationRewardsFromPack(*data);
    PlaySceneSfx(Sfx::CLAIM_REWARDS);
  } catch (const std::exception& e) {
    engine::Log::Error("SmartPacksManager - after the purchase of " + packID + ": " + e.what());
  }
}

int64_t SmartPacksManager::ServerNow() const {
  // A clock set on the manager takes precedence over the profile's. Both give milliseconds, like
  // the packs' expirations.
  if (_serverClock) return _serverClock();
  const MyProfile* profile = MyProfile::Instance();
  return profile ? profile->playfabTimestamp() : 0;
}

SmartPacksManager::PackAnalyticData SmartPacksManager::GetPackAnalyticData() const {
  // For callers that need a value in any case: if the last opened pack is not in the catalog, the
  // result is an empty record.
  return GetPackAnalyticData(_openedPackID).value_or(PackAnalyticData{});
}

std::optional<SmartPacksManager::PackAnalyticData> SmartPacksManager::GetPackAnalyticData(
    const std::string& packID) const {
  const Catalog* catalog = Catalog::Instance();
  const std::shared_ptr<catalog::SmartPack> pack = catalog ? catalog->GetSmartPack(packID) : nullptr;
  if (!pack) return std::nullopt;
  PackAnalyticData data;
  data.packID = pack->id;
  // The flag belongs to the last opened pack. For another one, it would describe the wrong
  // opening, so it is false.
  data.openedByButton = packID == _openedPackID && _openedByButton;
  int64_t expiration = 0;
  for (const ActivePacks& entry : PlayerProfile::smartPacksData.activePacks) {
    if (entry.pack_id == packID) {
      expiration = entry.expiration;
      break;
    }
  }
  // An expired pack gives a negative difference and one not in the list keeps expiration 0; both
  // are held at zero and read "00:00:00".
  const int64_t left = std::max<int64_t>(0, (expiration - ServerNow()) / 1000);
  char text[32];
  // For 7507 seconds: 7507 / 3600 is 2, 125 minutes leave 5 and 7 seconds remain, so "02:05:07".
  // The hour is what is left after whole days.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(left / 3600 % 24),
                static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
  data.timeRemaining = text;
  for (const catalog::SmartPackItem& item : pack->CustomData.items) {
    if (item.amount > 0 && (item.itemClass == "weapon" || item.itemClass == "cloth")) {
      PlayerItemReward reward;
      reward.itemId = item.id;
      data.itemsContainer.items.push_back(reward);
    }
  }
  data.units = pack->CustomData.units;
  data.HCGranted = pack->hcAmount;
  data.SCGranted = pack->CustomData.scAmount;
  data.FoodGranted = pack->CustomData.foodAmount;
  return data;
}

void SmartPacksManager::ShowAnimationRewardsFromPack(const PackAnalyticData& pack) {
  if (pack.HCGranted <= 0) return;
  auto& event = GameEvents::OnStartResourceAnimationWithPivotDestination;
  const PlayerData* player = PlayerData::Instance();
  engine::ui::RectTransform* start = player ? player->_startPivotForPurchaseHCAnimation : nullptr;
  // The animation needs a listener and a place to start from; without either it is dropped, and
  // the granted amount is unaffected.
  if (event.empty() || !start) return;
  const engine::ui::SpriteRef icon =
      _iconsManagerData ? _iconsManagerData->GetIconByType(CConstants::IconsType::HC) : nullptr;
  event.Invoke(*start, TypePivotAnimationDestination::GAME_HUD_HC, icon, _animationToHUDDuration,
               engine::Ease::InFlash, GameEvents::Callback{}, false, engine::Vector2{0, 0});
}

void SmartPacksManager::ConsumePacks() { ConsumePacksAsync().Forget(); }

engine::Task<void> SmartPacksManager::ConsumePacksAsync() {
  const engine::Ref<SmartPacksManager> self = refAs<SmartPacksManager>();
  std::string failure;
  try {
    const std::shared_ptr<IBackendService> service = Service();
    if (!service) throw std::runtime_error("no backend service");
    auto request = service->ConsumePacks();
    ConsumePackResponse reply = co_await request;
    if (!reply.success) {
      // Nothing has been changed at this point, so a refusal leaves balances and records as they
      // were.
      engine::Log::Error("Problem trying to consume pack");
      co_return;
    }
    // The server's totals, never the catalog's amounts.
    if (PlayerData* player = PlayerData::Instance()) {
      // Each balance is written before its event, so a listener reads the new value, and an
      // unchanged balance sends none.
      if (reply.sc != player->Money) {
        player->Money = reply.sc;
        GameEvents::OnSoftCurrencyHasChanged.Invoke();
      }
      if (static_cast<float>(reply.food) != player->Food) {
        player->Food = static_cast<float>(reply.food);
        GameEvents::OnFoodHasChanged.Invoke();
      }
      if (reply.hc != player->HardCurrency) {
        player->HardCurrency = reply.hc;
        GameEvents::OnHardCurrencyHasChanged.Invoke();
      }
    }
    // Stored before the two calls below, which bring the assistant and its store panel up to date.
    PlayerProfile::assistantData = reply.assistantData;
    if (BackendServiceScene* scene = BackendServiceScene::Connected()) scene->SpawnAssistant();
    if (UIStoreAssistantPanel* panel = UIStoreAssistantPanel::Instance()) panel->UpdatePanelUI();
    if (!reply.newPlayerItems.empty()) OnNewPlayerItemsFromPack.Invoke(reply.newPlayerItems);
    // Replaced before the market's offer and the bar are refreshed, since both draw from these
    // records; the other way round they would still show the pack just consumed.
    PlayerProfile::smartPacksData = reply.smartPacksData;
    // The market can exist before it has been initialized, so its own flag is asked as well as the
    // pointer.
    if (MarketManager* market = MarketManager::Instance(); market && market->Initielized()) {
      market->EnableMarketOffer();
    }
    if (self && self->_smartPackButtons) self->_smartPackButtons->CheckPacks();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    const std::string text = "Exception when trying to consume pack. Error: " + failure;
    engine::Log::Error(text);
    GameEvents::OnThrowException.Invoke(ErrorManager::GameException{
        ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, ErrorManager::GameExceptionType::CONSUME_PACKS, text});
  }
}

void SmartPacksManager::CheckPackStates() { CheckPackStatesAsync().Forget(); }

engine::Task<void> SmartPacksManager::CheckPackStatesAsync() {
  // A refusal and an exception end in the same log line, with no exception event. No view is
  // touched after the reply, so unlike the other two requests this one holds no reference to the
  // manager; the bar shows the new records at its next CheckPacks().
  bool failed = false;
  try {
    const std::shared_ptr<IBackendService> service = Service();
    if (!service) throw std::runtime_error("no backend service");
    auto request = service->CheckPacksState();
    const UpdatePackDataResponse reply = co_await request;
    if (reply.success) {
      PlayerProfile::smartPacksData = reply.smartPacksData;
    } else {
      failed = true;
    }
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) engine::Log::Error("Error when try to check packs data");
}

}  // namespace burrow
