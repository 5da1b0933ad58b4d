#include "app/BattleScreens.h"

#include <string>
#include <type_traits>

#include "backend/records/EnemyTypes.h"
#include "battle/BaseEnemy.h"
#include "battle/BattleManager.h"
#include "battle/BattleScenery.h"
#include "battle/powerups/PowerUpsBattle.h"
#include "battle/units/BattleUnitHUDs.h"
#include "battle/units/PowerUpParticles.h"
#include "battle/units/VFXCharacter.h"
#include "core/VisualBehaviours.h"
#include "core/PopupLayout.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/Health.h"
#include "dwellers/SkillsParticles.h"
#include "engine/Effects.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {

namespace {

using engine::Color;

constexpr Color kExplorerBox{0.3f, 0.55f, 0.85f, 1};
constexpr Color kEnemyBox{0.75f, 0.3f, 0.25f, 1};
constexpr Color kBarBack{0.1f, 0.1f, 0.12f, 0.9f};
constexpr Color kExplorerFill{0.3f, 0.85f, 0.4f, 1};
constexpr Color kEnemyFill{0.95f, 0.35f, 0.25f, 1};
// A unit's box: narrower than its neighbours' spacing in the formations, so that none covers another.
constexpr float kBoxHeight = 1.6f;
constexpr float kBoxWidth = 1.1f;
constexpr float kBoxDepth = 0.6f;

// A power-up's feedback over the unit: a tag above its bar, shown while the effect holds.
engine::Ref<engine::GameObject> Feedback(engine::GameObject& canvas, const char* text, int row, Color color) {
  engine::ui::Text& tag = layout::Label(canvas, text, text);
  engine::ui::RectTransform& rt = layout::Rect(tag.gameObject());
  // Texts start at their rect's left: the rect is about the word's width, centred on the bar
  // (120 wide), so that the word stands over the unit at its full size.
  tag.fontSize = 28;
  const float width = 0.62f * static_cast<float>(tag.fontSize) * static_cast<float>(std::string(text).size()) / 120;
  rt.anchorMin = {0.5f - width / 2, 1.15f + 1.5f * static_cast<float>(row)};
  rt.anchorMax = {0.5f + width / 2 + 0.1f, 2.6f + 1.5f * static_cast<float>(row)};
  rt.sizeDelta = {0, 0};
  tag.color = color;
  tag.raycastTarget = false;
  tag.gameObject().SetActive(false);
  return tag.gameObject().ref();
}

// A bar over the unit on a world-space canvas that faces the battle camera; shown while
// the unit is hurt.
template <class Hud>
engine::GameObject& HealthBar(engine::GameObject& unit, Color fillColor) {
  engine::GameObject& o = unit.engine().CreateObject("HP Canvas");
  o.SetParent(&unit);
  o.transform().localPosition = {0, kBoxHeight * 0.5f + 0.45f, 0};
  auto& rect = o.AddComponent<engine::ui::RectTransform>();
  rect.sizeDelta = {120, 22};
  auto& canvas = o.AddComponent<engine::ui::Canvas>();
  canvas.renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  canvas.pixelsPerUnit = 100;
  o.AddComponent<BillboardBehavior>()._back = {0, 0, 1};  // read from the side it faces away from
  engine::GameObject& bar = layout::Child(o, "Bar");
  layout::Rect(bar).Stretch();
  auto& back = bar.AddComponent<engine::ui::Image>();
  back.color = kBarBack;
  back.raycastTarget = false;
  engine::GameObject& fill = layout::Child(bar, "Fill");
  layout::Rect(fill).Stretch();
  auto& image = fill.AddComponent<engine::ui::Image>();
  image.color = fillColor;
  image.type = engine::ui::Image::Type::Filled;
  image.raycastTarget = false;
  engine::ui::Text& value = layout::Label(bar, "Value");
  layout::Rect(value.gameObject()).Stretch();
  value.fontSize = 16;
  value.raycastTarget = false;
  auto& hud = o.AddComponent<Hud>();
  hud._progressBar = bar.ref();
  hud._imgFillBar = image.refAs<engine::ui::Image>();
  hud._txtCurrentValue = value.refAs<engine::ui::Text>();
  return o;
}

constexpr Color kMotivation{1, 0.65f, 0.2f, 1};
constexpr Color kStimulant{0.35f, 0.85f, 1, 1};
constexpr Color kHeal{0.45f, 1, 0.5f, 1};
constexpr Color kWire{0.85f, 0.85f, 0.8f, 1};

void Box(engine::GameObject& unit, Color color, engine::Vector3 size);

// Where there are no particles: a box shown for a moment each time its particle system plays.
class BurstLook : public engine::Component {
 public:
  float _seconds = 0.35f;

