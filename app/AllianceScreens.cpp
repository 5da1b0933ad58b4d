/*
 * Runs the alliance panel, which shows one of three views: searching, founding, or the player's
 * own alliance with its members and chat. Taps start coroutines that call TeamManager, and its
 * events come back through TeamInfoChanged and StatusChanged to redraw the panel or raise a toast.
 * Chat records set flags that LateUpdate turns into one rebuild per frame. The coroutines take a
 * reference to the panel before they wait and test it afterwards, because the panel may be
 * destroyed meanwhile. BuildAllianceScreens lays out the widgets and connects the buttons, and
 * leaves the panel closed.
 */
#include "app/AllianceScreens.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/InventoryLayout.h"
#include "app/PvpCards.h"
#include "app/SpanLayout.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "names/AllianceNameGenerator.h"
#include "player/PlayerData.h"
#include "social/TeamConst.h"
#include "ui/GameHUD.h"
#include "ui/QuickNotificationPopup.h"

namespace burrow {

namespace {

using namespace layout;
using namespace pvp_cards;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::InputField;
using engine::ui::Text;
using span_layout::Caption;
using span_layout::Pressable;

constexpr Color kRowColor = kCardColor;
constexpr Color kOwnColor{0.2f, 0.42f, 0.3f, 1};
constexpr Color kFieldColor{0.08f, 0.09f, 0.12f, 1};
constexpr Color kChosenColor{0.3f, 0.45f, 0.7f, 1};
constexpr Color kDangerColor{0.6f, 0.22f, 0.2f, 1};
constexpr Color kNoticeColor{0.7f, 0.75f, 0.85f, 1};
constexpr float kResultRow = 96;
constexpr float kMemberRow = 64;
constexpr float kChatRow = 80;
constexpr float kGap = 6;
// Above the leaderboard, under the toast (850) so that failures show over the panel.
constexpr int kPanelOrder = 680;
// These three limits count code points, not bytes, so an accented letter counts once.
constexpr size_t kNameChars = 22;
constexpr size_t kLineChars = 90;
constexpr size_t kLongestWord = 24;

// Outside words drawn as typed, and cut to `limit` code points so they stay in their box.
std::string Clipped(const std::string& text, size_t limit) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut falls in
  // front of a whole character. With a limit of 3, "abc" comes back unchanged, while "abcd" is cut
  // at the d and becomes "abc" with an ellipsis; a cut text is therefore one character longer than
  // the limit.
  size_t points = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && points++ == limit) {
      return text.substr(0, i) + "\u2026";
    }
  }
  return text;
}

// A line as drawn: a word too long for a row's width is broken, so that it wraps.
std::string Breakable(const std::string& text, size_t longest) {
  std::string out;
  // Counts the characters since the last space. With longest at 3, "abcd" reaches the d with run
  // at 3, so a space goes in first and the result is "abc d". The run then restarts at 1, not 0,
  // because the d already belongs to the new piece.
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ') {
      run = 0;
    } else if ((c & 0xC0) != 0x80 && run++ == longest) {
      out += ' ';
      run = 1;
    }
    out += text[i];
  }
  return out;
}

size_t CodePoints(const std::string& text) {
  size_t n = 0;
  // Adds one for each byte that does not continue a character, so a two-byte letter counts as one.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A player's name as shown; a player who never chose one still reads as someone.
std::string Named(const std::string& name) { return name.empty() ? "(no name)" : Clipped(name, kNameChars); }

// Turns markup off, so that tags typed into a player's or alliance's words are drawn as plain
// characters and cannot restyle the panel. It returns the same text so that calls can be chained.
Text& Plain(Text& t) {
  t.richText = false;
  return t;
}

// Words placed in a row, outside words among them.
Text& RowWords(engine::GameObject& row, const std::string& name, const std::string& text, float from, float to,
               float bottom, float top, int size, Color color = Color::white()) {
  return Plain(Caption(row, name, text, from, to, bottom, top, size, color));
}

InputField& Field(engine::GameObject& parent, const std::string& name, float from, float to, float bottom, float top,
                  int limit) {
  engine::GameObject& o = Span(Child(parent, name), from, to, bottom, top);
  Image& back = o.AddComponent<Image>();
  back.color = kFieldColor;
  InputField& field = o.AddComponent<InputField>();
  field.characterLimit = limit;
  return field;
}

void Clear(const engine::Ref<engine::GameObject>& list) {
  if (!list) return;
  // The rows are copied to a vector first, because SetParent(nullptr) changes the list's children
  // during the loop. Each row is hidden and detached before Destroy, so new rows do not share the
  // list with old ones, whenever the destruction takes effect.
  const std::vector<engine::GameObject*> rows = list->children();
  for (engine::GameObject* row : rows) {
    row->SetActive(false);
    row->SetParent(nullptr);
    list->engine().Destroy(*row);
  }
  // NewRow reads this height as the place for the next row. Left as it was, the next rows would
  // start under an empty stretch as tall as the old list.
  Rect(*list).sizeDelta = {0, 0};
}

// The next row of `list`, its content grown to hold it.
engine::GameObject& NewRow(const engine::Ref<engine::GameObject>& list, const std::string& name, float height,
                           Color color) {
  // Rows may differ in height: each goes under the ones before it.
  engine::ui::RectTransform& content = Rect(*list);
  // The content's height doubles as the write position. With two member rows of 64 and the gap of
  // 6, the first goes at 0, the second at 70, and the height ends at 140. Rows must therefore be
  // added from the top down, after a Clear.
  const float top = content.sizeDelta.y;
  engine::GameObject& row = Child(*list, name);
  engine::ui::RectTransform& rt = Rect(row);
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, height};
  rt.set_anchoredPosition({0, -top});
  Image& back = row.AddComponent<Image>();
  back.color = color;
  back.raycastTarget = false;  // drags on a row move the list
  content.sizeDelta = {0, top + height + kGap};
  return row;
}

