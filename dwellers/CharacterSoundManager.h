#pragma once

#include <memory>

#include "backend/records/UnitInfoData.h"
#include "core/CConstants.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "platform/Audio.h"

namespace burrow {

class CharacterBase;
class Health;

// A character's own sounds: when it is selected, once when it gets near death, and when it
// dies.
class CharacterSoundManager : public engine::Component {
 public:
  // The health ratio at or below which the near-death sound plays.
  static constexpr float _lowerHPValue = 0.5f;

  // Set in the scene.
  bool _canDebug = false;

  void Selection(CharacterBase& character);
  void TakeDamage(float damage, CConstants::DamageTypes type);
  void Dead();

  const std::shared_ptr<platform::IAudioSource>& AudioSource() const { return _audioSource; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  const UnitInfoData* State() const;
  void Play(const std::string& clip);

  std::shared_ptr<platform::IAudioSource> _audioSource;
  std::shared_ptr<UnitInfoData> _dwellerData;
  engine::Ref<CharacterBase> _characterBase;
  engine::Ref<Health> _characterHealth;
  bool _reproduceLowerHP = true;
  int _amountDeathSFXs = 0;
  bool _selectionSubscribed = false;
};

}  // namespace burrow
