/*
 * Each request goes through Intercept, which counts it and answers with a queued failure if there
 * is one; otherwise the inner client gets it, in most cases with both callbacks wrapped by Hold. A
 * wrapped reply either passes straight on or is parked in held_ until ReleaseHeld posts it to the
 * main thread queue. Failures, holds and counts are keyed by the same operation name, so a
 * misspelt name simply never matches. The wrappers capture this client by raw pointer, so it must
 * outlive the requests it has forwarded.
 */
#pragma once

// A backend client in front of another (the in-process local backend, as a rule) that
// injects failures, holds replies back and edits them, so that tests can play the sign-in's
// bad days; and edits requests on their way, as a tampered client would send them.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "engine/MainThreadQueue.h"
#include "platform/BackendClient.h"

namespace burrow::tests {

// The number and the name both come from the one enum value, so they cannot disagree.
inline platform::BackendError Error(platform::BackendErrorCode code, std::string message = "injected") {
  return platform::BackendError{static_cast<int>(code),
                                std::string(platform::ErrorNameFromCode(static_cast<int>(code))), std::move(message),
                                0};
}

// Failures are injected per operation ("LoginWithAndroidDeviceID", or "cloud:<function>")
// and every request is counted. Injected failures arrive with a later frame, like real ones.
class ScriptedClient final : public platform::IBackendClient {
 public:
  ScriptedClient(std::shared_ptr<platform::IBackendClient> inner, std::shared_ptr<engine::MainThreadQueue> queue)
      : inner_(std::move(inner)), queue_(std::move(queue)) {}

  // Errors queue up behind those already waiting for the operation, and each request takes one.
  // With times = 2 the next two calls fail and the third reaches the inner client; zero or less
  // queues nothing.
  void FailNext(const std::string& operation, platform::BackendError error, int times = 1) {
    for (int i = 0; i < times; ++i) failures_[operation].push_back(error);
  }
  // The next reply of `operation` (success or failure) waits until ReleaseHeld.
  void HoldNext(const std::string& operation) { hold_[operation] = true; }
  // Posts the parked replies in the order they arrived instead of calling them here. Posting only
  // moves the functions out, so the emptied entries still have to be cleared or HeldCount would go
  // on counting them.
  void ReleaseHeld() {
    for (auto& deliver : held_) queue_->Post(std::move(deliver));
    held_.clear();
  }
  size_t HeldCount() const { return held_.size(); }
  // Requests that met an injected failure are included. An operation never requested gives 0
  // without adding an entry.
  int Calls(const std::string& operation) const {
    const auto it = calls_.find(operation);
    return it == calls_.end() ? 0 : it->second;
  }

