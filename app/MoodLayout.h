#pragma once

#include <functional>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace burrow {

// Flies collected emoji to the dwellers counter of the game HUD: each flight an icon moved
// on game time from its start element to the counter, then removed.
class DwellerMoodFlights : public engine::Component {
 public:
  struct Flight {
    engine::Ref<engine::GameObject> icon;
    engine::Vector2 from, to;  // window pixels, centres
    engine::Vector2 size;      // window pixels
    float elapsed = 0, duration = 0;
    engine::Ease ease = engine::Ease::Linear;
    std::function<void()> done;
  };
  // The HUD's dwellers counter, once the HUD has given its anchors.
  engine::Ref<engine::ui::RectTransform> _destination;
  std::vector<Flight> _flights;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Launch(engine::ui::RectTransform& start, TypePivotAnimationDestination destination, engine::ui::SpriteRef icon,
              float duration, engine::Ease ease, std::function<void()> done, bool worldStart, engine::Vector2 size);
  void Place(const Flight& flight) const;
};

// The mood manager on the roster's object, with its settings from data/characters/moods.json
// (none shows with an unreadable file, logged), the start element of its flights and the
// flights themselves.
void BuildDwellerMoods(engine::GameObject& dwellers);

}  // namespace burrow
