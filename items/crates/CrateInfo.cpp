/*
 * Fills two pop-ups with the contents a crate or lootbox can give at the player's level, and turns
 * their buttons into game events that open or buy it. Both arrive through a view event, resolve
 * the level to one reward, and write its ranges and rarities through the same row helpers.
 * PopupCrateInfo also runs a countdown and an advert count that decide whether its crate can be
 * opened. Before opening or buying, each pop-up compares the reward's largest amounts with free
 * storage and resource limits, and a resource warning carries callbacks for the player's answer.
 * Closing only switches the canvas off, so the loaded data stays in place for an answer that comes
 * later.
 */
#include "items/crates/CrateInfo.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <tuple>
#include <memory>
#include <utility>

#include "backend/records/SharedResponses.h"
#include "backend/service/IBackendService.h"
#include "core/AssetManager.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/Catalog.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/MyAnalytics.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

namespace {

// True for an empty range as well, so callers that go on to read range[0] must rule out empty
// first, as both formatters do.
bool SingleValue(const std::vector<int>& range) { return range.size() < 2 || range[0] == range[1]; }

// A row's parent object goes with it; a text without a parent is its own row.
void ShowRow(engine::ui::Text* text, bool show) {
  // Text references are optional throughout: a missing one is skipped, so a layout may leave out
  // rows it has no use for.
  if (!text) return;
  engine::GameObject* row = text->gameObject().parent();
  (row ? *row : text->gameObject()).SetActive(show);
}

void ShowRange(engine::ui::Text* text, const std::vector<int>& range, bool grouped) {
  // The same test decides visibility and text. A range without a reward hides its row and leaves
  // the old text in it, which is harmless because the next visible range overwrites it.
  const bool present = titledata::LootboxReward::HasReward(range);
  ShowRow(text, present);
  if (present && text) text->text = grouped ? CrateRangeText::Grouped(range) : CrateRangeText::Plain(range);
}

// An omitted tint or interactable leaves that property as it was. Hiding a button therefore needs
// only the first two arguments and does not disturb the state it had.
void SetButton(engine::ui::Button* button, bool shown, std::optional<engine::Color> tint = std::nullopt,
               std::optional<bool> interactable = std::nullopt) {
  if (!button) return;
  button->gameObject().SetActive(shown);
  if (tint) {
    if (auto* image = button->GetComponent<engine::ui::Image>()) image->color = *tint;
  }
  if (interactable) button->interactable = *interactable;
}

void SetTextEnabled(engine::ui::Text* text, bool enabled) {
  if (text) text->set_enabled(enabled);
}

// The room checks' amount: the range's last value, 0 without one.
int UpperBound(const std::vector<int>& range) { return range.empty() ? 0 : range.back(); }

// Measures the largest number of items the reward can hold, not the likely one, and an exact fit
// passes: 3 items at most with 3 free places is enough, with 2 it is not.
bool HasStorageFor(const titledata::LootboxReward& reward) {
  return reward.GetLootboxMaxItem() <= FreeStoragePlaces();
}

}  // namespace

// An empty range gives empty text, equal ends collapse to one number, and otherwise both ends
// show: {5, 5} becomes "5" and {5, 10} becomes "[5 - 10]".
std::string CrateRangeText::Plain(const std::vector<int>& range) {
  if (range.empty()) return "";
  if (SingleValue(range)) return std::to_string(range[0]);
  return "[" + std::to_string(range[0]) + " - " + std::to_string(range[1]) + "]";
}

// Same shapes as Plain, but each number goes through the shared formatter, so both ends of a range
// are written in the same style.
std::string CrateRangeText::Grouped(const std::vector<int>& range) {
  if (range.empty()) return "";
  if (SingleValue(range)) return Utils::GetFormattedNumber(range[0]);
  return "[" + Utils::GetFormattedNumber(range[0]) + " - " + Utils::GetFormattedNumber(range[1]) + "]";
}

