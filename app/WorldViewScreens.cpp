/*
 * Builds the world map in code: a landscape with one tappable location per record of the locations
 * manager, plus the labels' template, the home marker and the map's pop-ups and banner.
 * BuildWorldView registers the label template, builds the locations, then makes the overlays and
 * returns pointers to the locations. Most objects are kept inactive while a component is added and
 * its references are filled in, and are activated last. ConnectWorldViewHooks is a separate step
 * that gives the map's code functions for asking about the market, the raids, the tutorial and
 * invasions.
 */
#include "app/WorldViewScreens.h"

#include <memory>
#include <optional>
#include <string>

#include "backend/records/GlobalLocationData.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "engine/Camera.h"
#include "engine/ClickableObject.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "pvp/PVPManager.h"
#include "ui/ftue/TutorialSteps.h"
#include "ui/FadeScreenTransitions.h"
#include "ui/Popup.h"
#include "ui/ftue/FTUEElementListener.h"
#include "world/events/InvasionEventManager.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/TravelPaths.h"
#include "world/map/WorldViewHooks.h"

namespace burrow {

namespace {

using namespace layout;

// The landscape lies on the ground under the world view's camera (looking straight down),
// above the shelter's rooms; the locations stand a little above it.
constexpr float kGroundHeight = 0.5f;
constexpr float kLocationHeight = 1.0f;
// Width and depth are x and z, height is y. The pad, the marks and the label's offset are worked
// out from this size, so they follow when it changes.
constexpr engine::Vector3 kLocationSize{6, 0.4f, 6};
constexpr const char* kLabelTemplate = "ui/global_location_label";
// Shared by the location labels and the overlay that holds the home marker.
constexpr int kLabelsOrder = 90;  // under the game HUD (100)

// Creates the object in the parent's own engine and hangs it below the parent.
engine::GameObject& Node(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& o = parent.engine().CreateObject(name);
  o.SetParent(&parent);
  return o;
}

engine::Renderer& Box(engine::GameObject& o, engine::Vector3 size, engine::Color color) {
  auto& r = o.AddComponent<engine::Renderer>();
  r.size = size;
  r.color = color;
  return r;
}

// Boxes only show while the world view's camera (orthographic) looks: the shelter's camera
// would see the landscape from below.
class WorldViewLandscape : public engine::Component {
 protected:
  // An orthographic main camera is taken as the sign that the map is on view; having no main
  // camera counts as not on view. The tree is walked only when the answer changes, not every
  // frame.
  void LateUpdate() override {
    const engine::Camera* camera = engine::Camera::main();
    const bool onMap = camera && camera->orthographic;
    if (onMap == shown_) return;
    shown_ = onMap;
    Visit(gameObject(), onMap);
  }

