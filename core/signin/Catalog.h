#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"

namespace burrow {

// The backend's item catalogs as read after the sign-in. So far only the hard-currency packs.
class Catalog : public EssentialSingleton<Catalog> {
 public:
  // A hard-currency pack sold for real money.
  struct CurrencyPack {
    std::string id;
    int amount = 0;
    int price = 0;  // hundredths of the currency unit
  };

  // Set once every catalog has been read and handed to the store.
  static inline bool loaded = false;

  // In ascending order of price.
  std::vector<CurrencyPack> hcPacks;

 protected:
  void DestroyBehaviour() override;
};

}  // namespace burrow
