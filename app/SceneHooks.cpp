/*
 * Fills the static callback slots of the workshop, market, tutorial, notification and dweller code
 * with functions that forward to the scene's managers. The lambdas capture nothing and fetch their
 * manager or panel at call time, so they hold no pointer into a scene that may be gone, and
 * connecting again for a new scene just assigns them anew. Where a target is absent, the caller
 * gets a neutral answer such as null, nullopt, -1 or false, or the call does nothing.
 */
#include "app/SceneHooks.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/WorldViewScreens.h"
#include "backend/records/FTUEStep.h"
#include "backend/records/ItemData.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "dwellers/DwellersManager.h"
#include "engine/Engine.h"
#include "items/PlayerItemsManager.h"
#include "market/MarketSlotHooks.h"
#include "market/RewardedAdsManager.h"
#include "market/SmartPacksManager.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "pvp/COfflineAttacksManager.h"
#include "ui/FTUEManager.h"
#include "ui/FadeScreenTransitions.h"
#include "ui/Popup.h"
#include "ui/services/ItemTemplateLookup.h"
#include "ui/services/NotificationMgr.h"
#include "tutorial/TutorialUtils.h"
#include "world/events/AirDropManager.h"
#include "world/missions/MissionsHooks.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/powerups/PowerupScreenHooks.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/RepairWorkshopTutorialManager.h"
#include "zizeriz/CAssistantsManager.h"
#include "zizeriz/WorldRotator.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"

