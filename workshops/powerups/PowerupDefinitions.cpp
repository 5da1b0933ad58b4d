/*
 * Builds the rich-text descriptions of powerup definitions. Each kind's overrides format their
 * values, wrap them in tags and let Fill put them into the {0} and {1} of a description format.
 * The format is the row's own text or, when that is empty, the text of the level-1 row of the same
 * type, found through catalogue_ and kept in the definition. Comparison texts take the same path
 * with a before-and-after pair in place of each value.
 */
#include "workshops/powerups/PowerupDefinitions.h"

#include <cstdio>

#include "core/Utils.h"
#include "engine/Log.h"
#include "workshops/powerups/PowerupController.h"

namespace burrow {

std::string PowerupTypeMemberName(Powerup::PowerupType type) {
  // Slot 0 is a filler, so the enum value indexes the table directly. A new kind needs an entry
  // here and a higher upper bound in the check below.
  static const char* const kNames[] = {"",          "SNIPER",      "MOTIVATION_SPEECH", "STIMULANT", "PARATROOPER",
                                       "FIRST_AID", "BARBED_WIRE", "AIRSTRIKE",         "MEDIC",     "PROPAGANDA"};
  const int value = static_cast<int>(type);
  return value >= 1 && value <= 9 ? kNames[value] : "";
}

const std::string& PowerupDefinition::DescriptionFormat() const {
  if (!description.empty()) return description;
  // The flag is set before the lookup, so a failed one is not repeated and the empty format
  // stands. A level-1 row with no text finds itself here and also ends up with an empty format.
  if (!formatResolved_) {
    formatResolved_ = true;
    const PowerupDefinition* first = catalogue_ ? catalogue_->FindPowerup(type, 1) : nullptr;
    if (first && first != this) inheritedFormat_ = first->DescriptionFormat();
  }
  return inheritedFormat_;
}

const PowerupDefinition* PowerupDefinition::TryGetNextLevelPowerup() const {
  return catalogue_ ? catalogue_->GetPowerup(type, level + 1) : nullptr;
}

std::string PowerupDefinition::GetDescription() const {
  // A kind without its own override, such as Powerup_Paratrooper, lands here and shows its format
  // with the placeholders unfilled.
  engine::Log::Warning(PowerupTypeMemberName(type) + " Powerup doesn't override GetDescription.");
  return DescriptionFormat();
}

std::string PowerupDefinition::GetComparisonDescription(const PowerupDefinition&) const {
  engine::Log::Warning(PowerupTypeMemberName(type) + " Powerup doesn't override GetComparisonDescription.");
  return DescriptionFormat();
}

std::string PowerupDefinition::HighlightText(const std::string& text) { return "<color=#F8CF42>" + text + "</color>"; }

std::string PowerupDefinition::ComparisonStringFormat(const std::string& before, const std::string& after) {
  return "<b>" + before + " \u27a4 " + HighlightText("(" + after + ")") + "</b>";
}

std::string PowerupDefinition::IntForm(int value) { return Utils::FormatN0(value); }

std::string PowerupDefinition::PercentForm(float value) {
  const float percent = value * 100.0f;  // single precision, as the rows are
  // %.7g drops trailing zeros: 0.25 gives "25%" and 0.125 gives "12.5%".
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(percent));
  return std::string(text) + "%";
}

std::string PowerupDefinition::TimeForm(float seconds) { return Utils::FormatTime(seconds); }

std::string PowerupDefinition::Fill(const std::string& first, const std::string& second) const {
  const std::string& format = DescriptionFormat();
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    // Near the end of the format compare sees fewer than three characters and simply fails to
    // match. After a match, i += 2 and the loop's own step pass the whole placeholder. Inserted
    // text goes to out and is not scanned again.
    if (format.compare(i, 3, "{0}") == 0) {
      out += first;
      i += 2;
    } else if (format.compare(i, 3, "{1}") == 0) {
      out += second;
      i += 2;
    } else {
      out += format[i];
    }
  }
  return out;
}

namespace {
template <class T>
const T& Same(const PowerupDefinition& other) {
  return static_cast<const T&>(other);  // callers pass the same kind one level up
}
std::string H(const std::string& text) { return PowerupDefinition::HighlightText(text); }
std::string C(const std::string& a, const std::string& b) { return PowerupDefinition::ComparisonStringFormat(a, b); }
}  // namespace

// Form is applied to this row's field and to the same field of the other row, so both sides of the
// arrow read alike.
#define BURROW_ONE_VALUE(Class, field, Form)                                                         \
  std::string Class::GetDescription() const { return Fill(H(Form(field))); }                         \
  std::string Class::GetComparisonDescription(const PowerupDefinition& other) const {               \
    return Fill(C(Form(field), Form(Same<Class>(other).field)));                                     \
  }
#define BURROW_TWO_VALUES(Class, a, FormA, b, FormB)                                                 \
  std::string Class::GetDescription() const { return Fill(H(FormA(a)), H(FormB(b))); }               \
  std::string Class::GetComparisonDescription(const PowerupDefinition& other) const {               \
    const Class& next = Same<Class>(other);                                                          \
    return Fill(C(FormA(a), FormA(next.a)), C(FormB(b), FormB(next.b)));                             \
  }

BURROW_ONE_VALUE(Powerup_Sniper, damage, IntForm)
BURROW_TWO_VALUES(Powerup_MotivationSpeech, damageMod, PercentForm, duration, TimeForm)
BURROW_TWO_VALUES(Powerup_Stimulant, damageReceivedMod, PercentForm, duration, TimeForm)
BURROW_TWO_VALUES(Powerup_FirstAid, heal, IntForm, duration, TimeForm)
BURROW_TWO_VALUES(Powerup_BarbedWire, enemiesInmobilizedCount, IntForm, duration, TimeForm)
BURROW_ONE_VALUE(Powerup_Airstrike, damage, IntForm)
BURROW_TWO_VALUES(Powerup_Medic, heal, IntForm, duration, TimeForm)
BURROW_ONE_VALUE(Powerup_Propaganda, duration, TimeForm)

}  // namespace burrow
