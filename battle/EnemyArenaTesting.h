#pragma once

// The unit arena with enemies: a BaseEnemy with its definition, an animator and the
// controller of its kind.

#include <optional>
#include <string>

#include "battle/BaseEnemy.h"
#include "battle/EnemyAttackController.h"
#include "dwellers/UnitArenaTesting.h"
#include "engine/Animator.h"

namespace burrow::testing {

struct EnemyArena : UnitArena {
  static titledata::LocalPointEnemy Point(float hp, float dps, float unarmedFireRateMs, float skillPower = 10) {
    titledata::LocalPointEnemy p;
    p.uid = "enemy";
    p.hp = static_cast<int>(hp);
    p.dps = dps;
    p.skillPower = skillPower;
    p.moveSpeed = 4;
    p.radiusAttack = 3;
    p.radiusDetection = 50;
    p.unarmedFireRate = unarmedFireRateMs;
    return p;
  }

  // With a `model` template the enemy is a soldier shown with that rig, armed through it;
  // otherwise a bare BaseEnemy holding the weapon.
  template <class Controller = EnemyAttackController>
  Controller& Enemy(const std::string& name, engine::Vector3 at, titledata::LocalPointEnemy point,
                    std::optional<ItemData> weapon = std::nullopt,
                    enemy::EnemyType type = enemy::EnemyType::MELEE, const std::string& model = "") {
    engine::GameObject& o = Body(name, Side::Enemies, at, static_cast<float>(point.hp));
    o.transform().set_eulerAngles({0, 180, 0});  // facing the explorers at lower z
    Sight(o, Side::Enemies, 50);
    o.AddComponent<engine::Animator>();
    BaseEnemy& base = model.empty() ? o.AddComponent<BaseEnemy>() : o.AddComponent<burrow::Enemy>();
    point.uid = name;
    EnemyData data;
    data.UID = name;
    data.Type = type;
    data.Faction = enemy::EnemyFaction::RU;
    data.Model = model;
    base._type = type;
    base.SetData(data, point, nullptr);
    if (model.empty()) {
      base.WeaponEquipped = std::move(weapon);
    } else {
      base.SetModel(data);
      base.EquipBasedOnDataTesting(weapon);
      base.Init();
      base.Enabled(true);
    }
    auto& controller = o.AddComponent<Controller>();
    controller.Init(1);
    controller.Enabled(true);
    return controller;
  }
};

}  // namespace burrow::testing
