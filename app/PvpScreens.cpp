/*
 * Builds the raid screen in code and prepares the pop-up that announces new opponents. The
 * screen's tree is made under a root that is switched off, each part is handed to the PvpScreenUI
 * by reference, and the root is switched on only when the wiring is complete. Opponent cards, map
 * pins and pop-up rows are not made up front: they are functions given to the components as
 * prefabs, which add one object under the parent passed in. The pop-up goes another way, as an
 * inactive template that carries its own layout function and hangs on the PVPManager.
 */
#include "app/PvpScreens.h"

#include <string>
#include <vector>

#include "app/PvpCards.h"
#include "app/SpanLayout.h"
#include "core/PopupLayout.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pvp/PVPManager.h"
#include "pvp/PVPMapController.h"
#include "pvp/PvpNewOpponentsNotificationUI.h"
#include "pvp/PvpOpponentSelectButton.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "pvp/PvpPoints.h"
#include "pvp/PvpScreenUI.h"
#include "ui/Popup.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kOwnColor{0.2f, 0.3f, 0.26f, 1};
constexpr Color kMapColor{0.24f, 0.32f, 0.2f, 1};
constexpr Color kPinColor{0.9f, 0.2f, 0.15f, 1};
constexpr float kCardHeight = 60;
constexpr float kCardGap = 3;
// The map's content and the places on it; the frame shows the part around the chosen one.
constexpr Vector2 kMapSize{1600, 1000};
// Twelve places, used twice: drawn as dots on the map and given to the map controller, so index i
// in the controller is the dot "Spawn i". The furthest lie 470 across and 300 up or down, within
// half the map's size (800 by 500). Keep new ones inside that.
const std::vector<Vector2> kSpawnPoints{{-420, 260}, {-150, 300}, {160, 250}, {430, 290}, {-380, 20},
                                        {-90, -40},  {210, 60},   {450, -30}, {-300, -280}, {40, -250},
                                        {330, -300}, {-470, -160}};

using span_layout::Caption;
using span_layout::Part;
using span_layout::Pressable;
using namespace pvp_cards;

// Makes one card at the end of the list. The button, the border and the selection component sit on
// the row or directly under it, while the texts come from CardRow on a "Details" child, reached
// through card.details.
PvpOpponentSelectButton& OpponentCard(engine::GameObject& list) {
  // The child count is read before ListRow adds the row, so the number in the name equals the
  // row's index. The third card is "Opponent 2" and hangs at -2 * (60 + 3) = -126 from the top of
  // the list.
  engine::GameObject& o =
      ListRow(list, "Opponent " + std::to_string(list.children().size()), kCardHeight, kCardGap, 8);
  o.SetActive(false);  // wakes on its first set-up, its parts in place
  o.AddComponent<Image>().color = kCardColor;
  Button& button = o.AddComponent<Button>();
  auto& card = o.AddComponent<PvpOpponentSelectButton>();
  card.selectButton = button.refAs<Button>();
  engine::GameObject& border = Span(Child(o, "Selected Border"), 0, 1, 0, 1);
  // Four strips make the frame, each given as left, right, bottom and top shares of the card. On a
  // card 60 tall the top strip, 0.92 to 1, is 4.8 high; the side strips take 1.2% of the width
  // each.
  for (const auto& [name, from, to, bottom, top] :
       std::vector<std::tuple<const char*, float, float, float, float>>{{"Top", 0, 1, 0.92f, 1},
                                                                         {"Bottom", 0, 1, 0, 0.08f},
                                                                         {"Left", 0, 0.012f, 0, 1},
                                                                         {"Right", 0.988f, 1, 0, 1}}) {
    Part(border, name, from, to, bottom, top, kTitleColor);
  }
  // No card starts out selected; the frame stays hidden until the card's component shows it
  // through _selectedBorder.
  border.SetActive(false);
  card._selectedBorder = border.ref();
  card.details = CardRow(o, "Details", 24).refAs<PvpPlayerDataDisplay>();
  return card;
}

// Serves as the map controller's pin prefab. It sets only the size and the look, and leaves the
// position to the caller.
engine::GameObject& MapPin(engine::GameObject& map) {
  engine::GameObject& pin = Child(map, "Pin");
  engine::ui::RectTransform& rt = Rect(pin);
  rt.sizeDelta = {34, 34};
  Image& image = pin.AddComponent<Image>();
  image.color = kPinColor;
  // The pin's image lets taps through to what lies beneath it.
  image.raycastTarget = false;
  Caption(pin, "Mark", "!", 0, 1, 0, 1, 26);
  pin.AddComponent<PvpMapPin>();
  return pin;
}

