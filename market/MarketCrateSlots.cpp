/*
 * Runs the market's crates tab and the question asked when a crate's contents do not fit in
 * storage. Opening the tab rebuilds its column from the player's crate slots followed by the title
 * data's lootboxes, and a tap on an entry hands its data on through an event. Timers run down
 * every frame, shown or not, while the status texts follow only when the tab is shown. During the
 * tutorial a flag keeps all but the guided crate locked, across rebuilds, until a completed step
 * clears it. The question keeps two callbacks and runs the one that is chosen.
 */
#include "market/MarketCrateSlots.h"

#include <algorithm>
#include <utility>

#include "backend/records/SlotData.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/ResourceWords.h"
#include "core/Utils.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// ---- the crates tab

std::string MarketCrateSlots::CrateTitle(const std::string& type) {
  // The match is exact, and any type not listed here falls through to "No name".
  if (type == "regular") return "Daily Crate";
  if (type == "ftue") return "First Supplies Crate";
  if (type == "ads") return "Watch Ad Crate";
  return "No name";
}

// The order is the priority: a running timer hides the ad count, and the ad count hides "OPEN".
// With the timer at 0, an ads crate with 1 of 3 ads watched reads "2 Ads remaining", and with all
// 3 watched it reads "OPEN".
std::string MarketCrateSlots::CrateStatus(const SlotCrateData& slot) {
  if (slot.RealRemainingTime > 0) return Utils::FormatTimeTwoPoints(slot.RealRemainingTime, true, true);
  if (slot.Type == "ads" && slot.WatchedAds < slot.AdsToBeOpened) {
    return std::to_string(slot.AdsToBeOpened - slot.WatchedAds) + " Ads remaining";
  }
  return "OPEN";
}

void MarketCrateSlots::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    // Showing and hiding go through the canvas alone. The object itself is not switched off, so
    // Update and the event handlers go on working while the tab is closed.
    canvas->set_enabled(false);
  }
  // The footer's market button opens on the packs; the crates share that tab so far.
  GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType focus) {
    if (focus == MarketFocusType::CRATES || focus == MarketFocusType::SMARTPACK) Open();
  });
  GameEvents::OnCloseMarket.Add(this, [this] { Close(); });
  GameEvents::OnCloseMarketFromOutside.Add(this, [this] { Close(); });
  GameEvents::OnWatchedCrateAd.Add(this, [this](SlotCrateData& data) { WatchedAd(data); });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
}

// The handlers are lambdas that capture this, so they are removed by owner. An event added in
// Awake needs its line here too, or it would call into a destroyed object.
void MarketCrateSlots::OnDestroy() {
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnCloseMarket.RemoveAll(this);
  GameEvents::OnCloseMarketFromOutside.RemoveAll(this);
  GameEvents::OnWatchedCrateAd.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
}

bool MarketCrateSlots::Shown() const { return _canvas && _canvas->enabled(); }

void MarketCrateSlots::Open() {
  // Rebuilt before the canvas comes on, so outdated slots are never shown.
  Refresh();
  if (_canvas) _canvas->set_enabled(true);
}

void MarketCrateSlots::Close() {
  if (_canvas) _canvas->set_enabled(false);
}

void MarketCrateSlots::WatchedAd(SlotCrateData& data) {
  const PlayerData* player = PlayerData::Instance();
  if (!player) return;
  // The pop-up shows a copy of the slot: the market's own slot of that type takes the count.
  for (const auto& slot : player->SlotsCrateData) {
    if (slot && slot->Type == data.Type) slot->WatchedAds = data.WatchedAds;
  }
  // A closed tab needs no rebuild here, because Open does one anyway.
  if (Shown()) Refresh();
}

void MarketCrateSlots::Update() {
  const PlayerData* player = PlayerData::Instance();
  if (!player) return;
  const float dt = engine().deltaTime();
  for (const auto& slot : player->SlotsCrateData) {
    // Runs before the Shown check, so waiting times shrink while the tab is closed. Stopping at 0
    // means a slot with 0.05 s left after a 0.1 s frame is simply ready.
    if (slot && slot->RealRemainingTime > 0) slot->RealRemainingTime = std::max(0.0f, slot->RealRemainingTime - dt);
  }
  if (!Shown()) return;
  for (const auto& [slot, text] : _statusTexts) {
    // The slot is held weakly: if the player's data has dropped it, its text stays as it was until
    // the next Refresh.
    const std::shared_ptr<SlotCrateData> data = slot.lock();
    if (data && text) text->text = CrateStatus(*data);
  }
}