 private:
  static void Visit(engine::GameObject& o, bool shown) {
    // Only the drawing is switched. The objects stay active, so their components go on running
    // while the shelter is on view.
    if (auto* r = o.GetComponent<engine::Renderer>()) r->isVisible = shown;
    for (engine::GameObject* child : o.children()) Visit(*child, shown);
  }
  // Starts true so that the first check under the shelter's camera counts as a change and hides
  // the boxes.
  bool shown_ = true;
};

// A location's model where there is no art: a coloured block, its flag the moving part.
void RegisterLocationModel(engine::Engine& engine, const std::string& path, engine::Color color) {
  // A template already registered under this path is kept. Two locations that share a model path
  // therefore also share the colour of the one built first.
  if (path.empty() || engine.HasTemplate(path)) return;
  // The colour is captured by value, because the function is kept by the engine and can run long
  // after this call has returned.
  engine.RegisterTemplate(path, [color](engine::GameObject& model) {
    Box(model, kLocationSize, color);
    engine::GameObject& flag = Node(model, "Flag");
    // Puts the flag near a corner of the block: 6 / 2 - 0.6 = 2.4 along both x and z.
    flag.transform().localPosition = {kLocationSize.x / 2 - 0.6f, 0.8f, kLocationSize.z / 2 - 0.6f};
    Box(flag, {0.5f, 1.2f, 0.5f}, {0.95f, 0.8f, 0.25f, 1});
    auto& animations = model.AddComponent<CBuildingAnimationController>();
    animations._objectsToEnable.push_back(flag.ref());
  });
}

// The two known places are tested before the event flag, so either of them keeps its own colour
// even if its record is marked as an event.
engine::Color ModelColor(const GlobalLocationData& data) {
  if (data.UID == GlobalLocation::kZizerizUID) return {0.55f, 0.5f, 0.42f, 1};
  if (data.UID == GlobalLocation::kPvpUID) return {0.7f, 0.32f, 0.3f, 1};
  if (data.IsEvent) return {0.75f, 0.55f, 0.3f, 1};
  return {0.85f, 0.7f, 0.35f, 1};
}

// The label of a location: name and progress on a dark band, the PvP mark, the countdown.
void BuildLabel(engine::GameObject& root) {
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& canvas = root.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = kLabelsOrder;
  auto& group = root.AddComponent<engine::ui::CanvasGroup>();
  // Labels float over the map, so the whole group lets taps through to the pads. This also covers
  // parts whose own raycastTarget is left alone, such as the PvP mark and the clock.
  group.blocksRaycasts = false;
  root.SetActive(false);
  auto& hud = root.AddComponent<GlobalLocationHUD>();
  hud._canvas = canvas.refAs<engine::ui::Canvas>();
  hud._canvasGroup = group.refAs<engine::ui::CanvasGroup>();
  engine::GameObject& content = Child(root, "Content");
  // Narrower than the gap between two locations, the name wrapping onto a second line.
  Rect(content).sizeDelta = {220, 100};
  auto& band = content.AddComponent<engine::ui::Image>();
  band.color = {0.08f, 0.08f, 0.1f, 0.8f};
  band.raycastTarget = false;
  hud._content = content.ref();
  engine::ui::Text& name = Label(content, "Name");
  Place(name.gameObject(), {0.04f, 0.36f}, {0.96f, 1});
  name.fontSize = 26;
  name.raycastTarget = false;
  hud._txtName = name.refAs<engine::ui::Text>();
  engine::GameObject& pvp = Child(content, "PvP Icon");
  Place(pvp, {0.72f, 0.04f}, {0.97f, 0.34f});
  pvp.AddComponent<engine::ui::Image>().sprite = Sprite("pvp");
  Label(pvp, "Label", "PvP").fontSize = 20;
  // Hidden at first; the label's component holds a reference with which it can be shown.
  pvp.SetActive(false);
  hud._pvpIcon = pvp.ref();
  engine::GameObject& progress = Child(content, "Progress");
  Place(progress, {0.04f, 0.08f}, {0.12f, 0.3f});
  auto& icon = progress.AddComponent<engine::ui::Image>();
  icon.sprite = Sprite("progress");
  icon.raycastTarget = false;
  hud._iconLocationProgress = icon.refAs<engine::ui::Image>();
  engine::GameObject& timer = Child(content, "Timer Icon");
  Place(timer, {0.16f, 0.06f}, {0.26f, 0.32f});
  timer.AddComponent<engine::ui::Image>().sprite = Sprite("clock");
  hud._iconTimer = timer.ref();
  engine::ui::Text& time = Label(content, "Event Timer");
  Place(time.gameObject(), {0.28f, 0}, {0.96f, 0.36f});
  time.fontSize = 22;
  hud._txtEventTimer = time.refAs<engine::ui::Text>();
  root.SetActive(true);
}

// Builds one location from its record: the tap pad, the marks and an empty container for the
// model, then the component that ties them together. Model and label are not created here; the
// location is given the container, the label template's name and the parent for the label.
GlobalLocation& BuildLocation(engine::GameObject& landscape, engine::GameObject& labels,
                              const std::shared_ptr<GlobalLocationData>& data) {
  engine::Engine& engine = landscape.engine();
  // Registered before anything else, so that the model's template exists by the time the location
  // is activated at the end.
  RegisterLocationModel(engine, data->Model, ModelColor(*data));
  engine::GameObject& o = Node(landscape, "Location " + data->UID);
  o.SetActive(false);
  // Only x and z of the camera's pivot are used and the height is fixed: a pivot of (12, 20, -8)
  // puts the location at (12, 1, -8).
  const engine::Vector3 at = data->GlobalViewCameraPivot;
  o.transform().localPosition = {at.x, kLocationHeight, at.z};
  engine::GameObject& content = Node(o, "Content");
  engine::GameObject& models = Node(content, "Model Container");

  // The tap target: a pad under the model that takes the taps of the whole location.
  engine::GameObject& pad = Node(content, "Selection Button");
  // Lowered by 0.25 the pad lies at height 0.75, still above the ground at 0.5. It measures 7 by 7
  // under a model of 6 by 6, so taps half a unit beside the model still count.
  pad.transform().localPosition = {0, -0.25f, 0};
  Box(pad, {kLocationSize.x + 1, 0.1f, kLocationSize.z + 1}, {0.3f, 0.42f, 0.3f, 1});
  auto& clickable = pad.AddComponent<engine::ClickableObject>();

  // The open location's bouncing mark, the lock over a locked one, the tutorial's pointer.
  engine::GameObject& selection = Node(content, "Enable Selection");
  // At z = -3 + 0.6 = -2.4, near the model's lower edge as seen on the screen.
  selection.transform().localPosition = {0, 0.6f, -kLocationSize.z / 2 + 0.6f};
  Box(selection, {0.8f, 0.3f, 0.8f}, {0.35f, 0.85f, 0.45f, 1});
  engine::GameObject& lock = Node(content, "Lock");
  lock.transform().localPosition = {0, 0.9f, 0};
  Box(lock, {2.4f, 0.6f, 2.4f}, {0.15f, 0.15f, 0.18f, 1});
  engine::GameObject& lockShackle = Node(lock, "Shackle");
  lockShackle.transform().localPosition = {0, 0.3f, 1.1f};
  Box(lockShackle, {1.4f, 0.4f, 0.5f}, {0.6f, 0.6f, 0.65f, 1});
  // The record decides whether the lock shows at first; the component receives the lock object
  // below.
  lock.SetActive(data->IsLocked);
  // On the pad: what the pointer points at is what a tap there presses.
  engine::GameObject& pointer = Node(pad, "FTUE Indicator");
  // At z = 3 + 1 = 4 the pointer stands clear of both the model, which ends at 3, and the pad,
  // which ends at 3.5.
  pointer.transform().localPosition = {0, 1.75f, kLocationSize.z / 2 + 1};
  Box(pointer, {1.2f, 0.4f, 1.6f}, {1, 0.85f, 0.2f, 1});
  pointer.SetActive(false);

  // The progress mark lies flat on the model, facing the world view's camera above.
  engine::GameObject& marks = Node(content, "Marks");
  // Works out to (-2.2, 0.25, 2.2), the corner at the model's upper left on the screen.
  marks.transform().localPosition = {-kLocationSize.x / 2 + 0.8f, 0.25f, kLocationSize.z / 2 - 0.8f};
  marks.transform().localRotation = engine::Quaternion::Euler(90, 0, 0);
  marks.AddComponent<engine::ui::RectTransform>().sizeDelta = {100, 100};
  auto& marksCanvas = marks.AddComponent<engine::ui::Canvas>();
  marksCanvas.renderMode = engine::ui::Canvas::RenderMode::WorldSpace;
  // At 100 pixels per unit the 100 by 100 canvas covers one unit square in the world.
  marksCanvas.pixelsPerUnit = 100;
  engine::GameObject& progress = Child(marks, "Progress");
  Rect(progress).Stretch();
  auto& progressIcon = progress.AddComponent<engine::ui::Image>();
  progressIcon.sprite = Sprite("progress");
  progressIcon.raycastTarget = false;

  // Added while the location is still inactive and after its parts exist, because the references
  // below point at them.
  auto& location = o.AddComponent<GlobalLocation>();
  location._iconProgress = progressIcon.refAs<engine::ui::Image>();
  location._data = data;
  location._content = content.ref();
  location._modelContainer = models.ref();
  location._imgLocked = lock.ref();
  location._btnSelection = pad.ref();
  location._enableSelection = selection.ref();
  location._FTUEIndicator = pointer.ref();
  location._colorProgressCompleted = {0.45f, 0.9f, 0.5f, 1};
  location._colorProgressIncompleted = {0.85f, 0.85f, 0.85f, 1};
  location._hudTemplate = kLabelTemplate;
  location._globalLocationHUDsContainer = labels.ref();
  // Comes to z = -3 - 1.5 = -4.5, which is 1.5 units beyond the model's edge.
  location._offset = {0, 0, -kLocationSize.z / 2 - 1.5f};  // under the model on screen
  o.AddComponent<FTUEUseAllowed>();
  // Every location but the raids' waits while the tutorial leads the player to the raids.
  if (data->UID != GlobalLocation::kPvpUID) {
    // The pvpTutorialAllows hook asks this component whether the location may be used during the
    // current step. The raids' location carries one too, with its list left as it is.
    o.AddComponent<TutorialStepsNotAllowed>()._pvpTutorialStepsNotAllowed = PvpTutorialLeadingSteps();
  } else {
    o.AddComponent<TutorialStepsNotAllowed>();
  }
  // The handler holds a reference that is tested on use, so a press arriving after the location is
  // gone does nothing.
  clickable.onPress.Add(&clickable, [self = location.refAs<GlobalLocation>()] {
    if (self) self->Press();
  });
  clickable.onRelease.Add(&clickable, [self = location.refAs<GlobalLocation>()] {
    if (self) self->ReleaseSelection();
  });
  o.SetActive(true);
  return location;
}

// The marker at the screen's edge that keeps the way home in sight.
void BuildHomeMarker(engine::Engine& engine, engine::GameObject* home) {
  // An overlay of its own at the labels' order, so the marker stays under the game HUD as they do.
  engine::GameObject& root = Overlay(engine, "GlobalViewIndicators", kLabelsOrder);
  engine::GameObject& marker = Child(root, "Home Marker");
  Rect(marker).sizeDelta = {120, 56};
  marker.SetActive(false);
  auto& indicator = marker.AddComponent<GlobalViewIndicators>();
  auto& image = marker.AddComponent<engine::ui::Image>();
  image.color = {0.2f, 0.45f, 0.75f, 0.9f};
  image.raycastTarget = false;
  indicator._img = image.refAs<engine::ui::Image>();
  indicator._sprite = "marker_home";
  engine::ui::Text& caption = Label(marker, "Caption", "HOME");
  caption.fontSize = 26;
  caption.raycastTarget = false;
  // The caption is listed with the indicator as an extra part, next to the image that is its main
  // one.
  indicator._extraImages.push_back(caption.gameObject().ref());
  // Without a home location the marker is still built, only with no target set.
  if (home) indicator._target = home->ref();
  indicator._minScreenY = 190;  // clear of the footer
  indicator._maxScreenY = 150;  // and of the header
  marker.SetActive(true);
}

// The button is bound to the pop-up through a reference and a member function, so the component
// has to exist before the button is made.
void BuildUnlockedPopup(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "GlobalLocationUnlockedPopup", 720);
  root.SetActive(false);
  auto& popup = root.AddComponent<GlobalLocationUnlockedPopup>();
  popup._canvas = root.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  engine::GameObject& content = Child(root, "Content");
  Place(content, {0.08f, 0.3f}, {0.92f, 0.7f});
  content.AddComponent<engine::ui::Image>().color = {0.1f, 0.11f, 0.14f, 0.96f};
  popup._content = content.ref();
  Label(content, "Title", "NEW LOCATION UNLOCKED").fontSize = 34;
  engine::GameObject& preview = Child(content, "Preview");
  popup._imgPreview = preview.AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  engine::ui::Text& name = Label(content, "Name");
  name.fontSize = 40;
  popup._txtName = name.refAs<engine::ui::Text>();
  OnClick(LabelledButton(content, "ShowMe", "Show me"), popup.refAs<GlobalLocationUnlockedPopup>(),
          &GlobalLocationUnlockedPopup::ShowMe);
  root.SetActive(true);
}

void BuildLockedPopup(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "GlobalLocationLockedPopup", 720);
  root.SetActive(false);
  auto& popup = root.AddComponent<GlobalLocationLockedPopup>();
  popup._canvas = root.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  engine::GameObject& content = Child(root, "Content");
  Place(content, {0.08f, 0.38f}, {0.92f, 0.62f});
  content.AddComponent<engine::ui::Image>().color = {0.1f, 0.11f, 0.14f, 0.96f};
  // Starts without text; the pop-up's component gets the reference through which the message is
  // set.
  popup._txtMessage = Label(content, "Message").refAs<engine::ui::Text>();
  OnClick(LabelledButton(content, "CloseButton", "Close"), popup.refAs<GlobalLocationLockedPopup>(),
          &GlobalLocationLockedPopup::Close);
  root.SetActive(true);
}

