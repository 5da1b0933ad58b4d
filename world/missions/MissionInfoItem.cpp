/*
 * Fills the mission widgets: a list row, the reward tiles of a mission and of a chapter, and the
 * pop-up that asks before claiming a reward that exceeds resource capacity. A row joins the
 * player's progress record with the configuration found through MissionsManager, redraws when the
 * record changes and announces its selection through an event. The pop-up is opened by the
 * capacity events and hands the confirmed claim back to MissionsManager. Widget references are
 * tested before use, so a prefab may leave some out.
 */
#include <cmath>
#include <string>

#include "core/AssetManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "core/GameEvents.h"
#include "ui/services/SoundFxManager.h"
#include "world/missions/MissionsHUD.h"
#include "world/missions/MissionsManager.h"

namespace burrow {

namespace {

engine::ui::SpriteRef SpriteNamed(const std::string& name) {
  // An empty name gives a null sprite, not a sprite without a name.
  if (name.empty()) return {};
  return std::make_shared<const engine::Sprite>(engine::Sprite{name});
}

std::string Progress(const MissionDataProgress& mission) {
  return std::to_string(mission.ObjectiveProgress) + "/" + std::to_string(mission.ObjectiveRequired);
}

}  // namespace

// ---- a row

void MissionInfoItem::Setdata(std::shared_ptr<MissionDataProgress> mission) {
  // Has to come before _data is replaced: afterwards the old record could no longer be reached,
  // and its changes would go on redrawing this row.
  Unfollow();
  // _data is not null from here on, which LoadInformation and Select need because they dereference
  // it unchecked.
  _data = mission ? std::move(mission) : std::make_shared<MissionDataProgress>();
  const MissionsManager* manager = MissionsManager::Instance();
  const MissionDataConfiguration* configuration = manager ? manager->GetMissionDataFromUID(_data->UID) : nullptr;
  // A copy, so the row does not depend on the manager's storage later. An unknown mission gets a
  // blank configuration and so an empty name and no icon.
  _currentMissionData = configuration ? *configuration : MissionDataConfiguration{};
  // A blank record is not followed. Unfollow makes the same UID test, so the UID must not change
  // while the row follows the record, or the handler would stay behind.
  if (!_data->UID.empty()) _data->OnChanged.Add(this, [this] { LoadInformation(); });
  LoadInformation();
}

void MissionInfoItem::Unfollow() {
  if (_data && !_data->UID.empty()) _data->OnChanged.RemoveAll(this);
}

void MissionInfoItem::OnDestroy() { Unfollow(); }

// Serves both the first fill and each later change of the record, so it sets the completed marks
// on as well as off.
void MissionInfoItem::LoadInformation() {
  if (auto* name = _txtInfo.get()) name->text = _currentMissionData.DisplayName;
  if (auto* progress = _txtProgress.get()) progress->text = Progress(*_data);
  if (auto* icon = _icon.get()) icon->sprite = SpriteNamed(_currentMissionData.Type.Icon);
  const bool completed = _data->Status == MissionStatus::COMPLETED;
  if (auto* alert = _alert.get()) alert->SetActive(completed);
  if (auto* check = _check.get()) check->SetActive(completed);
}

void MissionInfoItem::Select() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  MissionsManager::OnMissionInfoItemSelected.Invoke(*_data, _currentMissionData);
}

void MissionInfoItem::Colour(engine::Color text, engine::Color background) {
  if (auto* image = _background.get()) image->color = background;
  if (auto* name = _txtInfo.get()) name->color = text;
  if (auto* progress = _txtProgress.get()) progress->color = text;
}

void MissionInfoItem::MarkAsSelected() { Colour(_txtColorSelected, _backgroundColorSelected); }
void MissionInfoItem::MarkAsDeselected() { Colour(_txtColorRegular, _backgroundColorRegular); }

