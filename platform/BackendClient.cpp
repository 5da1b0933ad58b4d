/*
 * Translates backend error codes to names and back, builds errors from them, and holds the one
 * client that the whole process uses. Both look-ups scan the same table, so they cannot disagree.
 * The client slot starts empty and is filled by Set, so Current gives null before that.
 */
#include "platform/BackendClient.h"

#include <array>
#include <utility>

namespace platform {
namespace {

// The size must match the rows: a larger one would add zeroed rows, pairing Success with an empty
// name, and an empty name would then be found as code 0. The views point at string literals, so
// returned names stay valid.
constexpr std::array<std::pair<BackendErrorCode, std::string_view>, 17> kCodeNames = {{
    {BackendErrorCode::Success, "Success"},
    {BackendErrorCode::Unknown, "Unknown"},
    {BackendErrorCode::ConnectionError, "ConnectionError"},
    {BackendErrorCode::JsonParseError, "JsonParseError"},
    {BackendErrorCode::InvalidParams, "InvalidParams"},
    {BackendErrorCode::AccountNotFound, "AccountNotFound"},
    {BackendErrorCode::AccountBanned, "AccountBanned"},
    {BackendErrorCode::AccountAlreadyLinked, "AccountAlreadyLinked"},
    {BackendErrorCode::LinkedAccountAlreadyClaimed, "LinkedAccountAlreadyClaimed"},
    {BackendErrorCode::InvalidGoogleToken, "InvalidGoogleToken"},
    {BackendErrorCode::ItemNotFound, "ItemNotFound"},
    {BackendErrorCode::NotAuthenticated, "NotAuthenticated"},
    {BackendErrorCode::InternalServerError, "InternalServerError"},
    {BackendErrorCode::ServiceUnavailable, "ServiceUnavailable"},
    {BackendErrorCode::CloudScriptNotFound, "CloudScriptNotFound"},
    {BackendErrorCode::AuthTokenExpired, "AuthTokenExpired"},
    {BackendErrorCode::APIRequestLimitExceeded, "APIRequestLimitExceeded"},
}};

std::shared_ptr<IBackendClient>& CurrentClient() {
  static std::shared_ptr<IBackendClient> client;
  return client;
}

}  // namespace

std::optional<int> ErrorCodeFromName(std::string_view name) {
  for (const auto& [code, n] : kCodeNames) {
    if (n == name) return static_cast<int>(code);
  }
  return std::nullopt;
}

std::string_view ErrorNameFromCode(int code) {
  for (const auto& [c, n] : kCodeNames) {
    if (static_cast<int>(c) == code) return n;
  }
  return {};
}

BackendError MakeBackendError(BackendErrorCode code, std::string message, int httpCode) {
  const int value = static_cast<int>(code);
  return BackendError{value, std::string(ErrorNameFromCode(value)), std::move(message), httpCode};
}

void IBackendClient::ExecuteCloudScriptLazy(const ExecuteCloudScriptRequest& req,
                                            ResultCallback<ExecuteCloudScriptLazyResult> onResult,
                                            ErrorCallback onError) {
  ExecuteCloudScript(
      req,
      [onResult = std::move(onResult)](const ExecuteCloudScriptResult& result) {
        // Calling an empty std::function throws, hence the test. The braces fill the lazy result
        // by position, so the order must follow its fields.
        if (onResult) onResult({result.functionName, result.revision, result.error, result.functionResult});
      },
      std::move(onError));
}

// The raw pointer shares no ownership: it may dangle once Set replaces the client and the returned
// previous one is dropped.
IBackendClient* BackendClient::Current() { return CurrentClient().get(); }

std::shared_ptr<IBackendClient> BackendClient::Set(std::shared_ptr<IBackendClient> client) {
  auto previous = std::move(CurrentClient());
  CurrentClient() = std::move(client);
  return previous;
}

}  // namespace platform
