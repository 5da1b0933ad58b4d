#pragma once

#include <string>
#include <vector>

#include "core/CConstants.h"
#include "dwellers/CharacterBattleParts.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Camera;
}

namespace burrow {

class Health;

// A number as its shortest text: no decimals for a whole value.
std::string ShortestNumber(float value);

// An enemy's health bar: hidden at full health, switched off with its canvas at death.
class EnemyHealthHUD : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _progressBar;
  engine::Ref<engine::ui::Text> _txtCurrentValue;
  engine::Ref<engine::ui::Image> _imgFillBar;
  engine::Ref<Health> _health;

  void HealthChanged(float health, float maxHealth);
  void Dead();
  void Revive(float health);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  bool _subscribed = false;
};

// A floating damage number: its text, colour and size by the damage kind.
class BattleTextDamage : public engine::Component {
 public:
  struct Look {
    std::string text;
    engine::Color color;
    int fontSize = 0;
  };
  engine::Ref<engine::ui::Text> _txtValue;
  float _centerOffsetRadius = 1;

  // The damage cut to an integer, or "Evaded".
  static Look LookOf(float aDamage, CConstants::DamageTypes aKind, int aDefaultFontSize);
  void Show(float aDamage, CConstants::DamageTypes aKind, engine::Transform* aPivot, engine::Camera* aCamera);

 protected:
  void Awake() override;

 private:
  engine::Routine DestroyLater(float seconds);
  int _defaultFontSize = 0;
};

// One floating number per hit over its unit, made from a template.
class BattleDamageResponse : public BattleDamageTexts {
 public:
  std::string _textDamagePrefab;
  engine::Ref<engine::Transform> _pivotTextDamage;
  engine::Ref<engine::Camera> _camera;

  void TakeDamage(float aDamage, CConstants::DamageTypes aKind);
  void SetBattleCamera(engine::Camera* aCamera) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<Health> _health;
};

// Hit values in a rotating set of text fields, each shown for a while.
class BattleDamageHUD : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ui::Text>> _txtsDamage;
  float _timeVisible = 1;
  engine::Ref<Health> _health;

  void TakeDamage(float aDamage, CConstants::DamageTypes aKind);
  int CurrentIndex() const { return _currentIndex; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine HideLater(int index);
  int _currentIndex = 0;
  bool _subscribed = false;
};

}  // namespace burrow