// Works in two steps: the player's level selects a reward id from boxReward, then the id is looked
// up in the title data. A temporary LootboxData is built only to reuse its level lookup.
titledata::LootboxReward CrateRewardForPlayerLevel(const std::vector<titledata::RewardPerLevel>& boxReward,
                                                   const std::string& what, std::string* rewardId) {
  titledata::LootboxData box;
  box.id = what;
  box.boxReward = boxReward;
  const PlayerData* player = PlayerData::Instance();
  // Without a player the level counts as 1, so the pop-ups can still show a reward.
  const std::string id = box.GetRewardIdFromPlayerLevel(player ? player->PlayerLevel() : 1);
  // The out parameter may be null. A caller that needs to refer to this exact reward later keeps
  // the id from here.
  if (rewardId) *rewardId = id;
  return TitleData::lootboxData.GetReward(id);
}

// The result is not clamped: it is negative when more items are stored than the capacity allows.
int FreeStoragePlaces() {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items) {
    engine::Log::Error("Couldn't find InventoryManager.Instance");
    // Zero makes the storage check fail for a reward that can hold an item, so without the manager
    // such a crate is refused.
    return 0;
  }
  return items->StorageCapacity() - static_cast<int>(items->StorageItems().size());
}

// ---- rows

void CrateInfoSlotItem::SetData(ItemData::ItemRarity itemRarity, const std::string& text) {
  if (auto* name = _txtName.get()) {
    const char* rarityName = engine::json::EnumName(itemRarity);
    // A rarity without a registered name shows its numeric value, which also keeps a null pointer
    // from being assigned to the text.
    name->text = rarityName ? rarityName : std::to_string(static_cast<int>(itemRarity));
  }
  if (auto* amount = _txtAmount.get()) amount->text = text;
  // The colours come from the asset manager. Without it the name and amount are still written and
  // the images keep their present colours.
  if (AssetManager* assets = AssetManager::Instance()) {
    if (auto* image = _imgBackground.get()) image->color = assets->GetRarityColor(itemRarity);
    if (auto* image = _imgBorder.get()) image->color = assets->GetRarityBorderColor(itemRarity);
    if (auto* image = _imgQuestion.get()) image->color = assets->GetRarityQuestionColor(itemRarity);
  }
}

void CrateInfoSlotItem::SetData(const std::string& rarityName, int amount, engine::Color colorRarity,
                                engine::Color colorBorder, engine::Color colorQuestion) {
  if (auto* name = _txtName.get()) name->text = rarityName;
  if (auto* text = _txtAmount.get()) text->text = "x " + std::to_string(amount);
  if (auto* image = _imgBackground.get()) image->color = colorRarity;
  if (auto* image = _imgBorder.get()) image->color = colorBorder;
  if (auto* image = _imgQuestion.get()) image->color = colorQuestion;
}

// Rows are paired with rarities by position, in the order the map yields them. The rows beyond the
// last rarity stay hidden.
void FillRarityRows(const titledata::LootboxReward& reward, const std::vector<engine::Ref<CrateInfoSlotItem>>& rows,
                    engine::ui::Text* description) {
  // The rows are reused for each crate, so all are hidden first. Otherwise a crate with 2 rarities
  // shown after one with 4 would keep two old rows.
  for (const auto& row : rows) {
    if (row) row->gameObject().SetActive(false);
  }
  const Catalog* catalog = Catalog::Instance();
  const std::optional<Catalog::RarityMap> rarities =
      catalog ? catalog->GetItemRarityDictionary(reward.playfab_container_id) : std::nullopt;
  // With no catalog or no entry for the container there are no rarities to list, and the reward's
  // own description stands in for the rows.
  if (!rarities) {
    if (description) description->text = reward.description;
    return;
  }
  // Clears the description a previous crate may have left, since the rows now tell the contents.
  if (description) description->text.clear();
  size_t i = 0;
  for (const auto& [rarity, text] : *rarities) {
    // Stops before reading past the end of the rows: with 4 rows and 5 rarities, the first 4 are
    // shown and the fifth is only logged.
    if (i >= rows.size()) {
      engine::Log::Error("Not enough rarity rows for the crate's contents");
      break;
    }
    if (CrateInfoSlotItem* row = rows[i++].get()) {
      row->SetData(rarity, text);
      row->gameObject().SetActive(true);
    }
  }
}

