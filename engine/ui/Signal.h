#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {

// The listeners of a control's event (a button's click, a toggle's change). Unlike the
// game's event hub, listeners are plain callbacks owned by the control's builder.
//
// Two kinds: those the scene's builder sets (AddSceneListener), which belong to the control
// as built, so a copy of the control keeps them, and those code adds while the game runs
// (AddListener), which stay with the control they were added to. The scene's run first.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  uint64_t AddListener(Listener fn) { return Append(std::move(fn), false, std::nullopt); }
  // A listener set by the scene; with a target, it runs only while the target lives.
  uint64_t AddSceneListener(Listener fn) { return Append(std::move(fn), true, std::nullopt); }
  uint64_t AddSceneListener(const Component& target, Listener fn) {
    return Append(std::move(fn), true, target.ref());
  }
  template <class T>
  uint64_t AddSceneListener(T& target, void (T::*method)(Args...)) {
    T* object = &target;
    return Append([object, method](Args... args) { (object->*method)(args...); }, true, target.ref());
  }

  void RemoveListener(uint64_t id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
  // The runtime listeners; the scene's stay.
  void RemoveAllListeners() { std::erase_if(listeners_, [](const Entry& e) { return !e.scene; }); }
  size_t size() const { return listeners_.size(); }
  size_t sceneListenerCount() const {
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.scene; }));
  }
  // Takes the scene's listeners of `other` (for a copy of its control) after its own.
  void CopySceneListenersFrom(const Signal& other) {
    for (const Entry& e : other.listeners_) {
      if (e.scene) Append(e.fn, true, e.target);
    }
  }

  // Runs the listeners present when called: the scene's in addition order, then the others.
  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (bool scene : {true, false}) {
      for (const auto& e : snapshot) {
        if (e.scene != scene) continue;
        if (e.target && !e.target->get()) continue;  // its object is gone
        e.fn(args...);
      }
    }
  }

 private:
  struct Entry {
    uint64_t id;
    Listener fn;
    bool scene;
    std::optional<Ref<Component>> target;
  };
  uint64_t Append(Listener fn, bool scene, std::optional<Ref<Component>> target) {
    listeners_.push_back({next_, std::move(fn), scene, std::move(target)});
    return next_++;
  }
  std::vector<Entry> listeners_;
  uint64_t next_ = 1;
};

}  // namespace engine::ui
