/*
 * Turns game events into resource icons that fly over the animation canvas towards a counter.
 * Requests by destination kind look their rectangles up in _pivots, which the HUD and backpack
 * events fill, and GenerateStartEndPivots then spawns the icons one delay apart. Requests between
 * two rectangles make temporary targets and run AnimateWithDelay; these alone report completion,
 * through a request number and a count held in the component. Icons and markers each carry their
 * own destroy timer, so no list of them is kept.
 */
#include "market/ResourceAnimationsManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/GameEvents.h"
#include "core/VisualBehaviours.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "items/crates/ResourceUIAnimations.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {

using Destination = TypePivotAnimationDestination;

// Adds the rectangle when the object has none, so a template may return a bare object. The same
// holds for an element passed in: asking for its rectangle can change it.
engine::ui::RectTransform& RectOf(engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::ui::RectTransform>()) return *rect;
  return object.AddComponent<engine::ui::RectTransform>();
}

// Adds a new timer at each call, so it is meant for an object just made. The time is set before
// the timer starts.
void DestroyAfter(engine::GameObject& object, float life) {
  auto& timer = object.AddComponent<AutoDestroyDelayed>();
  timer.set_Timer(life);
  timer.StartTimer();
}

// Fills the first occurrence of the slot and returns the text unchanged when there is none. The 3
// is the length of "{0}" or "{1}", so a slot must be three characters long.
std::string Format(std::string text, const std::string& arg, const char* slot = "{0}") {
  const size_t at = text.find(slot);
  if (at != std::string::npos) text.replace(at, 3, arg);
  return text;
}

// Tells once whether an icon of a two-rectangle request landed or went (with a target, or
// after its life) before it could.
class FlightIconWatch : public engine::Component {
 public:
  std::function<void()> settled;
  // The function is taken out before it is called, so an icon that lands and is then destroyed
  // reports once, and so does one settled again from inside its own callback.
  void Settle() {
    if (auto done = std::exchange(settled, nullptr)) done();
  }

 protected:
  // Covers the icon that never lands: its destroy timer, or anything else that destroys it, still
  // reports it, so the request's count can reach its total.
  void OnDestroy() override { Settle(); }
};

}  // namespace

// ---------------------------------------------------------------- AnimatedResource

void AnimatedResource::SetIcon(engine::ui::SpriteRef sprite) {
  // Without an image, because none was set or it has been destroyed, the sprite is dropped
  // silently.
  if (engine::ui::Image* image = _imgIcon.get()) image->sprite = std::move(sprite);
}

void AnimatedResource::SetSize(engine::Vector2 size) { RectOf(gameObject()).sizeDelta = size; }

// ---------------------------------------------------------------- the manager

void ResourceAnimationsManager::Awake() {
  using M = ResourceAnimationsManager;
  GameEvents::StartGame.Add(this, &M::StartGame);
  GameEvents::OnInitialized.Add(this, &M::Initialize);
  GameEvents::OnInitializedGameHUD.Add(this, &M::GameHUDInitialized);
  GameEvents::OnInitializedBackpack.Add(this, &M::BackpackInitialized);
  GameEvents::OnStartResourceAnimationWithPivotDestination.Add(this, &M::OnPivotDestination);
  GameEvents::OnStartResourceAnimationWithPivots.Add(this, &M::OnPivots);
  GameEvents::OnStartResourceAnimation.Add(this, &M::OnRectangles);
}

// Mirrors Awake handler by handler: a subscription added there needs its Remove here, so that no
// event stays bound to this component.
void ResourceAnimationsManager::OnDestroy() {
  using M = ResourceAnimationsManager;
  GameEvents::StartGame.Remove(this, &M::StartGame);
  GameEvents::OnInitialized.Remove(this, &M::Initialize);
  GameEvents::OnInitializedGameHUD.Remove(this, &M::GameHUDInitialized);
  GameEvents::OnInitializedBackpack.Remove(this, &M::BackpackInitialized);
  GameEvents::OnStartResourceAnimationWithPivotDestination.Remove(this, &M::OnPivotDestination);
  GameEvents::OnStartResourceAnimationWithPivots.Remove(this, &M::OnPivots);
  GameEvents::OnStartResourceAnimation.Remove(this, &M::OnRectangles);
}