// Builds the invasion banner and the travel selection pop-up. The banner's component is added only
// after the finished notice has been built, since it needs that notice's canvas.
void BuildTravelParts(engine::Engine& engine) {
  // The finished invasion's banner, under the pop-ups.
  engine::GameObject& banner = Overlay(engine, "ScoutingEventsHUD", 600);
  engine::GameObject& finished = Child(banner, "Finished");
  Place(finished, {0.1f, 0.72f}, {0.9f, 0.84f});
  auto& finishedCanvas = finished.AddComponent<engine::ui::Canvas>();
  // One above the banner's own 600, so the notice is drawn over the rest of the banner.
  finishedCanvas.sortingOrder = 601;
  finished.AddComponent<engine::ui::Image>().color = {0.12f, 0.12f, 0.15f, 0.95f};
  Label(finished, "Message", "The invasion is over");
  banner.SetActive(false);
  auto& hud = banner.AddComponent<ScoutingEventsHUD>();
  hud._notificationCanvas = banner.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  hud._notificationFinishedCanvas = finishedCanvas.refAs<engine::ui::Canvas>();
  OnClick(LabelledButton(finished, "CloseButton", "Close"), hud.refAs<ScoutingEventsHUD>(),
          &ScoutingEventsHUD::CloseNotificationFinished);
  hud._txtEventDescription = Label(banner, "Description").refAs<engine::ui::Text>();
  hud._txtEventRemainingTime = Label(banner, "Remaining").refAs<engine::ui::Text>();
  banner.SetActive(true);

  // The travel's selection pop-up: nothing opens it; the tutorial still resets its buttons.
  engine::GameObject& selection = Overlay(engine, "GlobalLocationSelectionPopup", 700);
  auto& canvas = *selection.GetComponent<engine::ui::Canvas>();
  // The canvas is disabled but the object ends up active: the component is alive and its buttons
  // can be reached, while nothing is drawn.
  canvas.set_enabled(false);
  selection.SetActive(false);
  auto& popup = selection.AddComponent<GlobalLocationSelectionPopup>();
  popup._canvas = canvas.refAs<engine::ui::Canvas>();
  const engine::Ref<GlobalLocationSelectionPopup> self = popup.refAs<GlobalLocationSelectionPopup>();
  // `field` is a reference to the pop-up's own member, so the last assignment stores the button
  // there. Creating, binding and storing stay together for each button.
  auto button = [&](const char* name, const char* text, engine::Ref<engine::ui::Button>& field,
                    void (GlobalLocationSelectionPopup::*op)()) {
    engine::ui::Button& b = LabelledButton(selection, name, text);
    OnClick(b, self, op);
    field = b.refAs<engine::ui::Button>();
  };
  button("Boost", "Run", popup._btnBoost, &GlobalLocationSelectionPopup::Boost);
  button("Regular", "Walk", popup._btnRegular, &GlobalLocationSelectionPopup::Regular);
  button("Close", "Close", popup._btnClose, &GlobalLocationSelectionPopup::Close);
  // Has no caption and does the same as Close, for taps beside the pop-up.
  button("BackgroundClose", "", popup._btnBackgroundClose, &GlobalLocationSelectionPopup::Close);
  selection.SetActive(true);
}