template <class F>
Button& RowButton(engine::GameObject& row, const std::string& name, const std::string& label, float from, float to,
                  Color color, F&& onClick) {
  Button& b = Pressable(row, name, label, from, to, 0.12f, 0.88f, color, 22);
  // The callback runs long after the row was drawn, when the data it was drawn from may be gone.
  // Callers capture copies of ids and names, and a reference to the panel that they test before
  // use.
  b.onClick.AddSceneListener(std::forward<F>(onClick));
  return b;
}

// Removes spaces, tabs and line breaks from both ends and leaves those inside alone. Text made of
// blanks alone becomes empty, which Send relies on to refuse it.
std::string Trim(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

}  // namespace

// ---- words

std::string AlliancePanel::ErrorWords(const std::string& error) {
  static const std::map<std::string, std::string> words = {
      {"no_connection", "No connection to the chat. Try again in a moment."},
      {"unknown", "Something went wrong. Try again."},
      {"already_in_team", "That player is already in an alliance."},
      {"level_too_low", "Your level is too low for that."},
      {"not_found", "That alliance no longer exists."},
      {"team_full", "That alliance is full."},
      {"team_closed", "That alliance takes no new members."},
      {"needs_permission", "That alliance takes members by request only."},
      {"not_in_team", "Not a member of the alliance."},
      {"no_permission", "Your role does not allow that."},
      {"invalid_role", "There is no such role."},
      {"not_enough_hc", "Not enough gold."},
      {"invalid_name", "A name has 3 to 20 letters or digits, single spaces between words."},
      {"name_taken", "That name is already taken."},
      {"invalid_data", "A signature has at most 140 characters."},
      {"no_pending_request", "That request was already answered."},
  };
  // A code missing from the table is returned as it is, so the player sees the raw code rather
  // than nothing.
  const auto it = words.find(error);
  return it != words.end() ? it->second : error;
}

std::string AlliancePanel::RoleWords(TeamRole role) {
  switch (role) {
    case TeamRole::leader: return "Leader";
    case TeamRole::coleader: return "Co-leader";
    case TeamRole::recluiter: return "Recruiter";
    case TeamRole::member: return "Member";
  }
  // Roles are cast here from plain integers in the team data, so a number outside the enum can
  // arrive. It matches no case and reads as an ordinary member.
  return "Member";
}

std::string AlliancePanel::ModeWords(TeamJoinMode mode) {
  const auto& words = TeamConst::JOIN_MODE_DESCRIPTION();
  const auto it = words.find(mode);
  // An unknown mode gives an empty label. ShowResults draws no button for such a mode either, so
  // the row still appears but offers nothing to press.
  return it != words.end() ? it->second : std::string();
}

// Turns a chat record into one line of words, such as "Ann: hello" or "Ann asks to join". For a
// member update, j is tested first, then kn, which names who did the removing; with neither, the
// member left by choice. An empty result marks a record of some other kind, and ShowChat skips
// those.
std::string AlliancePanel::RecordLine(const ChatMessageBase& record) {
  if (const auto* line = record.As<ChatMessage>()) return Named(line->nm) + ": " + line->msg;
  if (const auto* ask = record.As<JoinRequestMessage>()) return Named(ask->nm) + " asks to join";
  if (const auto* move = record.As<TeamMemberUpdate>()) {
    const std::string who = Named(move->nm);
    if (move->j) return who + " joined";
    if (move->kn) return who + " was removed by " + Named(*move->kn);
    return who + " left";
  }
  return {};
}

// ---- life

void AlliancePanel::Awake() {
  Subscribe();
  GameEvents::OnInitialized.Add(this, &AlliancePanel::GameInitialised);
}

// Called from Awake, GameInitialised and Open, since the chat manager may not exist at the earlier
// ones. While there is none, the chat's event is passed over and the next call tries again.
void AlliancePanel::Subscribe() {
  TeamManager::TeamInfoUpdated.Add(this, &AlliancePanel::TeamInfoChanged);
  TeamManager::OnMyTeamStatusChanged.Add(this, &AlliancePanel::StatusChanged);
  if (ChatManager* chat = ChatManager::Current()) chat->OnMessageReceived.Add(this, &AlliancePanel::MessageReceived);
}

void AlliancePanel::OnDestroy() {
  GameEvents::OnInitialized.Remove(this, &AlliancePanel::GameInitialised);
  TeamManager::TeamInfoUpdated.Remove(this, &AlliancePanel::TeamInfoChanged);
  TeamManager::OnMyTeamStatusChanged.Remove(this, &AlliancePanel::StatusChanged);
  // Current() is used rather than Instance(), so that taking the panel down does not bring a chat
  // manager into being.
  if (ChatManager* chat = ChatManager::Current()) chat->OnMessageReceived.Remove(this, &AlliancePanel::MessageReceived);
}