void MissionInfoItem::Show() {
  if (auto* content = _content.get()) content->SetActive(true);
}
void MissionInfoItem::Hide() {
  if (auto* content = _content.get()) content->SetActive(false);
}
void MissionInfoItem::Enable() {
  if (auto* button = _button.get()) button->interactable = true;
}
void MissionInfoItem::Disable() {
  if (auto* button = _button.get()) button->interactable = false;
}

// ---- a reward tile of the details

void MissionRewardSlot::Show(Kind kind, engine::ui::SpriteRef icon, int amount, ItemData::ItemRarity rarity) {
  if (auto* image = _imgIcon.get()) image->sprite = std::move(icon);
  auto* text = _txtAmount.get();
  // An amount of 0 or less still gets its text below, but the disabled component does not draw it.
  if (text) text->set_enabled(amount > 0);
  if (kind == Kind::ITEM) {
    // An item shows no amount, whatever was passed; its rarity frame is used instead.
    if (text) text->gameObject().SetActive(false);
  } else {
    if (text) {
      text->text = "x " + std::to_string(amount);
      text->gameObject().SetActive(true);
    }
    // Drops a rarity passed with anything but an item, so both rarity images below are switched
    // off.
    rarity = ItemData::ItemRarity::NONE;
  }
  AssetManager* assets = AssetManager::Instance();
  const bool rare = rarity != ItemData::ItemRarity::NONE;
  if (auto* back = _imgBackgroundRarity.get()) {
    // No colour is kept for NONE: asking for one would log a missing asset.
    if (assets && rare) back->color = assets->GetRarityColor(rarity);
    back->gameObject().SetActive(rare);
  }
  if (auto* border = _imgBorderRarity.get()) {
    if (assets && rare) border->color = assets->GetRarityBorderColor(rarity);
    border->gameObject().SetActive(rare);
  }
  // The tile appears last, once its contents are set.
  gameObject().SetActive(true);
}

// Icon and amount are emptied so that a reused tile keeps nothing of its last reward. The rarity
// images can stay as they are, since Show switches them on or off every time.
void MissionRewardSlot::Hide() {
  if (auto* image = _imgIcon.get()) image->sprite = {};
  if (auto* text = _txtAmount.get()) {
    text->text.clear();
    text->gameObject().SetActive(false);
  }
  gameObject().SetActive(false);
}

// ---- a chapter reward tile

void MissionChapterRewardItem::ShowItems(ItemData::ItemRarity rarity, int count) {
  // Indexed by the enum's numeric value, so the names must stand in the enum's order. The range
  // test below turns a value under 0 or over 6 into "NONE".
  static const char* const kNames[] = {"NONE", "COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY", "RELIC"};
  const int index = static_cast<int>(rarity);
  const std::string name = index >= 0 && index < 7 ? kNames[index] : "NONE";
  engine::Color color = engine::Color::white();
  // COMMON stays white without asking for a colour, and so does every rarity when there is no
  // asset manager.
  if (rarity != ItemData::ItemRarity::COMMON) {
    if (AssetManager* assets = AssetManager::Instance()) color = assets->GetRarityBorderColor(rarity);
  }
  if (auto* amount = _txtItemAmount.get()) amount->text = "x" + std::to_string(count);
  if (auto* label = _txtItemRarity.get()) {
    label->text = "ITEMS " + name;
    label->color = color;
  }
  if (auto* image = _imgItem.get()) image->color = color;
  // Items and resources share one tile, so each Show method switches its own part on and the other
  // off; a reused tile would otherwise show both.
  if (auto* part = _itemInfo.get()) part->SetActive(true);
  if (auto* part = _resourceInfo.get()) part->SetActive(false);
  if (auto* content = _content.get()) content->SetActive(true);
  gameObject().SetActive(true);
}

