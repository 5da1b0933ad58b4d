/*
 * Turns each backend operation into the same steps: the request record becomes JSON, Send carries
 * it with the session ticket held at that moment, and a completion closure decodes the reply into
 * a typed record or a BackendError. The methods themselves choose little more than the operation
 * name, the record types and whether the call is a sign-in; Call does the rest. A successful
 * sign-in stores its ticket in state shared by the client and its pending closures, guarded by a
 * mutex, and later calls read it from there.
 */
#include "platform/JsonBackendClient.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace platform {
namespace json = engine::json;

namespace {

// The request as read; the parameter object is checked and converted after.
struct CloudScriptWire {
  std::string functionName;
  json::Value functionParameter;
  bool generatePlayStreamEvent = false;
  std::optional<int> specificRevision;
  BURROW_JSON_RECORD(CloudScriptWire, functionName, functionParameter, generatePlayStreamEvent, specificRevision)
};

BackendError UnreadableReply(const std::string& operation, const std::string& what) {
  return MakeBackendError(BackendErrorCode::JsonParseError, "The reply of " + operation + " could not be read: " + what);
}

}  // namespace

json::OrderedValue CloudScriptRequestToValue(const ExecuteCloudScriptRequest& req) {
  json::OrderedValue out = json::OrderedValue::object();
  out["functionName"] = req.functionName;
  // A null parameter goes out as {}, so the field is not null on the wire when the caller set
  // nothing.
  out["functionParameter"] = req.functionParameter.is_null() ? json::OrderedValue::object() : req.functionParameter;
  out["generatePlayStreamEvent"] = req.generatePlayStreamEvent;
  // An unset revision is written as an explicit null instead of being left out. The optional is
  // tested, not its number, so revision 0 goes out as 0.
  out["specificRevision"] = req.specificRevision ? json::OrderedValue(*req.specificRevision) : json::OrderedValue();
  return out;
}

ExecuteCloudScriptRequest CloudScriptRequestFromValue(const json::Value& value) {
  const auto wire = json::FromValue<CloudScriptWire>(value);
  // Null passes because it stands for "no parameter"; a scalar or an array such as [1, 2] throws.
  if (!wire.functionParameter.is_null() && !wire.functionParameter.is_object()) {
    throw json::JsonError(std::string("'functionParameter': expected an object, got ") +
                          wire.functionParameter.type_name());
  }
  ExecuteCloudScriptRequest req;
  req.functionName = wire.functionName;
  // An absent or null parameter leaves the request's own default in place.
  if (wire.functionParameter.is_object()) req.functionParameter = json::OrderedValue(wire.functionParameter);
  req.generatePlayStreamEvent = wire.generatePlayStreamEvent;
  req.specificRevision = wire.specificRevision;
  return req;
}

