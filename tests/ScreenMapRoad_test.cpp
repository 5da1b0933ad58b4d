// Every screen the late-game HUD leads to, found by taps alone in the off-screen window: from
// the HUD each drawn button and touch area is pressed in turn, breadth first, and each screen
// it opens is searched the same way once, then left by its own close control. Each screen of
// the list below must be reached, read whole and apart, and be left again; its frame is
// saved under the build's screens/ folder. The world map is dragged for the locations past
// its first view; what comes up by itself (the raids' report at a start after the game went
// away) is read and closed where it comes.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/WindowedClient.h"
#include "dwellers/CharacterBase.h"
#include "engine/ClickableObject.h"
#include "engine/Preferences.h"
#include "engine/SaveFile.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pvp/COfflineAttacksManager.h"
#include "tests/LegibleText.h"
#include "tests/OffscreenRoadTest.h"

namespace burrow::tests {
namespace {

using engine::Vector2;
using engine::render::DrawItem;

// A screen the game builds and how the walk knows it: an object of that name with something
// drawn under it, and where given, a title read under it. `leave`: the control's object that
// leaves it when it shows none of its own: a view of the HUD, left by the HUD's tabs.
struct ScreenSign {
  const char* name;
  const char* object;
  const char* title = nullptr;
  const char* leave = nullptr;
  bool part = false;  // a tab or row of the screen it shows in, closed with it
  // The text object naming what the screen shows (a room's kind): each its own screen.
  const char* namedBy = nullptr;
  bool byItself = false;  // comes up without a press of its own (an event on the map)
};

// The HUD and what is under it at the start: shown on every way, never left.
constexpr const char* kHud = "HUD";
constexpr const char* kShelter = "shelter";
// The world map shows a few of its locations at first; the others lie under a drag of it.
constexpr const char* kWorldMap = "world map";
constexpr const char* kLastLocation = "global_location_8";
const std::vector<Vector2> kMapDrags{{0, -0.5f}, {0, 0.5f}, {-0.8f, 0}, {0.8f, 0}, {0, -1}, {0, 1}};

const std::vector<ScreenSign>& Screens() {
  static const std::vector<ScreenSign> screens{
      {kHud, "GameHUD"},
      {kHud, "MissionsHUD"},
      {kHud, "AirDropHUD"},
      {kHud, "FragmentsHUD"},
      {kHud, "SmartPackHUD"},
      {kHud, "ExploringTeamInformation"},  // the squad's warnings beside the barracks
      {kShelter, "Zizeriz"},
      {"room panel", "ZizerizModuleSelectionUI", nullptr, nullptr, false, "Name"},
      {"room upgrade", "UpgradeModulesPanel"},
      {"builders", "Builders Popup"},
      {"radio fragments", "RepairPopup"},
      {"dweller panel", "ZizerizCharacterSelectionUI"},
      {"inventory", "Inventory Screen", nullptr, "MenuTabZizeriz"},
      {"item info", "Item Info Popup"},
      {"market", "Market"},
      {"market buildings", "Buildings Panel", nullptr, nullptr, true},
      {"market store", "Store Panel", nullptr, nullptr, true},
      {"crate info", "PopupCrateInfo"},
      {"lootbox info", "PopupLootboxInformation"},
      {"crafting", "CraftingUI"},
      {"repair workshop", "PopupRepairWorkshop"},
      {"repair picker", "PopupSelectRepairItem"},
      {"power-up lab", "PopupPowerupLab"},
      {"power-up details", "PowerupLabPopup"},
      {"missions", "MissionsPopup"},
      {"air drop", "AirDropPopup"},
      {"leaderboard", "LeaderboardPanel"},
      {"pvp", "PvpScreen"},
      {"settings", "PopupSettings"},
      {"name change", "PopupChangeDisplayName"},
      {"alliance", "AlliancePanel"},
      {kWorldMap, "World Map", nullptr, "MenuTabZizeriz"},
      {"location map", "InternalViewManager", nullptr, nullptr, false, "Name"},
      {"pre-battle", "PreBattlePopup"},
      {"event", "PopupNewEvent", nullptr, nullptr, false, nullptr, true},
      {"chapter rewards", "ChapterRewardPopup"},
      {"pillage report", "PillageReport", nullptr, nullptr, false, nullptr, true},
  };
  return screens;
}

// Listed screens the walk does not reach yet, each with why; they are named at the end of
// the walk, not failed, until the walk is taught the way there, and one reached fails
// until it is taken off.
const std::map<std::string, std::string> kKnownGaps{
    {"event", "comes by itself at the server's times, over the world map"},
};

// What comes and goes over the screens by itself: the backend's spinner, toasts, flights.
const std::set<std::string> kPassing{"Spinner", "QuickNotificationPopup", "FloatingWarningMessage", "Animation Canvas",
                                     "FirstLoadingBlocker"};

// What a close control is called or reads.
const std::set<std::string> kCloseNames{"Close", "CloseButton", "Back", "BackButton", "CancelButton"};
const std::set<std::string> kCloseWords{"X", "CLOSE", "BACK", "CANCEL", "NO"};
// A pop-up's shade, closing it where tapped beside its sheet: no opener, and no close
// control of its own.
const std::set<std::string> kShadeNames{"Backdrop", "BackgroundClose", "FullscreenClose", "TapToClose"};
// A tutorial's spotlight over the screens: it lets through only the copy of the control it
// points at, and is left by pressing that.
constexpr const char* kSpotlight = "UICallToAction";

// Words of a control that spends, changes the profile or leaves the HUD's screens for a
// battle: pressed, it opens nothing the walk needs.
const std::vector<std::string> kNotOpeners{
    "BUY",      "CONFIRM", "UPGRADE", "CRAFT",  "REPAIR", "COLLECT", "CLAIM",  "FIGHT",   "ATTACK", "BATTLE",
    "START",    "SELL",    "DROP",    "DISASSEMBLE", "EQUIP", "UNEQUIP", "BACKPACK", "STORAGE", "SPEED", "SKIP",
    "WATCH",    "OPEN",    "YES",     "OK",     "SEND",   "JOIN",    "LEAVE",  "CREATE",  "KICK",   "MUTE",
    "PROMOTE",  "DEMOTE",  "DELETE",  "RESET",  "RESEARCH", "TRAIN", "HIRE",   "RECRUIT", "ACCEPT", "REQUEST",
    "SAVE",     "SUBMIT",  "FREE",    "GET",    "PLAY",   "LOG",     "SIGN",   "RATE",    "MOVE",   "TRASH",
    "BUILD",    "SCRAP",   "ACTIVATE", "USE",   "CHANGE", "RENAME",  "SWAP",   "RAID",    "SCOUT",  "GO"};

// Openers whose words read like such a press: the HUD's BUILD tab and the air drop's timer;
// and by the start of their name, the market's crate rows ("Crate <type>"), marked FREE and
// holding their advert's button, whose tap shows the crate.
const std::set<std::string> kOpenersDespiteTheirWords{"MenuTabBuild", "AirDropButton"};
const std::vector<std::string> kOpenerNamesDespiteTheirWords{"Crate "};

bool OpensDespiteItsWords(const std::string& name) {
  if (kOpenersDespiteTheirWords.count(name)) return true;
  for (const std::string& start : kOpenerNamesDespiteTheirWords) {
    if (name.starts_with(start)) return true;
  }
  return false;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Whether `label` names a press that spends or changes something: one of those words in it,
// or a price.
bool Spends(const std::string& label) {
  const std::string upper = Upper(label);
  std::vector<std::string> words;
  std::string word;
  for (const char c : upper + " ") {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  for (const std::string& w : words) {
    if (std::find(kNotOpeners.begin(), kNotOpeners.end(), w) != kNotOpeners.end()) return true;
  }
  // A store's price in real money.
  for (const char* currency : {"$", "\u20ac", "\u00a3"}) {
    if (upper.find(currency) != std::string::npos) return true;
  }
  return !words.empty() && upper.find_first_not_of("0123456789,. ") == std::string::npos;
}

// One step of a way from the HUD: a tap on the control whose objects from the scene's root
// are `path`; with `face` set, swipes until the shelter shows that face, and drags it from
// its top row `rows` steps down; with `drag` set, a finger drawn across the world map by
// that many windows from its first view, where each opening of the map puts it.
struct Press {
  std::string path;
  std::string label;
  int face = -1;
  int rows = 0;
  std::optional<Vector2> drag = std::nullopt;
  friend bool operator==(const Press&, const Press&) = default;
};
using Way = std::vector<Press>;

std::string Told(const Way& way) {
  std::string out = "HUD";
  for (const Press& p : way) {
    if (p.drag) {
      out += " > the map dragged by (" + std::to_string(p.drag->x) + ", " + std::to_string(p.drag->y) + ") windows";
    } else if (p.face < 0) {
      out += " > \"" + p.label + "\" (" + p.path + ")";
    } else {
      out += " > face " + std::to_string(p.face) + (p.rows ? ", " + std::to_string(p.rows) + " drags down" : "");
    }
  }
  return out;
}

std::string PathOf(const engine::GameObject& o) {
  return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

// The farthest object up from `o` carrying a canvas: the screen it is drawn on.
const engine::GameObject* RootCanvas(const engine::GameObject& o) {
  const engine::GameObject* root = nullptr;
  for (const engine::GameObject* p = &o; p; p = p->parent()) {
    if (p->GetComponent<engine::ui::Canvas>()) root = p;
  }
  return root;
}

// Whether `line` meets an edge of `clip`: a list's row scrolled partly out of it.
bool AtTheEdge(const engine::render::PixelRect& line, const engine::render::PixelRect& clip) {
  constexpr float kEdge = 1.5f;
  return std::abs(line.x - clip.x) < kEdge || std::abs(line.y - clip.y) < kEdge ||
         std::abs(line.x + line.w - clip.x - clip.w) < kEdge || std::abs(line.y + line.h - clip.y - clip.h) < kEdge;
}

class ScreenMapRoadTest : public OffscreenRoadTest {
 protected:
  struct Control {
    const engine::ui::Selectable* control = nullptr;  // none: a scene object's pad
    const engine::GameObject* object = nullptr;
    std::string path;
    std::string label;
    Vector2 at;
  };
  // A screen of the list as the frame drawn last shows it: the last item drawn under it.
  struct Seen {
    const ScreenSign* sign = nullptr;
    const engine::GameObject* object = nullptr;
    size_t last = 0;
  };

  // The words drawn on or under `o` in the frame drawn last.
  std::string WordsOn(const engine::GameObject& o) const {
    std::string words;
    for (const DrawItem& item : frame_.items) {
      if (item.kind != DrawItem::Kind::Text || !item.source || !Under(&item.source->gameObject(), o)) continue;
      const std::string text = PlainText(item);
      if (!text.empty()) words += (words.empty() ? "" : " ") + text;
    }
    return words;
  }

  // The buttons and touch areas a tap reaches in the frame drawn last, back to front, each
  // object path once (a list's rows alike are one opener): at the centre of the control's
  // own rect, else of the first thing drawn for it that a tap there reaches. A dweller's tap
  // picks it to move, which opens nothing.
  std::vector<Control> Controls() const {
    std::vector<Control> controls;
    std::set<const engine::Component*> found;
    std::set<std::string> paths;
    const auto consider = [&](const DrawItem& item, bool own) {
      if (!item.raycastTarget || !item.source) return;
      const engine::render::PixelRect shown = item.VisibleRect();
      if (shown.Empty()) return;
      // Its centre, else the first point of it a tap reaches (a room's label over its middle).
      Vector2 at = Centre(shown);
      engine::Component* hit = engine::render::HitTest(frame_, at);
      if (own && hit != item.source.get()) {
        for (int i = 1; i < 6 && hit != item.source.get(); ++i) {
          for (int j = 1; j < 6 && hit != item.source.get(); ++j) {
            at = {shown.x + shown.w * static_cast<float>(i) / 6, shown.y + shown.h * static_cast<float>(j) / 6};
            hit = engine::render::HitTest(frame_, at);
          }
        }
      }
      if (!hit || (own && hit != item.source.get()) || found.count(hit)) return;
      const auto* control = dynamic_cast<const engine::ui::Selectable*>(hit);
      if (!dynamic_cast<const engine::ui::Button*>(hit) && !dynamic_cast<const engine::ui::PointerArea*>(hit)) return;
      for (const engine::GameObject* o = &hit->gameObject(); o; o = o->parent()) {
        if (o->GetComponent<CharacterBase>()) return;
      }
      found.insert(hit);
      std::string path = PathOf(hit->gameObject());
      if (!paths.insert(path).second) return;
      std::string label = WordsOn(hit->gameObject());
      if (label.empty()) label = item.label;
      controls.push_back({control, &hit->gameObject(), std::move(path), std::move(label), at});
    };
    for (const DrawItem& item : frame_.items) consider(item, true);
    for (const DrawItem& item : frame_.items) consider(item, false);
    // A scene object tapped through the camera (a location's pad), where no control lies over it.
    for (const DrawItem& item : frame_.items) {
      if (item.kind != DrawItem::Kind::Box || !item.source || item.VisibleRect().Empty()) continue;
      const engine::GameObject* o = &item.source->gameObject();
      const engine::ClickableObject* clickable = nullptr;
      for (; o && !clickable; o = o->parent()) {
        if (o->GetComponent<CharacterBase>()) break;
        clickable = o->GetComponent<engine::ClickableObject>();
      }
      if (!clickable || !clickable->CanOpen || found.count(clickable)) continue;
      const Vector2 at = Centre(item.VisibleRect());
      if (engine::render::HitTest(frame_, at) || !engine::render::RaycastAll(frame_, at).empty()) continue;
      found.insert(clickable);
      std::string path = PathOf(clickable->gameObject());
      if (!paths.insert(path).second) continue;
      controls.push_back({nullptr, &clickable->gameObject(), std::move(path), item.label, at});
    }
    return controls;
  }

  // The screens of the list the frame drawn last shows.
  std::vector<Seen> Recognised() const {
    std::map<std::string, std::vector<const ScreenSign*>> byObject;
    for (const ScreenSign& s : Screens()) byObject[s.object].push_back(&s);
    std::map<const ScreenSign*, Seen> seen;
    std::set<const ScreenSign*> titled;
    for (size_t i = 0; i < frame_.items.size(); ++i) {
      const DrawItem& item = frame_.items[i];
      if (!item.source) continue;
      const std::string text = item.kind == DrawItem::Kind::Text ? PlainText(item) : std::string();
      for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
        const auto it = byObject.find(o->name());
        if (it == byObject.end()) continue;
        for (const ScreenSign* s : it->second) {
          seen[s] = {s, o, i};
          if (s->title && text == s->title) titled.insert(s);
        }
      }
    }
    std::vector<Seen> out;
    for (const auto& [sign, s] : seen) {
      if (!sign->title || titled.count(sign)) out.push_back(s);
    }
    std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) { return a.last < b.last; });
    return out;
  }

  // The canvas of the top-most thing that takes touches; unless told, past what only passes
  // (a spinner, a toast).
  const engine::GameObject* TopCanvas(bool pastPassing = true) const {
    for (auto it = frame_.items.rbegin(); it != frame_.items.rend(); ++it) {
      if (it->raycastTarget && it->source && !it->VisibleRect().Empty()) {
        const engine::GameObject* root = RootCanvas(it->source->gameObject());
        if (root && (!pastPassing || !kPassing.count(root->name()))) return root;
      }
    }
    return nullptr;
  }
  // The canvases drawn with something that takes touches, each with the last such item.
  std::map<const engine::GameObject*, size_t> TouchedCanvases() const {
    std::map<const engine::GameObject*, size_t> canvases;
    for (size_t i = 0; i < frame_.items.size(); ++i) {
      const DrawItem& item = frame_.items[i];
      if (!item.raycastTarget || !item.source || item.VisibleRect().Empty()) continue;
      for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
        if (!o->GetComponent<engine::ui::Canvas>()) continue;
        canvases[o] = i;
        break;
      }
    }
    return canvases;
  }

