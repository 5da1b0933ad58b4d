/*
 * Turns callback-style backend requests into tasks and builds, logs and judges cloud-function
 * calls. Plain wrappers go through Call straight to the client. A cloud-function call first builds
 * its request from the caller's dictionary and the process-wide BackendSession, then passes
 * through ExecuteCloudscriptLazy, where backend errors and script errors become one kind of
 * exception and the soft-restart rule is applied. Logging happens before the standard parameters
 * are written, and the log helpers mask the session ticket both by its key and by its current
 * value.
 */
#include "backend/gateway/PlayfabUtils.h"

#include "backend/gateway/BackendSession.h"
#include "core/Const.h"
#include "core/Utils.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using engine::json::OrderedValue;

// Names the ticket both where a request is filled and where log text is masked, so the two stay in
// step.
constexpr const char* kTicketKey = "sessionTicket";
// LogInfo steps over this text with a literal 3, so its length and that number must change
// together.
constexpr const char* kMasked = "***";

// A binding of one backend client operation; the client is looked up when the request starts.
template <class TReq, class TRes>
PlayfabUtils::PlayfabCallDelegate<TReq, TRes> ClientCall(
    void (platform::IBackendClient::*operation)(const TReq&, platform::ResultCallback<TRes>, platform::ErrorCallback)) {
  return [operation](const TReq& req, platform::ResultCallback<TRes> onResult, platform::ErrorCallback onError) {
    platform::IBackendClient* client = platform::BackendClient::Current();
    // Thrown while the request coroutine runs, so it ends up in the task and not in the caller's
    // face.
    if (!client) throw std::logic_error("PlayfabUtils: no backend client is set");
    (client->*operation)(req, std::move(onResult), std::move(onError));
  };
}

// Both type parameters are deduced from the member pointer, so a wrapper that names the wrong
// operation for its request or result type does not compile.
template <class TReq, class TRes>
engine::Task<TRes> Call(void (platform::IBackendClient::*operation)(const TReq&, platform::ResultCallback<TRes>,
                                                                     platform::ErrorCallback),
                        TReq req) {
  return PlayfabUtils::PlayfabAsyncRequest<TReq, TRes>(ClientCall(operation), std::move(req));
}

// A copy in which every "sessionTicket" entry, at any depth, is masked.
OrderedValue Masked(const OrderedValue& value) {
  if (value.is_object()) {
    OrderedValue out = OrderedValue::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      // The key is compared before descending, so a ticket entry is masked whatever type its value
      // has. The source value stays untouched, as the request still needs the real ticket.
      out[it.key()] = it.key() == kTicketKey ? OrderedValue(kMasked) : Masked(it.value());
    }
    return out;
  }
  if (value.is_array()) {
    OrderedValue out = OrderedValue::array();
    for (const auto& item : value) out.push_back(Masked(item));
    return out;
  }
  return value;
}

