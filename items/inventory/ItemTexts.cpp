/*
 * Turns item stats and skills into rich text and fills the rows of an item panel with it.
 * ItemStats and ItemSkills hide all their rows, then show and fill one row per entry. A stat row
 * takes its name from a fixed table, while a skill row asks the registered UISkillsManager for its
 * sentence. That manager must be awake before skill rows are filled, or they stay blank. Rows are
 * reused from item to item, so each Setup overwrites what was there.
 */
#include "items/inventory/ItemTexts.h"

#include <charconv>
#include <cmath>
#include <map>

#include "core/AssetManager.h"
#include "dwellers/CharacterBase.h"

namespace burrow {

namespace {
constexpr const char* kOwnColour = "<color=#FFCD48>";
// The plus sign belongs to the constant, so the bonus number must follow directly. Whoever appends
// either constant must also append the closing tag.
constexpr const char* kKnowledgeColour = "<color=#38FF00>+";
}  // namespace

// The first instance to wake stays registered; a later one destroys its whole object, not just the
// component.
void UIStatsManager::Awake() {
  if (_instance && _instance.get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  _instance = refAs<UIStatsManager>();
}

void UIStatsManager::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

// The table is built on the first call and then shared. The match is exact, so "evasion" gives
// DODGE but "Evasion" gives an empty text.
std::string UIStatsManager::GetStatName(const std::string& statType) {
  static const std::map<std::string, std::string> names = {
      {"criticalChance", "CRITICAL CHANCE"},       {"evasion", "DODGE"},
      {"damage", "PHYSICAL DAMAGE"},               {"armor", "PHYSICAL ARMOR"},
      {"chemicalArmor", "CHEMICAL ARMOR"},         {"chemicalDamage", "CHEMICAL DAMAGE"},
      {"chemicalKnowledge", "CHEMICAL KNOWLEDGE"},
  };
  const auto it = names.find(statType);
  return it == names.end() ? std::string() : it->second;
}

void UISkillsManager::Awake() {
  if (_instance && _instance.get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  _instance = refAs<UISkillsManager>();
}

// A rejected duplicate passes through here too; the check keeps it from unregistering the instance
// in use.
void UISkillsManager::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

std::string UISkillsManager::Number(float value) {
  // A float holds about 7 digits: 0.3 × 100 reads 30, not 30.000002.
  char text[32];
  // to_chars ignores the locale and writes no terminating zero, so the text ends at result.ptr.
  // Seven digits with sign, point and exponent fit easily in 32 characters.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
  return std::string(text, result.ptr);
}

// The trigger gives the opening words and the type the rest. If either is unknown the result is
// empty, and a half-built text is dropped.
std::optional<std::string> UISkillsManager::GetSkillDescription(const catalog::Skill& tSkill,
                                                                int aTotalChemicalKnowledge) const {
  std::string text;
  if (tSkill.triggerType == "doHit") {
    text = "When attacking, has a ";
  } else if (tSkill.triggerType == "receiveHit") {
    text = "When taking damage, has a ";
  } else if (tSkill.triggerType == "cooldown") {
    text = "Once in a while, has a ";
  } else {
    return std::nullopt;
  }
  text += kOwnColour;
  // Every chance is a fraction, written as a percentage.
  const std::string chance = Number(tSkill.chance * 100.0f);
  const bool knowledge = aTotalChemicalKnowledge >= 1;
  // For example, a factor of 0.1 with 30 knowledge gives "3", shown as "+3". It is used only when
  // there is at least 1 knowledge.
  const std::string bonus = Number(tSkill.skillKnowledgeFactor * static_cast<float>(aTotalChemicalKnowledge));
  const std::string health = std::to_string(tSkill.health);
  if (tSkill.type == "stun") {
    text += chance + "%</color> chance of stunning an enemy for " + kOwnColour + Number(tSkill.duration);
    // The explicit std::string gives both arms the same type and lets "+" work, since two char
    // pointers cannot be added.
    text += knowledge ? std::string("</color> (") + kKnowledgeColour + bonus + " </color> of Chemistry Knowledge) secs "
                      : std::string("</color> secs");
  } else if (tSkill.type == "splashDamage") {
    text += chance + "%</color> chance of dealing " + kOwnColour + Number(tSkill.effectPercentage * 100.0f);
    text += knowledge ? std::string("% </color> (") + kKnowledgeColour + bonus +
                            "</color> of Chemistry Knowledge) of splash damage"
                      : std::string("%</color> of splash damage");
  } else if (tSkill.type == "heal") {
    text += chance + "%</color> chance of restoring " + kOwnColour + health;
    text += knowledge ? std::string("</color> (") + kKnowledgeColour + bonus +
                            "</color> of Chemistry Knowledge) ally\u2019s health"
                      : std::string("</color> ally\u2019s health");
  } else if (tSkill.type == "revive") {
    text += chance + "%</color> reanimates an ally with " + kOwnColour + health;
    text += knowledge ? std::string("</color> (") + kKnowledgeColour + bonus + "</color> of Chemistry Knowledge) health"
                      : std::string("</color> health");
  } else {
    return std::nullopt;
  }
  return text;
}

// Each widget is optional. Without an asset manager the icon is cleared, so a reused row does not
// keep the previous stat's picture.
void StatDisplay::Setup(const ItemData::Stat& stat) {
  if (engine::ui::Image* image = statImage.get()) {
    AssetManager* assets = AssetManager::Instance();
    image->sprite = assets ? assets->GetStatSprite(stat.type) : nullptr;
  }
  if (engine::ui::Text* name = statName.get()) name->text = UIStatsManager::GetStatName(stat.type);
  if (engine::ui::Text* value = statValue.get()) value->text = std::to_string(stat.value);
}

void SkillDisplay::Setup(const catalog::Skill& aSkill, int aTotalChemicalKnowledge) {
  const UISkillsManager* texts = UISkillsManager::Instance();
  const std::optional<std::string> sentence =
      texts ? texts->GetSkillDescription(aSkill, aTotalChemicalKnowledge) : std::nullopt;
  // Written even when there is no sentence, so the row goes blank and does not show the last
  // item's skill.
  if (engine::ui::Text* text = _skillDescription.get()) text->text = sentence.value_or("");
}

void ItemStats::ClearStatsDisplays() {
  for (const auto& row : statDisplays) {
    if (row) row->gameObject().SetActive(false);
  }
}

void ItemStats::Setup(const ItemData& itemData) {
  // Hiding comes first: after an item with three stats, one with a single stat would otherwise
  // leave two old rows visible.
  ClearStatsDisplays();
  if (engine::ui::Text* text = itemDescription.get()) text->text = itemData.Description;
  for (size_t i = 0; i < itemData.Stats.size() && i < statDisplays.size(); ++i) {
    StatDisplay* row = statDisplays[i].get();
    // Stat and row share the index, so the stat that falls on an unset row is skipped, not moved
    // to the next one.
    if (!row) continue;
    row->gameObject().SetActive(true);
    row->Setup(itemData.Stats[i]);
  }
}

void ItemSkills::ClearSkillsDisplays() {
  for (const auto& row : skillDisplays) {
    if (row) row->gameObject().SetActive(false);
  }
}

void ItemSkills::Setup(const ItemData& itemData, const CharacterBase* dwellerData) {
  ClearSkillsDisplays();
  if (itemData.Skills.empty()) return;
  // Asked once, since the knowledge is the same for all rows; with 0 the sentences leave out the
  // bonus part.
  const int knowledge = dwellerData ? dwellerData->GetTotalChemicalKnowledge(itemData) : 0;
  for (size_t i = 0; i < itemData.Skills.size() && i < skillDisplays.size(); ++i) {
    SkillDisplay* row = skillDisplays[i].get();
    if (!row) continue;
    row->gameObject().SetActive(true);
    row->Setup(itemData.Skills[i], knowledge);
  }
}

}  // namespace burrow