// Can be called again for another reward, because each listed text has its row shown or hidden
// anew.
void CrateCurrencyContentDisplay::SetTextFromReward(const titledata::LootboxReward& reward) {
  ShowRange(foodRewardText.get(), reward.food, true);
  ShowRange(scRewardText.get(), reward.sc, true);
  ShowRange(hcRewardText.get(), reward.hc, true);
  ShowRange(gunpowderRewardText.get(), reward.gunpowder, true);
  const std::pair<ItemData::ItemRarity, engine::ui::Text*> blueprints[] = {
      {ItemData::ItemRarity::COMMON, commonBlueprintRewardText.get()},
      {ItemData::ItemRarity::UNCOMMON, uncommonBlueprintRewardText.get()},
      {ItemData::ItemRarity::RARE, rareBlueprintRewardText.get()},
      {ItemData::ItemRarity::EPIC, epicBlueprintRewardText.get()},
      {ItemData::ItemRarity::LEGENDARY, legendaryBlueprintRewardText.get()},
  };
  for (const auto& [rarity, text] : blueprints) {
    // A rarity without a blueprint range becomes an empty range, which ShowRange treats as no
    // reward and hides.
    ShowRange(text, reward.GetBlueprintRewardRange(rarity).value_or(std::vector<int>{}), true);
  }
}

// ---- the crate pop-up

