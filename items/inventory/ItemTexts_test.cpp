// The stat names, the skill sentences and the panels that show them.

#include "items/inventory/ItemTexts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

// The defaults let each case name only the numbers its sentence uses: a stun needs a duration, a
// heal needs health. A factor left at 0 goes with the cases that have no knowledge.
catalog::Skill Skill(const char* type, const char* trigger, float chance, float duration = 0, int health = 0,
                     float effect = 0, float factor = 0) {
  catalog::Skill s;
  s.type = type;
  s.triggerType = trigger;
  s.chance = chance;
  s.duration = duration;
  s.health = health;
  s.effectPercentage = effect;
  s.skillKnowledgeFactor = factor;
  return s;
}

class ItemTextsTest : public ::testing::Test {
 protected:
  // Adding the component is enough to get a manager whose sentences can be tested directly. The
  // engine member is built before this body runs, so it can be used here.
  ItemTextsTest() { texts = &engine.CreateObject("Texts").AddComponent<UISkillsManager>(); }
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  UISkillsManager* texts = nullptr;
};

// Needs no engine, as the lookup is static. Besides the known ids it tries one without a name, one
// that differs only in its capital letter, and an empty one; all three give an empty name.
TEST(UIStatsManagerTest, StatNamesMatchTheIdExactly) {
  const struct {
    const char* id;
    const char* name;
  } cases[] = {
      {"criticalChance", "CRITICAL CHANCE"}, {"evasion", "DODGE"},
      {"damage", "PHYSICAL DAMAGE"},         {"armor", "PHYSICAL ARMOR"},
      {"chemicalArmor", "CHEMICAL ARMOR"},   {"chemicalDamage", "CHEMICAL DAMAGE"},
      {"chemicalKnowledge", "CHEMICAL KNOWLEDGE"},
      {"baseDamage", ""},                    {"Evasion", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UIStatsManager::GetStatName(c.id), c.name) << c.id;
}

// The texts are compared character by character, because the pieces differ in their spaces: with
// knowledge the stun sentence ends in a space after "secs", and splash damage has one between "%"
// and the closing tag. A change to one piece shows up here.
TEST_F(ItemTextsTest, SkillSentencesJoinTheirPiecesExactly) {
  const struct {
    catalog::Skill skill;
    int knowledge;
    const char* text;
  } cases[] = {
      {Skill("stun", "doHit", 0.25f, 2), 0,
       "When attacking, has a <color=#FFCD48>25%</color> chance of stunning an enemy for <color=#FFCD48>2</color> secs"},
      {Skill("stun", "doHit", 0.25f, 2, 0, 0, 0.1f), 30,
       "When attacking, has a <color=#FFCD48>25%</color> chance of stunning an enemy for <color=#FFCD48>2</color> "
       "(<color=#38FF00>+3 </color> of Chemistry Knowledge) secs "},
      {Skill("stun", "receiveHit", 0.125f, 1.5f), 0,
       "When taking damage, has a <color=#FFCD48>12.5%</color> chance of stunning an enemy for <color=#FFCD48>1.5</color> secs"},
      {Skill("splashDamage", "doHit", 0.3f, 0, 0, 0.5f), 0,
       "When attacking, has a <color=#FFCD48>30%</color> chance of dealing <color=#FFCD48>50%</color> of splash damage"},
      {Skill("splashDamage", "doHit", 0.3f, 0, 0, 0.5f, 0.25f), 2,
       "When attacking, has a <color=#FFCD48>30%</color> chance of dealing <color=#FFCD48>50% </color> "
       "(<color=#38FF00>+0.5</color> of Chemistry Knowledge) of splash damage"},
      // A chance is a fraction for heal and revive too.
      {Skill("heal", "cooldown", 0.3f, 0, 50), 0,
       "Once in a while, has a <color=#FFCD48>30%</color> chance of restoring <color=#FFCD48>50</color> ally\u2019s health"},
      {Skill("heal", "cooldown", 0.3f, 0, 50, 0, 0.5f), 3,
       "Once in a while, has a <color=#FFCD48>30%</color> chance of restoring <color=#FFCD48>50</color> "
       "(<color=#38FF00>+1.5</color> of Chemistry Knowledge) ally\u2019s health"},
      {Skill("revive", "receiveHit", 0.1f, 0, 20), 0,
       "When taking damage, has a <color=#FFCD48>10%</color> reanimates an ally with <color=#FFCD48>20</color> health"},
      {Skill("revive", "receiveHit", 0.1f, 0, 20, 0, 1), 1,
       "When taking damage, has a <color=#FFCD48>10%</color> reanimates an ally with <color=#FFCD48>20</color> "
       "(<color=#38FF00>+1</color> of Chemistry Knowledge) health"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skill.type + " " + std::to_string(c.knowledge));
    const std::optional<std::string> text = texts->GetSkillDescription(c.skill, c.knowledge);
    // Stops the test before the next line reads an empty optional.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.text);
  }
  // Floats read the same on a device whose decimals use a comma.
  auto german = std::make_shared<engine::BasicApplicationHost>();
  german->numbers.decimalSeparator = ",";
  // The comma host stays in place until the end of the test, so the normal cases above have
  // already run without it.
  engine::ScopedApplicationHost scoped(german);
  // Case 2 is used because both of its numbers have decimals, 12.5 and 1.5; a whole number would
  // read the same with either separator.
  EXPECT_EQ(*texts->GetSkillDescription(cases[2].skill, 0), cases[2].text);
}

TEST_F(ItemTextsTest, AnUnknownTriggerOrTypeGivesNoSentence) {
  // Two skills have a known type with an unknown or empty trigger, and two have a known trigger
  // with an unknown or empty type, so each half of the sentence is refused on its own.
  for (const auto& skill : {Skill("stun", "onDeath", 0.5f, 1), Skill("stun", "", 0.5f, 1), Skill("poison", "doHit", 0.5f),
                            Skill("", "cooldown", 0.5f)}) {
    SCOPED_TRACE(skill.type + "/" + skill.triggerType);
    EXPECT_FALSE(texts->GetSkillDescription(skill, 0).has_value());
    // Repeated with knowledge, since the bonus must not make a sentence out of an unknown skill.
    EXPECT_FALSE(texts->GetSkillDescription(skill, 5).has_value());
  }
}

TEST_F(ItemTextsTest, PanelsShowARowPerStatAndSkillAndHideTheRest) {
  const auto text = [&](const char* name) { return engine.CreateObject(name).AddComponent<engine::ui::Text>().refAs<engine::ui::Text>(); };
  auto& stats = engine.CreateObject("Stats").AddComponent<ItemStats>();
  stats.itemDescription = text("Description");
  // Three stat rows for an item with two stats, and below two skill rows for one skill, so each
  // panel has a spare row that must be hidden.
  for (int i = 0; i < 3; ++i) {
    // The icon reference is left unset, so the row's Setup also runs without a picture.
    auto& row = engine.CreateObject("Stat").AddComponent<StatDisplay>();
    row.statName = text("Name");
    row.statValue = text("Value");
    stats.statDisplays.push_back(row.refAs<StatDisplay>());
  }
  auto& skills = engine.CreateObject("Skills").AddComponent<ItemSkills>();
  for (int i = 0; i < 2; ++i) {
    auto& row = engine.CreateObject("Skill").AddComponent<SkillDisplay>();
    row._skillDescription = text("Sentence");
    skills.skillDisplays.push_back(row.refAs<SkillDisplay>());
  }
  ItemData item;
  item.Description = "A sharp one";
  // The second stat has no name in the table: its row must still appear, with an empty name and
  // its value of 3.
  item.Stats = {{"evasion", 5}, {"baseDamage", 3}};
  item.Skills = {Skill("heal", "bogus", 0.3f)};
  stats.Setup(item);
  // Without a unit the knowledge counts as 0. The fixture's manager exists, so the blank sentence
  // expected below comes from the unknown trigger and not from a missing manager.
  skills.Setup(item, nullptr);
  EXPECT_EQ(stats.itemDescription->text, "A sharp one");
  EXPECT_EQ(stats.statDisplays[0]->statName->text, "DODGE");
  EXPECT_EQ(stats.statDisplays[0]->statValue->text, "5");
  EXPECT_EQ(stats.statDisplays[1]->statName->text, "");
  EXPECT_EQ(stats.statDisplays[1]->statValue->text, "3");
  EXPECT_TRUE(stats.statDisplays[1]->gameObject().activeSelf());
  EXPECT_FALSE(stats.statDisplays[2]->gameObject().activeSelf());
  EXPECT_TRUE(skills.skillDisplays[0]->gameObject().activeSelf());
  EXPECT_EQ(skills.skillDisplays[0]->_skillDescription->text, "") << "an unknown trigger: an empty row";
  EXPECT_FALSE(skills.skillDisplays[1]->gameObject().activeSelf());

  // The same panels are filled again, now with an item that has neither stats nor skills: the rows
  // shown a moment ago must all be hidden.
  ItemData bare;
  stats.Setup(bare);
  skills.Setup(bare, nullptr);
  for (const auto& row : stats.statDisplays) EXPECT_FALSE(row->gameObject().activeSelf());
  for (const auto& row : skills.skillDisplays) EXPECT_FALSE(row->gameObject().activeSelf());
}

}  // namespace
}  // namespace burrow