// Shows the loading words while the animator's "IsLoading" holds, and the opponents after.
class PvpLoadingView : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> loading, loaded;

 protected:
  // Compares before switching, so SetActive is called only when the state changes and not on every
  // update. With no animator the flag counts as false, which shows the opponents and not the
  // loading words.
  void Update() override {
    const bool on = animator && animator->GetBool(PvpScreenUI::kIsLoading);
    if (loading && loading->activeSelf() != on) loading->SetActive(on);
    // The two objects must be in opposite states, so this one is wrong exactly when its state
    // equals the flag.
    if (loaded && loaded->activeSelf() == on) loaded->SetActive(!on);
  }
};

// Lays the screen out in bands given as shares of its height: title from 0.945, own card 0.872 to
// 0.938, map 0.56 to 0.862, and the opponents or the loading words below 0.555. Moving one band's
// edge means checking its neighbour's.
PvpScreenParts BuildPvpScreen(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PvpScreen", 680);
  // The root stays off while components are added, since PvpScreenUI and the others would
  // otherwise wake with their references still empty.
  root.SetActive(false);
  auto& screen = root.AddComponent<PvpScreenUI>();
  const engine::Ref<PvpScreenUI> self = screen.refAs<PvpScreenUI>();
  engine::GameObject& content = Span(Child(root, "Content"), 0, 1, 0, 1);
  content.AddComponent<Image>().color = kSheetColor;

  Caption(content, "Title", "RAIDS", 0.25f, 0.75f, 0.945f, 0.99f, 44, kTitleColor);
  Button& back = Pressable(content, "Back", "BACK", 0.02f, 0.22f, 0.948f, 0.99f, kGreyColor, 28);
  screen.backButton = back.refAs<Button>();

  // The own card.
  engine::GameObject& own = Part(content, "Own Card", 0.02f, 0.98f, 0.872f, 0.938f, kOwnColor).gameObject();
  Caption(own, "Caption", "YOU", 0.01f, 0.2f, 0.62f, 1, 18, kTitleColor);
  engine::GameObject& ownRow = Span(Child(own, "Row"), 0, 1, 0, 0.7f);
  screen.clientPvpDataDisplay = CardRow(ownRow, "Own Details", 24).refAs<PvpPlayerDataDisplay>();

  // The map: a frame that cuts the content moved behind it.
  engine::GameObject& frame = Part(content, "Map Frame", 0.02f, 0.98f, 0.56f, 0.862f, {0.1f, 0.12f, 0.1f, 1}).gameObject();
  auto& clip = frame.AddComponent<engine::ui::ScrollRect>();
  // With both axes off a drag does not scroll the map. The ScrollRect serves as the clipping
  // frame, and the map object is given to the controller below instead of to it.
  clip.horizontal = false;
  clip.vertical = false;
  engine::GameObject& map = Child(frame, "Map");
  Rect(map).sizeDelta = kMapSize;
  map.AddComponent<Image>().color = kMapColor;
  // A few fields and roads, so that the move reads.
  Part(map, "Field A", 0.05f, 0.3f, 0.6f, 0.9f, {0.3f, 0.38f, 0.22f, 1});
  Part(map, "Field B", 0.62f, 0.92f, 0.1f, 0.35f, {0.3f, 0.38f, 0.22f, 1});
  Part(map, "Road Across", 0, 1, 0.47f, 0.5f, {0.45f, 0.4f, 0.3f, 1});
  Part(map, "Road Up", 0.55f, 0.57f, 0, 1, {0.45f, 0.4f, 0.3f, 1});
  Part(map, "Lake", 0.3f, 0.45f, 0.12f, 0.3f, {0.2f, 0.3f, 0.45f, 1});
  for (size_t i = 0; i < kSpawnPoints.size(); ++i) {
    engine::GameObject& spot = Child(map, "Spawn " + std::to_string(i));
    Rect(spot).sizeDelta = {16, 16};
    Rect(spot).set_anchoredPosition(kSpawnPoints[i]);
    spot.AddComponent<Image>().color = {0.15f, 0.18f, 0.12f, 1};
    // The dots are scenery and take no taps.
    spot.GetComponent<Image>()->raycastTarget = false;
  }
  // A child of the frame and not of the map, so it stays in the middle while the map moves behind
  // it.
  Part(frame, "Centre Mark", 0.49f, 0.51f, 0.47f, 0.53f, {1, 1, 1, 0.35f});
  auto& mapController = frame.AddComponent<PVPMapController>();
  mapController._mapGO = map.ref();
  mapController._spawnPoints = kSpawnPoints;
  mapController._mapPinPrefab = MapPin;

  // The loading words, then the opponents.
  engine::GameObject& loading = Span(Child(content, "Loading"), 0.02f, 0.98f, 0.02f, 0.55f);
  Caption(loading, "Words", "LOOKING FOR OPPONENTS...", 0, 1, 0.4f, 0.6f, 34, kTitleColor);
  loading.SetActive(false);
  // Everything that gives way to the loading words goes under this one object: the list, the empty
  // message, the target's card and the battle row. A part added elsewhere would stay visible
  // during loading.
  engine::GameObject& opponents = Span(Child(content, "Opponents"), 0, 1, 0, 0.555f);
  screen.loadingDisable.push_back(opponents.ref());

  engine::GameObject& list = Span(Child(opponents, "Opponent List"), 0.02f, 0.98f, 0.39f, 0.985f);
  screen.opponentSelectButtonLayoutParent = list.ref();
  screen.opponentSelectButtonPrefab = [](engine::GameObject& parent) -> PvpOpponentSelectButton& {
    return OpponentCard(parent);
  };
  Text& none = Caption(opponents, "No Opponents", "NO OPPONENTS LEFT TODAY\nCOME BACK TOMORROW", 0.05f, 0.95f, 0.45f,
                       0.85f, 32, kTitleColor);
  // Starts hidden. It shares the space of the list and the target's card, which go into
  // noOpponentsDisable while this goes into noOpponentsEnable, so the two sets must not show
  // together.
  none.gameObject().SetActive(false);
  screen.noOpponentsEnable.push_back(none.gameObject().ref());

  // The chosen one's card with the points at stake, the cost and BATTLE.
  engine::GameObject& detail = Part(opponents, "Opponent Detail", 0.02f, 0.98f, 0.15f, 0.37f, kCardColor).gameObject();
  Caption(detail, "Caption", "TARGET", 0.01f, 0.3f, 0.78f, 1, 18, kTitleColor);
  engine::GameObject& detailRow = Span(Child(detail, "Row"), 0, 1, 0.4f, 0.8f);
  PvpPlayerDataDisplay& detailCard = CardRow(detailRow, "Detail Details", 26);
  // Of the cards made here only this one gets the win and loss widget; the own card and the list
  // rows leave vsPvpPoints unset. The widget fills 0.04 to 0.38 of the panel, just under the row
  // that starts at 0.4.
  detailCard.vsPvpPoints = PointsWidget(detail, 0.1f, 0.9f, 0.04f, 0.38f).refAs<PvpPoints>();
  screen.opponentDetailPanel = detailCard.refAs<PvpPlayerDataDisplay>();
  screen.noOpponentsDisable.push_back(list.ref());
  screen.noOpponentsDisable.push_back(detail.ref());

  engine::GameObject& battleRow = Span(Child(opponents, "Battle Row"), 0.02f, 0.98f, 0.015f, 0.13f);
  Caption(battleRow, "Cost Caption", "FOOD COST", 0, 0.3f, 0, 1, 26, kTitleColor);
  screen.battleCostText = Caption(battleRow, "Battle Cost", "", 0.3f, 0.5f, 0, 1, 34).refAs<Text>();
  Button& battle = Pressable(battleRow, "Battle", "BATTLE", 0.52f, 1, 0, 1, kGoColor, 36);
  OnClick(battle, self, &PvpScreenUI::HandleBattleButtonClicked);
  screen.noOpponentsDisable.push_back(battleRow.ref());

  auto& animator = root.AddComponent<engine::Animator>();
  // The flag starts false, which matches the loading words being switched off above.
  animator.AddBool(PvpScreenUI::kIsLoading, false);
  screen.loadingAnimator = animator.refAs<engine::Animator>();
  // The view sits on the root and not on either object it switches, so hiding one of them does not
  // stop its updates.
  auto& view = root.AddComponent<PvpLoadingView>();
  view.animator = animator.refAs<engine::Animator>();
  view.loading = loading.ref();
  view.loaded = opponents.ref();
  // Must stay the last step of the build: from here the components may wake and read the
  // references set above.
  root.SetActive(true);
  return {root.ref(), battle.refAs<Button>()};
}

