/*
 * Registers a template for each map layout of the location data, and the scene that hosts a map.
 * The template callbacks run later than the registration, so they share copies of the data and the
 * tutorial hooks that outlive the call. A map is assembled on the object handed to the callback:
 * ground, points with their roads, a target marker and a screen canvas, with refs to the parts
 * stored in the components' fields. The map, its points and the scene root are kept inactive while
 * they are being filled, and the map is switched on last. The scene itself holds just the manager,
 * a disabled camera and an empty container.
 */
#include "app/LocationMapScene.h"

#include <memory>

#include "core/PopupLayout.h"
#include "engine/BezierRoad.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/LocationMap.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;

// The map stands upright on the portrait screen: a layout's x runs up the screen, its y
// across, one world unit 28 window pixels of a portrait phone at the camera's size below, the
// points clear of the HUD's header and footer.
constexpr float kCameraSize = 17;
// The camera is orthographic, so this distance does not change the picture's scale; it only sets
// the camera back along z from the scene root.
constexpr float kCameraDistance = 20;
// World-space canvases of the map: a canvas unit is a window pixel.
constexpr float kCanvasUnitsPerWorldUnit = 28;
// In canvas units: at 28 to a world unit a point's plate is about 5.4 by 2.1 world units. Its top
// edge is then about 1.07 above the point's centre, which the target pivot's height of 1.9 has to
// clear.
constexpr engine::Vector2 kPointCanvas{150, 60};

// Swaps the pair, since a layout's x runs up the screen: {3, 5} becomes x 5, y 3. A list that does
// not hold exactly two numbers gives the origin instead of being read out of range.
engine::Vector3 OnMap(const std::vector<float>& at) {
  return at.size() == 2 ? engine::Vector3{at[1], at[0], 0} : engine::Vector3{};
}

// Makes an object in the parent's own engine. The position is written after the parent is set, so
// it stands as an offset from that parent.
engine::GameObject& Node(engine::GameObject& parent, const std::string& name, engine::Vector3 at = {}) {
  engine::GameObject& o = parent.engine().CreateObject(name);
  o.SetParent(&parent);
  o.transform().localPosition = at;
  return o;
}

// Makes a canvas that lies in the world at the parent's origin. The size is in canvas units, which
// pixelsPerUnit turns into world units: 110 by 34 comes out near 3.9 by 1.2.
engine::GameObject& WorldCanvas(engine::GameObject& parent, const std::string& name, engine::Vector2 size) {
  engine::GameObject& o = Node(parent, name);
  o.AddComponent<engine::ui::RectTransform>().sizeDelta = size;
  auto& canvas = o.AddComponent<engine::ui::Canvas>();
  canvas.renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  canvas.pixelsPerUnit = kCanvasUnitsPerWorldUnit;
  return o;
}

// A coloured plate over its parent with a word on it, taking no taps.
engine::GameObject& Plate(engine::GameObject& parent, const std::string& name, Color color, const std::string& word,
                          int fontSize = 20) {
  engine::GameObject& o = Child(parent, name);
  Rect(o).Stretch();
  auto& image = o.AddComponent<engine::ui::Image>();
  image.color = color;
  image.raycastTarget = false;
  // An empty word leaves a bare plate with no Text beneath it. Callers rely on this when they add
  // a label of their own, as the point's name, the header and the event timer do.
  if (!word.empty()) {
    engine::ui::Text& text = Label(o, "Label", word);
    Rect(text.gameObject()).Stretch();
    text.fontSize = fontSize;
    text.raycastTarget = false;
  }
  return o;
}

