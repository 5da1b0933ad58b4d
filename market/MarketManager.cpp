/*
 * Runs the market window: it builds the slots once from the player's records, the title data and
 * the catalog, then shows, scrolls and hides two panels as game events ask. Awake ties the events
 * to the methods, and slot building waits for OnInitialized. Crate time lives in the player's
 * records, which _crateSlots points at: Update counts it down, a resume recomputes it from the
 * start timestamps, and a generated crate sets it to the full duration. The tutorial methods lock
 * closing and scrolling, and _ftueState decides whether leaving the market or tapping the
 * production tab plays a tutorial step.
 */
#include "market/MarketManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "backend/records/MarketRecords.h"
#include "backend/records/SlotData.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "market/SlotMarketBuilding.h"
#include "market/SlotMarketCrate.h"
#include "market/SlotMarketLootbox.h"
#include "market/SlotMarketCurrencyPack.h"
#include "market/SmartPackViews.h"
#include "market/UIStoreAssistantPanel.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

// Does nothing for an unset or dead reference, so a scene may leave a canvas unwired.
void SetEnabled(const engine::Ref<engine::ui::Canvas>& canvas, bool on) {
  if (engine::ui::Canvas* c = canvas.get()) c->set_enabled(on);
}

// Without a default case, a compiler that checks enum switches can point out a newly added focus.
// The final return covers values outside the enum.
const char* FocusName(MarketFocusType focus) {
  switch (focus) {
    case MarketFocusType::MODULES: return "MODULES";
    case MarketFocusType::CRATES: return "CRATES";
    case MarketFocusType::GOLD: return "GOLD";
    case MarketFocusType::MONEY: return "MONEY";
    case MarketFocusType::FOOD: return "FOOD";
    case MarketFocusType::ASSISTANT: return "ASSISTANT";
    case MarketFocusType::SMARTPACK: return "SMARTPACK";
    case MarketFocusType::GUNPOWDER: return "GUNPOWDER";
  }
  return "unknown";
}

}  // namespace