// Only remembers the player; the camera is read from it in Initialize, so this event has to come
// before OnInitialized for a camera to be found.
void ResourceAnimationsManager::StartGame(PlayerData& player) { _playerData = player.refAs<PlayerData>(); }

void ResourceAnimationsManager::Initialize() {
  const PlayerData* player = _playerData.get();
  engine::Camera* camera = player ? player->ZizerizCamera() : nullptr;
  // With no player or no camera the earlier _camera stays as it was. If it was never set, requests
  // that start in the world end without flying.
  if (camera) _camera = camera->refAs<engine::Camera>();
}

void ResourceAnimationsManager::GameHUDInitialized(engine::ui::RectTransform& food, engine::ui::RectTransform& sc,
                                                   engine::ui::RectTransform& hc, engine::ui::RectTransform& energy,
                                                   engine::ui::RectTransform& gunpowder,
                                                   engine::ui::RectTransform& dwellers) {
  // The enum value is the slot index, so a later hand-over simply overwrites the earlier counter.
  // The slots hold Refs: a counter destroyed since then reads as null and is treated like one not
  // handed over.
  const auto keep = [this](Destination type, engine::ui::RectTransform& rect) {
    _pivots[static_cast<size_t>(type)] = rect.refAs<engine::ui::RectTransform>();
  };
  keep(Destination::GAME_HUD_FOOD, food);
  keep(Destination::GAME_HUD_SC, sc);
  keep(Destination::GAME_HUD_HC, hc);
  keep(Destination::GAME_HUD_ENERGY, energy);
  keep(Destination::GAME_HUD_GUNPOWDER, gunpowder);
  keep(Destination::GAME_HUD_DWELLERS, dwellers);
}

// Touches the three backpack slots and leaves the HUD's alone, so the two hand-overs may come in
// either order.
void ResourceAnimationsManager::BackpackInitialized(engine::ui::RectTransform& food, engine::ui::RectTransform& sc,
                                                    engine::ui::RectTransform& hc) {
  _pivots[static_cast<size_t>(Destination::BACKPACK_FOOD)] = food.refAs<engine::ui::RectTransform>();
  _pivots[static_cast<size_t>(Destination::BACKPACK_SC)] = sc.refAs<engine::ui::RectTransform>();
  _pivots[static_cast<size_t>(Destination::BACKPACK_HC)] = hc.refAs<engine::ui::RectTransform>();
}

void ResourceAnimationsManager::OnPivotDestination(engine::ui::RectTransform& start, Destination type,
                                                   engine::ui::SpriteRef icon, float duration, engine::Ease ease,
                                                   Callback callback, bool fromWorld, engine::Vector2 size) {
  // The callback goes in by const reference and is not kept there, unlike in OnRectangles, where
  // it is moved because StartAnimation stores it.
  StartAnimationToPivot(start, type, std::move(icon), duration, ease, callback, fromWorld, size);
}

void ResourceAnimationsManager::OnPivots(Destination start, Destination end, engine::ui::SpriteRef icon,
                                         float duration, engine::Ease ease, Callback callback) {
  StartAnimationBetweenPivots(start, end, std::move(icon), duration, ease, callback);
}

void ResourceAnimationsManager::OnRectangles(engine::ui::RectTransform& start, engine::ui::RectTransform& end,
                                             engine::ui::SpriteRef icon, float duration, engine::Ease ease,
                                             Callback callback) {
  StartAnimation(start, end, std::move(icon), duration, ease, std::move(callback));
}

