#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

namespace detail {

// The operation half of a handler's identity: a member or free function pointer, kept as
// bytes and compared with its own type's ==, so handlers of any signature share one list.
class HandlerOp {
 public:
  HandlerOp() = default;

  template <class P>
  static HandlerOp Of(P p) {
    static_assert(std::is_trivially_copyable_v<P> && sizeof(P) <= kSize, "not a plain function pointer");
    HandlerOp op;
    std::memcpy(op.bytes_, &p, sizeof(P));
    op.type_ = &typeid(P);
    op.same_ = [](const std::byte* a, const std::byte* b) {
      P x;
      P y;
      std::memcpy(&x, a, sizeof(P));
      std::memcpy(&y, b, sizeof(P));
      return x == y;
    };
    return op;
  }

  bool empty() const { return type_ == nullptr; }

  friend bool operator==(const HandlerOp& a, const HandlerOp& b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    return *a.type_ == *b.type_ && a.same_(a.bytes_, b.bytes_);
  }

 private:
  static constexpr size_t kSize = 2 * sizeof(void*);
  alignas(void*) std::byte bytes_[kSize]{};
  const std::type_info* type_ = nullptr;
  bool (*same_)(const std::byte*, const std::byte*) = nullptr;
};

template <class M>
struct MemberClass;
template <class R, class C>
struct MemberClass<R C::*> {
  using type = C;
};

// The life reference of `target` when it is an engine component, else none.
template <class T>
std::optional<Ref<Component>> ComponentLife(T* target) {
  using Plain = std::remove_cv_t<T>;
  if constexpr (std::is_base_of_v<Component, Plain>) {
    return static_cast<const Component*>(target)->ref();
  } else if constexpr (std::is_polymorphic_v<Plain>) {
    // Reached through an interface of a component.
    if (auto* c = dynamic_cast<const Component*>(target)) return c->ref();
    return std::nullopt;
  } else {
    return std::nullopt;
  }
}

}  // namespace detail