// The template is defined in this .cpp, so the methods that use it have to be defined here too.
// The ticket is read when the call is made: a request started before a sign-in's reply arrives
// carries the earlier ticket, or none.
template <class TRes>
void JsonBackendClient::Call(std::string operation, json::OrderedValue request, ResultCallback<TRes> onResult,
                             ErrorCallback onError, bool signIn) {
  std::string ticket;
  // The lock covers just the copy, so Send runs without it.
  if (!signIn) {
    std::lock_guard lock(ticket_->mutex);
    ticket = ticket_->ticket;
  }
  // Captures the shared ticket state and not `this`, so the closure works after the client is
  // destroyed. The operation name is copied because Send takes the original by move.
  auto done = [operation, state = ticket_, onResult = std::move(onResult), onError = std::move(onError)](Reply reply) {
    if (reply.error) {
      if (onError) onError(*reply.error);
      return;
    }
    std::optional<TRes> result;
    std::string failure;
    try {
      // Read straight from the reply's text where it came as one.
      const json::LazyValue source =
          reply.parsed.is_null() ? json::LazyValue(std::move(reply.result)) : std::move(reply.parsed);
      // A reply without a record reads as an empty one.
      result = source.is_null() ? json::FromValue<TRes>(json::Value::object()) : source.Read<TRes>();
      // A sign-in reply can decode and still lack a ticket. Treating that as a failure keeps an
      // empty ticket from replacing the one held.
      if constexpr (std::is_same_v<TRes, LoginResult>) {
        if (result->sessionTicket.empty()) failure = "the sign-in brought no session ticket";
      }
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // The callbacks run outside the try: an exception of theirs must not turn a delivered
    // result into a second, error callback.
    if (!failure.empty()) {
      if (onError) onError(UnreadableReply(operation, failure));
      return;
    }
    // The ticket is stored before onResult runs, so a request started inside that callback already
    // carries it. The lock must end with this block: such a request locks the same non-recursive
    // mutex.
    if constexpr (std::is_same_v<TRes, LoginResult>) {
      std::lock_guard lock(state->mutex);
      state->ticket = result->sessionTicket;
    }
    if (onResult) onResult(*result);
  };
  Send(std::move(operation), std::move(request), std::move(ticket), std::move(done));
}

// The operation name does three jobs: method name, prefix of the request type and name given to
// Send. GetTitleData, for example, takes a GetTitleDataRequest and sends "GetTitleData".
#define BURROW_JSON_CALL(Operation, Result, signIn)                                                 \
  void JsonBackendClient::Operation(const Operation##Request& req, ResultCallback<Result> onResult, \
                                    ErrorCallback onError) {                                        \
    Call<Result>(#Operation, json::ToValue(req), std::move(onResult), std::move(onError), signIn);  \
  }

BURROW_JSON_CALL(LoginWithAndroidDeviceID, LoginResult, true)
BURROW_JSON_CALL(LoginWithIOSDeviceID, LoginResult, true)
BURROW_JSON_CALL(LoginWithGoogleAccount, LoginResult, true)
BURROW_JSON_CALL(LoginWithCustomID, LoginResult, true)
BURROW_JSON_CALL(LoginWithGameCenter, LoginResult, true)
BURROW_JSON_CALL(LinkAndroidDeviceID, EmptyResult, false)
BURROW_JSON_CALL(LinkIOSDeviceID, EmptyResult, false)
BURROW_JSON_CALL(LinkGoogleAccount, EmptyResult, false)
BURROW_JSON_CALL(LinkGameCenterAccount, EmptyResult, false)
BURROW_JSON_CALL(LinkCustomID, EmptyResult, false)
BURROW_JSON_CALL(UnlinkCustomID, EmptyResult, false)
BURROW_JSON_CALL(GetPlayFabIDsFromGoogleIDs, GetPlayFabIDsFromGoogleIDsResult, false)
BURROW_JSON_CALL(GetPlayFabIDsFromGameCenterIDs, GetPlayFabIDsFromGameCenterIDsResult, false)
BURROW_JSON_CALL(GetPlayerCombinedInfo, GetPlayerCombinedInfoResult, false)
BURROW_JSON_CALL(GetTitleData, GetTitleDataResult, false)
BURROW_JSON_CALL(GetCatalogItems, GetCatalogItemsResult, false)
BURROW_JSON_CALL(PurchaseItem, PurchaseItemResult, false)
BURROW_JSON_CALL(RedeemLocalPurchase, RedeemLocalPurchaseResult, false)

#undef BURROW_JSON_CALL

void JsonBackendClient::ExecuteCloudScript(const ExecuteCloudScriptRequest& req,
                                           ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError) {
  Call<ExecuteCloudScriptResult>("ExecuteCloudScript", CloudScriptRequestToValue(req), std::move(onResult),
                                 std::move(onError), false);
}

void JsonBackendClient::ExecuteCloudScriptLazy(const ExecuteCloudScriptRequest& req,
                                               ResultCallback<ExecuteCloudScriptLazyResult> onResult,
                                               ErrorCallback onError) {
  // Same operation name and request as ExecuteCloudScript; the difference is the record the reply
  // is read into.
  Call<ExecuteCloudScriptLazyResult>("ExecuteCloudScript", CloudScriptRequestToValue(req), std::move(onResult),
                                     std::move(onError), false);
}

// Written out because its request type is WriteEventRequest, where the macro would form
// WritePlayerEventRequest.
void JsonBackendClient::WritePlayerEvent(const WriteEventRequest& req, ResultCallback<EmptyResult> onResult,
                                         ErrorCallback onError) {
  Call<EmptyResult>("WritePlayerEvent", json::ToValue(req), std::move(onResult), std::move(onError), false);
}

// Tells whether a ticket is held, without asking the backend if it still accepts it.
bool JsonBackendClient::IsClientLoggedIn() const {
  std::lock_guard lock(ticket_->mutex);
  return !ticket_->ticket.empty();
}

// Requests already handed to Send keep their own copy of the ticket.
void JsonBackendClient::ForgetAllCredentials() {
  std::lock_guard lock(ticket_->mutex);
  ticket_->ticket.clear();
}

}  // namespace platform
