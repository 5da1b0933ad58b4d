/*
 * Stages the intro's fight and draws the header above it. BuildShowoffBattle sets up a camera, two
 * containers and a BattleTester filled with squad, raiders and spawn points, then adds an overlay
 * with the HUD component. The HUD takes both sides' hit points from BattleTester's static events;
 * once the manager reports the end of the battle or the units' death, it sums the squad from the
 * explorers' own Health instead. Its stage line is worked out anew in each LateUpdate from the
 * number on screen and the flags of the manager and the battle. While it exists, the HUD also
 * keeps a visible start screen's canvas switched off.
 */
#include "app/ShowoffBattleScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BattleScreens.h"
#include "app/CharacterLooks.h"
#include "backend/records/EnemyTypes.h"
#include "battle/showoff/BattleTester.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "dwellers/CharacterAnimatorManager.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "ui/ShowoffManager.h"
#include "ui/StartScreens.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kSquadColor{0.35f, 0.85f, 0.45f, 1};
constexpr Color kEnemyColor{0.9f, 0.3f, 0.25f, 1};
constexpr Color kRowColor{0.12f, 0.13f, 0.17f, 0.92f};
// The camera, both containers and the return point are all placed from this point, so moving it
// moves the whole stage together.
constexpr engine::Vector3 kField{0, 0, 500};

// One side's summed hit points as a number and a fill.
struct SideRow {
  engine::Ref<Text> label;
  engine::Ref<Image> fill;
  std::string name;
  int initial = 0;
  // Empty until the first value is drawn. That differs from 0: an empty value does not compare
  // equal to 0, so the squad does not count as down before its health has been reported.
  std::optional<int> shown;

  // The bar is the value's share of the initial sum, so 150 of 300 fills half. While the initial
  // sum is still 0 the bar stays empty, which avoids a division by zero; the initial sum therefore
  // has to arrive before the first update.
  void Show(int value) {
    shown = value;
    if (label) label->text = name + "  " + std::to_string(value);
    if (fill) fill->set_fillAmount(initial > 0 ? static_cast<float>(value) / static_cast<float>(initial) : 0.0f);
  }
};

// Above the staged fight: both sides' hit points and the stage of the story.
class ShowoffBattleHUD : public engine::Component {
 public:
  SideRow _squad;
  SideRow _enemies;
  engine::Ref<Text> _txtStage;
  engine::Ref<ShowoffManager> _manager;
  engine::Ref<BattleTester> _battle;

 protected:
  void Awake() override {
    // The events are static and outlive this component, and the handlers capture a bare this. Each
    // registration needs its RemoveAll in OnDestroy, or a later fight would call into a destroyed
    // HUD.
    BattleTester::OnExplorerTeamInitialHealth.Add(this, [this](int value) { _squad.initial = value; });
    BattleTester::OnEnemyInitialHealth.Add(this, [this](int value) { _enemies.initial = value; });
    BattleTester::OnUpdateExplorerTeamHealth.Add(this, [this](int value) { _squad.Show(value); });
    BattleTester::OnUpdateEnemiesHealth.Add(this, [this](int value) { _enemies.Show(value); });
    BattleTester::OnBattleEnd.Add(this, [this](bool won) { _won = won; });
  }
  // The start screen waits under the intro; its backdrop would hide the field.
  void Start() override {
    StartScreen* start = engine().FindObjectOfType<StartScreen>();
    // With no start screen, or one that is not showing, nothing is remembered and OnDestroy has
    // nothing to restore. A canvas that was not hidden here is therefore not switched on at the
    // end.
    if (!start || !start->shown()) return;
    start->_canvas->set_enabled(false);
    _hiddenStart = start->_canvas;
  }
  void OnDestroy() override {
    // The canvas may have been destroyed in the meantime, so the reference is resolved again
    // before use.
    if (engine::ui::Canvas* canvas = _hiddenStart.get()) canvas->set_enabled(true);
    BattleTester::OnExplorerTeamInitialHealth.RemoveAll(this);
    BattleTester::OnEnemyInitialHealth.RemoveAll(this);
    BattleTester::OnUpdateExplorerTeamHealth.RemoveAll(this);
    BattleTester::OnUpdateEnemiesHealth.RemoveAll(this);
    BattleTester::OnBattleEnd.RemoveAll(this);
  }
  void LateUpdate() override {
    // The fight stops reporting once it is decided; the bombing after it still kills.
    if (_manager && (_manager->BattleEnds() || _manager->UnitsDied())) {
      // Each explorer is clamped at 0 before adding, so damage beyond death does not eat into
      // another's health: 40 and -15 give 40, not 25. Explorers that are gone or have no Health
      // add nothing.
      float sum = 0;
      for (const auto& explorer : _manager->Explorers()) {
        const Health* health = explorer ? explorer->GetComponent<Health>() : nullptr;
        if (health) sum += std::max(0.0f, health->CurrentHealth());
      }
      // Rounded up so that a last 0.4 points still shows as 1. The display reaches 0 only when
      // nobody has health left, and the stage line relies on that.
      const int value = static_cast<int>(std::ceil(sum));
      // The text is rebuilt only on a change. An empty value also counts as different, so the
      // first sum is drawn.
      if (_squad.shown != value) _squad.Show(value);
    }
    if (_txtStage) _txtStage->text = Stage();
  }

