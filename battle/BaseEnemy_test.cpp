// The enemies' scene objects: set-up in the battle's order, the four kinds' deaths and
// revives, the death sound and Kill.

#include "battle/BaseEnemy.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/CharacterVisualConfiguration.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "dwellers/Health.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "items/PlayerItemsManager.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {
namespace {

using engine::GameObject;
using T = enemy::EnemyType;
using Kind = CConstants::DamageTypes;

// Gives each test its own engine, clock, audio and log, with a soldier rig template and a catalog
// that holds just the rifle. Create takes an enemy through the battle's set-up, so that a test
// needs only a definition and a record.
struct BaseEnemyTest : ::testing::Test {
  BaseEnemyTest() {
    // The rig starts with part 0 of each group shown and the rest hidden, so a test can tell which
    // parts the equipping switched.
    engine.RegisterTemplate("test/soldier rig", [this](GameObject& o) {
      o.AddComponent<engine::Animator>();
      auto& rig = o.AddComponent<CharacterModelBase>();
      for (int i = 0; i < 3; ++i) rig._heads.push_back(Part(o, "head" + std::to_string(i), i == 0).ref());
      for (int i = 0; i < 2; ++i) rig._torsos.push_back(Part(o, "torso" + std::to_string(i), i == 0).ref());
      for (int i = 0; i < 2; ++i) rig._legs.push_back(Part(o, "legs" + std::to_string(i), i == 0).ref());
    });
    auto& items = engine.CreateObject("PlayerItemsManager").AddComponent<PlayerItemsManager>();
    ItemData rifle;
    rifle.Type = ItemData::ItemType::WEAPON;
    rifle.ID = "rifle";
    items._catalogItems = {rifle};
  }
  // settingsSfx is static: a switch set by one test would otherwise still mute or allow sounds in
  // the next.
  ~BaseEnemyTest() override { SoundFxManager::settingsSfx = nullptr; }

  GameObject& Part(GameObject& parent, const std::string& name, bool shown) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    o.SetActive(shown);
    return o;
  }
  // The UID must not be empty, since waking takes an empty one as no definition. Without a model
  // name SetModel does nothing, which suits the tests of health and death.
  static EnemyData Definition(T type, std::string model = "") {
    EnemyData d;
    d.UID = "enemy_ge_x";
    d.Type = type;
    d.Faction = enemy::EnemyFaction::GE;
    d.Model = std::move(model);
    d.DeathSFX = "death_x";
    return d;
  }
  // The indexes 2, 1 and 1 pick parts that the soldier rig starts with hidden.
  static titledata::LocalPointEnemy Record(int hp, std::string weapon = "rifle") {
    titledata::LocalPointEnemy r;
    r.uid = "enemy_ge_x";
    r.hp = hp;
    r.head = 2;
    r.torso = 1;
    r.legs = 1;
    r.weapon = std::move(weapon);
    return r;
  }
  // An object of the kind's template: Health, the kind and a model container.
  template <class Kind>
  Kind& Make(const std::string& name = "enemy") {
    GameObject& o = engine.CreateObject(name);
    // Health goes on before the kind, whose waking looks for it and gives up without it.
    o.AddComponent<Health>();
    auto& kind = o.AddComponent<Kind>();
    GameObject& container = engine.CreateObject("Model Container");
    container.SetParent(&o);
    kind._modelContainer = container.transform().ref();
    return kind;
  }
  // The battle's order of set-up.
  template <class Kind>
  Kind& Create(const EnemyData& data, const titledata::LocalPointEnemy& record, const std::string& name = "enemy") {
    // SetModel comes before EquipBasedOnData, which dresses the rig, and Init after SetData, whose
    // hit points and death sound it reads. The enemy is left disabled, so its death makes no sound
    // until a test enables it.
    Kind& kind = Make<Kind>(name);
    kind.SetData(data, record, nullptr);
    kind.SetModel(data);
    kind.EquipBasedOnData();
    kind.Init();
    kind.Enabled(false);
    return kind;
  }
  static std::string Shown(const std::vector<engine::Ref<GameObject>>& parts) {
    std::string shown;
    for (const auto& part : parts) {
      if (part->activeSelf()) shown += (shown.empty() ? "" : " ") + part->name();
    }
    return shown;
  }

  // Members are built from top to bottom and before the constructor's body: the clock first, since
  // audio and engine take it, then the audio as the current one, which FindParts asks for a
  // source. On the way out the order is reversed, so the engine goes before the audio and the
  // clock.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalAudio> audio = std::make_shared<platform::LocalAudio>(clock);
  platform::ScopedAudio scopedAudio{audio};
  engine::Engine engine{clock};
  engine::LogCapture log;
};

