#pragma once

// A backend client that speaks JSON records: every operation writes its request as JSON,
// hands it to Send under the operation's name and reads the reply record back. Subclasses
// carry the JSON (in process, over HTTP); this class owns the session ticket.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "platform/BackendClient.h"

namespace platform {

// One answer of the backend: an error, or the result record as JSON: a Value when it was
// made in this process, a lazy value when it was read from a reply's text (then `result` is
// null), to be read straight into its record.
struct Reply {
  std::optional<BackendError> error;
  engine::json::Value result;
  engine::json::LazyValue parsed{};
};

// The wire form of a cloud-function call (its parameter object keeps its key order).
engine::json::OrderedValue CloudScriptRequestToValue(const ExecuteCloudScriptRequest& req);
// Throws engine::json::JsonError naming the field that is wrong.
ExecuteCloudScriptRequest CloudScriptRequestFromValue(const engine::json::Value& value);

class JsonBackendClient : public IBackendClient {
 public:
  void LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& req, ResultCallback<LoginResult> onResult,
                                ErrorCallback onError) override;
  void LoginWithIOSDeviceID(const LoginWithIOSDeviceIDRequest& req, ResultCallback<LoginResult> onResult,
                            ErrorCallback onError) override;
  void LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& req, ResultCallback<LoginResult> onResult,
                              ErrorCallback onError) override;
  void LoginWithCustomID(const LoginWithCustomIDRequest& req, ResultCallback<LoginResult> onResult,
                         ErrorCallback onError) override;
  void LoginWithGameCenter(const LoginWithGameCenterRequest& req, ResultCallback<LoginResult> onResult,
                           ErrorCallback onError) override;

  void LinkAndroidDeviceID(const LinkAndroidDeviceIDRequest& req, ResultCallback<EmptyResult> onResult,
                           ErrorCallback onError) override;
  void LinkIOSDeviceID(const LinkIOSDeviceIDRequest& req, ResultCallback<EmptyResult> onResult,
                       ErrorCallback onError) override;
  void LinkGoogleAccount(const LinkGoogleAccountRequest& req, ResultCallback<EmptyResult> onResult,
                         ErrorCallback onError) override;
  void LinkGameCenterAccount(const LinkGameCenterAccountRequest& req, ResultCallback<EmptyResult> onResult,
                             ErrorCallback onError) override;
  void LinkCustomID(const LinkCustomIDRequest& req, ResultCallback<EmptyResult> onResult,
                    ErrorCallback onError) override;
  void UnlinkCustomID(const UnlinkCustomIDRequest& req, ResultCallback<EmptyResult> onResult,
                      ErrorCallback onError) override;

  void GetPlayFabIDsFromGoogleIDs(const GetPlayFabIDsFromGoogleIDsRequest& req,
                                  ResultCallback<GetPlayFabIDsFromGoogleIDsResult> onResult,
                                  ErrorCallback onError) override;
  void GetPlayFabIDsFromGameCenterIDs(const GetPlayFabIDsFromGameCenterIDsRequest& req,
                                      ResultCallback<GetPlayFabIDsFromGameCenterIDsResult> onResult,
                                      ErrorCallback onError) override;
  void GetPlayerCombinedInfo(const GetPlayerCombinedInfoRequest& req,
                             ResultCallback<GetPlayerCombinedInfoResult> onResult, ErrorCallback onError) override;
  void GetTitleData(const GetTitleDataRequest& req, ResultCallback<GetTitleDataResult> onResult,
                    ErrorCallback onError) override;
  void GetCatalogItems(const GetCatalogItemsRequest& req, ResultCallback<GetCatalogItemsResult> onResult,
                       ErrorCallback onError) override;
  void PurchaseItem(const PurchaseItemRequest& req, ResultCallback<PurchaseItemResult> onResult,
                    ErrorCallback onError) override;

  void ExecuteCloudScript(const ExecuteCloudScriptRequest& req, ResultCallback<ExecuteCloudScriptResult> onResult,
                          ErrorCallback onError) override;
  void ExecuteCloudScriptLazy(const ExecuteCloudScriptRequest& req,
                              ResultCallback<ExecuteCloudScriptLazyResult> onResult, ErrorCallback onError) override;
  void RedeemLocalPurchase(const RedeemLocalPurchaseRequest& req, ResultCallback<RedeemLocalPurchaseResult> onResult,
                           ErrorCallback onError) override;
  void WritePlayerEvent(const WriteEventRequest& req, ResultCallback<EmptyResult> onResult,
                        ErrorCallback onError) override;

  bool IsClientLoggedIn() const override;
  void ForgetAllCredentials() override;

 protected:
  // Carries one request. `sessionTicket` is empty for sign-ins (and before any sign-in).
  // `done` must be called exactly once, on the main thread and never inside this call;
  // the decoding and the caller's callbacks run inside `done`.
  virtual void Send(std::string operation, engine::json::OrderedValue request, std::string sessionTicket,
                    std::function<void(Reply)> done) = 0;

 private:
  // Shared with the replies in flight, which may outlive the client.
  struct TicketState {
    std::mutex mutex;
    std::string ticket;
  };

  template <class TRes>
  void Call(std::string operation, engine::json::OrderedValue request, ResultCallback<TRes> onResult,
            ErrorCallback onError, bool signIn);

  std::shared_ptr<TicketState> ticket_ = std::make_shared<TicketState>();
};

}  // namespace platform