 private:
  // Read from the rows as drawn, so the header never contradicts them.
  std::string Stage() const {
    const bool squadDown = _squad.shown == 0;
    // The tests run from the latest stage of the story to the earliest and the first match wins.
    // The loss comes before the run for the shelter because both conditions can hold at once, and
    // the run would then hide it.
    if (squadDown && _manager && _manager->UnitsDied()) return "The squad is lost";
    if (_manager && _manager->BattleEnds()) return "Run for the shelter!";
    if (squadDown && _won && !*_won) return "The squad has fallen";
    if (_battle && _battle->BattleDecided()) return "The raiders are beaten";
    if (_battle && _battle->BattleStarted()) return "Fight!";
    return "Raiders at the gate";
  }
  std::optional<bool> _won;
  engine::Ref<engine::ui::Canvas> _hiddenStart;
};

// Makes one side's bar in the strip from 92 to 97 percent of the parent's height; from and to are
// its left and right edges. The fill is made before the label so that the number draws on top of
// it.
SideRow Row(engine::GameObject& parent, const std::string& name, float from, float to, Color color) {
  engine::GameObject& row = Span(Child(parent, name), from, to, 0.92f, 0.97f);
  Image& back = row.AddComponent<Image>();
  back.color = kRowColor;
  back.raycastTarget = false;
  Image& fill = Span(Child(row, "Fill"), 0, 1, 0, 1).AddComponent<Image>();
  fill.type = Image::Type::Filled;
  fill.color = color;
  fill.raycastTarget = false;
  Text& label = Label(row, "Amount", name);
  Rect(label.gameObject()).Stretch();
  label.fontSize = 24;
  label.raycastTarget = false;
  return {label.refAs<Text>(), fill.refAs<Image>(), name, 0, std::nullopt};
}

// The uid is written both to the unit and to its base data, so that either can be used to find it.
// Apart from uid, name and health, the dwellers made here are alike; what sets them apart in the
// fight is their gear.
std::shared_ptr<UnitInfoData> Dweller(const std::string& uid, const std::string& name, int health) {
  auto dweller = std::make_shared<UnitInfoData>();
  dweller->UID = uid;
  dweller->BaseData.UID = uid;
  dweller->BaseData.Name = name;
  dweller->BaseData.InitialHealth = health;
  dweller->BaseData.InitialDamage = 8;
  dweller->BaseData.initialSkillPower = 1;
  dweller->BaseData.InitialFireRate = 1000;
  dweller->BaseData.InitialRadiusDetection = 50;
  dweller->BaseData.InitialRadiusAttack = 1.5f;
  dweller->BaseData.BattleSpeedMovement = 4;
  dweller->TrainingLevel = 1;
  dweller->IsUnlocked = true;
  return dweller;
}

ItemData Weapon(const std::string& name, ItemData::WeaponType type, ItemData::AttackRange range, int damage,
                int fireRateMs, float radius) {
  ItemData item;
  item.Type = ItemData::ItemType::WEAPON;
  item.TypeWeapon = type;
  item.Name = name;
  item.Range = range;
  item.TypeDamage = ItemData::DamageType::PHYSICAL;
  item.Damage = damage;
  item.FireRate = fireRateMs;
  item.RadiusAttack = radius;
  return item;
}

ItemData Outfit(const std::string& name, float defense) {
  ItemData item;
  item.Type = ItemData::ItemType::EQUIPMENT;
  item.Name = name;
  item.TypeCloth = ItemData::ClothType::MELEE;
  item.Defense = defense;
  return item;
}

// A raider's strength is given as dps, not as damage per hit. The detection radius of 50 is far
// wider than the stage, where the spawn points lie at most 20 units apart in depth.
titledata::LocalPointEnemy Raider(const std::string& uid, int hp, float dps, float radiusAttack, float scale) {
  titledata::LocalPointEnemy raider;
  raider.uid = uid;
  raider.faction = "GE";
  raider.scale = scale;
  raider.hp = hp;
  raider.dps = dps;
  raider.skillPower = 1;
  raider.moveSpeed = 3;
  raider.radiusAttack = radiusAttack;
  raider.radiusDetection = 50;
  raider.unarmedFireRate = 1000;
  return raider;
}

}  // namespace