 protected:
  void LateUpdate() override {
    auto* particles = GetComponent<engine::ParticleSystem>();
    auto* box = GetComponent<engine::Renderer>();
    if (!particles || !box) return;
    if (particles->PlayCount() != _plays) {
      _plays = particles->PlayCount();
      _left = _seconds;
    } else if (_left > 0) {
      _left -= engine().deltaTime();
    }
    box->set_enabled(_left > 0);
    if (_left <= 0 && particles->isPlaying()) particles->Stop();
  }

 private:
  int _plays = 0;
  float _left = 0;
};

// A drawn effect over a unit: a box at `at` that its particle system flashes up.
engine::Ref<engine::ParticleSystem> Burst(engine::GameObject& unit, const char* name, engine::Vector3 at,
                                          engine::Vector3 size, Color color, float seconds) {
  engine::GameObject& o = unit.engine().CreateObject(name);
  o.SetParent(&unit);
  o.transform().localPosition = at;
  Box(o, color, size);
  o.GetComponent<engine::Renderer>()->set_enabled(false);
  auto& particles = o.AddComponent<engine::ParticleSystem>();
  o.AddComponent<BurstLook>()._seconds = seconds;
  return particles.refAs<engine::ParticleSystem>();
}

// The text's dark copy under it, a little down and right, so that the number reads over any ground.
class TextShadow : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _of;

 protected:
  void LateUpdate() override {
    auto* own = GetComponent<engine::ui::Text>();
    const engine::ui::Text* of = _of.get();
    if (!own || !of) return;
    own->text = of->text;
    own->fontSize = of->fontSize;
  }
};

constexpr Color kStun{1, 0.88f, 0.1f, 0.95f};
constexpr float kHeadTop = kBoxHeight * 0.5f;

// The floating numbers, hit and death flashes and skill feedback every unit carries; its
// Health is on it already, as they take it when they wake. The stun's tag stands on the
// unit's bar canvas, in row `stunRow` above the bar.
void CombatFeedback(engine::GameObject& unit, engine::GameObject& hud, int stunRow) {
  engine::GameObject& pivot = unit.engine().CreateObject("Damage Texts");
  pivot.SetParent(&unit);
  pivot.transform().localPosition = {0, kHeadTop + 0.75f, 0};
  auto& numbers = unit.AddComponent<BattleDamageResponse>();
  numbers._textDamagePrefab = kDamageTextTemplate;
  numbers._pivotTextDamage = pivot.transform().ref();

  auto& vfx = unit.AddComponent<VFXCharacter>();
  vfx._VFXsDamage.push_back(Burst(unit, "Hit Spark", {0.25f, kHeadTop + 0.12f, 0}, {0.45f, 0.16f, 0.45f},
                                  {1, 0.55f, 0.15f, 0.9f}, 0.3f));
  vfx._VFXsDamage.push_back(Burst(unit, "Hit Spark Left", {-0.25f, kHeadTop + 0.12f, 0}, {0.45f, 0.16f, 0.45f},
                                  {1, 0.8f, 0.3f, 0.9f}, 0.3f));
  vfx._VFXDeath = Burst(unit, "Death Smoke", {0, kHeadTop + 0.2f, 0}, {1.3f, 0.3f, 1.3f}, {0.25f, 0.22f, 0.22f, 0.75f},
                        0.9f);

  auto& skills = unit.AddComponent<CBattleUnitSkillsParticles>();
  engine::GameObject& container = unit.engine().CreateObject("Skill Particles");
  container.SetParent(&unit);
  skills._skillParticleContainer = container.transform().ref();
  // A yellow word over the head, above the bar, while the unit is stunned.
  skills._stunFeedback = Feedback(hud, "STUNNED", stunRow, kStun);
  skills._splashPDamagePrefab = kSplashPhysicalTemplate;
  skills._splashCDamagePrefab = kSplashChemicalTemplate;
  skills._healPrefab = kHealEffectTemplate;
}

