#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/TypeName.h"

namespace burrow {

// Base of scene managers: the one loaded, active object of type T, looked up lazily and
// looked up again once the cached one is destroyed. Never creates one. A scene without one
// is searched again only once it may hold one, not on every call: when none exists at all,
// not even inactive, only a new component can change that. Main thread only, like the
// engine it searches.
template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (!cache_) {
      engine::Engine* e = engine::Engine::TryCurrent();
      if (!e || missedAt_ == engine::Engine::lookupEpoch() || noneAt_ == engine::Engine::attachEpoch()) {
        return nullptr;
      }
      T* found = e->FindObjectOfType<T>();
      cache_ = found ? found->template refAs<T>() : engine::Ref<T>();
      if (!found) {
        missedAt_ = engine::Engine::lookupEpoch();
        noneAt_.reset();
        if (!e->AnyComponentOfType<T>()) noneAt_ = engine::Engine::attachEpoch();
      }
    }
    return cache_.get();
  }

 private:
  static inline engine::Ref<T> cache_;
  static inline std::optional<uint64_t> missedAt_;
  static inline std::optional<uint64_t> noneAt_;
};

// Base of the persistent services of the start scene: the first object of type T to wake
// becomes the instance and survives scene loads; a later one destroys itself at once.
template <class T>
class EssentialSingleton : public engine::Component {
 public:
  static T* Instance() { return instance_.get(); }

 protected:
  // Subclasses that extend the wake step call this first. It returns normally in both
  // outcomes, so their own steps also run on a duplicate that was just destroyed.
  void Awake() override {
    if (instance_) {
      engine().DestroyImmediate(gameObject());
      return;
    }
    instance_ = this->template refAs<T>();
    engine().DontDestroyOnLoad(gameObject());
  }

  // Runs for every destroyed object of type T, a destroyed duplicate included.
  void OnDestroy() override { DestroyBehaviour(); }

  virtual void DestroyBehaviour() = 0;

 private:
  static inline engine::Ref<T> instance_;
};

namespace detail {
template <class T>
std::string PathToResources() {
  if constexpr (requires { T::pathToResources; }) {
    return std::string(T::pathToResources);
  } else {
    return {};
  }
}
template <class T>
constexpr bool DontDestroy() {
  if constexpr (requires { T::dontDestroy; }) {
    return T::dontDestroy;
  } else {
    return false;
  }
}
}  // namespace detail

// Base of self-creating services. A subclass may declare
//   static constexpr const char* pathToResources = "...";  // template to copy
//   static constexpr bool dontDestroy = true;               // keep across scene loads
template <class T>
class AutoSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (instance_) return instance_.get();
    engine::Engine& e = engine::Engine::Current();
    T* found = e.FindObjectOfType<T>();
    if (!found) {
      const std::string path = detail::PathToResources<T>();
      if (!path.empty()) {
        engine::GameObject* object = e.Instantiate(path);
        if (!object) throw std::runtime_error("AutoSingleton: no template at '" + path + "'");
        found = object->GetComponent<T>();
        if (!found) {
          e.DestroyImmediate(*object);
          throw std::runtime_error("AutoSingleton: the template '" + path + "' has no " + engine::TypeName<T>());
        }
      } else {
        found = &e.CreateObject(engine::TypeName<T>()).template AddComponent<T>();
      }
    }
    instance_ = found->template refAs<T>();
    if constexpr (detail::DontDestroy<T>()) e.DontDestroyOnLoad(found->gameObject());
    return found;
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace burrow
