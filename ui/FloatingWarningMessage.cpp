/*
 * Turns game events into one line of text on the toast, and holds the two panels that block input.
 * Awake subscribes a handler to each event; the handlers build their text and end in ShowMessage,
 * which puts it on screen unless a line is still floating. Training events go through
 * TrainingMessage, which picks its wording by the track and the cap of the dweller's room. The
 * block panels are separate components that share only the colour helpers, and each kind keeps a
 * single static instance.
 */
#include "ui/FloatingWarningMessage.h"

#include "backend/records/GlobalLocationData.h"
#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/ResourceWords.h"
#include "core/VisualBehaviours.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/DwellersResourceTraining.h"
#include "engine/Engine.h"
#include "items/inventory/InventoryManager.h"
#include "workshops/repair/PopupRepairWorkshop.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using Track = FloatingWarningMessage::Track;

// The pieces either side of the level number. "before" closes the bold tag that TrainingMessage
// opens round the name and opens another for the number, which "after" closes, so the tags balance
// only when the pieces are used together: "<b>Ana" + before + "4" + after.
struct TrackTexts {
  const char* before;
  const char* beforeAtMax;
  const char* after;
  const char* afterAtMax;
};

TrackTexts TextsOf(Track track) {
  switch (track) {
    case Track::FIGHTER:
      return {"</b> has improved their <b>FIGHTER</b> attribute to <b>",
              "</b> has improved their <color=#D4B91D>FIGHTER</color> attribute to <b>", "</b>",
              "</b> and reached the <color=#D4B91D>Gym's Max Level</color>"};
    case Track::ACCOUNT:
      return {"</b> has improved their <b>ACCOUNT</b> attribute to <b>",
              "</b> has improved their <color=#D4B91D>ACCOUNT</color> attribute to <b>", "</b>",
              "</b> and reached the <color=#D4B91D>Account Office's Max Level</color>"};
    case Track::FOOD:
      return {"</b> has improved their <b>COOK</b> attribute to <b>",
              "</b> has improved their <color=#D4B91D>COOK</color> attribute to <b>", "</b>",
              "</b> and reached the <color=#D4B91D>Kitchen's Max Level</color>"};
    // Leaves the switch for the shared return below, so the function has a result whatever value
    // comes in.
    case Track::GUNPOWDER:
      break;
  }
  return {"</b> has improved their <b>ARMORER</b> attribute to <b>",
          "</b> has improved their <color=#D4B91D>ARMORER</color> attribute to <b>", "</b>",
          "</b> and reached the <color=#D4B91D>Armorer Academy's Max Level</color>"};
}

// Each track has its own level field on the dweller; this must pair them the same way TextsOf
// pairs the words.
int LevelOn(const UnitInfoData& dweller, Track track) {
  switch (track) {
    case Track::FIGHTER:
      return dweller.TrainingLevel;
    case Track::ACCOUNT:
      return dweller.AccountLevel;
    case Track::FOOD:
      return dweller.FoodLevel;
    case Track::GUNPOWDER:
      break;
  }
  return dweller.GunpowderLevel;
}

// Works for any manager type with these two static events. They pass only the dweller, so the
// lambda carries the track along. Collecting a training and speeding one up give the same line.
template <class Manager>
void FollowTrainings(FloatingWarningMessage* self, Track track) {
  auto show = [self, track](UnitInfoData& dweller) {
    self->ShowMessage(FloatingWarningMessage::TrainingMessage(dweller, track));
  };
  Manager::OnCompleteTrainingWasCollected.Add(self, show);
  Manager::OnSpeedUpTraining.Add(self, show);
}

// The handlers added in FollowTrainings are lambdas with no name to remove them by, so they are
// taken off by their owner, which must be the same pointer that was given to Add.
template <class Manager>
void LeaveTrainings(FloatingWarningMessage* self) {
  Manager::OnCompleteTrainingWasCollected.RemoveAll(self);
  Manager::OnSpeedUpTraining.RemoveAll(self);
}

}  // namespace