  // What the frame drawn last shows: the listed screens, then each canvas taking touches that
  // was not there at the start and holds no listed screen nor lies in one (sign: none).
  std::vector<Seen> Showing() const {
    std::vector<Seen> seen = Recognised();
    const size_t listed = seen.size();
    for (const auto& [canvas, last] : TouchedCanvases()) {
      if (homeCanvases_.count(canvas) || kPassing.count(canvas->name())) continue;
      // A label or button standing in the scene (a room's, on another face) is no screen.
      if (canvas->GetComponent<engine::ui::Canvas>()->renderMode == engine::ui::Canvas::RenderMode::WorldSpace) continue;
      bool known = false;
      // A pop-up inside a HUD part (the missions' chapter reward) is a screen of its own.
      for (size_t i = 0; i < listed && !known; ++i) {
        const bool ofTheHome = std::find(home_.begin(), home_.end(), seen[i].sign->name) != home_.end();
        known = (!ofTheHome && Under(canvas, *seen[i].object)) || Under(seen[i].object, *canvas);
      }
      if (!known) seen.push_back({nullptr, canvas, last});
    }
    return seen;
  }
  std::string NameOf(const Seen& s) const {
    if (!s.sign) return "unlisted " + s.object->name();
    std::string name = s.sign->name;
    if (!s.sign->namedBy) return name;
    for (const DrawItem& item : frame_.items) {
      if (item.kind == DrawItem::Kind::Text && item.source && item.source->gameObject().name() == s.sign->namedBy &&
          Under(&item.source->gameObject(), *s.object)) {
        return name + " " + PlainText(item);
      }
    }
    return name;
  }

