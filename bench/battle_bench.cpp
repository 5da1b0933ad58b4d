// The late-game squad (its three barracks dwellers, as equipped) against the six enemies of
// "local_point_8_5", fought headless in an arena without a scene at 1/60 s a frame until one
// side falls. The sides start 8 apart, within both sides' sight of 10. Reports microseconds
// per frame and nanoseconds per unit-frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/TitleDataRecordsGame.h"
#include "backend/records/TitleDataRecordsWorld.h"
#include "battle/BaseEnemy.h"
#include "battle/EnemyAttackController.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterAttackController.h"
#include "dwellers/FieldOfView.h"
#include "dwellers/Health.h"
#include "engine/Animator.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"

namespace {

using burrow::ItemData;
using nlohmann::json;

// A file that can't be opened gives an empty string, which nlohmann's parse refuses with an
// exception.
std::string Read(const std::string& relative) {
  std::ifstream in(std::string(BURROW_DATA_DIR) + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A catalog template as the battle reads it.
std::optional<ItemData> CatalogItem(const json& catalog, const std::string& id) {
  for (const json& entry : catalog) {
    if (entry.value("itemId", "") != id) continue;
    // customData is JSON text held in a string, so it is parsed a second time. An entry without it
    // counts as an empty object, and the fields below take their defaults.
    const json data = json::parse(entry.value("customData", "{}"));
    ItemData item;
    item.ID = id;
    const bool weapon = entry.value("itemClass", "") == "weapon";
    item.Type = weapon ? ItemData::ItemType::WEAPON : ItemData::ItemType::EQUIPMENT;
    item.Damage = data.value("damage", 0);
    item.ChemicalDamage = data.value("chemicalDamage", 0);
    item.ChemicalKnowledgeFactor = data.value("chemicalKnowledgeFactor", 0.0f);
    item.FireRate = data.value("fire_rate", 0);
    item.RadiusAttack = data.value("radius_attack_detection", 0.0f);
    item.TypeWeapon = static_cast<ItemData::WeaponType>(data.value("weapon_type", 0));
    const std::string kind = data.value("damageType", "");
    // Only weapons carry a damage type: "chemical" gives CHEMICAL, while another word or none
    // gives PHYSICAL.
    item.TypeDamage = !weapon              ? ItemData::DamageType::NONE
                      : kind == "chemical" ? ItemData::DamageType::CHEMICAL
                                           : ItemData::DamageType::PHYSICAL;
    item.Defense = data.value("defense", 0.0f);
    for (const json& stat : data.value("stats", json::array())) {
      item.Stats.push_back({stat.value("type", ""), stat.value("value", 0)});
    }
    for (const json& skill : data.value("skills", json::array())) {
      item.Skills.push_back(engine::json::Parse<burrow::catalog::Skill>(skill.dump()));
    }
    return item;
  }
  return std::nullopt;
}

// What a fight is built from. It is loaded once before the benchmark loop, and each iteration
// makes new units from it.
struct Squad {
  struct Member {
    std::shared_ptr<burrow::UnitInfoData> info;
    std::optional<ItemData> weapon, cloth;
  };
  std::vector<Member> members;
  std::vector<burrow::DwellerTrainingSettingsData::TrainingSetting> table;
  struct Enemy {
    burrow::titledata::LocalPointEnemy point;
    burrow::enemy::EnemyType type = burrow::enemy::EnemyType::NONE;
    std::optional<ItemData> weapon;
  };
  std::vector<Enemy> enemies;
};

// Joins the saved profile with the catalog and title data. The barracks' list picks the dwellers,
// their equipment is resolved to catalog templates, and one local point supplies the enemies.
Squad LoadLateGame() {
  Squad squad;
  const json catalog = json::parse(Read("catalogs/Items.json"));
  const auto dwellers = engine::json::Parse<burrow::titledata::Dwellers>(Read("title-data/dwellers.json"));
  for (const auto& row : dwellers.trainingData) {
    squad.table.push_back({row.uid, row.duration, row.rushCost, row.newInitialMaxHealth, row.newInitialDPS,
                           row.skillPower, row.power});
  }
  const json state = json::parse(Read("profiles/late-game.json"))["state"];
  std::vector<std::string> barracks;
  for (const json& module : state["zizerizProgressData"]["modules"]) {
    if (module.value("settingsDataUID", "") != "zizeriz_module_barracks") continue;
    for (const json& uid : module["dwellersInside"]) barracks.push_back(uid.get<std::string>());
    // Only the first barracks module in the profile counts.
    break;
  }
  // Goes from instance to template in two steps: the profile's items turn an instance id into a
  // catalog id, and the catalog gives the template. An empty or unknown id gives no item.
  auto itemOf = [&](const std::string& instance) -> std::optional<ItemData> {
    if (instance.empty()) return std::nullopt;
    for (const json& item : state["items"]) {
      if (item.value("instanceId", "") == instance) return CatalogItem(catalog, item.value("id", ""));
    }
    return std::nullopt;
  };
  for (const json& d : state["playerDwellersData"]["dwellers"]) {
    const std::string uid = d.value("uid", "");
    // Members therefore come in the order of the profile's dwellers, not in that of the barracks'
    // list.
    if (std::find(barracks.begin(), barracks.end(), uid) == barracks.end()) continue;
    auto info = std::make_shared<burrow::UnitInfoData>();
    info->UID = uid;
    info->Health = d.value("health", 0);
    info->MaxHealth = d.value("maxHealth", 0);
    info->TrainingLevel = d.value("trainingLevel", 0);
    for (const auto& base : dwellers.dwellers) {
      if (base.uid != d.value("baseData", "")) continue;
      info->BaseData.InitialHealth = base.initialHealth;
      info->BaseData.InitialDamage = base.initialDamage;
      info->BaseData.initialSkillPower = base.initialSkillPower;
      info->BaseData.InitialFireRate = base.initialFireRate;
      info->BaseData.InitialRadiusDetection = base.initialRadiusDetection;
      info->BaseData.InitialRadiusAttack = base.initialRadiusAttack;
      info->BaseData.BattleSpeedMovement = base.battleSpeedMovement;
    }
    squad.members.push_back({info, itemOf(d.value("weaponEquippedUID", "")), itemOf(d.value("clothEquippedUID", ""))});
  }
  // Goes into shared title data, not into the squad, so it stays set after this function returns.
  burrow::TitleData::enemyData = engine::json::Parse<burrow::titledata::EnemyData>(Read("title-data/enemies.json"));
  const auto locations = engine::json::Parse<burrow::titledata::GlobalLocations>(Read("title-data/globalLocations.json"));
  for (const auto& location : locations.globalLocations) {
    for (const auto& point : location.localPoints) {
      // The search doesn't stop at a match, so a second point with this uid would add its enemies
      // too; the benchmark's check for six would then refuse the squad.
      if (point.uid != "local_point_8_5") continue;
      for (const auto& factored : point.enemies) {
        Squad::Enemy e;
        e.point = factored.GetFactoredLocalPointEnemy();
        e.type = factored.GetFactoredEnemyConfig().GetEnemyType();
        // An enemy's weapon is already a catalog id, so it needs no lookup through the profile's
        // items.
        e.weapon = CatalogItem(catalog, e.point.weapon);
        squad.enemies.push_back(std::move(e));
      }
    }
  }
  return squad;
}

// Makes the parts both sides share. The callers pass mirrored layers, so that each side's field of
// view targets the other, and add the attack controllers themselves.
engine::GameObject& Unit(engine::Engine& e, const std::string& name, const char* layer, const char* sees,
                         engine::Vector3 at) {
  engine::GameObject& o = e.CreateObject(name);
  o.set_layer(engine::LayerMask::NameToLayer(layer));
  o.transform().localPosition = at;
  o.AddComponent<engine::SphereCollider>().radius = 0.5f;
  o.AddComponent<burrow::Health>();
  auto& fov = o.AddComponent<burrow::FieldOfView>();
  fov._targetMask = engine::LayerMask::GetMask({sees});
  fov._obstacleMask = engine::LayerMask::GetMask({"Obstacle"});
  return o;
}

// An empty side doesn't stand, so a fight with one would end before its first frame.
bool Standing(const std::vector<burrow::Health*>& side) {
  for (const burrow::Health* h : side) {
    if (h->CurrentHealth() > 0) return true;
  }
  return false;
}

// Runs one whole fight per iteration, with building and tearing down outside the timing. A
// stopwatch of its own adds up the stepping time, from which the per-frame figures come, since
// fights are timed whole by the library.
void BM_LateGameSquadAgainstCommandBunker(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  const Squad squad = LoadLateGame();
  // Another head count would measure a different fight. The log sink is restored on this way out
  // as well.
  if (squad.members.size() != 3 || squad.enemies.size() != 6) {
    state.SkipWithError("the late-game squad or the point's enemies were not found");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  // Seconds and frames add up over all the iterations; the other values here are overwritten by
  // each fight.
  double seconds = 0;
  int64_t frames = 0;
  int units = 0;
  bool won = false;
  int enemiesDown = 0;
  float enemyHpLeft = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The same seed before each fight starts its draws from the same point, so iterations are
    // comparable.
    burrow::CombatUnit::Random().InitState(1);
    auto e = std::make_unique<engine::Engine>(std::make_shared<engine::ManualClock>());
    std::vector<burrow::Health*> explorers, enemies;
    float x = -4;
    for (const Squad::Member& m : squad.members) {
      // x moves before it is used: the three explorers stand at -2, 0 and 2.
      engine::GameObject& o = Unit(*e, m.info->UID, "PlayerBattleUnit", "EnemyUnit", {x += 2, 0, 0});
      auto& c = o.AddComponent<burrow::CharacterAttackController>();
      // A copy, because the squad holds its info by shared pointer: what one fight changed in it
      // would otherwise carry into the next.
      c._unitInfo = std::make_shared<burrow::UnitInfoData>(*m.info);
      c._weapon = m.weapon;
      c._cloth = m.cloth;
      c._fighterTable = squad.table;
      c.Init(1, true);
      // Explorers start with the health saved in the profile, which may be below their maximum.
      o.GetComponent<burrow::Health>()->SetInitialHealth(static_cast<float>(m.info->Health),
                                                         static_cast<float>(m.info->MaxHealth));
      c.Enabled(true);
      explorers.push_back(o.GetComponent<burrow::Health>());
    }
    x = -7.5f;
    for (const Squad::Enemy& en : squad.enemies) {
      // Steps before use as above: the six enemies stand at -5, -2.5, 0, 2.5, 5 and 7.5, all at
      // depth 8.
      engine::GameObject& o = Unit(*e, en.point.uid, "EnemyUnit", "PlayerBattleUnit", {x += 2.5f, 0, 8});
      // Half a turn about the vertical axis, so they face the opposite way to the unturned
      // explorers.
      o.transform().set_eulerAngles({0, 180, 0});
      o.AddComponent<engine::Animator>();
      // The point's hit points serve as both current and maximum health, so enemies start unhurt.
      o.GetComponent<burrow::Health>()->SetInitialHealth(static_cast<float>(en.point.hp),
                                                         static_cast<float>(en.point.hp));
      auto& base = o.AddComponent<burrow::BaseEnemy>();
      base.Data.UID = en.point.uid;
      base.Data.Type = en.type;
      base._type = en.type;
      base.Data.Faction = burrow::enemy::EnemyFaction::GE;
      base.LocalPointEnemyData = en.point;
      base.WeaponEquipped = en.weapon;
      burrow::EnemyAttackController* c = nullptr;
      using T = burrow::enemy::EnemyType;
      // Five vehicle types share the tank controller, and a type not named here gets the plain
      // one. The base pointer lets one Init and Enabled below serve them all.
      switch (en.type) {
        case T::DOG: c = &o.AddComponent<burrow::EnemyAttackControllerDog>(); break;
        case T::TURRET_0: c = &o.AddComponent<burrow::EnemyAttackControllerTurret>(); break;
        case T::TANK_0:
        case T::TANK_0_GE:
        case T::TANK_1:
        case T::VEHICLE:
        case T::PUMA: c = &o.AddComponent<burrow::EnemyAttackControllerTank>(); break;
        case T::ASSAULT: c = &o.AddComponent<burrow::EnemyAttackControllerAssault>(); break;
        default: c = &o.AddComponent<burrow::EnemyAttackController>(); break;
      }
      c->Init(1);
      c->Enabled(true);
      enemies.push_back(o.GetComponent<burrow::Health>());
    }
    units = static_cast<int>(explorers.size() + enemies.size());
    state.ResumeTiming();
    // Started after ResumeTiming, so the cost of pausing and resuming stays out of the per-frame
    // figures.
    const auto start = std::chrono::steady_clock::now();
    int64_t n = 0;
    // The limit is 36000 frames, ten minutes of game time, so that a fight neither side can finish
    // still ends.
    while (Standing(explorers) && Standing(enemies) && n < 60 * 600) {
      e->Step(1.0 / 60);
      ++n;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += n;
    // Read before the engine is reset, since the Health objects belong to it.
    won = Standing(explorers);
    enemiesDown = 0;
    enemyHpLeft = 0;
    for (const burrow::Health* h : enemies) {
      enemiesDown += h->CurrentHealth() <= 0;
      enemyHpLeft += h->CurrentHealth();
    }
    state.PauseTiming();
    // Destroys the units in paused time. The pointers in both lists dangle from here on and must
    // not be read.
    e.reset();
    state.ResumeTiming();
  }
  engine::Log::SetSink(std::move(previousSink));
  // Total time over total frames, so longer fights weigh more. For example, 2 s over 40000 frames
  // gives 50000 ns, reported as 50 us per frame.
  const double perFrameNs = seconds * 1e9 / static_cast<double>(frames);
  state.counters["frames_per_fight"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = perFrameNs / 1000;
  // Divides by all nine units, the fallen included: 50000 ns a frame would give about 5556 ns.
  state.counters["ns_per_unit_frame"] = perFrameNs / units;
  state.counters["squad_won"] = won ? 1 : 0;
  // How far the last fight got: the enemies down and the hit points they kept.
  state.counters["enemies_down"] = enemiesDown;
  state.counters["enemy_hp_left"] = enemyHpLeft;
}
BENCHMARK(BM_LateGameSquadAgainstCommandBunker)->Unit(benchmark::kMillisecond);

}  // namespace