// The new-opponents pop-up, laid out on the copy made under "UIElements" as it wakes.
void LayOutNotification(PvpNewOpponentsNotificationUI& popup) {
  engine::GameObject& root = popup.gameObject();
  // The copy may already carry a RectTransform or a Canvas, so each is added only when it is
  // absent.
  if (!root.GetComponent<engine::ui::RectTransform>()) root.AddComponent<engine::ui::RectTransform>();
  Rect(root).Stretch();
  engine::ui::Canvas* canvas = root.GetComponent<engine::ui::Canvas>();
  if (!canvas) canvas = &root.AddComponent<engine::ui::Canvas>();
  // Above the PvP screen's 680, so the pop-up covers it.
  canvas->sortingOrder = 700;
  popup._canvas = canvas->refAs<engine::ui::Canvas>();
  const engine::Ref<PvpNewOpponentsNotificationUI> self = popup.refAs<PvpNewOpponentsNotificationUI>();
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.8f};
  engine::GameObject& content = Part(root, "Content", 0.04f, 0.96f, 0.28f, 0.72f, kSheetColor).gameObject();
  popup._content = content.ref();
  Caption(content, "Title", "NEW OPPONENTS", 0.05f, 0.8f, 0.86f, 0.97f, 40, kTitleColor);
  popup._closeButton = Pressable(content, "Close", "X", 0.84f, 0.97f, 0.87f, 0.97f, kGreyColor, 32).refAs<Button>();
  engine::GameObject& rows = Span(Child(content, "Rows"), 0.02f, 0.98f, 0.2f, 0.84f);
  popup._opponentsDisplayContent = rows.ref();
  // Rows are 52 tall with a gap of 4, so the third starts 112 below the top. The display handed
  // back sits on the "Details" child, one level below the object that holds the row's place and
  // background.
  popup._opponentInformationPrefab = [](engine::GameObject& parent) -> PvpPlayerDataDisplay& {
    engine::GameObject& row = ListRow(parent, "Row " + std::to_string(parent.children().size()), 52, 4);
    row.AddComponent<Image>().color = kCardColor;
    return CardRow(row, "Details", 22);
  };
  popup._historyButton =
      Pressable(content, "History", "HISTORY", 0.05f, 0.45f, 0.04f, 0.16f, kGreyColor, 32).refAs<Button>();
  popup._okButton = Pressable(content, "Ok", "RAID", 0.55f, 0.95f, 0.04f, 0.16f, kGoColor, 32).refAs<Button>();
}

}  // namespace