// Throws away every entry and builds the column anew, so all that points into the old entries has
// to be rescued or reset before the new ones are made.
void MarketCrateSlots::Refresh() {
  using namespace layout;
  engine::GameObject* content = _content.get();
  if (!content) return;
  // The tutorial's hand may stand on a slot: it outlives the slots.
  auto* listener = GetComponent<FTUEElementListener>();
  if (engine::GameObject* hand = listener ? listener->_indicator.get() : nullptr) {
    // The hand may sit at any depth inside a slot, so its parents are walked upwards. If the
    // content is among them, the hand moves to this object and is hidden; otherwise it would be
    // destroyed along with the slot.
    for (const engine::GameObject* up = hand->parent(); up; up = up->parent()) {
      if (up != content) continue;
      hand->SetParent(&gameObject());
      hand->SetActive(false);
      break;
    }
  }
  // Loops over a copy of the list, since destroying a child changes the list it came from.
  for (engine::GameObject* child : std::vector<engine::GameObject*>(content->children())) {
    child->engine().DestroyImmediate(*child);
  }
  _statusTexts.clear();
  _ftueCrateSlot = {};
  const PlayerData* player = PlayerData::Instance();
  std::vector<std::shared_ptr<SlotCrateData>> crates;
  if (player) {
    for (const auto& slot : player->SlotsCrateData) {
      // Slots without settings are left out here, which is why the picture below can read
      // SettingsData without a check.
      if (slot && !slot->Type.empty() && slot->SettingsData) crates.push_back(slot);
    }
  }
  const auto& lootboxes = TitleData::lootboxData.lootboxes;
  // Both lists share one column, so the height of a row depends on their total.
  const size_t count = crates.size() + lootboxes.size();
  size_t index = 0;
  // One column of slots, top to bottom.
  const auto place = [&](engine::GameObject& slot) {
    // Rows are never taller than a quarter of the column: 2 entries take 0.25 each, 5 take 0.2.
    // Anchors are measured from the bottom, so with a step of 0.25 the first row spans 0.75 to 1
    // and the second 0.5 to 0.75.
    const float step = count > 0 ? 1.0f / static_cast<float>(std::max<size_t>(count, 4)) : 1.0f;
    engine::ui::RectTransform& rect = Rect(slot);
    rect.anchorMin = {0.05f, 1.0f - step * static_cast<float>(index + 1)};
    rect.anchorMax = {0.95f, 1.0f - step * static_cast<float>(index)};
    rect.sizeDelta = {0, -12};
    // The row comes from this counter, so place must be called exactly once for each entry, in the
    // order they should appear.
    ++index;
  };
  AssetManager* assets = AssetManager::Instance();
  for (const auto& crate : crates) {
    engine::ui::Button& button = LabelledButton(*content, "Crate " + crate->Type, "");
    place(button.gameObject());
    button.gameObject().AddComponent<engine::ui::Image>().color = {0.22f, 0.26f, 0.2f, 1};
    if (auto* label = button.gameObject().GetComponentInChildren<engine::ui::Text>()) {
      label->text = CrateTitle(crate->Type);
      Across(*label, 0.25f, 0.65f);
      // Keeps the label from taking taps meant for the button under it.
      label->raycastTarget = false;
    }
    RowImage(button.gameObject(), "Picture", 0.02f, 0.22f, {0.8f, 0.6f, 0.3f, 1});
    if (assets) {
      if (auto* picture = button.gameObject().transform().Find("Picture")) {
        picture->gameObject().GetComponent<engine::ui::Image>()->sprite = assets->GetLootboxSprite(crate->SettingsData->image);
      }
    }
    engine::Ref<engine::ui::Text> status = RowText(button.gameObject(), "Status", CrateStatus(*crate), 0.66f, 0.98f);
    // Update rewrites these texts each frame, without rebuilding the column.
    _statusTexts.emplace_back(crate, status);
    // The listener must not keep the slot alive; once the slot is gone, a tap does nothing.
    const std::weak_ptr<SlotCrateData> weak = crate;
    const bool ftue = crate->Type == "ftue";
    if (ftue) _ftueCrateSlot = button.gameObject().ref();
    // The crate's details are requested first, and only then is the tutorial told of the tap. The
    // tab is captured as a Ref and tested before use, not as a bare this.
    button.onClick.AddListener([weak, ftue, self = refAs<MarketCrateSlots>()] {
      if (const std::shared_ptr<SlotCrateData> slot = weak.lock()) {
        PlaySceneSfx(Sfx::GENERIC_BUTTON);
        GameEvents::OnViewCrateInfo.Invoke(*slot);
        if (ftue && self) self->FtueCrateTapped();
      }
    });
  }
  for (const titledata::LootboxData& box : lootboxes) {
    engine::ui::Button& button = LabelledButton(*content, "Lootbox " + box.id, "");
    place(button.gameObject());
    button.gameObject().AddComponent<engine::ui::Image>().color = {0.2f, 0.22f, 0.3f, 1};
    if (auto* label = button.gameObject().GetComponentInChildren<engine::ui::Text>()) {
      label->text = box.name;
      Across(*label, 0.25f, 0.65f);
      label->raycastTarget = false;
    }
    RowImage(button.gameObject(), "Picture", 0.02f, 0.22f, {0.5f, 0.6f, 0.9f, 1});
    const titledata::MultiCurrencyCost::Price price = box.cost.GetCost();
    // A box without a successful price lookup is labelled "FREE"; otherwise the label is the cost
    // and the currency's word.
    RowText(button.gameObject(), "Price", price.success ? std::to_string(price.cost) + " " + ResourceWords::ForCurrencyCode(price.currency) : "FREE",
            0.66f, 0.98f);
    // The loop variable refers into the title data's list, while the tap comes much later. The
    // listener's own copy stays valid even if that list changes.
    const titledata::LootboxData copy = box;
    button.onClick.AddListener([copy] {
      PlaySceneSfx(Sfx::GENERIC_BUTTON);
      GameEvents::OnViewLootboxInfo.Invoke(copy);
    });
  }
  // The rebuild has made new buttons, so a lock in force must be put on them again and the hand
  // brought back to the new slot.
  if (_ftueState) ApplyTutorialLock();
}