std::string FloatingWarningMessage::ResourceWord(Resources resource) {
  switch (resource) {
    case Resources::FOOD:
      return ResourceWords::kFood;
    case Resources::MONEY:
      return ResourceWords::kMoney;
    case Resources::GUNPOWDER:
      return ResourceWords::kGunpowder;
    // Rooms whose resource is something else, such as TRAINING or NONE, get this word.
    default:
      return "Undefined";
  }
}

// Names the room that stores the resource, not the one producing it: FOOD gives "Refrigerator".
// Its cases must match ResourceWord, since the capacity lines use both words together.
std::string FloatingWarningMessage::StorageWord(Resources resource) {
  switch (resource) {
    case Resources::FOOD:
      return "Refrigerator";
    case Resources::MONEY:
      return "Vault";
    case Resources::GUNPOWDER:
      return "Ammunition dump";
    default:
      return "Undefined";
  }
}

std::string FloatingWarningMessage::TrainingMessage(const UnitInfoData& dweller, Track track) {
  const int level = LevelOn(dweller, track);
  const ZizerizModuleData* room = DwellersManager::RoomOf(dweller);
  // The cap comes from the row for the room's current level, so upgrading the room can move it.
  // With a cap of 5, level 5 takes the at-max pieces and level 4 the plain ones. A dweller without
  // a known room gets the plain ones too.
  const bool atMax = room && room->GetCurrentLevelData().maxTrainingLevel == level;
  const TrackTexts texts = TextsOf(track);
  return "<b>" + dweller.BaseData.Name + (atMax ? texts.beforeAtMax : texts.before) + std::to_string(level) +
         (atMax ? texts.afterAtMax : texts.after);
}

void FloatingWarningMessage::ShowMessage(const std::string& message) {
  // Tested before the text is touched, so a floating line keeps its words. Without a floating
  // behaviour nothing is dropped and each message replaces the last.
  if (_floatingBehavior && _floatingBehavior->AnimationStarted()) return;
  if (_txtMessage) _txtMessage->text = message;
  if (_floatingBehavior) _floatingBehavior->StartMovement();
}

// The fighter track arrives through GameEvents, the other three through their own training
// managers. Anything subscribed here needs its counterpart in OnDestroy.
void FloatingWarningMessage::Awake() {
  GameEvents::OnZizerizModuleLevelRequired.Add(this, &FloatingWarningMessage::ModuleLevelRequired);
  GameEvents::OnSlotReachedMaxCap.Add(this, &FloatingWarningMessage::SlotReachedMaxCap);
  GameEvents::OnTryToAttackLocalPointLocked.Add(this, &FloatingWarningMessage::LocalPointLocked);
  GameEvents::OnSelectedGlobalLocationLocked.Add(this, &FloatingWarningMessage::GlobalLocationLocked);
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximum.Add(this,
                                                                           &FloatingWarningMessage::CapacityAtMaximum);
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist.Add(
      this, &FloatingWarningMessage::CapacityAtMaximumAndNoSupport);
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportIsAtMaxLevel.Add(
      this, &FloatingWarningMessage::CapacityAtMaximumAndSupportAtMaxLevel);
  GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.Add(this, &FloatingWarningMessage::RoomIsFull);
  GameEvents::OnRecollectTrainingCompleted.Add(this, &FloatingWarningMessage::FighterTrainingCollected);
  GameEvents::OnSpeedUpDwellerTraining.Add(this, &FloatingWarningMessage::FighterTrainingSpedUp);
  FollowTrainings<DwellersTrainingAccountManager>(this, Track::ACCOUNT);
  FollowTrainings<DwellersTrainingFoodManager>(this, Track::FOOD);
  FollowTrainings<DwellersTrainingGunpowderManager>(this, Track::GUNPOWDER);
  InventoryManager::OnBackpackFull.Add(this, &FloatingWarningMessage::BackpackFull);
  InventoryManager::OnStorageFull.Add(this, &FloatingWarningMessage::StorageFull);
  PopupRepairWorkshop::OnRepairWorkshopFull.Add(this, &FloatingWarningMessage::RepairWorkshopFull);
  ShowGenericWarningMessage.Add(this, &FloatingWarningMessage::ShowMessage);
}