// The chat's manager is made once the game has started (the chat connection starts the
// alliance layer on it): the channel's records reach the panel from then on.
void AlliancePanel::GameInitialised() {
  if (PlayerProfile::id.empty()) return;
  // Called for its effect alone: it makes the manager, which Subscribe then finds through
  // Current(). In the other order the chat's event would be missed here.
  ChatManager::Instance();
  Subscribe();
}

void AlliancePanel::LateUpdate() {
  // A channel's history arrives a record at a time: the list is rebuilt once a frame.
  if (chatDirty_) {
    // The flag is dropped even when the panel is closed or on another view. Nothing is lost,
    // because showing the team view goes through DoLoadTeam, which draws the chat and asks for the
    // members afresh.
    chatDirty_ = false;
    if (IsOpen() && view_ == View::Team) ShowChat();
  }
  if (membersDirty_) {
    membersDirty_ = false;
    if (IsOpen() && view_ == View::Team) DoLoadTeam().Forget();
  }
  if (toastWords_.empty()) return;
  // Another message took the toast: its tags are read again.
  auto* toast = engine().FindObjectOfType<QuickNotificationPopup>();
  Text* text = toast ? toast->_txtMessage.get() : nullptr;
  // While the toast still shows this panel's words there is nothing to do. Once they differ, or
  // the toast is gone, markup is turned back on for the other users of the shared toast, and
  // toastWords_ is emptied so that this check stops.
  if (!text || text->text != toastWords_) {
    if (text) text->richText = true;
    toastWords_.clear();
  }
}

void AlliancePanel::Toast(const std::string& words) {
  auto* toast = engine().FindObjectOfType<QuickNotificationPopup>();
  if (!toast) {
    engine::Log::Warning("Alliance: no toast for \"" + words + "\"");
    return;
  }
  // The words may hold the name of an alliance, which someone typed, so markup is turned off
  // before they are shown. toastWords_ remembers them, and LateUpdate uses that to tell when the
  // toast has moved on.
  if (Text* text = toast->_txtMessage.get()) text->richText = false;
  toastWords_ = words;
  toast->ShowNotification(words);
}

// The canvas's enabled state is the one record of being open. The object itself stays active while
// closed, so events still arrive and LateUpdate can still restore the toast.
bool AlliancePanel::IsOpen() const { return canvas && canvas->enabled(); }

void AlliancePanel::Open() {
  if (canvas) canvas->set_enabled(true);
  Subscribe();
  Reload();
}

void AlliancePanel::Close() {
  if (canvas) canvas->set_enabled(false);
  // Forgets a half-made choice, so the role chooser is not still up, aimed at an old member, when
  // the panel is opened again.
  CancelRole();
}

// Keeps view_ in step with what is visible, and shows exactly one of the three views. Reload reads
// view_ to leave the founding form alone, so views should be switched through here.
void AlliancePanel::ShowView(View view) {
  view_ = view;
  SetActive(searchView, view == View::Search);
  SetActive(createView, view == View::Create);
  SetActive(teamView, view == View::Team);
}

// The player's alliance when in one, else the search (the founding form stays while filled).
void AlliancePanel::Reload() {
  if (InTeam(TeamManager::teamInfo)) {
    ShowView(View::Team);
    DoLoadTeam().Forget();
  } else if (view_ != View::Create) {
    ShowSearch();
  }
}

void AlliancePanel::TeamInfoChanged(bool) {
  if (!IsOpen()) return;
  if (!InTeam(TeamManager::teamInfo) && view_ == View::Team) view_ = View::Search;
  Reload();
}

// There is no test for an open panel, so these toasts appear during play as well. The words are
// read from TeamManager::teamInfo, which must already hold the new name or role when the event
// fires.
void AlliancePanel::StatusChanged(TeamManager::MyTeamStatus status) {
  using S = TeamManager::MyTeamStatus;
  switch (status) {
    case S::kicked: Toast("You were removed from your alliance."); break;
    case S::accepted: Toast("You were accepted into " + TeamManager::teamInfo.name + "."); break;
    case S::roleChanged:
      Toast("Your role in the alliance is now " + RoleWords(static_cast<TeamRole>(TeamManager::teamInfo.role)) + ".");
      break;
    case S::none: break;
  }
}

void AlliancePanel::MessageReceived(std::string channel, ChatMessagePtr record) {
  // The alliance's id is also the name of its chat channel, here as in ShowChat and Send. Records
  // of other channels are ignored.
  if (channel != TeamManager::teamInfo.id) return;
  chatDirty_ = true;
  // Someone came or went: the member list is asked for again.
  if (record && record->As<TeamMemberUpdate>()) membersDirty_ = true;
}

// ---- search

void AlliancePanel::ShowSearch() {
  ShowView(View::Search);
  DoSearch(searchInput ? searchInput->text : std::string()).Forget();
}

void AlliancePanel::Search() { DoSearch(searchInput ? searchInput->text : std::string()).Forget(); }

engine::Task<void> AlliancePanel::DoSearch(std::string text) {
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  Clear(results);
  SetText(searchStatus, "SEARCHING...");
  SetActive(searchStatus, true);
  // The optional keeps two outcomes apart. Empty means that the search threw, which gives a toast;
  // an empty vector means that it worked and found nothing, which ShowResults says in the list's
  // place.
  std::optional<std::vector<TeamList::Team>> found;
  try {
    found = co_await TeamManager::SearchTeam(text);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Alliance: the search failed: ") + e.what());
  }
  // Must come before any member is used, since the panel may have been destroyed during the wait.
  if (!self) co_return;
  if (!found) {
    SetText(searchStatus, "");
    Toast("The alliances could not be loaded. Try again.");
    co_return;
  }
  ShowResults(*found);
}

