#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SlabPool.h"

namespace engine {

class Camera;
class Engine;
class GameObject;

namespace detail {
// One per type: its address keys a game object's lookups.
template <class T>
inline constexpr char kTypeKey = 0;
}  // namespace detail

class Transform;

namespace detail {
// One local part of a transform: reads as the value it holds, and a write of another value
// tells the transform, whose world values kept for reading (and those of everything under
// it) are then worked out again. A copy is a plain value, tied to no transform.
template <class T>
class TransformPart : public T {
 public:
  TransformPart(const TransformPart& other) : T(other), owner_(nullptr) {}
  TransformPart& operator=(const TransformPart& other) { return *this = static_cast<const T&>(other); }
  TransformPart& operator=(const T& value);

 private:
  friend class engine::Transform;
  TransformPart(Transform* owner, T value) : T(value), owner_(owner) {}
  Transform* owner_;
};
}  // namespace detail

// Position, rotation and scale of a game object, relative to its parent. The world values
// read from it are kept until a local part of it or of a parent changes, or a parent does.
class Transform {
 public:
  detail::TransformPart<Vector3> localPosition{this, {}};
  detail::TransformPart<Quaternion> localRotation{this, {}};
  detail::TransformPart<Vector3> localScale{this, {1, 1, 1}};

  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Vector3 position() const;
  void set_position(Vector3 world);
  Quaternion rotation() const;
  void set_rotation(Quaternion world);
  // World rotation as Euler angles in degrees (see Quaternion::Euler).
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(Vector3 degrees) { set_rotation(Quaternion::Euler(degrees.x, degrees.y, degrees.z)); }
  // The object's own axes in world space.
  Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
  Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
  // Turns the object so that its forward axis points at `target`.
  void LookAt(Vector3 target, Vector3 worldUp = {0, 1, 0}) {
    set_rotation(Quaternion::LookRotation(target - position(), worldUp));
  }
  Vector3 lossyScale() const;
  // A point from this transform's space into world space.
  Vector3 TransformPoint(Vector3 local) const;

  // A reference that reads as absent once the object is destroyed.
  Ref<Transform> ref() const;
  // The direct child of that name, active or not; null when none.
  Transform* Find(std::string_view name) const;
  // This transform and its active descendants, depth first, children in order: an inactive
  // child and all under it are left out.
  void GetActiveTransformsInChildren(std::vector<Transform*>& out);
  // The first of those with that name; null when none.
  Transform* FindInActiveChildren(std::string_view name);

 private:
  friend class GameObject;
  template <class>
  friend class detail::TransformPart;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  // A local part changed, or the parent did: nothing kept here or under here holds.
  void Moved();
  // `what` was worked out and kept; the parents learn that something under them keeps.
  void Keep(uint8_t what) const;
  // Whether world values may be kept: not for an object being destroyed, which its parent
  // no longer lists (so the parent's moves would not reach it).
  bool MayKeep() const;

  static constexpr uint8_t kPositionKept = 1;
  static constexpr uint8_t kRotationKept = 2;
  static constexpr uint8_t kScaleKept = 4;
  static constexpr uint8_t kKeptBelow = 8;  // this or a transform under it keeps something
  GameObject* owner_;
  mutable uint8_t kept_ = 0;
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_{};
};

template <class T>
detail::TransformPart<T>& detail::TransformPart<T>::operator=(const T& value) {
  // By the bits, so that a write of -0 over 0 is a change as well.
  if (std::memcmp(static_cast<const T*>(this), &value, sizeof(T)) == 0) return *this;
  T::operator=(value);
  if (owner_) owner_->Moved();
  return *this;
}

// Base of everything that lives on a game object. The engine calls the hooks:
// Awake when the object first becomes active, OnEnable/OnDisable as it turns on and off,
// Start before the first Update, FixedUpdate once per physics step of game time (none
// while game time is stopped), Update and LateUpdate once a frame, OnApplicationPause and
// OnApplicationFocus as the application changes state (a "not paused" report follows each
// component's Start once), and OnDestroy when it goes away.
//
// FixedUpdate, Update and LateUpdate cost nothing for a component that doesn't override
// them: the first call that reaches the base hook takes the component off that hook's walk
// for good (so an override must not call the base one).
//
// Components come from the engine's slabs, so that those made together sit together.
class Component : public detail::PoolAllocated {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // A copy of this component's settings for a cloned object (Engine::Instantiate of an
  // object); null for a component that is not copied along.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool value);
  bool isActiveAndEnabled() const;
  // True from the moment the component starts being destroyed.
  bool destroyed() const { return destroying_; }

  template <class T>
  T* GetComponent() const;

  // A reference that reads as absent once this component is destroyed.
  Ref<Component> ref() const { return Ref<Component>(const_cast<Component*>(this), Life()); }
  template <class T>
  Ref<T> refAs() const {
    return ref().template As<T>();
  }

  // Routines owned by this component; destroying the component or deactivating its
  // object stops them, and a stopped routine is never resumed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Calls `fn` after `delay` seconds of game time (then every `repeat` seconds, when above 0).
  void Invoke(std::string name, std::function<void()> fn, float delay, float repeat = 0.0f);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class GameObject;

