/*
 * Puts powerup data into tiles, a details panel, a pop-up around that panel and a context menu.
 * Each tile's Setup first runs the base PowerupDisplay::Setup, which stores the powerup, looks up
 * its sprite and colours and takes the click callback, and then adjusts its own parts. Clicks
 * travel from the button listener added in Awake to the callback stored at that moment. Queued
 * tiles also follow crafting updates while enabled. Widgets may be reused, so the setup methods
 * also undo what an earlier state left behind.
 */
#include "workshops/powerups/PowerupDisplays.h"

#include <string>
#include <utility>

#include "backend/records/ZizerizModuleData.h"
#include "core/AssetManager.h"
#include "core/PopupLayout.h"
#include "core/Utils.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "workshops/powerups/PowerupDefinitions.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupScreenHooks.h"

namespace burrow {

namespace {

using layout::SetText;

// Replaces the first {0} only: "Level {0}" with 3 gives "Level 3". A format without the
// placeholder comes back unchanged.
std::string WithValue(const char* format, int value) {
  std::string text = format;
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
  return text;
}

void Paint(const engine::Ref<engine::ui::Image>& image, engine::Color color) {
  if (image) image->color = color;
}

}  // namespace

// ---- the tile

void PowerupDisplay::Awake() {
  // A runtime listener: a spotlight's copy of the button must not act as the tile.
  if (button) clickListener_ = button->onClick.AddListener([this] { Click(); });
}

// Removes just the tile's own listener and leaves others on the button alone. An id of 0 means
// nothing is registered.
void PowerupDisplay::OnDestroy() {
  if (button && clickListener_) button->onClick.RemoveListener(clickListener_);
  clickListener_ = 0;
}

// The callback is read at click time, so a later Setup can replace it without touching the
// button's listener. A tile with no callback ignores the click.
void PowerupDisplay::Click() {
  if (OnButtonClicked) OnButtonClicked(*this);
}

void PowerupDisplay::Setup(const Powerup& powerup, OnPowerupClicked onClickCallback) {
  powerup_ = powerup;
  hasPowerup_ = true;
  engine::ui::SpriteRef sprite;
  // White is the fallback when there is no AssetManager; the sprite is then left empty too.
  spriteColor_ = backgroundColor_ = engine::Color::white();
  if (AssetManager* assets = AssetManager::Instance()) {
    assets->GetPowerupAsset(powerup.type, sprite, spriteColor_, backgroundColor_);
  }
  if (powerupImage) powerupImage->sprite = sprite;
  Tint(true);
  SetText(kindNameText, PowerupController::GetPowerupName(powerup.type));
  OnButtonClicked = std::move(onClickCallback);
}

void PowerupDisplay::Setup(const Powerup& powerup, const PlayerPowerupData& data, OnPowerupClicked onClickCallback) {
  Setup(powerup, std::move(onClickCallback));
  powerupData = data;
}

// Passing false paints both images white but keeps the looked-up colours in their fields, so
// passing true restores them without another lookup.
void PowerupDisplay::Tint(bool kindColours) {
  Paint(powerupImage, kindColours ? spriteColor_ : engine::Color::white());
  Paint(hexagonImage, kindColours ? backgroundColor_ : engine::Color::white());
}

// ---- produce

void PowerupDisplay_Produce::Setup(const Powerup& powerup, bool isUnlocked, OnPowerupClicked onClickCallback) {
  PowerupDisplay::Setup(powerup, std::move(onClickCallback));
  isUnlocked_ = isUnlocked;
  layout::SetActive(lockedDisplay, !isUnlocked);
  // This has to follow the base Setup, which paints the kind's colours every time.
  if (!isUnlocked) Tint(false);
}

// ---- queued

void PowerupDisplay_Queued::OnEnable() { PowerupManager::OnCraftingUpdated.Add(this, &PowerupDisplay_Queued::OnCraftingUpdated); }

// Pairs with OnEnable: a disabled tile gets no crafting updates, and its progress stands still
// until an update arrives after it is enabled again.
void PowerupDisplay_Queued::OnDisable() { PowerupManager::OnCraftingUpdated.RemoveAll(this); }

void PowerupDisplay_Queued::Setup(const Powerup& powerup, const PowerupCrafting& crafting,
                                  OnPowerupClicked onClickCallback) {
  PowerupDisplay::Setup(powerup, std::move(onClickCallback));
  crafting_ = crafting;
  // Until an update names this entry, the tile shows no time and its overlay is completely filled.
  SetText(progressTimeText, "");
  SetProgress(0);
}

// Tells whether the tile already shows this entry. The end time is part of the match, so an entry
// whose end has moved counts as a different one. A tile without a powerup or with an empty
// crafting ID matches nothing.
bool PowerupDisplay_Queued::IsSamePowerup(const Powerup& powerup, const PowerupCrafting& crafting) const {
  return hasPowerup_ && !crafting_.ID.empty() && powerup_.id == powerup.id &&
         crafting_.EndTimestamp == crafting.EndTimestamp;
}

// The overlay covers the part still to be done: a progress of 0.25 gives a fill of 0.75.
void PowerupDisplay_Queued::SetProgress(float p) {
  progress_ = p;
  if (progressOverlayImage) progressOverlayImage->set_fillAmount(1 - p);
}

void PowerupDisplay_Queued::OnCraftingUpdated(const PowerupCrafting& head) { Follow(head, powerup_.buildTime); }

// Research is measured against labUpgradeTime instead of buildTime, so the tile must hold the row
// whose labUpgradeTime belongs to the running research.
void PowerupDisplay_Queued::OnUpgradeUpdated(const PowerupCrafting& research) {
  Follow(research, static_cast<float>(powerup_.labUpgradeTime));
}

// Shows progress only if the given entry is the tile's own, by ID and end time; otherwise the time
// is hidden and progress goes back to zero. With 60 seconds in total and 15 remaining, progress is
// 1 - 15/60 = 0.75 and the overlay fill is 0.25.
void PowerupDisplay_Queued::Follow(const PowerupCrafting& entry, float totalSeconds) {
  const bool current = entry.ID == crafting_.ID && entry.EndTimestamp == crafting_.EndTimestamp;
  layout::SetActive(progressTimeText, current);
  if (!current) {
    SetProgress(0);
    return;
  }
  const float remaining = crafting_.RemainingSeconds();
  // A time of zero is done at once: no division by it.
  SetProgress(totalSeconds > 0 ? 1 - remaining / totalSeconds : 1);
  SetText(progressTimeText, Utils::FormatTime(remaining));
}

// ---- loadout slot

void PowerupDisplay_Equipped::Setup(const Powerup& powerup, OnPowerupClicked onClickCallback) {
  PowerupDisplay::Setup(powerup, std::move(onClickCallback));
  state_ = State::POWERUP;
  // These three lines undo what SetupEmpty or SetupLocked may have left on a reused slot: the
  // empty label, the hidden image and the disabled button.
  layout::SetActive(emptyText, false);
  layout::SetActive(powerupImage, true);
  if (button) button->interactable = true;
}

// An empty slot can be clicked only when a callback is given. The image is hidden rather than
// cleared, so its old sprite stays until the next setup replaces it.
void PowerupDisplay_Equipped::SetupEmpty(OnPowerupClicked onClickCallback) {
  state_ = State::EMPTY;
  hasPowerup_ = false;
  powerup_ = {};
  powerupData = {};
  layout::SetActive(emptyText, true);
  layout::SetActive(powerupImage, false);
  SetText(kindNameText, "");
  // The callback must be tested before the next line moves it away.
  if (button) button->interactable = static_cast<bool>(onClickCallback);
  OnButtonClicked = std::move(onClickCallback);
  Paint(hexagonImage, emptyHexagonColor);
}

void PowerupDisplay_Equipped::SetupLocked() {
  state_ = State::LOCKED;
  hasPowerup_ = false;
  powerup_ = {};
  powerupData = {};
  OnButtonClicked = nullptr;
  layout::SetActive(emptyText, false);
  // SetupEmpty may have hidden the image, and the locked slot needs it for the sprite looked up
  // under NONE.
  layout::SetActive(powerupImage, true);
  if (button) button->interactable = false;
  engine::ui::SpriteRef sprite;
  spriteColor_ = backgroundColor_ = engine::Color::white();
  if (AssetManager* assets = AssetManager::Instance()) {
    assets->GetPowerupAsset(Powerup::PowerupType::NONE, sprite, spriteColor_, backgroundColor_);
  }
  if (powerupImage) powerupImage->sprite = sprite;
  Tint(true);
  SetText(kindNameText, "");
}

// ---- research button

void PowerupDisplay_Upgrade::Setup(const Powerup& powerup, OnPowerupClicked onClickCallback) {
  PowerupDisplay::Setup(powerup, std::move(onClickCallback));
  SetText(levelText, std::to_string(powerup.level));
}

void PowerupDisplay_Upgrade::Setup(const PowerupDefinition& powerup, OnPowerupClicked onPowerupClicked, bool isUnlocked,
                                   bool clearedLevelReq) {
  Setup(static_cast<const Powerup&>(powerup), std::move(onPowerupClicked));
  layout::SetActive(lockedDisplay, !isUnlocked);
  layout::SetActive(levelDisplayParent, isUnlocked);
  if (button) button->interactable = isUnlocked;
  // Full colours need both conditions, while the button depends on isUnlocked alone. An unlocked
  // powerup whose level requirement is not met is therefore painted white but can still be
  // clicked.
  if (!(isUnlocked && clearedLevelReq)) Tint(false);
  // Runs after the shorter Setup, which writes the level number that "MAX" replaces. A null next
  // level means this is the highest one.
  if (!powerup.TryGetNextLevelPowerup()) SetText(levelText, "MAX");
}

// ---- details

void PowerupDisplay_Details::Setup(const PowerupDefinition& powerup) {
  SetText(nameText, PowerupController::GetPowerupName(powerup.type));
  SetText(levelText, WithValue(levelFormat, powerup.level));
  // The panel's tile gets an empty callback, so clicking it does nothing.
  if (powerupDisplay) powerupDisplay->Setup(powerup, PowerupDisplay::OnPowerupClicked{});
  SetText(descriptionText, powerup.GetDescription());
  SetText(buildTimeText, Utils::FormatTime(powerup.buildTime));
  SetText(gunpowerderCostText, Utils::FormatN0(powerup.gunpowderCost));
}

// Fills the plain view first and then overwrites the parts that differ. Without a comparison row
// the description, build time and cost of the plain view remain. Lab time and cost are read from
// the next level's row, because a row carries the price of reaching its own level.
void PowerupDisplay_Details::Setup(const PowerupDefinition& powerup, const PowerupDefinition* upgradedComparison) {
  Setup(powerup);
  if (!upgradedComparison) return;
  SetText(nextLevelText, WithValue(levelFormat, upgradedComparison->level));
  SetText(descriptionText, powerup.GetComparisonDescription(*upgradedComparison));
  SetText(buildTimeText, Utils::FormatTime(static_cast<float>(upgradedComparison->labUpgradeTime)));
  SetText(gunpowerderCostText, Utils::FormatN0(upgradedComparison->labUpgradeCost));
}

// Call this after Setup, which writes the cost text again.
void PowerupDisplay_Details::SetFreeCostText() { SetText(gunpowerderCostText, "FREE"); }

// ---- details pop-up

void PowerupZizerizUIPopup::Awake() {
  Show(false);
  if (fullScreenCancelButton) cancelListener_ = fullScreenCancelButton->onClick.AddListener([this] { ClosePopup(); });
  if (buyButton) buyListener_ = buyButton->onClick.AddListener([this] { Buy(); });
}

void PowerupZizerizUIPopup::OnDestroy() {
  if (fullScreenCancelButton && cancelListener_) fullScreenCancelButton->onClick.RemoveListener(cancelListener_);
  if (buyButton && buyListener_) buyButton->onClick.RemoveListener(buyListener_);
  cancelListener_ = buyListener_ = 0;
}

void PowerupZizerizUIPopup::Buy() {
  // The owner closes the pop-up when it is done.
  if (OnBuyButtonClicked && powerup) OnBuyButtonClicked(*powerup);
}

// The static empty string gives the returned reference something to refer to when there is no
// footer text.
const std::string& PowerupZizerizUIPopup::Footer() const {
  static const std::string none;
  return footerText ? footerText->text : none;
}

void PowerupZizerizUIPopup::Setup(const PowerupDefinition& shown, BuyAction onBuyButtonClicked) {
  // Only the address is kept and Buy dereferences it later, so the definition must outlive its use
  // by the pop-up.
  powerup = &shown;
  powerupDisplay.Setup(shown);
  OnBuyButtonClicked = std::move(onBuyButtonClicked);
  SetText(footerText, defaultFooterText);
  layout::SetActive(buyButton, HasBuyAction());
  if (!HasBuyAction()) {
    bool named = false;
    // Without a buy action the footer names the level that unlocks the kind. The first row listing
    // the type wins, and rows with level -1 are passed over: if rows at -1 and 4 both list it, the
    // footer shows 4. If no row qualifies, the default footer stays and a warning is logged.
    for (const titledata::PowerupUnlocks& row : TitleData::powerupData.unlockTypesPerLevel) {
      bool matches = false;
      for (Powerup::PowerupType type : row.unlockedTypes) matches = matches || type == shown.type;
      if (!matches || row.level == -1) continue;
      SetText(footerText, WithValue(unlockAtLevelFormat, row.level));
      named = true;
      break;
    }
    if (!named) {
      engine::Log::Warning("Powerup " + PowerupTypeMemberName(shown.type) + " isn't unlockable?");
    }
  }
  OpenPopup();
}

void PowerupZizerizUIPopup::Setup(const PowerupDefinition& shown, const PowerupDefinition* nextLevelPowerup,
                                  BuyAction onBuyButtonClicked) {
  powerup = &shown;
  powerupDisplay.Setup(shown, nextLevelPowerup);
  OnBuyButtonClicked = std::move(onBuyButtonClicked);
  SetText(footerText, defaultFooterText);
  layout::SetActive(buyButton, HasBuyAction());
  if (!HasBuyAction()) {
    const ZizerizModuleData* lab = PowerupScreenHooks::Room(ZizerizModuleSettingData::ZizerizModuleTypes::SUPPLIES_LAB);
    if (!lab) {
      engine::Log::Error("Cannot find Lab Module!");
      // Returns before OpenPopup, so the texts are already replaced but the pop-up's visibility
      // does not change.
      return;
    }
    // The footer changes only while the lab is below the required level, for example at 2 when 3
    // is needed. At the highest level there is no next row and the default footer stays.
    if (nextLevelPowerup && lab->CurrentLevel < nextLevelPowerup->labUpgradeModuleLevel) {
      SetText(footerText, WithValue(upgradeAtLevelFormat, nextLevelPowerup->labUpgradeModuleLevel));
    }
  }
  OpenPopup();
}

void PowerupZizerizUIPopup::OpenPopup() { Show(true); }

// OnClose runs after hiding, so its handler already finds the pop-up closed.
void PowerupZizerizUIPopup::ClosePopup() {
  Show(false);
  if (OnClose) OnClose();
}

// The three canvas group values change together, because a group with zero alpha alone could still
// take input. The object itself stays active, and open_ is recorded even without a canvas group.
void PowerupZizerizUIPopup::Show(bool shown) {
  open_ = shown;
  if (!canvasGroup) return;
  canvasGroup->alpha = shown ? 1.0f : 0.0f;
  canvasGroup->interactable = shown;
  canvasGroup->blocksRaycasts = shown;
}

// ---- context menu

void PowerupDisplayContextMenu::Awake() {
  if (canvas) canvas->set_enabled(false);
  // Captures a pointer to the member, not the action itself, so each click runs whatever the
  // latest Setup stored and the buttons need wiring only once.
  const auto wire = [this](const engine::Ref<engine::ui::Button>& b, Action PowerupDisplayContextMenu::*action) {
    if (b) b->onClick.AddListener([this, action] { Run(this->*action); });
  };
  wire(cancelButton, &PowerupDisplayContextMenu::OnCancel);
  wire(infoButton, &PowerupDisplayContextMenu::OnInfo);
  wire(addButton, &PowerupDisplayContextMenu::OnAdd);
  wire(removeButton, &PowerupDisplayContextMenu::OnRemove);
  wire(speedUpButton, &PowerupDisplayContextMenu::OnSpeedUp);
}

void PowerupDisplayContextMenu::OnDestroy() {
  // Awake keeps no listener ids, so this clears every runtime listener on these buttons, including
  // those added elsewhere.
  for (const auto* b : {&cancelButton, &infoButton, &addButton, &removeButton, &speedUpButton}) {
    if (*b) (*b)->onClick.RemoveAllListeners();
  }
}

void PowerupDisplayContextMenu::Run(Action& action) {
  // The action may set the menu up again; it runs on its own copy.
  if (Action run = action) run();
  Close();
}

void PowerupDisplayContextMenu::Setup(engine::GameObject& parent, Action onCancel, Action onInfo, Action onAdd,
                                      Action onRemove, Action onSpeedUp) {
  if (canvas) canvas->set_enabled(true);
  gameObject().SetParent(&parent);
  gameObject().transform().localPosition = engine::Vector3{};
  if (auto* own = GetComponent<engine::ui::RectTransform>()) own->anchoredPosition3D = {};
  if (contextMenuRect) {
    // The parent's pivot point, as a fraction of the screen width, becomes the menu's horizontal
    // pivot, so the menu leans towards the middle of the screen. A parent at x 900, 100 wide with
    // pivot 0.5, on a 1000-wide screen gives 0.95: 95% of the menu lies to the left of its anchor
    // point. With no laid-out rectangle or no width it stays centred at 0.5.
    float x = 0.5f;
    const int width = engine::ui::Screen::width();
    if (const auto rect = engine::render::LaidOutRect(parent); rect && width > 0) {
      const auto* pivotRect = parent.GetComponent<engine::ui::RectTransform>();
      const float px = pivotRect ? pivotRect->pivot.x : 0.5f;
      x = (rect->x + px * rect->w) / static_cast<float>(width);
    }
    contextMenuRect->pivot = {x, 0};
    contextMenuRect->anchoredPosition3D = {};
  }
  OnCancel = std::move(onCancel);
  OnInfo = std::move(onInfo);
  OnAdd = std::move(onAdd);
  OnRemove = std::move(onRemove);
  OnSpeedUp = std::move(onSpeedUp);
  // A button is shown only if its action was given. The members are tested because the parameters
  // have already been moved from.
  layout::SetActive(cancelButton, static_cast<bool>(OnCancel));
  layout::SetActive(infoButton, static_cast<bool>(OnInfo));
  layout::SetActive(addButton, static_cast<bool>(OnAdd));
  layout::SetActive(removeButton, static_cast<bool>(OnRemove));
  layout::SetActive(speedUpButton, static_cast<bool>(OnSpeedUp));
}

// Only the canvas is switched off; the menu keeps its parent and its actions until the next Setup.
void PowerupDisplayContextMenu::Close() {
  if (canvas) canvas->set_enabled(false);
}

bool PowerupDisplayContextMenu::IsShown() const { return canvas && canvas->enabled(); }

// Returns the button's object even while the menu is closed or the button is hidden, and null if
// there is no add button.
engine::GameObject* PowerupDisplayContextMenu::GetAddButton() const {
  return addButton ? &addButton->gameObject() : nullptr;
}

}  // namespace burrow
