// A running battle of the late-game squad drawn in the off-screen window: the units as
// labelled boxes with their bars, the HUD's sums and time, and a power-up button clicked
// where it is drawn, which the server books and which locks the other buttons.

#include "tests/OffscreenRoadTest.h"

#if BURROW_HAS_WINDOW

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/DrawingTable.h"
#include "engine/ui/Graphic.h"
#include "battle/BaseEnemy.h"
#include "battle/BattleManager.h"
#include "battle/EnemyAttackController.h"
#include "battle/powerups/PowerUpsBattle.h"
#include "battle/screens/BattleResultCards.h"
#include "battle/screens/BattleWinScreen.h"
#include "battle/units/BattleUnitHUDs.h"
#include "battle/units/PowerUpParticles.h"
#include "core/AssetManager.h"
#include "core/IconsManagerData.h"
#include "dwellers/SkillsParticles.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "engine/Engine.h"
#include "items/PlayerItemsManager.h"
#include "platform/Audio.h"
#include "player/PlayerData.h"
#include "tests/BattleRoads.h"
#include "tests/LargeProfile.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;
using engine::render::DrawItem;

class BattleDrawnRoadTest : public OffscreenRoadTest {
 protected:
  void TearDown() override {
    BattleManager::Seed.reset();
    OffscreenRoadTest::TearDown();
    ForgetRecoveryPlans();
  }
  // The box drawn for `component`'s object carries `line` among its label's lines.
  bool Labelled(const engine::Component& component, const std::string& line) {
    const DrawItem* box = BoxOf(component);
    return box && ("\n" + box->label + "\n").find("\n" + line + "\n") != std::string::npos;
  }
  // The late-game squad fighting a point (the fifth location's second), past the loading
  // second and the run-in, `fought` seconds into the fight.
  void EnterTheBattle(const std::string& locationUid = "global_location_5",
                      const std::string& pointUid = "local_point_5_1", double fought = 1,
                      const std::function<void()>& change = {}) {
    BattleManager::Seed = 20261229;
    LaunchLateGame(change);
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    GameEvents::OnChangeGameView.Invoke();
    GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
    for (const auto& location : map.GlobalLocations()) {
      if (location->UID == locationUid) map.GlobalLocationSelected = location;
    }
    PointLocationData* point = map.GetLocalPointDataBasedOnUID(pointUid);
    ASSERT_NE(point, nullptr);
    GameEvents::OnShowLoadingBattle.Invoke();
    GameEvents::GoToBattle.Invoke(*point);
    ASSERT_TRUE(StepUntil([] { return BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10));
    if (fought > 0) StepSeconds(fought);
  }
  std::vector<std::string> EquippedOnServer() {
    std::vector<std::string> ids;
    const json::Value powerups = ServerState("playerPowerupsData");
    for (const json::Value& e : powerups["powerupEquipped"]) ids.push_back(e["id"].get<std::string>());
    return ids;
  }
};

TEST_F(BattleDrawnRoadTest, APowerUpClickedInTheWindowIsSpentOnTheServerAndLocksTheOtherButtons) {
  EnterTheBattle();
  if (HasFatalFailure()) return;
  const std::vector<std::string> equipped = EquippedOnServer();
  ASSERT_GE(equipped.size(), 2u);
  const BattleManager& battle = *BattleManager::Instance();
  ASSERT_FALSE(battle.BattleEnded());

  Draw();
  Shot("battle_running");
  // Labelled boxes: every enemy by its name and kind, never its ids; every explorer by its name.
  for (const BaseEnemy* enemy : battle.Enemies()) {
    EXPECT_FALSE(enemy->LocalPointEnemyData.name.empty()) << enemy->LocalPointEnemyData.uid;
    EXPECT_TRUE(Labelled(*enemy, enemy->LocalPointEnemyData.name)) << enemy->gameObject().name();
    EXPECT_TRUE(Labelled(*enemy, enemy->Data.GetNameFromType())) << enemy->gameObject().name();
    EXPECT_FALSE(Labelled(*enemy, enemy->LocalPointEnemyData.uid)) << enemy->gameObject().name();
    // The kind's member name only where it is the kind's word too (ASSAULT), never TANK_0_GE.
    const std::string member = engine::json::EnumName(enemy->Data.Type);
    if (member != enemy->Data.GetNameFromType()) {
      EXPECT_FALSE(Labelled(*enemy, member)) << enemy->gameObject().name();
    }
  }
  for (const CharacterBase* explorer : battle.Characters()) {
    EXPECT_TRUE(Labelled(*explorer, explorer->UnitInfo()->BaseData.Name)) << explorer->gameObject().name();
  }
  std::vector<UIUsePowerUpButton*> buttons = client_->engine().FindObjectsOfType<UIUsePowerUpButton>();
  ASSERT_GE(buttons.size(), 2u);
  const std::string kind = UIUsePowerUpButton::KindName(buttons[0]->Type());
  ASSERT_TRUE(buttons[0]->Interactable());
  const auto at = Control(kind);
  ASSERT_TRUE(at.has_value()) << kind << " is not drawn where it can be clicked";

  Tap(*at);
  EXPECT_TRUE(buttons[0]->AlreadyUsed());
  for (size_t i = 1; i < buttons.size(); ++i) {
    if (buttons[i]->gameObject().activeSelf()) {
      EXPECT_FALSE(buttons[i]->Interactable()) << i;
    }
  }
  ASSERT_TRUE(StepUntil([&] { return EquippedOnServer().size() == equipped.size() - 1; }, 5));
  const std::vector<std::string> left = EquippedOnServer();
  EXPECT_EQ(std::count(left.begin(), left.end(), equipped[0]), std::count(equipped.begin(), equipped.end(), equipped[0]) - 1);
  Draw();
  Shot("battle_after_power_up");
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// A whole battle played by clicks: the late-game squad, one of whose outfits has a single use
// left, gives first aid and then calls in a paratrooper from the window's buttons and wins. The
// paratrooper fights beside the squad, the heal shows on the explorer it heals, the worn-out
// outfit comes off its wearer with its defence, and the client ends with the server's items,
// wear, power-ups and rewards.
TEST_F(BattleDrawnRoadTest, AClickedBattleWithAParatrooperAndFirstAidIsBookedAsTheServerDoes) {
  std::string wornOut;  // the outfit's instance id
  std::string wearer;
  EnterTheBattle("global_location_5", "local_point_5_1", 1, [&] {
    EditState("playerPowerupsData", [](json::Value& p) {
      p["powerupEquipped"] = json::Value::array({{{"id", "powerup_paratrooper_1"}, {"readyTimestamp", 0}},
                                                 {{"id", "powerup_first_aid_1"}, {"readyTimestamp", 0}}});
    });
    const json::Value rooms = ServerState("zizerizProgressData");
    std::vector<std::string> squad;
    for (const json::Value& room : rooms["modules"]) {
      if (room["settingsDataUID"].get<std::string>().find("barracks") != std::string::npos) {
        for (const json::Value& d : room["dwellersInside"]) squad.push_back(d.get<std::string>());
      }
    }
    const json::Value dwellers = ServerState("playerDwellersData");
    for (const json::Value& d : dwellers["dwellers"]) {
      const std::string cloth = d.value("clothEquippedUID", "");
      if (wornOut.empty() && !cloth.empty() &&
          std::find(squad.begin(), squad.end(), d["uid"].get<std::string>()) != squad.end()) {
        wornOut = cloth;
        wearer = d["uid"].get<std::string>();
      }
    }
    EditState("items", [&](json::Value& items) {
      for (json::Value& item : items) {
        if (item["instanceId"] == wornOut) item["durability"] = 1;
      }
    });
  });
  if (HasFatalFailure()) return;
  ASSERT_FALSE(wornOut.empty()) << "no squad member wears an outfit";
  BattleManager& battle = *BattleManager::Instance();
  CharacterBase* wearing = nullptr;
  for (CharacterBase* c : battle.Characters()) {
    if (c->UnitInfo() && c->UnitInfo()->UID == wearer) wearing = c;
  }
  ASSERT_NE(wearing, nullptr);
  ASSERT_TRUE(wearing->Cloth().has_value());
  const float defence = wearing->Cloth()->Defense;
  const float maxBefore = wearing->health()->MaxHealth();

  const auto button = [&](Powerup::PowerupType type) -> UIUsePowerUpButton* {
    for (UIUsePowerUpButton* b : client_->engine().FindObjectsOfType<UIUsePowerUpButton>()) {
      if (b->Type() == type) return b;
    }
    return nullptr;
  };
  const auto click = [&](Powerup::PowerupType type) {
    UIUsePowerUpButton* b = button(type);
    ASSERT_NE(b, nullptr) << UIUsePowerUpButton::KindName(type);
    ASSERT_TRUE(StepUntil([&] { return b->Interactable(); }, 30)) << UIUsePowerUpButton::KindName(type);
    Draw();
    const auto at = Control(UIUsePowerUpButton::KindName(type));
    ASSERT_TRUE(at.has_value()) << UIUsePowerUpButton::KindName(type) << " is not drawn where it can be clicked";
    Tap(*at);
    EXPECT_TRUE(b->AlreadyUsed());
  };
  const auto paratroopers = [&] {
    int n = 0;
    for (CharacterBase* c : client_->engine().FindObjectsOfType<CharacterBase>()) {
      if (c->UnitInfo() && c->UnitInfo()->_isAmbushSupport) ++n;
    }
    return n;
  };
  // First aid first: its lock on the other buttons is the shorter.
  click(Powerup::PowerupType::FIRST_AID);
  if (HasFatalFailure()) return;
  Step();
  int healing = 0;
  for (CCharacterPowerUpParticles* p : client_->engine().FindObjectsOfType<CCharacterPowerUpParticles>()) {
    healing += p->_heal.Shown() ? 1 : 0;
  }
  EXPECT_EQ(healing, 1) << "first aid shows on the one explorer it heals";
  click(Powerup::PowerupType::PARATROOPER);
  if (HasFatalFailure()) return;
  ASSERT_FALSE(battle.BattleEnded());
  ASSERT_TRUE(StepUntil([&] { return paratroopers() == 1; }, 2)) << "the paratrooper lands";
  StepSeconds(0.5);
  Draw();
  Shot("battle_paratrooper_first_aid");
  ASSERT_TRUE(StepUntil([&] { return battle.BattleEnded(); }, 90));
  EXPECT_TRUE(battle.WonBattle());
  ASSERT_TRUE(StepUntil([&] { return ServerState("playerPowerupsData")["powerupEquipped"].empty(); }, 5));

  // The worn-out outfit: gone on both sides, off its wearer, its defence with it.
  ASSERT_TRUE(StepUntil([&] { return !wearing->Cloth().has_value(); }, 5)) << "the outfit stays on";
  EXPECT_FLOAT_EQ(wearing->health()->MaxHealth(), maxBefore - defence);
  StepSeconds(1);
  const json::Value items = ServerState("items");
  std::map<std::string, int> server, client;
  for (const json::Value& item : items) server[item["instanceId"].get<std::string>()] = item["durability"].get<int>();
  for (const auto& item : PlayerItemsManager::Instance()->PlayerItems()) client[item.instanceId] = item.durability;
  EXPECT_EQ(server.count(wornOut), 0u);
  EXPECT_EQ(client, server);
  const json::Value wallet = ServerState("virtualCurrency");
  EXPECT_EQ(Player().Money, wallet["SC"].get<int>());
  EXPECT_EQ(Player().HardCurrency, wallet["HC"].get<int>());
  EXPECT_EQ(Player().Food, std::floor(ServerState("playerProgressData")["foodAmount"].get<double>()));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// In the fight every hit on an enemy floats its value over that enemy, legibly drawn; the
// explorers carry no numbers; a stunned enemy shows its stun marker until the stun is over.
TEST_F(BattleDrawnRoadTest, HitsFloatTheirNumbersOverTheEnemiesAndAStunnedEnemyShowsItsMarker) {
  HitLog::Start();
  EnterTheBattle("global_location_5", "local_point_5_1", 0);
  if (HasFatalFailure()) return;
  BattleManager& battle = *BattleManager::Instance();
  engine::Engine& engine = client_->engine();
  for (const CharacterBase* explorer : battle.Characters()) {
    EXPECT_EQ(explorer->gameObject().GetComponentInChildren<BattleDamageResponse>(), nullptr);
  }
  const auto under = [](const engine::GameObject& o, const engine::GameObject& unit) {
    for (const engine::GameObject* p = &o; p; p = p->parent()) {
      if (p == &unit) return true;
    }
    return false;
  };
  const auto isEnemy = [&](const std::string& name) {
    for (const BaseEnemy* e : battle.Enemies()) {
      if (e->gameObject().name() == name) return &e->gameObject();
    }
    return static_cast<engine::GameObject*>(nullptr);
  };
  // The first hit on an enemy, and the number shown for it in the same frame.
  const BattleTextDamage* number = nullptr;
  HitRecord hit;
  size_t seen = HitLog::Entries().size();
  for (int frame = 0; frame < 60 * 20 && !number; ++frame) {
    Step();
    for (; seen < HitLog::Entries().size() && !number; ++seen) {
      hit = HitLog::Entries()[seen];
      const engine::GameObject* enemy = isEnemy(hit.target);
      if (!enemy || hit.kind == CConstants::DamageTypes::EVADED) continue;
      for (const BattleTextDamage* t : engine.FindObjectsOfType<BattleTextDamage>()) {
        if (under(t->gameObject(), *enemy) && t->_txtValue->text == std::to_string(static_cast<int>(hit.damage))) number = t;
      }
      EXPECT_NE(number, nullptr) << "no number " << hit.damage << " over " << hit.target;
    }
    for (const BattleTextDamage* t : engine.FindObjectsOfType<BattleTextDamage>()) {
      for (const CharacterBase* explorer : battle.Characters()) EXPECT_FALSE(under(t->gameObject(), explorer->gameObject()));
    }
  }
  ASSERT_NE(number, nullptr) << "no enemy was hit";
  StepSeconds(0.2);  // risen a little, not faded yet
  Draw();
  Shot("battle_damage_numbers");
  const engine::ui::Text& value = *number->_txtValue;
  bool painted = false;
  for (const auto& text : window_->paintedTexts()) {
    if (frame_.items[text.item].source.get() != &value) continue;
    painted = true;
    EXPECT_FALSE(text.cut) << text.text;
    EXPECT_GE(text.rect.h, 14) << "legible";
    EXPECT_TRUE(text.rect.x >= 0 && text.rect.y >= 0 && text.rect.x + text.rect.w <= kWidth) << "on the window";
  }
  EXPECT_TRUE(painted) << "the number " << value.text << " is not drawn";

  BaseEnemy* stunned = nullptr;
  for (BaseEnemy* e : battle.GetEnemiesAlive()) {
    if (e->GetComponent<EnemyAttackController>()->Target()) stunned = e;
  }
  ASSERT_NE(stunned, nullptr);
  auto& particles = *stunned->GetComponent<CBattleUnitSkillsParticles>();
  ASSERT_TRUE(particles._stunFeedback);
  EXPECT_FALSE(particles.StunShown());
  stunned->GetComponent<EnemyAttackController>()->ReceiveStunSkill(0.8f);
  Step();
  Draw();
  Shot("battle_stunned_enemy");
  EXPECT_TRUE(particles.StunShown());
  const engine::ui::Text* word = particles._stunFeedback->GetComponent<engine::ui::Text>();
  ASSERT_NE(word, nullptr);
  bool marked = false;
  for (const auto& text : window_->paintedTexts()) {
    if (frame_.items[text.item].source.get() != word) continue;
    marked = true;
    EXPECT_FALSE(text.cut);
    EXPECT_GE(text.rect.h, 12) << "legible";
  }
  EXPECT_TRUE(marked) << "the marker is drawn";
  StepSeconds(1.5);
  EXPECT_FALSE(particles.StunShown()) << "the marker goes with the stun";
  HitLog::Stop();
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// Every formation place shows its unit's box apart from every other place a unit can stand
// in beside it (a point holds up to six enemies, a squad up to six explorers), and inside the
// field between the HUD's bars and its buttons.
TEST_F(BattleDrawnRoadTest, EachFormationPlaceShowsItsUnitApartFromTheOthersAndClearOfTheHud) {
  EnterTheBattle();
  if (HasFatalFailure()) return;
  BattleManager& battle = *BattleManager::Instance();
  ASSERT_FALSE(battle.Characters().empty());
  ASSERT_FALSE(battle.Enemies().empty());
  CharacterBase& explorer = *battle.Characters().front();
  BaseEnemy& enemy = *battle.Enemies().front();
  constexpr size_t kMostUnits = 6;
  struct Place {
    std::string group;
    size_t index;
    engine::render::PixelRect box;
  };
  std::vector<Place> places;
  // One unit shown at a time, so that no box hides another.
  const auto alone = [&](engine::Component& shown) {
    for (CharacterBase* c : battle.Characters()) c->gameObject().SetActive(&c->gameObject() == &shown.gameObject());
    for (BaseEnemy* e : battle.Enemies()) e->gameObject().SetActive(&e->gameObject() == &shown.gameObject());
  };
  const auto measure = [&](engine::Component& unit, const char* group, const std::vector<engine::Vector3>& points) {
    ASSERT_FALSE(points.empty()) << group;
    alone(unit);
    for (size_t i = 0; i < std::min(points.size(), kMostUnits); ++i) {
      unit.transform().localPosition = points[i];
      Draw();
      const DrawItem* box = BoxOf(unit);
      ASSERT_NE(box, nullptr) << group << " " << i;
      places.push_back({group, i, box->VisibleRect()});
    }
  };
  measure(explorer, "explorer melee", battle._explorerMeleeTeamSpawnPoints);
  measure(explorer, "explorer long range", battle._explorerLongRangeTeamSpawnPoints);
  measure(enemy, "enemy melee", battle._enemyMeleeTeamSpawnPoints);
  measure(enemy, "enemy long range", battle._enemyLongRangeTeamSpawnPoints);
  measure(enemy, "enemy tank", battle._enemyTankTeamSpawnPoints);
  measure(enemy, "enemy fixed", battle._enemyFixedSpawnPoints);
  if (HasFatalFailure()) return;
  // The HUD's texts and controls that show (its touch blocker over the whole window aside):
  // the team bars and time above, the power-up buttons below.
  std::vector<engine::render::PixelRect> hud;
  for (const DrawItem& item : frame_.items) {
    if (item.kind == DrawItem::Kind::Box || !item.source) continue;
    const engine::ui::Canvas* canvas = nullptr;
    for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
      if (const auto* c = o->GetComponent<engine::ui::Canvas>()) canvas = c;
    }
    if (canvas && canvas->renderMode == engine::ui::Canvas::RenderMode::ScreenSpaceOverlay &&
        (item.kind == DrawItem::Kind::Text || item.raycastTarget) && item.color.a > 0 && item.rect.w < kWidth) {
      hud.push_back(item.VisibleRect());

    }
  }
  ASSERT_FALSE(hud.empty());
  const auto sameSide = [](const Place& a, const Place& b) { return a.group.substr(0, 5) == b.group.substr(0, 5); };
  for (size_t i = 0; i < places.size(); ++i) {
    const Place& a = places[i];
    SCOPED_TRACE(a.group + " " + std::to_string(a.index));
    EXPECT_TRUE(a.box.x >= 0 && a.box.y >= 0 && a.box.x + a.box.w <= kWidth && a.box.y + a.box.h <= kHeight);
    for (const engine::render::PixelRect& h : hud) EXPECT_TRUE(a.box.Intersect(h).Empty()) << "under the HUD " << a.box.x << "," << a.box.y << " " << a.box.w << "x" << a.box.h << " vs " << h.x << "," << h.y;
    for (size_t j = i + 1; j < places.size(); ++j) {
      const Place& b = places[j];
      // Both places stand filled at once only within one side's number of units.
      const size_t units = a.group == b.group ? std::max(a.index, b.index) + 1 : a.index + b.index + 2;
      if (!sameSide(a, b) || units > kMostUnits) continue;
      EXPECT_TRUE(a.box.Intersect(b.box).Empty()) << "covers " << b.group << " " << b.index;
    }
  }
}

// Each enemy kind of the sample data is made by its kind's template: its own component, its
// spawn group, its place once the run-in is over, and its death: a soldier or dog latched
// dead, a turret's model hidden, a vehicle's model gone for its wreck; each drawn flat.
struct KindsPoint {
  const char* location;
  const char* point;
  std::set<enemy::EnemyType> kinds;  // among its enemies
};
class EnemyKindsRoadTest : public BattleDrawnRoadTest, public ::testing::WithParamInterface<KindsPoint> {};

TEST_P(EnemyKindsRoadTest, EachEnemyIsMadeAsItsKindAndFallsAsItsKindDoes) {
  using T = enemy::EnemyType;
  using G = EnemySpawnPointType;
  EnterTheBattle(GetParam().location, GetParam().point, 0);
  if (HasFatalFailure()) return;
  BattleManager& battle = *BattleManager::Instance();
  std::set<T> kinds;
  for (BaseEnemy* enemy : battle.Enemies()) {
    const T kind = enemy->Data.Type;
    SCOPED_TRACE(enemy->Data.UID);
    kinds.insert(kind);
    EXPECT_EQ(enemy->Type(), kind);
    const G group = static_cast<G>(enemy->SpawnPointType());
    switch (kind) {
      case T::MELEE:
        EXPECT_NE(dynamic_cast<Enemy*>(enemy), nullptr);
        EXPECT_EQ(group, G::MELEE);
        break;
      case T::ASSAULT:
      case T::GRENADIER:
        EXPECT_NE(dynamic_cast<Enemy*>(enemy), nullptr);
        EXPECT_EQ(group, G::LONG_RANGE);
        break;
      case T::DOG:
        EXPECT_NE(dynamic_cast<EnemyDog*>(enemy), nullptr);
        EXPECT_EQ(group, G::DOG);
        break;
      case T::TURRET_0:
        EXPECT_NE(dynamic_cast<EnemyTurret*>(enemy), nullptr);
        EXPECT_EQ(group, G::TURRET);
        break;
      default:
        EXPECT_NE(dynamic_cast<EnemyVehicle*>(enemy), nullptr) << static_cast<int>(kind);
        EXPECT_EQ(group, G::TANK);
    }
    const std::vector<engine::Vector3>& places = !enemy->Data.shouldMoveAtBattleStart ? battle._enemyFixedSpawnPoints
                                                 : group == G::LONG_RANGE ? battle._enemyLongRangeTeamSpawnPoints
                                                 : group == G::TANK       ? battle._enemyTankTeamSpawnPoints
                                                                          : battle._enemyMeleeTeamSpawnPoints;
    bool placed = false;
    for (const engine::Vector3& at : places) {
      placed = placed || engine::Vector3::Distance(at, enemy->transform().localPosition) < 1e-3f;
    }
    EXPECT_TRUE(placed) << "not at a place of its group";
  }
  EXPECT_EQ(kinds, GetParam().kinds);
  auto* audio = dynamic_cast<platform::LocalAudio*>(&platform::Audio::Current());
  ASSERT_NE(audio, nullptr);
  audio->ClearPlayed();
  // Each soldier and dog cries out once as it falls, in the frame after; the vehicles' blasts
  // are the battle's. The last enemy ends the battle, which stills every unit at once.
  const std::vector<BaseEnemy*> enemies = battle.Enemies();
  std::map<std::string, int> cries, heard;
  for (size_t i = 0; i + 1 < enemies.size(); ++i) {
    enemies[i]->Kill();
    if (!enemies[i]->Data.DeathSFX.empty()) ++cries[enemies[i]->Data.DeathSFX];
  }
  Step();
  Step();
  for (const auto& played : audio->played()) {
    if (played.clip == "enemy_death" || played.clip == "dog_death") ++heard[played.clip];
  }
  EXPECT_EQ(heard, cries);
  EXPECT_FALSE(cries.empty());
  enemies.back()->Kill();
  Step();
  Draw();
  // The victory's cards: a soldier's own face, any other kind's picture.
  const BattleWinScreen* win = client_->engine().FindObjectOfType<BattleWinScreen>();
  ASSERT_NE(win, nullptr);
  const PointLocationData& point = *GlobalLocationsManager::Instance()->currentLocalPoint;
  const IconsManagerData& icons = *AssetManager::Instance()->_iconsManagerData;
  for (size_t i = 0; i < battle.Enemies().size(); ++i) {
    const BaseEnemy& enemy = *battle.Enemies()[i];
    SCOPED_TRACE(enemy.Data.UID);
    ASSERT_LT(i, win->_enemiesInfo.size());
    const engine::ui::SpriteRef& shown = win->_enemiesInfo[i]->_imgEnemy->sprite;
    ASSERT_NE(shown, nullptr);
    const enemy::EnemyType kind = enemy.Type();
    if (kind == enemy::EnemyType::MELEE || kind == enemy::EnemyType::ASSAULT) {
      const auto& record = point.Enemies[i];
      const engine::ui::SpriteRef face =
          icons.GetSoldierIcon(record.head, record.torso, IconsManagerData::GetFactionFromString(record.faction));
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(shown->name, face->name);
    } else {
      EXPECT_EQ(shown->name, enemy.Data.IconName());
    }
  }
  for (BaseEnemy* enemy : battle.Enemies()) {
    SCOPED_TRACE(enemy->Data.UID);
    EXPECT_TRUE(enemy->IsDead());
    if (const auto* vehicle = dynamic_cast<EnemyVehicle*>(enemy)) {
      EXPECT_FALSE(vehicle->_vehicleModel->activeSelf()) << "the vehicle leaves its wreck";
    }
    if (dynamic_cast<EnemyTurret*>(enemy)) {
      EXPECT_FALSE(enemy->_modelContainer->gameObject().activeSelf()) << "the turret's model is hidden";
    }
    const DrawItem* box = BoxOf(*enemy);
    ASSERT_NE(box, nullptr);
    EXPECT_LT(box->color.a, 0.5f) << "drawn fallen";
  }
  EXPECT_TRUE(battle.BattleEnded());
}

using Kind = enemy::EnemyType;
INSTANTIATE_TEST_SUITE_P(
    SamplePoints, EnemyKindsRoadTest,
    ::testing::Values(
        KindsPoint{"global_location_7", "local_point_7_2", {Kind::MELEE, Kind::ASSAULT, Kind::GRENADIER, Kind::DOG, Kind::PUMA}},
        KindsPoint{"global_location_7", "local_point_7_4",
                   {Kind::MELEE, Kind::ASSAULT, Kind::GRENADIER, Kind::TURRET_0, Kind::TANK_0_GE}},
        KindsPoint{"global_location_0", "local_point_0_9", {Kind::ASSAULT, Kind::DOG, Kind::VEHICLE}},
        KindsPoint{"global_location_6", "local_point_6_3", {Kind::MELEE, Kind::ASSAULT, Kind::GRENADIER, Kind::TANK_1}}),
    [](const ::testing::TestParamInfo<KindsPoint>& info) { return std::string(info.param.point); });

// The loading screen shows its location's picture, drawn from the drawing table, and the
// location's name under it.
TEST_F(BattleDrawnRoadTest, TheLoadingScreenShowsItsLocationsPictureAndName) {
  LaunchLateGame();
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
  std::shared_ptr<GlobalLocationData> location;
  for (const auto& l : map.GlobalLocations()) {
    if (l->UID == "global_location_5") location = l;
  }
  ASSERT_TRUE(location);
  map.GlobalLocationSelected = location;
  GameEvents::OnShowLoadingBattle.Invoke();
  Step();
  Draw();
  Shot("battle_loading");
  const DrawItem* picture = nullptr;
  bool named = false;
  for (const DrawItem& item : frame_.items) {
    const auto* image = dynamic_cast<const engine::ui::Image*>(item.source.get());
    if (image && image->sprite && image->sprite->name == "locations/global_location_5/preview") picture = &item;
    named = named || (item.kind == DrawItem::Kind::Text && PlainText(item) == location->LocationName);
  }
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->icon);
  EXPECT_EQ(picture->icon, DrawingTable::Game().IconFor("locations/global_location_5/preview"));
  EXPECT_NE(picture->icon, engine::render::DrawnIcon{}) << "drawn as a location, not the plain square";
  EXPECT_FALSE(location->LocationName.empty());
  EXPECT_TRUE(named) << Shown();
}

// The same seed, squad and point fight the same battle, hit for hit, whether every frame is
// drawn or none is: drawing reads the game and changes nothing of it.
TEST_F(BattleDrawnRoadTest, OneSeedFoughtTwiceOnceDrawnGivesTheSameOutcomeAndHits) {
  BattleManager::Seed = 20261229;
  LaunchLateGame();
  const auto plain = [this](int64_t) { Step(); };
  const FoughtBattle headless = FightBattle(client_->engine(), "global_location_5", "local_point_5_1", plain);

  // A new client on the same account as it was before the first battle.
  Quit();
  backend_.reset();
  SeedLargeProfile((dir_ / "backend.sqlite").string(), PlayerId(), [clock = clock_] { return clock->UtcMilliseconds(); });
  MakeBackend();
  ForgetRecoveryPlans();
  ASSERT_TRUE(Launch());
  int drawn = 0;
  const FoughtBattle watched = FightBattle(client_->engine(), "global_location_5", "local_point_5_1",
                                           [&](int64_t) {
                                             Step();
                                             Draw();
                                             ++drawn;
                                           });

  ASSERT_TRUE(headless.ended);
  ASSERT_TRUE(watched.ended);
  EXPECT_GT(drawn, 60 * 10);
  EXPECT_EQ(headless.squadHealth, watched.squadHealth) << "both start from the same squad";
  ASSERT_GT(headless.hits.size(), 50u);
  EXPECT_EQ(headless.won, watched.won);
  EXPECT_EQ(headless.fightFrames, watched.fightFrames);
  ASSERT_EQ(headless.hits.size(), watched.hits.size());
  for (size_t i = 0; i < headless.hits.size(); ++i) {
    const HitRecord& a = headless.hits[i];
    const HitRecord& b = watched.hits[i];
    ASSERT_TRUE(a == b) << "hit " << i << ": " << a.attacker << " → " << a.target << " " << a.damage << " at "
                        << a.frame << ", drawn: " << b.attacker << " → " << b.target << " " << b.damage << " at "
                        << b.frame;
  }
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