  // The token references share; most components are never referenced, so it is made on
  // the first reference.
  const std::shared_ptr<detail::LifeToken>& Life() const { return life_ ? life_ : detail::MakeLife(life_, lifeEnded_); }
  void EndLife() { detail::EndLife(life_, lifeEnded_); }

  GameObject* owner_ = nullptr;
  mutable std::shared_ptr<detail::LifeToken> life_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;  // on the engine's list of components to start
  bool onEnableCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroying_ = false;
  uint8_t missingHooks_ = 0;  // per-frame hooks found not overridden (Engine's hook bits)
  uint8_t parkedHooks_ = 0;   // hook lists it left while disabled
  bool lifeEnded_ = false;    // destroyed before any reference was made
  // Places on the engine's lists, which keep these orders: a compaction starts at the first
  // component gone instead of reading every listed one.
  uint32_t attachSeq_ = 0;  // on the list of all components
  uint32_t startSeq_ = 0;   // on the per-frame hook lists, once started
  detail::RoutineState* routines_ = nullptr;  // its running routines, the newest first
};

namespace detail {
// dynamic_cast<T*> of a component, remembered by the component's dynamic type and its place
// in the whole object, on which alone the answer depends: searches ask the same few
// questions of many components, and a failing cast walks the whole class tree each time.
inline constexpr std::ptrdiff_t kNotCastable = PTRDIFF_MIN;
// From the component to the T in it, or kNotCastable; `cast` answers a question not met yet.
std::ptrdiff_t CastOffset(const Component* c, const void* wanted, const void* (*cast)(const Component*));

template <class T>
T* CastComponent(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    const std::ptrdiff_t offset = CastOffset(c, &kTypeKey<T>, [](const Component* x) -> const void* {
      return dynamic_cast<const T*>(x);
    });
    return offset == kNotCastable ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }
}
}  // namespace detail

// A named object in a scene, with a transform, children and components.
// Objects come from the engine's slabs, as components do.
class GameObject : public detail::PoolAllocated {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  // A new object in the active scene (or in the scene being built).
  static GameObject& Create(std::string name);

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date by SetActive and SetParent; a destroyed object, taken off its parent's
  // children, works it out from its parents.
  bool activeInHierarchy() const { return destroying_ ? ActiveUpThePath() : activeInHierarchy_; }
  void SetActive(bool active);

  // The render layer (see LayerMask for its names).
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Whether a child is active itself, without walking the children (checked every frame).
  bool anyChildActiveSelf() const { return activeChildren_ > 0; }
  // Keeps the local transform; a null parent makes the object a root.
  void SetParent(GameObject* parent);
  // Moves the object to the front of its parent's children (drawn first, listed first).
  void SetAsFirstSibling();

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Camera* camera = nullptr;
    if constexpr (std::is_base_of_v<Camera, T>) camera = &ref;
    AttachComponent(std::move(c), camera);
    return ref;
  }
  // First live component of type T (or derived from it). Each answer is kept until a
  // component is added to or destroyed on this object, so per-frame lookups cost a scan
  // of the few kept answers rather than a cast of every component.
  template <class T>
  T* GetComponent() const {
    const void* key = &detail::kTypeKey<T>;
    for (const Lookup& l : lookups_) {
      if (l.type == key) return static_cast<T*>(const_cast<void*>(l.found));
    }
    T* found = FindComponent<T>();
    lookups_.push_back({key, found});
    return found;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_) {
      if (T* t = child->GetComponentInChildren<T>()) return t;
    }
    return nullptr;
  }

  int sceneHandle() const { return scene_; }
  // True once marked to survive scene loads.
  bool persistent() const;
  bool destroyed() const { return destroying_ || destroyPending_; }
  Ref<GameObject> ref() const { return Ref<GameObject>(const_cast<GameObject*>(this), Life()); }
  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  struct Lookup {
    const void* type;
    const void* found;  // already cast to the type asked for
  };

  GameObject(Engine* engine, std::string name, int scene, uint64_t order);
  void AttachComponent(std::unique_ptr<Component> c, Camera* camera);
  bool ActiveUpThePath() const;
  // Brings activeInHierarchy_ of this object and its children in line with their parents.
  void RefreshActive();
  // Marks a component of this object destroyed; its kept lookups may name it.
  void MarkDestroying(Component& c);
  template <class T>
  T* FindComponent() const {
    for (const auto& c : components_) {
      if (c->destroying_) continue;
      if (T* t = detail::CastComponent<T>(c.get())) return t;
    }
    return nullptr;
  }

  Engine* engine_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int layer_ = 0;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
  uint64_t order_;  // creation order within the engine
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  size_t activeChildren_ = 0;  // children with activeSelf_
  int scene_;
  bool destroyPending_ = false;
  bool destroying_ = false;
  bool lifeEnded_ = false;  // destroyed before any reference was made
  // Made on the first reference, as a component's.
  const std::shared_ptr<detail::LifeToken>& Life() const { return life_ ? life_ : detail::MakeLife(life_, lifeEnded_); }
  void EndLife() { detail::EndLife(life_, lifeEnded_); }
  mutable std::shared_ptr<detail::LifeToken> life_;
};

inline Ref<Transform> Transform::ref() const { return Ref<Transform>(const_cast<Transform*>(this), owner_->Life()); }

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
