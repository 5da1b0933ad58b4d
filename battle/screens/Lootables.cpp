/*
 * Shows a won battle's loot in the scene and plays the rescue of the survivors.
 * LootablesManager::Fill copies the current map point's loot into the loot objects and puts
 * survivor figures in the second one, then the battle's start wires camera, battle manager and
 * beam. The objects wait until the victory pop-up closes; that event turns on taps, marker and
 * beam and starts the jail coroutine, which swings the door and sends the figures along the escape
 * path one after another. From there each figure moves itself in Update.
 */
#include "battle/screens/Lootables.h"

#include <algorithm>
#include <cmath>

#include "backend/records/PointLocationData.h"
#include "backend/records/UnitInfoData.h"
#include "battle/BattleManager.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterVisualConfiguration.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "dwellers/DwellersManager.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/ClickableObject.h"
#include "engine/Effects.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {

namespace {
// Distance from a waypoint at which it counts as reached, in scene units.
constexpr float kReachedDistance = 0.1f;
constexpr float kDoorSwingDegrees = -150;
constexpr float kRadiansToDegrees = 57.2957795f;
}  // namespace

// ---- the survivor figure

void BattleRewardSurvivor::Init(const std::string& modelTemplate, float scale, const std::string& label) {
  _scaleValue = scale;
  engine::GameObject* model = modelTemplate.empty() ? nullptr : engine().Instantiate(modelTemplate);
  if (!model) {
    // An empty template name ends up here too. The figure then has neither model nor animator, and
    // Run skips the animation.
    engine::Log::Error("Survivor: no model '" + modelTemplate + "'");
    return;
  }
  model->SetParent(_modelContainer ? &_modelContainer->gameObject() : &gameObject());
  if (!label.empty()) model->set_name(label);
  _model = model->ref();
  if (auto* animator = model->GetComponent<engine::Animator>()) _animator = animator->refAs<engine::Animator>();
  // A survivor comes out in its own body, without equipment.
  CharactersVisualConfigurationManager* looks = CharactersVisualConfigurationManager::Instance();
  if (auto* look = model->GetComponent<CharacterVisualConfiguration>(); looks && look) {
    looks->LoadPartsFromItemData(*look, std::nullopt, "");
  }
}

// An empty path leaves _isRunning false, which keeps Update from indexing an empty list.
void BattleRewardSurvivor::Run(std::vector<engine::Vector3> waypoints) {
  if (engine::Animator* animator = _animator.get()) animator->Play("Run");
  _waypoints = std::move(waypoints);
  _currentWaypointIndex = 0;
  _isRunning = !_waypoints.empty();
}

void BattleRewardSurvivor::Update() {
  if (!_isRunning) return;
  engine::Transform& t = transform();
  // Reaching a waypoint turns the figure to the next one within the same frame, so it does not
  // pause at corners. At the last waypoint it stops where it is, up to 0.1 short.
  if (engine::Vector3::Distance(t.position(), _waypoints[_currentWaypointIndex]) < kReachedDistance) {
    if (_currentWaypointIndex + 1 >= _waypoints.size()) {
      _isRunning = false;
      return;
    }
    ++_currentWaypointIndex;
  }
  const engine::Vector3 target = _waypoints[_currentWaypointIndex];
  const float dt = engine().deltaTime();
  const engine::Vector3 towards = target - t.position();
  // With almost no distance left there is no direction to face, so the rotation is kept.
  if (towards.magnitude() > 1e-6f) {
    const engine::Quaternion facing = engine::Quaternion::LookRotation(towards, {0, 1, 0});
    // The speed is in radians while the turn limit is in degrees: speed 1 and a frame of 0.02 s
    // allow 0.02 * 57.3, about 1.15 degrees.
    t.set_rotation(engine::Quaternion::RotateTowards(t.rotation(), facing, _speedRotation * dt * kRadiansToDegrees));
  }
  // The pace grows with the model's scale: speed 1, scale 10 and a frame of 0.02 s give a step of
  // 0.2.
  const float step = _speedMovement * _scaleValue * dt;
  const float left = towards.magnitude();
  // With a step of 0.2 and 0.5 left, the figure covers 0.4 of the remaining vector; with 0.15 left
  // it lands on the target. The snap prevents overshooting and keeps a zero distance from becoming
  // the divisor.
  t.set_position(left <= step || left <= 0 ? target : t.position() + towards * (step / left));
}

