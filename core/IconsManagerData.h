#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CConstants.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// Icons by icon type and the portraits of enemy soldiers. Every screen that shows icons
// refers to the one shared instance, whose table Init builds.
class IconsManagerData {
 public:
  struct Icon {
    engine::ui::SpriteRef sprite;
    CConstants::IconsType type = CConstants::IconsType::NONE;
  };
  // The portrait of one particular soldier look.
  struct EnemyIcon {
    int head = 0;
    int torso = 0;
    CConstants::Factions faction = CConstants::Factions::NONE;
    engine::ui::SpriteRef icon;
  };

  std::vector<Icon> Icons;
  std::vector<EnemyIcon> EnemySoldierIcons;
  // Generic portraits by head.
  std::vector<engine::ui::SpriteRef> RussianSoldierGenericIconsByHead;
  std::vector<engine::ui::SpriteRef> GermanSoldierGenericIconsByHead;
  std::vector<engine::ui::SpriteRef> JapanSoldierGenericIconsByHead;

  // Builds the icon table afresh from `Icons`.
  void Init();
  // The icon of the type, or null (no log). Builds the table when Init has not run.
  engine::ui::SpriteRef GetIconByType(CConstants::IconsType iconType);
  // An exact look first, else the faction's generic portrait for the head; null for other
  // factions and for a head outside the list.
  engine::ui::SpriteRef GetSoldierIcon(int head, int torso, CConstants::Factions faction) const;
  // "RU", "GE", "JP" in any letter case; anything else (also "US") is NONE.
  static CConstants::Factions GetFactionFromString(const std::string& factionName);

 private:
  std::optional<std::unordered_map<CConstants::IconsType, engine::ui::SpriteRef>> _iconsDictionary;
};

}  // namespace burrow
