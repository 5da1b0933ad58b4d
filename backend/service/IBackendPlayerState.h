#pragma once

#include "backend/records/ProfileRecords.h"

namespace burrow {

// The player data's values that the server operations send or set. The player data owns
// the service and hands itself over once awake (IBackendService::SetPlayerState); without
// it, an operation goes on as in a scene without player data.
class IBackendPlayerState {
 public:
  virtual ~IBackendPlayerState() = default;

  virtual int CurrentPlayerLevel() const = 0;
  // The balances a reply holds: stored, nothing else.
  virtual void SetSoftCurrency(int amount) = 0;
  virtual void SetHardCurrency(int amount) = 0;
  // The blueprint amounts held now; the sign-in snapshot's go stale with the first change.
  virtual profile::Blueprints CurrentBlueprints() const = 0;
};

}  // namespace burrow