// Feeds the log lines, including those about kinds that have no counter. A value outside the list
// falls through the switch and comes back as its number: 42 gives "42".
std::string ResourceAnimationsManager::NameOf(Destination type) {
  switch (type) {
    case Destination::NONE: return "NONE";
    case Destination::GAME_HUD_FOOD: return "GAME_HUD_FOOD";
    case Destination::GAME_HUD_SC: return "GAME_HUD_SC";
    case Destination::GAME_HUD_HC: return "GAME_HUD_HC";
    case Destination::GAME_HUD_ENERGY: return "GAME_HUD_ENERGY";
    case Destination::BACKPACK_FOOD: return "BACKPACK_FOOD";
    case Destination::BACKPACK_SC: return "BACKPACK_SC";
    case Destination::BACKPACK_HC: return "BACKPACK_HC";
    case Destination::GAME_HUD_DWELLERS: return "GAME_HUD_DWELLERS";
    case Destination::GAME_HUD_GUNPOWDER: return "GAME_HUD_GUNPOWDER";
  }
  return std::to_string(static_cast<int>(type));
}

engine::ui::RectTransform* ResourceAnimationsManager::GetPivotBasedOnType(Destination type) const {
  const int index = static_cast<int>(type);
  // Compared as int so that negative values are caught before the cast to size_t would make them
  // huge. With ten slots, 1 to 9 pass, while 0 and 10 give null.
  if (index <= 0 || index >= static_cast<int>(_pivots.size())) return nullptr;
  return _pivots[static_cast<size_t>(index)].get();
}

engine::GameObject* ResourceAnimationsManager::CanvasObject() const {
  const engine::ui::Canvas* canvas = _animationCanvas.get();
  return canvas ? &canvas->gameObject() : nullptr;
}

// A template replaces the default wholly: its object is returned untouched, and the 64 by 64 size
// and the image below apply only without one. A template whose object has no AnimatedResource
// still flies, but gets neither sprite nor size.
engine::GameObject& ResourceAnimationsManager::MakeIcon(engine::GameObject& parent) {
  if (_animatedResourceTemplate) return _animatedResourceTemplate(parent);
  engine::GameObject& icon = engine().CreateObject("Flying Resource");
  icon.SetParent(&parent);
  RectOf(icon).sizeDelta = {64, 64};
  auto& image = icon.AddComponent<engine::ui::Image>();
  // The icon passes over live UI, so it must not take the pointer input meant for what lies
  // beneath it.
  image.raycastTarget = false;
  icon.AddComponent<AnimatedResource>()._imgIcon = image.refAs<engine::ui::Image>();
  return icon;
}

engine::GameObject& ResourceAnimationsManager::MakeMarker(const Template& tmpl, engine::GameObject& parent) {
  if (tmpl) return tmpl(parent);
  engine::GameObject& marker = engine().CreateObject("Flight Target");
  marker.SetParent(&parent);
  // Called for its effect: it gives the marker the rectangle that placing it and flying to it rely
  // on.
  RectOf(marker);
  return marker;
}

engine::GameObject* ResourceAnimationsManager::GeneratePivot(engine::GameObject& element, const Template& tmpl,
                                                             float life) {
  engine::GameObject* canvasObject = CanvasObject();
  if (!canvasObject) return nullptr;
  bool underCanvas = false;
  // The walk starts at the element itself, so an element that carries the Canvas counts as under
  // it.
  for (const engine::GameObject* o = &element; o && !underCanvas; o = o->parent()) {
    underCanvas = o->GetComponent<engine::ui::Canvas>() != nullptr;
  }
  if (!underCanvas) return nullptr;
  // Compares addresses, not contents, since both templates may be unset and then look alike.
  // Callers must therefore pass the member itself: a copy of _animatedResourceTemplate would
  // produce a marker instead of an icon.
  engine::GameObject& copy = &tmpl == &_animatedResourceTemplate ? MakeIcon(*canvasObject) : MakeMarker(tmpl, *canvasObject);
  DestroyAfter(copy, life);
  engine::ui::RectTransform& rect = RectOf(copy);
  const engine::ui::RectTransform& source = RectOf(element);
  // The pivot is taken over before the copy is placed, so both rectangles hang from the same
  // relative point.
  rect.pivot = source.pivot;
  // Where the element is seen, keeping the copy's own size.
  const engine::Vector2 size = rect.sizeDelta;
  // Placing also changes the size, hence the value saved above: a 64 by 64 icon placed over a 120
  // by 120 reward stays 64 by 64. Without a laid-out rectangle the copy stays where it was
  // created.
  if (const auto shown = engine::render::LaidOutRect(element)) {
    if (engine::render::PlaceOver(copy, *shown)) rect.sizeDelta = size;
  }
  return &copy;
}

