#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/records/CatalogSkill.h"
#include "backend/records/ItemData.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class CharacterBase;

// The upper-case names of the item stats.
class UIStatsManager : public engine::Component {
 public:
  // Empty for an id without a name.
  static std::string GetStatName(const std::string& statType);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<UIStatsManager> _instance;
};

// The sentences of the item skills.
class UISkillsManager : public engine::Component {
 public:
  static UISkillsManager* Instance() { return _instance.get(); }
  // None for an unknown skill type or trigger.
  std::optional<std::string> GetSkillDescription(const catalog::Skill& tSkill, int aTotalChemicalKnowledge) const;
  // A number as the sentences write it: whole values as digits, others at most 7
  // significant digits, a point for the decimals whatever the device's culture.
  static std::string Number(float value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<UISkillsManager> _instance;
};

// One stat row: icon, name, value.
class StatDisplay : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> statImage;
  engine::Ref<engine::ui::Text> statName;
  engine::Ref<engine::ui::Text> statValue;
  void Setup(const ItemData::Stat& stat);
};

// One skill row.
class SkillDisplay : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _skillDescription;
  void Setup(const catalog::Skill& aSkill, int aTotalChemicalKnowledge);
};

// An item's description and stat rows.
class ItemStats : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> itemDescription;
  std::vector<engine::Ref<StatDisplay>> statDisplays;
  // Stats beyond the rows are left out.
  void Setup(const ItemData& itemData);
  void ClearStatsDisplays();
};

// An item's skill rows, with the knowledge of the unit that would wear it.
class ItemSkills : public engine::Component {
 public:
  std::vector<engine::Ref<SkillDisplay>> skillDisplays;
  // Skills beyond the rows are left out; no unit counts as no knowledge.
  void Setup(const ItemData& itemData, const CharacterBase* dwellerData);
  void ClearSkillsDisplays();
};

}  // namespace burrow
