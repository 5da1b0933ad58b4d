#pragma once

// The hosted game backend as the client reaches it: callback-style requests, each of which
// delivers exactly one of its two callbacks, later, on the main thread (never inside the
// call). Implementations: the in-process local backend and its HTTP client.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace platform {

// Error codes of the backend; a server-script error carries a code's name. The game acts
// on Unknown, AccountBanned, LinkedAccountAlreadyClaimed, InvalidGoogleToken,
// NotAuthenticated and AuthTokenExpired.
enum class BackendErrorCode : int {
  Success = 0,
  Unknown = 1,
  ConnectionError = 2,
  JsonParseError = 3,
  InvalidParams = 1000,
  AccountNotFound = 1001,
  AccountBanned = 1002,
  AccountAlreadyLinked = 1011,
  LinkedAccountAlreadyClaimed = 1012,
  InvalidGoogleToken = 1026,
  ItemNotFound = 1047,
  NotAuthenticated = 1074,
  InternalServerError = 1110,
  ServiceUnavailable = 1123,
  CloudScriptNotFound = 1127,
  AuthTokenExpired = 1153,
  APIRequestLimitExceeded = 1199,
};

// The code of an error name ("AccountBanned" -> 1002), exact and case-sensitive.
std::optional<int> ErrorCodeFromName(std::string_view name);
// The name of a code, or empty when it has none.
std::string_view ErrorNameFromCode(int code);

struct BackendError {
  int code = 0;
  std::string errorName;     // the code's name, when known
  std::string errorMessage;  // may be empty
  int httpCode = 0;          // 0 when no web request was made
};

// An error of `code`, named after it.
BackendError MakeBackendError(BackendErrorCode code, std::string message, int httpCode = 0);

// ---------------------------------------------------------------- sign-in

// What a sign-in reply brings besides the ticket.
struct CombinedInfoRequest {
  bool getUserAccountInfo = false;
  bool getTitleData = false;
  bool getUserVirtualCurrency = false;
  bool getPlayerProfile = false;
  std::vector<std::string> titleDataKeys;  // empty: all keys
  BURROW_JSON_RECORD(CombinedInfoRequest, getUserAccountInfo, getTitleData, getUserVirtualCurrency, getPlayerProfile,
                     titleDataKeys)
};

struct UserAccountInfo {
  std::string playFabId;
  int64_t created = 0;  // ms since 1970 UTC
  std::string googleId;         // linked game-services account, or empty
  std::string androidDeviceId;  // linked Android device, or empty
  std::string customId;         // linked custom id, or empty
  BURROW_JSON_RECORD(UserAccountInfo, playFabId, created, googleId, androidDeviceId, customId)
};

struct PlayerProfileInfo {
  std::string displayName;
  double totalValueToDateInUSD = 0;
  std::vector<std::string> locations;  // country codes
  BURROW_JSON_RECORD(PlayerProfileInfo, displayName, totalValueToDateInUSD, locations)
};

struct CombinedInfo {
  std::optional<UserAccountInfo> accountInfo;
  std::map<std::string, std::string> titleData;
  std::map<std::string, int> userVirtualCurrency;
  std::optional<PlayerProfileInfo> playerProfile;
  BURROW_JSON_RECORD(CombinedInfo, accountInfo, titleData, userVirtualCurrency, playerProfile)
};

struct LoginResult {
  std::string playFabId;
  std::string sessionTicket;
  bool newlyCreated = false;
  CombinedInfo infoResultPayload;
  BURROW_JSON_RECORD(LoginResult, playFabId, sessionTicket, newlyCreated, infoResultPayload)
};

struct LoginWithAndroidDeviceIDRequest {
  std::string androidDeviceId;
  std::string os;
  std::string androidDevice;
  bool createAccount = false;
  CombinedInfoRequest infoRequestParameters;
  BURROW_JSON_RECORD(LoginWithAndroidDeviceIDRequest, androidDeviceId, os, androidDevice, createAccount,
                     infoRequestParameters)
};

struct LoginWithIOSDeviceIDRequest {
  std::string deviceId;
  std::string os;
  std::string deviceModel;
  bool createAccount = false;
  CombinedInfoRequest infoRequestParameters;
  BURROW_JSON_RECORD(LoginWithIOSDeviceIDRequest, deviceId, os, deviceModel, createAccount, infoRequestParameters)
};

