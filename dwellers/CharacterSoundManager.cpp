/*
 * Plays a character's selection, near-death and death clips through an audio source of its own.
 * Start creates the source and subscribes to the shared selection event and to the character's own
 * health events; OnDestroy undoes the subscriptions. Each handler checks its data and the effects
 * switch before Play moves the source to the character and fires the clip.
 */
#include "dwellers/CharacterSoundManager.h"

#include <cstdio>

#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
// The settings pop-up's effects switch; none while the scene has no pop-up.
std::optional<bool> PopupSfxs() {
  // An unset hook counts the same as a scene without the pop-up.
  if (!SoundFxManager::settingsSfx) return std::nullopt;
  return SoundFxManager::settingsSfx();
}

// No pop-up lets effects play; a pop-up lets them when its switch is on.
bool SfxAllowed() {
  const std::optional<bool> on = PopupSfxs();
  return !on || *on;
}
}  // namespace

void CharacterSoundManager::Start() {
  platform::AudioSourceSettings settings;
  settings.name = gameObject().name();
  settings.spatialBlend = 1;  // heard from where the character stands
  _audioSource = platform::Audio::Current().CreateSource(settings);
  CharacterBase* character = GetComponent<CharacterBase>();
  if (!character) return;
  _characterBase = character->refAs<CharacterBase>();
  _dwellerData = character->_unitInfoData;
  // OnSelected is shared by all characters, so Selection has to filter by UID. The flag tells
  // OnDestroy whether there is anything to remove.
  CharacterBase::OnSelected.Add(this, &CharacterSoundManager::Selection);
  _selectionSubscribed = true;
  Health* health = character->health();
  if (!health) return;
  _characterHealth = health->refAs<Health>();
  health->OnTakeDamage.Add(this, &CharacterSoundManager::TakeDamage);
  health->OnDead.Add(this, &CharacterSoundManager::Dead);
  const UnitInfoData* state = State();
  // Counted once here; Dead checks its index against the list again, as the list may have shrunk
  // since.
  _amountDeathSFXs = state ? static_cast<int>(state->BaseData.DeathSFXs.size()) : 0;
}

void CharacterSoundManager::OnDestroy() {
  if (_selectionSubscribed) CharacterBase::OnSelected.Remove(this, &CharacterSoundManager::Selection);
  if (Health* health = _characterHealth.get()) {
    health->OnTakeDamage.Remove(this, &CharacterSoundManager::TakeDamage);
    health->OnDead.Remove(this, &CharacterSoundManager::Dead);
  }
}

const UnitInfoData* CharacterSoundManager::State() const {
  if (_dwellerData) return _dwellerData.get();
  // Bound after this component started.
  const CharacterBase* character = _characterBase.get();
  return character ? character->_unitInfoData.get() : nullptr;
}

void CharacterSoundManager::Play(const std::string& clip) {
  // The source does not follow the character by itself, so its position is refreshed before each
  // clip.
  _audioSource->set_position(transform().position());
  _audioSource->PlayOneShot(clip, 1);
}

void CharacterSoundManager::Selection(CharacterBase& character) {
  const UnitInfoData* state = State();
  if (!state || !_audioSource || state->BaseData.SelectionSFX.empty() || !SfxAllowed()) return;
  if (!character._unitInfoData || character._unitInfoData->UID != state->UID) return;
  Play(state->BaseData.SelectionSFX);
}

void CharacterSoundManager::TakeDamage(float /*damage*/, CConstants::DamageTypes /*type*/) {
  const UnitInfoData* state = State();
  const Health* health = _characterHealth.get();
  if (!_reproduceLowerHP || !_audioSource || !state || state->BaseData.NearDeathSFX.empty() || !health) return;
  const float current = health->CurrentHealth();
  const float max = health->MaxHealth();
  // A maximum of zero gives ratio 0, which counts as near death and avoids the division.
  const float ratio = max > 0 ? current / max : 0;
  if (_canDebug) {
    char line[256];
    std::snprintf(line, sizeof line, " - Takes Damage -> progress hp: %g, Current Health: %g, Max Health: %g", ratio,
                  current, max);
    engine::Log::Info(state->BaseData.Name + line);
  }
  // With the limit at 0.5, 51 of 100 returns here and keeps the chance for a later hit, while 50
  // of 100 goes on and uses it up.
  if (ratio > _lowerHPValue) return;
  // Only with the pop-up there and its switch on.
  if (PopupSfxs().value_or(false)) Play(state->BaseData.NearDeathSFX);
  _reproduceLowerHP = false;
}

void CharacterSoundManager::Dead() {
  const UnitInfoData* state = State();
  if (_amountDeathSFXs <= 0 || !_audioSource || !state || !SfxAllowed()) return;
  // The draw runs from 0 up to but not including the count, so 3 clips give 0, 1 or 2.
  const int index = engine::SharedRandom().Range(0, _amountDeathSFXs);
  if (index < static_cast<int>(state->BaseData.DeathSFXs.size())) Play(state->BaseData.DeathSFXs[index]);
}

}  // namespace burrow
