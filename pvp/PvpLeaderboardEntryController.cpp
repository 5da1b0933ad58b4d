/*
 * Turns one leaderboard record into the texts and arrows of a row. The record overload hands its
 * fields to the full Setup with an empty alliance, which hides the alliance text. ShownName trims
 * the two characters at the end of a stored name; it is a pure function and needs no row.
 */
#include "pvp/PvpLeaderboardEntryController.h"

#include <cstdlib>

#include "core/PopupLayout.h"
#include "core/Utils.h"
#include "engine/ui/Graphic.h"
#include "names/BotNameGenerator.h"

namespace burrow {

namespace {

// After the first, each byte of a UTF-8 character has the form 10xxxxxx. The second byte of é,
// 0xA9, masks to 0x80; the letter S, 0x53, masks to 0x40.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string PvpLeaderboardEntryController::ShownName(const std::string& storedName) {
  // Count characters, not bytes: a cut inside a character would leave broken UTF-8.
  size_t characters = 0;
  for (char c : storedName) characters += !IsContinuation(c);
  if (characters < 2) return storedName;
  // "JoséES" has 7 bytes: cut goes to 6, then 5, and leaves the 5 bytes of "José".
  size_t cut = storedName.size();
  for (int dropped = 0; dropped < 2; ++dropped) {
    do {
      --cut;
    } while (cut > 0 && IsContinuation(storedName[cut]));
  }
  return storedName.substr(0, cut);
}

void PvpLeaderboardEntryController::Setup(int place, int placeDelta, const std::string& playerName, int pvpPoints,
                                          const std::string& allianceName) {
  // Widened to double before adding 1, so the largest int does not overflow.
  layout::SetText(placeText, Utils::FormatN0(static_cast<double>(place) + 1));
  layout::SetText(placementDeltaText, placeDelta == 0 ? "=" : Utils::FormatN0(std::abs(static_cast<double>(placeDelta))));
  if (upArrow) upArrow->SetActive(placeDelta > 0);
  if (downArrow) downArrow->SetActive(placeDelta < 0);
  std::string name;
  if (playerName.empty()) {
    std::string country;  // not shown
    name = BotNameGenerator::GetRandomName(country);
  } else {
    name = ShownName(playerName);
  }
  // Names come from other players: their tags are shown, not read.
  if (engine::ui::Text* text = playerNameText.get()) text->richText = false;
  layout::SetText(playerNameText, name);
  if (engine::ui::Text* text = playerAllianceText.get()) {
    text->richText = false;
    text->text = allianceName;
    text->gameObject().SetActive(!allianceName.empty());
  }
  layout::SetText(pvpPointsText, Utils::FormatN0(pvpPoints));
}

void PvpLeaderboardEntryController::Setup(const pvp::PlayerLeaderboardEntry& entry, int placeDelta) {
  Setup(entry.Position, placeDelta, entry.DisplayName, entry.pvpPoints, {});
}

}  // namespace burrow
