#include "platform/InAppStore.h"

#include <algorithm>
#include <utility>

#include "platform/AnswerLater.h"

namespace platform {
namespace {

std::shared_ptr<IInAppStore>& CurrentStore() {
  static std::shared_ptr<IInAppStore> store = std::make_shared<LocalInAppStore>();
  return store;
}

}  // namespace

void LocalInAppStore::Add(const std::vector<ProductDefinition>& products) {
  for (const ProductDefinition& p : products) {
    const bool known = std::any_of(products_.begin(), products_.end(),
                                   [&](const ProductDefinition& have) { return have.id == p.id; });
    if (!known) products_.push_back(p);
  }
}

void LocalInAppStore::Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) {
  ++initializeCalls_;
  Add(products);
  AnswerLater([alive = alive_, this, listener] {
    if (!*alive) return;
    initialized_ = true;
    if (listener) listener->OnInitialized();
  });
}

void LocalInAppStore::FetchAdditionalProducts(std::vector<ProductDefinition> products, std::function<void()> onSuccess,
                                              std::function<void(const std::string& reason)> onFailure) {
  ++fetchCalls_;
  if (!initialized_) {
    AnswerLater([alive = alive_, onFailure = std::move(onFailure)] {
      if (*alive && onFailure) onFailure("the store is not initialised");
    });
    return;
  }
  Add(products);
  AnswerLater([alive = alive_, onSuccess = std::move(onSuccess)] {
    if (*alive && onSuccess) onSuccess();
  });
}

IInAppStore& InAppStore::Current() { return *CurrentStore(); }

std::shared_ptr<IInAppStore> InAppStore::Set(std::shared_ptr<IInAppStore> store) {
  auto previous = std::move(CurrentStore());
  CurrentStore() = store ? std::move(store) : std::make_shared<LocalInAppStore>();
  return previous;
}

}  // namespace platform
