#include "battle/screens/BattleResultCards.h"

#include <algorithm>
#include <cmath>

#include "backend/records/PointLocationData.h"
#include "battle/BaseEnemy.h"
#include "battle/BattleManager.h"
#include "core/AssetManager.h"
#include "core/IconsManagerData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "items/inventory/ExplorerCards.h"

namespace burrow {

void ResultEnemyCard::SetData(const EnemyData& data, float healthShare) {
  _share = std::clamp(healthShare, 0.0f, 1.0f);
  gameObject().SetActive(true);
  if (engine::ui::Text* name = _txtName.get()) name->text = data.GetNameFromType();
  if (engine::ui::Image* fill = _imgHPFill.get()) fill->set_fillAmount(_share);
  if (engine::ui::Text* hp = _txtHealth.get()) hp->text = std::to_string(static_cast<int>(std::round(_share * 100))) + "%";
  // The definition's picture, or its kind's.
  SetPicture(std::make_shared<const engine::Sprite>(engine::Sprite{data.IconName()}));
}

void ResultEnemyCard::SetPicture(engine::ui::SpriteRef sprite) {
  if (engine::ui::Image* image = _imgEnemy.get()) image->sprite = std::move(sprite);
}

namespace battle_result {

bool NamesAPlayer(const PointLocationData* point) { return point && point->IsPvpLocation(); }

std::string EnemyHeader(const PointLocationData* point) {
  if (!point || !point->IsPvpLocation()) return kEnemySquad;
  std::string header = kOpponentSquad;
  header.replace(header.find("{0}"), 3, point->pvpOpponentPlayerName);
  return header;
}

void FillCards(const BattleManager& battle, const std::vector<engine::Ref<ExplorerInformation>>& explorers,
               const std::vector<engine::Ref<ResultEnemyCard>>& enemies, IconsManagerData* icons) {
  const std::vector<CharacterBase*>& characters = battle.Characters();
  const std::vector<Health*>& characterHealth = battle.CharactersHealth();
  for (size_t i = 0; i < explorers.size(); ++i) {
    ExplorerInformation* card = explorers[i].get();
    if (!card) continue;
    if (i < characters.size() && characters[i] && i < characterHealth.size() && characterHealth[i]) {
      card->SetExplorer(characters[i]->UnitInfo(), false, std::max(0.0f, characterHealth[i]->CurrentHealth()));
    } else {
      card->Hide(false);
    }
    card->DisableSelection();
  }
  const std::vector<BaseEnemy*>& foes = battle.Enemies();
  const std::vector<Health*>& foeHealth = battle.EnemiesHealth();
  const PointLocationData* point = battle.CurrentLocalPointData();
  for (size_t i = 0; i < enemies.size(); ++i) {
    ResultEnemyCard* card = enemies[i].get();
    if (!card) continue;
    if (i >= foes.size() || !foes[i] || i >= foeHealth.size() || !foeHealth[i]) {
      card->Hide();
      continue;
    }
    const Health& h = *foeHealth[i];
    card->SetData(foes[i]->Data, h.MaxHealth() > 0 ? h.CurrentHealth() / h.MaxHealth() : 0.0f);
    const enemy::EnemyType kind = foes[i]->Type();
    if ((kind == enemy::EnemyType::MELEE || kind == enemy::EnemyType::ASSAULT) && point && i < point->Enemies.size()) {
      const titledata::LocalPointEnemy& record = point->Enemies[i];
      const CConstants::Factions faction = IconsManagerData::GetFactionFromString(record.faction);
      IconsManagerData* table = icons;
      if (!table) {
        AssetManager* assets = AssetManager::Instance();
        table = assets ? assets->_iconsManagerData.get() : nullptr;
      }
      // Set even when there is none, as the card would otherwise keep the definition's.
      card->SetPicture(table ? table->GetSoldierIcon(record.head, record.torso, faction) : nullptr);
    }
  }
}

}  // namespace battle_result

}  // namespace burrow