MapPointLocation& BuildPoint(engine::GameObject& map, int index, const LocationAssets::MapPoint& layout,
                             const std::string& pointUid, const LocationMapTutorial& tutorial) {
  // The index names the object and its road, and the layout gives the place. The point is returned
  // still inactive; BuildMapTemplate switches it on once the marker and the map's canvas exist.
  engine::GameObject& object = Node(map, "Point " + std::to_string(index), OnMap(layout.position));
  object.SetActive(false);  // wakes with every part in place
  auto& point = object.AddComponent<MapPointLocation>();
  engine::GameObject& canvas = WorldCanvas(object, "Canvas", kPointCanvas);
  engine::ui::Button& button = LabelledButton(canvas, "Button", "");
  Rect(button.gameObject()).Stretch();
  button.gameObject().AddComponent<engine::ui::Image>().color = {0.16f, 0.17f, 0.2f, 0.95f};
  point._btnSelection = button.refAs<engine::ui::Button>();
  // The handler is bound through a ref to the point, so the whole plate acts as the Attack button.
  OnClick(button, point.refAs<MapPointLocation>(), &MapPointLocation::Attack);
  engine::GameObject& face = button.gameObject();
  point._imgIndicator = Plate(face, "Available", {0.85f, 0.6f, 0.15f, 1}, "").ref();
  point._imgCompleted = Plate(face, "Completed", {0.25f, 0.55f, 0.3f, 1}, "WON").ref();
  point._imgLocked = Plate(face, "Locked", {0.3f, 0.3f, 0.33f, 1}, "LOCKED").ref();
  point._imgBossIndicator = Plate(face, "Boss", {0.6f, 0.15f, 0.15f, 1}, "BOSS").ref();
  point._imgBossCompletedIndicator = Plate(face, "Boss Won", {0.3f, 0.5f, 0.3f, 1}, "BOSS WON").ref();
  // A won boss shows both plates: its word stands above the won plate's.
  Rect(*point._imgBossCompletedIndicator).anchorMin = {0, 0.5f};
  // The won boss plate keeps the upper half and this word is held to the lower half, so the two
  // can be read together. The lookup is dereferenced unchecked, so the "Completed" plate must keep
  // a non-empty word.
  Rect(point._imgCompleted->GetComponentInChildren<engine::ui::Text>()->gameObject()).anchorMax = {1, 0.5f};
  point._imgDeadIndicator = Plate(face, "Dead", {0.4f, 0.1f, 0.1f, 1}, "LOST").ref();
  // Each state shows its own plates as the map loads; none shows before.
  for (auto* plate : {&point._imgIndicator, &point._imgCompleted, &point._imgLocked, &point._imgBossIndicator,
                      &point._imgBossCompletedIndicator, &point._imgDeadIndicator}) {
    (*plate)->SetActive(false);
  }
  // Built without a word because its text is the location's name; the label is added by hand below
  // so that its colour can be dark on the light plate and its ref kept.
  engine::GameObject& name = Plate(face, "Name", {0.85f, 0.6f, 0.15f, 1}, "");
  point._locationNameContainer = name.ref();
  engine::ui::Text& nameText = Label(name, "Text", "");
  Rect(nameText.gameObject()).Stretch();
  nameText.fontSize = 20;
  nameText.color = {0.1f, 0.08f, 0.05f, 1};
  nameText.raycastTarget = false;
  point._txtLocationName = nameText.refAs<engine::ui::Text>();
  // A bare parent for four plates that cover the same area. Hiding the parent hides them together,
  // but the plates themselves stay active, so whatever shows the parent must also choose among
  // them.
  engine::GameObject& reward = Child(face, "Reward");
  Rect(reward).Stretch();
  point._iconReward = reward.ref();
  point._imgRewardUnits = Plate(reward, "Units", {0.3f, 0.4f, 0.6f, 1}, "NEW UNITS").ref();
  point._imgRewardCrateSmall = Plate(reward, "Crate Small", {0.5f, 0.4f, 0.25f, 1}, "CRATE").ref();
  point._imgRewardCrateMedium = Plate(reward, "Crate Medium", {0.55f, 0.42f, 0.25f, 1}, "CRATE M").ref();
  point._imgRewardCrateBig = Plate(reward, "Crate Big", {0.6f, 0.45f, 0.25f, 1}, "CRATE L").ref();
  reward.SetActive(false);
  // The fragments' count stands under the point.
  engine::GameObject& fragments = Child(canvas, "Fragments");
  // Negative anchors reach below the canvas: 0.45 of its height of 60 gives a strip 27 units high,
  // and 0.6 to 1 of its width of 150 makes it 60 wide at the right.
  Place(fragments, {0.6f, -0.45f}, {1, 0});
  point._fragmentIndicator = fragments.ref();
  engine::ui::Text& amount = Label(fragments, "Amount", "");
  Rect(amount.gameObject()).Stretch();
  amount.fontSize = 18;
  amount.raycastTarget = false;
  point._txtFragmentsAmount = amount.refAs<engine::ui::Text>();
  point._ftuePivot = face.ref();
  point._pivotTargetIndicator = Node(object, "Target Pivot", {0, 1.9f, 0}).ref();  // above the point's plate
  // A curve needs its four control points. With another count no road object is made and _path
  // stays unset, so code that follows the path has to allow for that.
  if (layout.road.size() == 4) {
    // The road hangs from the map and not from the point, because its control points are in map
    // coordinates; under the point they would be shifted by the point's own position.
    engine::GameObject& roadObject = Node(map, "Road " + std::to_string(index));
    auto& road = roadObject.AddComponent<engine::BezierRoad>();
    road.SetControlPoints({OnMap(layout.road[0]), OnMap(layout.road[1]), OnMap(layout.road[2]), OnMap(layout.road[3])});
    point._path = road.refAs<engine::BezierRoad>();
  }
  engine::GameObject& hand = TapHand(canvas, "FTUE Indicator");
  hand.SetActive(false);
  // The hook may be empty, in which case the point simply has no tutorial. It is called last, when
  // the point's fields are filled but the point is still inactive, and the uid it receives can be
  // an empty string.
  if (tutorial.point) tutorial.point(point, pointUid, hand);
  return point;
}