void ResourceAnimationsManager::StartAnimationToPivot(engine::ui::RectTransform& startPivot, Destination pivotType,
                                                      engine::ui::SpriteRef sprIcon, float duration,
                                                      engine::Ease ease, const Callback& /*callback*/,
                                                      bool fromScreenCamera, engine::Vector2 size) {
  engine::ui::RectTransform* destination = GetPivotBasedOnType(pivotType);
  // Checked before anything is created, so a refused request leaves no marker on the canvas.
  if (!destination) {
    engine::Log::Warning(
        Format("Couldn't start any animation because it couldn't find a pivot for typ {0}", NameOf(pivotType)));
    return;
  }
  engine::GameObject* start = &startPivot.gameObject();
  if (fromScreenCamera) {
    // The start stands in the shelter: where the camera shows it on the window.
    engine::GameObject* canvasObject = CanvasObject();
    const engine::Camera* camera = _camera.get();
    // Ends without a log line: with no canvas there is no place for a marker, and with no camera
    // no way to project the start.
    if (!canvasObject || !camera) return;
    engine::GameObject& marker = MakeMarker(_endTarget, *canvasObject);
    // This marker is the start that GenerateStartEndPivots looks up again for each icon, so it
    // serves the icons that leave within the duration.
    DestroyAfter(marker, duration);
    const engine::Vector3 screen = camera->WorldToScreenPoint(startPivot.transform().position());
    const auto layout = engine::render::ScreenLayout::Current();
    // Scales camera pixels to layout units: x 270 on a camera 1080 wide is a quarter of the
    // layout's width. Screen y grows upwards and layout y downwards, hence the 1 minus: y 480 of
    // 1920 lands at three quarters of the height. The max keeps a camera without pixels from
    // dividing by zero.
    const float x = screen.x / static_cast<float>(std::max(1, camera->pixelWidth())) * static_cast<float>(layout.width);
    const float y =
        (1 - screen.y / static_cast<float>(std::max(1, camera->pixelHeight()))) * static_cast<float>(layout.height);
    // A rectangle of no width or height: the start is a point, not an area.
    engine::render::PlaceOver(marker, {x, y, 0, 0}, layout);
    start = &marker;
  }
  // Passed as Refs because the routine goes on after this call, and either object may be destroyed
  // during one of its waits.
  StartCoroutine(GenerateStartEndPivots(start->ref().As<engine::GameObject>(), destination->gameObject().ref().As<engine::GameObject>(),
                                        std::move(sprIcon), duration, ease, size));
}

void ResourceAnimationsManager::StartAnimationBetweenPivots(Destination start, Destination end,
                                                            engine::ui::SpriteRef icon, float duration,
                                                            engine::Ease ease, const Callback& /*callback*/) {
  engine::ui::RectTransform* from = GetPivotBasedOnType(start);
  // The start is looked up first, so when both are missing only the start is logged.
  if (!from) {
    engine::Log::Error(
        Format("Couldn't start any animation because it couldn't find a start pivot for type {0}", NameOf(start)));
    return;
  }
  engine::ui::RectTransform* to = GetPivotBasedOnType(end);
  if (!to) {
    engine::Log::Error(
        Format("Couldn't start any animation because it couldn't find a end pivot for type {0}", NameOf(end)));
    return;
  }
  if (_canDebug) {
    // The inner call fills {0} with the start, the outer one {1} with the end.
    engine::Log::Info(Format(Format("<color=green>Start animation</color> from pivot '{0}' to pivot '{1}'", NameOf(start)),
                             NameOf(end), "{1}"));
  }
  // A size of {0, 0} means that each icon keeps its own.
  StartCoroutine(GenerateStartEndPivots(from->gameObject().ref().As<engine::GameObject>(),
                                        to->gameObject().ref().As<engine::GameObject>(), std::move(icon), duration,
                                        ease, {0, 0}));
}

