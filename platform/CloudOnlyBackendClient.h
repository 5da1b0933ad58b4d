/*
 * Stubs out a long list of backend requests with one macro. A stub ignores its request and its
 * result callback and posts a lambda to the current engine's shared queue, which then reports an
 * Unknown error through the error callback. An engine must therefore be current when a stub is
 * called, and its queue must run before the caller hears anything. What the interface still leaves
 * pure is for the derived class to fill in.
 */
#pragma once

// A backend client that serves cloud functions only: every other request fails on the next
// frame, naming itself. The base of fakes of the cloud-function road (tests, benchmarks).

#include <string>

#include "engine/Engine.h"
#include "platform/BackendClient.h"

namespace platform {

class CloudOnlyBackendClient : public IBackendClient {
 public:
// The error is posted, not raised inside the call, so `onError` is captured by copy to outlive it.
// #Operation turns the method's name into text: a call of GetTitleData fails with "GetTitleData is
// not faked".
#define BURROW_CLOUD_ONLY_UNUSED(Operation, Request, Result)                                          \
  void Operation(const Request&, ResultCallback<Result>, ErrorCallback onError) override {            \
    engine::Engine::Current().sharedQueue()->Post([onError] {                                         \
      onError(MakeBackendError(BackendErrorCode::Unknown, #Operation " is not faked"));               \
    });                                                                                               \
  }
  // Each line must match the interface's signature, or `override` stops the build. A derived fake
  // that does serve one of these requests can simply override it again.
  BURROW_CLOUD_ONLY_UNUSED(LoginWithAndroidDeviceID, LoginWithAndroidDeviceIDRequest, LoginResult)
  BURROW_CLOUD_ONLY_UNUSED(LoginWithIOSDeviceID, LoginWithIOSDeviceIDRequest, LoginResult)
  BURROW_CLOUD_ONLY_UNUSED(LoginWithGoogleAccount, LoginWithGoogleAccountRequest, LoginResult)
  BURROW_CLOUD_ONLY_UNUSED(LoginWithCustomID, LoginWithCustomIDRequest, LoginResult)
  BURROW_CLOUD_ONLY_UNUSED(LoginWithGameCenter, LoginWithGameCenterRequest, LoginResult)
  BURROW_CLOUD_ONLY_UNUSED(LinkAndroidDeviceID, LinkAndroidDeviceIDRequest, EmptyResult)
  BURROW_CLOUD_ONLY_UNUSED(LinkIOSDeviceID, LinkIOSDeviceIDRequest, EmptyResult)
  BURROW_CLOUD_ONLY_UNUSED(LinkGoogleAccount, LinkGoogleAccountRequest, EmptyResult)
  BURROW_CLOUD_ONLY_UNUSED(LinkGameCenterAccount, LinkGameCenterAccountRequest, EmptyResult)
  BURROW_CLOUD_ONLY_UNUSED(LinkCustomID, LinkCustomIDRequest, EmptyResult)
  BURROW_CLOUD_ONLY_UNUSED(UnlinkCustomID, UnlinkCustomIDRequest, EmptyResult)
  BURROW_CLOUD_ONLY_UNUSED(GetPlayFabIDsFromGoogleIDs, GetPlayFabIDsFromGoogleIDsRequest,
                           GetPlayFabIDsFromGoogleIDsResult)
  BURROW_CLOUD_ONLY_UNUSED(GetPlayFabIDsFromGameCenterIDs, GetPlayFabIDsFromGameCenterIDsRequest,
                           GetPlayFabIDsFromGameCenterIDsResult)
  BURROW_CLOUD_ONLY_UNUSED(GetPlayerCombinedInfo, GetPlayerCombinedInfoRequest, GetPlayerCombinedInfoResult)
  BURROW_CLOUD_ONLY_UNUSED(GetTitleData, GetTitleDataRequest, GetTitleDataResult)
  BURROW_CLOUD_ONLY_UNUSED(GetCatalogItems, GetCatalogItemsRequest, GetCatalogItemsResult)
  BURROW_CLOUD_ONLY_UNUSED(PurchaseItem, PurchaseItemRequest, PurchaseItemResult)
  BURROW_CLOUD_ONLY_UNUSED(RedeemLocalPurchase, RedeemLocalPurchaseRequest, RedeemLocalPurchaseResult)
  BURROW_CLOUD_ONLY_UNUSED(WritePlayerEvent, WriteEventRequest, EmptyResult)
#undef BURROW_CLOUD_ONLY_UNUSED
  bool IsClientLoggedIn() const override { return true; }
  // Holds no credentials, so there is nothing to drop, and IsClientLoggedIn stays true afterwards.
  void ForgetAllCredentials() override {}
};

}  // namespace platform