void PopupCrateInfo::Awake() {
  // Disables the canvas component and not the game object, so the pop-up starts out invisible with
  // its subscriptions in place.
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  // The handlers capture a plain this. They are registered under the same pointer so that
  // OnDestroy can remove them, and an event added here needs its RemoveAll there, or it would call
  // into a destroyed pop-up.
  GameEvents::OnViewCrateInfo.Add(this, [this](SlotCrateData& data) { OpenPopup(data); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
  GameEvents::OnCloseOpenCratePopupFromOutside.Add(this, [this] { CloseFromOutside(); });
}

void PopupCrateInfo::OnDestroy() {
  GameEvents::OnViewCrateInfo.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
  GameEvents::OnCloseOpenCratePopupFromOutside.RemoveAll(this);
}

bool PopupCrateInfo::Shown() const { return _canvas && _canvas->enabled(); }

void PopupCrateInfo::OpenPopup(SlotCrateData& data) {
  _data = data;
  // Loads before the canvas is shown, so the previous crate's contents do not appear first.
  LoadInfo();
  if (!_canvas) return;
  // The animation is optional and needs the content's transform. When either is absent the canvas
  // is simply switched on.
  if (animateOpen && _content) {
    animateOpen(*_canvas, _content->transform());
  } else {
    _canvas->set_enabled(true);
  }
}

// Dereferences _data and SettingsData without a check, so callers test both first, as LoadInfo and
// OpenCrate do.
titledata::LootboxReward PopupCrateInfo::Reward() const {
  return CrateRewardForPlayerLevel(_data->SettingsData->boxReward, _data->SettingsData->type);
}

void PopupCrateInfo::LoadInfo() {
  if (!_data || !_data->SettingsData) return;
  const SlotCrateSettingData& settings = *_data->SettingsData;
  const std::string& type = _data->Type;
  if (auto* name = _txtName.get()) {
    name->text = type == "regular" ? "Daily Crate"
                 : type == "ftue"  ? "First Supplies Crate"
                 : type == "ads"   ? "Watch Ad Crate"
                                   : "No name";
  }
  if (auto* image = _imgCrate.get()) {
    if (AssetManager* assets = AssetManager::Instance()) image->sprite = assets->GetLootboxSprite(settings.image);
  }
  const titledata::LootboxReward reward = Reward();
  ShowRange(foodRewardText.get(), reward.food, false);
  ShowRange(scRewardText.get(), reward.sc, false);
  ShowRange(hcRewardText.get(), reward.hc, false);
  FillRarityRows(reward, _items, _crateContentDescription.get());

  // Starts the countdown that Update runs down. The button state follows this member, while the
  // displayed time is read from the crate data.
  _remainingTimeToBeAvailable = _data->RealRemainingTime;
  if (type == "ads") {
    // An advert crate opens only when its wait is over and its adverts are all watched. The wait
    // takes precedence in the text: with 30 seconds and 2 adverts left, the time is shown, not the
    // adverts.
    if (_remainingTimeToBeAvailable > 0 || _data->WatchedAds != _data->AdsToBeOpened) {
      ShowWatchAdButton();
      if (_remainingTimeToBeAvailable > 0) {
        if (auto* text = _txtUnavailableAdsInfo.get()) {
          text->text = Utils::FormatTimeTwoPoints(_data->RealRemainingTime, true, true);
        }
      } else {
        ShowRemainingAds();
      }
    } else {
      EnableCrateToBeOpen();
    }
  } else if (_remainingTimeToBeAvailable > 0) {
    SetTextEnabled(_txtUnavailableInfo.get(), true);
    if (auto* text = _txtUnavailableInfo.get()) {
      text->text = Utils::FormatTimeTwoPoints(_data->RealRemainingTime, true, true);
    }
    OpenButtonDisabled();
  } else {
    EnableCrateToBeOpen();
  }
}

// Sets both buttons together, so only the open button remains visible. The watch button may have
// been left on by an advert crate.
void PopupCrateInfo::EnableCrateToBeOpen() {
  SetButton(_btnOpen.get(), true, _availableColor, true);
  SetButton(_btnWatchAd.get(), false);
  SetTextEnabled(_txtUnavailableInfo.get(), false);
}

void PopupCrateInfo::OpenButtonDisabled() {
  SetButton(_btnOpen.get(), true, _unavailableColor, false);
  SetButton(_btnWatchAd.get(), false);
}

void PopupCrateInfo::ShowWatchAdButton() {
  SetTextEnabled(_txtUnavailableAdsInfo.get(), true);
  SetButton(_btnOpen.get(), false);
  const bool waiting = _remainingTimeToBeAvailable > 0;
  // The button stays visible during the wait but is tinted unavailable and cannot be pressed. It
  // reads _remainingTimeToBeAvailable, so that member must be current before this method is
  // called.
  SetButton(_btnWatchAd.get(), true, waiting ? _unavailableColor : _availableColor, !waiting);
}

void PopupCrateInfo::ShowRemainingAds() {
  SetTextEnabled(_txtUnavailableAdsInfo.get(), true);
  if (auto* text = _txtUnavailableAdsInfo.get()) {
    // With 3 adverts needed and 1 watched this reads "2 Ads remaining".
    text->text = std::to_string(_data->AdsToBeOpened - _data->WatchedAds) + " Ads remaining";
  }
}

void PopupCrateInfo::Update() {
  // Exactly 0 means there is no countdown to run. The clamp below lands on exactly 0, so the
  // branches for a finished wait run in that one frame and later frames return here.
  if (!_data || !_data->SettingsData || _remainingTimeToBeAvailable == 0) return;
  const float duration = static_cast<float>(_data->SettingsData->duration);
  // With 0.01 seconds left and a frame of 0.016, the lower bound gives 0 instead of a negative
  // value. The inner max guards the upper bound, because std::clamp requires it to be no smaller
  // than the lower one.
  _remainingTimeToBeAvailable =
      std::clamp(_remainingTimeToBeAvailable - engine().deltaTime(), 0.0f, std::max(0.0f, duration));
  // The market counts the slot's own time; the copy here follows it.
  _data->RealRemainingTime = std::max(0.0f, _data->RealRemainingTime - engine().deltaTime());
  const bool ads = _data->Type == "ads";
  if (_remainingTimeToBeAvailable > 0) {
    if (auto* text = (ads ? _txtUnavailableAdsInfo : _txtUnavailableInfo).get()) {
      text->text = Utils::FormatTimeTwoPoints(_data->RealRemainingTime, true, true);
    }
  } else if (ads) {
    ShowRemainingAds();
    ShowWatchAdButton();
  } else {
    EnableCrateToBeOpen();
  }
}

void PopupCrateInfo::Open() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  HidePopup();
  OpenCrate();
  // Read after OpenCrate, so a tutorial reset triggered by one of the events raised there is
  // already taken into account.
  if (_ftueState) {
    if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
  }
}

void PopupCrateInfo::WatchAd() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (!showRewardedAd) {
    engine::Log::Info("Ad not ready, consider waiting a bit more... or going online");
    return;
  }
  // The advert ends at some later time, when the pop-up may be gone. The callback therefore holds
  // a Ref and checks it instead of capturing this.
  engine::Ref<PopupCrateInfo> self = refAs<PopupCrateInfo>();
  showRewardedAd([self](platform::ShowResult result) {
    if (PopupCrateInfo* popup = self.get()) popup->OnWatchedAdCallback(result);
  });
}

