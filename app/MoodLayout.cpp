/*
 * Adds the mood manager to the roster's object, gives it data worked out from the settings file
 * and the current dwellers, then builds a separate stretched canvas whose child pivot marks where
 * the flights start. A failed load is caught here, so the emoji size and the pivot are still set
 * afterwards.
 */
#include "app/MoodLayout.h"

#include <string>
#include <vector>

#include "core/PopupLayout.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/MoodDwellersManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace burrow {

namespace {

constexpr engine::Vector2 kEmojiSize{180, 72};  // canvas units: its name reads

}  // namespace

void BuildDwellerMoods(engine::GameObject& dwellers) {
  auto& moods = dwellers.AddComponent<MoodDwellersManager>();
  try {
    const auto file = MoodSettingsFile::LoadFile(std::string(BURROW_DATA_DIR) + "/characters/moods.json");
    const DwellersManager* roster = dwellers.GetComponent<DwellersManager>();
    // Without a roster component an empty dweller list goes in, so the roster and its dwellers
    // have to be on the object before this call.
    moods._data = file.SystemData(roster ? roster->Dwellers : std::vector<std::shared_ptr<UnitInfoData>>{});
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("No dweller moods: ") + e.what());
  }
  moods._emojiSize = kEmojiSize;

  // The flights' start element, moved to each collected dweller; it takes no touches.
  engine::GameObject& root = dwellers.engine().CreateObject("Dweller Mood Flights");
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = 200;
  engine::GameObject& pivot = layout::Child(root, "Start Pivot");
  moods._startPivot = pivot.GetComponent<engine::ui::RectTransform>()->refAs<engine::ui::RectTransform>();
}

}  // namespace burrow