// ---- the loot object

void Lootable::Awake() {
  // Taps are refused from the start; BattleVictoryWasClosed allows them.
  if (auto* clickable = GetComponent<engine::ClickableObject>()) {
    _clickable = clickable->refAs<engine::ClickableObject>();
    clickable->CanOpen = false;
  }
  if (engine::GameObject* marker = _indicative.get()) marker->SetActive(false);
  GameEvents::OnBattleWinPopupWasClosed.Add(this, &Lootable::BattleVictoryWasClosed);
  GameEvents::OnFTUEStepWasCompleted.Add(this, &Lootable::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &Lootable::FTUEResetState);
  // What its taps follow: the help message and crate pop-ups over it, an open inventory.
  GameEvents::HelpMessageOpened.Add(this, [this] { SetCanOpen(false); });
  GameEvents::HelpMessageClosed.Add(this, [this] { SetCanOpen(true); });
  GameEvents::CrateContainerOpened.Add(this, [this] { SetCanOpen(false); });
  GameEvents::CrateContainerClosed.Add(this, [this] { SetCanOpen(true); });
  InventoryEvents::OnOpen.Add(this, [this] { SetInventoryOpen(true); });
  InventoryEvents::OnClose.Add(this, [this] { SetInventoryOpen(false); });
}

// Several handlers are lambdas, which have no member function to name for removal, so all are
// dropped by owner.
void Lootable::OnDestroy() {
  GameEvents::OnBattleWinPopupWasClosed.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
  GameEvents::HelpMessageOpened.RemoveAll(this);
  GameEvents::HelpMessageClosed.RemoveAll(this);
  GameEvents::CrateContainerOpened.RemoveAll(this);
  GameEvents::CrateContainerClosed.RemoveAll(this);
  InventoryEvents::OnOpen.RemoveAll(this);
  InventoryEvents::OnClose.RemoveAll(this);
  ResourceRewards.reset();
}

engine::ClickableObject* Lootable::Clickable() const { return _clickable.get(); }

void Lootable::SetCanOpen(bool canOpen) {
  if (engine::ClickableObject* c = _clickable.get()) c->CanOpen = canOpen;
}

void Lootable::SetInventoryOpen(bool open) {
  if (engine::ClickableObject* c = _clickable.get()) c->inventoryOpen = open;
}

// Takes out the first match only: with the same id listed twice, one stays. An unknown id changes
// nothing.
void Lootable::RemoveItem(const std::string& itemId) {
  const auto it = std::find(ItemIDs.begin(), ItemIDs.end(), itemId);
  if (it != ItemIDs.end()) ItemIDs.erase(it);
}

void Lootable::AddItem(const std::string& itemId) { ItemIDs.push_back(itemId); }

// Removing the last kind leaves an empty map, not an absent one.
void Lootable::RemoveResourceItem(CConstants::IconsType kind) {
  if (ResourceRewards) ResourceRewards->erase(kind);
}

// A second call for the same kind replaces the amount and does not add to it.
void Lootable::LoadResourceReward(CConstants::IconsType kind, int amount) {
  if (!ResourceRewards) ResourceRewards.emplace();
  (*ResourceRewards)[kind] = amount;
}

