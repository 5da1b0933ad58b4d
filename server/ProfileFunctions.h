#pragma once

// The store purchases the local backend redeems (the operation RedeemLocalPurchase). The
// cloud functions of the profile and currency family register through GameFunctions.h.

#include <functional>
#include <string_view>

#include "server/LocalBackend.h"

namespace platform::server {

enum class Redemption {
  Granted,        // credited (a hard-currency pack) or recorded for the game to consume (an offer)
  Repeated,       // this transaction was redeemed before: nothing more
  NotRedeemable,  // no hard-currency pack or offer of the Inapp catalog: nothing done
};

// Redeems the purchase `transactionId` of the catalog item `itemId` for the caller.
// `claimOnce` claims the transaction id durably (beyond the player's short ledger and any
// profile reset) and is false when it was claimed before; it is called only for a
// redeemable item whose id the ledger doesn't hold.
Redemption RedeemPurchase(CloudContext& ctx, std::string_view itemId, std::string_view transactionId,
                          const std::function<bool()>& claimOnce);

}  // namespace platform::server