void AlliancePanel::ShowResults(const std::vector<TeamList::Team>& teams) {
  // Cleared a second time, because another search may have filled the list during the wait, and
  // its rows would otherwise stay above these.
  Clear(results);
  SetText(searchStatus, teams.empty() ? "No alliance found." : "");
  SetActive(searchStatus, teams.empty());
  if (!results) return;
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  for (size_t i = 0; i < teams.size(); ++i) {
    const TeamList::Team& t = teams[i];
    engine::GameObject& row = NewRow(results, "Result " + std::to_string(i), kResultRow, kRowColor);
    RowWords(row, "Name", Clipped(t.name, kNameChars), 0.02f, 0.5f, 0.45f, 0.95f, 28);
    const auto mode = static_cast<TeamJoinMode>(t.joinMode);
    RowWords(row, "Mode", ModeWords(mode), 0.02f, 0.5f, 0.05f, 0.45f, 20, kNoticeColor);
    RowWords(row, "Members", std::to_string(t.members) + "/" + std::to_string(TeamConst::MAX_MEMBER_COUNT), 0.5f,
             0.63f, 0, 1, 24);
    RowWords(row, "Score", std::to_string(t.teamScore), 0.63f, 0.77f, 0, 1, 24, kTitleColor);
    // Copied for the buttons below, because t refers into a vector that is gone once DoSearch
    // ends. An alliance closed to new members gets no button at all.
    const std::string id = t.id, name = t.name;
    if (mode == TeamJoinMode::open) {
      RowButton(row, "JoinButton", "JOIN", 0.78f, 0.99f, kGoColor, [self, id, name] {
        if (self) self->DoJoin(id, false, name).Forget();
      });
    } else if (mode == TeamJoinMode::permission) {
      RowButton(row, "RequestButton", "REQUEST", 0.78f, 0.99f, kChosenColor, [self, id, name] {
        if (self) self->DoJoin(id, true, name).Forget();
      });
    }
  }
}

// With request set it asks for admission and confirms with a toast, the one use of name. Without
// it the player joins at once; that path shows nothing itself and leaves the change of view to
// TeamInfoChanged.
engine::Task<void> AlliancePanel::DoJoin(std::string teamId, bool request, std::string name) {
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  try {
    if (request) {
      co_await TeamManager::SendJoinRequest(teamId);
      if (self) Toast("Your request was sent to " + name + ".");
    } else {
      co_await TeamManager::JoinTeam(teamId);
    }
  } catch (const std::exception& e) {
    if (self) Fail(e);
  }
}

// ---- create

void AlliancePanel::ShowCreate() {
  ShowView(View::Create);
  // Repaints the three buttons with the mode last chosen, which is kept between visits to the
  // form.
  SetMode(mode_);
  SetText(costText, "Costs " + std::to_string(TitleData::teamRequirements.createCost) + " gold");
  for (int i = 0; i < 3; ++i) {
    // Button i stands for kModes[i] here, in SetMode and in BuildAllianceScreens. The three arrays
    // must keep the same order, or a button's label, highlight and effect would disagree.
    static constexpr TeamJoinMode kModes[3] = {TeamJoinMode::open, TeamJoinMode::permission, TeamJoinMode::closed};
    if (Button* b = modeButtons[i].get()) {
      if (auto* label = b->gameObject().GetComponentInChildren<Text>()) label->text = ModeWords(kModes[i]);
    }
  }
}

void AlliancePanel::SetMode(TeamJoinMode mode) {
  mode_ = mode;
  static constexpr TeamJoinMode kModes[3] = {TeamJoinMode::open, TeamJoinMode::permission, TeamJoinMode::closed};
  for (int i = 0; i < 3; ++i) {
    if (Button* b = modeButtons[i].get()) {
      if (auto* image = b->GetComponent<Image>()) image->color = kModes[i] == mode ? kChosenColor : kGreyColor;
    }
  }
}

void AlliancePanel::Suggest() {
  if (nameInput) nameInput->text = AllianceNameGenerator::GetRandomAllianceName();
}

// The text is trimmed and nothing more: the rules for names are not tested here, and a refusal
// reaches the player through the catch in DoCreate.
void AlliancePanel::Create() {
  TeamInfo data;
  data.name = nameInput ? Trim(nameInput->text) : std::string();
  data.signature = signatureInput ? Trim(signatureInput->text) : std::string();
  data.joinMode = static_cast<int32_t>(mode_);
  DoCreate(std::move(data)).Forget();
}