// Survivor i stands on pivot i, so a null entry leaves its pivot empty and does not shift the
// others. With three survivors and two pivots the third is logged and left out.
void Lootable::LoadCharacters(const std::vector<std::shared_ptr<UnitInfoData>>& survivors) {
  for (size_t i = 0; i < survivors.size(); ++i) {
    if (!survivors[i]) continue;
    if (i >= _characterPivots.size() || !_characterPivots[i]) {
      engine::Log::Error("Lootable: no place in the jail for survivor " + survivors[i]->UID);
      continue;
    }
    engine::GameObject* figure = engine().Instantiate(_survivorTemplate);
    auto* survivor = figure ? figure->GetComponent<BattleRewardSurvivor>() : nullptr;
    if (!survivor) {
      engine::Log::Error("Lootable: no survivor template '" + _survivorTemplate + "'");
      // A template without the survivor component would stay in the scene as a stray object.
      if (figure) engine().Destroy(*figure);
      continue;
    }
    figure->SetParent(&_characterPivots[i]->gameObject());
    figure->transform().localPosition = {};
    // The dweller's own model; the jail's stand-in for a definition that names none.
    const std::string& model = survivors[i]->BaseData.Model;
    survivor->Init(model.empty() ? _survivorModelTemplate : model, LootablesManager::kSurvivorScale,
                   survivors[i]->BaseData.Name);
    _survivors.push_back(survivor->refAs<BattleRewardSurvivor>());
  }
}

void Lootable::SetClickableCamera(engine::Camera* camera) {
  if (engine::ClickableObject* c = _clickable.get()) {
    c->camera = camera ? camera->refAs<engine::Camera>() : engine::Ref<engine::Camera>();
  }
}

