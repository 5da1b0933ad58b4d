#pragma once

// The one road to the hosted backend: awaitable wrappers of the backend client's
// callback-style requests, and the cloud-function call that every server operation uses.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Json.h"
#include "engine/Task.h"
#include "platform/BackendClient.h"

namespace burrow {

struct PlayfabUtils {
  PlayfabUtils() = delete;

  // One request operation of the backend client. The client's custom data and extra headers
  // are left out: the game never passes either.
  template <class TReq, class TRes>
  using PlayfabCallDelegate =
      std::function<void(const TReq& req, platform::ResultCallback<TRes> onResult, platform::ErrorCallback onError)>;

  // What a request delivered: exactly one of the two is set.
  template <class TRes>
  struct PlayfabResponse {
    std::optional<TRes> result;
    std::shared_ptr<platform::BackendError> error;
  };

  // A failure that the backend reported. what() is the record's message text (empty when
  // it has none); `error` is the record itself, shared by every copy of the exception.
  class PlayFabException : public std::runtime_error {
   public:
    explicit PlayFabException(std::shared_ptr<platform::BackendError> record)
        : std::runtime_error(record ? record->errorMessage : std::string()),
          error(record ? std::move(record) : std::make_shared<platform::BackendError>()) {}

    std::shared_ptr<platform::BackendError> error;  // never null
  };

  // Runs when a cloud-function call fails with a ban or an authentication code outside the
  // start scene. The connection watchdog sets it when it wakes and clears it when it is
  // destroyed; while it is empty (no watchdog) nothing restarts.
  static inline std::function<void()> softRestart;

  // Turns one callback-style request into a task: the first callback wins, an error becomes
  // a PlayFabException, and an error thrown while starting the request fails the task as is.
  template <class TReq, class TRes>
  static engine::Task<TRes> PlayfabAsyncRequest(PlayfabCallDelegate<TReq, TRes> function, TReq req);

  // The backend client's requests, unchanged. A missing client fails the task with a
  // std::logic_error.
  static engine::Task<platform::LoginResult> LoginWithAndroidDeviceID(platform::LoginWithAndroidDeviceIDRequest req);
  static engine::Task<platform::LoginResult> LoginWithIOSDeviceID(platform::LoginWithIOSDeviceIDRequest req);
  static engine::Task<platform::LoginResult> LoginWithGoogleAccount(platform::LoginWithGoogleAccountRequest req);
  static engine::Task<platform::LoginResult> LoginWithCustomID(platform::LoginWithCustomIDRequest req);
  static engine::Task<platform::LoginResult> LoginWithGameCenter(platform::LoginWithGameCenterRequest req);
  static engine::Task<platform::GetPlayerCombinedInfoResult> GetPlayerCombinedInfo(
      platform::GetPlayerCombinedInfoRequest req);
  static engine::Task<platform::GetCatalogItemsResult> GetCatalogItems(platform::GetCatalogItemsRequest req);
  static engine::Task<platform::EmptyResult> LinkAndroidDeviceID(platform::LinkAndroidDeviceIDRequest req);
  static engine::Task<platform::EmptyResult> LinkGoogleAccount(platform::LinkGoogleAccountRequest req);
  static engine::Task<platform::EmptyResult> LinkIOSDeviceID(platform::LinkIOSDeviceIDRequest req);
  static engine::Task<platform::EmptyResult> LinkGameCenterAccount(platform::LinkGameCenterAccountRequest req);
  static engine::Task<platform::EmptyResult> LinkCustomID(platform::LinkCustomIDRequest req);
  static engine::Task<platform::EmptyResult> UnlinkCustomID(platform::UnlinkCustomIDRequest req);
  static engine::Task<platform::GetPlayFabIDsFromGoogleIDsResult> GetPlayFabIDsFromGoogleIDs(
      platform::GetPlayFabIDsFromGoogleIDsRequest req);
  static engine::Task<platform::GetPlayFabIDsFromGameCenterIDsResult> GetPlayFabIDsFromGameCenterIDs(
      platform::GetPlayFabIDsFromGameCenterIDsRequest req);
  static engine::Task<platform::GetTitleDataResult> GetTitleData(platform::GetTitleDataRequest req);
  static engine::Task<platform::PurchaseItemResult> PurchaseItem(platform::PurchaseItemRequest req);