struct LoginWithGoogleAccountRequest {
  std::string serverAuthCode;
  bool createAccount = false;
  CombinedInfoRequest infoRequestParameters;
  BURROW_JSON_RECORD(LoginWithGoogleAccountRequest, serverAuthCode, createAccount, infoRequestParameters)
};

struct LoginWithCustomIDRequest {
  std::string customId;
  bool createAccount = false;
  CombinedInfoRequest infoRequestParameters;
  BURROW_JSON_RECORD(LoginWithCustomIDRequest, customId, createAccount, infoRequestParameters)
};

struct LoginWithGameCenterRequest {
  std::string playerId;
  bool createAccount = false;
  CombinedInfoRequest infoRequestParameters;
  BURROW_JSON_RECORD(LoginWithGameCenterRequest, playerId, createAccount, infoRequestParameters)
};

// ---------------------------------------------------------------- linking and look-up

struct LinkAndroidDeviceIDRequest {
  std::string androidDeviceId;
  bool forceLink = false;
  BURROW_JSON_RECORD(LinkAndroidDeviceIDRequest, androidDeviceId, forceLink)
};
struct LinkIOSDeviceIDRequest {
  std::string deviceId;
  bool forceLink = false;
  BURROW_JSON_RECORD(LinkIOSDeviceIDRequest, deviceId, forceLink)
};
struct LinkGoogleAccountRequest {
  std::string serverAuthCode;
  bool forceLink = false;
  BURROW_JSON_RECORD(LinkGoogleAccountRequest, serverAuthCode, forceLink)
};
struct LinkGameCenterAccountRequest {
  std::string gameCenterId;
  bool forceLink = false;
  BURROW_JSON_RECORD(LinkGameCenterAccountRequest, gameCenterId, forceLink)
};
struct LinkCustomIDRequest {
  std::string customId;
  bool forceLink = false;
  BURROW_JSON_RECORD(LinkCustomIDRequest, customId, forceLink)
};
struct UnlinkCustomIDRequest {
  std::string customId;
  BURROW_JSON_RECORD(UnlinkCustomIDRequest, customId)
};
// Replies of requests that bring nothing beyond success.
struct EmptyResult {
  BURROW_JSON_EMPTY_RECORD(EmptyResult)
};

struct GetPlayFabIDsFromGoogleIDsRequest {
  std::vector<std::string> googleIDs;
  BURROW_JSON_RECORD(GetPlayFabIDsFromGoogleIDsRequest, googleIDs)
};
struct GooglePlayFabIdPair {
  std::string googleId;
  std::string playFabId;  // empty when no account has it
  BURROW_JSON_RECORD(GooglePlayFabIdPair, googleId, playFabId)
};
struct GetPlayFabIDsFromGoogleIDsResult {
  std::vector<GooglePlayFabIdPair> data;
  BURROW_JSON_RECORD(GetPlayFabIDsFromGoogleIDsResult, data)
};

struct GetPlayFabIDsFromGameCenterIDsRequest {
  std::vector<std::string> gameCenterIDs;
  BURROW_JSON_RECORD(GetPlayFabIDsFromGameCenterIDsRequest, gameCenterIDs)
};
struct GameCenterPlayFabIdPair {
  std::string gameCenterId;
  std::string playFabId;
  BURROW_JSON_RECORD(GameCenterPlayFabIdPair, gameCenterId, playFabId)
};
struct GetPlayFabIDsFromGameCenterIDsResult {
  std::vector<GameCenterPlayFabIdPair> data;
  BURROW_JSON_RECORD(GetPlayFabIDsFromGameCenterIDsResult, data)
};

// ---------------------------------------------------------------- player info and catalogs

struct GetPlayerCombinedInfoRequest {
  CombinedInfoRequest infoRequestParameters;
  BURROW_JSON_RECORD(GetPlayerCombinedInfoRequest, infoRequestParameters)
};
struct GetPlayerCombinedInfoResult {
  std::string playFabId;
  CombinedInfo infoResultPayload;
  BURROW_JSON_RECORD(GetPlayerCombinedInfoResult, playFabId, infoResultPayload)
};

struct GetTitleDataRequest {
  std::vector<std::string> keys;  // empty: all
  BURROW_JSON_RECORD(GetTitleDataRequest, keys)
};
struct GetTitleDataResult {
  std::map<std::string, std::string> data;
  BURROW_JSON_RECORD(GetTitleDataResult, data)
};

