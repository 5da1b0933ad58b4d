#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/EnemyData.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class BattleManager;
class ExplorerInformation;
class IconsManagerData;
struct PointLocationData;

// One enemy's card on a result screen: its name, picture and the share of health it kept.
class ResultEnemyCard : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Image> _imgEnemy;
  engine::Ref<engine::ui::Image> _imgHPFill;
  engine::Ref<engine::ui::Text> _txtHealth;

  void SetData(const EnemyData& data, float healthShare);
  void SetPicture(engine::ui::SpriteRef sprite);
  void Hide() { gameObject().SetActive(false); }
  float HealthShare() const { return _share; }

 private:
  float _share = 0;
};

// What both result screens share: the squad's and the enemies' cards as the fight left them,
// and the enemy header.
namespace battle_result {

inline constexpr const char* kEnemySquad = "ENEMY SQUAD";
inline constexpr const char* kOpponentSquad = "{0}'S SQUAD";

// "{0}'S SQUAD" with the opponent's name for a raid, else "ENEMY SQUAD".
std::string EnemyHeader(const PointLocationData* point);
// The header then holds an opponent's name, which is shown as typed.
bool NamesAPlayer(const PointLocationData* point);
void FillCards(const BattleManager& battle, const std::vector<engine::Ref<ExplorerInformation>>& explorers,
               const std::vector<engine::Ref<ResultEnemyCard>>& enemies, IconsManagerData* icons);

}  // namespace battle_result

}  // namespace burrow
