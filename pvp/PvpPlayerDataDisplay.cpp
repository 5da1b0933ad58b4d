#include "pvp/PvpPlayerDataDisplay.h"

#include "core/CustomNumberFormat.h"
#include "core/PopupLayout.h"
#include "engine/ui/Graphic.h"

namespace burrow {

void PvpPlayerDataDisplay::Setup(const pvp::PvpPlayerData& data, bool /*showVsPvpPoints*/) {
  layout::SetText(_txtLevel, "Level " + std::to_string(data.playerLevel));
  UpdatePlayerNameText(data.playerName);
  layout::SetText(_txtPoints, detail::FormatCustomNumber(data.pvpPoints, "#,0") + " points");
}

void PvpPlayerDataDisplay::UpdatePlayerNameText(const std::string& name) { layout::SetText(_txtName, name); }

PvpPlayerDataDisplay& PvpPlayerDataDisplay::Build(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& plate = layout::Child(parent, name);
  auto& display = plate.AddComponent<PvpPlayerDataDisplay>();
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