namespace {

// The parameters are taken by value because a coroutine keeps copies of those in its frame.
// References to the caller's objects could dangle once the call is suspended.
engine::Task<void> WatchCrateAdTask(engine::Ref<PopupCrateInfo> self, std::shared_ptr<IBackendService> service,
                                    std::string type, std::function<void(const WatchCrateAdResponse&)> counted) {
  try {
    if (!service) throw std::runtime_error("no backend service");
    engine::Task<WatchCrateAdResponse> call = service->WatchCrateAd(type);
    const WatchCrateAdResponse reply = co_await call;
    // The pop-up is checked again after the wait, as it can be destroyed while the reply is under
    // way.
    if (reply.success && self.get()) counted(reply);
  } catch (const std::exception& e) {
    GameEvents::OnThrowException.Invoke(ErrorManager::GameException{
        ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, ErrorManager::GameExceptionType::WATCH_CRATE_AD, e.what()});
  }
  // Reached after success, a refused reply and a caught exception alike, so the waiting state
  // begun by the caller ends in each of these cases.
  GameEvents::OnEndWaiting.Invoke();
}

}  // namespace

void PopupCrateInfo::OnWatchedAdCallback(platform::ShowResult result) {
  // An advert that was skipped or failed earns nothing: the waiting state is ended and no request
  // is sent.
  if (result != platform::ShowResult::Finished || !_data) {
    GameEvents::OnEndWaiting.Invoke();
    return;
  }
  MyAnalytics::TrackRewardedVideo("crate_ad");
  GameEvents::OnStartWaiting.Invoke();
  const PlayerData* player = PlayerData::Instance();
  engine::Ref<PopupCrateInfo> self = refAs<PopupCrateInfo>();
  // A missing player gives a null service, which the task turns into its own exception report and
  // an end to the waiting state, so no separate branch is needed here. The result is handled in
  // the callback, hence Forget.
  WatchCrateAdTask(self, player ? player->BackendService() : nullptr, _data->Type,
                   [self](const WatchCrateAdResponse& reply) {
                     PopupCrateInfo* popup = self.get();
                     // Looks up the crate data again instead of holding a reference across the
                     // wait.
                     if (!popup || !popup->_data) return;
                     SlotCrateData& data = *popup->_data;
                     // The server caps its count at the need: its count, not one more than ours.
                     if (!data.TakeWatchedAds(reply.playerCratesData)) {
                       engine::Log::Error("The advert mark's reply holds no crate of type " + data.Type);
                     }
                     // Compares after the server's count is taken over: with 3 needed, a count of
                     // 2 shows "1 Ads remaining" and a count of 3 enables opening.
                     if (data.WatchedAds == data.AdsToBeOpened) {
                       popup->EnableCrateToBeOpen();
                     } else {
                       popup->ShowRemainingAds();
                     }
                     GameEvents::OnWatchedCrateAd.Invoke(data);
                   })
      .Forget();
}