TEST_F(BaseEnemyTest, ASoldierGetsItsRigWeaponAndPartsFromItsDefinitionAndRecord) {
  Enemy& soldier = Create<Enemy>(Definition(T::MELEE, "test/soldier rig"), Record(120));
  EXPECT_EQ(soldier.GetHealth()->CurrentHealth(), 120);
  EXPECT_EQ(soldier.GetHealth()->MaxHealth(), 120);
  CharacterModelBase* rig = soldier.ModelBase();
  ASSERT_NE(rig, nullptr);
  // The rig hangs in the container that Make adds, while Model points at the rig's own transform.
  EXPECT_EQ(rig->gameObject().parent(), &soldier._modelContainer->gameObject());
  EXPECT_EQ(soldier.Model.get(), &rig->transform());
  EXPECT_EQ(soldier.Animator(), rig->GetComponent<engine::Animator>());
  ASSERT_TRUE(soldier.WeaponEquipped.has_value());
  EXPECT_EQ(soldier.WeaponEquipped->ID, "rifle");
  ASSERT_NE(rig->WeaponModel(), nullptr);
  EXPECT_EQ(rig->ShownWeapon()->ID, "rifle");
  // Head 2 joins head 0, which stays on, while torso 1 and legs 1 take the place of their number
  // 0.
  EXPECT_EQ(Shown(rig->_heads), "head0 head2");
  EXPECT_EQ(Shown(rig->_torsos), "torso1");
  EXPECT_EQ(Shown(rig->_legs), "legs1");
  // A new model replaces the old one.
  const engine::Ref<GameObject> first = rig->gameObject().ref();
  soldier.SetModel(Definition(T::MELEE, "test/soldier rig"));
  // The ref was taken before the swap, as the raw rig pointer must not be followed afterwards;
  // below it serves only as an address to compare.
  EXPECT_TRUE(first->destroyed());
  EXPECT_NE(soldier.ModelBase(), nullptr);
  EXPECT_NE(soldier.ModelBase(), rig);
  // A definition without a model keeps the rig.
  CharacterModelBase* second = soldier.ModelBase();
  soldier.SetModel(Definition(T::MELEE));
  EXPECT_EQ(soldier.ModelBase(), second);
}