engine::Task<void> AlliancePanel::DoCreate(TeamInfo data) {
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  TeamCurrencies wallet;
  try {
    wallet = co_await TeamManager::CreateOrUpdateTeam(data, true);
  } catch (const std::exception& e) {
    if (self) Fail(e);
    co_return;
  }
  // The server's totals after the price, shown as the other replies' totals are.
  if (wallet.success) {
    if (PlayerData* player = PlayerData::Instance()) {
      player->HardCurrency = wallet.HC;
      player->Money = wallet.SC;
    }
    // Raised after both totals are stored, so a listener that reads either of them gets the new
    // value.
    GameEvents::OnHardCurrencyHasChanged.Invoke();
    GameEvents::OnSoftCurrencyHasChanged.Invoke();
  }
  // The wallet belongs to the player and not to the panel, so it is updated above even when the
  // panel is gone. From here on the panel's own fields are used.
  if (!self) co_return;
  // A call that threw has already returned, so after a failure the typed words stay in the form
  // for another try.
  if (nameInput) nameInput->text.clear();
  if (signatureInput) signatureInput->text.clear();
  if (InTeam(TeamManager::teamInfo)) {
    // Set even while the panel is closed. If the player has left the alliance by the next Open,
    // Reload then goes to the search instead of staying on the founding form.
    view_ = View::Team;
    if (IsOpen()) Reload();
  }
}

// ---- the player's alliance

engine::Task<void> AlliancePanel::DoLoadTeam() {
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  // Numbers the loads so that the newest wins. If load 1 is still waiting when load 2 starts,
  // loads_ becomes 2, and load 1 finds on its return that its number no longer matches and stops.
  const int load = ++loads_;
  const std::string id = TeamManager::teamInfo.id;
  // The name, the role and the chat are already at hand and are drawn before the wait. The
  // signature, the score and the members come with the reply.
  SetText(teamName, Clipped(TeamManager::teamInfo.name, kNameChars));
  SetText(myRole, "Your role: " + RoleWords(static_cast<TeamRole>(TeamManager::teamInfo.role)));
  ShowChat();
  std::optional<TeamInfo> team;
  try {
    team = co_await TeamManager::GetTeamData(id, true);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Alliance: the alliance did not load: ") + e.what());
  }
  // Also drops a reply for an alliance the player has since left or changed. It stands before the
  // failure toast, so an outdated load that failed stays quiet too.
  if (!self || load != loads_ || id != TeamManager::teamInfo.id) co_return;
  if (!team) {
    Toast("The alliance could not be loaded. Try again.");
    co_return;
  }
  ShowTeam(*team);
}

void AlliancePanel::ShowTeam(const TeamInfo& team) {
  SetText(teamName, Clipped(team.name, kNameChars));
  SetText(teamSignature, Clipped(team.signature, kLineChars));
  SetText(teamScore, "Score " + std::to_string(team.teamScore));
  const auto mine = static_cast<TeamRole>(TeamManager::teamInfo.role);
  SetText(myRole, "Your role: " + RoleWords(mine));
  Clear(members);
  if (!members) return;
  // The player's own permissions, read once for the whole list. They decide which buttons are
  // drawn, while the test on the role below decides for which members.
  const TeamConst::TeamRolePermissions may = Permissions(TeamManager::teamInfo);
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  for (const TeamMember& m : team.members) {
    const bool own = m.id == PlayerProfile::id;
    engine::GameObject& row =
        NewRow(members, "Member " + std::to_string(m.position), kMemberRow, own ? kOwnColor : kRowColor);
    RowWords(row, "Position", std::to_string(m.position), 0.01f, 0.08f, 0, 1, 28, kTitleColor);
    RowWords(row, "Name", Named(m.name), 0.09f, 0.45f, 0, 1, 28);
    RowWords(row, "Role", RoleWords(static_cast<TeamRole>(m.role)), 0.45f, 0.62f, 0, 1, 24, kNoticeColor);
    RowWords(row, "Xp", std::to_string(m.xp) + " xp", 0.62f, 0.75f, 0, 1, 24);
    // The server lets a role act only on members ranked below it.
    if (own || m.role <= static_cast<int32_t>(mine)) continue;
    // A smaller role number ranks higher. If the player's number is 1, members with 0 or 1 were
    // skipped above, and those with 2 or 3 get the buttons that the permissions allow.
    const std::string id = m.id, name = m.name;
    if (may.kick) {
      RowButton(row, "KickButton", "KICK", 0.76f, 0.87f, kDangerColor, [self, id, name] {
        if (self) self->DoKick(id, name).Forget();
      });
    }
    if (may.edit_role) {
      RowButton(row, "RoleButton", "ROLE", 0.88f, 0.99f, kChosenColor, [self, id, name] {
        if (!self) return;
        // One chooser serves the whole list, so the member it is for is kept in roleFor_ until
        // ChooseRole or CancelRole empties it. Pressing ROLE on another row simply aims it at that
        // member.
        self->roleFor_ = id;
        SetText(self->roleChooserTitle, "New role for " + Named(name));
        SetActive(self->roleChooser, true);
      });
    }
  }
}