engine::Routine ResourceAnimationsManager::GenerateStartEndPivots(engine::Ref<engine::GameObject> start,
                                                                  engine::Ref<engine::GameObject> end,
                                                                  engine::ui::SpriteRef icon, float duration,
                                                                  engine::Ease ease, engine::Vector2 size) {
  // One end marker serves all the icons. It is null when the end is gone or under no canvas; the
  // icons are then still made, but have no target to fly to.
  engine::GameObject* endMarker = end ? GeneratePivot(*end, _endTarget, duration) : nullptr;
  const engine::Ref<engine::GameObject> target =
      endMarker ? endMarker->ref().As<engine::GameObject>() : engine::Ref<engine::GameObject>{};
  const double started = engine().timeAsDouble();
  for (int i = 0; i < _amountAnimations; ++i) {
    // The marker lives the flight's duration: an icon leaving then finds it gone, whichever
    // of the two the frame updates first.
    const bool markerGone = engine().timeAsDouble() - started >= static_cast<double>(duration) - 1e-4;
    // Looked up anew after each wait. Once the start is gone the loop makes no more icons but
    // still waits out its remaining turns.
    engine::GameObject* from = start.get();
    engine::GameObject* made = from ? GeneratePivot(*from, _animatedResourceTemplate, duration) : nullptr;
    if (made) {
      if (auto* animated = made->GetComponent<AnimatedResource>()) {
        // Passed as a copy, not moved, because the next turns need the same sprite.
        animated->SetIcon(icon);
        // One component other than zero is enough to apply both: {40, 0} gives an icon 40 wide and
        // 0 high.
        if (size.x != 0 || size.y != 0) animated->SetSize(size);
      }
      engine::GameObject* to = markerGone ? nullptr : target.get();
      // Scaling runs a quarter second longer than the icon lives, so it is cut short of its end
      // value: for a duration of 1 and a value of 0.6, a linear scale is at 1 - 0.4 / 1.25 = 0.68
      // when the icon goes.
      ResourceUIAnimations::ExecuteAnimation(&RectOf(*made), to ? &RectOf(*to) : nullptr, duration, ease,
                                             _animateScale, duration + 0.25f, _animateScaleValue, _centerOffsetRadius);
    }
    // Also waits after the last icon, so five icons 0.1 apart keep the routine running for 0.5 s.
    co_await engine::WaitForSeconds{_delayToSpawnEachResource};
  }
}

// ---------------------------------------------------------------- between two rectangles

engine::GameObject* ResourceAnimationsManager::TemporaryTarget(engine::ui::RectTransform& rect,
                                                               const std::string& name, float life) {
  // Works in two steps: a marker is anchored to the middle of the rectangle, then a target on the
  // canvas is laid over that marker. The target thus sits at the centre whatever the rectangle's
  // own pivot. The canvas is checked first, so that a failure leaves no marker inside the
  // rectangle.
  engine::GameObject* canvasObject = CanvasObject();
  if (!canvasObject) return nullptr;
  engine::GameObject& centre = MakeMarker(_centerTargetTemplate, rect.gameObject());
  engine::ui::RectTransform& centreRect = RectOf(centre);
  centreRect.anchorMin = centreRect.anchorMax = {0.5f, 0.5f};
  centreRect.set_anchoredPosition({});
  DestroyAfter(centre, life);
  engine::GameObject& target = MakeMarker(_endTarget, *canvasObject);
  target.set_name(name);
  DestroyAfter(target, life);
  engine::ui::RectTransform& targetRect = RectOf(target);
  targetRect.pivot = centreRect.pivot;
  const engine::Vector2 size = targetRect.sizeDelta;
  if (const auto shown = engine::render::LaidOutRect(centre)) {
    if (engine::render::PlaceOver(target, *shown)) targetRect.sizeDelta = size;
  }
  return &target;
}

