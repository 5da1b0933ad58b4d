#include <optional>
#include <string>

#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ServerState.h"
#include "server/StartingState.h"

namespace platform {
namespace json = engine::json;

namespace {

// "getAllUserData": the whole saved state of the caller. It settles nothing: the client's
// own catch-up completes what is due and reports it.
json::Value GetAllUserData(CloudContext& ctx) {
  json::Value reply = json::Value::object();
  const json::Value wallet = server::LoadSlice(ctx, kStateVirtualCurrency);
  const std::optional<json::Value> storedName = ctx.Get(kStateDisplayName);
  const std::string name = storedName && storedName->is_string() ? storedName->get<std::string>() : std::string();
  reply["name"] = name;
  reply["HC"] = server::Int(wallet, "HC");
  reply["SC"] = server::Int(wallet, "SC");
  reply["time"] = ctx.nowMs();
  for (const std::string_view key : server::SnapshotSliceKeys()) {
    reply[std::string(key)] = server::LoadSlice(ctx, key);
  }
  // The raid record always names the account as it is now.
  json::Value& pvp = reply[std::string(kStatePvpPlayerData)];
  pvp["playerId"] = ctx.playerId();
  pvp["playerName"] = name;
  return reply;
}

}  // namespace

void RegisterSnapshotFunctions(LocalBackend& backend) { backend.RegisterCloudFunction("getAllUserData", GetAllUserData); }

}  // namespace platform