  std::vector<std::string> androidIds;                        // of every Android sign-in, in order
  std::map<std::string, engine::json::Value> lastParameters;  // of each cloud function, as sent on
  // Applied to the parameters of every request of that cloud function while set.
  std::map<std::string, std::function<void(engine::json::OrderedValue&)>> editParameters;
  // Applied to the next successful sign-in reply, then dropped.
  std::function<void(platform::LoginResult&)> editNextLogin;
  // Applied to every combined-info reply while set.
  std::function<void(platform::GetPlayerCombinedInfoResult&)> editCombinedInfo;

// #Op turns the method's name into the key, so FailNext("LinkCustomID") matches LinkCustomID.
// Intercept takes err by reference and copies it only for a failure, which leaves it intact to be
// moved into Hold afterwards.
#define BURROW_FORWARD(Op, Req, Res)                                                                         \
  void Op(const platform::Req& req, platform::ResultCallback<platform::Res> ok, platform::ErrorCallback err) \
      override {                                                                                             \
    if (Intercept(#Op, err)) return;                                                                         \
    inner_->Op(req, Hold(#Op, std::move(ok)), Hold(#Op, std::move(err)));                                    \
  }
  BURROW_FORWARD(LoginWithIOSDeviceID, LoginWithIOSDeviceIDRequest, LoginResult)
  BURROW_FORWARD(LoginWithGoogleAccount, LoginWithGoogleAccountRequest, LoginResult)
  BURROW_FORWARD(LoginWithCustomID, LoginWithCustomIDRequest, LoginResult)
  BURROW_FORWARD(LoginWithGameCenter, LoginWithGameCenterRequest, LoginResult)
  BURROW_FORWARD(LinkAndroidDeviceID, LinkAndroidDeviceIDRequest, EmptyResult)
  BURROW_FORWARD(LinkIOSDeviceID, LinkIOSDeviceIDRequest, EmptyResult)
  BURROW_FORWARD(LinkGoogleAccount, LinkGoogleAccountRequest, EmptyResult)
  BURROW_FORWARD(LinkGameCenterAccount, LinkGameCenterAccountRequest, EmptyResult)
  BURROW_FORWARD(LinkCustomID, LinkCustomIDRequest, EmptyResult)
  BURROW_FORWARD(UnlinkCustomID, UnlinkCustomIDRequest, EmptyResult)
  BURROW_FORWARD(GetPlayFabIDsFromGoogleIDs, GetPlayFabIDsFromGoogleIDsRequest, GetPlayFabIDsFromGoogleIDsResult)
  BURROW_FORWARD(GetPlayFabIDsFromGameCenterIDs, GetPlayFabIDsFromGameCenterIDsRequest,
                 GetPlayFabIDsFromGameCenterIDsResult)
  BURROW_FORWARD(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
  BURROW_FORWARD(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult)
  BURROW_FORWARD(PurchaseItem, PurchaseItemRequest, PurchaseItemResult)
  BURROW_FORWARD(RedeemLocalPurchase, RedeemLocalPurchaseRequest, RedeemLocalPurchaseResult)
  BURROW_FORWARD(WritePlayerEvent, WriteEventRequest, EmptyResult)
#undef BURROW_FORWARD

  void LoginWithAndroidDeviceID(const platform::LoginWithAndroidDeviceIDRequest& req,
                                platform::ResultCallback<platform::LoginResult> ok,
                                platform::ErrorCallback err) override {
    // Recorded ahead of Intercept, so a sign-in that is made to fail leaves its id here too.
    androidIds.push_back(req.androidDeviceId);
    if (Intercept("LoginWithAndroidDeviceID", err)) return;
    // The edit sits inside the hold: it is looked up when the reply is delivered, so a test can
    // still set it while the reply is parked. Exchanging it out before the call lets an edit
    // install its own successor. A failed sign-in leaves it in place for the next success.
    auto edited = [this, ok = std::move(ok)](platform::LoginResult result) {
      if (auto edit = std::exchange(editNextLogin, nullptr)) edit(result);
      ok(std::move(result));
    };
    inner_->LoginWithAndroidDeviceID(req, Hold<platform::LoginResult>("LoginWithAndroidDeviceID", std::move(edited)),
                                     Hold("LoginWithAndroidDeviceID", std::move(err)));
  }
  void GetPlayerCombinedInfo(const platform::GetPlayerCombinedInfoRequest& req,
                             platform::ResultCallback<platform::GetPlayerCombinedInfoResult> ok,
                             platform::ErrorCallback err) override {
    if (Intercept("GetPlayerCombinedInfo", err)) return;
    auto edited = [this, ok = std::move(ok)](platform::GetPlayerCombinedInfoResult result) {
      if (editCombinedInfo) editCombinedInfo(result);
      ok(std::move(result));
    };
    // Neither callback is wrapped by Hold here, so HoldNext does not delay this reply.
    inner_->GetPlayerCombinedInfo(req, std::move(edited), std::move(err));
  }
  void ExecuteCloudScript(const platform::ExecuteCloudScriptRequest& req,
                          platform::ResultCallback<platform::ExecuteCloudScriptResult> ok,
                          platform::ErrorCallback err) override {
    // The request is const, so edits go to a copy. Editing and recording both come before
    // Intercept, which means lastParameters shows the edited values even for a request that then
    // fails by injection.
    platform::ExecuteCloudScriptRequest sent = req;
    if (const auto edit = editParameters.find(req.functionName); edit != editParameters.end() && edit->second) {
      edit->second(sent.functionParameter);
    }
    lastParameters[sent.functionName] = engine::json::Value(sent.functionParameter);
    const std::string operation = "cloud:" + sent.functionName;
    if (Intercept(operation, err)) return;
    inner_->ExecuteCloudScript(sent, Hold(operation, std::move(ok)), Hold(operation, std::move(err)));
  }
  bool IsClientLoggedIn() const override { return inner_->IsClientLoggedIn(); }
  void ForgetAllCredentials() override { inner_->ForgetAllCredentials(); }

 private:
  // Returns true when the request has been answered here and must not be forwarded. The count
  // rises first, so two injected failures followed by a success make Calls return 3.
  bool Intercept(const std::string& operation, const platform::ErrorCallback& err) {
    ++calls_[operation];
    auto& queued = failures_[operation];
    if (queued.empty()) return false;
    // The lambda copies the error before pop_front destroys the queued one. The callback is posted
    // unwrapped, so an injected failure neither waits for a hold nor uses it up.
    queue_->Post([err, error = queued.front()] { err(error); });
    queued.pop_front();
    return true;
  }

  // Wraps a callback so that, while `operation` is held, its call waits in `held_`. The
  // hold is taken by the first reply, success or failure.
  template <class Arg, class F>
  std::function<void(Arg)> HoldAs(const std::string& operation, F callback) {
    // The flag is read when the reply arrives, not when the request is sent, so HoldNext also
    // works on a request already under way. Parking moves the callback out of the wrapper, hence
    // mutable.
    return [this, operation, callback = std::move(callback)](Arg value) mutable {
      auto it = hold_.find(operation);
      if (it == hold_.end() || !it->second) {
        callback(std::move(value));
        return;
      }
      it->second = false;
      // For errors Arg is a const reference, but this capture deduces a plain object, so the
      // parked call owns a copy that outlives the caller's error.
      held_.push_back([callback = std::move(callback), value = std::move(value)]() mutable {
        callback(std::move(value));
      });
    };
  }
  // Result cannot be deduced from a bare lambda, so callers of this overload have to name it.
  template <class Result, class F>
  platform::ResultCallback<Result> Hold(const std::string& operation, F callback) {
    return HoldAs<Result>(operation, std::move(callback));
  }
  template <class Result>
  platform::ResultCallback<Result> Hold(const std::string& operation, platform::ResultCallback<Result> callback) {
    return HoldAs<Result>(operation, std::move(callback));
  }
  platform::ErrorCallback Hold(const std::string& operation, platform::ErrorCallback callback) {
    return HoldAs<const platform::BackendError&>(operation, std::move(callback));
  }

  std::shared_ptr<platform::IBackendClient> inner_;
  std::shared_ptr<engine::MainThreadQueue> queue_;
  std::map<std::string, std::deque<platform::BackendError>> failures_;
  // A flag, not a count: calling HoldNext twice before a reply still parks only one.
  std::map<std::string, bool> hold_;
  std::vector<std::function<void()>> held_;
  std::map<std::string, int> calls_;
};

}  // namespace burrow::tests
