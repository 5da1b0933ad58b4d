/*
 * Finds icons by type through a hash table, and soldier portraits by scanning the lists directly.
 * The table is a snapshot of `Icons`, built by the first lookup or by an explicit Init, so later
 * changes to `Icons` show only after Init runs again. Portrait lookups use no table and need no
 * Init.
 */
#include "core/IconsManagerData.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/AssetKeys.h"
#include "engine/Log.h"

namespace burrow {
namespace {

// The sizes are compared first because std::equal reads as many characters of `other` as `a` has.
// The casts matter too: std::toupper is undefined for negative char values.
bool SameIgnoringCase(const std::string& a, const char* b) {
  const std::string_view other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

void IconsManagerData::Init() {
  std::unordered_map<CConstants::IconsType, engine::ui::SpriteRef> table;
  table.reserve(Icons.size());
  for (const Icon& icon : Icons) {
    // A repeated type keeps its first icon: the data must not have one.
    if (!table.emplace(icon.type, icon.sprite).second) {
      engine::Log::Error("Icon type [" + assetkeys::MemberName(icon.type) + "] is repeated; the first is kept.");
    }
  }
  _iconsDictionary = std::move(table);
}

engine::ui::SpriteRef IconsManagerData::GetIconByType(CConstants::IconsType iconType) {
  // An unset optional means "not built yet"; a table built from an empty `Icons` counts as built
  // and is not rebuilt on each call.
  if (!_iconsDictionary) Init();
  const auto it = _iconsDictionary->find(iconType);
  return it == _iconsDictionary->end() ? nullptr : it->second;
}

engine::ui::SpriteRef IconsManagerData::GetSoldierIcon(int head, int torso, CConstants::Factions faction) const {
  for (const EnemyIcon& icon : EnemySoldierIcons) {
    if (icon.head == head && icon.torso == torso && icon.faction == faction) return icon.icon;
  }
  // No exact look matched, so the torso no longer counts: head 2, torso 5 of GE gives entry 2 of
  // the German list, or null if that list has two entries or fewer.
  const std::vector<engine::ui::SpriteRef>* generic = nullptr;
  switch (faction) {
    case CConstants::Factions::JP: generic = &JapanSoldierGenericIconsByHead; break;
    case CConstants::Factions::GE: generic = &GermanSoldierGenericIconsByHead; break;
    case CConstants::Factions::RU: generic = &RussianSoldierGenericIconsByHead; break;
    default: return nullptr;
  }
  if (head < 0 || static_cast<size_t>(head) >= generic->size()) return nullptr;
  return (*generic)[static_cast<size_t>(head)];
}

CConstants::Factions IconsManagerData::GetFactionFromString(const std::string& factionName) {
  if (SameIgnoringCase(factionName, "RU")) return CConstants::Factions::RU;
  if (SameIgnoringCase(factionName, "GE")) return CConstants::Factions::GE;
  if (SameIgnoringCase(factionName, "JP")) return CConstants::Factions::JP;
  return CConstants::Factions::NONE;
}

}  // namespace burrow
