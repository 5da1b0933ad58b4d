// What a shot shows and sounds: the weapon model's muzzle and clip for explorers and
// soldiers, the tank's and turret's own; the sound follows the settings pop-up's switch.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BaseEnemy.h"
#include "battle/EnemyArenaTesting.h"
#include "battle/EnemyAttackController.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterModelBase.h"
#include "engine/Random.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {
namespace {

using Kind = CConstants::DamageTypes;
using testing::EnemyArena;
using testing::Side;
using WeaponType = ItemData::WeaponType;

// None leaves the sound hook unset, which is a case of its own and not the same as Off: the table
// below expects an explorer to sound with None and to be silent with Off.
enum class Popup { None, On, Off };

// Members are built in order and torn down in reverse, so the scoped audio is set up before the
// arena exists and outlives it. The hit log and the sound hook are static state shared between
// tests, so the destructor stops the one and clears the other. The fixed random seed keeps runs
// repeatable.
struct ShotFeedbackTest : ::testing::Test {
  ShotFeedbackTest() {
    HitLog::Start();
    engine::SharedRandom().InitState(3);
    arena.engine.RegisterTemplate("test/gun", [this](engine::GameObject& o) {
      auto& weapon = o.AddComponent<WeaponModel>();
      weapon._muzzle = arena.engine.CreateObject("muzzle").AddComponent<engine::ParticleSystem>()
                           .refAs<engine::ParticleSystem>();
      weapon._sfx = "gun_shot";
    });
    arena.engine.RegisterTemplate("test/rig", [](engine::GameObject& o) { o.AddComponent<CharacterModelBase>(); });
  }
  ~ShotFeedbackTest() override {
    HitLog::Stop();
    SoundFxManager::settingsSfx = nullptr;
  }