// Builds the screen in any case; the notification is prepared only when the scene has a PVPManager
// to hold it.
PvpScreenParts BuildPvpScreens(engine::Engine& engine) {
  PvpScreenParts parts = BuildPvpScreen(engine);
  PvpNewOpponentsNotificationUI::animateOpen = &PopupAnimator::OpenAnimated;
  // The pop-up's parent has to exist before a copy is made, so it is created here, stretched,
  // unless the scene already has one.
  if (!engine.Find("UIElements")) engine.CreateObject("UIElements").AddComponent<engine::ui::RectTransform>().Stretch();
  if (PVPManager* pvp = engine.FindObjectOfType<PVPManager>()) {
    engine::GameObject& notification = engine.CreateObject("PvpNewOpponentsNotification");
    notification.SetActive(false);  // a template: only its copy wakes
    // Only the function is stored here. The template itself gets no child objects, so changes to
    // the pop-up's look belong in LayOutNotification.
    notification.AddComponent<PvpNewOpponentsNotificationUI>()._build = LayOutNotification;
    pvp->_newOpponentsNotificationTemplate = notification.ref();
    // The controller is looked up at each call and not captured, so the count follows whichever
    // map exists then. Without one the manager's default count is used.
    pvp->spawnPointsCount = [] {
      const PVPMapController* map = PVPMapController::Instance();
      return map ? map->GetSpawnPointsCount() : PVPManager::kDefaultSpawnPoints;
    };
  }
  return parts;
}

}  // namespace burrow