// Builds one marker for the whole map. Its two plates cover the same small canvas, and both start
// active, so the component decides which of them is seen.
InternalViewTargetIndicator& BuildMarker(engine::GameObject& map) {
  engine::GameObject& object = Node(map, "Target Indicator");
  engine::GameObject& canvas = WorldCanvas(object, "Canvas", {110, 34});
  auto& marker = object.AddComponent<InternalViewTargetIndicator>();
  // The marker's fields take the Image and not the object, hence the lookup on the plate just
  // made; Plate adds an Image whatever its word, so the result can be dereferenced.
  marker._imgPinBattle = Plate(canvas, "Pin", {0.85f, 0.2f, 0.15f, 1}, "FIGHT", 22).GetComponent<engine::ui::Image>()->refAs<engine::ui::Image>();
  marker._imgRewardBattle = Plate(canvas, "Reward", {0.85f, 0.55f, 0.15f, 1}, "REWARD", 22).GetComponent<engine::ui::Image>()->refAs<engine::ui::Image>();
  marker._spriteNewUnits = Sprite("icon_new_units");
  marker._spriteMediumCrate = Sprite("icon_crate_medium");
  marker._spriteBigCrate = Sprite("icon_crate_big");
  marker._spriteBoss = Sprite("icon_boss");
  return marker;
}