struct CatalogBundle {
  std::map<std::string, int> bundledVirtualCurrencies;
  std::vector<std::string> bundledItems;
  BURROW_JSON_RECORD(CatalogBundle, bundledVirtualCurrencies, bundledItems)
};
struct CatalogContainer {
  std::vector<std::string> resultTableContents;  // drop-table ids
  BURROW_JSON_RECORD(CatalogContainer, resultTableContents)
};
struct CatalogItem {
  std::string itemId;
  std::string itemClass;
  std::string displayName;
  std::string description;
  std::string customData;  // JSON text, or empty
  std::map<std::string, int> virtualCurrencyPrices;  // "HC", "SC", "RM" (hundredths)
  std::optional<CatalogBundle> bundle;
  std::optional<CatalogContainer> container;
  BURROW_JSON_RECORD(CatalogItem, itemId, itemClass, displayName, description, customData, virtualCurrencyPrices,
                     bundle, container)
};
struct GetCatalogItemsRequest {
  std::string catalogVersion;
  BURROW_JSON_RECORD(GetCatalogItemsRequest, catalogVersion)
};
struct GetCatalogItemsResult {
  std::vector<CatalogItem> catalog;
  BURROW_JSON_RECORD(GetCatalogItemsResult, catalog)
};

struct PurchaseItemRequest {
  std::string catalogVersion;
  std::string itemId;
  std::string virtualCurrency;
  int price = 0;
  BURROW_JSON_RECORD(PurchaseItemRequest, catalogVersion, itemId, virtualCurrency, price)
};
struct PurchaseItemResult {
  std::vector<std::string> items;  // ids of the granted items
  BURROW_JSON_RECORD(PurchaseItemResult, items)
};

// ---------------------------------------------------------------- cloud functions and events

struct ExecuteCloudScriptRequest {
  std::string functionName;
  engine::json::OrderedValue functionParameter = engine::json::OrderedValue::object();
  bool generatePlayStreamEvent = false;
  std::optional<int> specificRevision;  // none: the live revision
};

struct ScriptExecutionError {
  std::string error;  // an error-code name, or any other name the script gives
  std::string message;
  BURROW_JSON_RECORD(ScriptExecutionError, error, message)
};

struct ExecuteCloudScriptResult {
  std::string functionName;
  int revision = 0;
  std::optional<ScriptExecutionError> error;
  engine::json::Value functionResult;  // null when the function returned nothing
  BURROW_JSON_RECORD(ExecuteCloudScriptResult, functionName, revision, error, functionResult)
};

// The same reply with the function's result not read yet: its caller reads it straight into
// the record it expects.
struct ExecuteCloudScriptLazyResult {
  std::string functionName;
  int revision = 0;
  std::optional<ScriptExecutionError> error;
  engine::json::LazyValue functionResult;  // null when the function returned nothing
  BURROW_JSON_RECORD(ExecuteCloudScriptLazyResult, functionName, revision, error, functionResult)
};

// A completed purchase of the game's own in-app store, redeemed before the store reports it
// to the game: hard-currency packs are credited, offers wait for the game to consume them.
// `Granted` is false for a transaction redeemed before.
struct RedeemLocalPurchaseRequest {
  std::string ItemId;         // the Inapp catalog id of the product
  std::string TransactionId;  // the store's id of this purchase, unique across the store
  BURROW_JSON_RECORD(RedeemLocalPurchaseRequest, ItemId, TransactionId)
};
struct RedeemLocalPurchaseResult {
  bool Granted = false;
  BURROW_JSON_RECORD(RedeemLocalPurchaseResult, Granted)
};

struct WriteEventRequest {
  std::string eventName;
  engine::json::Value body = engine::json::Value::object();
  BURROW_JSON_RECORD(WriteEventRequest, eventName, body)
};

// ---------------------------------------------------------------- the client

template <class T>
using ResultCallback = std::function<void(const T&)>;
using ErrorCallback = std::function<void(const BackendError&)>;

class IBackendClient {
 public:
  virtual ~IBackendClient() = default;

