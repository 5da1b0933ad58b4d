#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backend/records/Powerup.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class BaseEnemy;
class CharacterBase;
class Health;

// Where the battle's power-ups come from and are spent: the workshops' manager registers
// itself here.
class IPowerupLoadout {
 public:
  virtual ~IPowerupLoadout() = default;
  virtual std::vector<Powerup> GetEquippedPowerups() const = 0;
  // False when the loadout holds none of the kind.
  virtual bool SpendPowerup(Powerup::PowerupType type, std::function<void()> onSpent) = 0;

  static inline IPowerupLoadout* Current = nullptr;
};

// One power-up button of the battle screen: its icon, the cooldown cover and the press.
class UIUsePowerUpButton : public engine::Component {
 public:
  float _initialCooldown = 0;
  engine::Ref<engine::ui::Image> _backgroundImage;
  engine::Ref<engine::ui::Image> _iconImage;
  engine::Ref<engine::ui::Image> _coolDownSprite;
  // Names the kind where there is no art.
  engine::Ref<engine::ui::Text> _txtName;
  std::function<void()> OnButtonPressed;

  // The kind's name from the title data's power-ups; empty for NONE or a kind it lacks.
  static std::string KindName(Powerup::PowerupType type);
  void Init(Powerup::PowerupType aType, std::function<void()> aCallBack);
  void StartCooldown(float tCooldown);
  void ButtonPressed();

  bool AlreadyUsed() const { return _alreadyUsed; }
  bool Interactable() const;
  float CooldownFill() const { return _coolDownSprite ? _coolDownSprite->fillAmount() : 0; }
  Powerup::PowerupType Type() const { return _type; }

 protected:
  void Start() override;

 private:
  engine::Routine Countdown(float tCooldown);
  void SetInteractable(bool value);
  bool _alreadyUsed = false;
  bool _listening = false;
  Powerup::PowerupType _type = Powerup::PowerupType::NONE;
};

// The battle's power-ups: one button per equipped power-up, each used once, and the nine
// effects.
class CPowerUpsBattleManager : public engine::Component {
 public:
  static CPowerUpsBattleManager* Instance() { return _instance.get(); }

  std::vector<engine::Ref<engine::GameObject>> _powerUpsButtons;
  std::string _sniperPrefab;
  int _airStrikeRadius = 3;
  engine::Ref<engine::GameObject> _airStrikePlaneAnimation;
  std::string _airStrikeExplosionPrefab;
  int _enemyMask = 0;
  std::string _paratrooperPrefab;
  std::vector<engine::Vector3> _paratrooperSpoints;

  static constexpr float kSniperAim = 0.94f;
  static constexpr int kMaxParatroopers = 9;

  void Init();
  void BattleEnd(bool won);
  void UseSniper();
  void UseMotivationSpeech();
  void UseStimulant();
  void UseParatrooper();
  void UseFirstAid();
  void UseBarbedWire();
  void UseAirStrike();
  void UseMedic();
  void UsePropaganda();
  const Powerup* GetPowerUpData(Powerup::PowerupType tType) const;
  void StartCooldowns(float aCooldown);

  int Available(Powerup::PowerupType type) const;
  int ParatroopersCount() const { return _paratroopersCount; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Takes one of the kind and spends it; false (nothing spent) when none is left or the
  // effect has nothing to act on.
  bool Take(Powerup::PowerupType type, bool hasTarget);
  int& Counter(Powerup::PowerupType type);

  engine::Routine Sniper(Powerup data, engine::Ref<BaseEnemy> target);
  engine::Routine Modifier(Powerup data, bool stimulant);
  engine::Routine Paratrooper(Powerup data, int index);
  engine::Routine Heal(Powerup data, std::vector<engine::Ref<CharacterBase>> targets);
  engine::Routine BarbedWire(Powerup data);
  engine::Routine AirStrike(Powerup data, engine::Ref<BaseEnemy> target);

  static inline engine::Ref<CPowerUpsBattleManager> _instance;
  std::vector<Powerup> _equippedPowerUps;
  int _counters[10] = {};
  int _paratroopersCount = 0;
  bool _duplicate = false;
};

}  // namespace burrow