void MissionChapterRewardItem::ShowResource(engine::ui::SpriteRef icon, int amount) {
  if (auto* image = _resourceIcon.get()) image->sprite = std::move(icon);
  if (auto* text = _txtResourceAmount.get()) text->text = std::to_string(amount);
  if (auto* part = _itemInfo.get()) part->SetActive(false);
  if (auto* part = _resourceInfo.get()) part->SetActive(true);
  if (auto* content = _content.get()) content->SetActive(true);
  gameObject().SetActive(true);
}

void MissionChapterRewardItem::Hide() { gameObject().SetActive(false); }

// ---- the capacity confirmation

void PopupConfirmClaimMissionRewardMaxResourceCapacity::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  // Starts closed. This has to follow the canvas lookup, because Hide closes the pop-up through
  // _canvas.
  Hide();
  GameEvents::OnResourceCapacityNotEnoughForClaimMissionReward.Add(
      this, [this](MissionDataProgress& mission, ZizerizModuleSettingData::ZizerizModuleResources) {
        const MissionsManager* manager = MissionsManager::Instance();
        // The event lends a plain reference, but the mission is needed until the player answers.
        // The manager's shared record is preferred, so that the claim works on the same object; a
        // private copy stands in when the manager or the record is not found.
        std::shared_ptr<MissionDataProgress> shared = manager ? manager->GetPlayerMissionByUID(mission.UID) : nullptr;
        if (!shared) {
          shared = std::make_shared<MissionDataProgress>();
          *shared = mission;
        }
        _data = std::move(shared);
        Open(false);
      });
  // No chapter is stored: Claim takes whichever chapter is current in the manager when the player
  // confirms.
  GameEvents::OnResourceCapacityNotEnoughForClaimChapterReward.Add(
      this, [this](MissionChapterDataProgress&, ZizerizModuleSettingData::ZizerizModuleResources) { Open(true); });
}

void PopupConfirmClaimMissionRewardMaxResourceCapacity::OnDestroy() {
  GameEvents::OnResourceCapacityNotEnoughForClaimMissionReward.RemoveAll(this);
  GameEvents::OnResourceCapacityNotEnoughForClaimChapterReward.RemoveAll(this);
}

// Shows exactly one of the two messages. The flag set here also decides what Claim will claim.
void PopupConfirmClaimMissionRewardMaxResourceCapacity::Open(bool chapter) {
  _isChapterWarning = chapter;
  if (auto* text = _txtChapterMessage.get()) text->gameObject().SetActive(chapter);
  if (auto* text = _txtMissionMessage.get()) text->gameObject().SetActive(!chapter);
  if (auto* canvas = _canvas.get()) canvas->set_enabled(true);
}

bool PopupConfirmClaimMissionRewardMaxResourceCapacity::IsOpen() const { return _canvas && _canvas->enabled(); }

// The claim is started and not waited for, so the pop-up closes before its result is known. Hide
// must stay last, since it resets _isChapterWarning, which picks the branch. With no manager, or
// no stored mission in the mission case, it just closes.
void PopupConfirmClaimMissionRewardMaxResourceCapacity::Claim() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (MissionsManager* manager = MissionsManager::Instance()) {
    if (_isChapterWarning) {
      engine::Log::Info("Claim reward from chapter '" + manager->CurrentChapter().uid + "'");
      manager->ClaimPlayerChapterReward().Forget();
    } else if (_data) {
      engine::Log::Info("Claim reward from mission '" + _data->UID + "'");
      manager->ClaimPlayerMissionReward(_data).Forget();
    }
  }
  Hide();
}

void PopupConfirmClaimMissionRewardMaxResourceCapacity::Cancel() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Hide();
}

// Leaves _data in place; the next mission warning overwrites it, and a chapter warning does not
// read it.
void PopupConfirmClaimMissionRewardMaxResourceCapacity::Hide() {
  _isChapterWarning = false;
  if (auto* text = _txtChapterMessage.get()) text->gameObject().SetActive(false);
  if (auto* text = _txtMissionMessage.get()) text->gameObject().SetActive(false);
  if (auto* canvas = _canvas.get()) canvas->set_enabled(false);
}

}  // namespace burrow
