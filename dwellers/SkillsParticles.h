#pragma once

#include <string>

#include "core/CConstants.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class Health;

// A unit's combat-skill feedback: the stun marker it shows while stunned, and the short
// effects made from templates when a splash, a heal or a revive reaches it.
class CBattleUnitSkillsParticles : public engine::Component {
 public:
  engine::Ref<engine::Transform> _skillParticleContainer;  // none: the unit itself
  engine::Ref<engine::GameObject> _stunFeedback;
  std::string _splashPDamagePrefab;  // physical splash
  std::string _splashCDamagePrefab;  // chemical splash
  std::string _healPrefab;
  // Seconds of game time a made effect lasts before it goes.
  float _feedbackLifetime = 1.5f;

  void ChangeStunFeedback(bool on);
  // Evaded hits splash nothing.
  void SplashDamageFeedback(CConstants::DamageTypes aKind);
  void HealFeedback();
  void ReviveFeedback();
  void Dead();

  bool StunShown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The template made under the container; null when it is not set or does not exist.
  engine::GameObject* Make(const std::string& aTemplate);
  engine::Ref<Health> _health;
};

}  // namespace burrow
