#pragma once

// A small battlefield for unit tests: units on their side's layer with a collider, Health
// and a field of view that looks for the other side. Game time is stepped by hand.

#include <memory>
#include <string>
#include <vector>

#include "dwellers/CharacterAttackController.h"
#include "dwellers/CombatUnit.h"
#include "dwellers/FieldOfView.h"
#include "dwellers/Health.h"
#include "dwellers/SkillsParticles.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"

namespace burrow::testing {

enum class Side { Explorers, Enemies };

struct UnitArena {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  // A power of two, so that timers add up exactly.
  static constexpr float kFrame = 1.0f / 64;

  static int Layer(Side side) {
    return engine::LayerMask::NameToLayer(side == Side::Explorers ? "PlayerBattleUnit" : "EnemyUnit");
  }
  static int OtherMask(Side side) {
    return engine::LayerMask::GetMask({side == Side::Explorers ? "EnemyUnit" : "PlayerBattleUnit"});
  }

  // An object on the side's layer with a collider and, when hp >= 0, a Health of hp.
  engine::GameObject& Body(const std::string& name, Side side, engine::Vector3 at, float hp = 100) {
    engine::GameObject& o = engine.CreateObject(name);
    o.set_layer(Layer(side));
    o.transform().localPosition = at;
    o.AddComponent<engine::SphereCollider>().radius = 0.5f;
    if (hp >= 0) o.AddComponent<Health>().SetInitialHealth(hp, hp);
    if (withSkillParticles) SkillParticles(o);
    return o;
  }

  // Units made from here on carry skill feedback: a stun marker and the effect templates
  // "splash p", "splash c" and "heal", made under the unit itself.
  bool withSkillParticles = false;
  void SkillParticles(engine::GameObject& o) {
    for (const char* name : {"splash p", "splash c", "heal"}) {
      if (!engine.HasTemplate(name)) engine.RegisterTemplate(name, [](engine::GameObject&) {});
    }
    auto& particles = o.AddComponent<CBattleUnitSkillsParticles>();
    engine::GameObject& stun = engine.CreateObject(o.name() + " stun");
    stun.SetParent(&o);
    stun.SetActive(false);
    particles._stunFeedback = stun.ref();
    particles._splashPDamagePrefab = "splash p";
    particles._splashCDamagePrefab = "splash c";
    particles._healPrefab = "heal";
  }
  static bool StunShown(const engine::GameObject& unit) {
    const auto* particles = unit.GetComponent<CBattleUnitSkillsParticles>();
    return particles && particles->StunShown();
  }
  // The effects made under the unit, by template name.
  static std::vector<std::string> Effects(const engine::GameObject& unit) {
    std::vector<std::string> names;
    for (const engine::GameObject* o : unit.children()) {
      const std::string& n = o->name();
      if (!o->destroyed() && n.size() > 7 && n.ends_with("(Clone)")) names.push_back(n.substr(0, n.size() - 7));
    }
    return names;
  }

  FieldOfView& Sight(engine::GameObject& o, Side side, float radius, float viewAngle = 360, float delay = 0.2f) {
    auto& fov = o.AddComponent<FieldOfView>();
    fov._targetMask = OtherMask(side);
    fov._obstacleMask = engine::LayerMask::GetMask({"Obstacle"});
    fov._viewAngle = viewAngle;
    fov._delayBetweenDetections = delay;
    fov.set_Radius(radius);
    return fov;
  }

  // A target with stats but no behaviour of its own.
  CombatUnit& StandIn(const std::string& name, Side side, engine::Vector3 at, float skillPower, float hp = 1000) {
    auto& unit = Body(name, side, at, hp).AddComponent<CombatUnit>();
    unit._skillPower = skillPower;
    return unit;
  }

  engine::GameObject& Wall(engine::Vector3 at, float radius) {
    engine::GameObject& o = engine.CreateObject("wall");
    o.set_layer(engine::LayerMask::NameToLayer("Obstacle"));
    o.transform().localPosition = at;
    o.AddComponent<engine::SphereCollider>().radius = radius;
    return o;
  }

  // An explorer of `level` whose training rows give damage 10 x (index + 1), skill power
  // index + 1 and max health 100 x (index + 1); unarmed units fire every second.
  CharacterAttackController& Explorer(const std::string& name, engine::Vector3 at, std::optional<ItemData> weapon,
                                      int level = 9, float radiusAttack = 3, float hp = -1) {
    engine::GameObject& o = Body(name, Side::Explorers, at, 0);
    Sight(o, Side::Explorers, 50);
    auto& unit = o.AddComponent<CharacterAttackController>();
    auto info = std::make_shared<UnitInfoData>();
    info->UID = name;
    info->TrainingLevel = level;
    info->BaseData.InitialFireRate = 1000;
    info->BaseData.InitialRadiusAttack = radiusAttack;
    info->BaseData.InitialRadiusDetection = 50;
    info->BaseData.BattleSpeedMovement = 6;
    unit._unitInfo = info;
    unit._weapon = std::move(weapon);
    for (int i = 0; i < 12; ++i) {
      unit._fighterTable.push_back({"t" + std::to_string(i), 0, 0, 100 * (i + 1), 10 * (i + 1),
                                    static_cast<float>(i + 1), 0});
    }
    info->Health = hp >= 0 ? static_cast<int>(hp) : 100 * level;
    unit.Init(1, true);
    unit.Enabled(true);
    return unit;
  }

  static ItemData Weapon(ItemData::WeaponType type, int damage, int fireRateMs, float radius = 3) {
    ItemData item;
    item.Type = ItemData::ItemType::WEAPON;
    item.TypeWeapon = type;
    item.TypeDamage = ItemData::DamageType::PHYSICAL;
    item.Damage = damage;
    item.FireRate = fireRateMs;
    item.RadiusAttack = radius;
    return item;
  }

  void Frames(int count) { engine.StepFrames(count, kFrame); }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 64 + 0.5f)); }
  int64_t frame() const { return engine.frameCount(); }
};

}  // namespace burrow::testing