// The map's own screen: the location's name, the way back, the shelter, the squad and an
// event location's countdown.
void BuildMapCanvas(engine::GameObject& map, MapGlobalLocation& location, const LocationMapTutorial& tutorial) {
  // The canvas is a child of the map object, so it comes and goes with the map, unlike the points'
  // canvases it keeps the default render mode.
  engine::GameObject& root = Child(map, "Map Canvas");
  Rect(root).Stretch();
  auto& canvas = root.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = 60;
  location._canvas = canvas.refAs<engine::ui::Canvas>();
  // One ref to the location serves the handlers of Back, Shelter and Squad.
  const engine::Ref<MapGlobalLocation> self = location.refAs<MapGlobalLocation>();
  engine::GameObject& header = Plate(root, "Header", {0.1f, 0.1f, 0.12f, 0.85f}, "");
  // Span takes both x fractions first and then both y fractions, whereas Place takes two corners.
  // The header here runs the full width between 0.82 and 0.88 of the height.
  Span(header, 0, 1, 0.82f, 0.88f);
  engine::ui::Text& name = Label(header, "Name", "");
  Span(name.gameObject(), 0.25f, 1, 0, 1);
  name.fontSize = 44;
  name.raycastTarget = false;
  location._txtLocationName = name.refAs<engine::ui::Text>();
  engine::ui::Button& back = LabelledButton(header, "Back", "BACK");
  Span(back.gameObject(), 0.02f, 0.22f, 0.1f, 0.9f);
  back.gameObject().AddComponent<engine::ui::Image>().color = {0.3f, 0.32f, 0.38f, 1};
  OnClick(back, self, &MapGlobalLocation::BackToGlobalView);
  location._btnBack = back.refAs<engine::ui::Button>();

  engine::GameObject& timer = Plate(root, "Event Timer", {0.45f, 0.12f, 0.1f, 0.9f}, "");
  // Ends at 0.815, just short of the header's lower edge at 0.82, so the countdown hangs under the
  // header without touching it.
  Span(timer, 0.2f, 0.8f, 0.77f, 0.815f);
  engine::ui::Text& timerText = Label(timer, "Time", "");
  Rect(timerText.gameObject()).Stretch();
  timerText.fontSize = 36;
  timerText.raycastTarget = false;
  location._txtEventTimer = timerText.refAs<engine::ui::Text>();
  location._eventTimerContainer = timer.ref();

  engine::ui::Button& shelter = LabelledButton(root, "Shelter", "SHELTER");
  // Under the points, where a hand laid beside one of them never lies.
  Span(shelter.gameObject(), 0.0f, 0.19f, 0.02f, 0.07f);
  shelter.gameObject().AddComponent<engine::ui::Image>().color = {0.3f, 0.32f, 0.38f, 1};
  OnClick(shelter, self, &MapGlobalLocation::OpenZizerizView);
  engine::ui::Button& squad = LabelledButton(root, "Squad", "SQUAD");
  Span(squad.gameObject(), 0.81f, 1.0f, 0.02f, 0.07f);
  squad.gameObject().AddComponent<engine::ui::Image>().color = {0.3f, 0.32f, 0.38f, 1};
  OnClick(squad, self, &MapGlobalLocation::TeamInventory);
  location._btnSquad = squad.refAs<engine::ui::Button>();
  // The badge is a child of the Squad button, so its place is a fraction of the button and it
  // moves with it. It starts hidden and is reached through _alertTeamInventory.
  engine::GameObject& alert = Plate(squad.gameObject(), "Alert", {0.9f, 0.2f, 0.2f, 1}, "!");
  Place(alert, {0.85f, 0.6f}, {1, 1});
  alert.SetActive(false);
  location._alertTeamInventory = alert.ref();

  engine::GameObject& hand = TapHand(header, "FTUE Indicator");
  hand.SetActive(false);
  // Called after the refs above are stored, so the hook can attach to the buttons through the
  // location's fields; an empty hook is skipped.
  if (tutorial.map) tutorial.map(location, hand);
}

