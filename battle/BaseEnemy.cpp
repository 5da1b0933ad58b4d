/*
 * Builds, equips and retires the enemies of a battle. Waking finds Health and makes the audio
 * source; then the record's hit points, the model and the equipment go in, and Init subscribes the
 * kind's handlers to Health. From then on Health drives the state: its death event reaches the
 * kind's Dead, which marks the death in _isDead, and the next Update of an enabled enemy turns
 * that flag into one death sound. Init needs the Health that waking caches, and dressing needs the
 * rig that SetModel makes, so the order of these calls matters.
 */
#include "battle/BaseEnemy.h"

#include "core/GameEvents.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/CharacterVisualConfiguration.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "dwellers/Health.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
// The settings pop-up's effects switch; none while the scene has no pop-up.
std::optional<bool> PopupSfxs() {
  if (!SoundFxManager::settingsSfx) return std::nullopt;
  return SoundFxManager::settingsSfx();
}
}  // namespace

Health* BaseEnemy::GetHealth() const { return _health ? _health : GetComponent<Health>(); }
CharacterModelBase* BaseEnemy::ModelBase() const { return _modelBase.get(); }
BillboardBehavior* BaseEnemy::BattleHUD() const { return _battleHUD.get(); }

bool BaseEnemy::FindParts() {
  _health = GetComponent<Health>();
  if (!_health) {
    engine::Log::Error("ERROR: Enemy without <i>Health</i> component assigned!");
    return false;
  }
  if (!_audioSource) {
    platform::AudioSourceSettings settings;
    settings.name = gameObject().name();
    settings.spatialBlend = 1;  // heard from where the enemy stands
    _audioSource = platform::Audio::Current().CreateSource(settings);
  }
  if (!_audioSource) {
    engine::Log::Error("ERROR: Enemy without <i>AudioSource</i> component assigned!");
    return false;
  }
  return true;
}

void BaseEnemy::Awake() {
  if (!FindParts()) return;
  if (!Data.UID.empty()) _sfxDeath = Data.DeathSFX;
}

void BaseEnemy::WakeWithModel() {
  if (!FindParts()) return;
  // An empty UID means that no definition was set in the template; the model then waits for the
  // battle's own SetModel.
  if (Data.UID.empty()) return;
  if (!Data.Model.empty()) {
    SetModel(Data);
    if (_anim) _anim->Play("Idle");
  }
  _sfxDeath = Data.DeathSFX;
}

void BaseEnemy::SetData(const EnemyData& aData, const titledata::LocalPointEnemy& aRecord, PlayerData* aPlayerData) {
  Data = aData;
  LocalPointEnemyData = aRecord;
  _playerData = aPlayerData;
  SetHitPoints();
}

// The record's hp becomes both the current health and the maximum: 120 gives 120 of 120. Init
// repeats this after SetData, which covers arenas that write the record directly.
void BaseEnemy::SetHitPoints() {
  const float hp = static_cast<float>(LocalPointEnemyData.hp);
  if (Health* health = GetHealth()) health->SetInitialHealth(hp, hp);
}

void BaseEnemy::Kill() {
  if (Health* health = GetHealth()) health->TakeDamage(health->MaxHealth(), DamageTypes::NORMAL);
}

void BaseEnemy::ActivateBlobShadow(bool aValue) {
  if (engine::GameObject* shadow = _blobShadow.get()) shadow->SetActive(aValue);
}

void BaseEnemy::Subscribe(bool aRevive, bool aTakeDamage, bool aBattleEnd) {
  // A second subscription would run the handlers twice, hence the flag. Without Health nothing is
  // marked, so a later Init can still subscribe.
  if (_subscribed || !_health) return;
  _subscribed = true;
  _health->OnDead.Add(this, &BaseEnemy::OnDied);
  // The choice is stored as it is tested, so that OnDestroy takes off exactly what was added.
  if ((_subscribedRevive = aRevive)) _health->OnRevive.Add(this, &BaseEnemy::OnRevived);
  if ((_subscribedTakeDamage = aTakeDamage)) _health->OnTakeDamage.Add(this, &BaseEnemy::TakeDamage);
  if ((_subscribedBattleEnd = aBattleEnd)) GameEvents::BattleEnd.Add(this, &BaseEnemy::OnBattleEnd);
}

void BaseEnemy::OnDestroy() {
  if (!_subscribed) return;
  if (_health) {
    _health->OnDead.Remove(this, &BaseEnemy::OnDied);
    if (_subscribedRevive) _health->OnRevive.Remove(this, &BaseEnemy::OnRevived);
    if (_subscribedTakeDamage) _health->OnTakeDamage.Remove(this, &BaseEnemy::TakeDamage);
  }
  // The event is shared and not owned by the enemy; a handler left there would be called on a
  // destroyed object.
  if (_subscribedBattleEnd) GameEvents::BattleEnd.Remove(this, &BaseEnemy::OnBattleEnd);
}

void BaseEnemy::Update() {
  // Runs once per enabling: the flag drops below even when the sound is muted or empty, and a
  // revive does not raise it, so a second death is silent until Enabled(true).
  if (!_enabled || !_isDead) return;
  if (_audioSource && !_sfxDeath.empty()) {
    const std::optional<bool> on = PopupSfxs();
    // A missing pop-up counts as effects on.
    if (!on || *on) _audioSource->Play(_sfxDeath);
  }
  _enabled = false;  // once
}