// The events are static and outlive this object. A handler left behind would be called on a
// destroyed component.
void FloatingWarningMessage::OnDestroy() {
  GameEvents::OnZizerizModuleLevelRequired.RemoveAll(this);
  GameEvents::OnSlotReachedMaxCap.RemoveAll(this);
  GameEvents::OnTryToAttackLocalPointLocked.RemoveAll(this);
  GameEvents::OnSelectedGlobalLocationLocked.RemoveAll(this);
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximum.RemoveAll(this);
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist.RemoveAll(this);
  GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportIsAtMaxLevel.RemoveAll(this);
  GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.RemoveAll(this);
  GameEvents::OnRecollectTrainingCompleted.RemoveAll(this);
  GameEvents::OnSpeedUpDwellerTraining.RemoveAll(this);
  LeaveTrainings<DwellersTrainingAccountManager>(this);
  LeaveTrainings<DwellersTrainingFoodManager>(this);
  LeaveTrainings<DwellersTrainingGunpowderManager>(this);
  InventoryManager::OnBackpackFull.RemoveAll(this);
  InventoryManager::OnStorageFull.RemoveAll(this);
  PopupRepairWorkshop::OnRepairWorkshopFull.RemoveAll(this);
  ShowGenericWarningMessage.RemoveAll(this);
}

void FloatingWarningMessage::ModuleLevelRequired(const std::string& name, int level) {
  ShowMessage("'" + name + "' at level " + std::to_string(level) + " is required");
}

void FloatingWarningMessage::SlotReachedMaxCap(SlotMarketData&) { ShowMessage("Can't build this module at this time"); }

void FloatingWarningMessage::LocalPointLocked() {
  ShowMessage("This location is locked, complete the previous location first");
}

void FloatingWarningMessage::GlobalLocationLocked(GlobalLocationData& location) {
  ShowMessage("<b>" + location.LocationName + "</b> is still <b>locked</b>");
}

// The three capacity handlers differ only in the advice they give: upgrade the storage room, build
// one, or accept that it is at its top level. Whoever raises the event has made that choice; the
// room is read here only for its resource.
void FloatingWarningMessage::CapacityAtMaximum(ZizerizModuleData& room) {
  ShowMessage(ResourceWord(room.Resource()) + " is at max capacity. Upgrade your " + StorageWord(room.Resource()) +
              " room to have more space");
}

void FloatingWarningMessage::CapacityAtMaximumAndNoSupport(ZizerizModuleData& room) {
  ShowMessage(ResourceWord(room.Resource()) + " is at max capacity. Build a " + StorageWord(room.Resource()) +
              " room to have more capacity");
}

void FloatingWarningMessage::CapacityAtMaximumAndSupportAtMaxLevel(ZizerizModuleData& room) {
  ShowMessage(ResourceWord(room.Resource()) + " is at max capacity. Your " + StorageWord(room.Resource()) +
              " room is at its Max Level.");
}

void FloatingWarningMessage::RoomIsFull(ZizerizModuleData&) { ShowMessage("Room is Full"); }

void FloatingWarningMessage::FighterTrainingCollected(UnitInfoData& dweller) {
  ShowMessage(TrainingMessage(dweller, Track::FIGHTER));
}

