#pragma once

// The player's own alliance membership and every alliance operation: each asks the server
// through a cloud function, and the changes others must see are announced in the alliance's
// chat channel or privately to the player concerned. Main thread only; process-wide.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/TeamRecords.h"
#include "engine/Task.h"
#include "social/ChatManager.h"
#include "social/TeamConst.h"

namespace burrow {

// An alliance operation's failure; the message is the server's or the manager's error text
// ("no_connection", "unknown", ...).
class TeamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TeamManager {
 public:
  TeamManager() = delete;

  enum class MyTeamStatus : int32_t { none = 0, kicked = 1, accepted = 2, roleChanged = 3 };

  static constexpr int kMaxInfoAttempts = 10;
  static constexpr int kMaxMemberPages = 5;

  // ---- state
  static inline PlayerTeamInfo teamInfo;
  static inline PlayerTeamInfo prevInfo;

  // `remote`: the server changed it on its own (start, resume, a notification).
  static inline DistinctEvent<bool> TeamInfoUpdated;
  // The player was admitted, removed or given another role by someone else.
  static inline DistinctEvent<MyTeamStatus> OnMyTeamStatusChanged;

  // ---- operations
  static void Init();
  static engine::Task<void> GetMyTeamInfo(bool fromLogin, bool remote);
  static engine::Task<std::optional<TeamInfo>> GetTeamData(std::string teamId, bool getMembers);
  static engine::Task<void> JoinTeam(std::string teamId);
  static engine::Task<void> LeaveTeam();
  static engine::Task<std::vector<UpdateTeamMemberResponse::Member>> KickTeamMember(std::string userId,
                                                                                    std::string name);
  static engine::Task<std::vector<UpdateTeamMemberResponse::Member>> ChangeTeamMemberRole(std::string userId,
                                                                                          TeamRole role);
  // None when the search failed.
  static engine::Task<std::optional<std::vector<TeamList::Team>>> SearchTeam(std::string text);
  static engine::Task<TeamCurrencies> CreateOrUpdateTeam(TeamInfo data, bool create);
  static engine::Task<std::vector<ChatMessagePtr>> GetChatHistory();
  static engine::Task<void> SendJoinRequest(std::string teamId);
  static engine::Task<void> AcceptJoinRequest(std::string userId, std::string name, std::string guid);
  // Throws TeamError("no_connection") at once when the player is not in the channel.
  static void RejectJoinRequest(const std::string& guid);

  // The alliance channel's settings, made anew.
  static ChannelSettings AllianceChannel(const std::string& teamId);

  // ---- handlers
  static void OnTeamInfoUpdated(bool remote);
  static void OnRPC(std::shared_ptr<RPCMessage> msg);
  static void OnUnpause();

  // Back to a blank membership, with this class's own handlers taken off: a new signed-in
  // player in the same process starts from here. The screens' listeners stay.
  static void ResetMembership();
  // The same with every listener gone too, for tests between cases.
  static void Reset();
};

}  // namespace burrow