void AlliancePanel::ShowChat() {
  Clear(chat);
  ChatManager* manager = ChatManager::Current();
  // Null when there is no chat manager or no list to draw in, and also tested below for a channel
  // without history. The old rows are already cleared by then, so the chat shows empty.
  const std::deque<ChatMessagePtr>* history =
      manager && chat ? manager->GetChannelHistory(TeamManager::teamInfo.id) : nullptr;
  if (!history) return;
  const bool mayAccept = Permissions(TeamManager::teamInfo).accept;
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  std::vector<ChatMessagePtr> shown;
  for (const ChatMessagePtr& record : *history) {
    if (!record || RecordLine(*record).empty()) continue;
    const auto* line = record->As<ChatMessage>();
    // Muting hides a player's chat lines but not their join requests or comings and goings,
    // because line is null for those records.
    if (line && manager->MutedUsers && manager->MutedUsers->IsMuted(line->id)) continue;
    shown.push_back(record);
  }
  // The limit is applied after the filter, so muted and unreadable records do not use up places.
  // The oldest are dropped from the front.
  if (shown.size() > kShownRecords) shown.erase(shown.begin(), shown.end() - kShownRecords);
  for (size_t i = 0; i < shown.size(); ++i) {
    const ChatMessageBase& record = *shown[i];
    const auto* line = record.As<ChatMessage>();
    const auto* ask = record.As<JoinRequestMessage>();
    // Cut first and broken afterwards, so the spaces that Breakable puts in do not count against
    // the limit.
    const std::string words = Breakable(Clipped(RecordLine(record), kLineChars), kLongestWord);
    // Taller for longer lines: about this many characters fit a line of the row.
    const float lines = static_cast<float>(1 + CodePoints(words) / 38);
    engine::GameObject& row = NewRow(chat, "Record " + std::to_string(i), std::max(kChatRow, lines * 34 + 24),
                                     line ? kRowColor : kFieldColor);
    RowWords(row, "Text", words, 0.02f, 0.7f, 0, 1, 24,
             line ? Color::white() : kNoticeColor);
    if (line && line->id != PlayerProfile::id) {
      const std::string id = line->id;
      RowButton(row, "MuteButton", "MUTE", 0.78f, 0.99f, kGreyColor, [self, id] {
        // The manager is looked up again when the button is pressed, since the one used for
        // drawing may be gone by then. The mute is set whether or not the panel still exists; the
        // redraw after it needs the panel.
        ChatManager* m = ChatManager::Current();
        if (m && m->MutedUsers) m->MutedUsers->MuteUser(id, kMuteMs);
        if (self) self->ShowChat();
      });
    } else if (ask && mayAccept) {
      const std::string id = ask->id, name = ask->nm, guid = ask->guid;
      RowButton(row, "AcceptButton", "ACCEPT", 0.72f, 0.855f, kGoColor, [self, id, name, guid] {
        if (self) self->DoAccept(id, name, guid).Forget();
      });
      RowButton(row, "RejectButton", "REJECT", 0.865f, 0.99f, kDangerColor, [self, guid] {
        if (!self) return;
        try {
          // Called straight from the listener, without a coroutine like the one DoAccept uses, so
          // what it throws has to be caught here.
          TeamManager::RejectJoinRequest(guid);
        } catch (const std::exception& e) {
          self->Fail(e);
        }
      });
    }
  }
  if (chatScroll) chatScroll->set_normalizedPosition({0, 0});  // the latest at the bottom
}

void AlliancePanel::Leave() { DoLeave().Forget(); }

// Shows nothing on success, unlike DoKick, DoRole and DoAccept, which ask for a reload. The way
// back to the search is left to TeamInfoChanged.
engine::Task<void> AlliancePanel::DoLeave() {
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  try {
    co_await TeamManager::LeaveTeam();
  } catch (const std::exception& e) {
    if (self) Fail(e);
  }
}

engine::Task<void> AlliancePanel::DoKick(std::string userId, std::string name) {
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  try {
    co_await TeamManager::KickTeamMember(userId, name);
  } catch (const std::exception& e) {
    if (self) Fail(e);
    co_return;
  }
  // Fetches the members again so that the list reflects the removal. A closed panel can skip this,
  // because Open reloads anyway.
  if (self && IsOpen()) Reload();
}

void AlliancePanel::ChooseRole(TeamRole role) {
  // Takes the member's id and empties roleFor_ in one step, so a second tap on a role finds no one
  // and sends nothing.
  const std::string who = std::exchange(roleFor_, {});
  SetActive(roleChooser, false);
  if (!who.empty()) DoRole(who, role).Forget();
}

void AlliancePanel::CancelRole() {
  roleFor_.clear();
  SetActive(roleChooser, false);
}

engine::Task<void> AlliancePanel::DoRole(std::string userId, TeamRole role) {
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  try {
    co_await TeamManager::ChangeTeamMemberRole(userId, role);
  } catch (const std::exception& e) {
    if (self) Fail(e);
    co_return;
  }
  if (self && IsOpen()) Reload();
}

engine::Task<void> AlliancePanel::DoAccept(std::string userId, std::string name, std::string guid) {
  const engine::Ref<AlliancePanel> self = refAs<AlliancePanel>();
  try {
    co_await TeamManager::AcceptJoinRequest(userId, name, guid);
  } catch (const std::exception& e) {
    if (self) Fail(e);
    co_return;
  }
  if (self && IsOpen()) Reload();
}

void AlliancePanel::Send() {
  const std::string text = chatInput ? Trim(chatInput->text) : std::string();
  if (text.empty()) return;
  ChatManager* manager = ChatManager::Current();
  const std::string& channel = TeamManager::teamInfo.id;
  // When the chat cannot take the line, the return comes before the field is cleared, so the typed
  // words stay for another try.
  if (!manager || channel.empty() || !manager->CanChatInChannel(channel)) {
    Toast(ErrorWords("no_connection"));
    return;
  }
  ChatMessage line;
  line.msg = text;
  line.nm = PlayerProfile::name;
  line.id = PlayerProfile::id;
  manager->SendChatMessage(channel, line, true);
  // chatInput needs no test here: without it text would have been empty, and the method would have
  // returned at the top.
  chatInput->text.clear();
}