// The creation is held as a function, so each enemy is made after the log is cleared for its case.
// All kinds get the same model name, yet only Enemy overrides SetModel and EquipBasedOnData, so
// dog, turret and vehicle end up without a rig or a weapon.
TEST_F(BaseEnemyTest, WhatEachKindBuildsAndArms) {
  const struct {
    const char* what;
    std::function<BaseEnemy&()> create;
    bool rig;
    const char* weapon;  // none: bare hands
  } cases[] = {
      {"soldier with an unknown weapon: bare hands",
       [this]() -> BaseEnemy& { return Create<Enemy>(Definition(T::MELEE, "test/soldier rig"), Record(50, "ghost")); },
       true, nullptr},
      {"PvP member: the member's weapon, not the record's",
       [this]() -> BaseEnemy& {
         EnemyData d = Definition(T::ASSAULT, "test/soldier rig");
         d.SetPvpInfo("rifle", "vest", nullptr);
         return Create<Enemy>(d, Record(50, "ghost"));
       },
       true, "rifle"},
      {"dog", [this]() -> BaseEnemy& { return Create<EnemyDog>(Definition(T::DOG, "test/soldier rig"), Record(50)); },
       false, nullptr},
      {"turret",
       [this]() -> BaseEnemy& { return Create<EnemyTurret>(Definition(T::TURRET_0, "test/soldier rig"), Record(50)); },
       false, nullptr},
      {"vehicle",
       [this]() -> BaseEnemy& { return Create<EnemyVehicle>(Definition(T::TANK_0, "test/soldier rig"), Record(50)); },
       false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    BaseEnemy& e = c.create();
    EXPECT_EQ(e.ModelBase() != nullptr, c.rig);
    EXPECT_EQ(e.WeaponEquipped.has_value(), c.weapon != nullptr);
    if (c.weapon) {
      EXPECT_EQ(e.WeaponEquipped->ID, c.weapon);
    }
    EXPECT_EQ(e.GetHealth()->MaxHealth(), 50);
  }
  // The PvP member's rig has no visual configuration to dress.
  EXPECT_FALSE(log.Contains("Enemy doesn't have visual configuration assigned"));
  // The member is made afresh because the loop cleared the log after its case. The vest plays no
  // part here: the soldier rig has no CharacterVisualConfiguration, so the equipping stops before
  // it looks up the armour.
  EnemyData d = Definition(T::ASSAULT, "test/soldier rig");
  d.SetPvpInfo("rifle", "vest", nullptr);
  Create<Enemy>(d, Record(50));
  EXPECT_TRUE(log.Contains("Enemy doesn't have visual configuration assigned", engine::LogLevel::Error));
}

// A PvP member wears the member's armour from the catalog, or the empty armour without one.
TEST_F(BaseEnemyTest, APvpMemberIsDressedInItsArmour) {
  GameObject& reference = engine.CreateObject("ReferenceRig");
  Part(reference, "Bip001", true);
  // One skinned mesh per outfit; the ArmorTorsoID of the items below names the mesh to take.
  for (const char* mesh : {"torso_empty", "torso_vest"}) {
    Part(reference, mesh, true).AddComponent<engine::SkinnedMeshRenderer>().sharedMesh = mesh;
  }
  auto& looks = engine.CreateObject("Looks").AddComponent<CharactersVisualConfigurationManager>();
  looks._originalRig = reference.ref();
  looks._materialForNewPart = std::make_shared<engine::Material>();
  ItemData empty;
  empty.Type = ItemData::ItemType::EQUIPMENT;
  empty.ID = BaseEnemy::kEmptyArmorId;
  empty.ArmorTorsoID = "torso_empty";
  looks._itemsToBeEquipped = {empty};
  looks.Init();
  ItemData vest = empty;
  vest.ID = "vest";
  vest.ArmorTorsoID = "torso_vest";
  PlayerItemsManager::Instance()->_catalogItems.push_back(vest);
  // Unlike the soldier rig, this one has a CharacterVisualConfiguration, so EquipBasedOnData goes
  // on to the armour instead of logging the error.
  engine.RegisterTemplate("test/pvp rig", [this](GameObject& o) {
    o.AddComponent<engine::Animator>();
    o.AddComponent<CharacterModelBase>();
    Part(o, "Bip001", true);
    auto& look = o.AddComponent<CharacterVisualConfiguration>();
    look._headPivot = Part(o, "Head Pivot", true).transform().ref();
    look._torsoPivot = Part(o, "Torso Pivot", true).transform().ref();
  });
  // The vest is in the catalog and gives torso_vest. lost_armor is not, so CatalogItem returns
  // none and kEmptyArmorId decides: torso_empty.
  const struct {
    const char* armor;
    const char* torso;
  } cases[] = {{"vest", "torso_vest(Clone)"}, {"lost_armor", "torso_empty(Clone)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.armor);
    EnemyData d = Definition(T::ASSAULT, "test/pvp rig");
    d.SetPvpInfo("rifle", c.armor, nullptr);
    Enemy& member = Create<Enemy>(d, Record(50, "ghost"));
    auto* look = member.ModelBase()->GetComponent<CharacterVisualConfiguration>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->CurrentTorso(), nullptr);
    EXPECT_EQ(look->CurrentTorso()->name(), c.torso);
    EXPECT_EQ(member.WeaponEquipped->ID, "rifle");
  }
  EXPECT_FALSE(log.Contains("visual configuration"));
}

// Puts the four kinds through the same blows: 49 of 50 leaves them alive, 1 more kills. Reviving
// the Health then clears the state of soldiers and dogs, while turrets and vehicles do not
// subscribe to OnRevive and stay dead.
TEST_F(BaseEnemyTest, DeathsAndRevivesByKind) {
  const struct {
    const char* what;
    std::function<BaseEnemy&()> create;
    bool revived;
    const char* deathLog;
  } cases[] = {
      {"soldier", [this]() -> BaseEnemy& { return Create<Enemy>(Definition(T::MELEE), Record(50)); }, true, nullptr},
      {"dog", [this]() -> BaseEnemy& { return Create<EnemyDog>(Definition(T::DOG), Record(50)); }, true,
       "Dog Enemy 'enemy_ge_x' deads"},
      {"turret", [this]() -> BaseEnemy& { return Create<EnemyTurret>(Definition(T::TURRET_0), Record(50)); }, false,
       nullptr},
      {"vehicle", [this]() -> BaseEnemy& { return Create<EnemyVehicle>(Definition(T::TANK_1), Record(50)); }, false,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    BaseEnemy& e = c.create();
    EXPECT_FALSE(e.IsDead());
    e.GetHealth()->TakeDamage(49, Kind::NORMAL);
    EXPECT_FALSE(e.IsDead());
    e.GetHealth()->TakeDamage(1, Kind::NORMAL);
    EXPECT_TRUE(e.IsDead());
    if (c.deathLog) {
      EXPECT_TRUE(log.Contains(c.deathLog));
    }
    e.GetHealth()->Revive(20);
    EXPECT_EQ(e.IsDead(), !c.revived);
    if (c.revived) {
      // Dies again after a revive.
      e.GetHealth()->TakeDamage(100, Kind::NORMAL);
      // This holds only if Revive cleared the latch as well; otherwise Dead would return early and
      // leave _isDead false.
      EXPECT_TRUE(e.IsDead());
    }
  }
}

TEST_F(BaseEnemyTest, ADogsReviveIsLoggedOnlyWhenItWasDown) {
  EnemyDog& dog = Create<EnemyDog>(Definition(T::DOG), Record(50));
  dog.GetHealth()->Revive(20);  // not dead: nothing
  // The dog's latch is not set yet, so its Revive returns before the log line.
  EXPECT_FALSE(log.Contains("was revived"));
  dog.GetHealth()->TakeDamage(50, Kind::NORMAL);
  dog.GetHealth()->Revive(20);
  EXPECT_TRUE(log.Contains("Dog Enemy 'enemy_ge_x' was revived"));
  EXPECT_FALSE(dog.IsDead());
}

// Soldiers subscribe to BattleEnd and dogs do not. The event sets the soldier's latch, so its Dead
// returns early although the damage takes all 50 points, while the dog dies as usual.
TEST_F(BaseEnemyTest, TheBattlesEndLatchesSoldiersOnly) {
  Enemy& soldier = Create<Enemy>(Definition(T::MELEE), Record(50), "soldier");
  EnemyDog& dog = Create<EnemyDog>(Definition(T::DOG), Record(50), "dog");
  GameEvents::BattleEnd.Invoke(true);
  EXPECT_TRUE(soldier.BattleHasEnded());
  soldier.GetHealth()->TakeDamage(50, Kind::NORMAL);
  dog.GetHealth()->TakeDamage(50, Kind::NORMAL);
  EXPECT_FALSE(soldier.IsDead());  // its death after the end is not marked
  EXPECT_TRUE(dog.IsDead());
}

// Effects and models are assigned after Create, which works because Dead reads these references at
// the moment of death. The apc lacks wreck and explosion and must get through Dead with both
// skipped.
TEST_F(BaseEnemyTest, DestroyedTurretsAndVehiclesShowIt) {
  EnemyTurret& turret = Create<EnemyTurret>(Definition(T::TURRET_0), Record(50), "turret");
  turret._explosionDeadVFX = turret.gameObject().AddComponent<engine::ParticleSystem>().refAs<engine::ParticleSystem>();
  EnemyVehicle& tank = Create<EnemyVehicle>(Definition(T::TANK_0), Record(50), "tank");
  tank._explosionDeadVFX = tank.gameObject().AddComponent<engine::ParticleSystem>().refAs<engine::ParticleSystem>();
  tank._vehicleModel = Part(tank.gameObject(), "hull", true).ref();
  tank._vehicleDestroyedModel = Part(tank.gameObject(), "wreck", false).ref();
  EnemyVehicle& apc = Create<EnemyVehicle>(Definition(T::VEHICLE), Record(50), "apc");
  apc._vehicleModel = Part(apc.gameObject(), "apc hull", true).ref();  // no wreck, no explosion

  for (BaseEnemy* e : std::vector<BaseEnemy*>{&turret, &tank, &apc}) e->Kill();
  EXPECT_EQ(turret._explosionDeadVFX->PlayCount(), 1);
  EXPECT_FALSE(turret._modelContainer->gameObject().activeSelf());
  EXPECT_EQ(tank._explosionDeadVFX->PlayCount(), 1);
  EXPECT_FALSE(tank._vehicleModel->activeSelf());
  EXPECT_TRUE(tank._vehicleDestroyedModel->activeSelf());
  EXPECT_FALSE(apc._vehicleModel->activeSelf());
  EXPECT_TRUE(apc.IsDead());
}

// Kill deals MaxHealth as damage and the stimulant takes its share off: with 0.25, 100 becomes 75,
// so 25 is left and OnDead does not fire. With 0 the full 100 lands and OnDead fires once.
TEST_F(BaseEnemyTest, KillDealsTheMaximumAsOneNormalHit) {
  const struct {
    float stimulant;
    float left;
    int deaths;
  } cases[] = {{0, 0, 1}, {0.25f, 25, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stimulant);
    Enemy& e = Create<Enemy>(Definition(T::MELEE), Record(100));
    Health& health = *e.GetHealth();
    health.set_StimulantEffect(c.stimulant);
    int deaths = 0;
    std::vector<Kind> kinds;
    health.OnDead.Add(this, [&] { ++deaths; });
    health.OnTakeDamage.Add(this, [&](float, Kind k) { kinds.push_back(k); });
    e.Kill();
    EXPECT_EQ(health.CurrentHealth(), c.left);
    EXPECT_EQ(deaths, c.deaths);
    EXPECT_EQ(kinds, std::vector<Kind>{Kind::NORMAL});
    // The handlers hold references to this pass's deaths and kinds, and the enemy stays in the
    // engine, so they must come off before both variables go out of scope.
    health.OnDead.RemoveAll(this);
    health.OnTakeDamage.RemoveAll(this);
  }
}

// Three things decide: the enemy must be enabled when Update sees the death, a clip must be named,
// and the effects switch must not be off.
TEST_F(BaseEnemyTest, TheDeathSoundPlaysOnceWhileEnabledAndAsTheSettingsAllow) {
  enum class Popup { None, On, Off };
  const struct {
    const char* what;
    Popup popup;
    bool enabled;
    const char* clip;
    int plays;
  } cases[] = {
      {"no pop-up", Popup::None, true, "death_x", 1},
      {"effects on", Popup::On, true, "death_x", 1},
      {"effects off", Popup::Off, true, "death_x", 0},
      {"dead while disabled", Popup::None, false, "death_x", 0},
      {"no death sound", Popup::None, true, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    audio->ClearPlayed();
    if (c.popup == Popup::None) {
      SoundFxManager::settingsSfx = nullptr;
    } else {
      const bool on = c.popup == Popup::On;
      SoundFxManager::settingsSfx = [on] { return std::optional<bool>(on); };
    }
    EnemyData d = Definition(T::MELEE);
    d.DeathSFX = c.clip;
    // The object's name becomes the audio source's name, and each case has its own, so the count
    // below leaves out enemies of earlier cases.
    Enemy& e = Create<Enemy>(d, Record(10), std::string("sound ") + c.what);
    // Create ended with Enabled(false), so the case's choice is made here, before the frames run.
    e.Enabled(c.enabled);
    e.Kill();
    // One frame is enough to play the sound; with three, a sound repeated by Update would show as
    // a count above 1.
    engine.StepFrames(3, 1.0 / 60);
    int plays = 0;
    for (const auto& p : audio->played()) plays += p.source == e.gameObject().name() && p.clip == "death_x";
    EXPECT_EQ(plays, c.plays);
    // True in all five cases: an enabled enemy is switched off by the Update that sees it dead,
    // muted or not, and the disabled one was not switched on.
    EXPECT_FALSE(e.IsEnabled());
  }
}

// Both templates are woken by Instantiate, without the battle's calls. The dog without Health logs
// the error and stops; the soldier finds a UID and a model in its Data, so waking builds the rig
// and starts Idle.
TEST_F(BaseEnemyTest, WakingFindsItsPartsAndBuildsATemplatesModel) {
  engine.RegisterTemplate("test/no health", [](GameObject& o) { o.AddComponent<EnemyDog>(); });
  engine.RegisterTemplate("test/set soldier", [](GameObject& o) {
    o.AddComponent<Health>();
    auto& soldier = o.AddComponent<Enemy>();
    soldier.Data = Definition(T::MELEE, "test/soldier rig");
  });
  ASSERT_NE(engine.Instantiate("test/no health"), nullptr);
  EXPECT_TRUE(log.Contains("ERROR: Enemy without <i>Health</i> component assigned!", engine::LogLevel::Error));
  GameObject* o = engine.Instantiate("test/set soldier");
  ASSERT_NE(o, nullptr);
  Enemy& soldier = *o->GetComponent<Enemy>();
  ASSERT_NE(soldier.ModelBase(), nullptr);
  EXPECT_EQ(soldier.ModelBase()->gameObject().parent(), o);  // no container: the object
  ASSERT_NE(soldier.Animator(), nullptr);
  EXPECT_EQ(soldier.Animator()->CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace burrow