void BuildShowoffBattle(engine::Engine& engine, ShowoffManager& manager) {
  // The battle templates may already be registered by another scene's setup, so they are
  // registered only if the explorer's is absent.
  if (!engine.HasTemplate(kExplorerTemplate)) RegisterBattleTemplates(engine);

  // The battle scene's view of its field, which lies away from the shelter's rooms.
  engine::GameObject& cameraObject = engine.CreateObject("Showoff Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  // The camera stands 16 up and 16 back and looks down by 42 degrees. Its centre line meets the
  // ground 16 / tan(42), about 17.8 units ahead, which is 1.8 past the middle of the field,
  // between the two sides.
  cameraObject.transform().localPosition = kField + engine::Vector3{0, 16, -16};
  cameraObject.transform().localRotation = engine::Quaternion::Euler(42, 0, 0);
  camera.fieldOfView = 50;
  camera.isMainCamera = true;
  manager._mainCamera = camera.refAs<engine::Camera>();

  engine::GameObject& root = engine.CreateObject("BattleTester");
  engine::GameObject& explorers = engine.CreateObject("Explorers");
  engine::GameObject& enemies = engine.CreateObject("Enemies");
  explorers.transform().localPosition = kField;
  enemies.transform().localPosition = kField;
  // Ten units towards the camera from the middle, just behind the squad's running start at -8 and
  // -9.
  manager._zizerizReturnPoint = kField + engine::Vector3{0, 0, -10};
  auto& battle = root.AddComponent<BattleTester>();
  battle._isShowoff = true;
  battle._camera = camera.refAs<engine::Camera>();
  battle._explorersContainer = explorers.transform().ref();
  battle._enemiesContainer = enemies.transform().ref();
  battle._explorerPrefab = kExplorerTemplate;
  battle._enemyPrefabs = {{enemy::EnemyType::NONE, kEnemyTemplate}};
  // The squad stands at negative z and the raiders at positive z, so the raiders are turned half
  // round to face it.
  battle._enemyRotation = 180;
  battle._startRunningDuration = 1.5f;
  battle._delayBeforeBattleStart = 0.5f;

  using W = ItemData::WeaponType;
  using R = ItemData::AttackRange;
  battle._units = {
      {Dweller("showoff_explorer_0", "Ana", 100), Weapon("Rifle", W::RIFLE, R::LONG_RANGE, 12, 500, 6),
       Outfit("Vest", 20)},
      {Dweller("showoff_explorer_1", "Bo", 100), Weapon("Knife", W::KNIFE, R::MELEE, 15, 600, 1.5f), std::nullopt},
      {Dweller("showoff_explorer_2", "Cy", 100), Weapon("Revolver", W::REVOLVER, R::LONG_RANGE, 10, 500, 5),
       std::nullopt},
  };
  // Dressed as the roster's dwellers: the model rig, whose animator the fight needs.
  if (!engine.HasTemplate(kCharacterModelTemplate)) RegisterCharacterModel(engine);
  // The list shares the units' data through shared pointers, so what DressDefinitions changes in
  // it also holds for battle._units.
  std::vector<std::shared_ptr<UnitInfoData>> squad;
  for (const BattleTester::UnitBattleTesting& unit : battle._units) squad.push_back(unit.Data);
  DressDefinitions(squad);
  battle._animatorManager = CharacterAnimatorManager::Instance();
  // The outer two run from -9 to -3 and the middle one from -8 to -1.5. Each list has one point
  // for each of the three units; a fourth unit would need a point in both.
  battle._explorerTeamStartRunningSpawnPoints = {{-2, 0, -9}, {0, 0, -8}, {2, 0, -9}};
  battle._explorerTeamSpawnPoints = {{-2, 0, -3}, {0, 0, -1.5f}, {2, 0, -3}};
  // The rifle has damage 0; the strength of the raider who carries it stands in its dps of 5.
  ItemData rifle = Weapon("Rifle", W::RIFLE, R::LONG_RANGE, 0, 800, 7);
  battle._enemiesOnBattle = {
      {Raider("enemy_ge_melee", 60, 6, 1.5f, 1), std::nullopt},
      {Raider("enemy_ge_assault", 50, 5, 7, 0), rifle},
      {Raider("enemy_ge_melee", 60, 6, 1.5f, 1), std::nullopt},
  };
  battle._enemyStartRunningSpawnPoints = {{-2, 0, 9}, {0, 0, 11}, {2, 0, 9}};
  // The rifleman is the middle entry, at 5.5, behind the two melee raiders at 2.5. From there the
  // squad's front point at -1.5 is exactly 7 units away, which is his attack radius.
  battle._enemySpawnPoints = {{-1.5f, 0, 2.5f}, {0, 0, 5.5f}, {1.5f, 0, 2.5f}};
  battle._enemyFixedSpawnPoints = {{-4, 0, 5}, {4, 0, 5}};

  // The sums along the top, the stage under them; no backdrop, so the field shows.
  engine::GameObject& stage = Overlay(engine, "ShowoffStage", 840);
  Text& title = Label(stage, "Stage");
  Span(title.gameObject(), 0.05f, 0.95f, 0.84f, 0.9f);
  title.fontSize = 40;
  title.raycastTarget = false;
  auto& hud = stage.AddComponent<ShowoffBattleHUD>();
  // This replaces the whole SideRow, its initial sum included. The rows therefore have to be in
  // place before the battle reports its first health, or that sum would be lost.
  hud._squad = Row(stage, "Squad", 0.04f, 0.46f, kSquadColor);
  hud._enemies = Row(stage, "Raiders", 0.54f, 0.96f, kEnemyColor);
  hud._txtStage = title.refAs<Text>();
  hud._manager = manager.refAs<ShowoffManager>();
  hud._battle = battle.refAs<BattleTester>();
}

}  // namespace burrow