  void SetPopup(Popup popup) {
    if (popup == Popup::None) {
      SoundFxManager::settingsSfx = nullptr;
    } else {
      const bool on = popup == Popup::On;
      // Captures the flag by value, as the hook is called long after this function has returned.
      SoundFxManager::settingsSfx = [on] { return std::optional<bool>(on); };
    }
  }
  static ItemData Gun() {
    ItemData gun = EnemyArena::Weapon(WeaponType::RIFLE, 5, 500, 30);
    gun.ID = "gun";
    gun.WeaponPrefab = "test/gun";
    return gun;
  }
  // An explorer holding the gun on a rig of its own.
  CharacterAttackController& Explorer(engine::Vector3 at) {
    CharacterAttackController& e = arena.Explorer("explorer", at, Gun(), 3, 30);
    engine::GameObject& rig = arena.engine.CreateObject("explorer rig");
    rig.SetParent(&e.gameObject());
    auto& model = rig.AddComponent<CharacterModelBase>();
    model.EquipWeapon(Gun());
    e._modelBase = model.refAs<CharacterModelBase>();
    return e;
  }
  // Counts plays that match in source, clip and one-shot flag together, so a looped play or
  // another unit's shot doesn't add to the figure.
  int Sounds(const std::string& source, const std::string& clip) const {
    int n = 0;
    for (const auto& p : audio->played()) n += p.source == source && p.clip == clip && p.oneShot;
    return n;
  }
  // Counts entries of any kind, evaded ones too, so the evasion test can set it against muzzle
  // plays.
  int Hits(const std::string& attacker) const {
    int n = 0;
    for (const HitRecord& h : HitLog::Entries()) n += h.attacker == attacker;
    return n;
  }
  // Runs a while, then ends the battle and lets the hits in flight land.
  void Fight(float seconds) {
    arena.Seconds(seconds);
    // A shot still in flight would have played its muzzle without a logged hit, and an exact
    // comparison of plays with hits would then be off by one.
    GameEvents::BattleEnd.Invoke(false);
    arena.Seconds(0.5f);
  }

  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalAudio> audio = std::make_shared<platform::LocalAudio>(clock);
  platform::ScopedAudio scopedAudio{audio};
  EnemyArena arena;
};

TEST_F(ShotFeedbackTest, EveryShotPlaysItsMuzzleAndItsSoundAsTheSettingsAllow) {
  enum class Shooter { Explorer, Soldier, Tank };
  const struct {
    const char* what;
    Shooter shooter;
    Popup popup;
    bool sounds;
  } cases[] = {
      {"explorer, no pop-up", Shooter::Explorer, Popup::None, true},
      {"explorer, effects on", Shooter::Explorer, Popup::On, true},
      {"explorer, effects off", Shooter::Explorer, Popup::Off, false},
      {"soldier, no pop-up: silent", Shooter::Soldier, Popup::None, false},
      {"soldier, effects on", Shooter::Soldier, Popup::On, true},
      {"soldier, effects off", Shooter::Soldier, Popup::Off, false},
      {"tank, no pop-up", Shooter::Tank, Popup::None, true},
      {"tank, effects on", Shooter::Tank, Popup::On, true},
      {"tank, effects off", Shooter::Tank, Popup::Off, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same shooter names recur over the cases, so hits and plays are started afresh for each.
    HitLog::Stop();
    HitLog::Start();
    audio->ClearPlayed();
    SetPopup(c.popup);
    // Each case gets a new arena, so units and play counts from the case before can't leak in.
    // Templates are registered with an arena's engine, which is why the gun and the rig are
    // registered again here.
    EnemyArena local;
    local.engine.RegisterTemplate("test/gun", [&local](engine::GameObject& o) {
      auto& weapon = o.AddComponent<WeaponModel>();
      weapon._muzzle = local.engine.CreateObject("muzzle").AddComponent<engine::ParticleSystem>()
                           .refAs<engine::ParticleSystem>();
      weapon._sfx = "gun_shot";
    });
    local.engine.RegisterTemplate("test/rig", [](engine::GameObject& o) { o.AddComponent<CharacterModelBase>(); });
    std::string shooter;
    std::function<int()> muzzlePlays;
    if (c.shooter == Shooter::Explorer) {
      // The huge last number is the target's health (the evasion test reads its 500 back through
      // CurrentHealth), so the target outlasts the fight and the shooting doesn't stop early.
      local.StandIn("target", Side::Enemies, {0, 0, 10}, 1, 1e9f);
      CharacterAttackController& e = local.Explorer("explorer", {0, 0, 0}, Gun(), 3, 30);
      engine::GameObject& rig = local.engine.CreateObject("explorer rig");
      auto& model = rig.AddComponent<CharacterModelBase>();
      model.EquipWeapon(Gun());
      e._modelBase = model.refAs<CharacterModelBase>();
      shooter = "explorer";
      muzzlePlays = [&model] { return model.WeaponModel()->Muzzle()->PlayCount(); };
    } else if (c.shooter == Shooter::Soldier) {
      local.StandIn("target", Side::Explorers, {0, 0, 0}, 1, 1e9f);
      auto& soldier = local.Enemy("soldier", {0, 0, 10}, EnemyArena::Point(1000, 10, 500), Gun(),
                                  enemy::EnemyType::ASSAULT, "test/rig");
      CharacterModelBase* model = soldier.GetComponent<BaseEnemy>()->ModelBase();
      // The lambda below dereferences both pointers, so a missing rig or gun has to end the test
      // here.
      ASSERT_NE(model, nullptr);
      ASSERT_NE(model->WeaponModel(), nullptr);
      shooter = "soldier";
      muzzlePlays = [model] { return model->WeaponModel()->Muzzle()->PlayCount(); };
    } else {
      local.StandIn("target", Side::Explorers, {0, 0, 0}, 1, 1e9f);
      auto& tank = local.Enemy<EnemyAttackControllerTank>("tank", {0, 0, 10}, EnemyArena::Point(1000, 10, 500));
      tank._muzzle = tank.gameObject().AddComponent<engine::ParticleSystem>().refAs<engine::ParticleSystem>();
      tank._attackSfx = "gun_shot";
      shooter = "tank";
      muzzlePlays = [&tank] { return tank._muzzle->PlayCount(); };
    }
    local.Seconds(4);
    GameEvents::BattleEnd.Invoke(false);
    local.Seconds(0.5f);
    const int hits = Hits(shooter);
    // Without this floor the equalities below would hold for a unit that never fired, with 0 plays
    // against 0 hits.
    EXPECT_GE(hits, 3);
    EXPECT_EQ(muzzlePlays(), hits);  // one muzzle per shot that landed, none more
    // With effects off and 8 hits, for example, 8 muzzle plays and 0 sounds are wanted: the switch
    // mutes the clip and leaves the flash.
    EXPECT_EQ(Sounds(shooter, "gun_shot"), c.sounds ? hits : 0);
  }
}

// An evaded shot was still fired: muzzle and sound, then a hit of 0 marked EVADED that takes
// nothing.
TEST_F(ShotFeedbackTest, AnEvadedShotStillFlashesAndSounds) {
  CombatUnit& dodger = arena.StandIn("dodger", Side::Enemies, {0, 0, 10}, 1e6f, 500);
  std::vector<std::pair<float, Kind>> taken;
  Health& health = *dodger.GetComponent<Health>();
  // Registered under this so that RemoveAll(this) can drop it before taken goes out of scope; the
  // fixture's arena, and the health with it, live on past the test body.
  health.OnTakeDamage.Add(this, [&](float d, Kind k) { taken.emplace_back(d, k); });
  CharacterAttackController& e = Explorer({0, 0, 0});
  Fight(3);
  health.OnTakeDamage.RemoveAll(this);
  const int hits = Hits("explorer");
  ASSERT_GE(hits, 3);
  for (const HitRecord& h : HitLog::Entries()) EXPECT_EQ(h.kind, Kind::EVADED);
  ASSERT_EQ(taken.size(), static_cast<size_t>(hits));
  for (const auto& [damage, kind] : taken) {
    EXPECT_EQ(damage, 0);
    EXPECT_EQ(kind, Kind::EVADED);
  }
  EXPECT_EQ(health.CurrentHealth(), 500);
  EXPECT_EQ(e._modelBase->WeaponModel()->Muzzle()->PlayCount(), hits);
  EXPECT_EQ(Sounds("explorer", "gun_shot"), hits);
}

// Bare hands and a weapon without a template show and sound nothing, and still hit.
TEST_F(ShotFeedbackTest, NoWeaponModelNoFeedback) {
  arena.StandIn("target", Side::Enemies, {0, 0, 10}, 1, 1e9f);
  // The attack side is bare-handed through std::nullopt, while the model side is given a gun whose
  // template name is empty, so both ways of having no weapon model meet in one fight.
  CharacterAttackController& e = arena.Explorer("explorer", {0, 0, 0}, std::nullopt, 3, 30);
  engine::GameObject& rig = arena.engine.CreateObject("explorer rig");
  auto& model = rig.AddComponent<CharacterModelBase>();
  e._modelBase = model.refAs<CharacterModelBase>();
  ItemData plain = Gun();
  plain.WeaponPrefab.clear();
  model.EquipWeapon(plain);  // a stand-in without effects
  Fight(3);
  // Hits prove that attacks took place, so the empty play list below means silence and not
  // inaction.
  EXPECT_GE(Hits("explorer"), 2);
  EXPECT_TRUE(audio->played().empty());
}

}  // namespace
}  // namespace burrow
