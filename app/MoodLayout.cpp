#include "app/MoodLayout.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/MoodDwellersManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"

namespace burrow {

namespace {

constexpr engine::Vector2 kEmojiSize{180, 72};  // canvas units: its name reads

std::optional<engine::Vector2> Centre(const engine::GameObject& o, const engine::render::ScreenLayout& layout) {
  const auto rect = engine::render::LaidOutRect(o, layout);
  if (!rect) return std::nullopt;
  return engine::Vector2{rect->x + rect->w * 0.5f, rect->y + rect->h * 0.5f};
}

}  // namespace

void DwellerMoodFlights::Awake() {
  GameEvents::OnInitializedGameHUD.Add(
      this, [this](engine::ui::RectTransform&, engine::ui::RectTransform&, engine::ui::RectTransform&,
                   engine::ui::RectTransform&, engine::ui::RectTransform&, engine::ui::RectTransform& moods) {
        _destination = moods.refAs<engine::ui::RectTransform>();
      });
  GameEvents::OnStartResourceAnimationWithPivotDestination.Add(
      this, [this](engine::ui::RectTransform& start, TypePivotAnimationDestination destination,
                   engine::ui::SpriteRef icon, float duration, engine::Ease ease, GameEvents::Callback done,
                   bool worldStart, engine::Vector2 size) {
        Launch(start, destination, std::move(icon), duration, ease, std::move(done), worldStart, size);
      });
}

void DwellerMoodFlights::OnDestroy() {
  GameEvents::OnInitializedGameHUD.RemoveAll(this);
  GameEvents::OnStartResourceAnimationWithPivotDestination.RemoveAll(this);
}

void DwellerMoodFlights::Launch(engine::ui::RectTransform& start, TypePivotAnimationDestination destination,
                                engine::ui::SpriteRef icon, float duration, engine::Ease ease,
                                std::function<void()> done, bool worldStart, engine::Vector2 size) {
  // Only the moods' flights fly here so far; the other counters' icons are not drawn.
  if (destination != TypePivotAnimationDestination::GAME_HUD_DWELLERS || worldStart) return;
  const auto layout = engine::render::ScreenLayout::Current();
  const engine::ui::RectTransform* target = _destination.get();
  const auto from = Centre(start.gameObject(), layout);
  const auto to = target ? Centre(target->gameObject(), layout) : std::nullopt;
  if (!from || !to) {
    engine::Log::Warning("DwellerMoodFlights: no start or no dwellers counter laid out; the icon does not fly");
    if (done) done();
    return;
  }
  engine::GameObject& object = layout::Child(gameObject(), "Flying Emoji");
  auto& image = object.AddComponent<engine::ui::Image>();
  image.sprite = std::move(icon);
  image.color = {1, 0.85f, 0.25f, 1};
  image.raycastTarget = false;
  const engine::Vector2 units = size.x > 0 && size.y > 0 ? size : kEmojiSize;
  Flight flight;
  flight.icon = object.ref();
  flight.from = *from;
  flight.to = *to;
  flight.size = {units.x * layout.canvasScale, units.y * layout.canvasScale};
  flight.duration = std::max(0.0f, duration);
  flight.ease = ease;
  flight.done = std::move(done);
  Place(flight);
  _flights.push_back(std::move(flight));
}

void DwellerMoodFlights::Place(const Flight& flight) const {
  engine::GameObject* icon = flight.icon.get();
  if (!icon) return;
  const float t = flight.duration > 0 ? std::min(1.0f, flight.elapsed / flight.duration) : 1.0f;
  const float f = engine::EaseValue(flight.ease, t);
  const engine::Vector2 at{flight.from.x + (flight.to.x - flight.from.x) * f,
                           flight.from.y + (flight.to.y - flight.from.y) * f};
  engine::render::PlaceOver(*icon, {at.x - flight.size.x * 0.5f, at.y - flight.size.y * 0.5f, flight.size.x, flight.size.y});
}

void DwellerMoodFlights::Update() {
  if (_flights.empty()) return;
  const float elapsed = engine().deltaTime();
  std::vector<std::function<void()>> finished;
  for (auto it = _flights.begin(); it != _flights.end();) {
    it->elapsed += elapsed;
    if (it->elapsed < it->duration) {
      Place(*it);
      ++it;
      continue;
    }
    if (engine::GameObject* icon = it->icon.get()) engine().Destroy(*icon);
    if (it->done) finished.push_back(std::move(it->done));
    it = _flights.erase(it);
  }
  // Called back after the list is settled: a callback may start another flight.
  for (auto& done : finished) done();
}

void BuildDwellerMoods(engine::GameObject& dwellers) {
  auto& moods = dwellers.AddComponent<MoodDwellersManager>();
  try {
    const auto file = MoodSettingsFile::LoadFile(std::string(BURROW_DATA_DIR) + "/characters/moods.json");
    const DwellersManager* roster = dwellers.GetComponent<DwellersManager>();
    moods._data = file.SystemData(roster ? roster->Dwellers : std::vector<std::shared_ptr<UnitInfoData>>{});
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("No dweller moods: ") + e.what());
  }
  moods._emojiSize = kEmojiSize;

  // Over the HUD, under the screen fade; it takes no touches.
  engine::GameObject& root = dwellers.engine().CreateObject("Dweller Mood Flights");
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = 200;
  engine::GameObject& pivot = layout::Child(root, "Start Pivot");
  moods._startPivot = pivot.GetComponent<engine::ui::RectTransform>()->refAs<engine::ui::RectTransform>();
  root.AddComponent<DwellerMoodFlights>();
}

}  // namespace burrow