  // Where the frame drawn last stands: the names of what it shows. A screen named by what it
  // shows is told apart only on top: what opens over a location's map is the same for each.
  std::string Where() const {
    const std::optional<Seen> top = OnTop();
    std::vector<std::string> names;
    for (const Seen& s : Showing()) {
      names.push_back(s.sign && (!top || top->object != s.object) ? std::string(s.sign->name) : NameOf(s));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string where;
    for (const std::string& n : names) where += (where.empty() ? "" : " + ") + n;
    return where;
  }

  // The face of the shelter turned to the front.
  int Face() {
    engine::GameObject* shelter = client_->engine().Find("Zizeriz");
    if (!shelter) return -1;
    const engine::Quaternion q = shelter->transform().localRotation;  // about the vertical alone
    const double yaw = 2 * std::atan2(static_cast<double>(q.y), static_cast<double>(q.w)) * 180 / 3.14159265358979;
    return ((static_cast<int>(std::lround(yaw / 90)) % 4) + 4) % 4;
  }
  // A finger across the shelter's band, right to left.
  void Swipe() {
    const float y = kHeight * 0.5f;
    const Vector2 from{kWidth * 0.8f, y}, to{kWidth * 0.2f, y};
    Draw();
    input_.PointerDown(from, frame_);
    Step();
    for (int i = 1; i <= 12; ++i) {
      input_.PointerMove({from.x + (to.x - from.x) * static_cast<float>(i) / 12, y});
      Step();
    }
    input_.PointerUp(to, frame_);
    StepSeconds(2);
  }

  // Where the shelter's face stands in the window: the top of the first room box drawn on it.
  std::optional<float> ShelterTop() {
    Draw();
    const engine::GameObject* shelter = client_->engine().Find("Zizeriz");
    for (const DrawItem& item : frame_.items) {
      if (item.kind != DrawItem::Kind::Box || !item.source || !Under(&item.source->gameObject(), *shelter)) continue;
      bool dweller = false;
      for (const engine::GameObject* o = &item.source->gameObject(); o && !dweller; o = o->parent()) {
        dweller = o->GetComponent<CharacterBase>() != nullptr;
      }
      if (!dweller) return item.rect.y;
    }
    return std::nullopt;
  }
  // A finger drawn up or down the band the HUD leaves to the shelter; whether the face moved.
  bool DragShelter(bool up) {
    const float x = kWidth * 0.5f, high = kHeight * 0.34f, low = kHeight * (up ? 0.56f : 0.88f);
    const Vector2 from{x, up ? low : high}, to{x, up ? high : low};
    const std::optional<float> before = ShelterTop();
    input_.PointerDown(from, frame_);
    Step();
    for (int i = 1; i <= 12; ++i) {
      input_.PointerMove({x, from.y + (to.y - from.y) * static_cast<float>(i) / 12});
      Step();
    }
    input_.PointerUp(to, frame_);
    StepSeconds(1.5);  // the scroll runs its course
    const std::optional<float> after = ShelterTop();
    return before && after && std::abs(*before - *after) > 2;
  }
  // The shelter dragged to its top row, then `rows` steps down; whether it went that far.
  bool ScrollShelter(int rows) {
    for (int i = 0; i < 8 && DragShelter(false); ++i) {
    }
    for (int i = 0; i < rows; ++i) {
      if (!DragShelter(true)) return false;
    }
    return true;
  }

  // Fingers drawn across the world map from the middle of the window, `by` windows in all,
  // each stroke well inside the window; the map's glide runs its course after each.
  void DragMap(Vector2 by) {
    constexpr float kStroke = 0.35f;
    const int strokes = static_cast<int>(std::ceil(std::max(std::abs(by.x), std::abs(by.y)) / kStroke));
    for (int s = 0; s < strokes; ++s) {
      const Vector2 from{kWidth * 0.5f, kHeight * 0.5f};
      const Vector2 to{from.x + by.x / static_cast<float>(strokes) * kWidth,
                       from.y + by.y / static_cast<float>(strokes) * kHeight};
      Draw();
      input_.PointerDown(from, frame_);
      Step();
      for (int i = 1; i <= 12; ++i) {
        input_.PointerMove(from + (to - from) * (static_cast<float>(i) / 12));
        Step();
      }
      input_.PointerUp(to, frame_);
      StepSeconds(1.5);
    }
  }

  // Checks the screen on top, reached by `way`, reads whole and apart, and saves its frame.
  void Read(const std::string& where, const std::string& way) {
    // The screen's own lines; a row that a list shows only in part is read scrolled.
    const std::optional<Seen> onTop = OnTop();
    const engine::GameObject* top = onTop ? onTop->object : nullptr;
    std::vector<engine::render::SdlWindow::PaintedText> lines;
    for (const auto& t : window_->paintedTexts()) {
      const DrawItem& item = frame_.items.at(t.item);
      const engine::Component* source = item.source.get();
      if (!top || !source || !Under(&source->gameObject(), *top)) continue;
      if (item.clip && t.cut && AtTheEdge(t.rect, *item.clip)) continue;
      if (Hidden(t)) continue;
      lines.push_back(t);
    }
    for (const std::string& fault : IllegibleLines(lines, kWidth, kHeight, true)) {
      ADD_FAILURE() << where << " (" << way << "): " << fault;
    }
    Shot(ShotName("screenmap_" + where));
  }
  // Whether an opaque plate drawn later covers the whole line (a disabled button under the one
  // shown in its place): the player never sees it.
  bool Hidden(const engine::render::SdlWindow::PaintedText& t) const {
    for (size_t i = t.item + 1; i < frame_.items.size(); ++i) {
      const DrawItem& over = frame_.items[i];
      if (over.kind != DrawItem::Kind::Rect || over.color.a < 0.99f) continue;
      const engine::render::PixelRect r = over.VisibleRect();
      if (r.x <= t.rect.x && r.y <= t.rect.y && r.x + r.w >= t.rect.x + t.rect.w && r.y + r.h >= t.rect.y + t.rect.h) {
        return true;
      }
    }
    return false;
  }
  static std::string ShotName(std::string name) {
    for (char& c : name) {
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
  }

  // A pop-up that came up by itself over the screen a press or the start led to is read once
  // and closed.
  void DismissWhatCameByItself(const std::string& after) {
    Draw();
    const std::optional<Seen> top = OnTop();
    if (!top || !top->sign || !top->sign->byItself) return;
    const std::string where = Where();
    if (cameByItself_.emplace(where, after).second) Read(where, "after " + after);
    std::string fault;
    if (!CloseTop(fault)) faults_.emplace(where, fault);
  }
  std::map<std::string, std::string> cameByItself_;  // where, after which press
  std::map<std::string, std::string> faults_;        // by screen

  // Takes one step of a way; false when its control is not drawn where a tap reaches it.
  bool Take(const Press& press) {
    if (press.face >= 0) {
      for (int i = 0; i < 4 && Face() != press.face; ++i) Swipe();
      return Face() == press.face && ScrollShelter(press.rows);
    }
    if (press.drag) {
      Draw();
      const std::optional<Seen> top = OnTop();
      if (!top || !top->sign || top->sign->name != std::string_view(kWorldMap)) return false;
      DragMap(*press.drag);
      return true;
    }
    // A control may wait for a view's change to end before it takes taps again.
    for (double waited = 0; waited < 5; waited += 0.25) {
      Draw();
      for (const Control& c : Controls()) {
        if (c.path != press.path) continue;
        Tap(c.at);
        Settle();
        DismissWhatCameByItself("\"" + press.label + "\"");
        return true;
      }
      StepSeconds(0.25);
    }
    return false;
  }
  // Lets a pop-up grow in and a view turn, and the backend's reply come in.
  void Settle() {
    StepSeconds(1);
    StepUntil([this] {
      Draw();
      const engine::GameObject* top = TopCanvas(false);
      return !top || !kPassing.count(top->name());
    }, 10);
  }

  // The screen on top, not shown at the start: the last drawn of those listed (a screen, not
  // a part of one) and the unlisted canvases; none at the start.
  std::optional<Seen> OnTop() const {
    std::optional<Seen> top;
    for (const Seen& s : Showing()) {
      if (s.sign && (s.sign->part || std::find(home_.begin(), home_.end(), s.sign->name) != home_.end())) continue;
      if (!top || s.last > top->last) top = s;
    }
    return top;
  }

  // Leaves the screen on top by its own close control; false, naming the screen in `fault`,
  // when it shows none.
  bool CloseTop(std::string& fault) {
    Draw();
    const std::optional<Seen> screen = OnTop();
    if (!screen) {
      fault = "nothing on top to close";
      return false;
    }
    const std::vector<Control> controls = Controls();
    const engine::GameObject* own = screen->object;
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
      const engine::GameObject& o = *it->object;
      if (!Under(&o, *own)) continue;
      if (!kCloseNames.count(o.name()) && !kCloseWords.count(Upper(it->label))) continue;
      Tap(it->at);
      Settle();
      return true;
    }
    // A pop-up with no close control of its own is left by a tap on its shade, beside its sheet.
    for (const Control& c : controls) {
      if (!Under(c.object, *own) || !kShadeNames.count(c.object->name()) || !c.control) continue;
      for (int j = 0; j < 20; ++j) {
        for (int i = 1; i < 10; ++i) {
          const Vector2 at{kWidth * static_cast<float>(i) / 10, kHeight * (0.01f + static_cast<float>(j) / 20)};
          if (engine::render::HitTest(frame_, at) != c.control) continue;
          Tap(at);
          Settle();
          return true;
        }
      }
    }
    if (own->name() == kSpotlight) {
      for (const Control& c : controls) {
        if (!Under(c.object, *own)) continue;
        Tap(c.at);
        Settle();
        return true;
      }
    }
    if (screen->sign && screen->sign->leave) {
      for (const Control& c : controls) {
        if (c.object->name() != screen->sign->leave) continue;
        Tap(c.at);
        Settle();
        return true;
      }
    }
    fault = NameOf(*screen) + " has no close control";
    Shot(ShotName("screenmap_unclosed_" + Where()));
    return false;
  }

  // Back at the HUD by close controls alone; false with the fault when a screen has none.
  bool BackHome(std::string& fault) {
    for (int i = 0; i < 8; ++i) {
      Draw();
      if (Where() == homeWhere_) return true;
      if (!OnTop()) {
        Settle();  // a part of a closed screen still fading
        continue;
      }
      if (!CloseTop(fault)) return false;
    }
    Draw();
    if (Where() == homeWhere_) return true;
    fault = "closing leaves " + Where();
    Shot(ShotName("screenmap_unclosed_" + Where()));
    return false;
  }

  void StartAtTheHud() {
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    StepSeconds(1.5);
    Draw();
    // What came up by itself over the HUD at the start (a report of raids while away) is no
    // part of it: read and closed, then the HUD is what stays.
    std::vector<const engine::GameObject*> byItself;
    home_.clear();
    for (const Seen& s : Recognised()) {
      if (s.sign->byItself) {
        byItself.push_back(s.object);
      } else {
        home_.push_back(s.sign->name);
      }
    }
    homeCanvases_.clear();
    for (const auto& touched : TouchedCanvases()) {
      const auto& canvas = touched.first;
      if (std::none_of(byItself.begin(), byItself.end(), [&](const auto* o) { return Under(canvas, *o); })) {
        homeCanvases_.insert(canvas);
      }
    }
    DismissWhatCameByItself("the start");
    Draw();
    homeWhere_ = Where();
  }

  // What the HUD shows at the start, by the list's names.
  std::vector<std::string> home_;
  std::set<const engine::GameObject*> homeCanvases_;
  std::string homeWhere_;
};

TEST_F(ScreenMapRoadTest, EveryListedScreenIsReachedByTapsReadsWholeAndClosesByItsOwnControl) {
  // The late-game player has won every point; one short of the end, the last location's
  // final fight still waits on its map, past the world map's first view.
  LaunchLateGame([this] {
    EditState("playerProgressData", [](engine::json::Value& progress) {
      for (engine::json::Value& entry : progress["globalLocationsProgress"]) {
        if (entry["uid"] != kLastLocation) continue;
        entry["mainProgressAmount"] = entry["mainProgressAmount"].get<int>() - 1;
        entry["mainProgressCompleted"] = false;
      }
    });
  });
  ASSERT_NO_FATAL_FAILURE(StartAtTheHud());
  for (const char* start : {kHud, kShelter}) {
    ASSERT_NE(std::find(home_.begin(), home_.end(), start), home_.end()) << start << " is not shown at the start: " << Shown();
  }

  // The report of raids on the shelter while away: the game's going to the background plans
  // them, and the start after the last one is due shows it over the HUD, read there and
  // closed. Before the walk, which may switch the notifications off, and the raids with them.
  WindowPause away;
  away.Follow(client_->engine(), true);
  StepSeconds(1);
  Quit();
  std::vector<int64_t> raids;
  {
    engine::ScopedSaveFile file(std::make_shared<engine::PreferenceStore>((dir_ / "savefile.json").string()));
    raids = engine::SaveFile::GetDateTimeList(COfflineAttacksManager::kAttacksQueueKey).value_or(std::vector<int64_t>{});
  }
  ASSERT_FALSE(raids.empty()) << "going away planned no raids";
  clock_->SetUtcMilliseconds(std::max(clock_->UtcMilliseconds(), raids.back()) + 60'000);
  ASSERT_TRUE(Launch());
  ASSERT_NO_FATAL_FAILURE(StartAtTheHud());

  // (the way to a screen, the control pressed on it)
  std::deque<std::pair<Way, Press>> queue;
  std::map<std::string, Way> reached;  // where, by the first way there
  std::set<std::string> pressed;       // where + control path
  std::set<std::string> retried;       // the ways taken again
  reached[homeWhere_] = {};
  // The HUD's own controls and the shelter's rooms are searched from the HUD alone.
  const auto ofTheHud = [&](const engine::GameObject& o) {
    for (const engine::GameObject* p = &o; p; p = p->parent()) {
      if (p->name() == "Zizeriz") return true;
    }
    for (const engine::GameObject* p = &o; p; p = p->parent()) {
      if (p->GetComponent<engine::ui::Canvas>()) return homeCanvases_.count(p) > 0;
    }
    return false;
  };
  const auto enqueue = [&](const Way& way, const std::string& where) {
    for (const Control& c : Controls()) {
      if (where != homeWhere_ && ofTheHud(*c.object)) continue;
      if (!pressed.insert(where + "|" + c.path).second) continue;
      const std::string name = c.object->name();
      if (kCloseNames.count(name) || kShadeNames.count(name) || kCloseWords.count(Upper(c.label))) continue;
      if (Spends(c.label) && !OpensDespiteItsWords(name)) {
        std::printf("  skip on %s: \"%s\" (%s)\n", where.c_str(), c.label.c_str(), c.path.c_str());
        continue;
      }
      queue.push_back({way, {c.path, c.label}});
    }
  };
  // Every way starts by turning the shelter to the face whose rooms it taps, and dragging it
  // down to their row: a face shows only its top rows at first.
  for (int face = 0; face < 4; ++face) {
    Way way{Press{.path = {}, .label = {}, .face = face}};
    ASSERT_TRUE(Take(way.front())) << "the shelter does not turn to face " << face;
    for (;;) {
      Draw();
      enqueue(way, homeWhere_);
      if (way.front().rows >= 12 || !DragShelter(true)) break;
      ++way.front().rows;
    }
  }

  // The walk: each queued press taken at the end of its way; a screen new to the walk is
  // read, saved, searched for openers and closed again by its own control.
  constexpr int kMostPresses = 400;
  constexpr int kMostRelaunches = 40;
  int presses = 0, relaunches = 0;
  std::optional<Way> at;  // the way to where the walk stands; none: lost
  std::vector<std::string> lost;
  while (!queue.empty() && presses < kMostPresses) {
    const auto [way, press] = queue.front();
    queue.pop_front();
    // The shelter turns by itself at times (a room's indicator): the way is taken again.
    if (at != way || Face() != way.front().face) {
      std::string fault;
      if (!BackHome(fault)) {
        faults_.emplace(Where(), fault);
        if (relaunches++ >= kMostRelaunches) {
          ADD_FAILURE() << "stuck again on " << Where() << ": " << fault;
          break;
        }
        Quit();
        ASSERT_TRUE(Launch());
        ASSERT_NO_FATAL_FAILURE(StartAtTheHud());
      }
      // A way that no longer leads (the camera left on a room) is taken again after a fresh start.
      for (int attempt = 0; attempt < 2; ++attempt) {
        at = Way{};
        for (const Press& p : way) {
          if (!Take(p)) {
            at.reset();
            break;
          }
        }
        if (at || relaunches++ >= kMostRelaunches) break;
        Quit();
        ASSERT_TRUE(Launch());
        ASSERT_NO_FATAL_FAILURE(StartAtTheHud());
      }
      if (!at) {
        lost.push_back(Told(way) + ", standing on " + Where());
        continue;
      }
      at = way;
    }
    Draw();
    const std::string before = Where();
    if (!Take(press)) {
      // The way may have led elsewhere this time (a dweller walked in front of a room's
      // pointer): it is taken once more, later.
      if (retried.insert(Told(way) + " > " + press.path).second) {
        queue.push_back({way, press});
        at.reset();
        continue;
      }
      std::string all;
      for (const Control& c : Controls()) all += c.path + "; ";
      lost.push_back(Told(way) + " > \"" + press.label + "\" on " + before + " among " + all);
      at.reset();
      continue;
    }
    ++presses;
    Draw();
    const std::string after = Where();
    if (after == before) continue;
    // A press that closed what it stood on (a shade's tap) leads back, nowhere new.
    if (after == homeWhere_) {
      at = Way{};
      continue;
    }
    Way next = way;
    next.push_back(press);
    if (reached.count(after)) {
      // Another way may show more of it (the market opened at its top, not at its gold).
      enqueue(next, after);
    } else {
      reached[after] = next;
      Read(after, Told(next));
      enqueue(next, after);
      // The locations past the first view of the world map, each drag from a fresh opening.
      const std::optional<Seen> top = OnTop();
      if (top && top->sign && top->sign->name == std::string_view(kWorldMap)) {
        for (size_t i = 0; i < kMapDrags.size(); ++i) {
          std::string fault;
          if (i > 0 && (!CloseTop(fault) || !Take(press))) break;
          Way dragged = next;
          dragged.push_back({.path = {}, .label = {}, .drag = kMapDrags[i]});
          if (!Take(dragged.back())) break;
          Draw();
          enqueue(dragged, Where());
          Shot(ShotName("screenmap_" + after + "_dragged_" + std::to_string(i)));
        }
      }
    }
    std::string fault;
    if (!CloseTop(fault)) {
      faults_.emplace(after, fault);
      at.reset();
      continue;
    }
    Draw();
    const std::string back = Where();
    at = back == before ? std::optional<Way>(way) : back == homeWhere_ ? std::optional<Way>(Way{}) : std::nullopt;
  }
  EXPECT_TRUE(queue.empty()) << queue.size() << " presses left after " << presses;


  std::printf("The screens reached, by the first way there:\n");
  for (const auto& [where, way] : reached) std::printf("  %s: %s\n", where.c_str(), Told(way).c_str());
  for (const std::string& l : lost) std::printf("  lost: %s\n", l.c_str());
  for (const auto& [where, fault] : faults_) ADD_FAILURE() << where << ": " << fault;
  for (const auto& [where, after] : cameByItself_) {
    std::printf("  %s: by itself after \"%s\"\n", where.c_str(), after.c_str());
    reached.emplace(where, Way{});
  }
  for (const ScreenSign& sign : Screens()) {
    bool found = false;
    for (const auto& [where, way] : reached) {
      // Its name alone, or with what it shows ("room panel COMMAND CENTER").
      const std::string key = " + " + where + " + ", name = " + " + std::string(sign.name);
      found = found || key.find(name + " + ") != std::string::npos || key.find(name + " ") != std::string::npos;
    }
    if (kKnownGaps.count(sign.name)) {
      // A gap the walk has closed comes off the list, as the tutorial's waiting steps do; the
      // event comes at the server's times, so its being reached proves nothing yet.
      if (!found) {
        std::printf("  known gap: %s is not reached: %s\n", sign.name, kKnownGaps.at(sign.name).c_str());
      } else if (std::string_view(sign.name) != "event") {
        ADD_FAILURE() << sign.name << " is reached now: take it off the known gaps";
      }
      continue;
    }
    EXPECT_TRUE(found) << sign.name << " is never reached";
  }
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