// The market's screen state, kept from its open and close notifications.
bool marketShown = false;
// Only its address matters: the events know the handlers by it when adding and removing, and the
// value is never read.
const int marketFlagOwner = 0;

}  // namespace

// The returned pointers do not own the locations; those belong to the engine's objects. Empty
// records are skipped, so the result can be shorter than the manager's list and its indices need
// not match.
std::vector<GlobalLocation*> BuildWorldView(engine::Engine& engine, GlobalLocationsManager& map) {
  engine::GameObject& landscape = engine.CreateObject("World Map");
  landscape.AddComponent<WorldViewLandscape>();
  engine::GameObject& ground = Node(landscape, "World Map Ground");
  ground.transform().localPosition = {0, kGroundHeight, 0};
  Box(ground, {100, 0.1f, 80}, {0.2f, 0.32f, 0.22f, 1});
  engine::GameObject& labels = engine.CreateObject("GlobalLocationHUDs");
  // Must come before the locations are built, as each is given this template's name. The check
  // lets an already registered label stand.
  if (!engine.HasTemplate(kLabelTemplate)) engine.RegisterTemplate(kLabelTemplate, &BuildLabel);

  std::vector<GlobalLocation*> built;
  engine::GameObject* home = nullptr;
  for (const auto& data : map.GlobalLocations()) {
    if (!data) continue;
    GlobalLocation& location = BuildLocation(landscape, labels, data);
    // Remembered for the marker, which can therefore only be built after the loop.
    if (data->UID == GlobalLocation::kZizerizUID) home = &location.gameObject();
    built.push_back(&location);
  }
  map._map = landscape.ref();
  BuildHomeMarker(engine, home);
  BuildUnlockedPopup(engine);
  BuildLockedPopup(engine);
  BuildTravelParts(engine);
  return built;
}

