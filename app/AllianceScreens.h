#pragma once

// The alliance panel: a sheet over the game with three views (finding an alliance, founding
// one, and the player's own alliance with its members and channel), opened from the HUD's
// "ALLIANCE". It keeps only what it shows; the membership is the alliance manager's.

#include <string>
#include <vector>

#include "backend/records/TeamRecords.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Controls.h"
#include "social/ChatManager.h"
#include "social/TeamManager.h"

namespace engine {
class Engine;
namespace ui {
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace burrow {

class AlliancePanel : public engine::Component {
 public:
  enum class View { Search, Create, Team };

  static constexpr int64_t kMuteMs = 24LL * 3600 * 1000;
  static constexpr size_t kShownRecords = 50;  // the channel's latest, oldest first

  // ---- set by the builder
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::GameObject> searchView, createView, teamView;
  // Search
  engine::Ref<engine::ui::InputField> searchInput;
  engine::Ref<engine::GameObject> results;  // the list's content
  engine::Ref<engine::ui::Text> searchStatus;
  // Create
  engine::Ref<engine::ui::InputField> nameInput, signatureInput;
  engine::Ref<engine::ui::Button> modeButtons[3];  // open, permission, closed
  engine::Ref<engine::ui::Text> costText;
  // Team
  engine::Ref<engine::ui::Text> teamName, teamSignature, teamScore, myRole;
  engine::Ref<engine::GameObject> members, chat;  // the lists' content
  engine::Ref<engine::ui::ScrollRect> chatScroll;
  engine::Ref<engine::GameObject> roleChooser;
  engine::Ref<engine::ui::Text> roleChooserTitle;
  engine::Ref<engine::ui::InputField> chatInput;

  bool IsOpen() const;
  View view() const { return view_; }

  // ---- bound to the buttons
  void Open();
  void Close();
  void Search();
  void ShowCreate();
  void ShowSearch();
  void Suggest();
  void Create();
  void Leave();
  void Send();
  void CancelRole();
  void SetMode(TeamJoinMode mode);
  void ChooseRole(TeamRole role);

  // The words a player reads for an operation's error text; the text itself when unknown.
  static std::string ErrorWords(const std::string& error);
  static std::string RoleWords(TeamRole role);
  static std::string ModeWords(TeamJoinMode mode);
  // A record of the channel as one line; empty for kinds the panel does not show.
  static std::string RecordLine(const ChatMessageBase& record);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void GameInitialised();
  void TeamInfoChanged(bool remote);
  void StatusChanged(TeamManager::MyTeamStatus status);
  void MessageReceived(std::string channel, ChatMessagePtr record);
  void ShowView(View view);
  void Reload();
  void Toast(const std::string& words);
  void Fail(const std::exception& e) { Toast(ErrorWords(e.what())); }

  void ShowResults(const std::vector<TeamList::Team>& teams);
  void ShowTeam(const TeamInfo& team);
  void ShowChat();

  engine::Task<void> DoSearch(std::string text);
  engine::Task<void> DoJoin(std::string teamId, bool request, std::string name);
  engine::Task<void> DoCreate(TeamInfo data);
  engine::Task<void> DoLoadTeam();
  engine::Task<void> DoLeave();
  engine::Task<void> DoKick(std::string userId, std::string name);
  engine::Task<void> DoRole(std::string userId, TeamRole role);
  engine::Task<void> DoAccept(std::string userId, std::string name, std::string guid);

  View view_ = View::Search;
  TeamJoinMode mode_ = TeamJoinMode::open;
  std::string roleFor_;  // the member the role chooser is open for
  int loads_ = 0;        // the latest team load; older replies are dropped
  bool chatDirty_ = false, membersDirty_ = false;
  // The toast's words while they are ours, drawn as typed; its own messages keep their tags.
  std::string toastWords_;
};

// The panel under its own canvas, bound to the HUD's "ALLIANCE" when the HUD is built.
void BuildAllianceScreens(engine::Engine& engine);

}  // namespace burrow
