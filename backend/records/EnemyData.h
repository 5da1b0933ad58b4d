#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "backend/records/EnemyTypes.h"
#include "backend/records/ItemData.h"

namespace burrow {

// An enemy definition of the game's assets: which kind and faction it is, the engine
// template its scene object is made from and its look. The battle's strength values come
// from the title data's enemy configurations, not from here. A copy may stand for a PvP
// opponent's squad member.
struct EnemyData {
  using EnemyType = enemy::EnemyType;
  // The catalog's template of an item id; null when the catalog has none.
  using CatalogLookup = std::function<const ItemData*(const std::string& itemId)>;

  EnemyData() = default;
  // A definition by identity and template, with no look and no PvP part.
  EnemyData(std::string uid, EnemyType type, enemy::EnemyFaction faction, std::string prefabPath)
      : UID(std::move(uid)), Type(type), Faction(faction), prefab(std::move(prefabPath)) {}

  std::string UID;
  EnemyType Type = EnemyType::NONE;
  enemy::EnemyFaction Faction = enemy::EnemyFaction::NONE;
  std::string prefab;  // engine template path of the scene object
  std::string Model;   // engine template path of a soldier's model rig; empty: none
  std::string Pic;     // sprite of the enemy card
  bool shouldMoveAtBattleStart = false;
  std::string DeathSFX;  // clip; empty: none

  bool IsPvpEnemy() const { return _isPvpEnemy; }
  const std::string& PvpWeaponId() const { return _pvpWeaponId; }
  const std::string& PvpArmorId() const { return _pvpArmorId; }

  // Copies the definition's identity and look from `other`; the PvP fields stay as they are.
  void Clone(const EnemyData& other);
  // Marks this definition as a PvP squad member with these items. Its kind follows the
  // weapon: MELEE when the catalog lacks the weapon or it is a melee one, ASSAULT for a
  // long-range one.
  void SetPvpInfo(const std::string& aPvpWeaponId, const std::string& aPvpArmorId, const CatalogLookup& aCatalog);
  // The enemy card's name of a kind, of this definition's own kind when none is given.
  std::string GetNameFromType(std::optional<EnemyType> tType = std::nullopt) const;
  // The card's picture: `Pic`, else the drawn icon of its kind ("enemies/tank").
  std::string IconName() const;

 private:
  bool _isPvpEnemy = false;
  std::string _pvpWeaponId;
  std::string _pvpArmorId;
};

}  // namespace burrow