// Reports to the tutorial only while a step waits on this object; other calls do nothing.
void Lootable::CheckFTUEStepCompleted() {
  if (!_ftueState) return;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

void Lootable::FTUEResetState() {
  _ftueState = false;
  _isSelectable = true;
}

void Lootable::BattleVictoryWasClosed() {
  SetCanOpen(true);
  if (engine::GameObject* marker = _indicative.get()) marker->SetActive(true);
  if (engine::GameObject* beam = BeamVFX.get()) beam->SetActive(true);
  if (!_survivors.empty()) StartCoroutine(OpenJail());
}

// Opens the jail over _openJailAnimationDelay seconds, then releases the figures. It runs across
// many frames, so objects used after a wait are looked up again.
engine::Routine Lootable::OpenJail() {
  if (engine::ParticleSystem* debris = _jailDebris.get()) debris->Play();
  if (engine::GameObject* ceiling = _jailCeiling.get()) ceiling->SetActive(false);
  if (engine::Transform* door = _door.get()) {
    const engine::Quaternion from = door->localRotation;
    const engine::Vector3 angles = from.eulerAngles();
    // The swing is about the door's own z axis: from 0 it ends at -150. Staying under 180 degrees
    // matters, since the blend takes the shorter way round.
    const engine::Quaternion to = engine::Quaternion::Euler(angles.x, angles.y, angles.z + kDoorSwingDegrees);
    const float start = engine().time();
    float progress = 0;
    do {
      // A delay of zero or less counts as finished at once, which avoids the division and opens
      // the door in a single pass. With a delay of 2 s, progress is 0.5 after one second.
      progress = _openJailAnimationDelay > 0 ? (engine().time() - start) / _openJailAnimationDelay : 1;
      if (engine::Transform* d = _door.get()) {
        d->localRotation = engine::Quaternion::Slerp(from, to, std::clamp(progress, 0.0f, 1.0f));
      }
      if (progress < 1) co_await engine::NextFrame{};
    } while (progress < 1);
  }
  _jailOpened = true;
  BattleManager* battle = battleManager.get();
  // The reference is set in BattleStart; the running instance stands in when it is empty.
  if (!battle) battle = BattleManager::Instance();
  const std::vector<engine::Vector3> path = battle ? battle->WaypointsScape() : std::vector<engine::Vector3>{};
  for (size_t i = 0; i < _survivors.size(); ++i) {
    // The first figure leaves at once. With a delay of 0.5 the next ones follow 0.5 s and 1 s
    // after it.
    if (i > 0) co_await engine::WaitForSeconds{_delayBetweenSurvivors};
    if (BattleRewardSurvivor* survivor = _survivors[i].get()) survivor->Run(path);
  }
}

// ---- the manager

void LootablesManager::Awake() {
  if (Lootable* backpack = _deadBackpack.get()) backpack->IsDeadBackpack = true;
  GameEvents::OnBattleStart.Add(this, &LootablesManager::BattleStart);
}

void LootablesManager::Start() {
  if (PlayerData::Instance()) Fill();
}

void LootablesManager::OnDestroy() { GameEvents::OnBattleStart.RemoveAll(this); }

// Loot object i shows the point's loot i, and objects beyond the point's loot are hidden. Without
// a current point all of them are hidden.
void LootablesManager::Fill() {
  GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  const PointLocationData* point = map ? map->currentLocalPoint.get() : nullptr;
  for (size_t i = 0; i < _lootables.size(); ++i) {
    Lootable* loot = _lootables[i].get();
    if (!loot) continue;
    // A lootbox point's box stands on the field as its first loot object: its items are
    // granted straight to the squad.
    if (point && i == 0 && point->LootsData.empty() && point->lootbox) {
      loot->UID = point->lootbox->id;
      loot->gameObject().SetActive(true);
      continue;
    }
    if (!point || i >= point->LootsData.size()) {
      loot->gameObject().SetActive(false);
      continue;
    }
    const LootDataStruct& data = point->LootsData[i];
    loot->ItemIDs = data.items;
    loot->ItemsDurability = data.itemsDurability;
    loot->UID = data.UID;
    loot->Name = data.displayName;
    if (!data.displayName.empty()) loot->gameObject().set_name(data.displayName);
    using I = CConstants::IconsType;
    if (point->FoodReward > 0) loot->LoadResourceReward(I::FOOD_REWARD, point->FoodReward);
    if (point->SoftCurrencyReward > 0) loot->LoadResourceReward(I::MONEY_REWARD, point->SoftCurrencyReward);
    if (point->HardCurrencyReward > 0) loot->LoadResourceReward(I::HC, point->HardCurrencyReward);
    loot->gameObject().SetActive(true);
  }
  // The list is rebuilt from the roster, and a dweller it does not know is logged and skipped, so
  // the figures can be fewer than the ids.
  if (point && !point->CharactersUIDReward.empty()) {
    _survivorsData.clear();
    const DwellersManager* roster = DwellersManager::Instance();
    for (const std::string& uid : point->CharactersUIDReward) {
      if (std::shared_ptr<UnitInfoData> dweller = roster ? roster->GetDwellerDataByUID(uid) : nullptr) {
        _survivorsData.push_back(std::move(dweller));
      } else {
        engine::Log::Error("Lootables: no dweller " + uid + " to rescue");
      }
    }
    if (_lootables.size() > 1) {
      if (Lootable* jail = _lootables[1].get()) {
        jail->LoadCharacters(_survivorsData);
        // The loop above hides this object when the point has a single loot, so it is shown again
        // for the survivors' sake.
        jail->gameObject().SetActive(true);
      }
    }
  }
  if (Lootable* backpack = _deadBackpack.get()) backpack->gameObject().SetActive(false);
}

// A model without a beam changes nothing. Otherwise the beam stays off until
// BattleVictoryWasClosed turns it on through the first loot object.
void LootablesManager::SetLootModel(engine::GameObject& lootModel) {
  const auto* model = lootModel.GetComponent<LootModel>();
  if (!model || !model->BeamVFX) return;
  if (engine::GameObject* beam = model->BeamVFX.get()) beam->SetActive(false);
  if (!_lootables.empty()) {
    if (Lootable* first = _lootables.front().get()) first->BeamVFX = model->BeamVFX;
  }
}

// The battle time is not used. Without a player the camera is null, and SetClickableCamera then
// clears the one set before.
void LootablesManager::BattleStart(int) {
  BattleManager* battle = BattleManager::Instance();
  if (!battle) return;
  PlayerData* player = PlayerData::Instance();
  engine::Camera* camera = player ? player->CameraBattle.get() : nullptr;
  const auto wire = [&](Lootable* loot) {
    if (!loot) return;
    loot->SetClickableCamera(camera);
    loot->battleManager = battle->refAs<BattleManager>();
  };
  for (const auto& loot : _lootables) wire(loot.get());
  wire(_deadBackpack.get());
  // Until the scenery hands its loot model over itself.
  if (engine::GameObject* model = battle->LootModel()) SetLootModel(*model);
}

}  // namespace burrow
