/*
 * Makes a bot's name in steps, each able to change or replace the last one's result: one draw
 * picks a name table and a fitting country code, then come a row, perhaps a syllable name, a
 * change of case, and a decorator or a Player number. All draws come from the shared generator, so
 * adding or moving one changes what follows for a given seed. The steps taken are kept in
 * lastPick_, which the next call overwrites.
 */
#include "names/BotNameGenerator.h"

#include <cstdio>

#include "engine/Random.h"
#include "engine/Unicode.h"
#include "names/FlagsManager.h"
#include "names/RandomNameGenerator.h"
#include "names/StringDecorators.h"

namespace burrow {

BotNameGenerator::Pick BotNameGenerator::lastPick_;

namespace {

// Equal chance per entry, so repeats weigh more. The list must not be empty, and Range has to stay
// below its upper bound, since rows[size] does not exist.
template <class Rows>
const std::string& Draw(const Rows& rows) {
  return rows[static_cast<size_t>(engine::SharedRandom().Range(0, static_cast<int>(rows.size())))];
}

}  // namespace

// The repeats are the weights: RU fills 5 of the 18 Cyrilic entries, FR 4 of the 7 French ones.
const std::vector<std::string>& BotNameGenerator::Nations(NationTable table) {
  static const std::vector<std::string> kCyrilic{"RU", "RU", "RU", "RU", "RU", "KZ", "UA", "BY", "CZ",
                                                 "PL", "SK", "BG", "MK", "SI", "RS", "HR", "ME", "BA"};
  static const std::vector<std::string> kArabic{"BH", "EG", "IQ", "JO", "KW", "LB", "MR", "MA", "OM",
                                                "PS", "QA", "SA", "SO", "SD", "TN", "AE", "YE"};
  static const std::vector<std::string> kFrench{"FR", "FR", "FR", "FR", "CA", "CA", "CH"};
  static const std::vector<std::string> kEnglish{"US", "US", "US", "US", "GB", "GB", "CA", "AU"};
  static const std::vector<std::string> kGerman{"DE", "DE", "DE", "DE", "DE", "CH"};
  static const std::vector<std::string> kSimplifiedChinese{"CN", "CN", "CN", "CN", "CN", "SG", "SG", "US"};
  static const std::vector<std::string> kTraditionalChinese{"TW", "HK", "HK", "MY", "MY"};
  static const std::vector<std::string> kSpanish{"CL", "ES", "AR", "MX", "CO", "UY", "PE", "PR", "VE", "BO",
                                                 "CR", "EC", "DO", "SV", "GT", "HN", "PA", "PY", "US"};
  switch (table) {
    case NationTable::Cyrilic: return kCyrilic;
    case NationTable::Arabic: return kArabic;
    case NationTable::French: return kFrench;
    case NationTable::English: return kEnglish;
    case NationTable::German: return kGerman;
    case NationTable::SimplifiedChinese: return kSimplifiedChinese;
    case NationTable::TraditionalChinese: return kTraditionalChinese;
    case NationTable::Spanish: return kSpanish;
  }
  return kEnglish;
}

std::string BotNameGenerator::GetRandomName(std::string& forcedCC, bool /*realNamesOnly*/) {
  engine::Rng& random = engine::SharedRandom();
  Pick pick;
  // The code is drawn before the row.
  switch (random.Range(0, 11)) {
    case 0:
      pick.table = NameTable::JP;
      forcedCC = "JP";
      break;
    case 1:
      pick.table = NameTable::SimplifiedChinese;
      forcedCC = Draw(Nations(NationTable::SimplifiedChinese));
      break;
    case 2:
      pick.table = NameTable::Cyrilic;
      forcedCC = Draw(Nations(NationTable::Cyrilic));
      break;
    case 3:
      pick.table = NameTable::Arabic;
      forcedCC = Draw(Nations(NationTable::Arabic));
      break;
    case 4:
      pick.table = NameTable::German;
      forcedCC = Draw(Nations(NationTable::German));
      break;
    case 5:
      pick.table = NameTable::French;
      forcedCC = Draw(Nations(NationTable::French));
      break;
    case 6:
      pick.table = NameTable::KR;
      forcedCC = "KR";
      break;
    case 7:
      pick.table = NameTable::English;
      forcedCC = Draw(Nations(NationTable::English));
      break;
    case 8:
      pick.table = NameTable::Spanish;
      forcedCC = Draw(Nations(NationTable::Spanish));
      break;
    // Takes the numbers left over, 9 and 10, so Generic is twice as likely as any single case
    // above.
    default:
      pick.table = NameTable::Generic;
      forcedCC = FlagsManager::GetRandomCountryCode();
      break;
  }
  std::string name = Draw(Table(pick.table));

  // Replaces the row but keeps the country code and pick.table.
  if (random.Value() < 0.08f) {
    pick.syllable = true;
    name = RandomNameGenerator::GenerateName(random.Range(4, 8));
  }

  // Below 0.30 lower case, above 0.85 upper case, and the 55% between stay as they are.
  // pick.casing records the roll even if the script has no case.
  const float r2 = random.Value();
  if (r2 < 0.30f) {
    pick.casing = Casing::Lower;
    name = engine::unicode::ToLower(name);
  } else if (r2 > 0.85f) {
    pick.casing = Casing::Upper;
    name = engine::unicode::ToUpper(name);
  }

  const float r3 = random.Value();
  // Measured after the change of case. A longer name with a low r3 stays plain, as it cannot pass
  // the test above 0.93 either.
  if (r3 < 0.06f && engine::unicode::Utf16Length(name) <= 8) {
    pick.decorated = true;
    const std::string d = StringDecorators::GetDecorator();
    name = d + name + d;
  } else if (r3 > 0.93f) {
    // Replaces whatever came before, case and all.
    pick.player = true;
    char digits[16];
    // Padded to seven digits: 42 gives Player0000042.
    std::snprintf(digits, sizeof digits, "%07d", random.Range(0, 9999999));
    name = std::string("Player") + digits;
  }
  lastPick_ = pick;
  return name;
}

}  // namespace burrow