void BuildMapTemplate(engine::GameObject& map, const LocationAssets::MapTemplate& layout,
                      const LocationAssets& assets, const LocationMapTutorial& tutorial) {
  // Switched off before any component is added, so that nothing on the map wakes while its fields
  // are still unset.
  map.SetActive(false);
  auto& location = map.AddComponent<MapGlobalLocation>();
  // The location whose map this is, and the uids of its points by position.
  std::vector<std::string> pointUids;
  for (const LocationAssets::Location& l : assets.locations) {
    // The first location that names this layout wins, and the break below ends the search. If
    // several locations shared one layout, the uids and data would come from the first of them.
    if (l.internalViewModel != layout.name) continue;
    for (const auto& p : l.points) pointUids.push_back(p.uid);
    // The data is taken from the manager when one exists and holds a location with the same uid;
    // null entries are passed over. Otherwise _data keeps its initial value and the map is still
    // built.
    if (const GlobalLocationsManager* manager = GlobalLocationsManager::Instance()) {
      for (const auto& held : manager->GlobalLocations()) {
        if (held && held->UID == l.uid) location._data = held;
      }
    }
    break;
  }
  // One unit further along z than the points, so the ground lies behind them for a camera placed
  // at negative z.
  engine::GameObject& ground = Node(map, "Ground", {0, 0, 1});
  auto& look = ground.AddComponent<engine::Renderer>();
  look.size = {14, 22, 0.1f};
  look.color = {0.2f, 0.24f, 0.18f, 1};
  for (size_t i = 0; i < layout.points.size(); ++i) {
    // Points and uids are paired by position. A layout with five points and a location with three
    // uids gives points 3 and 4 an empty uid instead of reading past the end.
    const std::string uid = i < pointUids.size() ? pointUids[i] : std::string();
    MapPointLocation& point = BuildPoint(map, static_cast<int>(i), layout.points[i], uid, tutorial);
    // Kept in layout order, so an index into _locations matches the index in the point's name and
    // in the layout.
    location._locations.push_back(point.refAs<MapPointLocation>());
  }
  location._targetIndicator = BuildMarker(map).refAs<InternalViewTargetIndicator>();
  BuildMapCanvas(map, location, tutorial);
  // The points are marked active while the map above them is still off. They therefore come alive
  // with the map on the next line, when the marker and the canvas are already in place.
  for (const auto& ref : location._locations) ref->gameObject().SetActive(true);
  map.SetActive(true);
}

void BuildLocationMapScene(engine::Engine& engine) {
  engine::GameObject& root = engine.CreateObject("InternalViewManager");
  root.transform().localPosition = kLocationMapPlace;
  // Inactive until the camera and the container are assigned, so the manager does not wake with
  // empty refs.
  root.SetActive(false);
  auto& manager = root.AddComponent<InternalViewManager>();
  // The offset is relative to the root, so with the root at x 1000 the camera stands at 1000, 0,
  // -20.
  engine::GameObject& cameraObject = Node(root, "Map Camera", {0, 0, -kCameraDistance});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.orthographicSize = kCameraSize;
  camera.set_enabled(false);  // on once the map is in place
  manager._camera = camera.refAs<engine::Camera>();
  // Left empty here; the map objects come from the templates registered by layout name.
  manager._mapContainer = Node(root, "Map Container").ref();
  root.SetActive(true);
}

}  // namespace

void RegisterLocationMapScene(engine::Engine& engine, const LocationAssets& assets, LocationMapTutorial tutorial) {
  // One const copy is shared by the callbacks, so registering many layouts does not copy the hooks
  // for each.
  const auto shared = std::make_shared<const LocationMapTutorial>(std::move(tutorial));
  // Copied because the callbacks can run after the caller's assets are gone. The loop must go over
  // this copy and not over the parameter, since its elements are captured by reference.
  const auto file = std::make_shared<const LocationAssets>(assets);
  for (const LocationAssets::MapTemplate& layout : file->mapTemplates) {
    // The layout is captured as a reference into the shared copy's vector, and capturing file as
    // well is what keeps that vector alive. Dropping file from the capture would leave the
    // reference dangling.
    engine.RegisterTemplate(layout.name, [&layout, file, shared](engine::GameObject& map) {
      BuildMapTemplate(map, layout, *file, *shared);
    });
  }
  engine.RegisterScene(kLocationMapScene, InternalViewManager::kScene, BuildLocationMapScene);
}

}  // namespace burrow
