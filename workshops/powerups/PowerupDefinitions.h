#pragma once

#include <memory>
#include <string>

#include "backend/records/Powerup.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class PowerupController;

// The member name of a kind ("PARATROOPER"); empty outside 1 to 9.
std::string PowerupTypeMemberName(Powerup::PowerupType type);

// One title-data row made typed: its kind's values read out of `config`, and the texts the
// workshop and lab screens show.
class PowerupDefinition : public Powerup {
 public:
  engine::ui::SpriteRef sprite;
  engine::Color spriteColor;
  engine::Color backgroundColor;

  virtual ~PowerupDefinition() = default;

  virtual std::string GetDescription() const;
  // This level's values next to those of `other`, the same kind one level up.
  virtual std::string GetComparisonDescription(const PowerupDefinition& other) const;

  // The row's description, or the level-1 row's when this one is empty.
  const std::string& DescriptionFormat() const;
  // The same kind one level up; null (with the not-found warning) above the highest.
  const PowerupDefinition* TryGetNextLevelPowerup() const;

  static std::string HighlightText(const std::string& text);
  static std::string ComparisonStringFormat(const std::string& before, const std::string& after);

  static std::string IntForm(int value);
  static std::string PercentForm(float value);
  static std::string TimeForm(float seconds);

 protected:
  // Fills {0} and {1} of the format.
  std::string Fill(const std::string& first, const std::string& second = {}) const;

 private:
  friend class PowerupController;
  const PowerupController* catalogue_ = nullptr;
  // Filled on first read when the row's own text is empty.
  mutable std::string inheritedFormat_;
  mutable bool formatResolved_ = false;
};


class Powerup_Sniper : public PowerupDefinition {
 public:
  int damage = 0;
  std::string GetDescription() const override;
  std::string GetComparisonDescription(const PowerupDefinition& other) const override;
};

class Powerup_MotivationSpeech : public PowerupDefinition {
 public:
  float damageMod = 0;
  float duration = 0;
  std::string GetDescription() const override;
  std::string GetComparisonDescription(const PowerupDefinition& other) const override;
};

class Powerup_Stimulant : public PowerupDefinition {
 public:
  float damageReceivedMod = 0;
  float duration = 0;
  std::string GetDescription() const override;
  std::string GetComparisonDescription(const PowerupDefinition& other) const override;
};

// The ambush: the battle takes its reinforcement from the title data's ambush rows.
class Powerup_Paratrooper : public PowerupDefinition {};

class Powerup_FirstAid : public PowerupDefinition {
 public:
  int heal = 0;
  float duration = 0;
  std::string GetDescription() const override;
  std::string GetComparisonDescription(const PowerupDefinition& other) const override;
};

class Powerup_BarbedWire : public PowerupDefinition {
 public:
  int enemiesInmobilizedCount = 0;
  float duration = 0;
  std::string GetDescription() const override;
  std::string GetComparisonDescription(const PowerupDefinition& other) const override;
};

class Powerup_Airstrike : public PowerupDefinition {
 public:
  int damage = 0;
  std::string GetDescription() const override;
  std::string GetComparisonDescription(const PowerupDefinition& other) const override;
};

class Powerup_Medic : public PowerupDefinition {
 public:
  int heal = 0;
  float duration = 0;
  std::string GetDescription() const override;
  std::string GetComparisonDescription(const PowerupDefinition& other) const override;
};

class Powerup_Propaganda : public PowerupDefinition {
 public:
  float duration = 0;
  std::string GetDescription() const override;
  std::string GetComparisonDescription(const PowerupDefinition& other) const override;
};

}  // namespace burrow
