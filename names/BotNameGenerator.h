#pragma once

#include <string>
#include <vector>

namespace burrow {

// The name tables, by language group.
enum class NameTable {
  Generic,
  JP,
  SimplifiedChinese,
  TraditionalChinese,
  Cyrilic,
  Arabic,
  German,
  English,
  French,
  Spanish,
  KR,
};

// The country codes that go with a language group; a code listed n times is n times as likely.
enum class NationTable {
  Cyrilic,
  Arabic,
  French,
  English,
  German,
  SimplifiedChinese,
  TraditionalChinese,
  Spanish,
};

// Names for opponents, attackers and leaderboard rows that come without one.
class BotNameGenerator {
 public:
  // A new name; `forcedCC` gets the country code that fits it. `realNamesOnly` is not read.
  static std::string GetRandomName(std::string& forcedCC, bool realNamesOnly = false);

  // The tables, each built on its first use.
  static const std::vector<std::string>& Table(NameTable table);
  static const std::vector<std::string>& Nations(NationTable table);

  // What the last pick did, for tests that weigh the shares.
  enum class Casing { Unchanged, Lower, Upper };
  struct Pick {
    NameTable table = NameTable::Generic;
    bool syllable = false;
    Casing casing = Casing::Unchanged;
    bool decorated = false;
    bool player = false;
  };
  static const Pick& LastPick() { return lastPick_; }

 private:
  static Pick lastPick_;
};

}  // namespace burrow