void MarketCrateSlots::FTUESelectFtueCrate() {
  // Set first, so that any later Refresh repeats the lock on the slots it builds.
  _ftueState = true;
  ApplyTutorialLock();
}

void MarketCrateSlots::ApplyTutorialLock() {
  engine::GameObject* guided = _ftueCrateSlot.get();
  if (engine::GameObject* content = _content.get()) {
    for (engine::GameObject* child : content->children()) {
      if (auto* button = child->GetComponent<engine::ui::Button>()) button->interactable = child == guided;
    }
  }
  // The close button is locked as well, so the tab cannot be left by it until FTUEResetState frees
  // it.
  if (engine::ui::Button* close = _btnClose.get()) close->interactable = false;
  auto* listener = GetComponent<FTUEElementListener>();
  if (listener && guided) listener->ShowIndicatorWithPivot(*guided);
}

void MarketCrateSlots::FTUEResetState() {
  // Every completed tutorial step ends up here, including those that have nothing to do with this
  // tab. Without the flag they would change its buttons and hide the indicator for no reason.
  if (!_ftueState) return;
  _ftueState = false;
  if (engine::GameObject* content = _content.get()) {
    for (engine::GameObject* child : content->children()) {
      if (auto* button = child->GetComponent<engine::ui::Button>()) button->interactable = true;
    }
  }
  if (engine::ui::Button* close = _btnClose.get()) close->interactable = true;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->HideIndicator();
}

void MarketCrateSlots::FtueCrateTapped() {
  // The guided crate can also be tapped outside the tutorial, and then no action must be reported.
  if (!_ftueState) return;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

// ---- the overflow question

void PopupConfirmOpenCrateMaxResourceCapacity::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  // The event brings the crate's image, the resource that overflows and the two answers. The
  // callbacks are moved along, not copied.
  GameEvents::OnResourceCapacityNotEnoughForCrateOpening.Add(
      this, [this](std::string image, Resources resource, Callback accept, Callback refuse) {
        Show(image, resource, std::move(accept), std::move(refuse));
      });
}

void PopupConfirmOpenCrateMaxResourceCapacity::OnDestroy() {
  GameEvents::OnResourceCapacityNotEnoughForCrateOpening.RemoveAll(this);
}

bool PopupConfirmOpenCrateMaxResourceCapacity::Shown() const { return _canvas && _canvas->enabled(); }

void PopupConfirmOpenCrateMaxResourceCapacity::Show(const std::string& imageId, Resources resource, Callback accept,
                                                    Callback refuse) {
  // A new question replaces both answers of the one before without running either.
  _accept = std::move(accept);
  _refuse = std::move(refuse);
  if (auto* image = _imgCrate.get()) {
    if (AssetManager* assets = AssetManager::Instance()) image->sprite = assets->GetLootboxSprite(imageId);
  }
  if (auto* text = _txtMessage.get()) {
    // Whatever is neither money nor food is worded as gunpowder, so a further resource would need
    // its own case here.
    const char* name = resource == Resources::MONEY ? "coins" : resource == Resources::FOOD ? "food" : "gunpowder";
    text->text = std::string("Not all the ") + name + " fits in your storage: the rest will be lost. Open anyway?";
  }
  if (_canvas) _canvas->set_enabled(true);
}

void PopupConfirmOpenCrateMaxResourceCapacity::OpenAnyway() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // The callback is taken out of the field before it runs, so a second tap finds nothing and
  // cannot open the crate twice. An empty callback is skipped.
  if (auto accept = std::exchange(_accept, nullptr)) accept();
  // The answer not chosen is dropped too, which releases what it captured and keeps it from
  // running later.
  _refuse = nullptr;
  if (_canvas) _canvas->set_enabled(false);
}

// Mirrors OpenAnyway with the roles swapped: the refusal runs at most once and the acceptance is
// discarded.
void PopupConfirmOpenCrateMaxResourceCapacity::Cancel() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (auto refuse = std::exchange(_refuse, nullptr)) refuse();
  _accept = nullptr;
  if (_canvas) _canvas->set_enabled(false);
}

}  // namespace burrow
