#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/DwellerTrainingSettingsData.h"
#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "dwellers/DwellersResourceTraining.h"
#include "dwellers/DwellersTrainingManager.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// Dwellers' moods.
class MoodDwellersManager : public Singleton<MoodDwellersManager> {
 public:
  void Init();
  // The moods shown over dwellers; so far whether each waits for its collection.
  struct DwellerMood {
    std::string dwellerUID;
    bool IsCollectable = false;
  };
  std::vector<DwellerMood> Moods;
  // Whether the first mood of that dweller waits for its collection; false when it has none.
  bool MoodForCollectionByDweller(const std::string& uid) const;
  // The emoji pictures of the moods, in index order; set in the scene.
  std::vector<engine::ui::SpriteRef> _emojis;
  // The emoji at that index; none out of range.
  engine::ui::SpriteRef GetEmojiByIndex(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _emojis.size() ? _emojis[static_cast<size_t>(index)] : nullptr;
  }
};

}  // namespace burrow
