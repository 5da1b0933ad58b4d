/*
 * Turns a JSON description of the battle into a scene the engine can build on demand, and
 * separately sets up the loading screen shown on the way into it. The text is parsed and checked
 * once, at registration, into a plain record; the builder handed to the engine shares that record
 * and creates new objects from it each time it runs. Nothing in the record is changed by a build,
 * so one build cannot affect the next. The loading screen does not depend on the record: it is
 * made directly in the engine it is given.
 */
#include "app/BattleScene.h"

#include "app/BattleResultScreens.h"
#include "app/BattleScreens.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "backend/records/EnemyTypes.h"
#include "battle/BattleHUD.h"
#include "battle/BattleManager.h"
#include "battle/BattleScenery.h"
#include "battle/BattleSoundManager.h"
#include "battle/LoadingBattleScreen.h"
#include "battle/powerups/PowerUpsBattle.h"
#include "engine/LayerMask.h"
#include "workshops/powerups/PowerupManager.h"
#include "core/PopupLayout.h"
#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "ui/FadeScreenTransitions.h"

namespace burrow {

namespace {

using nlohmann::json;
using namespace layout;

// Takes exactly three elements in x, y, z order: [1, 2] is refused here with the offending JSON in
// the message, while [1, 2, "a"] passes the size check and fails in get with json's own exception.
engine::Vector3 Point(const json& p) {
  if (!p.is_array() || p.size() != 3) throw std::runtime_error("a point is three numbers: " + p.dump());
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// The list keeps the order of the JSON. A missing key throws from at(), while an empty list is
// accepted and gives no points.
std::vector<engine::Vector3> Points(const json& owner, const char* key) {
  std::vector<engine::Vector3> points;
  for (const json& p : owner.at(key)) points.push_back(Point(p));
  return points;
}

// The match is exact, case included: "DOG" is found, "Dog" throws. An unknown name stops the whole
// parse instead of falling back to NONE.
enemy::EnemyType Kind(const std::string& name) {
  using T = enemy::EnemyType;
  // A kind can be named in the description only if it has a row here, so a new enemy kind needs
  // one too.
  static const std::pair<const char*, T> kinds[] = {
      {"NONE", T::NONE},     {"MELEE", T::MELEE},   {"ASSAULT", T::ASSAULT}, {"VEHICLE", T::VEHICLE},
      {"PROJECTILE", T::PROJECTILE}, {"TANK_0", T::TANK_0}, {"TURRET_0", T::TURRET_0}, {"DOG", T::DOG},
      {"TANK_0_GE", T::TANK_0_GE}, {"PUMA", T::PUMA}, {"TANK_1", T::TANK_1}, {"GRENADIER", T::GRENADIER}};
  for (const auto& [n, kind] : kinds) {
    if (name == n) return kind;
  }
  throw std::runtime_error("no enemy kind is named '" + name + "'");
}

// The HUD: the two sums with their bars along the top and the time between them.
void BuildHud(engine::Engine& engine) {
  // The order 500 puts the HUD over the blocker at 490 and under the power-up buttons at 510.
  engine::GameObject& root = Overlay(engine, "BattleHUD", 500);
  auto& hud = root.AddComponent<BattleHUD>();
  engine::GameObject& content = Child(root, "Content");
  Rect(content).Stretch();
  hud._content = content.ref();
  // Builds one side's bar and hands its parts back through the last two parameters, which are the
  // HUD's own fields. The anchors are fractions of the content's size and sizeDelta is zero, so
  // the anchors alone set the size: from 0.04 to 0.42 covers 38% of the width.
  const auto side = [&](const char* name, float from, float to, engine::Color color, engine::Ref<engine::ui::Text>& text,
                        engine::Ref<engine::ui::Image>& bar) {
    engine::GameObject& back = Child(content, name);
    engine::ui::RectTransform& rt = Rect(back);
    rt.anchorMin = {from, 0.92f};
    rt.anchorMax = {to, 0.97f};
    rt.sizeDelta = {0, 0};
    back.AddComponent<engine::ui::Image>().color = {0.1f, 0.1f, 0.12f, 0.85f};
    engine::GameObject& fill = Child(back, "Fill");
    Rect(fill).Stretch();
    auto& image = fill.AddComponent<engine::ui::Image>();
    image.color = color;
    image.type = engine::ui::Image::Type::Filled;
    // The HUD gets the coloured fill as its bar, not the dark backing behind it.
    bar = image.refAs<engine::ui::Image>();
    engine::ui::Text& label = Label(back, "Amount");
    label.fontSize = 24;
    text = label.refAs<engine::ui::Text>();
  };
  // The two sides mirror each other about the centre. They leave 0.42 to 0.58 free, and the time
  // takes 0.44 to 0.56 of it, with a margin of 0.02 on each side.
  side("Team", 0.04f, 0.42f, {0.3f, 0.8f, 0.4f, 1}, hud._txtPlayerHealth, hud._progressBarPlayerHealth);
  side("Enemies", 0.58f, 0.96f, {0.85f, 0.25f, 0.2f, 1}, hud._txtEnemyHealth, hud._progressBarEnemyHealth);
  engine::ui::Text& time = Label(content, "Time", "00:00");
  engine::ui::RectTransform& rt = Rect(time.gameObject());
  rt.anchorMin = {0.44f, 0.91f};
  rt.anchorMax = {0.56f, 0.98f};
  rt.sizeDelta = {0, 0};
  time.fontSize = 30;
  hud._txtTime = time.refAs<engine::ui::Text>();
}

// The scene's description, read and checked once when the scene is registered.
struct Description {
  std::string name;
  int buildIndex = 0;
  engine::Vector3 cameraPosition, cameraAngles;
  float fieldOfView = 60;
  int powerUpButtons = 0;
  float powerUpInitialCooldown = 0;
  int airStrikeRadius = 0;
  std::vector<engine::Vector3> paratrooperPoints;
  BattleManager settings;  // its values only; never woken
  // The sound manager's clips.
  std::vector<std::string> starts, startsWithTank, inits, middles, deaths;
  std::string vehicleExplosion, dog;
  float middleAfter = 10;
  // The helicopter: where it stands first and the points it flies to.
  engine::Vector3 helicopterAt;
  std::vector<engine::Vector3> helicopterWaypoints;
  // These values do not cover for missing keys: Parse reads all three with at(), which throws when
  // one is absent.
  float helicopterSpeed = 6, helicesSpeed = 720, helicopterInterval = 8;
};

std::vector<std::string> Clips(const json& owner, const char* key) {
  std::vector<std::string> clips;
  for (const json& c : owner.at(key)) clips.push_back(c.get<std::string>());
  return clips;
}

// A key read with at() is required; one read with value() may be left out. The fallback serves
// only an absent key: a "scale" that is missing gives 1, but a "scale" holding text still throws.
std::unique_ptr<Description> Parse(const json& d) {
  auto out = std::make_unique<Description>();
  out->name = d.at("scene").get<std::string>();
  out->buildIndex = d.at("buildIndex").get<int>();
  const json& view = d.at("camera");
  out->cameraPosition = Point(view.at("position"));
  out->cameraAngles = Point(view.at("rotation"));
  out->fieldOfView = view.value("fieldOfView", 60.0f);
  const json& powerups = d.at("powerups");
  out->powerUpButtons = powerups.at("buttons").get<int>();
  out->powerUpInitialCooldown = powerups.at("initialCooldown").get<float>();
  out->airStrikeRadius = powerups.at("airStrikeRadius").get<int>();
  out->paratrooperPoints = Points(powerups, "paratrooperPoints");
  // A reference into the result, so the settings below are written straight into the record that
  // is returned.
  BattleManager& battle = out->settings;
  battle._fogStartDistance = d.value("fogStartDistance", 15.0f);
  battle._fogEndDistance = d.value("fogEndDistance", 50.0f);
  battle._delayBeforeBattleStart = d.at("delayBeforeBattleStart").get<float>();
  battle._startRunningDuration = d.at("startRunningDuration").get<float>();
  battle._isScaled = d.value("isScaled", false);
  const json& e = d.at("explorer");
  battle._explorerPrefab = e.value("template", "");
  battle._explorerScale = e.value("scale", 1.0f);
  battle._explorerRotation = e.value("rotation", 0.0f);
  battle._explorerMeleeTeamSpawnPoints = Points(e, "melee");
  battle._explorerMeleeTeamStartRunningSpawnPoints = Points(e, "meleeStart");
  battle._explorerLongRangeTeamSpawnPoints = Points(e, "longRange");
  battle._explorerLongRangeTeamStartRunningSpawnPoints = Points(e, "longRangeStart");
  const json& n = d.at("enemy");
  for (const json& t : n.at("templates")) {
    // Entries keep their order and repeats are not merged. An entry without a template is kept
    // with an empty name, but its kind must be one that Kind knows.
    battle._enemyPrefabs.push_back({Kind(t.at("kind").get<std::string>()), t.value("template", "")});
  }
  battle._enemyScale = n.value("scale", 1.0f);
  battle._enemyRotation = n.value("rotation", 0.0f);
  battle._enemyMeleeTeamSpawnPoints = Points(n, "melee");
  battle._enemyMeleeTeamStartRunningSpawnPoints = Points(n, "meleeStart");
  battle._enemyLongRangeTeamSpawnPoints = Points(n, "longRange");
  battle._enemyLongRangeTeamStartRunningSpawnPoints = Points(n, "longRangeStart");
  battle._enemyTankTeamSpawnPoints = Points(n, "tank");
  battle._enemyTankTeamStartRunningSpawnPoints = Points(n, "tankStart");
  battle._enemyFixedSpawnPoints = Points(n, "fixed");
  // Taken from the top level of the description, not from the enemy block like the lists above.
  battle._waypointsScape = Points(d, "waypointsScape");
  const json& loot = d.at("loot");
  battle._lootSmall = loot.value("small", "");
  battle._lootMedium = loot.value("medium", "");
  battle._lootBig = loot.value("big", "");
  for (const json& music : d.at("musics")) battle._battleMusics.push_back(music.get<std::string>());
  const json& sounds = d.at("sounds");
  out->starts = Clips(sounds, "starts");
  out->startsWithTank = Clips(sounds, "startsWithTank");
  out->inits = Clips(sounds, "inits");
  out->middles = Clips(sounds, "middle");
  out->middleAfter = sounds.at("middleAfter").get<float>();
  out->deaths = Clips(sounds, "deaths");
  out->vehicleExplosion = sounds.value("vehicleExplosion", "");
  out->dog = sounds.value("dog", "");
  const json& helicopter = d.at("helicopter");
  out->helicopterAt = Point(helicopter.at("position"));
  out->helicopterWaypoints = Points(helicopter, "waypoints");
  out->helicopterSpeed = helicopter.at("speed").get<float>();
  out->helicesSpeed = helicopter.at("helicesSpeed").get<float>();
  out->helicopterInterval = helicopter.at("interval").get<float>();
  // Zero is allowed for both durations; only values below it, such as -0.5, are refused.
  if (battle._startRunningDuration < 0 || battle._delayBeforeBattleStart < 0) {
    throw std::runtime_error("durations are not negative");
  }
  return out;
}

// Runs once for each build of the scene. The manager comes first with its settings, then the
// objects it refers to are made and linked to it, then the helicopter, the canvases and the result
// screens.
void BuildBattle(engine::Engine& engine, const Description& d) {
  engine::GameObject& cameraObject = engine.CreateObject("Battle Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  cameraObject.transform().localPosition = d.cameraPosition;
  cameraObject.transform().localRotation = engine::Quaternion::Euler(d.cameraAngles.x, d.cameraAngles.y, d.cameraAngles.z);
  camera.fieldOfView = d.fieldOfView;

  engine::GameObject& root = engine.CreateObject("BattleManager");
  engine::GameObject& environment = engine.CreateObject("Environment");
  engine::GameObject& explorers = engine.CreateObject("Explorers");
  engine::GameObject& enemies = engine.CreateObject("Enemies");
  auto& battle = root.AddComponent<BattleManager>();
  const BattleManager& s = d.settings;
// Copies the settings one by one into the manager that lives in the scene. A setting added to
// Parse must be added to this list as well, or the scene's manager keeps its default whatever the
// description says.
#define BURROW_COPY(field) battle.field = s.field
  BURROW_COPY(_fogStartDistance);
  BURROW_COPY(_fogEndDistance);
  BURROW_COPY(_delayBeforeBattleStart);
  BURROW_COPY(_startRunningDuration);
  BURROW_COPY(_isScaled);
  BURROW_COPY(_explorerPrefab);
  BURROW_COPY(_explorerScale);
  BURROW_COPY(_explorerRotation);
  BURROW_COPY(_explorerMeleeTeamSpawnPoints);
  BURROW_COPY(_explorerMeleeTeamStartRunningSpawnPoints);
  BURROW_COPY(_explorerLongRangeTeamSpawnPoints);
  BURROW_COPY(_explorerLongRangeTeamStartRunningSpawnPoints);
  BURROW_COPY(_enemyPrefabs);
  BURROW_COPY(_enemyScale);
  BURROW_COPY(_enemyRotation);
  BURROW_COPY(_enemyMeleeTeamSpawnPoints);
  BURROW_COPY(_enemyMeleeTeamStartRunningSpawnPoints);
  BURROW_COPY(_enemyLongRangeTeamSpawnPoints);
  BURROW_COPY(_enemyLongRangeTeamStartRunningSpawnPoints);
  BURROW_COPY(_enemyTankTeamSpawnPoints);
  BURROW_COPY(_enemyTankTeamStartRunningSpawnPoints);
  BURROW_COPY(_enemyFixedSpawnPoints);
  BURROW_COPY(_waypointsScape);
  BURROW_COPY(_lootSmall);
  BURROW_COPY(_lootMedium);
  BURROW_COPY(_lootBig);
  BURROW_COPY(_battleMusics);
#undef BURROW_COPY
  // These references point at objects of this build, so they are set here and cannot come from the
  // shared description.
  battle._camera = camera.refAs<engine::Camera>();
  battle._environmentContainer = environment.transform().ref();
  battle._explorersContainer = explorers.transform().ref();
  battle._enemiesContainer = enemies.transform().ref();

  auto& sound = engine.CreateObject("BattleSoundManager").AddComponent<BattleSoundManager>();
  sound._battleStarts = d.starts;
  sound._battleStartsWithTank = d.startsWithTank;
  sound._battleInits = d.inits;
  sound._battleMiddleSounds = d.middles;
  sound._timeToPlayASoundDuringBattle = d.middleAfter;
  sound._unitsDeadSFXs = d.deaths;
  sound._vehicleExplosionSFXs = d.vehicleExplosion;
  sound._dogSFX = d.dog;
  battle._soundManager = sound.refAs<BattleSoundManager>();

  engine::GameObject& helicopter = engine.CreateObject("Helicopter");
  helicopter.transform().localPosition = d.helicopterAt;
  auto& box = helicopter.AddComponent<engine::Renderer>();
  box.size = {2.6f, 0.9f, 1.1f};
  box.color = {0.42f, 0.47f, 0.36f, 1};
  engine::GameObject& helices = engine.CreateObject("Helices");
  // As a child of the helicopter, the helices travel with it, while the flight component keeps
  // their transform apart to move them on their own.
  helices.SetParent(&helicopter);
  auto& flight = helicopter.AddComponent<Helicopter>();
  flight._helices = helices.transform().ref();
  flight._speedMovement = d.helicopterSpeed;
  flight._helicesSpeed = d.helicesSpeed;
  flight._timeToAppearAgain = d.helicopterInterval;
  for (size_t i = 0; i < d.helicopterWaypoints.size(); ++i) {
    // The waypoints are not children of the helicopter. If they were, they would move along with
    // it and it could not reach them. An empty list leaves the flight with no waypoints.
    engine::GameObject& w = engine.CreateObject("Helicopter waypoint " + std::to_string(i));
    w.transform().localPosition = d.helicopterWaypoints[i];
    flight._waypoints.push_back(w.transform().ref());
  }

  // Under the HUD and the buttons: touches meant for the game scene stop here.
  engine::GameObject& blocker = Overlay(engine, "BattleUIBlocker", 490);
  auto& cover = blocker.AddComponent<engine::ui::Image>();
  cover.color = {0, 0, 0, 1};
  auto& block = blocker.AddComponent<BattleUIBlocker>();
  block._canDebug = false;
  block._imgBackground = cover.refAs<engine::ui::Image>();
  BuildHud(engine);
  engine::GameObject& buttons = Overlay(engine, "PowerUps", 510);
  auto& powerups = buttons.AddComponent<CPowerUpsBattleManager>();
  powerups._airStrikeRadius = d.airStrikeRadius;
  powerups._enemyMask = engine::LayerMask::GetMask({"EnemyUnit"});
  powerups._paratrooperSpoints = d.paratrooperPoints;
  BuildPowerUpButtons(buttons, d.powerUpButtons, d.powerUpInitialCooldown);
  // Found by name, so a template with this name has to be registered before the scene is built.
  engine.Instantiate("battle/camera switch");
  BuildBattleResultScreens(engine);
}

// Throws when the file cannot be opened. An empty file gives an empty string, which the JSON parse
// then rejects.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Throws on a bad description. Parsing comes before any registration, so a failure leaves no
// battle templates, tutorial answers or scene registered by this call.
void RegisterBattleScene(engine::Engine& engine, const std::string& description) {
  std::shared_ptr<const Description> d;
  try {
    d = Parse(json::parse(description));
  } catch (const json::exception& e) {
    // Only json's own exceptions are given the prefix. The runtime errors from Point, Kind and
    // Parse pass through with their own text.
    throw std::runtime_error(std::string("battle scene: ") + e.what());
  }
  RegisterBattleTemplates(engine);
  BattleManager::DeclareTutorialAnswers();
  // The builder holds its own share of the description, which keeps it alive after this function
  // returns, and builds into the engine passed at the call rather than capturing the one above.
  engine.RegisterScene(d->buildIndex, d->name, [d](engine::Engine& e) { BuildBattle(e, *d); });
}

// Unlike the overload that takes the text, this one does not let standard exceptions out: a
// missing file or a bad description is logged, and the game goes on without a battle scene.
void RegisterBattleScene(engine::Engine& engine) {
  try {
    RegisterBattleScene(engine, ReadFile(std::string(BURROW_DATA_DIR) + "/battle/BattleMode.json"));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The battle scene is not available: ") + e.what());
  }
}

// Call it once the shelter, the HUDs and the population exist, because they are looked up by name
// a single time below. The order 900 places the screen above the battle's own canvases, which lie
// between 490 and 510.
void BuildBattleLoading(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "LoadingBattleScreen", 900);
  root.AddComponent<engine::ui::Image>().color = {0.05f, 0.05f, 0.07f, 1};
  engine::GameObject& bar = Child(root, "Bar");
  engine::ui::RectTransform& rt = Rect(bar);
  // The parts stack upwards without overlapping: the bar from 0.1 to 0.14 of the height, the
  // message from 0.16 to 0.24, the location's name from 0.32 to 0.39 and its picture from 0.4 to
  // 0.75.
  rt.anchorMin = {0.2f, 0.1f};
  rt.anchorMax = {0.8f, 0.14f};
  rt.sizeDelta = {0, 0};
  bar.AddComponent<engine::ui::Image>().color = {0.2f, 0.2f, 0.22f, 1};
  engine::GameObject& fill = Child(bar, "Fill");
  Rect(fill).Stretch();
  auto& image = fill.AddComponent<engine::ui::Image>();
  image.color = {0.9f, 0.7f, 0.25f, 1};
  image.type = engine::ui::Image::Type::Filled;
  engine::ui::Text& message = Label(root, "Message", "LOADING BATTLE...");
  engine::ui::RectTransform& mt = Rect(message.gameObject());
  mt.anchorMin = {0.2f, 0.16f};
  mt.anchorMax = {0.8f, 0.24f};
  mt.sizeDelta = {0, 0};
  message.fontSize = 32;
  // The location's picture in the middle, its name under it.
  auto& picture = Span(Child(root, "Preview"), 0.15f, 0.85f, 0.4f, 0.75f).AddComponent<engine::ui::Image>();
  picture.color = {0.55f, 0.5f, 0.42f, 1};
  picture.raycastTarget = false;
  engine::ui::Text& place = Label(root, "Preview Name", "");
  Span(place.gameObject(), 0.15f, 0.85f, 0.32f, 0.39f);
  place.fontSize = 40;
  // It takes its own canvas and hides it when it wakes.
  auto& loading = root.AddComponent<LoadingBattleScreen>();
  loading._imgBattlePreview = picture.refAs<engine::ui::Image>();
  loading._txtPreviewName = place.refAs<engine::ui::Text>();
  loading._imgProgressBarFill = image.refAs<engine::ui::Image>();
  loading._txtMessage = message.refAs<engine::ui::Text>();

  // The shelter, the game's HUD and the shelter's population go while a battle is shown.
  for (const char* content : {"Zizeriz", "GameHUD", "SoldiersHUD"}) {
    // One hiding object is made for each name, even when nothing of that name is found; its
    // reference then stays unset.
    auto& hide = engine.CreateObject("ContentToHideAtBattle").AddComponent<ContentToHideAtBattle>();
    if (engine::GameObject* o = engine.Find(content)) hide._contentToHide = o->ref();
  }
  // An existing manager is kept, so a second one is not created beside it.
  if (!PowerupManager::Instance()) engine.CreateObject("PowerupManager").AddComponent<PowerupManager>();
  // The fade is looked up at each call and not captured, so the hook holds no pointer to a screen
  // that may be gone. With no fade present it does nothing.
  BattleManager::FadeIn = [] {
    if (FadeScreenTransitions* fade = FadeScreenTransitions::Instance()) fade->FadeIn();
  };
}

}  // namespace burrow