// A floating number: a world-space canvas facing the camera, its text over a dark shadow,
// rising and fading out.
void DamageText(engine::GameObject& o) {
  auto& rect = o.AddComponent<engine::ui::RectTransform>();
  rect.sizeDelta = {260, 110};
  // Texts start at their rect's left: a short number then stands about the middle.
  rect.pivot = {0.1f, 0.5f};
  auto& canvas = o.AddComponent<engine::ui::Canvas>();
  canvas.renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  canvas.pixelsPerUnit = 100;
  canvas.sortingOrder = 5;  // over the bars
  o.AddComponent<BillboardBehavior>()._back = {0, 0, 1};
  o.AddComponent<engine::ui::CanvasGroup>().blocksRaycasts = false;
  engine::ui::Text& shadow = layout::Label(o, "Shadow");
  engine::ui::RectTransform& shadowRect = layout::Rect(shadow.gameObject());
  shadowRect.Stretch();
  shadowRect.anchoredPosition3D = {3, -3, 0};
  shadow.color = {0, 0, 0, 0.85f};
  shadow.raycastTarget = false;
  engine::ui::Text& value = layout::Label(o, "Value");
  layout::Rect(value.gameObject()).Stretch();
  value.fontSize = 56;
  value.raycastTarget = false;
  shadow.fontSize = value.fontSize;
  shadow.gameObject().AddComponent<TextShadow>()._of = value.refAs<engine::ui::Text>();
  auto& floating = o.AddComponent<FloatingBehavior>();
  floating._duration = 1;
  floating._delayForAlpha = 0.5f;
  // World units above the pivot.
  floating._minDistance = 0.8f;
  floating._maxDistance = 1.1f;
  auto& number = o.AddComponent<BattleTextDamage>();
  number._txtValue = value.refAs<engine::ui::Text>();
  number._centerOffsetRadius = 0.4f;
}

// A skill's effect: a flat ring of colour at the unit's feet, or a glow over its head.
void SkillEffect(engine::GameObject& o, Color color, engine::Vector3 at, engine::Vector3 size) {
  engine::GameObject& look = o.engine().CreateObject("Look");
  look.SetParent(&o);
  look.transform().localPosition = at;
  Box(look, color, size);
}

// Scenery that takes the point's loot crate.
void Environment(engine::GameObject& o) {
  engine::GameObject& loot = o.engine().CreateObject("Loot");
  loot.SetParent(&o);
  loot.transform().localPosition = {-5.5f, 0, 1.5f};
  o.AddComponent<BattleEnvironment>()._lootContainer = loot.transform().ref();
}

void Box(engine::GameObject& unit, Color color, engine::Vector3 size) {
  auto& box = unit.AddComponent<engine::Renderer>();
  box.size = size;
  box.color = color;
}

void Box(engine::GameObject& unit, Color color) { Box(unit, color, {kBoxWidth, kBoxHeight, kBoxDepth}); }

// The battle camera draws the battle; the game's camera waits behind it until the scene goes.
class BattleCameraSwitch : public engine::Component {
 protected:
  void Start() override {
    BattleManager* battle = BattleManager::Instance();
    engine::Camera* own = battle ? battle->_camera.get() : nullptr;
    if (!own) return;
    engine::Camera* main = engine::Camera::main();
    if (main && main != own) {
      main->set_enabled(false);
      _hidden = main->refAs<engine::Camera>();
    }
    own->isMainCamera = true;
    _own = own->refAs<engine::Camera>();
  }
  void OnDestroy() override {
    engine::Camera* main = _hidden.get();
    if (!main) return;
    // The way back may have handed the view to another camera (a location's map after a win).
    for (engine::Camera* other : engine().FindObjectsOfType<engine::Camera>()) {
      if (other != main && other != _own.get() && other->isMainCamera && other->enabled() &&
          other->gameObject().activeInHierarchy()) {
        return;
      }
    }
    main->set_enabled(true);
  }

 private:
  engine::Ref<engine::Camera> _hidden;
  engine::Ref<engine::Camera> _own;
};