// A multicast event. Handlers run synchronously in the order they were added; an exception
// in one ends the raise and reaches the raiser. Two handlers are equal when their targets and
// operations are (object + member function, or free function). A handler whose target is a
// component is never called once the component is destroyed; it leaves the list lazily.
//
// The list is copy-on-write: adding and removing build a new one, and a raise keeps the list
// it started with, so handlers added during a raise run from the next raise on and handlers
// removed during it still run in it (components destroyed meanwhile excepted).
// Main thread only.
template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // ---- object + member function
  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  void Add(T* target, M method) {
    static_assert(std::is_invocable_v<M, T*, Args&...>, "the member function does not take the event's arguments");
    if (!target || !method) {
      Log::Error("Event: a handler without target or operation was not added");
      return;
    }
    Handler h = MemberIdentity(target, method);
    if (!Guard(h, target)) return;
    h.call = [target, method](Args&... args) { std::invoke(method, target, args...); };
    Append(std::move(h));
  }
  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  void Remove(T* target, M method) {
    if (!target || !method) return;
    RemoveLast(MemberIdentity(target, method));
  }

  // ---- free function
  template <class F>
    requires std::is_function_v<F>
  void Add(F* fn) {
    static_assert(std::is_invocable_v<F*, Args&...>, "the function does not take the event's arguments");
    if (!fn) {
      Log::Error("Event: a null handler was not added");
      return;
    }
    Handler h;
    h.op = detail::HandlerOp::Of(fn);
    h.call = [fn](Args&... args) { fn(args...); };
    Append(std::move(h));
  }
  template <class F>
    requires std::is_function_v<F>
  void Remove(F* fn) {
    if (!fn) return;
    Handler probe;
    probe.op = detail::HandlerOp::Of(fn);
    RemoveLast(probe);
  }

  // ---- any callable, filed under a key (usually the adding object) and removed with
  // RemoveAll(key). A component key guards the callable like a member handler.
  template <class K>
  void Add(const K* key, Callback fn) {
    if (!fn) {
      Log::Error("Event: an empty handler was not added");
      return;
    }
    Handler h;
    h.target = static_cast<const void*>(key);
    if constexpr (!std::is_void_v<K>) {
      if (!Guard(h, key)) return;
    }
    h.call = [fn = std::move(fn)](Args&... args) { fn(args...); };
    Append(std::move(h));
  }
  // Removes every callable added under `key` (member handlers of the same object stay).
  void RemoveAll(const void* key) {
    Rebuild([key](size_t, const Handler& h) { return h.op.empty() && h.target == key; });
  }

  void Clear() { list_.reset(); }
  // Whether any handler is added (one whose owner has gone still counts until the next raise).
  bool HasHandlers() const { return list_ && !list_->empty(); }

  // Runs the live handlers of the list as it is now. Nothing happens without handlers.
  void Invoke(Args... args) {
    DropDead();  // before any handler runs: a handler may end this event's owner
    const std::shared_ptr<const List> list = list_;
    if (!list) return;
    for (const Handler& h : *list) {
      if (h.alive()) h.call(args...);
    }
  }

  // The current list as one callback that runs exactly these handlers when called later
  // (skipping those of components destroyed by then). Empty, like an absent callback, when
  // there are no handlers.
  Callback Snapshot() {
    DropDead();
    if (!list_) return {};
    return [list = std::shared_ptr<const List>(list_)](Args... args) {
      for (const Handler& h : *list) {
        if (h.alive()) h.call(args...);
      }
    };
  }

  // Live handlers.
  size_t size() const {
    size_t n = 0;
    if (list_) {
      for (const Handler& h : *list_) n += h.alive() ? 1 : 0;
    }
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Handler {
    const void* target = nullptr;  // the object, the key, or null for a free function
    detail::HandlerOp op;          // empty for keyed callables
    bool guarded = false;          // the target is a component: call only while it lives
    Ref<Component> owner;
    std::function<void(Args&...)> call;

    bool alive() const { return !guarded || static_cast<bool>(owner); }
    bool Same(const Handler& other) const { return target == other.target && op == other.op; }
  };
  using List = std::vector<Handler>;

  // The identity is taken on the class that declares the operation, so a derived pointer
  // and a base pointer to the same object name the same handler.
  template <class T, class M>
  static Handler MemberIdentity(T* target, M method) {
    using C = typename detail::MemberClass<M>::type;
    Handler h;
    h.target = static_cast<const void*>(static_cast<const C*>(target));
    h.op = detail::HandlerOp::Of(method);
    return h;
  }

  void Append(Handler h) {
    // A list no raise or snapshot holds is nobody else's: grown in place, which spares
    // copying every handler on each add to a busy event.
    if (list_ && list_.use_count() == 1) {
      std::erase_if(*list_, [](const Handler& x) { return !x.alive(); });
      list_->push_back(std::move(h));
      return;
    }
    auto next = std::make_shared<List>();
    if (list_) {
      next->reserve(list_->size() + 1);
      for (const Handler& x : *list_) {
        if (x.alive()) next->push_back(x);
      }
    }
    next->push_back(std::move(h));
    list_ = std::move(next);
  }

  // Ties a component target's handler to its life; false when that component is gone.
  template <class T>
  static bool Guard(Handler& h, T* target) {
    std::optional<Ref<Component>> life = detail::ComponentLife(target);
    if (!life) return true;
    if (!*life) return false;
    h.guarded = true;
    h.owner = std::move(*life);
    return true;
  }

  // Drops the most recently added handler equal to `probe`, and any dead ones.
  void RemoveLast(const Handler& probe) {
    if (!list_) return;
    const List& cur = *list_;
    size_t found = cur.size();
    for (size_t i = cur.size(); i-- > 0;) {
      if (cur[i].Same(probe)) {
        found = i;
        break;
      }
    }
    Rebuild([found](size_t i, const Handler&) { return i == found; });
  }

  void DropDead() {
    Rebuild([](size_t, const Handler&) { return false; });
  }

  // Replaces the list with one without dead handlers and those `drop(index, handler)` picks;
  // allocates nothing when that leaves every handler in.
  template <class Drop>
  void Rebuild(const Drop& drop) {
    if (!list_) return;
    const List& cur = *list_;
    auto gone = [&](size_t i) { return !cur[i].alive() || drop(i, cur[i]); };
    size_t first = 0;
    while (first < cur.size() && !gone(first)) ++first;
    if (first == cur.size()) return;
    if (list_.use_count() == 1) {  // nobody else's: compacted in place
      List& own = *list_;
      size_t kept = first;
      for (size_t i = first + 1; i < own.size(); ++i) {
        if (gone(i)) continue;
        own[kept++] = std::move(own[i]);
      }
      own.erase(own.begin() + static_cast<std::ptrdiff_t>(kept), own.end());
      if (own.empty()) list_.reset();
      return;
    }
    auto next = std::make_shared<List>(cur.begin(), cur.begin() + static_cast<std::ptrdiff_t>(first));
    for (size_t i = first + 1; i < cur.size(); ++i) {
      if (!gone(i)) next->push_back(cur[i]);
    }
    if (next->empty()) {
      list_.reset();
    } else {
      list_ = std::move(next);
    }
  }

  // Shared with raises and snapshots under way, which must see it unchanged.
  std::shared_ptr<List> list_;
};

}  // namespace engine