// ---- the screens

void BuildAllianceScreens(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "AlliancePanel", kPanelOrder);
  root.SetActive(false);
  auto& panel = root.AddComponent<AlliancePanel>();
  const engine::Ref<AlliancePanel> self = panel.refAs<AlliancePanel>();
  engine::ui::Canvas& canvas = *root.GetComponent<engine::ui::Canvas>();
  // Built closed: the root is switched on at the end, but its canvas stays off until Open.
  canvas.set_enabled(false);
  panel.canvas = canvas.refAs<engine::ui::Canvas>();

  engine::GameObject& sheet = Span(Child(root, "Sheet"), 0, 1, 0, 1);
  sheet.AddComponent<Image>().color = kSheetColor;  // takes the taps meant for what lies behind
  // The top band is left to the toast, whose words would otherwise run over the title.
  Caption(sheet, "Title", "ALLIANCE", 0.25f, 0.75f, 0.9f, 0.945f, 44, kTitleColor);
  OnClick(Pressable(sheet, "CloseButton", "CLOSE", 0.76f, 0.98f, 0.9f, 0.942f, kGreyColor, 28), self,
          &AlliancePanel::Close);

  // Finding an alliance.
  engine::GameObject& search = Span(Child(sheet, "SearchView"), 0, 1, 0, 0.895f);
  // The three views share one area that ends at 0.895, just under the title band, which starts at
  // 0.9. The search is the one left on here; the other two are switched off once built.
  panel.searchView = search.ref();
  panel.searchInput = Field(search, "SearchInput", 0.03f, 0.68f, 0.9f, 0.97f, 20).refAs<InputField>();
  OnClick(Pressable(search, "SearchButton", "SEARCH", 0.7f, 0.97f, 0.9f, 0.97f, kGoColor, 28), self,
          &AlliancePanel::Search);
  // The headings use the same width and column edges as the rows in ShowResults, for instance 0.5
  // to 0.63 for the members. Moving a column means changing both places.
  engine::GameObject& heads = Span(Child(search, "Heads"), 0.02f, 0.98f, 0.86f, 0.89f);
  Caption(heads, "Name", "ALLIANCE", 0.02f, 0.5f, 0, 1, 18, kNoticeColor);
  Caption(heads, "Members", "MEMBERS", 0.5f, 0.63f, 0, 1, 18, kNoticeColor);
  Caption(heads, "Score", "SCORE", 0.63f, 0.77f, 0, 1, 18, kNoticeColor);
  engine::GameObject& resultsFrame = Span(Child(search, "Results Frame"), 0.02f, 0.98f, 0.12f, 0.855f);
  // The list kept here is the scroll's content object, the one that NewRow fills and makes taller,
  // not the frame around it.
  panel.results = inventory_layout::VerticalScroll(resultsFrame, "ResultList").content->gameObject().ref();
  panel.searchStatus = Caption(search, "Status", "", 0.05f, 0.95f, 0.6f, 0.7f, 30, kNoticeColor).refAs<Text>();
  OnClick(Pressable(search, "CreateButton", "CREATE", 0.25f, 0.75f, 0.02f, 0.09f, kChosenColor, 32), self,
          &AlliancePanel::ShowCreate);

  // Founding one.
  engine::GameObject& create = Span(Child(sheet, "CreateView"), 0, 1, 0, 0.895f);
  panel.createView = create.ref();
  Caption(create, "Heading", "NEW ALLIANCE", 0.05f, 0.95f, 0.92f, 0.98f, 36, kTitleColor);
  Caption(create, "NameCaption", "NAME (3 TO 20 LETTERS OR DIGITS)", 0.03f, 0.97f, 0.865f, 0.9f, 20, kNoticeColor);
  // The limits of 20 here and 140 for the signature match the lengths named in ErrorWords, so
  // longer text cannot be typed in the first place.
  panel.nameInput = Field(create, "NameInput", 0.03f, 0.68f, 0.79f, 0.86f, 20).refAs<InputField>();
  OnClick(Pressable(create, "SuggestButton", "SUGGEST", 0.7f, 0.97f, 0.79f, 0.86f, kGreyColor, 26), self,
          &AlliancePanel::Suggest);
  Caption(create, "SignatureCaption", "SIGNATURE", 0.03f, 0.97f, 0.735f, 0.77f, 20, kNoticeColor);
  panel.signatureInput = Field(create, "SignatureInput", 0.03f, 0.97f, 0.66f, 0.73f, 140).refAs<InputField>();
  Caption(create, "ModeCaption", "WHO MAY JOIN", 0.03f, 0.97f, 0.605f, 0.64f, 20, kNoticeColor);
  static constexpr TeamJoinMode kModes[3] = {TeamJoinMode::open, TeamJoinMode::permission, TeamJoinMode::closed};
  static constexpr const char* kModeNames[3] = {"ModeOpen", "ModePermission", "ModeClosed"};
  for (int i = 0; i < 3; ++i) {
    // The buttons start at 0.03, 0.35 and 0.67 and are 0.3 wide, so the last ends at 0.97, in line
    // with the fields above. Their labels are left empty until ShowCreate fills them.
    const float from = 0.03f + static_cast<float>(i) * 0.32f;
    Button& b = Pressable(create, kModeNames[i], "", from, from + 0.3f, 0.53f, 0.6f, kGreyColor, 22);
    const TeamJoinMode mode = kModes[i];
    b.onClick.AddSceneListener([self, mode] {
      if (self) self->SetMode(mode);
    });
    panel.modeButtons[i] = b.refAs<Button>();
  }
  panel.costText = Caption(create, "Cost", "", 0.05f, 0.95f, 0.44f, 0.5f, 30, kCoinColor).refAs<Text>();
  OnClick(Pressable(create, "BackButton", "BACK", 0.03f, 0.48f, 0.02f, 0.09f, kGreyColor, 32), self,
          &AlliancePanel::ShowSearch);
  OnClick(Pressable(create, "CreateConfirmButton", "CREATE", 0.52f, 0.97f, 0.02f, 0.09f, kGoColor, 32), self,
          &AlliancePanel::Create);
  create.SetActive(false);

  // The player's alliance.
  engine::GameObject& team = Span(Child(sheet, "TeamView"), 0, 1, 0, 0.895f);
  panel.teamView = team.ref();
  // The name and the signature are words typed by players, so markup is off for them. The score
  // and the role are worded by the panel itself and need no such care.
  panel.teamName = Plain(Caption(team, "TeamName", "", 0.03f, 0.7f, 0.935f, 0.985f, 34, kTitleColor)).refAs<Text>();
  panel.teamScore = Caption(team, "TeamScore", "", 0.7f, 0.97f, 0.935f, 0.985f, 26).refAs<Text>();
  panel.teamSignature = Plain(Caption(team, "Signature", "", 0.03f, 0.97f, 0.885f, 0.93f, 24, kNoticeColor)).refAs<Text>();
  panel.myRole = Caption(team, "MyRole", "", 0.03f, 0.7f, 0.84f, 0.88f, 22).refAs<Text>();
  OnClick(Pressable(team, "LeaveButton", "LEAVE", 0.75f, 0.97f, 0.84f, 0.88f, kDangerColor, 24), self,
          &AlliancePanel::Leave);
  engine::GameObject& membersFrame = Span(Child(team, "Members Frame"), 0.02f, 0.98f, 0.52f, 0.83f);
  panel.members = inventory_layout::VerticalScroll(membersFrame, "MemberList").content->gameObject().ref();
  engine::GameObject& chatFrame = Span(Child(team, "Chat Frame"), 0.02f, 0.98f, 0.11f, 0.51f);
  engine::ui::ScrollRect& chatScroll = inventory_layout::VerticalScroll(chatFrame, "ChatList");
  panel.chatScroll = chatScroll.refAs<engine::ui::ScrollRect>();
  panel.chat = chatScroll.content->gameObject().ref();
  panel.chatInput = Field(team, "ChatInput", 0.03f, 0.75f, 0.02f, 0.09f, 200).refAs<InputField>();
  OnClick(Pressable(team, "SendButton", "SEND", 0.77f, 0.97f, 0.02f, 0.09f, kGoColor, 30), self, &AlliancePanel::Send);

  // The four roles for one member, over the member list.
  engine::GameObject& chooser = Span(Child(team, "RoleChooser"), 0.02f, 0.98f, 0.6f, 0.76f);
  // The chooser covers 0.6 to 0.76 of the view, inside the member list's 0.52 to 0.83. It belongs
  // to the team view, so it disappears along with it.
  Image& chooserBack = chooser.AddComponent<Image>();
  chooserBack.color = {0.1f, 0.12f, 0.17f, 1};
  chooserBack.raycastTarget = true;  // the rows under it take no taps while it is open
  panel.roleChooser = chooser.ref();
  panel.roleChooserTitle = Plain(Caption(chooser, "Title", "", 0.03f, 0.75f, 0.58f, 0.95f, 24, kTitleColor)).refAs<Text>();
  OnClick(Pressable(chooser, "CancelButton", "CANCEL", 0.77f, 0.98f, 0.6f, 0.94f, kGreyColor, 22), self,
          &AlliancePanel::CancelRole);
  static constexpr TeamRole kRoles[4] = {TeamRole::leader, TeamRole::coleader, TeamRole::recluiter, TeamRole::member};
  static constexpr const char* kRoleLabels[4] = {"LEADER", "CO-LEADER", "RECRUITER", "MEMBER"};
  for (int i = 0; i < 4; ++i) {
    // The four buttons start at 0.02, 0.265, 0.51 and 0.755, and the last ends at 0.99. Labels and
    // roles are paired by index, so the two arrays above must keep the same order.
    const float from = 0.02f + static_cast<float>(i) * 0.245f;
    const TeamRole role = kRoles[i];
    Pressable(chooser, std::string("Role ") + kRoleLabels[i], kRoleLabels[i], from, from + 0.235f, 0.08f, 0.5f,
              kChosenColor, 22)
        .onClick.AddSceneListener([self, role] {
          if (self) self->ChooseRole(role);
        });
  }
  chooser.SetActive(false);
  team.SetActive(false);

  // The HUD is looked up once, now, so it has to be built before this function runs. Without it
  // the panel still exists, but no button is connected to Open here.
  if (GameHUD* hud = engine.FindObjectOfType<GameHUD>()) {
    if (Button* open = hud->openAllianceButton.get()) OnClick(*open, self, &AlliancePanel::Open);
  }
  root.SetActive(true);
}

}  // namespace burrow