// A dead enemy lies where it fell, as a soldier's or dog's death clip ends: its box flat on
// its side and faded, drawn under the living; up again when revived. A destroyed turret or
// vehicle, whose own model hides (or turns to its wreck), keeps that flat box as its wreck.
class FallenEnemyLook : public engine::Component {
 protected:
  void Start() override {
    if (const auto* box = GetComponent<engine::Renderer>()) {
      _standing = box->size;
      _colour = box->color;
    }
  }
  void LateUpdate() override {
    const auto* health = GetComponent<Health>();
    auto* box = GetComponent<engine::Renderer>();
    if (!health || !box) return;
    const bool down = health->MaxHealth() > 0 && health->CurrentHealth() <= 0;
    if (down == _down) return;
    _down = down;
    box->size = down ? engine::Vector3{_standing.x, _standing.y * 0.2f, _standing.y} : _standing;
    box->color = down ? Color{_colour.r, _colour.g, _colour.b, 0.35f} : _colour;
  }

 private:
  engine::Vector3 _standing{1, 1, 1};
  Color _colour{};
  bool _down = false;
};

}  // namespace

void RegisterBattleTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(kExplorerTemplate, [](engine::GameObject& unit) {
    unit.AddComponent<Health>();
    Box(unit, kExplorerBox);
    engine::GameObject& hud = HealthBar<HealthHUD>(unit, kExplorerFill);
    auto& particles = hud.AddComponent<CCharacterPowerUpParticles>();
    particles._motivationalSpeech.object = Feedback(hud, "MOTIVATED", 0, kMotivation);
    particles._stimulant.object = Feedback(hud, "STIMULANT", 1, kStimulant);
    particles._heal.object = Feedback(hud, "HEALING", 2, kHeal);
    CombatFeedback(unit, hud, 3);
  });
  // An enemy's box, bar and feedback; its kind's component on top, in the spawn group its
  // kind stands in.
  const auto enemyBody = [](engine::GameObject& unit, BaseEnemy& enemy, BaseEnemy::SpawnPointTypeEnum group) {
    Box(unit, kEnemyBox);
    unit.AddComponent<FallenEnemyLook>();
    engine::GameObject& hud = HealthBar<EnemyHealthHUD>(unit, kEnemyFill);
    hud.AddComponent<CEnemyPowerUpParticles>()._barbedWire.object = Feedback(hud, "BARBED WIRE", 0, kWire);
    CombatFeedback(unit, hud, 1);
    enemy._spawnPointType = group;
    enemy._battleHUD = hud.GetComponent<BillboardBehavior>()->refAs<BillboardBehavior>();
    // Where a soldier's rig is made and what a turret hides when destroyed: the box stays,
    // laid flat as the wreck.
    engine::GameObject& model = unit.engine().CreateObject("Model");
    model.SetParent(&unit);
    enemy._modelContainer = model.transform().ref();
    return &model;
  };
  using Group = BaseEnemy::SpawnPointTypeEnum;
  // Its Health first: the kind finds it when it wakes.
  const auto kind = []<class Kind>(engine::GameObject& unit, std::type_identity<Kind>) -> Kind& {
    unit.AddComponent<Health>();
    return unit.AddComponent<Kind>();
  };
  const auto soldier = [enemyBody, kind](Group group) {
    return [enemyBody, kind, group](engine::GameObject& unit) {
      enemyBody(unit, kind(unit, std::type_identity<Enemy>{}), group);
    };
  };
  engine.RegisterTemplate(kEnemyTemplate, soldier(Group::MELEE));
  engine.RegisterTemplate(kEnemyLongRangeTemplate, soldier(Group::LONG_RANGE));
  engine.RegisterTemplate(kEnemyDogTemplate, [enemyBody, kind](engine::GameObject& unit) {
    enemyBody(unit, kind(unit, std::type_identity<EnemyDog>{}), Group::DOG);
  });
  engine.RegisterTemplate(kEnemyTurretTemplate, [enemyBody, kind](engine::GameObject& unit) {
    enemyBody(unit, kind(unit, std::type_identity<EnemyTurret>{}), Group::TURRET);
  });
  engine.RegisterTemplate(kEnemyVehicleTemplate, [enemyBody, kind](engine::GameObject& unit) {
    auto& vehicle = kind(unit, std::type_identity<EnemyVehicle>{});
    vehicle._vehicleModel = enemyBody(unit, vehicle, Group::TANK)->ref();
  });
  // The points' scenery, and the crates by loot size.
  for (const char* scenery : {"Environments/TankGraveyard", "Environments/FrozenHarbour"}) {
    engine.RegisterTemplate(scenery, Environment);
  }
  for (const char* crate : {kLootSmallTemplate, kLootMediumTemplate, kLootBigTemplate}) {
    engine.RegisterTemplate(crate, [](engine::GameObject& o) {
      o.set_name("Loot crate");
      Box(o, {0.8f, 0.62f, 0.25f, 1}, {1.1f, 0.8f, 0.8f});
    });
  }
  engine.RegisterTemplate(kDamageTextTemplate, DamageText);
  engine.RegisterTemplate(kSplashPhysicalTemplate, [](engine::GameObject& o) {
    SkillEffect(o, {1, 0.5f, 0.15f, 0.6f}, {0, -kHeadTop + 0.05f, 0}, {2.2f, 0.1f, 2.2f});
  });
  engine.RegisterTemplate(kSplashChemicalTemplate, [](engine::GameObject& o) {
    SkillEffect(o, {0.4f, 0.95f, 0.2f, 0.6f}, {0, -kHeadTop + 0.05f, 0}, {2.2f, 0.1f, 2.2f});
  });
  engine.RegisterTemplate(kHealEffectTemplate, [](engine::GameObject& o) {
    SkillEffect(o, {0.35f, 1, 0.5f, 0.8f}, {0, kHeadTop + 0.25f, 0}, {0.9f, 0.25f, 0.9f});
  });
  engine.RegisterTemplate("battle/camera switch", [](engine::GameObject& o) { o.AddComponent<BattleCameraSwitch>(); });
}