void ResourceAnimationsManager::StartAnimation(engine::ui::RectTransform& startPivot, engine::ui::RectTransform& endPivot,
                                               engine::ui::SpriteRef sprIcon, float duration, engine::Ease animationEase,
                                               Callback callback) {
  // A new request replaces the pending one; the earlier request's icons no longer count.
  _callback = std::move(callback);
  // Count and number are renewed before anything below can call EndAnimation, which compares
  // against both.
  _callbackCount = 0;
  const int request = ++_request;
  // The targets stay until the last icon has had its whole flight, so that icons land.
  const float life = duration + static_cast<float>(std::max(0, _amountAnimations)) * _delayToSpawnEachResource;
  // With a duration of 1, five icons and a delay of 0.1 the targets live 1.5 s, while the last
  // icon leaves at 0.4 and lands at 1.4.
  engine::GameObject* start = TemporaryTarget(startPivot, "startTarget_temporal", life);
  engine::GameObject* end = TemporaryTarget(endPivot, "endTarget_temporal", life);
  if (!start || !end) {
    // Nothing can fly: every icon is lost at once.
    _callbackCount = std::max(0, _amountAnimations - 1);
    // The count was set one short, so this single call completes the request: of five icons, 4
    // becomes 5. The callback thus runs before StartAnimation returns.
    EndAnimation(request);
    return;
  }
  StartCoroutine(AnimateWithDelay(start->ref().As<engine::GameObject>(), end->ref().As<engine::GameObject>(),
                                  std::move(sprIcon), duration, animationEase, request));
}

engine::Routine ResourceAnimationsManager::AnimateWithDelay(engine::Ref<engine::GameObject> startTarget,
                                                            engine::Ref<engine::GameObject> endTarget,
                                                            engine::ui::SpriteRef icon, float duration,
                                                            engine::Ease ease, int request) {
  for (int i = 0; i < _amountAnimations; ++i) {
    // Called even when a target has gone, because AnimateResource then reports the icon as lost
    // and the total is still reached.
    AnimateResource(startTarget.get(), endTarget.get(), icon, duration, ease, request);
    co_await engine::WaitForSeconds{_delayToSpawnEachResource};
  }
}

void ResourceAnimationsManager::AnimateResource(engine::GameObject* startTarget, engine::GameObject* endTarget,
                                                const engine::ui::SpriteRef& icon, float duration, engine::Ease ease,
                                                int request) {
  // The report can come from an icon destroyed after the manager, so it holds a Ref and does
  // nothing once the manager is gone.
  const engine::Ref<ResourceAnimationsManager> self = refAs<ResourceAnimationsManager>();
  const auto settled = [self, request] {
    if (ResourceAnimationsManager* manager = self.get()) manager->EndAnimation(request);
  };
  // The null tests come first since the later ones dereference the pointers. The parent is needed
  // because the icon is created beside the start target, on the same canvas.
  if (!startTarget || !endTarget || !startTarget->parent() || startTarget->destroyed() || endTarget->destroyed()) {
    settled();  // its targets are gone: lost
    return;
  }
  engine::GameObject& made = MakeIcon(*startTarget->parent());
  if (auto* animated = made.GetComponent<AnimatedResource>()) animated->SetIcon(icon);
  DestroyAfter(made, duration);
  auto& watch = made.AddComponent<FlightIconWatch>();
  // Set before the flight starts, so whichever comes first, landing or destruction, finds it in
  // place.
  watch.settled = settled;
  // The landing callback may outlive the icon, so it reaches the watch through a Ref, not a
  // pointer.
  const engine::Ref<FlightIconWatch> watched = watch.refAs<FlightIconWatch>();
  ResourceUIAnimations::ExecutePickup(
      RectOf(made), RectOf(*startTarget), _centerOffsetRadius, {0, 0, 0}, duration, ease, endTarget->transform(),
      [watched] {
        if (FlightIconWatch* landed = watched.get()) landed->Settle();
      },
      _animateScale, duration + 0.25f, _animateScaleValue);
}

void ResourceAnimationsManager::EndAnimation(int request) {
  // Icons of a replaced request go on flying, but their reports carry an older number and are
  // dropped here.
  if (request != _request) return;
  ++_callbackCount;
  // The callback is taken out before it runs, so it may itself call StartAnimation: the callback
  // stored by that call is not wiped afterwards, and further reports find nothing to call twice.
  if (_callbackCount >= _amountAnimations && _callback) std::exchange(_callback, nullptr)();
}

}  // namespace burrow