  // Calls a cloud function and decodes its result into T. `functionParameter` (an object;
  // null for none) is the caller's own dictionary: the standard parameters are added to it
  // in place. Everything the request needs is read before the call returns.
  template <class T>
  static engine::Task<T> ExecuteCloudscript(std::string functionName,
                                            engine::json::OrderedValue* functionParameter = nullptr,
                                            const engine::json::OrderedValue* analytics = nullptr,
                                            bool track = true);
  template <class T>
  static engine::Task<T> ExecuteCloudscript(platform::ExecuteCloudScriptRequest req);

  // The function's raw result, null when it returned none. Neither logs nor decodes.
  static engine::Task<engine::json::Value> ExecuteCloudscript(std::string functionName,
                                                              engine::json::OrderedValue* functionParameter = nullptr,
                                                              const engine::json::OrderedValue* analytics = nullptr,
                                                              bool track = true);
  static engine::Task<engine::json::Value> ExecuteCloudscript(platform::ExecuteCloudScriptRequest req);

  // Adds "sessionTicket", "version", "analytics" and "app_version" to the dictionary (a
  // new one when null) and picks the revision. Throws std::invalid_argument when the
  // dictionary is not an object.
  static platform::ExecuteCloudScriptRequest NewCloudScriptRequest(
      const std::string& functionName, engine::json::OrderedValue* functionParameter = nullptr,
      const engine::json::OrderedValue* analytics = nullptr, bool track = true);

 private:
  // The function-name line and, for a dictionary, the parameters line.
  static void LogCall(const std::string& functionName, const engine::json::OrderedValue* functionParameter);
  [[noreturn]] static void ThrowNoResult(const std::string& functionName);
  // The function's result as it came, for its caller to read.
  static engine::Task<engine::json::LazyValue> ExecuteCloudscriptLazy(platform::ExecuteCloudScriptRequest req);
};

template <class TReq, class TRes>
engine::Task<TRes> PlayfabUtils::PlayfabAsyncRequest(PlayfabCallDelegate<TReq, TRes> function, TReq req) {
  engine::TaskCompletionSource<PlayfabResponse<TRes>> source;
  function(
      req, [source](const TRes& result) { source.TrySetResult(PlayfabResponse<TRes>{result, nullptr}); },
      [source](const platform::BackendError& error) {
        source.TrySetResult(PlayfabResponse<TRes>{std::nullopt, std::make_shared<platform::BackendError>(error)});
      });
  PlayfabResponse<TRes> response = co_await source.task();
  if (response.error) throw PlayFabException(std::move(response.error));
  co_return std::move(*response.result);
}

template <class T>
engine::Task<T> PlayfabUtils::ExecuteCloudscript(std::string functionName,
                                                 engine::json::OrderedValue* functionParameter,
                                                 const engine::json::OrderedValue* analytics, bool track) {
  // The dictionary is used only up to here, before the first suspension.
  LogCall(functionName, functionParameter);
  platform::ExecuteCloudScriptRequest req = NewCloudScriptRequest(functionName, functionParameter, analytics, track);
  co_return co_await ExecuteCloudscript<T>(std::move(req));
}

template <class T>
engine::Task<T> PlayfabUtils::ExecuteCloudscript(platform::ExecuteCloudScriptRequest req) {
  const std::string functionName = req.functionName;
  const engine::json::LazyValue raw = co_await ExecuteCloudscriptLazy(std::move(req));
  if (raw.is_null()) ThrowNoResult(functionName);
  co_return raw.Read<T>();
}

}  // namespace burrow