std::optional<ItemData> BaseEnemy::CatalogItem(const std::string& aId) {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const ItemData* found = items ? items->GetItemDataFromCatalog(aId) : nullptr;
  if (!found) return std::nullopt;
  return *found;
}

// ---- soldiers

void Enemy::Init() {
  SetHitPoints();
  Subscribe(true, false, true);
  _sfxDeath = Data.DeathSFX;
}

void Enemy::SetModel(const EnemyData& aData) {
  if (aData.Model.empty()) return;
  // The old rig goes first, and the three references into it are cleared before the new one is
  // made. A missing template then leaves the enemy without a model, not with pointers into a
  // destroyed rig.
  if (CharacterModelBase* old = _modelBase.get()) engine().Destroy(old->gameObject());
  _modelBase = nullptr;
  _anim = nullptr;
  Model = nullptr;
  engine::GameObject* rig = engine().Instantiate(aData.Model);  // logs a missing template
  if (!rig) return;
  engine::Transform* container = _modelContainer.get();
  rig->SetParent(container ? &container->gameObject() : &gameObject());
  if (auto* modelBase = rig->GetComponent<CharacterModelBase>()) _modelBase = modelBase->refAs<CharacterModelBase>();
  _anim = rig->GetComponent<engine::Animator>();
  Model = rig->transform().ref();
}

void Enemy::ShowWeapon(std::optional<ItemData> aWeapon) {
  WeaponEquipped = std::move(aWeapon);
  if (CharacterModelBase* rig = _modelBase.get()) rig->EquipWeapon(WeaponEquipped);
}

void Enemy::EquipRecordParts() {
  CharacterModelBase* rig = _modelBase.get();
  if (!rig) return;
  rig->EquipHead(LocalPointEnemyData.head);
  rig->EquipTorso(LocalPointEnemyData.torso);
  rig->EquipLegs(LocalPointEnemyData.legs);
}

void Enemy::EquipBasedOnData() {
  if (!Data.IsPvpEnemy()) {
    ShowWeapon(CatalogItem(LocalPointEnemyData.weapon));
    EquipRecordParts();
    return;
  }
  // For a PvP member both weapon and armour ids come from Data; the record's weapon and part
  // indexes are not read.
  ShowWeapon(CatalogItem(Data.PvpWeaponId()));
  CharacterModelBase* rig = _modelBase.get();
  if (!rig) return;
  auto* look = rig->GetComponent<CharacterVisualConfiguration>();
  if (!look) {
    engine::Log::Error("Enemy doesn't have visual configuration assigned");
    return;
  }
  if (auto* looks = CharactersVisualConfigurationManager::Instance()) {
    looks->LoadPartsFromItemData(*look, CatalogItem(Data.PvpArmorId()), kEmptyArmorId);
  }
}

void Enemy::EquipBasedOnDataTesting(const std::optional<ItemData>& aWeapon) {
  ShowWeapon(aWeapon);
  EquipRecordParts();
}

void Enemy::Dead() {
  // _battleEnd has two uses: it stops a second death from counting, and once the battle is over it
  // keeps a death from setting _isDead and so from sounding.
  if (_battleEnd) return;
  _battleEnd = true;
  _isDead = true;
}

void Enemy::Revive(float /*aHealth*/) {
  _battleEnd = false;
  _isDead = false;
}

void Enemy::BattleEnd(bool /*aPlayerWonBattle*/) { _battleEnd = true; }

// ---- dogs

void EnemyDog::Init() {
  SetHitPoints();
  Subscribe(true, true, false);
  _sfxDeath = Data.DeathSFX;
}

void EnemyDog::Dead() {
  // Dogs do not listen for the battle's end, so here the latch means just that the dog is down.
  if (_battleEnd) return;
  _battleEnd = true;
  _isDead = true;
  engine::Log::Info("Dog Enemy '" + Data.UID + "' deads");
}

void EnemyDog::Revive(float /*aHealth*/) {
  if (!_battleEnd) return;
  _battleEnd = false;
  engine::Log::Info("Dog Enemy '" + Data.UID + "' was revived");
  _isDead = false;
}

// ---- turrets and vehicles

void EnemyTurret::Init() {
  SetHitPoints();
  Subscribe(false, true, false);
  _sfxDeath = Data.DeathSFX;
}

void EnemyTurret::Dead() {
  _isDead = true;
  if (engine::ParticleSystem* explosion = _explosionDeadVFX.get()) explosion->Play();
  engine::Transform* container = _modelContainer.get();
  // The container is hidden and not the turret's own object, as Update still has the death sound
  // to play.
  if (container) container->gameObject().SetActive(false);
}

void EnemyVehicle::Init() {
  SetHitPoints();
  Subscribe(false, true, false);
  _sfxDeath = Data.DeathSFX;
}

void EnemyVehicle::Dead() {
  _isDead = true;
  if (engine::ParticleSystem* explosion = _explosionDeadVFX.get()) explosion->Play();
  if (engine::GameObject* model = _vehicleModel.get()) model->SetActive(false);
  // The wreck takes the hull's place; whichever of the two is unset is skipped.
  if (engine::GameObject* wreck = _vehicleDestroyedModel.get()) wreck->SetActive(true);
}

}  // namespace burrow
