/*
 * Fills a player's card from a record, skipping the parts the scene left unset. Setup passes the
 * name through AsTyped, so markup typed into a name is displayed instead of applied, and uses
 * ShowLine to hide reward lines with nothing to offer. Build makes a smaller card in code, with
 * only a name, a level and points, which is then filled by the same methods.
 */
#include "pvp/PvpPlayerDataDisplay.h"

#include "core/PopupLayout.h"
#include "core/Utils.h"
#include "core/signin/PlayerProfile.h"
#include "engine/RichText.h"
#include "engine/ui/Graphic.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpPoints.h"

namespace burrow {

namespace {

// Shows or hides the line a reward text sits on; a text straight on the card is its own line.
void ShowLine(const engine::Ref<engine::ui::Text>& text, const engine::GameObject& card, bool shown) {
  if (!text) return;
  engine::Transform* parent = text->transform().parent();
  // The parent counts as the line only if it is not the card; otherwise hiding one reward would
  // hide the whole card.
  const bool ownLine = parent && &parent->gameObject() != &card;
  (ownLine ? parent->gameObject() : text->gameObject()).SetActive(shown);
}

}  // namespace

std::string PvpPlayerDataDisplay::AsTyped(const std::string& name) {
  // The text renderer reads tags: a zero-width space after the '<' of one leaves it as words.
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    out += name[i];
    if (name[i] != '<') continue;
    // For "<b>Al" the part tested is "b"; if that is a tag, the space goes between '<' and 'b'. A
    // '<' with no '>' after it is copied unchanged.
    const size_t close = name.find('>', i + 1);
    if (close != std::string::npos && engine::IsRichTextTag(std::string_view(name).substr(i + 1, close - i - 1))) {
      out += kZeroWidthSpace;
    }
  }
  return out;
}

void PvpPlayerDataDisplay::Setup(const pvp::PvpPlayerData& data, bool showVsPvpPoints) {
  layout::SetText(_txtLevel, levelPrefix + std::to_string(data.playerLevel));
  UpdatePlayerNameText(data.playerName);
  // The power is summed only where it is shown: an empty squad is warned about.
  if (_txtSquadPower) _txtSquadPower->text = "(" + Utils::FormatN0(PVPManager::GetSquadPower(data.squad)) + ")";
  layout::SetText(_txtPoints, Utils::FormatN0(data.pvpPoints) + pointsSuffix);

  layout::SetText(_txtFoodReward, Utils::FormatN0(0));
  ShowLine(_txtFoodReward, gameObject(), false);
  layout::SetText(_txtCashReward, Utils::FormatN0(data.resources.sc));
  ShowLine(_txtCashReward, gameObject(), data.resources.sc > 0);
  layout::SetText(_txtGoldReward, Utils::FormatN0(0));
  ShowLine(_txtGoldReward, gameObject(), false);

  if (PvpPoints* vs = vsPvpPoints.get()) {
    vs->gameObject().SetActive(showVsPvpPoints);
    if (showVsPvpPoints) {
      const PVPManager* pvp = PVPManager::Instance();
      // Without a manager a default-built rating system stands in, so the points are still worked
      // out.
      const EloRatingSystem elo = pvp ? pvp->Elo() : EloRatingSystem();
      vs->Setup(PlayerProfile::pvpPlayerData.pvpPoints, data.pvpPoints, elo);
    }
  }
}

void PvpPlayerDataDisplay::UpdatePlayerNameText(const std::string& name) {
  layout::SetText(_txtName, AsTyped(name));
}

PvpPlayerDataDisplay& PvpPlayerDataDisplay::Build(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& plate = layout::Child(parent, name);
  auto& display = plate.AddComponent<PvpPlayerDataDisplay>();
  display.levelPrefix = "Level ";
  display.pointsSuffix = " points";
  // The two arrays are paired by index, so another label needs an entry in both and a higher loop
  // bound.
  engine::Ref<engine::ui::Text>* texts[] = {&display._txtName, &display._txtLevel, &display._txtPoints};
  const char* names[] = {"Name", "Level", "Points"};
  for (size_t i = 0; i < 3; ++i) {
    engine::ui::Text& text = layout::Label(plate, names[i]);
    text.fontSize = 28;
    text.raycastTarget = false;
    *texts[i] = text.refAs<engine::ui::Text>();
  }
  return display;
}

}  // namespace burrow