// Can be called again: the old handlers are removed and the flag is cleared first, so each market
// event still has one handler from here.
void ConnectWorldViewHooks() {
  GameEvents::OnOpenMarket.RemoveAll(&marketFlagOwner);
  GameEvents::OnCloseMarket.RemoveAll(&marketFlagOwner);
  GameEvents::OnCloseMarketFromOutside.RemoveAll(&marketFlagOwner);
  marketShown = false;
  GameEvents::OnOpenMarket.Add(&marketFlagOwner, [](MarketFocusType) { marketShown = true; });
  GameEvents::OnCloseMarket.Add(&marketFlagOwner, [] { marketShown = false; });
  // The market has two closing events, and either one must clear the flag.
  GameEvents::OnCloseMarketFromOutside.Add(&marketFlagOwner, [] { marketShown = false; });
  WorldViewHooks::marketOpen = [] { return marketShown; };
  WorldViewHooks::pvpScreenOpen = [] {
    // The manager is looked up on each call instead of being captured, so the hook follows one
    // that is created later and answers false when there is none.
    const PVPManager* pvp = PVPManager::Instance();
    return pvp && pvp->IsOpen;
  };
  WorldViewHooks::openPvpScreen = [] {
    if (PVPManager* pvp = PVPManager::Instance()) pvp->OpenPvpScreen();
  };
  WorldViewHooks::pvpTutorialAllows = [](const engine::GameObject& o) {
    // Two optional components can refuse, and an object with neither is allowed. The gate is asked
    // first; if it agrees or is absent, a skip that applies to the current step still refuses.
    const auto* gate = o.GetComponent<TutorialStepsNotAllowed>();
    if (gate && !gate->IsAllowed()) return false;
    const auto* skips = o.GetComponent<TutorialStepsSkips>();
    return !skips || !skips->SkipOnThisTutorialStep();
  };
  WorldViewHooks::fadeScreen = [] {
    if (FadeScreenTransitions* fade = FadeScreenTransitions::Instance()) fade->FadeIn();
  };
  WorldViewHooks::openAnimated = [](engine::ui::Canvas& canvas, engine::Transform& content) {
    PopupAnimator::OpenAnimated(canvas, content);
  };
  WorldViewHooks::eventSecondsLeft = [](const std::string& uid) -> std::optional<float> {
    const InvasionEventManager* invasions = InvasionEventManager::Instance();
    // An empty result says there is no invasion manager, which 0 seconds left could not express.
    if (!invasions) return std::nullopt;
    return invasions->GetEventRemainingTime(uid);
  };
}

}  // namespace burrow