std::optional<std::vector<std::string>> DescribeBattleUnit(const engine::Renderer& renderer) {
  const auto* enemy = renderer.gameObject().GetComponent<BaseEnemy>();
  if (!enemy) return std::nullopt;
  // By the title data's name and its kind's word, never the ids behind them.
  std::vector<std::string> lines;
  if (!enemy->LocalPointEnemyData.name.empty()) lines.push_back(enemy->LocalPointEnemyData.name);
  lines.push_back(enemy->Data.GetNameFromType());
  return lines;
}

void BuildPowerUpButtons(engine::GameObject& root, int count, float initialCooldown) {
  auto* manager = root.GetComponent<CPowerUpsBattleManager>();
  for (int i = 0; i < count; ++i) {
    engine::GameObject& b = layout::Child(root, "PowerUp " + std::to_string(i));
    engine::ui::RectTransform& rt = layout::Rect(b);
    const float from = 0.06f + 0.225f * static_cast<float>(i);
    rt.anchorMin = {from, 0.03f};
    rt.anchorMax = {from + 0.2f, 0.13f};
    rt.sizeDelta = {0, 0};
    auto& background = b.AddComponent<engine::ui::Image>();
    background.color = {0.25f, 0.27f, 0.3f, 1};
    b.AddComponent<engine::ui::Button>();
    engine::GameObject& icon = layout::Child(b, "Icon");
    engine::ui::RectTransform& iconRect = layout::Rect(icon);
    iconRect.anchorMin = {0.15f, 0.4f};
    iconRect.anchorMax = {0.85f, 0.95f};
    iconRect.sizeDelta = {0, 0};
    auto& iconImage = icon.AddComponent<engine::ui::Image>();
    iconImage.raycastTarget = false;
    engine::GameObject& cover = layout::Child(b, "Cooldown");
    layout::Rect(cover).Stretch();
    auto& coverImage = cover.AddComponent<engine::ui::Image>();
    coverImage.color = {0, 0, 0, 0.6f};
    coverImage.type = engine::ui::Image::Type::Filled;
    coverImage.raycastTarget = false;
    engine::ui::Text& name = layout::Label(b, "Name");
    engine::ui::RectTransform& nameRect = layout::Rect(name.gameObject());
    nameRect.anchorMin = {0, 0};
    nameRect.anchorMax = {1, 0.38f};
    nameRect.sizeDelta = {0, 0};
    name.fontSize = 28;
    name.raycastTarget = false;
    auto& use = b.AddComponent<UIUsePowerUpButton>();
    use._txtName = name.refAs<engine::ui::Text>();
    use._initialCooldown = initialCooldown;
    use._backgroundImage = background.refAs<engine::ui::Image>();
    use._iconImage = iconImage.refAs<engine::ui::Image>();
    use._coolDownSprite = coverImage.refAs<engine::ui::Image>();
    if (manager) manager->_powerUpsButtons.push_back(b.ref());
  }
}

}  // namespace burrow