void PopupCrateInfo::OpenCrate() {
  if (!_data || !_data->SettingsData) return;
  const titledata::LootboxReward reward = Reward();
  const PlayerData* player = PlayerData::Instance();
  // Tests the largest amount the crate can give, so a range of 100 to 300 is checked as 300.
  // Without a player no limit counts as reached.
  const auto over = [&](Resources resource, const std::vector<int>& range) {
    return player && player->IsResourceLimitReached(resource, static_cast<float>(UpperBound(range)));
  };
  // Every check first, then one decision.
  const bool storage = HasStorageFor(reward);
  const bool money = !over(Resources::MONEY, reward.sc);
  const bool food = !over(Resources::FOOD, reward.food);
  const bool gunpowder = !over(Resources::GUNPOWDER, reward.gunpowder);
  if (storage && money && food && gunpowder) {
    OpenNow();
    return;
  }
  // Lack of storage comes first and offers no way to go on, while a resource limit lets the player
  // accept or refuse.
  if (!storage) {
    GameEvents::OnStorageCapacityNotEnoughForCrateOpening.Invoke();
  } else {
    // Storage is sufficient here and at least one resource check failed, so if money and food both
    // passed it must be gunpowder. Only the first exceeded resource is named.
    const Resources resource = !money ? Resources::MONEY : !food ? Resources::FOOD : Resources::GUNPOWDER;
    engine::Ref<PopupCrateInfo> self = refAs<PopupCrateInfo>();
    GameEvents::OnResourceCapacityNotEnoughForCrateOpening.Invoke(
        _data->SettingsData->image, resource,
        [self] {
          if (auto* popup = self.get()) popup->AcceptResourceCapacityWarning();
        },
        [self] {
          if (auto* popup = self.get()) popup->RefuseResourceCapacityWarning();
        });
  }
  Close();
}

// Makes no checks of its own, which lets an accepted warning come straight here. It opens the
// crate _data holds at that moment.
void PopupCrateInfo::OpenNow() {
  if (!_data) return;
  _data->HasUpdates = false;
  engine::Log::Info("Open crate '" + _data->Type + "'");
  GameEvents::OnOpenCrate.Invoke(_data->Type);
  GameEvents::OnCloseMarketFromOutside.Invoke();
}

void PopupCrateInfo::AcceptResourceCapacityWarning() { OpenNow(); }

void PopupCrateInfo::RefuseResourceCapacityWarning() { GameEvents::OnCloseMarketFromOutside.Invoke(); }

void PopupCrateInfo::Close() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  HidePopup();
}

void PopupCrateInfo::HidePopup() {
  if (_canvas) _canvas->set_enabled(false);
}

void PopupCrateInfo::CloseFromOutside() { HidePopup(); }

// Leaves the open button as the only one that responds, and sets the flag that makes Open report
// the step to the tutorial listener.
void PopupCrateInfo::FTUEEnableOpenCrateButton() {
  if (auto* b = _btnOpen.get()) b->interactable = true;
  for (auto* b : {_btnClose.get(), _btnTapToClose.get(), _btnWatchAd.get()}) {
    if (b) b->interactable = false;
  }
  _ftueState = true;
}

void PopupCrateInfo::FTUEDisableButtons() {
  for (auto* b : {_btnOpen.get(), _btnClose.get(), _btnTapToClose.get(), _btnWatchAd.get()}) {
    if (b) b->interactable = false;
  }
}

