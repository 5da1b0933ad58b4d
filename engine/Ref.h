#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

namespace detail {
// Shared by an engine object and every reference to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

// An object's token, made when first asked for; dead at once when the object already is.
inline const std::shared_ptr<LifeToken>& MakeLife(std::shared_ptr<LifeToken>& life, bool ended) {
  life = std::make_shared<LifeToken>();
  life->alive = !ended;
  return life;
}
inline void EndLife(std::shared_ptr<LifeToken>& life, bool& ended) {
  ended = true;
  if (life) life->alive = false;
}
}  // namespace detail

// Thrown when code goes through a reference to a destroyed object.
class MissingReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A reference to an engine object (game object or component) that reads as absent once
// the object is destroyed, so no destroyed object can be reached through it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like a pointer
  Ref(T* ptr, std::shared_ptr<detail::LifeToken> life) : ptr_(ptr), life_(std::move(life)) {
    if (!ptr_) life_.reset();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}  // NOLINT: like a pointer

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) throw MissingReferenceError("the object has been destroyed or was never set");
    return *p;
  }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  // Dynamic down-cast; absent when the object is not a U.
  template <class U>
  Ref<U> As() const {
    U* p = dynamic_cast<U*>(get());
    return p ? Ref<U>(p, life_) : Ref<U>();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<detail::LifeToken> life_;
};

}  // namespace engine
