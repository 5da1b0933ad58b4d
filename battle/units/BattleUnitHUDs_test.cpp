/*
 * Checks the health and damage displays against real Health components: a test hits or revives a
 * unit and reads the texts, fill amounts and active flags that follow. Objects are wired by hand,
 * and where a component reads its fields while waking up, its object stays inactive until the
 * wiring is done. Time passes as the tests step the manual clock. The last test covers effect
 * feedback, which is counted per kind and hidden at death.
 */
#include "battle/units/BattleUnitHUDs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AssetManager.h"
#include "core/CConstants.h"
#include "backend/records/UnitInfoData.h"
#include "battle/units/PowerUpParticles.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/Health.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using K = CConstants::DamageTypes;
constexpr float kFrame = 1.0f / 64;

TEST(BattleTextDamageLook, CutsTheValueAndSizesAndColoursByKind) {
  // LookOf gets its colours through AssetManager::Instance(), so the test needs an engine that
  // holds one; without it the colours would come back white.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  auto& assets = engine.CreateObject("Assets").AddComponent<AssetManager>();
  assets.textColorsData = std::make_shared<TextColorsData>();
  const engine::Color normal{0.9f, 0.9f, 0.2f, 1}, critical{1, 0.3f, 0, 1}, chemical{0.2f, 1, 0.2f, 1},
      chemicalCritical{0, 0.6f, 0, 1};
  assets.textColorsData->_normalDamageColor = normal;
  assets.textColorsData->_criticalDamageColor = critical;
  assets.textColorsData->_chemicalDamageColor = chemical;
  assets.textColorsData->_chemicalCriticalDamageColor = chemicalCritical;
  struct Case {
    float damage;
    K kind;
    const char* text;
    engine::Color color;
    int size;
  };
  // The base size is 40, so the critical kinds expect 60 and an evaded hit 20. That 7.99 gives 7
  // shows the value is cut and not rounded.
  const std::vector<Case> cases = {
      {12.7f, K::NORMAL, "12", normal, 40},        {12.7f, K::CRITICAL, "12", critical, 60},
      {0, K::EVADED, "Evaded", engine::Color::white(), 20}, {7.99f, K::CHEMICAL, "7", chemical, 40},
      {150.2f, K::CHEMICAL_CRITICAL, "150", chemicalCritical, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const BattleTextDamage::Look look = BattleTextDamage::LookOf(c.damage, c.kind, 40);
    EXPECT_EQ(look.text, c.text);
    EXPECT_EQ(look.fontSize, c.size);
    EXPECT_EQ(look.color, c.color);
  }
}

struct HudArena : ::testing::Test {
  // The sink is set for the whole log and not for one engine, so the destructor has to reset it or
  // later tests would stay silent too.
  HudArena() { engine::Log::SetSink([](const engine::LogEntry&) {}); }
  ~HudArena() override { engine::Log::SetSink(nullptr); }
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  // One object per text, because the pool hides a field by switching off its whole object.
  engine::Ref<engine::ui::Text> TextOn(const std::string& name) {
    return engine.CreateObject(name).AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  }
};

TEST_F(HudArena, ThePoolShowsTheExactHitAndGivesItsFieldBackWhenNoLaterHitTookOne) {
  engine::GameObject& unit = engine.CreateObject("unit");
  Health& health = unit.AddComponent<Health>();
  health.SetInitialHealth(100, 100);
  engine::GameObject& hudObject = engine.CreateObject("hud");
  // BattleDamageHUD subscribes and hides its fields in Awake. The inactive object delays that
  // until the Health and both texts are set.
  hudObject.SetActive(false);
  auto& hud = hudObject.AddComponent<BattleDamageHUD>();
  hud._health = health.refAs<Health>();
  hud._timeVisible = 0.5f;
  for (int i = 0; i < 2; ++i) hud._txtsDamage.push_back(TextOn("t" + std::to_string(i)));
  hudObject.SetActive(true);
  EXPECT_FALSE(hud._txtsDamage[0]->gameObject().activeSelf());

  health.TakeDamage(12.7f, K::NORMAL);
  EXPECT_EQ(hud._txtsDamage[0]->text, "12.7");
  EXPECT_TRUE(hud._txtsDamage[0]->gameObject().activeSelf());
  EXPECT_EQ(hud.CurrentIndex(), 1);
  // 33 frames are about 0.516 s, just past the 0.5 s a field stays visible.
  engine.StepFrames(33, kFrame);
  EXPECT_FALSE(hud._txtsDamage[0]->gameObject().activeSelf());
  EXPECT_EQ(hud.CurrentIndex(), 0) << "its field is free again";

  // Three hits in two fields without a frame between them: 3 goes to field 0, 4 to field 1, and 5
  // wraps round and replaces the 3.
  health.TakeDamage(3, K::NORMAL);
  health.TakeDamage(4, K::NORMAL);
  health.TakeDamage(5, K::NORMAL);  // past the last field: the first again
  EXPECT_EQ(hud._txtsDamage[0]->text, "5");
  EXPECT_EQ(hud._txtsDamage[1]->text, "4");
}

TEST_F(HudArena, TheEnemyBarHidesAtFullHealthFollowsHitsAndSwitchesOffAtDeath) {
  engine::GameObject& unit = engine.CreateObject("enemy");
  Health& health = unit.AddComponent<Health>();
  health.SetInitialHealth(80, 80);
  engine::GameObject& hudObject = engine.CreateObject("bar");
  // The bar's _health is not set in this test, so Start has to find it by climbing to this parent.
  hudObject.SetParent(&unit);
  auto& canvas = hudObject.AddComponent<engine::ui::Canvas>();
  engine::GameObject& bar = engine.CreateObject("progress");
  auto& hud = hudObject.AddComponent<EnemyHealthHUD>();
  hud._progressBar = bar.ref();
  hud._imgFillBar = engine.CreateObject("fill").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  hud._txtCurrentValue = TextOn("value");
  // Runs Start, where the bar subscribes; a hit before this frame would not reach it as an event.
  engine.StepFrames(1, kFrame);
  EXPECT_FALSE(bar.activeSelf());
  health.TakeDamage(20.5f, K::NORMAL);
  EXPECT_TRUE(bar.activeSelf());
  // 80 - 20.5 would be 59.5, but 59 is expected in fill and text. HealthChanged doesn't cut the
  // value, so it has to arrive whole from Health.
  EXPECT_FLOAT_EQ(hud._imgFillBar->fillAmount(), 59.0f / 80);
  EXPECT_EQ(hud._txtCurrentValue->text, "59");
  health.TakeDamage(100, K::CRITICAL);
  EXPECT_EQ(hud._txtCurrentValue->text, "0");
  EXPECT_FLOAT_EQ(hud._imgFillBar->fillAmount(), 0);
  EXPECT_FALSE(canvas.enabled());
  health.Revive(40);
  EXPECT_TRUE(canvas.enabled());
  EXPECT_FLOAT_EQ(hud._imgFillBar->fillAmount(), 0.5f);
}

// The explorer's bar: outside battle it follows the stored hit points (shown only while
// hurt); in battle the fight's; death switches it off and Hide ends it for good.
TEST_F(HudArena, TheExplorerBarFollowsTheStoredHealthOutsideBattleAndTheFightInIt) {
  for (const bool inBattle : {false, true}) {
    SCOPED_TRACE(inBattle ? "in battle" : "in the shelter");
    auto dweller = std::make_shared<UnitInfoData>();
    dweller->UID = "dweller_7";
    dweller->Health = 100;
    dweller->MaxHealth = 100;
    engine::GameObject& unit = engine.CreateObject("explorer");
    // Inactive while the record, the hit points and the bar are attached, so the components wake
    // up with everything in place.
    unit.SetActive(false);
    Health& health = unit.AddComponent<Health>();
    auto& character = unit.AddComponent<CharacterBase>();
    character.set_IsOnBattle(inBattle);
    character._unitInfoData = dweller;
    health.SetInitialHealth(100, 100);
    engine::GameObject& hudObject = engine.CreateObject("bar");
    hudObject.SetParent(&unit);
    auto& canvas = hudObject.AddComponent<engine::ui::Canvas>();
    engine::GameObject& bar = engine.CreateObject("progress");
    auto& hud = hudObject.AddComponent<HealthHUD>();
    hud._progressBar = bar.ref();
    hud._imgFillBar = engine.CreateObject("fill").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    hud._txtCurrentValue = TextOn("value");
    unit.SetActive(true);
    engine.StepFrames(1, kFrame);
    EXPECT_FALSE(bar.activeSelf()) << "full health shows no bar";

    dweller->Health = 40;  // the store changes, as recovery or a battle elsewhere writes it
    engine.StepFrames(1, kFrame);
    // The fight's own hit points still stand at 100, so in battle the changed record must leave
    // the bar hidden.
    EXPECT_EQ(bar.activeSelf(), !inBattle);
    if (!inBattle) {
      EXPECT_EQ(hud._txtCurrentValue->text, "40");
    }
    dweller->Health = 100;
    engine.StepFrames(1, kFrame);
    EXPECT_FALSE(bar.activeSelf()) << "healed back to full hides it";

    health.TakeDamage(26, K::NORMAL);
    // 100 - 26 leaves 74 and a fill of 0.74. This is checked in battle, where the bar goes by the
    // fight and not by the record.
    if (inBattle) {
      EXPECT_TRUE(bar.activeSelf());
      EXPECT_FLOAT_EQ(hud._imgFillBar->fillAmount(), 0.74f);
      EXPECT_EQ(hud._txtCurrentValue->text, "74");
    }
    health.TakeDamage(500, K::CRITICAL);
    EXPECT_EQ(hud._txtCurrentValue->text, "0");
    EXPECT_FALSE(canvas.enabled());
    health.Revive(30);
    EXPECT_TRUE(canvas.enabled());
    EXPECT_FLOAT_EQ(hud._imgFillBar->fillAmount(), 0.3f);
    hud.Hide();
    EXPECT_FALSE(bar.activeSelf());
    // Outside battle a record of 10 out of 100 would bring the bar back if Hide were not final.
    dweller->Health = 10;
    engine.StepFrames(2, kFrame);
    EXPECT_FALSE(bar.activeSelf()) << "hidden for good";
    engine.Destroy(unit);
    engine.StepFrames(1, kFrame);
  }
}

// Overlapping effects of one kind keep their feedback up until the last ends; death hides
// every feedback at once and keeps the counts; an extra switch-off starts again from 0.
TEST_F(HudArena, PowerUpFeedbackCountsOverlappingEffectsAndDeathHidesItAll) {
  engine::GameObject& unit = engine.CreateObject("explorer");
  Health& health = unit.AddComponent<Health>();
  health.SetInitialHealth(50, 100);
  auto& particles = unit.AddComponent<CCharacterPowerUpParticles>();
  engine::GameObject& heal = engine.CreateObject("heal");
  engine::GameObject& speech = engine.CreateObject("speech");
  heal.SetActive(false);
  speech.SetActive(false);
  particles._heal.object = heal.ref();
  particles._motivationalSpeech.object = speech.ref();
  engine.StepFrames(1, kFrame);
  // The count goes 1, 2, 1, so the feedback stays; the next switch-off reaches 0 and hides it.
  particles.ChangeHealFeedback(true);
  particles.ChangeHealFeedback(true);
  particles.ChangeHealFeedback(false);
  EXPECT_TRUE(heal.activeSelf()) << "the second heal still runs";
  particles.ChangeHealFeedback(false);
  EXPECT_FALSE(heal.activeSelf());
  particles.ChangeHealFeedback(false);  // once too often: -1
  // From -1 a plain step up would give 0 and no feedback; starting from 0 gives 1.
  particles.ChangeHealFeedback(true);
  EXPECT_TRUE(heal.activeSelf()) << "a switch-on starts from 0";
  particles.ChangeMotivationalSpeechFeedback(true);
  // More than the 50 hit points, so the unit dies while one heal and one speech are still counted.
  health.TakeDamage(1000, K::NORMAL);
  EXPECT_FALSE(heal.activeSelf());
  EXPECT_FALSE(speech.activeSelf());
  EXPECT_EQ(particles._heal.count, 1);

  engine::GameObject& enemy = engine.CreateObject("enemy");
  Health& enemyHealth = enemy.AddComponent<Health>();
  enemyHealth.SetInitialHealth(50, 50);
  engine::GameObject& wire = engine.CreateObject("wire");
  auto& wired = enemy.AddComponent<CEnemyPowerUpParticles>();
  wired._barbedWire.object = wire.ref();
  engine.StepFrames(1, kFrame);
  // Two effects on and one off leave one running, so the wire still shows until the enemy's death
  // hides it.
  wired.ChangeBarbedWireFeedback(true);
  wired.ChangeBarbedWireFeedback(true);
  wired.ChangeBarbedWireFeedback(false);
  EXPECT_TRUE(wire.activeSelf());
  enemyHealth.TakeDamage(100, K::NORMAL);
  EXPECT_FALSE(wire.activeSelf());
}

}  // namespace
}  // namespace burrow