  virtual void LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& req, ResultCallback<LoginResult> onResult,
                                        ErrorCallback onError) = 0;
  virtual void LoginWithIOSDeviceID(const LoginWithIOSDeviceIDRequest& req, ResultCallback<LoginResult> onResult,
                                    ErrorCallback onError) = 0;
  virtual void LoginWithGoogleAccount(const LoginWithGoogleAccountRequest& req, ResultCallback<LoginResult> onResult,
                                      ErrorCallback onError) = 0;
  virtual void LoginWithCustomID(const LoginWithCustomIDRequest& req, ResultCallback<LoginResult> onResult,
                                 ErrorCallback onError) = 0;
  virtual void LoginWithGameCenter(const LoginWithGameCenterRequest& req, ResultCallback<LoginResult> onResult,
                                   ErrorCallback onError) = 0;

  virtual void LinkAndroidDeviceID(const LinkAndroidDeviceIDRequest& req, ResultCallback<EmptyResult> onResult,
                                   ErrorCallback onError) = 0;
  virtual void LinkIOSDeviceID(const LinkIOSDeviceIDRequest& req, ResultCallback<EmptyResult> onResult,
                               ErrorCallback onError) = 0;
  virtual void LinkGoogleAccount(const LinkGoogleAccountRequest& req, ResultCallback<EmptyResult> onResult,
                                 ErrorCallback onError) = 0;
  virtual void LinkGameCenterAccount(const LinkGameCenterAccountRequest& req, ResultCallback<EmptyResult> onResult,
                                     ErrorCallback onError) = 0;
  virtual void LinkCustomID(const LinkCustomIDRequest& req, ResultCallback<EmptyResult> onResult,
                            ErrorCallback onError) = 0;
  virtual void UnlinkCustomID(const UnlinkCustomIDRequest& req, ResultCallback<EmptyResult> onResult,
                              ErrorCallback onError) = 0;

  virtual void GetPlayFabIDsFromGoogleIDs(const GetPlayFabIDsFromGoogleIDsRequest& req,
                                          ResultCallback<GetPlayFabIDsFromGoogleIDsResult> onResult,
                                          ErrorCallback onError) = 0;
  virtual void GetPlayFabIDsFromGameCenterIDs(const GetPlayFabIDsFromGameCenterIDsRequest& req,
                                              ResultCallback<GetPlayFabIDsFromGameCenterIDsResult> onResult,
                                              ErrorCallback onError) = 0;
  virtual void GetPlayerCombinedInfo(const GetPlayerCombinedInfoRequest& req,
                                     ResultCallback<GetPlayerCombinedInfoResult> onResult, ErrorCallback onError) = 0;
  virtual void GetTitleData(const GetTitleDataRequest& req, ResultCallback<GetTitleDataResult> onResult,
                            ErrorCallback onError) = 0;
  virtual void GetCatalogItems(const GetCatalogItemsRequest& req, ResultCallback<GetCatalogItemsResult> onResult,
                               ErrorCallback onError) = 0;
  virtual void PurchaseItem(const PurchaseItemRequest& req, ResultCallback<PurchaseItemResult> onResult,
                            ErrorCallback onError) = 0;

  virtual void ExecuteCloudScript(const ExecuteCloudScriptRequest& req,
                                  ResultCallback<ExecuteCloudScriptResult> onResult, ErrorCallback onError) = 0;
  // ExecuteCloudScript with the function's result left unread; by default through
  // ExecuteCloudScript, its result made lazy.
  virtual void ExecuteCloudScriptLazy(const ExecuteCloudScriptRequest& req,
                                      ResultCallback<ExecuteCloudScriptLazyResult> onResult, ErrorCallback onError);
  virtual void RedeemLocalPurchase(const RedeemLocalPurchaseRequest& req,
                                   ResultCallback<RedeemLocalPurchaseResult> onResult, ErrorCallback onError) = 0;
  virtual void WritePlayerEvent(const WriteEventRequest& req, ResultCallback<EmptyResult> onResult,
                                ErrorCallback onError) = 0;

  // A sign-in has succeeded and its ticket is held.
  virtual bool IsClientLoggedIn() const = 0;
  // Drops the held ticket (a restart signs in afresh).
  virtual void ForgetAllCredentials() = 0;
};

// The client the game uses; set by the app (or a test) at start-up.
class BackendClient {
 public:
  static IBackendClient* Current();
  static std::shared_ptr<IBackendClient> Set(std::shared_ptr<IBackendClient> client);
};

}  // namespace platform
