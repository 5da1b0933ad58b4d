#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::ui {

// The listeners of a control's event (a button's click, a toggle's change). Unlike the
// game's event hub, listeners are plain callbacks owned by the control's builder.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  uint64_t AddListener(Listener fn) {
    listeners_.push_back({next_, std::move(fn)});
    return next_++;
  }
  void RemoveListener(uint64_t id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t size() const { return listeners_.size(); }

  // Runs the listeners present when called, in addition order.
  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& e : snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    uint64_t id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  uint64_t next_ = 1;
};

}  // namespace engine::ui