// Hides the market at once, before there is data for it, and subscribes with this as the key that
// OnDestroy uses to unsubscribe.
void MarketManager::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  SetEnabled(_safeAreaCanvas, false);
  GameEvents::OnInitialized.Add(this, [this] { Init(); });
  GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType focus) { Open(focus); });
  GameEvents::OnStartBuildingMode.Add(this, [this](SlotMarketData&) { Close(); });
  GameEvents::OnShowNewEventLocation.Add(this, [this](GlobalLocationData&) { Close(); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
  // Nobody awaits this task. GenerateNewCrate therefore catches and logs its own standard
  // exceptions instead of passing them to a caller.
  GameEvents::OnGenerateNewCrateAtMarket.Add(this, [this](std::string type) { GenerateNewCrate(std::move(type)).Forget(); });
  GameEvents::OnAccelerateRegularCrateToBeOpened.Add(this, [this] { AccelerateRegularCrate(); });
  GameEvents::OnAccelerateAdsCrateToBeOpened.Add(this, [this] { AccelerateAdsCrate(); });
  GameEvents::OnResumeFromBackground.Add(this, [this](int64_t now) { LoadMarketCratesFromBackground(now); });
  GameEvents::OnCloseMarketFromOutside.Add(this, [this] { CloseMarket(); });
}

// The handlers capture this, and the events outlive the component. A subscription added in Awake
// needs its removal here, or a later event would call into a destroyed object.
void MarketManager::OnDestroy() {
  GameEvents::OnInitialized.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnStartBuildingMode.RemoveAll(this);
  GameEvents::OnShowNewEventLocation.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
  GameEvents::OnGenerateNewCrateAtMarket.RemoveAll(this);
  GameEvents::OnAccelerateRegularCrateToBeOpened.RemoveAll(this);
  GameEvents::OnAccelerateAdsCrateToBeOpened.RemoveAll(this);
  GameEvents::OnResumeFromBackground.RemoveAll(this);
  GameEvents::OnCloseMarketFromOutside.RemoveAll(this);
}

// An unknown id gives a default PackInfo rather than an error, so the pack slot is still built,
// just without a title and preview from this table. With duplicate ids the first entry wins.
MarketManager::PackInfo MarketManager::GetCurrencyPackInfo(const std::string& id) const {
  for (const PackInfo& info : PacksInfo) {
    if (info.id == id) return info;
  }
  return {};
}

// Returns null for an empty path, a missing parent or an unknown template, so callers must check
// the result before using the object.
engine::GameObject* MarketManager::NewSlot(const std::string& path, engine::GameObject* under) {
  // A slot kind whose template the scene lacks is left out rather than logged at each start.
  if (path.empty() || !under || !engine().HasTemplate(path)) return nullptr;
  engine::GameObject* slot = engine().Instantiate(path);
  if (slot) slot->SetParent(under);
  return slot;
}

void MarketManager::Init() {
  // A repeated OnInitialized would otherwise append a second set of slots to the lists. The flag
  // is set at the very end, once the building is done.
  if (_initialized) return;
  SetEnabled(_canvas, true);
  SetEnabled(_safeAreaCanvas, true);
  _currentPanel = _buildingsPanel;
  PlayerData* player = PlayerData::Instance();
  if (player) {
    for (const auto& data : player->SlotsMarketData) {
      engine::GameObject* object = NewSlot(_buildingSlotTemplate, _productionList.get());
      auto* slot = object ? object->GetComponent<SlotMarketBuilding>() : nullptr;
      if (!slot) continue;
      slot->SetData(data);
      slot->Initialized(player, this);
      _slotsMarketBuilding.push_back(slot->refAs<SlotMarketBuilding>());
      // Counts the slots really made, not the player's records, because UpdateListsContentHeight
      // sizes the scroll content from this number later in Init.
      ++_amountSlotsFirstTab;
    }
  }
  if (engine::GameObject* object = NewSlot(_smartPackSlotTemplate, _offerList.get())) {
    object->set_name("Offer Slot");
    if (auto* slot = object->GetComponent<MarketSmartPackSlot>()) _marketSmartPackSlot = slot->refAs<MarketSmartPackSlot>();
  }
  // Has to follow the creation of the smart pack slot: without a slot reference, EnableMarketOffer
  // hides the whole offer list.
  EnableMarketOffer();
  if (engine::GameObject* object = NewSlot(_assistantPanelTemplate, _assistantList.get())) {
    if (auto* panel = object->GetComponent<UIStoreAssistantPanel>()) panel->Init();
  }
  // BuildCrateSlots uses the player without a check of its own, so this test is its precondition.
  if (player) BuildCrateSlots();
  const auto& lootboxes = TitleData::lootboxData.lootboxes;
  // An empty list is logged but does not stop Init; the loop simply makes no slots.
  if (lootboxes.empty()) engine::Log::Error("Error in loading lootboxes");
  for (const titledata::LootboxData& entry : lootboxes) {
    engine::GameObject* object = NewSlot(_lootboxSlotTemplate, _lootboxList.get());
    if (auto* slot = object ? object->GetComponent<SlotMarketLootbox>() : nullptr) {
      object->set_name("Lootbox " + entry.id);
      slot->Setup(entry);
    }
  }
  SetEnabled(_buildingsPanel, true);
  SetEnabled(_storePanel, false);
  BuildPackSlots();
  UpdateListsContentHeight();
  // The canvases were switched on for the building. Turning them off here leaves the market hidden
  // until Open.
  SetEnabled(_canvas, false);
  SetEnabled(_safeAreaCanvas, false);
  _initialized = true;
}

namespace {

// Must agree with the list numbers used in BuildPackSlots. The value 4 lies one past the last list
// and means that the focus has no packs, which PackSlots tests for.
size_t PackListIndex(MarketFocusType focus) {
  switch (focus) {
    case MarketFocusType::GOLD: return 0;
    case MarketFocusType::MONEY: return 1;
    case MarketFocusType::FOOD: return 2;
    case MarketFocusType::GUNPOWDER: return 3;
    default: return 4;
  }
}

}  // namespace

void MarketManager::BuildPackSlots() {
  // Creates a slot object and records its pack component under the given list. An object lacking
  // that component is destroyed again, so a non-null result guarantees that
  // _packSlots[list].back() belongs to it.
  const auto place = [this](size_t list, const std::string& path, engine::GameObject* under) -> engine::GameObject* {
    engine::GameObject* object = NewSlot(path, under);
    auto* slot = object ? object->GetComponent<SlotMarketCurrencyPack>() : nullptr;
    if (!slot) {
      if (object) engine().Destroy(*object);
      return nullptr;
    }
    _packSlots[list].push_back(slot->refAs<SlotMarketCurrencyPack>());
    return object;
  };
  if (const Catalog* catalog = Catalog::Instance()) {
    for (const Catalog::CurrencyPack& pack : catalog->hcPacks) {
      engine::GameObject* object = place(0, _hcPackSlotTemplate, _hcList.get());
      // The packs of this list share one template, so if the first slot cannot be made the others
      // would fail in the same way.
      if (!object) break;
      object->set_name("Pack " + pack.id);
      const PackInfo info = GetCurrencyPackInfo(pack.id);
      _packSlots[0].back()->Init(pack, info.title, info.preview);
    }
  }
  const auto& packs = TitleData::storeData.storePacksData;
  const struct {
    const std::vector<titledata::CurrencyExchangeItem>* items;
    const std::string* path;
    engine::GameObject* under;
  } exchanges[] = {{&packs.shopConversionSC, &_scPackSlotTemplate, _scList.get()},
                   {&packs.shopConversionFood, &_foodPackSlotTemplate, _foodList.get()},
                   {&packs.shopConversionGunpowder, &_gunpowderPackSlotTemplate, _gunpowderList.get()}};
  // List 0 holds the hard currency packs built above, so the table of exchanges is read one lower:
  // list 2 takes exchanges[1], the food packs.
  for (size_t list = 1; list <= 3; ++list) {
    for (const titledata::CurrencyExchangeItem& item : *exchanges[list - 1].items) {
      engine::GameObject* object = place(list, *exchanges[list - 1].path, exchanges[list - 1].under);
      auto* slot = object ? object->GetComponent<SlotMarketExchangePack>() : nullptr;
      if (!slot) {
        if (object) {
          engine::Log::Error("No money, food or gunpowder pack slot in the template " + *exchanges[list - 1].path);
          // The place helper has already stored the reference. It is taken out before the object
          // is destroyed, so no dead entry stays in the list.
          _packSlots[list].pop_back();
          engine().Destroy(*object);
        }
        break;
      }
      object->set_name("Pack " + item.id);
      const PackInfo info = GetCurrencyPackInfo(item.id);
      slot->Init(item, info.title, info.preview);
    }
  }
}

// Returns a reference, so a focus without packs needs an empty vector that outlives the call;
// hence the static one.
const std::vector<engine::Ref<SlotMarketCurrencyPack>>& MarketManager::PackSlots(MarketFocusType focus) const {
  static const std::vector<engine::Ref<SlotMarketCurrencyPack>> none;
  const size_t index = PackListIndex(focus);
  return index < 4 ? _packSlots[index] : none;
}

engine::GameObject* MarketManager::ListOf(MarketFocusType focus) const {
  switch (focus) {
    case MarketFocusType::MODULES: return nullptr;
    case MarketFocusType::CRATES: return _cratesList.get();
    case MarketFocusType::GOLD: return _hcList.get();
    case MarketFocusType::MONEY: return _scList.get();
    case MarketFocusType::FOOD: return _foodList.get();
    case MarketFocusType::ASSISTANT: return _assistantList.get();
    case MarketFocusType::SMARTPACK: return _offerList.get();
    case MarketFocusType::GUNPOWDER: return _gunpowderList.get();
  }
  return nullptr;
}

// Both times are in milliseconds and the result is in seconds. With a duration of 3600 and a start
// 90500 ms ago, elapsed is 90 and 3510 remain. Without settings the duration is 0, so a start in
// the past gives 0.
float MarketManager::RemainingTime(const SlotCrateData& crate, int64_t nowMs) {
  // Whole seconds, truncated toward zero: a start after now counts above the duration.
  const int64_t elapsed = (nowMs - crate.TimestampStart) / 1000;
  const int64_t duration = crate.SettingsData ? crate.SettingsData->duration : 0;
  return elapsed < duration ? static_cast<float>(duration - elapsed) : 0.0f;
}

// Creates the slot view on first use and refills the same view afterwards, so a refresh does not
// add a second object. BuildCrateSlots must have sized the vector first, since an index past its
// end is ignored.
void MarketManager::SetCrateSlot(size_t index, SlotCrateData& crate, float remaining) {
  PlayerData* player = PlayerData::Instance();
  if (index >= _marketCrateSlots.size() || !player) return;
  if (!_marketCrateSlots[index]) {
    engine::GameObject* object = NewSlot(_crateSlotTemplate, _cratesList.get());
    if (auto* slot = object ? object->GetComponent<SlotMarketCrate>() : nullptr) {
      _marketCrateSlots[index] = slot->refAs<SlotMarketCrate>();
    }
  }
  if (SlotMarketCrate* slot = _marketCrateSlots[index].get()) {
    // The name is renewed with the data because the record behind a slot can change its type.
    slot->gameObject().set_name("Crate " + crate.Type);
    slot->SetData(*player, crate, remaining);
  }
}

void MarketManager::BuildCrateSlots() {
  PlayerData* player = PlayerData::Instance();
  const int64_t now = MyProfile::Instance() ? MyProfile::Instance()->playfabTimestamp() : 0;
  // Copies the pointers, not the records: a countdown on _crateSlots is seen by whatever reads the
  // player's slots.
  _crateSlots = player->SlotsCrateData;
  // Room for the two shown crates even when the player has fewer records.
  _marketCrateSlots.assign(std::max<size_t>(_crateSlots.size(), 2), {});
  bool available = false;
  const struct {
    const char* type;
    size_t index;
  } shown[] = {{"regular", 0}, {"ads", 1}};
  // The slot index is fixed by type, regular at 0 and ads at 1, whatever the order of the player's
  // records. The accelerate methods and GenerateNewCrate rely on the same numbers.
  for (const auto& [type, index] : shown) {
    SlotCrateData* crate = player->GetSlotCrateDataByType(type);
    if (!crate) continue;
    crate->RealRemainingTime = RemainingTime(*crate, now);
    SetCrateSlot(index, *crate, crate->RealRemainingTime);
    available = available || crate->RealRemainingTime <= 0;
  }
  // Raised once after the loop, so two ready crates still give a single alert.
  if (available) GameEvents::OnNewAlert.Invoke(AlertType::CRATE_AVAILABLE);
}

// Ages the waiting alerts before counting the crates down, so an alert queued in this frame starts
// its one second wait with the next frame.
void MarketManager::Update() {
  const float dt = engine().deltaTime();
  // The alerts of crates that ran out earlier wait their second first.
  for (size_t i = 0; i < _pendingAlerts.size();) {
    _pendingAlerts[i] -= dt;
    if (_pendingAlerts[i] > 0) {
      ++i;
      continue;
    }
    // The entry is erased before the event goes out, and i stays put because the next alert has
    // moved into its place.
    _pendingAlerts.erase(_pendingAlerts.begin() + static_cast<std::ptrdiff_t>(i));
    GameEvents::OnNewAlert.Invoke(AlertType::CRATE_AVAILABLE);
  }
  if (dt <= 0) return;
  bool ranOut = false;
  for (const auto& crate : _crateSlots) {
    // Crates already at 0 are skipped, so the alert is queued just once, on the frame the time
    // crosses zero. With 0.3 left and a step of 0.5, the value becomes -0.2 and is set to 0.
    if (!crate || crate->RealRemainingTime <= 0) continue;
    crate->RealRemainingTime -= dt;
    if (crate->RealRemainingTime > 0) continue;
    crate->RealRemainingTime = 0;
    // Crates that run out in the same frame share one alert.
    if (!ranOut) _pendingAlerts.push_back(1.0f);
    ranOut = true;
  }
}

// Update counts frame time, which does not cover the time spent in the background. The remaining
// times are therefore worked out anew from the start timestamps and the given time in
// milliseconds.
void MarketManager::LoadMarketCratesFromBackground(int64_t nowPlayfab) {
  PlayerData* player = PlayerData::Instance();
  if (!player) return;
  bool available = false;
  if (SlotCrateData* daily = player->GetSlotCrateDataByType("regular")) {
    daily->RealRemainingTime = RemainingTime(*daily, nowPlayfab);
    SetCrateSlot(0, *daily, daily->RealRemainingTime);
    available = daily->RealRemainingTime <= 0;
  }
  if (SlotCrateData* ads = player->GetSlotCrateDataByType("ads")) {
    ads->RealRemainingTime = RemainingTime(*ads, nowPlayfab);
    SetCrateSlot(1, *ads, ads->RealRemainingTime);
    // An advert crate is announced when its time is up and its adverts are watched: at 0 seconds
    // with 1 of 2 watched it raises no alert.
    available = available || (ads->RealRemainingTime <= 0 && ads->WatchedAds == ads->AdsToBeOpened);
  }
  if (available) GameEvents::OnNewAlert.Invoke(AlertType::CRATE_AVAILABLE);
}

// The type is taken by value so that the coroutine owns it across the await; a reference could
// dangle once the event call has returned. Failures end in the log, leaving the current crate as
// it was.
engine::Task<void> MarketManager::GenerateNewCrate(std::string type) {
  const PlayerData* player = PlayerData::Instance();
  const std::shared_ptr<IBackendService> service = player ? player->BackendService() : nullptr;
  if (!service) {
    engine::Log::Error("Exception error when trying to generate a new crate of type " + type +
                       ". Error: no backend service");
    co_return;
  }
  // The market may go with the scene while the reply travels.
  const engine::Ref<MarketManager> self = refAs<MarketManager>();
  try {
    // The task is a local first: awaiting a call's temporary miscompiles on GCC 12.
    auto request = service->GenerateCrateAsync(type);
    const GenerateCrateResponse reply = co_await request;
    if (!reply.success) {
      engine::Log::Error("Error on <b>response</b> when trying to generate a new crate of type " + type +
                         ". Error: " + reply.errorCode);
      co_return;
    }
    const PlayerCrateData* record = nullptr;
    // The reply may list several crates, so the first one of the requested type is used. The
    // pointer refers into the reply, which lives until the end of the try block.
    for (const PlayerCrateData& crate : reply.playerCratesData.crates) {
      if (crate.type == type) {
        record = &crate;
        break;
      }
    }
    if (!record) throw std::runtime_error("the reply holds no crate of that type");
    // Fetched again after the await, because the player object seen before the request may be gone
    // by now.
    PlayerData* current = PlayerData::Instance();
    if (!current) co_return;
    // The tutorial crate shares the regular crate's slot: a reply record of type "ftue" is written
    // into the slot found as "regular", with the regular settings.
    const bool daily = type == "ftue" || type == "regular";
    SlotCrateData* target = current->GetSlotCrateDataByType(daily ? "regular" : type);
    const SlotCrateSettingData* settings = current->GetCrateSettingsBasedOnType(daily ? "regular" : "ads");
    if (!target || !settings) throw std::runtime_error("no crate slot or settings for it");
    target->SetData(*record, *settings);
    const auto duration = static_cast<float>(settings->duration);
    target->RealRemainingTime = duration;
    // The player's record is updated even if the market was destroyed during the wait; just the
    // slot view is skipped then.
    if (self) self->SetCrateSlot(type == "ads" ? 1 : 0, *target, duration);
  } catch (const std::exception& e) {
    engine::Log::Error("Exception error when trying to generate a new crate of type " + type + ". Error: " +
                       e.what());
  }
}

// Ends the wait in the record and in the slot view's own timer. Update skips a crate that is
// already at 0, so this path queues no alert.
void MarketManager::AccelerateRegularCrate() {
  for (size_t i = 0; i < _crateSlots.size(); ++i) {
    SlotCrateData* crate = _crateSlots[i].get();
    if (!crate || (crate->Type != "regular" && crate->Type != "ftue")) continue;
    crate->RealRemainingTime = 0;
    if (SlotMarketCrate* slot = CrateSlot(0)) slot->FinalTimer = 0;
    return;
  }
}

// Clears the time only; the count of watched adverts is left alone.
void MarketManager::AccelerateAdsCrate() {
  for (const auto& crate : _crateSlots) {
    if (!crate || crate->Type != "ads") continue;
    crate->RealRemainingTime = 0;
    if (SlotMarketCrate* slot = CrateSlot(1)) slot->FinalTimer = 0;
    return;
  }
}

SlotMarketCrate* MarketManager::CrateSlot(size_t index) const {
  return index < _marketCrateSlots.size() ? _marketCrateSlots[index].get() : nullptr;
}

// An empty type skips the search and goes straight to the fallback, so the caller may get a crate
// of another type and should read its data if the type matters.
SlotMarketCrate* MarketManager::GetCrateSlotByType(const std::string& type) const {
  if (!type.empty()) {
    for (const auto& ref : _marketCrateSlots) {
      const SlotMarketCrate* slot = ref.get();
      const SlotCrateData* data = slot ? slot->Data() : nullptr;
      if (data && data->Type == type) return ref.get();
    }
  }
  // Slot 0 when nothing matches, but only when it holds a crate: an empty entry is none.
  SlotMarketCrate* first = CrateSlot(0);
  return first && first->Data() ? first : nullptr;
}

// Goes by the remaining time alone. Exactly 0 counts as ready, which fits Update, where a finished
// countdown is set to 0.
bool MarketManager::AvailableCrates() const {
  for (const auto& ref : _marketCrateSlots) {
    const SlotCrateData* data = ref ? ref->Data() : nullptr;
    if (data && data->RealRemainingTime <= 0) return true;
  }
  return false;
}

// Slots without data or settings are passed over. Null means that no building slot carries this
// UID.
SlotMarketBuilding* MarketManager::GetSlotByZizerizUID(const std::string& uid) const {
  for (const auto& ref : _slotsMarketBuilding) {
    SlotMarketBuilding* slot = ref.get();
    if (slot && slot->Data() && slot->Data()->SettingsData && slot->Data()->SettingsData->UID == uid) return slot;
  }
  return nullptr;
}

// Open calls this each time, so the offer is decided afresh. The list is switched on before the
// slot is asked and goes off again when there is no slot or it has nothing to show.
void MarketManager::EnableMarketOffer() {
  engine::GameObject* offer = _offerList.get();
  if (!offer) return;
  offer->SetActive(true);
  MarketSmartPackSlot* slot = _marketSmartPackSlot.get();
  if (!slot || !slot->ShowSmartPack()) offer->SetActive(false);
}

void MarketManager::UpdateListsContentHeight() {
  engine::GameObject* list = _productionList.get();
  auto* rect = list ? list->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return;
  // Two slots share a row and an odd one takes a row of its own: 5 slots give (5 + 1) / 2 = 3
  // rows.
  const int rows = (_amountSlotsFirstTab + 1) / 2;
  rect->sizeDelta.y = (_gridCellHeight + _gridSpacingY) * static_cast<float>(rows);
}

// Keeps the offset between the top and the last full view: content of 1000 in a view of 400 allows
// at most 600, so a wish for 750 becomes 600.
float MarketManager::ClampScroll(float wanted, float contentHeight, float viewportHeight) {
  const float most = contentHeight - viewportHeight;
  // Content shorter than the view has nothing to scroll.
  if (most <= 0) return 0;
  return std::clamp(wanted, 0.0f, most);
}

namespace {
float Height(const engine::GameObject* o) {
  const auto* rect = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  return rect ? rect->rect().height : 0.0f;
}
}  // namespace

float MarketManager::ScrollOffset(const engine::ui::ScrollRect& view) {
  const engine::ui::RectTransform* content = view.content.get();
  const float range = (content ? content->rect().height : 0.0f) - Height(&view.gameObject());
  return range > 0 ? (1 - view.normalizedPosition().y) * range : 0.0f;
}

// Without a target the view jumps to its top, which Open uses for the buildings tab.
void MarketManager::ScrollToElement(engine::ui::ScrollRect* view, engine::GameObject* target) {
  if (!view) return;
  engine::ui::RectTransform* content = view->content.get();
  if (!target || !content) {
    view->set_normalizedPosition({0, 1});
    return;
  }
  const auto* at = target->GetComponent<engine::ui::RectTransform>();
  // The target hangs from the content's top: its distance down is how far to scroll.
  const float wanted = at ? -at->anchoredPosition().y : 0.0f;
  const float range = content->rect().height - Height(&view->gameObject());
  const float y = ClampScroll(wanted, content->rect().height, Height(&view->gameObject()));
  // The horizontal position is kept. A target 150 down with a range of 600 gives 1 - 150 / 600 =
  // 0.75. The range test avoids a division by zero when the content fits the view.
  view->set_normalizedPosition({view->normalizedPosition().x, range > 0 ? 1 - y / range : 1});
}

void MarketManager::ScrollToMarketBuilding(SlotMarketBuilding* slot) {
  ScrollToElement(_productionScrollView.get(), slot ? &slot->gameObject() : nullptr);
}

// Remembers the panel as well as showing it, because CloseMarket switches off the remembered one.
void MarketManager::ShowPanel(engine::ui::Canvas* panel) {
  if (!panel) return;
  panel->set_enabled(true);
  _currentPanel = panel->refAs<engine::ui::Canvas>();
}

void MarketManager::Open(MarketFocusType focus) {
  engine::Log::Info(std::string("Open Market to ") + FocusName(focus));
  // Both panels go off first, so an Open on a market already showing the other panel does not
  // leave two of them visible.
  SetEnabled(_buildingsPanel, false);
  SetEnabled(_storePanel, false);
  SetEnabled(_canvas, true);
  SetEnabled(_safeAreaCanvas, true);
  EnableMarketOffer();
  engine::GameObject* target = nullptr;
  switch (focus) {
    case MarketFocusType::MODULES:
      ShowPanel(_buildingsPanel.get());
      _currentTabSelected = 0;
      ScrollToElement(_productionScrollView.get(), nullptr);
      return;
    case MarketFocusType::CRATES: target = _cratesList.get(); break;
    case MarketFocusType::GOLD: target = _hcList.get(); break;
    case MarketFocusType::MONEY: target = _scList.get(); break;
    case MarketFocusType::FOOD: target = _foodList.get(); break;
    case MarketFocusType::ASSISTANT: target = _assistantList.get(); break;
    case MarketFocusType::SMARTPACK: target = _offerList.get(); break;
    case MarketFocusType::GUNPOWDER: target = _gunpowderList.get(); break;
    default:
      ScrollToElement(_marketScrollView.get(), nullptr);
      return;
  }
  ShowPanel(_storePanel.get());
  // Gunpowder gets a tab number of its own although it sits on the store panel. After such an
  // opening, TabTresauresSelection still reacts to a tap, since it ignores taps only at 3.
  _currentTabSelected = focus == MarketFocusType::GUNPOWDER ? 4 : 3;
  ScrollToElement(_marketScrollView.get(), target);
}

bool MarketManager::IsOpen() const { return _canvas && _canvas->enabled(); }

// Gives 0 for no panel, 1 for the buildings and 2 for the store. Should both be on, the store wins
// because it is looked at last.
int MarketManager::CurrentPanel() const {
  const engine::ui::Canvas* shown = nullptr;
  for (const auto* panel : {_buildingsPanel.get(), _storePanel.get()}) {
    if (panel && panel->enabled()) shown = panel;
  }
  if (!shown) return 0;
  return shown == _buildingsPanel.get() ? 1 : 2;
}

// The quiet way out, used for OnCloseMarketFromOutside: it raises no OnCloseMarket and plays no
// tutorial step.
void MarketManager::CloseMarket() {
  SetEnabled(_canvas, false);
  SetEnabled(_safeAreaCanvas, false);
  SetEnabled(_currentPanel, false);
}

// Hides the market before telling others, so listeners to OnCloseMarket already find IsOpen false.
void MarketManager::Close() {
  CloseMarket();
  GameEvents::OnCloseMarket.Invoke();
  CheckFTUEStepCompleted();
}

void MarketManager::TabProductionSelection() {
  if (_currentTabSelected == 0) {
    // The tutorial's hand may stand on the tab shown: the tap still plays its step.
    CheckFTUEStepCompleted();
    return;
  }
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  SetEnabled(_buildingsPanel, true);
  SetEnabled(_storePanel, false);
  _currentTabSelected = 0;
  _currentPanel = _buildingsPanel;
  OnTabChanged.Invoke();
  CheckFTUEStepCompleted();
}

// A tap on the tab already chosen is ignored, without sound or event.
void MarketManager::TabTresauresSelection() {
  if (_currentTabSelected == 3) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  SetEnabled(_storePanel, true);
  SetEnabled(_buildingsPanel, false);
  _currentTabSelected = 3;
  _currentPanel = _storePanel;
  OnTabChanged.Invoke();
}

// Stops vertical scrolling, so the element the tutorial points at stays in place, and arms
// CheckFTUEStepCompleted. FTUEResetState undoes all of this.
void MarketManager::RestrictForTutorial(bool closeEnabled) {
  if (auto* close = _btnClose.get()) close->interactable = closeEnabled;
  for (auto* view : {_productionScrollView.get(), _tresauresScrollView.get()}) {
    if (view) view->vertical = false;
  }
  _ftueState = true;
}

void MarketManager::FTUEEnableTrainingTab() { RestrictForTutorial(false); }
void MarketManager::FTUEDisableAll() { RestrictForTutorial(false); }
void MarketManager::FTUEEnableProductionTab() { RestrictForTutorial(false); }
void MarketManager::FTUEDisableAllExceptBack() { RestrictForTutorial(true); }
// A step played on the HUD under the market: the way out is guided, and leaving plays nothing.
void MarketManager::FTUEGuideBack() {
  RestrictForTutorial(true);
  // Must come after RestrictForTutorial, which sets the flag; cleared here, it keeps Close from
  // reporting a step.
  _ftueState = false;
}

// Runs when a tutorial step or the whole tutorial completes. It may also run with no lock in
// place, as it just restores the normal state.
void MarketManager::FTUEResetState() {
  if (auto* close = _btnClose.get()) close->interactable = true;
  for (auto* view : {_productionScrollView.get(), _tresauresScrollView.get()}) {
    if (view) view->vertical = true;
  }
  _ftueState = false;
}

// Leaves _ftueState set; it is cleared by FTUEResetState once the step is reported as completed.
// Without a listener on this object nothing is played.
void MarketManager::CheckFTUEStepCompleted() {
  if (!_ftueState) return;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

}  // namespace burrow
