/*
 * Runs the crafting screen shared by the weapon and the outfit workshop: it opens on one of them,
 * shows recipes and costs, and starts, speeds up and claims crafts through the backend. The state
 * of a craft lives in PlayerProfile::playerCraftingData, one line per workshop; the screen keeps
 * only the selection (workshop, subtype, rarity, level) and some flags. Button handlers check what
 * they can locally, then hand a request to Run, whose reply overwrites the stored line, after
 * which SetupView redraws from that line. Open must set the workshop and its level before the view
 * methods run, because header, recipe and line lookups all depend on them.
 */
#include "workshops/crafting/CraftingUI.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "backend/records/WorkshopRecords.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/IBackendService.h"
#include "core/AssetKeys.h"
#include "core/AssetManager.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "core/GenericWarningEvents.h"
#include "core/ProgressBarController.h"
#include "core/SpeedUpPrice.h"
#include "core/Utils.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"
#include "ui/services/WarningEvents.h"
#include "workshops/crafting/CraftingDisplays.h"

namespace burrow {

namespace {

using ExceptionType = ErrorManager::GameExceptionType;
using ModuleTypes = ZizerizModuleSettingData::ZizerizModuleTypes;
using ItemRarity = ItemData::ItemRarity;

std::string Prefixed(const std::string& text) { return std::string(CraftingUI::ClassName) + text; }

// The recipe of a level and rarity without the lookup's error line: the badges ask every frame.
const titledata::CraftingConfig* RecipeOf(crafting::CraftingModuleType type, int level, ItemRarity rarity) {
  // Held by reference because the returned pointer leads into these vectors; with a local copy it
  // would dangle on return. Callers that keep the recipe take a copy, as Recipe() does.
  const auto& data = TitleData::craftingData;
  const auto& recipes = type == crafting::CraftingModuleType::WEAPONS_CRAFTING ? data.weaponConfigs : data.outfitConfigs;
  for (const auto& recipe : recipes) {
    // The first matching row wins if the configuration holds duplicates.
    if (recipe.workshopLevel == level && recipe.resultItemRarity == rarity) return &recipe;
  }
  return nullptr;
}

// Overload for components: an unassigned widget is skipped, and hiding acts on the whole game
// object, children included, not just the component.
template <class T>
void Show(const engine::Ref<T>& component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}
// Overload for plain game objects. Being a non-template exact match, it is preferred over the
// template above for a Ref to a GameObject.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
template <class T>
void Write(const engine::Ref<T>& label, std::string text) {
  if (label) label->text = std::move(text);
}

// Replaces the first occurrence only: "Ads {0}" with token "{0}" and value "3" gives "Ads 3". A
// format without the token comes back unchanged.
std::string Replace(std::string format, const std::string& token, const std::string& value) {
  const size_t at = format.find(token);
  if (at != std::string::npos) format.replace(at, token.size(), value);
  return format;
}

bool MatchesWeapon(int subtype, ItemData::WeaponType weapon) {
  using W = ItemData::WeaponType;
  // The subtype arrives as the plain int stored in the crafting line. A value other than MELEE or
  // RANGED matches no weapon, which leaves PickClaimedItem with its fallback lists.
  switch (static_cast<crafting::WeaponCraftingType>(subtype)) {
    case crafting::WeaponCraftingType::MELEE:
      // A weapon of type NONE counts as melee here, so such items can be drawn for a melee craft.
      return weapon == W::NONE || weapon == W::KNIFE || weapon == W::WRENCH || weapon == W::STICK || weapon == W::BLADE;
    case crafting::WeaponCraftingType::RANGED:
      return weapon == W::RIFLE || weapon == W::REVOLVER || weapon == W::CROSSBOW || weapon == W::SNIPER ||
             weapon == W::SHOTGUN || weapon == W::USP_SIL || weapon == W::BERETTA || weapon == W::GUN;
    default:
      return false;
  }
}

bool MatchesSubtype(const catalog::ItemData& item, crafting::CraftingModuleType type, int subtype) {
  if (type == crafting::CraftingModuleType::WEAPONS_CRAFTING) {
    // The cast doubles as a class check: an item that is not a WeaponData yields null and so no
    // match. The cloth branch below works the same way.
    const auto* weapon = dynamic_cast<const catalog::WeaponData*>(&item);
    return weapon && MatchesWeapon(subtype, static_cast<ItemData::WeaponType>(weapon->weapon_type));
  }
  const auto* cloth = dynamic_cast<const catalog::ClothData*>(&item);
  return cloth && cloth->cloth_type == subtype;
}

EquipType ClassOf(crafting::CraftingModuleType type) {
  return type == crafting::CraftingModuleType::WEAPONS_CRAFTING ? EquipType::Weapon : EquipType::Cloth;
}

// The list must not be empty, as there would be no element to return; PickClaimedItem tests each
// list before calling. The result refers into the list and lasts only as long as it does.
const std::string& RandomOf(const std::vector<std::string>& ids) {
  return ids[static_cast<size_t>(engine::SharedRandom().Range(0, static_cast<int>(ids.size())))];
}

// Null when no player exists yet; Run turns that into an ordinary reported failure instead of a
// null dereference.
std::shared_ptr<IBackendService> Service() {
  PlayerData* player = PlayerData::Instance();
  return player ? player->BackendService() : nullptr;
}

// One server operation: the spinner around it, a refusal or any error while the reply is
// applied reported as the client's fault.
template <class Reply>
engine::Task<void> Run(const char* prefix, ExceptionType type, std::function<engine::Task<Reply>(IBackendService&)> call,
                       std::function<void(const Reply&)> apply, std::function<void()> always = nullptr) {
  // Begin and end of waiting must stay paired. Standard exceptions are caught below, so a failed
  // call also reaches the closing event at the bottom.
  GameEvents::OnStartWaiting.Invoke();
  std::string failure;
  bool failed = false;
  try {
    // The shared pointer stays in the coroutine frame, so the service outlives the wait for its
    // reply. The callables are by-value parameters for the same reason: the handlers that pass
    // them have returned long before the reply is applied.
    const std::shared_ptr<IBackendService> service = Service();
    if (!service) throw std::runtime_error("no backend service");
    engine::Task<Reply> task = call(*service);
    const Reply reply = co_await task;
    // A refusal is thrown so that it takes the same reporting path as a transport error, with the
    // server's error code as its text.
    if (!reply.success) throw std::runtime_error(reply.errorCode);
    // Kept inside the try: an exception from the handler, such as the one ShowClaimedItem throws,
    // is reported like a failed request.
    apply(reply);
  } catch (const std::exception& e) {
    failed = true;
    // The text is copied because the exception object ends with this handler while the report is
    // made after it.
    failure = e.what();
  }
  if (failed) {
    engine::Log::Error(Prefixed(prefix) + failure);
    GameEvents::OnThrowException.Invoke({ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, type, failure});
  }
  // Runs on success and on failure alike, which lets RechargeAds drop its in-flight flag even when
  // no reply was applied.
  if (always) always();
  GameEvents::OnEndWaiting.Invoke();
}

}  // namespace

// ---- queries

CraftingUI::PlayerCurrentCraftingProgress CraftingUI::GetCraftingProgress(CraftingModuleType type) const {
  // Both lines are returned as copies, so a caller's line is a snapshot and changing it does not
  // touch the profile; SetLine is the way to write. A value outside the enum ends in the exception
  // below.
  switch (type) {
    case CraftingModuleType::WEAPONS_CRAFTING:
      return PlayerProfile::playerCraftingData.weaponCraftingProgress;
    case CraftingModuleType::OUTFIT_CRAFTING:
      return PlayerProfile::playerCraftingData.outfitCraftingProgress;
  }
  throw std::logic_error("CraftingUI: no crafting line of kind " + std::to_string(static_cast<int>(type)));
}

float CraftingUI::NormalizedProgress(const PlayerCurrentCraftingProgress& line, CraftingModuleType type) {
  if (!line.IsCrafting()) return 0;
  // Uses the level and rarity stored in the line, not the current selection, so the fraction stays
  // right if the workshop has been upgraded or another rarity was picked since the craft began.
  const titledata::CraftingConfig* recipe = RecipeOf(type, line.workshopLevel, line.rarity);
  const float left = line.TimeLeft();
  // Without a usable duration there is nothing to divide by, so progress jumps from 0 to 1 when
  // the time runs out.
  if (!recipe || recipe->timeRequiredSec <= 0) return left <= 0 ? 1.0f : 0.0f;
  // With 600 seconds required and 150 left this is (600 - 150) / 600 = 0.75.
  return (recipe->timeRequiredSec - left) / recipe->timeRequiredSec;
}

std::string CraftingUI::TimeLeftText(const PlayerCurrentCraftingProgress& line) {
  // An idle line gives an empty text, which keeps it apart from a finished craft, shown as "READY"
  // once no time is left.
  if (!line.IsCrafting()) return "";
  const float left = line.TimeLeft();
  return left > 0 ? Utils::FormatTime(left) : "READY";
}

// Reads the stored line directly, so it works for either workshop whether or not the screen is
// open.
float CraftingUI::GetCraftingCurrentProgressPercentaje(CraftingModuleType type) const {
  return NormalizedProgress(GetCraftingProgress(type), type);
}
float CraftingUI::GetNormalizedWeaponCraftProgress() const {
  return GetCraftingCurrentProgressPercentaje(CraftingModuleType::WEAPONS_CRAFTING);
}
float CraftingUI::GetNormalizedOutfitCraftProgress() const {
  return GetCraftingCurrentProgressPercentaje(CraftingModuleType::OUTFIT_CRAFTING);
}
std::string CraftingUI::GetWeaponCraftingTimeLeftText() const {
  return TimeLeftText(GetCraftingProgress(CraftingModuleType::WEAPONS_CRAFTING));
}
std::string CraftingUI::GetOutfitCraftingTimeLeftText() const {
  return TimeLeftText(GetCraftingProgress(CraftingModuleType::OUTFIT_CRAFTING));
}

// The price follows the time left, so it changes while the craft runs. The label and the speed-up
// request both come through here, which keeps the shown and the sent amount on one formula.
int CraftingUI::GetSpeedupHCCost(const PlayerCurrentCraftingProgress& line) {
  const auto& game = TitleData::gameData;
  return SpeedUpPrice(line.TimeLeft(), game.speedUpFreeTime, game.speedUpUnitTime, game.speedUpCostPerUnitTime);
}

// These names also end up in the analytics key, for example "speedup_WEAPONS_CRAFTING", so
// renaming one changes what is tracked. An unknown value is written as its number.
std::string CraftingUI::ModuleTypeName(CraftingModuleType type) {
  switch (type) {
    case CraftingModuleType::WEAPONS_CRAFTING:
      return "WEAPONS_CRAFTING";
    case CraftingModuleType::OUTFIT_CRAFTING:
      return "OUTFIT_CRAFTING";
  }
  return std::to_string(static_cast<int>(type));
}

// Chooses on the client which catalog item a finished craft yields. Candidates are sorted into
// three lists of falling quality, and the first that is not empty supplies a random id. An empty
// result means no catalog or no item of the class, and the caller must then send no claim.
std::string CraftingUI::PickClaimedItem(const PlayerCurrentCraftingProgress& line, CraftingModuleType type) {
  const Catalog* catalog = Catalog::Instance();
  if (!catalog) return "";
  const EquipType itemClass = ClassOf(type);
  const int r = static_cast<int>(line.rarity);
  std::vector<std::string> matching, fallback, sameClass;
  for (const auto& [id, item] : catalog->items) {
    if (!item || item->type != itemClass) continue;
    // Collected before any other test, so this last resort holds each item of the class, whatever
    // its rarity or level.
    sameClass.push_back(id);
    // With a line for levels 10 to 20: an item of the exact rarity and subtype at level 15 is a
    // match, the same at a higher rarity is a fallback, one at level 5 with at least the wanted
    // rarity is a fallback whatever its subtype, and one at level 25 stays in sameClass only.
    if (item->rarity < r) continue;
    const int level = item->training_level_required;
    if (level > line.maxLvl) continue;
    if (level >= line.minLvl) {
      // The subtype is tested only within the level range; items below it skip this test and go
      // straight to the fallback list.
      if (!MatchesSubtype(*item, type, line.subtype)) continue;
      (item->rarity == r ? matching : fallback).push_back(id);
    } else {
      fallback.push_back(id);
    }
  }
  // The map's order is the library's: sorted, the same seed picks the same item everywhere.
  for (auto* list : {&matching, &fallback, &sameClass}) std::sort(list->begin(), list->end());
  // The draw comes from the engine's shared generator, so calling this twice for one line may give
  // two different ids. The claim handler calls it once and sends that id.
  if (!matching.empty()) return RandomOf(matching);
  engine::Log::Error("No [" + ModuleTypeName(type) + "] item found that matches rarity [" +
                     assetkeys::MemberName(line.rarity) + "], level [" + std::to_string(line.minLvl) + " - " +
                     std::to_string(line.maxLvl) + "], and subtype [" + std::to_string(line.subtype) + " : " +
                     assetkeys::MemberName(static_cast<ItemData::ClothType>(line.subtype)) +
                     "]. Will default to a random item");
  if (!fallback.empty()) return RandomOf(fallback);
  // Never a pack or the other workshop's class: the server grants only its own class.
  if (!sameClass.empty()) return RandomOf(sameClass);
  return "";
}

// The canvas' enabled flag is the only record of the screen being open; without a canvas it counts
// as closed.
bool CraftingUI::IsOpen() const { return canvas && canvas->enabled(); }

// ---- life

void CraftingUI::Awake() {
  // Hidden before the feature test, so the screen stays out of sight even when crafting is
  // unavailable and nothing below is set up.
  if (canvas) canvas->set_enabled(false);
  if (!TitleData::craftingData.IsFeatureAvailable()) return;
  // Tells OnDestroy that there are subscriptions to take back; it stays unset when the feature is
  // off.
  wired_ = true;
  const engine::Ref<CraftingUI> self = refAs<CraftingUI>();
  // Unassigned buttons are skipped and add no entry, so buttonListeners_ has no gaps. The listener
  // holds a Ref and tests it before calling the method.
  const auto wire = [&](const engine::Ref<engine::ui::Button>& button, void (CraftingUI::*op)()) {
    if (!button) return;
    buttonListeners_.push_back(button->onClick.AddListener([self, op] {
      if (self) (self.get()->*op)();
    }));
  };
  // The order of these calls is the order of the ids in buttonListeners_. OnDestroy walks the same
  // buttons in the same order, so a button added here must be added there at the same place.
  wire(infoButton, &CraftingUI::HandleInfoButtonClicked);
  wire(craftButton, &CraftingUI::HandleCraftButtonClicked);
  wire(backButton, &CraftingUI::BackButtonPressed);
  wire(claimButton, &CraftingUI::HandleClaimButtonClicked);
  wire(doneButton, &CraftingUI::HandleDoneButtonClicked);
  wire(hcButton, &CraftingUI::HandleSpeedupHCButtonClicked);
  wire(adButton, &CraftingUI::HandleSpeedupAdButtonClicked);
  // The toggles select their own rarity when switched on by the player.
  const auto wireToggle = [&](const engine::Ref<engine::ui::Toggle>& toggle, ItemRarity r) {
    if (!toggle) return;
    toggleListeners_.push_back(toggle->onValueChanged.AddListener([self, r](bool on) {
      // Switching one toggle on may switch another off; ignoring the off signal leaves a single
      // change of rarity per click.
      if (self && on) self->OnQualityToggleChanged(r);
    }));
  };
  // The same pairing by order applies to the toggles and their list in OnDestroy.
  wireToggle(uncommonToggle, ItemRarity::UNCOMMON);
  wireToggle(rareToggle, ItemRarity::RARE);
  wireToggle(epicToggle, ItemRarity::EPIC);
  wireToggle(legendaryToggle, ItemRarity::LEGENDARY);

  OnOpenWeaponCraftingUI.Add(this, &CraftingUI::OpenWeaponCrafting);
  OnOpenArmorCraftingUI.Add(this, &CraftingUI::OpenArmorCrafting);
  OnCloseCraftingUI.Add(this, &CraftingUI::ClosePanel);
  // The tabs live as long as the screen.
  const auto onTab = [screen = this](CraftTypeTabController& tab) { screen->OnCraftTypeTabButtonClicked(tab); };
  for (auto* tabs : {&weaponTabButtons, &armorTabButtons}) {
    for (size_t i = 0; i < tabs->size(); ++i) {
      // Only the first tab of each row is set up with true; Open and the tab handlers change the
      // selection later.
      if ((*tabs)[i]) (*tabs)[i]->Setup(onTab, i == 0);
    }
  }
  // Starting state of the claim area: no item shown, Claim visible, Done hidden. ShowClaimedItem
  // turns it round and HandleDoneButtonClicked restores it.
  Show(claimedItemPanel, false);
  Show(doneButton, false);
  Show(claimButton, true);
  GameEvents::OnOpenMarket.Add(this, &CraftingUI::OnOpenMarket);
  GameEvents::OnZizerizInformationOptionClosed.Add(this, &CraftingUI::OnZizerizInformationOptionClosed);
}

void CraftingUI::OnDestroy() {
  // Awake may have returned before subscribing, in which case there is nothing to remove.
  if (wired_) {
    OnOpenWeaponCraftingUI.Remove(this, &CraftingUI::OpenWeaponCrafting);
    OnOpenArmorCraftingUI.Remove(this, &CraftingUI::OpenArmorCrafting);
    OnCloseCraftingUI.Remove(this, &CraftingUI::ClosePanel);
    GameEvents::OnOpenMarket.Remove(this, &CraftingUI::OnOpenMarket);
    GameEvents::OnZizerizInformationOptionClosed.Remove(this, &CraftingUI::OnZizerizInformationOptionClosed);
    size_t i = 0;
    for (const auto& button : {infoButton, craftButton, backButton, claimButton, doneButton, hcButton, adButton}) {
      // The index moves only for assigned buttons, mirroring how Awake filled the list. If
      // infoButton is unassigned, entry 0 belongs to craftButton.
      if (button && i < buttonListeners_.size()) button->onClick.RemoveListener(buttonListeners_[i++]);
    }
    i = 0;
    for (const auto& toggle : {uncommonToggle, rareToggle, epicToggle, legendaryToggle}) {
      if (toggle && i < toggleListeners_.size()) toggle->onValueChanged.RemoveListener(toggleListeners_[i++]);
    }
  }
}

// Raises the close event instead of calling ClosePanel, so that other subscribers hear of it too;
// ClosePanel itself runs as one of them.
void CraftingUI::OnOpenMarket(MarketFocusType) { OnCloseCraftingUI.Invoke(); }
void CraftingUI::OnZizerizInformationOptionClosed() { OnCloseCraftingUI.Invoke(); }

void CraftingUI::Update() {
  if (!IsOpen()) return;
  const PlayerCurrentCraftingProgress line = CraftingProgress();
  // Only the price needs rewriting each frame. The countdown and the bar fetch their values
  // through the callbacks given to progressBar in SetupView.
  if (line.IsCrafting() && !line.IsReady()) Write(hcPriceText, Utils::FormatN0(GetSpeedupHCCost(line)));
}

// ---- opening and closing

void CraftingUI::Open(CraftingModuleType type) {
  const bool weapons = type == CraftingModuleType::WEAPONS_CRAFTING;
  engine::Log::Info(Prefixed(weapons ? "Open Weapon Crafting" : "Open Armor Crafting"));
  // Must precede the tab changes below, since they write the header and HeaderText picks its
  // branch by this field.
  craftingModuleType = type;
  Show(weaponTabGroup, weapons);
  Show(armorTabGroup, !weapons);
  if (weapons) {
    // The tab handlers ignore a type that is already selected. Setting the other workshop's type
    // to NONE makes its next opening count as a change, so header, icon and tab marks are redrawn
    // when the workshops alternate.
    OnWeaponCraftTypeTabChanged(WeaponCraftingType::MELEE);
    armorCraftingType = ItemData::ClothType::NONE;
  } else {
    weaponCraftingType = WeaponCraftingType::NONE;
    OnArmorCraftTypeTabChanged(ItemData::ClothType::MELEE);
  }
  // The hook may be unset and may find no room; both cases end in the level 1 default below.
  const ZizerizModuleData* room = CraftingScreenHooks::roomOfType
                                      ? CraftingScreenHooks::roomOfType(weapons ? ModuleTypes::WEAPON_WORKSHOP
                                                                                : ModuleTypes::OUTFIT_WORKSHOP)
                                      : nullptr;
  if (room) {
    moduleLevel = room->CurrentLevel;
  } else {
    engine::Log::Warning(Prefixed("Attempting to open CraftingWorkshop without having built it first! Default to level 1"));
    moduleLevel = 1;
  }
  // Only rarities that the configuration offers for this level get a visible toggle. The level
  // therefore has to be settled first.
  const std::vector<ItemRarity> valid = TitleData::craftingData.GetValidRaritiesForWorkshopLevel(moduleLevel, type);
  const auto offered = [&](ItemRarity r) { return std::find(valid.begin(), valid.end(), r) != valid.end(); };
  Show(uncommonToggle, offered(ItemRarity::UNCOMMON));
  Show(rareToggle, offered(ItemRarity::RARE));
  Show(epicToggle, offered(ItemRarity::EPIC));
  Show(legendaryToggle, offered(ItemRarity::LEGENDARY));
  // A new opening may ask for a recharge once more.
  rechargeSpent_ = false;
  if (canvas) {
    // The animated opening needs both the hook and the content to animate; otherwise the canvas is
    // simply enabled.
    if (CraftingScreenHooks::openAnimated && content) {
      CraftingScreenHooks::openAnimated(*canvas, content->transform());
    } else {
      canvas->set_enabled(true);
    }
  }
  Show(infoPanel, false);
  SetupView();
  // Called explicitly because SetupView refreshes the recipe only if the rarity changes. Reopening
  // at UNCOMMON after a level-up, or for the other workshop, would otherwise keep the old costs.
  UpdateRecipeDisplay();
}

void CraftingUI::ClosePanel() {
  // Also keeps the canvas access below valid, as IsOpen is false without a canvas.
  if (!IsOpen()) return;
  engine::Log::Info(Prefixed("Close Panel"));
  canvas->set_enabled(false);
  Show(infoPanel, false);
  // Stops the display only. The craft itself is held in the profile and goes on, so the next Open
  // finds it there.
  if (progressBar) progressBar->Teardown();
}

// ---- the views

void CraftingUI::SetupView() {
  // Redraws the whole screen from the stored line in one of three states: idle (selection and
  // start), crafting (progress and speed-up) or ready (progress and claim). Reply handlers call it
  // after storing a new line, so it has to be repeatable at any time.
  const PlayerCurrentCraftingProgress line = CraftingProgress();
  if (currencyDisplay) {
    currencyDisplay->UpdateBlueprintsDisplay();
    currencyDisplay->UpdateGunpowderDisplay();
  }
  // Does not wait for the answer: the rest is drawn from the line already read, and the reply
  // calls SetupView again.
  if (line.ShouldRefreshAdCharges()) RechargeAds();
  const bool crafting = line.IsCrafting();
  const bool ready = line.IsReady();
  if (currencyDisplay) currencyDisplay->ToggleCraftingView(crafting);
  // A running craft dictates the rarity shown; an idle screen falls back to UNCOMMON, dropping an
  // earlier choice.
  const ItemRarity forced = crafting ? line.rarity : ItemRarity::UNCOMMON;
  const std::pair<engine::Ref<engine::ui::Toggle>, ItemRarity> toggles[] = {
      {uncommonToggle, ItemRarity::UNCOMMON}, {rareToggle, ItemRarity::RARE}, {epicToggle, ItemRarity::EPIC}, {legendaryToggle, ItemRarity::LEGENDARY}};
  for (const auto& [toggle, r] : toggles) {
    // Set silently, so that the toggle listeners do not fire for each change; the single call
    // after the loop applies the rarity instead.
    if (toggle) toggle->SetIsOnWithoutNotify(r == forced);
  }
  OnQualityToggleChanged(forced);
  Show(rarityPanel, !crafting);
  Show(subtypeArea, !crafting);
  Show(startPanel, !crafting);
  Show(progressPanel, crafting);
  if (!crafting) {
    // An idle line has no progress to follow, so the bar is released before the early return.
    if (progressBar) progressBar->Teardown();
    Show(speedupPanel, false);
    Show(claimPanel, false);
    return;
  }
  Show(speedupPanel, !ready);
  Write(adChargesText, Replace(adsRemainingFormat, "{0}", std::to_string(line.adsCharges)));
  Show(claimPanel, ready);
  // Written here as well as in Update, so the price is right as soon as the panel appears.
  if (!ready) Write(hcPriceText, Utils::FormatN0(GetSpeedupHCCost(line)));
  if (progressBar) {
    const engine::Ref<CraftingUI> self = refAs<CraftingUI>();
    // Copied into the callbacks so that the bar keeps to the workshop it was set up for, even if
    // craftingModuleType changes afterwards.
    const CraftingModuleType type = craftingModuleType;
    progressBar->Setup([self, type] { return self ? self->GetCraftingCurrentProgressPercentaje(type) : 0.0f; },
                       [self, type] { return self ? TimeLeftText(self->GetCraftingProgress(type)) : std::string(); },
                       [self] {
                         // Reads the line afresh, which is what swaps the speed-up panel for the
                         // claim panel once the craft is ready.
                         if (self) self->SetupView();
                       });
  }
}

// Returns a copy, or nothing when the configuration has no row for the selected workshop, level
// and rarity. That distinction decides whether crafting is offered.
std::optional<CraftingUI::CraftingConfig> CraftingUI::Recipe() const {
  if (const CraftingConfig* recipe = RecipeOf(craftingModuleType, moduleLevel, rarity)) return *recipe;
  return std::nullopt;
}

void CraftingUI::UpdateRecipeDisplay() {
  CraftingConfig recipe;
  switch (craftingModuleType) {
    case CraftingModuleType::WEAPONS_CRAFTING:
      recipe = TitleData::craftingData.GetWeaponCraftingConfig(moduleLevel, rarity);
      break;
    case CraftingModuleType::OUTFIT_CRAFTING:
      recipe = TitleData::craftingData.GetOutfitCraftingConfig(moduleLevel, rarity);
      break;
    default:
      engine::Log::Error(ClassName);
      return;
  }
  Write(itemLevelTitleText,
        std::to_string(recipe.minResultItemLevel) + " - " + std::to_string(recipe.maxResultItemLevel));
  Write(timeText, Utils::FormatTime(recipe.timeRequiredSec));
  Write(gunpowderCostText, Utils::FormatN0(recipe.gunpowderRequired));
  Write(blueprintCostText, Utils::FormatN0(recipe.blueprintsRequiredAmount));
  if (blueprintCostImage) {
    AssetManager* assets = AssetManager::Instance();
    blueprintCostImage->sprite = assets ? assets->GetBlueprintSprite(recipe.blueprintsRequiredRarity) : nullptr;
  }
  // A zero row is refused by the server as a fault: no start is offered for it.
  hasRecipe_ = Recipe().has_value();
  if (craftButton) craftButton->interactable = hasRecipe_;
  if (!hasRecipe_) {
    engine::Log::Error(Prefixed("No recipe for workshop level " + std::to_string(moduleLevel) + " and rarity " +
                                assetkeys::MemberName(rarity) + ": crafting is disabled"));
  }
}

void CraftingUI::OnQualityToggleChanged(ItemRarity toggleRarity) {
  // Stops repeated work when SetupView forces the rarity already selected. The price is that
  // callers who changed the level or workshop must refresh the recipe themselves.
  if (toggleRarity == rarity) return;
  rarity = toggleRarity;
  Write(selectedRarityText, assetkeys::MemberName(rarity) + " ITEM");
  if (AssetManager* assets = AssetManager::Instance()) {
    const engine::Color color = assets->GetRarityColor(rarity);
    if (selectedRarityBackground) selectedRarityBackground->color = color;
    if (blueprintBackground) blueprintBackground->color = color;
  }
  UpdateRecipeDisplay();
}

void CraftingUI::OnCraftTypeTabButtonClicked(CraftTypeTabController& tab) {
  // A tab must carry exactly one of the two types. With both or neither set the selection stays as
  // it was and an error is logged.
  const bool weapon = tab.WeaponCraftingType() != WeaponCraftingType::NONE;
  const bool outfit = tab.ArmorCraftingType() != ItemData::ClothType::NONE;
  if (weapon && !outfit) {
    OnWeaponCraftTypeTabChanged(tab.WeaponCraftingType());
  } else if (outfit && !weapon) {
    OnArmorCraftTypeTabChanged(tab.ArmorCraftingType());
  } else {
    engine::Log::Error("Error in Craft Type Tab Controller config!");
  }
  UpdateRecipeDisplay();
}

void CraftingUI::OnWeaponCraftTypeTabChanged(WeaponCraftingType type) {
  // Repeated clicks on the active tab end here. The new type is stored before the header is
  // written, because HeaderText reads it.
  if (type == weaponCraftingType) return;
  weaponCraftingType = type;
  for (const auto& tab : weaponTabButtons) {
    if (tab) tab->SetSelected(tab->WeaponCraftingType() == type);
  }
  Write(headerText, HeaderText());
  if (subtypeIcon) {
    AssetManager* assets = AssetManager::Instance();
    subtypeIcon->sprite = assets ? assets->GetCraftingSprite(type) : nullptr;
  }
}

void CraftingUI::OnArmorCraftTypeTabChanged(ItemData::ClothType type) {
  if (type == armorCraftingType) return;
  armorCraftingType = type;
  for (const auto& tab : armorTabButtons) {
    if (tab) tab->SetSelected(tab->ArmorCraftingType() == type);
  }
  Write(headerText, HeaderText());
  if (subtypeIcon) {
    AssetManager* assets = AssetManager::Instance();
    subtypeIcon->sprite = assets ? assets->GetCraftingSprite(type) : nullptr;
  }
}

// Looks only at the subtype of the open workshop; the other one may be NONE. A combination without
// a title is logged and gives an empty header.
std::string CraftingUI::HeaderText() const {
  using W = WeaponCraftingType;
  using C = ItemData::ClothType;
  if (craftingModuleType == CraftingModuleType::WEAPONS_CRAFTING) {
    if (weaponCraftingType == W::MELEE) return "MELEE WEAPONS";
    if (weaponCraftingType == W::RANGED) return "RANGED WEAPONS";
    if (weaponCraftingType == W::CHEMICAL) return "CHEMIST WEAPONS";
  } else if (craftingModuleType == CraftingModuleType::OUTFIT_CRAFTING) {
    if (armorCraftingType == C::MELEE) return "MELEE OUTFITS";
    if (armorCraftingType == C::RANGED) return "RANGED OUTFITS";
    if (armorCraftingType == C::CHEMICAL) return "CHEMIST OUTFITS";
  }
  engine::Log::Error("Error! Undefined Crafting Result: " + ModuleTypeName(craftingModuleType) + "/" +
                     assetkeys::MemberName(weaponCraftingType) + "/" + assetkeys::MemberName(armorCraftingType));
  return "";
}

void CraftingUI::HandleInfoButtonClicked() {
  if (!infoPanel) return;
  const bool open = !infoPanel->activeSelf();
  infoPanel->SetActive(open);
  // The rows are filled on opening only, so the panel reflects the workshop and level of that
  // moment.
  if (!open) return;
  const std::vector<CraftingConfig> recipes =
      TitleData::craftingData.GetValidCraftingConfigForWorkshopLevel(moduleLevel, craftingModuleType);
  for (size_t i = 0; i < infoCraftCosts.size(); ++i) {
    CraftCostDisplayController* row = infoCraftCosts[i].get();
    if (!row) continue;
    // More rows than recipes: the surplus is hidden, and shown again by the branch below when a
    // later opening has enough recipes.
    if (i >= recipes.size()) {
      row->gameObject().SetActive(false);
      continue;
    }
    row->gameObject().SetActive(true);
    row->Setup(recipes[i]);
  }
  // Row i at sibling position i: the last shown first to the front, down to the first.
  for (size_t i = std::min(infoCraftCosts.size(), recipes.size()); i-- > 0;) {
    if (infoCraftCosts[i]) infoCraftCosts[i]->gameObject().SetAsFirstSibling();
  }
}

// ---- the server's operations

void CraftingUI::SetLine(const PlayerCurrentCraftingProgress& line) {
  // The target is the workshop selected at the time of the call. Only the stored line changes; the
  // caller redraws with SetupView afterwards.
  switch (craftingModuleType) {
    case CraftingModuleType::WEAPONS_CRAFTING:
      PlayerProfile::playerCraftingData.weaponCraftingProgress = line;
      return;
    case CraftingModuleType::OUTFIT_CRAFTING:
      PlayerProfile::playerCraftingData.outfitCraftingProgress = line;
      return;
  }
  engine::Log::Error(Prefixed(" Unexpected module type?"));
}

void CraftingUI::HandleCraftButtonClicked() {
  // Looked up again at the click, so the request carries the recipe for the current selection and
  // the costs checked below belong to it.
  const std::optional<CraftingConfig> found = Recipe();
  if (!found) {
    engine::Log::Error(Prefixed("No recipe for workshop level " + std::to_string(moduleLevel) + " and rarity " +
                                assetkeys::MemberName(rarity) + ": nothing to craft"));
    return;
  }
  const CraftingConfig recipe = *found;
  const int subtype = craftingModuleType == CraftingModuleType::WEAPONS_CRAFTING ? static_cast<int>(weaponCraftingType)
                                                                                : static_cast<int>(armorCraftingType);
  PlayerData* player = PlayerData::Instance();
  if (!player) return;
  // This check and the gunpowder one only give the player a quick answer. Nothing is deducted
  // locally; the balances change when the reply brings the new ones.
  if (player->GetBlueprintCurrencyByType(recipe.blueprintsRequiredRarity) < recipe.blueprintsRequiredAmount) {
    engine::Log::Info(Prefixed("Not enough blueprints for this recepie"));
    GenericWarningEvents::ShowPopup.Invoke(
        "NOT ENOUGH BLUEPRINTS",
        "You do not have enough resources. Dismantle items in the Equipment menu to get more blueprints.", "OK", [] {},
        "", nullptr);
    return;
  }
  // Gunpowder is fractional and only whole units count: 99.8 against a cost of 100 becomes 99, and
  // the event reports 1 as the shortfall.
  const float gunpowder = std::floor(player->Gunpowder);
  if (gunpowder < static_cast<float>(recipe.gunpowderRequired)) {
    GameEvents::OnGunpowderNotEnough.Invoke(std::abs(gunpowder - static_cast<float>(recipe.gunpowderRequired)));
    return;
  }
  engine::Log::Info(Prefixed("Craft item: Type: " + ModuleTypeName(craftingModuleType) + ", Subtype: " +
                             std::to_string(subtype) + " , Rarity " + assetkeys::MemberName(rarity) + ", Level [" +
                             std::to_string(recipe.minResultItemLevel) + "-" + std::to_string(recipe.maxResultItemLevel) +
                             "]"));
  const int moduleType = static_cast<int>(craftingModuleType);
  Run<CraftingStartResponse>(
      "TryStartCrafting Error: ", ExceptionType::CRAFTING_START,
      [moduleType, recipe, subtype](IBackendService& s) { return s.CraftingStart(moduleType, recipe, subtype); },
      [](const CraftingStartResponse& reply) {
        // The screen is looked up again rather than captured, because it may be gone by the time
        // the reply arrives.
        CraftingUI* self = CraftingUI::Instance();
        if (!self) return;
        self->SetLine(PlayerCurrentCraftingProgress(reply.craftingProgress));
        if (PlayerData* p = PlayerData::Instance()) {
          p->UpdatePlayerBlueprintCurrencies(reply.blueprints.GetBlueprints());
          p->SetGunpowder(static_cast<float>(reply.gunpowder));
        }
        self->SetupView();
      })
      .Forget();
}

void CraftingUI::HandleSpeedupHCButtonClicked() {
  // Fixed once at the click: the same amount is compared with the balance and sent to the server,
  // although the running countdown may lower the price in between.
  const int price = GetSpeedupHCCost(CraftingProgress());
  const PlayerData* player = PlayerData::Instance();
  if (!player || player->HardCurrency < price) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  const int moduleType = static_cast<int>(craftingModuleType);
  Run<CraftingSpeedupHCResponse>(
      "TrySpeedupHC Error: ", ExceptionType::CRAFTING_SPEEDUP_HC,
      [moduleType, price](IBackendService& s) { return s.CraftingSpeedupHC(moduleType, price); },
      [](const CraftingSpeedupHCResponse& reply) {
        CraftingUI* self = CraftingUI::Instance();
        // The balance belongs to the player, not the screen, so it is stored and announced before
        // the test for a living screen.
        if (PlayerData* p = PlayerData::Instance()) p->HardCurrency = reply.hc;
        GameEvents::OnHardCurrencyHasChanged.Invoke();
        if (!self) return;
        self->SetLine(PlayerCurrentCraftingProgress(reply.craftingProgress));
        self->SetupView();
      })
      .Forget();
}

void CraftingUI::HandleSpeedupAdButtonClicked() {
  if (CraftingProgress().adsCharges < 1) {
    WarningEvents::ShowGenericWarningMessage.Invoke("No ads remaining");
    return;
  }
  if (!CraftingScreenHooks::showRewardedAd) return;  // no advert is ever ready
  const engine::Ref<CraftingUI> self = refAs<CraftingUI>();
  // Remembered before the advert starts, so the reward goes to the line the player chose, whatever
  // the screen shows when the advert ends.
  const CraftingModuleType type = craftingModuleType;
  CraftingScreenHooks::showRewardedAd([self, type](platform::ShowResult result) {
    // Only a fully watched advert counts; any other result sends no request and leaves the charges
    // alone.
    if (!self || result != platform::ShowResult::Finished) return;
    MyAnalytics::TrackRewardedVideo("speedup_" + ModuleTypeName(type));
    const int moduleType = static_cast<int>(type);
    Run<CraftingSpeedupAdResponse>(
        "TrySpeedupAd Error: ", ExceptionType::CRAFTING_SPEEDUP_AD,
        [moduleType](IBackendService& s) { return s.CraftingSpeedupAd(moduleType); },
        [](const CraftingSpeedupAdResponse& reply) {
          // This reply carries the crafting data of both workshops, so the whole record is
          // replaced rather than one line through SetLine.
          PlayerProfile::playerCraftingData = PlayerProfile::PlayerCraftingData(reply.playerCraftingData);
          if (CraftingUI* self = CraftingUI::Instance()) self->SetupView();
        })
        .Forget();
  });
}

void CraftingUI::RechargeAds() {
  // SetupView calls this on each redraw while a recharge is due. The first flag prevents parallel
  // requests; the second ends the repetition when a reply did not help.
  if (rechargeInFlight_ || rechargeSpent_) return;
  rechargeInFlight_ = true;
  Run<CraftingSpeedupAdResponse>(
      "TryRechargeAds Error: ", ExceptionType::CRAFTING_UPDATE_AD_CHARGES,
      [](IBackendService& s) { return s.CraftingUpdateAdCharges(); },
      [](const CraftingSpeedupAdResponse& reply) {
        PlayerProfile::playerCraftingData = PlayerProfile::PlayerCraftingData(reply.playerCraftingData);
        CraftingUI* self = CraftingUI::Instance();
        if (!self) return;
        self->rechargeInFlight_ = false;
        // A reply that leaves the recharge due is not asked again in this opening.
        if (self->CraftingProgress().ShouldRefreshAdCharges()) self->rechargeSpent_ = true;
        // Both flags are settled before this redraw, as it can lead straight back into
        // RechargeAds.
        self->SetupView();
      },
      [] {
        // Covers the failure path, where the handler above did not run. rechargeSpent_ is left
        // alone, so a later redraw may try again.
        if (CraftingUI* self = CraftingUI::Instance()) self->rechargeInFlight_ = false;
      })
      .Forget();
}

void CraftingUI::HandleClaimButtonClicked() {
  const PlayerCurrentCraftingProgress line = CraftingProgress();
  const CraftingModuleType type = craftingModuleType;
  // Picked once and sent as the client's choice; what is shown and added to the inventory is the
  // item in the server's reply.
  const std::string itemId = PickClaimedItem(line, type);
  if (itemId.empty()) {
    engine::Log::Error(Prefixed("The catalog holds no item of the workshop's class: nothing to claim"));
    return;
  }
  const int moduleType = static_cast<int>(type);
  Run<CraftingClaimResponse>(
      "TryClaimItem Error: ", ExceptionType::CRAFTING_CLAIM,
      [moduleType, itemId](IBackendService& s) { return s.CraftingClaim(moduleType, itemId); },
      [](const CraftingClaimResponse& reply) {
        CraftingUI* self = CraftingUI::Instance();
        if (!self) return;
        // An empty line marks the workshop as idle. SetupView is not called yet: the claimed item
        // stays on view until the player presses Done.
        self->SetLine(PlayerCurrentCraftingProgress{});
        self->rechargeSpent_ = false;  // the cleared line is a new one to recharge
        engine::Log::Info("GOT AN ITEM! " + engine::json::Dump(reply.grantedItem));
        // Must come before ShowClaimedItem, which finds the item among the owned ones by its
        // instance id.
        if (PlayerItemsManager* items = PlayerItemsManager::Instance()) items->AddItemsFromRewards({reply.grantedItem});
        self->ShowClaimedItem(reply.grantedItem.instanceId);
      })
      .Forget();
}

void CraftingUI::ShowClaimedItem(const std::string& instanceId) {
  // The panels are switched before the lookup, so even if it throws below the Done button is there
  // to leave this view.
  Show(claimedItemPanel, true);
  Show(doneButton, true);
  Show(claimButton, false);
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const std::optional<ItemData> item = items ? items->GetItemDataByInstanceId(instanceId) : std::nullopt;
  // Reached from the claim reply inside Run, which catches this and reports it as a claim error.
  if (!item) throw std::runtime_error("no owned item " + instanceId);
  Write(claimedNameText, item->Name);
  if (AssetManager* assets = AssetManager::Instance()) {
    if (claimedBackground) claimedBackground->color = assets->GetRarityColor(item->Rarity);
    if (claimedOutline) claimedOutline->color = assets->GetRarityBorderColor(item->Rarity);
  }
  if (claimedItemImage) claimedItemImage->sprite = std::make_shared<engine::Sprite>(engine::Sprite{item->IconName()});
  Write(claimedLevelText, std::to_string(item->LevelTrainingRequired));
}

void CraftingUI::HandleDoneButtonClicked() {
  Show(claimedItemPanel, false);
  Show(doneButton, false);
  Show(claimButton, true);
  // The line was emptied by the claim reply, so this redraw brings back the selection and the
  // start panel.
  SetupView();
}

}  // namespace burrow
