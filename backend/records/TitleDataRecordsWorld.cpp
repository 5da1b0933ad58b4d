/*
 * Resolves an enemy definition's faction and type texts through one shared linear search over the
 * enumeration's JSON names.
 */
#include "backend/records/TitleDataRecordsWorld.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

namespace burrow::titledata {

namespace {

template <class E>
E ParseMemberIgnoringCase(const std::string& text, const std::string& failure) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, which a signed char gives for
    // non-ASCII bytes, hence the inner cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const std::string wanted = lower(text);
  // Whole names are compared, so surrounding spaces prevent a match; the first hit wins.
  for (const auto& [value, name] : JsonEnumNames(E{})) {
    if (lower(name) == wanted) return value;
  }
  throw std::invalid_argument(failure);
}

}  // namespace

enemy::EnemyFaction EnemyConfig::GetEnemyFaction() const {
  return ParseMemberIgnoringCase<enemy::EnemyFaction>(faction, "Cannot parse " + faction + " into enemyFaction");
}

enemy::EnemyType EnemyConfig::GetEnemyType() const {
  return ParseMemberIgnoringCase<enemy::EnemyType>(type, "Cannot parse " + type + " into EnemyType");
}

}  // namespace burrow::titledata
