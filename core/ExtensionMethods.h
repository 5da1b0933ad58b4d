#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/Task.h"

namespace burrow {

// Generic helpers on lists and engine operations. A missing list is a null pointer or an
// empty optional.
struct ExtensionMethods {
  // A task that completes, on the main thread, when the engine operation does; with the
  // operation as its result. An operation already done completes it at once.
  static engine::Task<std::shared_ptr<engine::AsyncOperation>> GetAwaiter(std::shared_ptr<engine::AsyncOperation> op) {
    return engine::AwaitOperation(std::move(op));
  }

  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>& list) {
    return list.empty();
  }
  template <class T>
  static bool IsNullOrEmpty(const std::vector<T>* list) {
    return !list || list->empty();
  }
  template <class T>
  static bool IsNullOrEmpty(const std::optional<std::vector<T>>& list) {
    return !list || list->empty();
  }

  // A uniformly chosen element, drawn from the engine's shared generator; T's default
  // value for an empty or missing list (nothing is drawn then).
  template <class T>
  static T GetRandomElement(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(engine::SharedRandom().Range(0, static_cast<int>(list.size())))];
  }
  template <class T>
  static T GetRandomElement(const std::vector<T>* list) {
    return list ? GetRandomElement(*list) : T{};
  }

  // Shuffles in place and returns the same list. Draws one number per element, the last
  // one included: whatever draws from the shared generator next depends on that count.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
      const int j = engine::SharedRandom().Range(i, n);
      using std::swap;
      swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
    return list;
  }
};

}  // namespace burrow