// The value's default text: a text as it is, null as nothing, anything else as compact JSON.
std::string ValueText(const OrderedValue& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return value.get<std::string>();
  // Log text only: a broken UTF-8 sequence must not make the call fail.
  return Masked(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Log lines never carry the current ticket, whatever key a caller put it under.
void LogInfo(std::string text) {
  const std::string& ticket = BackendSession::sessionTicket;
  // An empty ticket would match at each position, and the loop would then insert masks without
  // end.
  if (!ticket.empty()) {
    // The search resumes behind the inserted mask. With ticket "AB12", the text "id AB12 ok"
    // matches at 3, becomes "id *** ok", and the next search starts at 6.
    for (size_t at = text.find(ticket); at != std::string::npos; at = text.find(ticket, at + 3)) {
      text.replace(at, ticket.size(), kMasked);
    }
  }
  engine::Log::Info(text);
}

// Runs the restart hook for three failure codes, provided that a hook is set and the splash is
// over. A failing hook is logged and goes no further, so the calling coroutine can still throw the
// original failure.
void ApplySoftRestartRule(int code) {
  const bool restartCode = code == static_cast<int>(platform::BackendErrorCode::AccountBanned) ||
                           code == static_cast<int>(platform::BackendErrorCode::NotAuthenticated) ||
                           code == static_cast<int>(platform::BackendErrorCode::AuthTokenExpired);
  if (!restartCode || !PlayfabUtils::softRestart || Utils::InSplash()) return;
  // A copy: the restart may clear the hook while it runs.
  const std::function<void()> restart = PlayfabUtils::softRestart;
  try {
    restart();
  } catch (const std::exception& e) {
    // The caller must still get its own failure.
    engine::Log::Error(std::string("<b>PlayfabUtils</b> - soft restart failed: ") + e.what());
  }
}

}  // namespace

// ---------------------------------------------------------------- wrappers

using platform::IBackendClient;

// These wrappers bypass ApplySoftRestartRule: a "not authenticated" answer to one of them fails
// its task and restarts nothing.
engine::Task<platform::LoginResult> PlayfabUtils::LoginWithAndroidDeviceID(
    platform::LoginWithAndroidDeviceIDRequest req) {
  return Call(&IBackendClient::LoginWithAndroidDeviceID, std::move(req));
}
engine::Task<platform::LoginResult> PlayfabUtils::LoginWithIOSDeviceID(platform::LoginWithIOSDeviceIDRequest req) {
  return Call(&IBackendClient::LoginWithIOSDeviceID, std::move(req));
}
engine::Task<platform::LoginResult> PlayfabUtils::LoginWithGoogleAccount(platform::LoginWithGoogleAccountRequest req) {
  return Call(&IBackendClient::LoginWithGoogleAccount, std::move(req));
}
engine::Task<platform::LoginResult> PlayfabUtils::LoginWithCustomID(platform::LoginWithCustomIDRequest req) {
  return Call(&IBackendClient::LoginWithCustomID, std::move(req));
}
engine::Task<platform::LoginResult> PlayfabUtils::LoginWithGameCenter(platform::LoginWithGameCenterRequest req) {
  return Call(&IBackendClient::LoginWithGameCenter, std::move(req));
}
engine::Task<platform::GetPlayerCombinedInfoResult> PlayfabUtils::GetPlayerCombinedInfo(
    platform::GetPlayerCombinedInfoRequest req) {
  return Call(&IBackendClient::GetPlayerCombinedInfo, std::move(req));
}
engine::Task<platform::GetCatalogItemsResult> PlayfabUtils::GetCatalogItems(platform::GetCatalogItemsRequest req) {
  return Call(&IBackendClient::GetCatalogItems, std::move(req));
}
engine::Task<platform::EmptyResult> PlayfabUtils::LinkAndroidDeviceID(platform::LinkAndroidDeviceIDRequest req) {
  return Call(&IBackendClient::LinkAndroidDeviceID, std::move(req));
}
engine::Task<platform::EmptyResult> PlayfabUtils::LinkGoogleAccount(platform::LinkGoogleAccountRequest req) {
  return Call(&IBackendClient::LinkGoogleAccount, std::move(req));
}
engine::Task<platform::EmptyResult> PlayfabUtils::LinkIOSDeviceID(platform::LinkIOSDeviceIDRequest req) {
  return Call(&IBackendClient::LinkIOSDeviceID, std::move(req));
}
engine::Task<platform::EmptyResult> PlayfabUtils::LinkGameCenterAccount(platform::LinkGameCenterAccountRequest req) {
  return Call(&IBackendClient::LinkGameCenterAccount, std::move(req));
}
engine::Task<platform::EmptyResult> PlayfabUtils::LinkCustomID(platform::LinkCustomIDRequest req) {
  return Call(&IBackendClient::LinkCustomID, std::move(req));
}
engine::Task<platform::EmptyResult> PlayfabUtils::UnlinkCustomID(platform::UnlinkCustomIDRequest req) {
  return Call(&IBackendClient::UnlinkCustomID, std::move(req));
}
engine::Task<platform::GetPlayFabIDsFromGoogleIDsResult> PlayfabUtils::GetPlayFabIDsFromGoogleIDs(
    platform::GetPlayFabIDsFromGoogleIDsRequest req) {
  return Call(&IBackendClient::GetPlayFabIDsFromGoogleIDs, std::move(req));
}
engine::Task<platform::GetPlayFabIDsFromGameCenterIDsResult> PlayfabUtils::GetPlayFabIDsFromGameCenterIDs(
    platform::GetPlayFabIDsFromGameCenterIDsRequest req) {
  return Call(&IBackendClient::GetPlayFabIDsFromGameCenterIDs, std::move(req));
}
engine::Task<platform::GetTitleDataResult> PlayfabUtils::GetTitleData(platform::GetTitleDataRequest req) {
  return Call(&IBackendClient::GetTitleData, std::move(req));
}
engine::Task<platform::PurchaseItemResult> PlayfabUtils::PurchaseItem(platform::PurchaseItemRequest req) {
  return Call(&IBackendClient::PurchaseItem, std::move(req));
}

// ---------------------------------------------------------------- cloud functions

platform::ExecuteCloudScriptRequest PlayfabUtils::NewCloudScriptRequest(const std::string& functionName,
                                                                        OrderedValue* functionParameter,
                                                                        const OrderedValue* analytics, bool track) {
  // Both checks come before the first write, so a rejected call leaves the caller's dictionary as
  // it was. Null passes and is turned into an object further down.
  if (functionParameter && !functionParameter->is_object() && !functionParameter->is_null()) {
    throw std::invalid_argument("PlayfabUtils: the parameters of '" + functionName + "' must be a JSON object, got " +
                                functionParameter->type_name());
  }
  if (analytics && !analytics->is_object() && !analytics->is_null()) {
    throw std::invalid_argument("PlayfabUtils: the analytics of '" + functionName + "' must be a JSON object, got " +
                                analytics->type_name());
  }

  platform::ExecuteCloudScriptRequest req;
  req.functionName = functionName;
  req.generatePlayStreamEvent = track;
  // Only -1 leaves the revision unset; 0 is sent as revision 0.
  if (BackendSession::cloudscriptVersion != -1) req.specificRevision = BackendSession::cloudscriptVersion;

  OrderedValue fresh = OrderedValue::object();
  // Bound to the caller's dictionary when there is one, so the writes below stay visible to the
  // caller after the call.
  OrderedValue& parameters = functionParameter ? *functionParameter : fresh;
  if (parameters.is_null()) parameters = OrderedValue::object();
  // By assignment: a caller's key of the same name is replaced where it stands.
  parameters[kTicketKey] = BackendSession::sessionTicket;
  parameters["version"] = Const::backendVersionSuffix();
  // The key is present even without analytics, with an explicit null as its value.
  parameters["analytics"] = analytics ? *analytics : OrderedValue(nullptr);
  parameters["app_version"] = engine::Application::version();
  // A copy, so later changes to the caller's dictionary do not reach a request that is already
  // under way.
  req.functionParameter = parameters;
  return req;
}

engine::Task<engine::json::Value> PlayfabUtils::ExecuteCloudscript(std::string functionName,
                                                                   OrderedValue* functionParameter,
                                                                   const OrderedValue* analytics, bool track) {
  // Both pointers are read here, before the first suspension, so they need not outlive the call.
  // An invalid dictionary throws inside the coroutine and so fails the task.
  platform::ExecuteCloudScriptRequest req = NewCloudScriptRequest(functionName, functionParameter, analytics, track);
  co_return co_await ExecuteCloudscript(std::move(req));
}

engine::Task<engine::json::Value> PlayfabUtils::ExecuteCloudscript(platform::ExecuteCloudScriptRequest req) {
  const engine::json::LazyValue result = co_await ExecuteCloudscriptLazy(std::move(req));
  // A function that returned nothing gives a null value here, where the typed overload throws.
  co_return result.ToValue();
}

engine::Task<engine::json::LazyValue> PlayfabUtils::ExecuteCloudscriptLazy(platform::ExecuteCloudScriptRequest req) {
  // Both kinds of failure, the backend's and the script's, are gathered here, so that the restart
  // rule and the throw below serve them alike.
  std::optional<PlayFabException> failure;
  platform::ExecuteCloudScriptLazyResult reply;
  try {
    reply = co_await Call(&IBackendClient::ExecuteCloudScriptLazy, std::move(req));
  } catch (const PlayFabException& e) {
    // Other exceptions are not caught: an error while starting the request, or a missing client,
    // leaves as it is and skips the restart rule.
    failure = e;
  }
  if (!failure && reply.error) {
    // Only the name counts; the script's own message and any result are dropped.
    auto record = std::make_shared<platform::BackendError>();
    // A name without a known code falls back to Unknown. The error message stays unset, so what()
    // is empty for script errors.
    record->code = platform::ErrorCodeFromName(reply.error->error).value_or(static_cast<int>(platform::BackendErrorCode::Unknown));
    failure.emplace(std::move(record));
  }
  if (failure) {
    // The hook runs before the throw, so the caller's task is still unfinished while the restart
    // begins.
    ApplySoftRestartRule(failure->error->code);
    throw *failure;
  }
  // The explicit move is needed because a member of a local is not moved implicitly on return.
  co_return std::move(reply.functionResult);
}

void PlayfabUtils::LogCall(const std::string& functionName, const OrderedValue* functionParameter) {
  LogInfo("<b>PlayfabUtils</b> - functionName: <i>" + functionName + "</i>");
  // Not a dictionary: the call fails right after, with the reason.
  if (!functionParameter || !(functionParameter->is_object() || functionParameter->is_null())) return;
  // Written before the standard parameters go in, but a reused dictionary may still hold
  // an earlier call's ticket: its value is masked, the key kept to show the reuse.
  std::string joined;
  // A null dictionary has nothing to walk, so it logs an empty list, just as an empty object does.
  for (auto it = functionParameter->begin(); it != functionParameter->end(); ++it) {
    if (!joined.empty()) joined += ", ";
    // Entries keep the dictionary's order, for example "[name : Bob], [amount : 12]".
    joined += "[" + it.key() + " : " + (it.key() == kTicketKey ? std::string(kMasked) : ValueText(it.value())) + "]";
  }
  LogInfo("<b>PlayfabUtils</b> - functionParameters: <i>" + joined + "</i>");
}

// Throws a plain runtime_error, not a PlayFabException: the backend did answer, so code that
// handles backend failures must not take this for one. An empty object is a result and does not
// end here.
void PlayfabUtils::ThrowNoResult(const std::string& functionName) {
  throw std::runtime_error("PlayfabUtils: cloud function '" + functionName + "' returned no result to decode");
}

}  // namespace burrow