// Also called when no crate was ever loaded. With nothing to restrict it, the open button is then
// simply enabled.
void PopupCrateInfo::FTUEResetState() {
  // Open only as the crate on display allows: one still counting down, or an advert crate
  // with adverts left, stays shut.
  const bool openable = !_data || (_remainingTimeToBeAvailable <= 0 &&
                                   (_data->Type != "ads" || _data->WatchedAds == _data->AdsToBeOpened));
  if (auto* b = _btnOpen.get()) b->interactable = openable;
  for (auto* b : {_btnClose.get(), _btnTapToClose.get()}) {
    if (b) b->interactable = true;
  }
  _ftueState = false;
}

// ---- the lootbox pop-up

void PopupLootboxInformation::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  GameEvents::OnViewLootboxInfo.Add(this, [this](titledata::LootboxData data) { OnViewLootboxInfo(std::move(data)); });
  if (auto* buy = buyButton.get()) buyListener_ = buy->onClick.AddListener([this] { HandleBuyLootboxButtonClicked(); });
  // Listener ids are stored in the order of closeButtons. A missing button gets a 0 entry, so that
  // index i means the same button in both lists when OnDestroy removes them.
  closeListeners_.clear();
  for (const auto& button : closeButtons) {
    closeListeners_.push_back(button ? button->onClick.AddListener([this] { ClosePopup(); }) : 0);
  }
}

void PopupLootboxInformation::OnDestroy() {
  GameEvents::OnViewLootboxInfo.RemoveAll(this);
  if (auto* buy = buyButton.get()) buy->onClick.RemoveListener(buyListener_);
  for (size_t i = 0; i < closeButtons.size() && i < closeListeners_.size(); ++i) {
    if (auto* b = closeButtons[i].get()) b->onClick.RemoveListener(closeListeners_[i]);
  }
}

bool PopupLootboxInformation::Shown() const { return _canvas && _canvas->enabled(); }

void PopupLootboxInformation::OpenPopup() {
  if (_canvas) _canvas->set_enabled(true);
}

void PopupLootboxInformation::ClosePopup() {
  if (_canvas) _canvas->set_enabled(false);
}

void PopupLootboxInformation::OnViewLootboxInfo(titledata::LootboxData data) {
  OpenPopup();
  lootboxData = std::move(data);
  lootboxId = lootboxData.id;
  if (auto* title = titleText.get()) title->text = lootboxData.name;
  AssetManager* assets = AssetManager::Instance();
  if (auto* image = lootboxImage.get(); image && assets) image->sprite = assets->GetLootboxSprite(lootboxData.image);

  // Keeps the id of the reward being displayed. The purchase uses this id instead of working it
  // out again, so the player is checked for and buys what was shown, even if the level changes in
  // between.
  const titledata::LootboxReward reward = CrateRewardForPlayerLevel(lootboxData.boxReward, lootboxId, &rewardId);
  // Up to 3 currencies use the vertical block and 4 or more the grid. Only the chosen block is
  // filled, the other being hidden.
  const bool grid = reward.GetMaxCurrenciesCount() > 3;
  if (auto* block = gridDisplay.get()) block->gameObject().SetActive(grid);
  if (auto* block = verticalDisplay.get()) block->gameObject().SetActive(!grid);
  if (auto* block = (grid ? gridDisplay : verticalDisplay).get()) block->SetTextFromReward(reward);
  FillRarityRows(reward, _items, contentsDescriptionText.get());

  const titledata::MultiCurrencyCost::Price price = lootboxData.cost.GetCost();
  if (!price.success) engine::Log::Error("Cannot get cost of lootbox");
  // Both fields are written on failure too, so no price from the previously viewed lootbox is left
  // for the buy button.
  currencyCode = price.success ? price.currency : "";
  currencyCost = price.success ? price.cost : 0;
  engine::ui::Image* icon = costCurrencyIconImage.get();
  if (currencyCode == "HC" || currencyCode == "SC") {
    if (icon) {
      if (assets) {
        icon->sprite =
            assets->GetIconByType(currencyCode == "HC" ? CConstants::IconsType::HC : CConstants::IconsType::SC);
      }
      // Needed because a lootbox shown earlier may have hidden the icon through the branch below.
      icon->gameObject().SetActive(true);
    }
    if (auto* text = costText.get()) text->text = std::to_string(currencyCost);
  } else {
    engine::Log::Warning("Unhandeled Currency Code: " + currencyCode);
    if (icon) icon->gameObject().SetActive(false);
    if (auto* text = costText.get()) text->text = freeCost;
  }
}

