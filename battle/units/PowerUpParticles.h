#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class Health;

// One shown feedback object with a count of the effects holding it, so that overlapping
// effects of one kind keep it up until the last one ends.
struct PowerUpFeedback {
  int count = 0;
  engine::Ref<engine::GameObject> object;

  void Change(bool on);
  bool Shown() const;
  void Hide();
};

// An explorer's power-up feedback: motivation, stimulant and healing. Death hides them all
// and leaves the counts.
class CCharacterPowerUpParticles : public engine::Component {
 public:
  PowerUpFeedback _motivationalSpeech;
  PowerUpFeedback _stimulant;
  PowerUpFeedback _heal;

  void ChangeMotivationalSpeechFeedback(bool on) { _motivationalSpeech.Change(on); }
  void ChangeStimulantFeedback(bool on) { _stimulant.Change(on); }
  void ChangeHealFeedback(bool on) { _heal.Change(on); }
  void Dead();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<Health> _health;
};

// An enemy's barbed-wire feedback.
class CEnemyPowerUpParticles : public engine::Component {
 public:
  PowerUpFeedback _barbedWire;

  void ChangeBarbedWireFeedback(bool on) { _barbedWire.Change(on); }
  void Dead() { _barbedWire.Hide(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<Health> _health;
};

}  // namespace burrow