namespace burrow {

void ConnectSceneHooks() {
  ConnectWorldViewHooks();
  PowerupScreenHooks::roomOfType = [](ZizerizModuleSettingData::ZizerizModuleTypes type) -> ZizerizModuleData* {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    return shelter ? shelter->GetZizerizModuleDataByType(type) : nullptr;
  };
  // The panel is searched for by type on every call. Null can mean that no panel was found or that
  // the panel returned no button.
  PowerupScreenHooks::suppliesOpener = []() -> engine::GameObject* {
    auto* panel = engine::Engine::Current().FindObjectOfType<ZizerizModuleSelectionUI>();
    return panel ? panel->GetOpenSuppliesButton() : nullptr;
  };
  PowerupScreenHooks::openAnimated = [](engine::ui::Canvas& canvas, engine::Transform& content) {
    PopupAnimator::OpenAnimated(canvas, content);
  };
  RepairScreenHooks::openAnimated = [](engine::ui::Canvas& canvas, engine::Transform& content) {
    PopupAnimator::OpenAnimated(canvas, content);
  };
  // Stored directly, without a lambda, so no check for a manager happens at this level; the same
  // holds for the crafting hook below.
  RepairScreenHooks::showRewardedAd = &RewardedAdsManager::Show;
  // The same lookup as for the powerups, but the crafting code receives the room as const and can
  // only read it.
  CraftingScreenHooks::roomOfType = [](ZizerizModuleSettingData::ZizerizModuleTypes type) -> const ZizerizModuleData* {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    return shelter ? shelter->GetZizerizModuleDataByType(type) : nullptr;
  };
  CraftingScreenHooks::showRewardedAd = &RewardedAdsManager::Show;
  CraftingScreenHooks::openAnimated = [](engine::ui::Canvas& canvas, engine::Transform& content) {
    PopupAnimator::OpenAnimated(canvas, content);
  };
  // The inventory's repair countdowns: the workshop's reduced time once a scene has one.
  PlayerProfile::getRemainingRepairTime = [](const std::string& instanceId) -> float {
    // Once the workshop's pop-up exists its own figure is used, and the profile's slots are not
    // consulted.
    if (PopupRepairWorkshop::Instance()) return PopupRepairWorkshop::GetRemainingRepairTime(instanceId);
    for (const auto& slot : PlayerProfile::repairWorkshopData.slotDatas) {
      if (slot.playerItemInstanceId == instanceId) {
        // The difference between expiry and server time is divided by 1000 as a double before
        // narrowing: 90500 becomes 90.5. Nothing clamps the result at zero.
        return static_cast<float>(static_cast<double>(slot.expirationTimestamp - MyProfile::ServerNow()) / 1000.0);
      }
    }
    // An item that is in no repair slot reads as no time left.
    return 0;
  };
  // The result tells the caller whether there was a rotator to lock or unlock; it does not repeat
  // the requested state.
  TutorialUtils::lockShelterRotation = [](bool locked) {
    WorldRotator* rotator = WorldRotator::Instance();
    if (!rotator) return false;
    rotator->LockRotation(locked);
    return true;
  };
  // True means that a panel was found and asked to speed up, not that the speed-up went through.
  RepairWorkshopTutorialManager::speedUpSelectedRoom = [] {
    auto* panel = engine::Engine::Current().FindObjectOfType<ZizerizModuleSelectionUI>();
    if (!panel) return false;
    panel->SpeedUp();
    return true;
  };
  MissionsHooks::checkPacksTriggers = [] {
    if (auto* packs = SmartPacksManager::Instance()) packs->CheckPacksTriggers();
  };
  TutorialState::currentStep = [] {
    const FTUEManager* tutorial = FTUEManager::Instance();
    return tutorial ? tutorial->CurrentStep() : FTUEStep::NONE;
  };
  ItemTemplateLookup::byInstanceId = [](const std::string& instanceId) -> std::optional<ItemData> {
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    return items ? items->GetItemDataByInstanceId(instanceId) : std::nullopt;
  };
  // Tells only that the manager exists, not that it holds any dwellers.
  NotificationMgr::dwellersInScene = [] { return DwellersManager::Instance() != nullptr; };
  // The name is passed by reference to the shelter's lookup. Without a shelter it stays as the
  // caller left it.
  NotificationMgr::shelterRemainingTime = [](bool upgrading, std::string& moduleName) -> std::optional<int64_t> {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    if (!shelter) return std::nullopt;
    return upgrading ? shelter->GetZizerizModuleUpgradingRemainingTime(moduleName)
                     : shelter->GetZizerizModuleBuildingRemainingTime(moduleName);
  };
  NotificationMgr::airDropRemainingTime = []() -> std::optional<float> {
    const AirDropManager* airDrop = AirDropManager::Instance();
    // A switched-off air drop answers like an absent one, so its stored remaining time is not
    // reported.
    if (!airDrop || !airDrop->FeatureAvailable()) return std::nullopt;
    return airDrop->Data.RemainingTime;
  };
  NotificationMgr::createAttacksQueue = [] {
    if (COfflineAttacksManager* attacks = COfflineAttacksManager::Instance()) attacks->CreateAttacksQueue();
  };
  DwellersManager::enterFirstRoom = &ZizerizManager::MoveIntoFirstRoom;
  // The caller's hint goes through by reference, so the lookup works on the caller's own object.
  DwellersManager::findRoom = [](const std::string& uid, RoomSlotHint& hint) -> ZizerizModuleData* {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    return shelter ? shelter->GetZizerizModuleDataByUID(uid, hint) : nullptr;
  };
  // Needs both managers and a room with this UID; if one is lacking, the request is dropped
  // without a message.
  DwellersManager::queueRoomCollection = [](const std::string& uid) {
    CAssistantsManager* assistants = CAssistantsManager::Instance();
    const ZizerizManager* shelter = ZizerizManager::Instance();
    if (!assistants || !shelter) return;
    if (ZizerizModule* room = shelter->GetZizerizModuleByUID(uid)) assistants->AddCollectTask(room);
  };
  DwellersManager::findRoomKind = [](const std::string& kindUID) -> std::shared_ptr<ZizerizModuleSettingData> {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    return shelter ? shelter->GetZizerizModuleSettingsDataByUID(kindUID) : nullptr;
  };
  DwellersManager::updatePlayerItemsBasedOnDwellerData = [](const std::string& uid, const std::string& weapon,
                                                            const std::string& cloth) {
    if (PlayerItemsManager* items = PlayerItemsManager::Instance()) {
      items->UpdatePlayerItemsBasedOnDwellerData(uid, weapon, cloth);
    }
  };
  DwellersManager::ownedItem = [](const std::string& instanceId) -> std::optional<profile::PlayerItem> {
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    // Without the item feature the model holds nothing: the profile's list stands.
    if (!items || !items->FeatureAvailable()) return PlayerProfile::GetPlayerItem(instanceId);
    const int index = items->GetPlayerItemIndex(instanceId);
    // Must come before the cast below, which would turn -1 into a huge index. With the feature on,
    // an item unknown to the model is reported as not owned, with no fallback to the profile.
    if (index < 0) return std::nullopt;
    // The optional holds a copy, so changing it does not alter the manager's list.
    return items->PlayerItems()[static_cast<size_t>(index)];
  };
  DwellersManager::tutorialProgress = [] {
    DwellersManager::TutorialProgress progress;
    const PlayerData* player = PlayerData::Instance();
    const FTUEManager* tutorial = FTUEManager::Instance();
    // Outside a running tutorial the caller gets the default-constructed progress, with no field
    // set here.
    if (!player || !tutorial || !player->FTUEInProgress()) return progress;
    progress.inProgress = true;
    const FTUEStep current = tutorial->GetStepByIndex(tutorial->GetCurrentStep());
    progress.reachedFirstMovement = tutorial->OverpassStep(current, FTUEStep::SELECT_MODULE_MOVEMENT_FIRST_TIME);
    // Our tutorial builds the dining hall before the second move: a player back at the market
    // or the move's own steps still finds "dweller_2" where the move starts.
    const int move = tutorial->GetStepIndex(FTUEStep::SELECT_MODULE_MOVEMENT_SECOND_TIME);
    // A negative index means the step is not in the list; without that test, any current index
    // from 0 up would count as past it. The comparison is strict: with the move at index 40, a
    // player at 40 has not done it and one at 41 has.
    progress.secondMoveDone = move >= 0 && tutorial->GetCurrentStep() > move;
    const int thirdMove = tutorial->GetStepIndex(FTUEStep::SELECT_MODULE_MOVEMENT_THIRD_TIME);
    progress.thirdMoveDone = thirdMove >= 0 && tutorial->GetCurrentStep() > thirdMove;
    // Not simply the opposite of reachedFirstMovement: a negative current step makes this false as
    // well.
    progress.beforeFirstMovement = tutorial->GetCurrentStep() >= 0 && !progress.reachedFirstMovement;
    return progress;
  };
  MarketSlotHooks::commandCenterLevel = [] {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    // Lets the market tell a missing shelter from a level of zero.
    return shelter ? shelter->GetCommandCenterLevel() : -1;
  };
  MarketSlotHooks::thereIsSpaceForBuilding = [] {
    ZizerizManager* shelter = ZizerizManager::Instance();
    return shelter && shelter->ThereIsSpaceForBuilding();
  };
  MarketSlotHooks::emptyModuleByFace = [](int face) -> ZizerizModuleData* {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    return shelter ? shelter->GetEmptyModuleByFace(face) : nullptr;
  };
  MarketSlotHooks::faceWithEmptySlot = [] {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    // Faces are numbered from 0, so -1 cannot be mistaken for one.
    return shelter ? shelter->GetZizerizFaceWithEmptySlot() : -1;
  };
  MarketSlotHooks::moduleExists = [](const std::string& uid) {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    return shelter && shelter->ModuleExist(uid);
  };
  MarketSlotHooks::fadeIn = [] {
    // Without the fade object the market simply continues with no transition.
    if (FadeScreenTransitions* fade = FadeScreenTransitions::Instance()) fade->FadeIn();
  };
}

}  // namespace burrow