// This event carries only an id, so the dweller is looked up in the roster. With no roster or an
// unknown id, no toast appears.
void FloatingWarningMessage::FighterTrainingSpedUp(const std::string& dwellerUID) {
  const DwellersManager* roster = DwellersManager::Instance();
  const std::shared_ptr<UnitInfoData> dweller = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr;
  if (dweller) ShowMessage(TrainingMessage(*dweller, Track::FIGHTER));
}

void FloatingWarningMessage::BackpackFull() { ShowMessage("<b>Backpack</b> is full"); }

void FloatingWarningMessage::StorageFull() { ShowMessage("<b>Storage</b> is full"); }

void FloatingWarningMessage::RepairWorkshopFull() { ShowMessage("No slots available for repairs"); }

// ---- block panels

namespace {

// A missing panel or image counts as white, so Awake needs no check of its own.
engine::Color PanelColorOf(const engine::Ref<engine::GameObject>& panel) {
  const auto* image = panel ? panel->GetComponent<engine::ui::Image>() : nullptr;
  return image ? image->color : engine::Color::white();
}

// Takes the colour by value and replaces only its alpha, so the caller's saved colour stays as it
// was. It doesn't switch the panel on or off.
void ColourPanel(const engine::Ref<engine::GameObject>& panel, engine::Color color, bool visible) {
  auto* image = panel ? panel->GetComponent<engine::ui::Image>() : nullptr;
  if (!image) return;
  // About 0.47, so the screen stays visible through the panel.
  color.a = visible ? 120.0f / 255.0f : 0.0f;
  image->color = color;
}

}  // namespace

void UIBlockPanelNoTimer::Awake() {
  // The first panel of the kind stays the instance and a later one destroys its own object. A Ref
  // turns false once its object is gone, so a panel created after that can take the place.
  if (_instance && _instance.get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  _instance = refAs<UIBlockPanelNoTimer>();
  // Read once, before ColourPanel first overwrites the image's alpha.
  _blockPanelColor = PanelColorOf(_blockPanel);
}

void UIBlockPanelNoTimer::ChangeBlockPanelState(bool aState, bool aVisible) {
  // Only switching on sets the colour; aVisible has no effect when aState is false.
  if (aState) ColourPanel(_blockPanel, _blockPanelColor, aVisible);
  if (_blockPanel) _blockPanel->SetActive(aState);
}

// The same rule as for the other kind, but with a separate _instance, so one panel of each kind
// can exist side by side.
void UIBlockPanelWithTimer::Awake() {
  if (_instance && _instance.get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  _instance = refAs<UIBlockPanelWithTimer>();
  _blockPanelColor = PanelColorOf(_blockPanel);
}

void UIBlockPanelWithTimer::StartBlockWithTimer(float tTimeToWait, bool aVisible, std::function<void()> aCallBack) {
  // The running block is replaced, so its end can't hide the new one's panel.
  StopCoroutine(_routine);
  WhenTimerEnds = std::move(aCallBack);
  // Also what TimeLeft reports, so it shows the new time at once.
  _timeLeft = tTimeToWait;
  ColourPanel(_blockPanel, _blockPanelColor, aVisible);
  if (_blockPanel) _blockPanel->SetActive(true);
  // The component is passed as a parameter because a coroutine copies its parameters into its
  // frame. A capture would live in the lambda object, a temporary that is gone after this
  // statement while the routine is still waiting.
  _routine = StartCoroutine([](UIBlockPanelWithTimer* self) -> engine::Routine {
    // A time of zero or less skips the loop, so the block ends without waiting for a frame.
    while (self->_timeLeft > 0) {
      // The remainder may end below zero: 0.5 s at 0.2 s frames goes 0.3, 0.1, -0.1, and the block
      // ends on the last.
      self->_timeLeft -= self->engine().deltaTime();
      co_await engine::NextFrame{};
    }
    // The panel is hidden first, so the callback already finds it off.
    if (self->_blockPanel) self->_blockPanel->SetActive(false);
    if (self->WhenTimerEnds) self->WhenTimerEnds();
  }(this));
}

}  // namespace burrow