void PopupLootboxInformation::HandleBuyLootboxButtonClicked() {
  const PlayerData* player = PlayerData::Instance();
  if (!player) return;
  if (currencyCode == "HC") {
    // A balance equal to the cost is enough: 100 against a cost of 100 goes on, 99 raises the
    // error and leaves the pop-up open.
    if (player->HardCurrency < currencyCost) {
      GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
      return;
    }
  } else if (currencyCode == "SC") {
    if (player->Money < currencyCost) {
      GameEvents::OnErrorSoftCurrencyNotEnough.Invoke();
      return;
    }
  } else {
    engine::Log::Warning("Unhandeled Currency Code: " + currencyCode);
  }
  const titledata::LootboxReward reward = TitleData::lootboxData.GetReward(rewardId);
  if (!HasStorageFor(reward)) {
    GameEvents::OnStorageCapacityNotEnoughForCrateOpening.Invoke();
    ClosePopup();
    return;
  }
  engine::Ref<PopupLootboxInformation> self = refAs<PopupLootboxInformation>();
  // The answers can come after ClosePopup, which only hides the canvas. The purchase fields are
  // still set then, and the Ref covers the case where the pop-up itself is gone.
  const auto accept = [self] {
    if (auto* popup = self.get()) popup->ConfirmPurchaseLootbox();
  };
  const auto refuse = [self] {
    if (auto* popup = self.get()) popup->CancelPurchaseLootbox();
  };
  // Captures by reference, which is fine only because it is used within this call. It must not be
  // handed on to an event as accept and refuse are.
  const auto over = [&](Resources resource, const std::vector<int>& range) {
    return player->IsResourceLimitReached(resource, static_cast<float>(UpperBound(range)));
  };
  if (over(Resources::MONEY, reward.sc)) {
    // Left open behind the warning: either answer closes it.
    GameEvents::OnResourceCapacityNotEnoughForCrateOpening.Invoke(lootboxData.image, Resources::MONEY, accept, refuse);
    return;
  }
  // Pairs hold pointers to the ranges to avoid copying the vectors. The first resource over its
  // limit raises the one warning and ends the method, food before gunpowder.
  for (const auto& [resource, range] :
       {std::pair{Resources::FOOD, &reward.food}, std::pair{Resources::GUNPOWDER, &reward.gunpowder}}) {
    if (over(resource, *range)) {
      GameEvents::OnResourceCapacityNotEnoughForCrateOpening.Invoke(lootboxData.image, resource, accept, refuse);
      ClosePopup();
      return;
    }
  }
  ConfirmPurchaseLootbox();
}

// Repeats none of the checks, since it is reached either after all passed or after the player
// accepted a warning. The event is raised before closing and carries the price and reward id
// stored when the lootbox was shown.
void PopupLootboxInformation::ConfirmPurchaseLootbox() {
  GameEvents::OnBuyLootbox.Invoke(lootboxId, currencyCode, currencyCost, rewardId);
  ClosePopup();
}

void PopupLootboxInformation::CancelPurchaseLootbox() { ClosePopup(); }

}  // namespace burrow
