/*
 * Runs the game loop: a frame reads the clock, applies scene changes, starts new components, calls
 * their hooks, resumes timers, delayed calls and coroutines, and ends with the destroys asked for.
 * Destroying marks objects and calls them back; their memory goes later, in Compact, so the raw
 * pointers in the engine's lists hold until then. Creation, attach, start and routine numbers
 * grow, and lists ordered by them give a fixed calling order and allow binary searches. Callbacks
 * may create, destroy or disable things, so walks go by index or over copies and check the flags
 * again.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <thread>
#include <typeinfo>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/SlabPool.h"

namespace engine {
namespace {

// Takes the place of a scene handle in an object's scene_, so that neither a single load nor an
// unload by handle picks the object.
constexpr int kPersistentScene = -1;
// Delays come in as floats; without a little slack a 0.1 s wait after a 0.1 s frame
// would miss by a rounding error and end a frame late.
constexpr double kTimeSlack = 1e-6;

// Kept out of the resume path.
[[gnu::noinline, gnu::cold]] void LogRoutineFailure(const std::string& owner, std::exception_ptr error) {
  // Throwing the stored exception again is the way to learn its type: a std::exception brings its
  // text along, anything else gets the plain message.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("Routine of '" + owner + "' failed: " + e.what());
  } catch (...) {
    Log::Error("Routine of '" + owner + "' failed.");
  }
}

// "weapons/rifle" gives "rifle"; a path without a slash comes back whole, and one that ends in a
// slash gives an empty string.
std::string LastPathSegment(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Depth first with the parent ahead of its children, destroyed or inactive ones included. The
// result is a copy of the structure, so callers can run callbacks over it while the child lists
// change.
void CollectHierarchy(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (GameObject* child : o.children()) CollectHierarchy(*child, out);
}

}  // namespace

// ---------------------------------------------------------------- component casts

namespace detail {
namespace {

// Open addressing over a power-of-two table; entries are never removed (a program has a
// bounded number of component types and questions).
class CastTable {
 public:
  // Answers a cast from the table, or does it once and remembers the distance from c to the
  // result. The key is the dynamic type, the type asked for and where the Component part sits in
  // the whole object: with the same three, the distance is the same for every instance.
  std::ptrdiff_t Find(const Component* c, const void* wanted, const void* (*cast)(const Component*)) {
    // Compared by address below. Should one type have two type_info objects, the cost is a second
    // entry, not a wrong answer.
    const std::type_info* type = &typeid(*c);
    const char* whole = static_cast<const char*>(dynamic_cast<const void*>(c));
    const auto place = static_cast<int32_t>(reinterpret_cast<const char*>(c) - whole);
    if (entries_.empty()) entries_.resize(256);
    const size_t mask = entries_.size() - 1;
    // Linear probing: the walk ends at the entry sought or at the first empty slot, which means
    // the question is new. It ends at all because the table is kept at most three quarters full.
    for (size_t i = Hash(type, wanted, place) & mask;; i = (i + 1) & mask) {
      Entry& e = entries_[i];
      if (!e.type) break;
      if (e.type == type && e.wanted == wanted && e.place == place) return e.offset == kNone ? kNotCastable : e.offset;
    }
    const void* found = cast(c);
    const std::ptrdiff_t offset = found ? static_cast<const char*>(found) - reinterpret_cast<const char*>(c) : kNotCastable;
    // Offsets within one object always fit; a wider one (never seen) is only not remembered.
    if (offset != kNotCastable && (offset <= kNone || offset > INT32_MAX)) return offset;
    // With 256 slots, 192 entries fit (4 * 192 = 768 = 3 * 256); the 193rd doubles the table
    // first.
    if (4 * (used_ + 1) > 3 * entries_.size()) Grow();
    // A failed cast is remembered too, as kNone, so that asking again for a type the component
    // lacks costs no second dynamic cast.
    Insert({type, wanted, place, offset == kNotCastable ? kNone : static_cast<int32_t>(offset)});
    return offset;
  }

 private:
  static constexpr int32_t kNone = INT32_MIN;  // not castable
  // 24 bytes: a program asks a few thousand questions, and the table is walked on each.
  struct Entry {
    const std::type_info* type = nullptr;
    const void* wanted = nullptr;
    int32_t place = 0;
    int32_t offset = 0;
  };

  // The addresses are aligned and lie close together: mixed through (MurmurHash3's
  // finalizer), so that the low bits that pick the slot differ.
  static size_t Hash(const std::type_info* type, const void* wanted, int32_t place) {
    uint64_t h = reinterpret_cast<uintptr_t>(type) ^ (reinterpret_cast<uintptr_t>(wanted) * 0x9E3779B97F4A7C15ull) ^
                 (static_cast<uint64_t>(static_cast<uint32_t>(place)) << 40);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
  }

  // Expects that the key is not in the table yet and that a slot is free. Find sees to both: it
  // has just looked the key up, and it grows the table beforehand.
  void Insert(const Entry& entry) {
    const size_t mask = entries_.size() - 1;
    size_t i = Hash(entry.type, entry.wanted, entry.place) & mask;
    while (entries_[i].type) i = (i + 1) & mask;
    entries_[i] = entry;
    ++used_;
  }

  // The mask changes with the size, so each entry is hashed again into its new slot; copying them
  // across in place would leave them where a lookup doesn't search. Insert counts used_ up again
  // from zero.
  void Grow() {
    std::vector<Entry> old(entries_.size() * 2);
    old.swap(entries_);
    used_ = 0;
    for (const Entry& e : old) {
      if (e.type) Insert(e);
    }
  }

  std::vector<Entry> entries_;
  size_t used_ = 0;
};

}  // namespace

std::ptrdiff_t CastOffset(const Component* c, const void* wanted, const void* (*cast)(const Component*)) {
  // One table per thread, so lookups need no lock; each thread learns the answers for itself.
  thread_local CastTable table;
  return table.Find(c, wanted, cast);
}

}  // namespace detail

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

// Applies scale, then rotation, then translation, and hands the result up to the parent. With
// scale 2, no rotation and position (10, 0, 0), the local point (1, 0, 0) becomes (12, 0, 0) in
// the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localPosition + localRotation * Vector3::Scale(localScale, local);
  return parent() ? parent()->TransformPoint(p) : p;
}

// Looks at direct children only and takes inactive ones too, unlike FindInActiveChildren, which
// goes down the whole tree and can return the transform it was called on.
Transform* Transform::Find(std::string_view name) const {
  for (GameObject* child : owner_->children()) {
    if (!child->destroyed() && child->name() == name) return &child->transform();
  }
  return nullptr;
}

// This transform is added whatever its own state; activity is tested for the children. An inactive
// child hides its whole subtree, even parts that are active themselves.
void Transform::GetActiveTransformsInChildren(std::vector<Transform*>& out) {
  out.push_back(this);
  for (GameObject* child : owner_->children()) {
    if (child->activeSelf() && !child->destroyed()) child->transform().GetActiveTransformsInChildren(out);
  }
}

Transform* Transform::FindInActiveChildren(std::string_view name) {
  if (owner_->name() == name) return this;
  for (GameObject* child : owner_->children()) {
    if (!child->activeSelf() || child->destroyed()) continue;
    if (Transform* found = child->transform().FindInActiveChildren(name)) return found;
  }
  return nullptr;
}

// Drops the kept world values here and below after a local value or the parent has changed. The
// rule behind the early return is that a transform marked kKeptBelow has all its ancestors marked
// too, so an unmarked one has nothing kept beneath it and its subtree needs no visit.
void Transform::Moved() {
  if (!(kept_ & kKeptBelow)) return;  // nothing here or under here is kept
  kept_ = 0;
  for (GameObject* child : owner_->children()) child->transform().Moved();
}

// Marks the way up to the root, stopping at the first transform already marked, since everything
// above that one is marked as well. Without these marks Moved on an ancestor would return early
// and leave this value stale.
void Transform::Keep(uint8_t what) const {
  kept_ |= what;
  for (const Transform* t = this; t && !(t->kept_ & kKeptBelow); t = t->parent()) t->kept_ |= kKeptBelow;
}

// The root of a destroyed hierarchy leaves its parent's child list but still points at the parent.
// Moved called on the parent would no longer reach it, so no world value is kept from then on.
bool Transform::MayKeep() const { return !owner_->destroying_; }

// Computed on the first question and kept until Moved clears it; repeated reads cost one test.
// Rotation and scale work the same way, each under its own bit, so that asking for one doesn't
// compute the others.
Vector3 Transform::position() const {
  if (kept_ & kPositionKept) return worldPosition_;
  const Transform* p = parent();
  const Vector3 world = p ? p->TransformPoint(localPosition) : static_cast<const Vector3&>(localPosition);
  if (MayKeep()) {
    worldPosition_ = world;
    Keep(kPositionKept);
  }
  return world;
}

void Transform::set_position(Vector3 world) {
  const Transform* p = parent();
  if (!p) {
    localPosition = world;
    return;
  }
  // Undoes the parent's transform in reverse order: translation, rotation, then scale. For an
  // unrotated parent at x = 10 with scale 2, world x = 14 gives a difference of 4 and a local x of
  // 2.
  const Vector3 rel = p->rotation().inverse() * (world - p->position());
  const Vector3 s = p->lossyScale();
  // On an axis where the parent's scale is zero no local value could reach the target, so it
  // becomes 0 rather than a division by zero.
  localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
}

Quaternion Transform::rotation() const {
  if (kept_ & kRotationKept) return worldRotation_;
  const Transform* p = parent();
  const Quaternion world = p ? p->rotation() * localRotation : static_cast<const Quaternion&>(localRotation);
  if (MayKeep()) {
    worldRotation_ = world;
    Keep(kRotationKept);
  }
  return world;
}

void Transform::set_rotation(Quaternion world) {
  localRotation = parent() ? parent()->rotation().inverse() * world : world;
}

// The scales multiplied axis by axis up to the root, with rotations left out: 2 under a parent of
// 3 gives 6.
Vector3 Transform::lossyScale() const {
  if (kept_ & kScaleKept) return worldScale_;
  const Transform* p = parent();
  const Vector3 world = p ? Vector3::Scale(p->lossyScale(), localScale) : static_cast<const Vector3&>(localScale);
  if (MayKeep()) {
    worldScale_ = world;
    Keep(kScaleKept);
  }
  return world;
}

// ---------------------------------------------------------------- Component

Component::~Component() { EndLife(); }

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return *owner_->engine_; }

// The base versions of the three hooks run when a class doesn't override them. They report that,
// and the component is taken off that hook's list at the end of the pass, so it costs one empty
// call in all. An override that calls the base version would be taken off too.
void Component::FixedUpdate() { owner_->engine_->HookMissing(*this, Engine::kFixedUpdateHook); }
void Component::Update() { owner_->engine_->HookMissing(*this, Engine::kUpdateHook); }
void Component::LateUpdate() { owner_->engine_->HookMissing(*this, Engine::kLateUpdateHook); }

void Component::set_enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before Awake, or under an inactive object, the flag alone changes. Waking or activating the
  // object reads it later and calls OnEnable then.
  if (!awoken_ || destroying_ || !owner_->activeInHierarchy()) return;
  if (value) {
    engine().EnableComponent(*this);
  } else {
    engine().DisableComponent(*this);
  }
}

// Follows whether OnEnable has been called without a matching OnDisable, not the enabled flag: a
// component enabled under an inactive object answers false.
bool Component::isActiveAndEnabled() const { return onEnableCalled_ && !destroying_; }

RoutineHandle Component::StartCoroutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }

// Searches this component's own routines first, so a handle from another component, or of a
// routine that has ended, does nothing.
void Component::StopCoroutine(RoutineHandle handle) {
  if (!handle) return;
  for (const detail::RoutineState* r = routines_; r; r = r->nextOfOwner) {
    if (r->id == handle.id) {
      engine().StopRoutine(handle.id);
      return;
    }
  }
}

void Component::StopAllCoroutines() {
  if (!routines_) return;
  // In start order; stopping one may end or start others.
  std::vector<uint64_t> ids;
  // The list has the newest routine first, hence the reverse. Ids are copied instead of pointers
  // because a stop can free a state; StopRoutine ignores an id that has gone meanwhile.
  for (const detail::RoutineState* r = routines_; r; r = r->nextOfOwner) ids.push_back(r->id);
  std::reverse(ids.begin(), ids.end());
  for (uint64_t id : ids) engine().StopRoutine(id);
}

// The delay counts in game time, so it stretches or stands still with the time scale. The frame
// number goes along so that even a zero delay waits for a later frame. A repeat of zero or less
// means a single call.
void Component::Invoke(std::string name, std::function<void()> fn, float delay, float repeat) {
  Engine& e = engine();
  e.invocations_.push_back(
      {e.nextId_++, this, Life(), std::move(name), std::move(fn), e.gameTime_ + delay, repeat, e.frameCount_});
}

void Component::CancelInvoke() {
  std::erase_if(engine().invocations_, [this](const Engine::Invocation& i) { return i.owner == this; });
}

void Component::CancelInvoke(const std::string& name) {
  std::erase_if(engine().invocations_,
                [&](const Engine::Invocation& i) { return i.owner == this && i.name == name; });
}

bool Component::IsInvoking(const std::string& name) const {
  const auto& list = engine().invocations_;
  return std::any_of(list.begin(), list.end(), [&](const Engine::Invocation& i) {
    return i.owner == this && i.name == name && i.life->alive;
  });
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Engine* engine, std::string name, int scene, uint64_t order)
    : engine_(engine), name_(std::move(name)), order_(order), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) { return Engine::Current().CreateObject(std::move(name)); }

bool GameObject::ActiveUpThePath() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

// Brings the stored activity in line with this object's own flag and its parent's. When the answer
// hasn't changed the subtree is skipped, as its values depend on nothing else that changed. It
// calls no component; callers do that once all flags are right.
void GameObject::RefreshActive() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
  if (now == activeInHierarchy_) return;  // so are the children
  activeInHierarchy_ = now;
  if (now) ++Engine::lookupEpoch_;
  for (GameObject* child : children_) child->RefreshActive();
}

// Under an inactive parent this changes the object's own flag and the parent's count, while the
// activity in the hierarchy stays false and no component hears of it. When an ancestor is
// activated later, the object follows along.
void GameObject::SetActive(bool active) {
  if (active == activeSelf_ || destroying_) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  if (parent_) {
    if (active) {
      ++parent_->activeChildren_;
    } else {
      --parent_->activeChildren_;
    }
  }
  // The flags of the whole subtree are settled before the first callback, so an OnEnable or
  // OnDisable that asks about any object below sees the new state.
  RefreshActive();
  const bool now = activeInHierarchy_;
  if (was && !now) engine_->DeactivateHierarchy(*this);
  if (!was && now) engine_->ActivateHierarchy(*this);
}

bool GameObject::persistent() const { return scene_ == kPersistentScene; }

void GameObject::SetAsFirstSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  siblings.insert(siblings.begin(), this);
}

// Moves the object with its subtree. The local position, rotation and scale stay as they are, so
// the world ones generally change. A null parent makes it a root and leaves it in its present
// scene, while a new parent passes its own scene on to the whole subtree.
void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_ || parent == this || destroying_) return;
  // Checked before anything is changed, so a refused call leaves both parents as they were. A
  // cycle would make the walks up and down the tree endless.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) throw std::invalid_argument("SetParent would make an object its own ancestor");
  }
  const bool was = activeInHierarchy_;
  if (parent_) {
    std::erase(parent_->children_, this);
    if (activeSelf_) --parent_->activeChildren_;
  }
  parent_ = parent;
  // Has to come after the new parent is set and before anyone can ask for a world value, as those
  // kept so far were worked out from the old parent.
  transform_.Moved();
  if (parent) {
    // Most parents have a few children; three fit the smallest block malloc hands out.
    if (parent->children_.capacity() == 0) parent->children_.reserve(3);
    parent->children_.push_back(this);
    if (activeSelf_) ++parent->activeChildren_;
    const auto adopt = [scene = parent->scene_](const auto& self, GameObject& o) -> void {
      o.scene_ = scene;
      for (GameObject* child : o.children_) self(self, *child);
    };
    adopt(adopt, *this);
  }
  RefreshActive();
  const bool now = activeInHierarchy_;
  if (was && !now) engine_->DeactivateHierarchy(*this);
  if (!was && now) engine_->ActivateHierarchy(*this);
}

// Takes ownership and makes the component known to the engine. The owner is set before anything
// else sees the component, and the engine is told last, because Awake and OnEnable may run inside
// that call and look up components or cameras.
void GameObject::AttachComponent(std::unique_ptr<Component> c, Camera* camera) {
  if (destroying_) throw std::logic_error("cannot add a component to a destroyed object");
  Component& ref = *c;
  c->owner_ = this;
  // As for children: room for three at once rather than a regrowth at the second and third.
  if (components_.capacity() == 0) components_.reserve(3);
  components_.push_back(std::move(c));
  lookups_.clear();
  ++Engine::lookupEpoch_;
  ++Engine::attachEpoch_;
  if (camera) {
    // In the order a walk of the objects would meet them.
    auto& cameras = engine_->cameras_;
    // The upper bound puts a second camera of the same object after the first, so they stay in the
    // order they were attached.
    const auto at = std::upper_bound(cameras.begin(), cameras.end(), order_,
                                     [](uint64_t order, const Camera* k) { return order < k->owner_->order_; });
    cameras.insert(at, camera);
  }
  engine_->OnComponentAttached(ref);
}

// Marks the component, forgets the object's remembered lookups, which may name it, and notes its
// place for the next Compact. The memory stays until then.
void GameObject::MarkDestroying(Component& c) {
  c.destroying_ = true;
  lookups_.clear();
  engine_->NoteGone(c);
}

// ---------------------------------------------------------------- MainThreadQueue

size_t MainThreadQueue::Drain() {
  // The spare list becomes the pending one, so that a steady trickle of posts (one a
  // frame, say) allocates nothing.
  std::vector<std::function<void()>> run = std::move(spare_);
  run.clear();
  {
    std::lock_guard lock(mutex_);
    // The lock covers the exchange of the lists alone. Callbacks run without it, so they may post
    // more themselves; those land in the pending list and wait for the next drain.
    run.swap(pending_);
  }
  for (auto& fn : run) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("Posted callback failed: ") + e.what());
    }
  }
  // Counts the callbacks that failed as well: the number says how many were taken, not how many
  // succeeded.
  const size_t count = run.size();
  run.clear();
  spare_ = std::move(run);
  return count;
}

// ---------------------------------------------------------------- Engine

Engine::Engine(std::shared_ptr<IClock> clock) : clock_(std::move(clock)), input_(std::make_unique<InputService>()) {
  if (!clock_) throw std::invalid_argument("the engine needs a clock");
  // Engines can nest: the newest is the current one and its destructor puts the one before it
  // back. They have to be destroyed in the reverse order of their creation for that to hold.
  previous_ = current_;
  current_ = this;
  startSeconds_ = clock_->MonotonicSeconds();
  lastFrameSeconds_ = startSeconds_;
  // There is a loaded and active scene from the start, so objects created before any load have one
  // to belong to.
  loaded_.push_back(Scene{nextSceneHandle_++, -1, "Untitled"});
  activeHandle_ = loaded_.front().handle;
  ++lookupEpoch_;
  ++attachEpoch_;
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Destroys the roots, each of which takes its subtree along. The size is read on each turn
  // because an OnDestroy may create further objects, which have to go too.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.destroying_ && !o.parent_) DestroyNow(o);
  }
  // Detached tasks go before the timers and routines they may be waiting on. Freeing one
  // may retain another (a local's destructor forgetting a task), so go until none is left.
  while (!retained_.empty()) {
    auto batch = std::move(retained_);
    retained_.clear();
    batch.clear();
  }
  while (!routines_.empty()) FinishRoutine(routines_.begin()->first);
  FreeQueued();
  invocations_.clear();
  timers_.clear();
  Compact();
  current_ = previous_;
  ++lookupEpoch_;
  ++attachEpoch_;
}

void Engine::NoEngine() { throw std::logic_error("no engine is running"); }

template <class F>
void Engine::Guard(Component& c, const char* hook, F&& f) {
  // A hook that throws a std::exception is logged with its name and its object, and the walk that
  // called it carries on with the next component.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of '" + c.owner_->name_ + "' failed: " + e.what());
  }
}

// ---- frames

void Engine::Frame() {
  // A hook that called Frame would walk the same lists a second time while the outer walk is still
  // in them.
  if (inFrame_) throw std::logic_error("Engine::Frame is not re-entrant");
  // The preferences saved during the frame are written once, at its end.
  const HeldSaves saves;
  struct FrameScope {
    bool& flag;
    explicit FrameScope(bool& f) : flag(f) { flag = true; }
    ~FrameScope() { flag = false; }
  } scope(inFrame_);

  const double now = clock_->MonotonicSeconds();
  // A clock that steps back counts as no time passed, so game time doesn't run backwards.
  const double real_delta = std::max(0.0, now - lastFrameSeconds_);
  lastFrameSeconds_ = now;
  ++frameCount_;
  // The waiters on the list at this point come from earlier frames. Those added from here on, by
  // Start or Update say, lie behind them and must not be resumed before the next frame; ResumeDue
  // tells them apart by this count.
  nextFrameCarried_ = nextFrame_.size();
  unscaledDeltaTime_ = static_cast<float>(real_delta);
  deltaTime_ = static_cast<float>(real_delta * timeScale_);
  unscaledTime_ += real_delta;
  gameTime_ += real_delta * timeScale_;

  input_->BeginFrame();
  ApplySceneOps();
  RunStarts();
  RunFixedSteps();

  RunHook(updaters_, "Update", [](Component* c) { c->Update(); });

  queue_->Drain();
  RunRealtimeTimers();
  RunInvocations();
  RunRoutines();

  RunHook(lateUpdaters_, "LateUpdate", [](Component* c) { c->LateUpdate(); });

  RunEndOfFrameRoutines();
  // Due destroys are only queued here, which is why this comes before ProcessPendingDestroys: they
  // are carried out in the same frame.
  RunTimedDestroys();
  ProcessPendingDestroys();
  if (needsCompact_) Compact();
}

// One frame on a clock moved by hand. The queue is settled before the frame, so that posts on
// their way are drained in it, and again after, for what the frame itself set going.
void Engine::Step(double seconds) {
  auto* manual = dynamic_cast<ManualClock*>(clock_.get());
  if (!manual) throw std::logic_error("Engine::Step needs a ManualClock");
  manual->Advance(seconds);
  queue_->Settle();
  Frame();
  queue_->Settle();
}

void Engine::StepFrames(int frames, double seconds_each) {
  for (int i = 0; i < frames; ++i) Step(seconds_each);
}

// Runs until a quit is requested, or until the given seconds have passed when they are above zero.
// The end is tested after a frame, so even a very short run does one.
void Engine::Run(double fps, double seconds) {
  const auto period = std::chrono::duration<double>(1.0 / fps);
  auto next = std::chrono::steady_clock::now();
  const double start = realtimeSinceStartup();
  while (!quitRequested_) {
    Frame();
    if (seconds > 0 && realtimeSinceStartup() - start >= seconds) break;
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
    const auto now = std::chrono::steady_clock::now();
    // At 60 frames per second a frame should take about 17 ms. After one of 50 ms the next begins
    // at once and the schedule restarts from there, instead of three short frames following to
    // make up the time.
    if (next < now) next = now;  // running late: don't try to catch up
    std::this_thread::sleep_until(next);
  }
}

// ---- objects

GameObject& Engine::CreateObject(std::string name) {
  // While a scene is being built its objects belong to it, even if another scene is the active
  // one. Zero means that none is being built.
  const int scene = buildingScene_ ? buildingScene_ : activeHandle_;
  // Appended with a growing order number, so objects_ is sorted by creation; Compact's binary
  // search depends on that. The objects are held by pointer, so references stay good when the list
  // itself moves.
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name), scene, nextObjectOrder_++)));
  return *objects_.back();
}

// Asks for the destroy; it happens at the end of the frame. The raw pointer in the pending list is
// good because Compact drops destroyed objects from it before freeing them.
void Engine::Destroy(GameObject& object) {
  if (object.destroyed()) return;
  object.destroyPending_ = true;
  pendingObjects_.push_back(&object);
  pendingDestroys_ = true;
}

void Engine::Destroy(Component& component) {
  if (component.destroying_) return;
  pendingComponentDestroys_.push_back(component.ref());
  pendingDestroys_ = true;
}

// Counted in game time. The object is held by reference because it may well be gone, for another
// reason, before its time is up.
void Engine::Destroy(GameObject& object, float seconds) {
  if (seconds <= 0) {
    Destroy(object);
    return;
  }
  if (object.destroyed()) return;
  timedDestroys_.push_back({object.ref(), gameTime_ + seconds});
}

void Engine::RunTimedDestroys() {
  if (timedDestroys_.empty()) return;
  // Destroy only queues the object, so no callback can touch this list while entries are being
  // removed from it.
  std::erase_if(timedDestroys_, [this](const TimedDestroy& t) {
    GameObject* o = t.object.get();
    if (!o) return true;
    if (gameTime_ + kTimeSlack < t.due) return false;
    Destroy(*o);
    return true;
  });
}

void Engine::DestroyImmediate(GameObject& object) { DestroyNow(object); }
void Engine::DestroyImmediate(Component& component) { DestroyComponentNow(component); }

// Goes up to the root first and marks its whole hierarchy: scene loads decide by the root, so
// marking the child alone would not keep it.
void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  std::vector<GameObject*> all;
  CollectHierarchy(*root, all);
  for (GameObject* o : all) o->scene_ = kPersistentScene;
}

GameObject* Engine::Find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (!o->destroying_ && o->activeInHierarchy() && o->name_ == name) return o.get();
  }
  return nullptr;
}

// The first enabled main camera on an active object. The list is in creation order of the objects,
// so among several the oldest object's camera wins, however late it was switched on.
Camera* Engine::mainCamera() const {
  for (Camera* c : cameras_) {
    const GameObject& o = *c->owner_;
    if (c->destroying_ || o.destroying_ || !o.activeInHierarchy()) continue;
    if (c->isMainCamera && c->enabled()) return c;
  }
  return nullptr;
}

size_t Engine::objectCount() const {
  return static_cast<size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroying_; }));
}

template <class Call>
void Engine::RunHook(HookList& list, const char* name, Call call) {
  // Components enabled again since the last pass go back to their old place by start number: a
  // live list of 1, 4, 9 with 7 and 2 returning becomes 1, 2, 4, 7, 9. One disabled again in the
  // meantime is parked once more instead.
  if (!list.returning.empty()) {
    auto& back = list.returning;
    std::erase_if(back, [&list](Component* c) {
      if (c->onEnableCalled_ && !c->destroying_) return false;
      if (!c->destroying_) c->parkedHooks_ |= list.hook;
      return true;
    });
    std::sort(back.begin(), back.end(), [](const Component* a, const Component* b) { return a->startSeq_ < b->startSeq_; });
    const auto middle = list.live.insert(list.live.end(), back.begin(), back.end());
    std::inplace_merge(list.live.begin(), middle, list.live.end(),
                       [](const Component* a, const Component* b) { return a->startSeq_ < b->startSeq_; });
    back.clear();
  }
  // Components started meanwhile wait for the next pass; ones enabled again further on
  // join this one (ReturnToHookLists).
  constexpr size_t kAhead = 16;
  auto& live = list.live;
  list.running = true;
  list.anyDisabled = false;
  list.end = live.size();
  // The walk goes by index and not by iterator because a hook may make the list longer, through
  // ReturnToHookLists. Nothing is removed until it is over, so places already passed keep their
  // numbers.
  for (list.at = 0; list.at < list.end; ++list.at) {
    if (list.at + kAhead < list.end) __builtin_prefetch(live[list.at + kAhead]);
    Component* c = live[list.at];
    if (c->destroying_) continue;
    if (!c->onEnableCalled_ || !c->started_) {
      list.anyDisabled = true;
      continue;
    }
    Guard(*c, name, [c, &call] { call(c); });
  }
  list.running = false;
  const uint8_t hook = list.hook;
  if (list.anyDisabled) {
    // Gone ones stay for the compaction, which reads only from the first of them.
    std::erase_if(live, [hook](Component* c) {
      if (c->destroying_ || (c->onEnableCalled_ && c->started_)) return false;
      c->parkedHooks_ |= hook;
      return true;
    });
  }
  // Takes off the components that turned out to have no such hook. The engine-wide bit says
  // whether there are any, so an ordinary pass doesn't search for them.
  if (missingHooks_ & hook) {
    missingHooks_ &= static_cast<uint8_t>(~hook);
    std::erase_if(live, [hook](const Component* c) { return (c->missingHooks_ & hook) != 0; });
  }
}

// Puts a component back on the lists that dropped it while it was disabled. Clearing the bit means
// it is put back once: switched off and on again before the next pass, it isn't entered twice.
void Engine::ReturnToHookLists(Component& c) {
  for (HookList* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
    if (!(c.parkedHooks_ & list->hook)) continue;
    c.parkedHooks_ &= static_cast<uint8_t>(~list->hook);
    if (list->running) {
      // Still ahead of the walk: called in this pass, as if it had never left.
      auto& live = list->live;
      const auto place = std::lower_bound(live.begin(), live.end(), c.startSeq_,
                                          [](const Component* k, uint32_t s) { return k->startSeq_ < s; });
      const auto index = static_cast<size_t>(place - live.begin());
      // With the walk at place 3, a component that belongs at 5 is put in and called in this pass.
      // One that belongs at 3 or before has missed its turn and waits in the returning list.
      if (index > list->at && index <= list->end) {
        live.insert(place, &c);
        ++list->end;
        continue;
      }
    }
    list->returning.push_back(&c);
  }
}

void Engine::HookMissing(Component& c, uint8_t hook) {
  c.missingHooks_ |= hook;
  missingHooks_ |= hook;
}

// Queued for Start before it is woken, so it comes ahead of any component its own Awake adds.
// While a template, clone or scene is being built, or the object is inactive, waking is left to
// WakeObjectsFrom or ActivateHierarchy.
void Engine::OnComponentAttached(Component& c) {
  c.attachSeq_ = nextAttachSeq_++;
  behaviours_.push_back(&c);
  QueueStart(c);
  if (deferWake_ > 0 || !c.owner_->activeInHierarchy()) return;
  WakeComponent(c);
  if (c.enabled_ && !c.destroying_ && c.owner_->activeInHierarchy()) EnableComponent(c);
}

void Engine::WakeComponent(Component& c) {
  if (c.awoken_ || c.destroying_) return;
  // Set before the call, so an Awake that leads back here, by switching its object off and on for
  // example, isn't run twice.
  c.awoken_ = true;
  Guard(c, "Awake", [&c] { c.Awake(); });
}

void Engine::EnableComponent(Component& c) {
  if (c.destroying_ || c.onEnableCalled_ || !c.enabled_) return;
  // Set before OnEnable runs: if that disables the component, DisableComponent sees the flag and
  // OnDisable follows, keeping the two calls in pairs.
  c.onEnableCalled_ = true;
  if (c.parkedHooks_) ReturnToHookLists(c);
  QueueStart(c);
  Guard(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Engine::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(&c);
}

void Engine::DisableComponent(Component& c) {
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  Guard(c, "OnDisable", [&c] { c.OnDisable(); });
}

// Wakes and enables an object's components before those of its children. An Awake or OnEnable may
// deactivate or destroy the object, so its state is tested again before each step, and one that
// adds components lengthens the walk.
void Engine::ActivateHierarchy(GameObject& o) {
  if (o.destroying_ || deferWake_ > 0) return;
  for (size_t i = 0; i < o.components_.size() && !o.destroying_; ++i) {
    Component& c = *o.components_[i];
    WakeComponent(c);
    if (!o.destroying_ && o.activeInHierarchy()) EnableComponent(c);
  }
  // A copy, because callbacks may attach, detach or reorder children during the walk.
  const std::vector<GameObject*> children = o.children_;
  for (GameObject* child : children) {
    if (child->activeSelf_ && !o.destroying_) ActivateHierarchy(*child);
  }
}

void Engine::DeactivateHierarchy(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    DisableComponent(c);
    // Disabling a component leaves its routines running; deactivating its object ends them, even
    // for components that were disabled before.
    c.StopAllCoroutines();
  }
  const std::vector<GameObject*> children = o.children_;
  for (GameObject* child : children) {
    if (child->activeSelf_) DeactivateHierarchy(*child);
  }
}

// Wakes what was created since the given place, in creation order, once the outermost build is
// done. Objects that an Awake creates meanwhile have woken on their own; the loop reaches them
// too, but the awoken and enabled flags make that a no-op.
void Engine::WakeObjectsFrom(size_t first) {
  for (size_t i = first; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.destroying_ || !o.activeInHierarchy()) continue;
    for (size_t k = 0; k < o.components_.size() && !o.destroying_; ++k) {
      Component& c = *o.components_[k];
      WakeComponent(c);
      if (!o.destroying_ && o.activeInHierarchy()) EnableComponent(c);
    }
  }
}

void Engine::DestroyNow(GameObject& o) {
  if (o.destroying_) return;
  std::vector<GameObject*> all;
  CollectHierarchy(o, all);
  // Marks the whole hierarchy before any callback, so that each of them sees all of it as going
  // and a nested destroy of a part returns at once. The least order number tells Compact where to
  // begin.
  for (GameObject* x : all) {
    x->destroying_ = true;
    goneOrder_ = std::min(goneOrder_, x->order_);
  }
  // All components below are disabled before the first OnDestroy is called, so an OnDestroy finds
  // none of the others still enabled.
  for (GameObject* x : all) {
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component& c = *x->components_[i];
      DisableComponent(c);
      c.StopAllCoroutines();
    }
  }
  for (GameObject* x : all) {
    for (size_t i = 0; i < x->components_.size(); ++i) {
      Component& c = *x->components_[i];
      if (c.destroying_) continue;
      x->MarkDestroying(c);
      if (c.awoken_) Guard(c, "OnDestroy", [&c] { c.OnDestroy(); });
      c.StopAllCoroutines();  // a routine started from OnDestroy
      c.EndLife();
    }
    x->EndLife();
  }
  // Unlinked only from a parent that stays. Within the hierarchy the links are left as they are,
  // since all of it is freed together.
  if (o.parent_ && !o.parent_->destroying_) {
    std::erase(o.parent_->children_, &o);
    if (o.activeSelf_) --o.parent_->activeChildren_;
  }
  needsCompact_ = true;
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  DisableComponent(c);
  c.StopAllCoroutines();
  c.owner_->MarkDestroying(c);
  // An object that lives on without the component is noted, so that Compact visits those objects
  // alone. For one being destroyed the components go with it.
  if (!c.owner_->destroying_) lostComponents_.push_back(c.owner_);
  if (c.awoken_) Guard(c, "OnDestroy", [&c] { c.OnDestroy(); });
  c.StopAllCoroutines();
  c.EndLife();
  needsCompact_ = true;
}

void Engine::NoteGone(const Component& c) {
  goneAttach_ = std::min(goneAttach_, c.attachSeq_);
  // A component that was not started is on no hook list and has no start number to note.
  if (c.started_) goneStart_ = std::min(goneStart_, c.startSeq_);
}

void Engine::ProcessPendingDestroys() {
  // Destroying may request more destroys (from OnDestroy); those run in the same pass.
  while (pendingDestroys_) {
    pendingDestroys_ = false;
    auto components = std::move(pendingComponentDestroys_);
    pendingComponentDestroys_.clear();
    for (const auto& ref : components) {
      if (Component* c = ref.get()) DestroyComponentNow(*c);
    }
    // In creation order, as a walk of all objects would meet them: one asked for meanwhile
    // joins this pass when it comes after the one just destroyed, else waits for the next.
    const auto later = [](const GameObject* a, const GameObject* b) { return a->order_ > b->order_; };
    std::vector<GameObject*> pass = std::move(pendingObjects_);
    pendingObjects_.clear();
    std::make_heap(pass.begin(), pass.end(), later);
    std::vector<GameObject*> next;
    bool begun = false;
    uint64_t at = 0;
    while (true) {
      for (GameObject* o : pendingObjects_) {
        if (begun && o->order_ < at) {
          next.push_back(o);
        } else {
          pass.push_back(o);
          std::push_heap(pass.begin(), pass.end(), later);
        }
      }
      pendingObjects_.clear();
      if (pass.empty()) break;
      std::pop_heap(pass.begin(), pass.end(), later);
      GameObject& o = *pass.back();
      pass.pop_back();
      begun = true;
      at = o.order_;
      if (o.destroyPending_ && !o.destroying_) DestroyNow(o);
    }
    pendingObjects_ = std::move(next);
  }
}

// Frees what was destroyed. The raw pointers in the engine's lists are dropped first and the
// components and objects deleted last, as the predicates above read flags from them. It runs
// between walks, not inside one, because it moves the entries that walks count by.
void Engine::Compact() {
  needsCompact_ = false;
  const auto gone = [](const Component* c) { return c->destroying_; };
  // The lists keep their orders, and what went before the least place marked gone stays.
  const auto eraseFrom = [&gone](std::vector<Component*>& list, uint32_t least, uint32_t Component::*seq) {
    // With places 1 to 1000 and 990 the least one gone, the binary search leaves the first 989
    // unread, so losing a short-lived component costs little in a long list.
    if (least == kNoneGone) return;
    const auto from = std::lower_bound(list.begin(), list.end(), least,
                                       [seq](const Component* c, uint32_t s) { return c->*seq < s; });
    list.erase(std::remove_if(from, list.end(), gone), list.end());
  };
  eraseFrom(behaviours_, goneAttach_, &Component::attachSeq_);
  for (HookList* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
    eraseFrom(list->live, goneStart_, &Component::startSeq_);
    std::erase_if(list->returning, gone);
  }
  goneAttach_ = kNoneGone;
  goneStart_ = kNoneGone;
  std::erase_if(cameras_, gone);
  std::erase_if(pendingStart_, [](Component* c) { return c->destroying_ || c->started_; });
  std::erase_if(invocations_, [](const Invocation& i) { return !i.life->alive; });
  std::erase_if(pendingObjects_, [](const GameObject* o) { return o->destroying_; });
  if (!lostComponents_.empty()) {
    // In creation order, as a walk of the objects frees them.
    std::sort(lostComponents_.begin(), lostComponents_.end(),
              [](const GameObject* a, const GameObject* b) { return a->order_ < b->order_; });
    // An object that lost two components in a frame was noted twice.
    lostComponents_.erase(std::unique(lostComponents_.begin(), lostComponents_.end()), lostComponents_.end());
    for (GameObject* o : lostComponents_) {
      if (!o->destroying_) std::erase_if(o->components_, [](const auto& c) { return c->destroying_; });
    }
    lostComponents_.clear();
  }
  if (goneOrder_ != UINT64_MAX) {
    // The objects stand in creation order.
    const auto from = std::lower_bound(objects_.begin(), objects_.end(), goneOrder_,
                                       [](const auto& o, uint64_t order) { return o->order_ < order; });
    objects_.erase(std::remove_if(from, objects_.end(), [](const auto& o) { return o->destroying_; }), objects_.end());
    goneOrder_ = UINT64_MAX;
  }
}

// ---- templates

void Engine::RegisterTemplate(std::string path, TemplateBuilder builder) { templates_[std::move(path)] = std::move(builder); }

GameObject* Engine::Instantiate(const std::string& path) {
  const auto it = templates_.find(path);
  if (it == templates_.end()) {
    Log::Error("The template '" + path + "' does not exist.");
    return nullptr;
  }
  const size_t first = objects_.size();
  // Holds back Awake and OnEnable until the builder has put the whole object together, so an Awake
  // finds the children and components added after its own.
  ++deferWake_;
  GameObject& o = CreateObject(LastPathSegment(path) + "(Clone)");
  try {
    it->second(o);
  } catch (const std::exception& e) {
    --deferWake_;
    Log::Error("The template '" + path + "' failed to build: " + e.what());
    DestroyNow(o);
    return nullptr;
  }
  --deferWake_;
  // A template built inside another, or inside a scene, leaves the waking to the outermost one,
  // whose range includes these objects.
  if (deferWake_ == 0) WakeObjectsFrom(first);
  // Its own Awake may have destroyed it just now, in which case there is nothing to hand out.
  return o.destroying_ ? nullptr : &o;
}

GameObject& Engine::CloneHierarchy(const GameObject& original, GameObject* parent, std::string name) {
  GameObject& copy = CreateObject(std::move(name));
  copy.transform_.localPosition = original.transform_.localPosition;
  copy.transform_.localRotation = original.transform_.localRotation;
  copy.transform_.localScale = original.transform_.localScale;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  // The copy has no parent yet, so its activity in the hierarchy is its own flag; SetParent below
  // corrects it under an inactive parent.
  copy.activeInHierarchy_ = original.activeSelf_;
  if (parent) copy.SetParent(parent);
  for (const auto& c : original.components_) {
    if (c->destroying_) continue;
    // A component whose Clone gives null is left out of the copy without a message.
    if (std::unique_ptr<Component> clone = c->Clone()) {
      clone->enabled_ = c->enabled_;
      copy.AttachComponent(std::move(clone), nullptr);
    }
  }
  const std::vector<GameObject*> children = original.children_;
  for (const GameObject* child : children) {
    if (!child->destroying_) CloneHierarchy(*child, &copy, child->name_);
  }
  return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
  if (original.destroying_) throw MissingReferenceError("cannot clone a destroyed object");
  const size_t first = objects_.size();
  ++deferWake_;
  GameObject* copy = nullptr;
  try {
    copy = &CloneHierarchy(original, parent, original.name_ + "(Clone)");
  } catch (...) {
    --deferWake_;
    throw;
  }
  --deferWake_;
  if (deferWake_ == 0) WakeObjectsFrom(first);
  return *copy;
}

// ---- scenes

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  // Registering a build index again replaces the earlier scene.
  std::erase_if(sceneDefs_, [&](const SceneDef& d) { return d.buildIndex == buildIndex; });
  sceneDefs_.push_back({buildIndex, std::move(name), std::move(builder)});
}

const Engine::SceneDef* Engine::FindSceneDef(int buildIndex) const {
  for (const auto& d : sceneDefs_) {
    if (d.buildIndex == buildIndex) return &d;
  }
  return nullptr;
}

const Engine::SceneDef* Engine::FindSceneDef(std::string_view name) const {
  for (const auto& d : sceneDefs_) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

// Only queues the load, which is done at the start of the next frame; the returned operation
// completes then. An unregistered scene is logged and gives null.
std::shared_ptr<AsyncOperation> Engine::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!FindSceneDef(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been registered.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  sceneOps_.push_back({true, buildIndex, mode, op});
  return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
  const SceneDef* def = FindSceneDef(name);
  if (!def) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
    return nullptr;
  }
  return LoadScene(def->buildIndex, mode);
}

std::shared_ptr<AsyncOperation> Engine::UnloadScene(int buildIndex) {
  const SceneDef* def = FindSceneDef(buildIndex);
  if (!def) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  sceneOps_.push_back({false, buildIndex, LoadSceneMode::Additive, op});
  return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadScene(std::string_view name) {
  const SceneDef* def = FindSceneDef(name);
  if (!def) {
    Log::Error("Scene '" + std::string(name) + "' is not registered.");
    return nullptr;
  }
  return UnloadScene(def->buildIndex);
}

Scene Engine::activeScene() const {
  for (const auto& s : loaded_) {
    if (s.handle == activeHandle_) return s;
  }
  return {};
}

void Engine::SetActiveScene(const Scene& scene) {
  for (const auto& s : loaded_) {
    if (s.handle == scene.handle) activeHandle_ = s.handle;
  }
}

std::optional<Scene> Engine::GetSceneByName(std::string_view name) const {
  for (const auto& s : loaded_) {
    if (s.name == name) return s;
  }
  return std::nullopt;
}

bool Engine::IsSceneLoaded(int buildIndex) const {
  return std::any_of(loaded_.begin(), loaded_.end(), [&](const Scene& s) { return s.buildIndex == buildIndex; });
}

void Engine::ApplySceneOps() {
  if (sceneOps_.empty()) return;
  // Taken out first: a load or unload that a builder or a sceneLoaded listener asks for goes into
  // the fresh list and waits for the next frame.
  auto ops = std::move(sceneOps_);
  sceneOps_.clear();
  for (auto& op : ops) {
    const SceneDef* def = FindSceneDef(op.buildIndex);
    if (!def) continue;
    if (op.load) {
      LoadSceneNow(*def, op.mode);
    } else {
      const auto it = std::find_if(loaded_.begin(), loaded_.end(),
                                   [&](const Scene& s) { return s.buildIndex == op.buildIndex; });
      if (it == loaded_.end()) {
        Log::Error("Scene '" + def->name + "' can't be unloaded: it is not loaded.");
      } else if (loaded_.size() == 1) {
        Log::Error("Scene '" + def->name + "' can't be unloaded: it is the last loaded scene.");
      } else {
        UnloadSceneNow(it->handle);
      }
    }
    op.op->Complete();
  }
  Compact();
}

// A single load destroys the old roots, except persistent ones, before the new scene is built, so
// a builder doesn't find the old scene's objects. Awake and OnEnable follow once building is over,
// and listeners hear of the scene last, when its active objects are awake.
void Engine::LoadSceneNow(const SceneDef& def, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject& o = *objects_[i];
      if (!o.destroying_ && !o.parent_ && !o.persistent()) DestroyNow(o);
    }
    loaded_.clear();
  }
  const Scene scene{nextSceneHandle_++, def.buildIndex, def.name};
  loaded_.push_back(scene);
  if (mode == LoadSceneMode::Single || activeHandle_ == 0) activeHandle_ = scene.handle;

  const size_t first = objects_.size();
  // The outer value is put back afterwards, so objects go to the right scene if one build runs
  // inside another.
  const int outer = buildingScene_;
  buildingScene_ = scene.handle;
  ++deferWake_;
  try {
    def.builder(*this);
  } catch (const std::exception& e) {
    Log::Error("Building scene '" + def.name + "' failed: " + e.what());
  }
  --deferWake_;
  buildingScene_ = outer;
  if (deferWake_ == 0) WakeObjectsFrom(first);
  sceneLoaded.Invoke(scene);
}

void Engine::UnloadSceneNow(int handle) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.destroying_ && !o.parent_ && o.scene_ == handle) DestroyNow(o);
  }
  std::erase_if(loaded_, [&](const Scene& s) { return s.handle == handle; });
  // The active scene has to be one that is loaded, so the oldest remaining one takes over.
  if (activeHandle_ == handle) activeHandle_ = loaded_.empty() ? 0 : loaded_.front().handle;
}

// ---- application state

void Engine::SetApplicationPaused(bool paused) {
  paused_ = paused;
  // Components attached by these callbacks come after n and aren't called here; they are told the
  // current state right after their Start.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c->onEnableCalled_ && !c->destroying_) Guard(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  }
}

void Engine::SetApplicationFocused(bool focused) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c->onEnableCalled_ && !c->destroying_) Guard(*c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
  }
}

void Engine::RunStarts() {
  // Components added by a Start start in the same pass. The two lists trade places, so
  // components waiting to be enabled cost no allocation frame after frame.
  for (int pass = 0; pass < 64 && !pendingStart_.empty(); ++pass) {
    startBatch_.clear();
    startBatch_.swap(pendingStart_);
    bool started_any = false;
    for (Component* c : startBatch_) {
      // Cleared before the test below, so that EnableComponent can queue a component that is
      // dropped here for not being enabled.
      c->startQueued_ = false;
      // One not enabled yet comes back when it is: hidden parts cost no frame.
      if (c->destroying_ || c->started_ || !c->onEnableCalled_) continue;
      c->started_ = true;
      // Numbers are given in the order of starting and the component goes to the end of each hook
      // list, which keeps those lists sorted without a sort.
      c->startSeq_ = nextStartSeq_++;
      started_any = true;
      // Only started components are called each frame: parts that never show cost nothing.
      fixedUpdaters_.live.push_back(c);
      updaters_.live.push_back(c);
      lateUpdaters_.live.push_back(c);
      Guard(*c, "Start", [c] { c->Start(); });
      // Start may have disabled or destroyed its own component; then it isn't told of the pause
      // state.
      if (c->onEnableCalled_ && !c->destroying_) {
        Guard(*c, "OnApplicationPause", [c, this] { c->OnApplicationPause(paused_); });
      }
    }
    startBatch_.clear();
    if (!started_any) break;
  }
}

void Engine::RunFixedSteps() {
  // A long frame runs at most a third of a second of steps; the rest is dropped.
  constexpr double kMaximumDeltaTime = 1.0 / 3.0;
  // Time left over carries into the next frame. With steps of 0.02 s, a frame of 0.05 s runs two
  // and leaves 0.01 s; a frame of a whole second counts as 0.333 s, which is 16 steps with about
  // 0.013 s left.
  fixedAccumulator_ += std::min<double>(deltaTime_, kMaximumDeltaTime);
  while (fixedAccumulator_ + kTimeSlack >= fixedDeltaTime_) {
    fixedAccumulator_ -= fixedDeltaTime_;
    inFixedStep_ = true;
    RunHook(fixedUpdaters_, "FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    inFixedStep_ = false;
  }
  // The slack can let a step run slightly early and leave a tiny debt, which is dropped here.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

// ---- main thread helpers

uint64_t Engine::AddRealtimeTimer(double seconds, std::function<void()> fn) {
  // Counts in real time, so it runs on while the time scale is zero. Ids come from the counter
  // that invocations, routines and retained objects use as well.
  const uint64_t id = nextId_++;
  timers_.push_back({id, realtimeSinceStartup() + seconds, std::move(fn)});
  return id;
}

void Engine::CancelRealtimeTimer(uint64_t id) {
  std::erase_if(timers_, [id](const RealtimeTimer& t) { return t.id == id; });
}

void Engine::RunRealtimeTimers() {
  if (timers_.empty()) return;
  const double now = realtimeSinceStartup();
  std::vector<RealtimeTimer> due;
  // Due timers are moved out before any is called, so a callback may add or cancel timers freely.
  // One added here waits for the next frame, and one already moved out can't be cancelled any
  // more.
  std::erase_if(timers_, [&](RealtimeTimer& t) {
    if (t.due > now + kTimeSlack) return false;
    due.push_back(std::move(t));
    return true;
  });
  for (auto& t : due) {
    try {
      t.fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("Timer callback failed: ") + e.what());
    }
  }
}

uint64_t Engine::Retain(std::shared_ptr<void> keep) {
  const uint64_t id = nextId_++;
  retained_.emplace(id, std::move(keep));
  return id;
}

void Engine::Release(uint64_t id) {
  if (shuttingDown_) return;
  // Moved out first: the destructor may re-enter Retain or Release.
  auto it = retained_.find(id);
  if (it == retained_.end()) return;
  auto keep = std::move(it->second);
  retained_.erase(it);
}

void Engine::RunInvocations() {
  if (invocations_.empty()) return;
  // Ids rather than iterators: a call may add or cancel others, which moves the entries. Each is
  // looked up again in its turn, and one cancelled by an earlier call is skipped.
  std::vector<uint64_t> due;
  for (const auto& i : invocations_) {
    if (i.life->alive && i.requestFrame < frameCount_ && gameTime_ + kTimeSlack >= i.due) due.push_back(i.id);
  }
  for (uint64_t id : due) {
    auto it = std::find_if(invocations_.begin(), invocations_.end(), [id](const Invocation& i) { return i.id == id; });
    if (it == invocations_.end() || !it->life->alive) continue;
    // Copied because the call may cancel its own invocation and so destroy the stored function
    // while it runs.
    std::function<void()> fn = it->fn;
    Component* owner = it->owner;
    if (it->repeat > 0) {
      // Counted from the time it was due, not from now, so repeats don't drift. A repeat of 0.1 s
      // under frames of 0.25 s is still called once per frame, and falls behind.
      it->due += it->repeat;
    } else {
      invocations_.erase(it);
    }
    Guard(*owner, "Invoke", fn);
  }
}

// ---- routines

namespace detail {

namespace {
// Hands the state over from the frame's allocation to TakeNewRoutineState, as an allocation
// function can return nothing but the frame's address. Taking it resets it, so no later routine
// can pick it up.
thread_local RoutineState* t_newState = nullptr;

// A block is whole cache lines, from the start of one: the state's head ends the first and
// its hot end starts the second, with the frame's head.
constexpr std::size_t kCacheLine = 64;
// If the state's head took 48 bytes, the lead would be 16: the head fills up the first line and
// the hot end begins exactly on the second.
constexpr std::size_t kBlockLead = kCacheLine - (sizeof(RoutineState) - kRoutineStateHotBytes);
static_assert(kBlockLead % alignof(std::max_align_t) == 0, "a state in its block keeps its frame aligned");

void FreeRoutineBlock(RoutineState* state) {
  // Read before the destructor runs, since the size is stored in the state itself.
  const std::size_t bytes = state->blockBytes;
  state->~RoutineState();
  PoolFree(reinterpret_cast<char*>(state) - kBlockLead, bytes);
}
}  // namespace

// Lays out one block as lead, state, frame, so that a routine takes one allocation and its state
// is found at a fixed distance before the frame. The total is rounded up to whole cache lines: 200
// bytes become 256.
void* NewRoutineFrame(std::size_t size) {
  const std::size_t bytes = (kBlockLead + sizeof(RoutineState) + size + kCacheLine - 1) / kCacheLine * kCacheLine;
  char* block = static_cast<char*>(PoolAllocate(bytes));
  t_newState = new (block + kBlockLead) RoutineState;
  t_newState->blockBytes = bytes <= UINT16_MAX ? static_cast<uint16_t>(bytes) : 0;
  return block + kBlockLead + sizeof(RoutineState);
}

RoutineState* TakeNewRoutineState() noexcept { return std::exchange(t_newState, nullptr); }

// Has to be called while the exception is being handled, as it reads the current one. If logging
// fails too, that is swallowed: nothing may leave a noexcept function.
void RoutineFailed(RoutineState& state) noexcept {
  try {
    LogRoutineFailure(state.owner->gameObject().name(), std::current_exception());
  } catch (...) {
  }
}

void DeleteRoutineFrame(void* frame) noexcept {
  auto* state = std::launder(reinterpret_cast<RoutineState*>(static_cast<char*>(frame) - sizeof(RoutineState)));
  // While the engine holds the state, the frame's end leaves the block alone, as a wait list may
  // still point into it; ReleaseRoutine frees it later.
  if (!state->held) FreeRoutineBlock(state);
}

}  // namespace detail

// Runs the routine up to its first wait before returning, so the handle may name one that has
// already ended. It is entered in the map and in its owner's list before that first resume, so
// that code it runs can find and stop it.
RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (owner.destroying_ || !owner.owner_->activeInHierarchy() || owner.owner_->destroying_) {
    Log::Error("Coroutine couldn't be started because the game object '" + owner.owner_->name_ + "' is inactive!");
    return {};
  }
  Routine::Handle h = routine.Release();
  if (!h) return {};
  // Made without its block only if the compiler elided the frame's allocation, which a
  // frame handed to the engine can't be.
  if (!h.promise().state) {
    h.destroy();
    throw std::logic_error("a routine's frame came without its state");
  }
  detail::RoutineState& r = *h.promise().state;
  r.held = true;
  r.id = nextId_++;
  r.handle = h;
  r.owner = &owner;
  routines_.emplace(r.id, &r);
  r.nextOfOwner = owner.routines_;
  owner.routines_ = &r;
  // Copied because a routine that ends at once is freed inside ResumeRoutine, after which r is
  // gone.
  const uint64_t id = r.id;
  if (ResumeRoutine(r)) QueueRoutine(r);
  return RoutineHandle{id};
}

void Engine::StopRoutine(uint64_t id) {
  const auto it = routines_.find(id);
  if (it == routines_.end()) return;
  // No wait means that the routine is executing now, perhaps because it is stopping itself. Its
  // frame can't be destroyed under it, so the request is noted and Resumed acts on it.
  if (it->second->wait == detail::WaitKind::None) {
    it->second->stopRequested = true;  // running: finished once it suspends
  } else {
    FinishRoutine(id);
  }
}

bool Engine::ResumeRoutine(detail::RoutineState& r) {
  r.wait = detail::WaitKind::None;
  r.handle.resume();
  return Resumed(r);
}

// Tells whether the routine is still there and waiting. After false it has been finished and its
// state may be freed, so callers must not touch it.
bool Engine::Resumed(detail::RoutineState& r) {
  if (r.handle.done()) [[unlikely]] {
    FinishRoutine(r.id);
    return false;
  }
  if (r.stopRequested) [[unlikely]] {
    FinishRoutine(r.id);
    return false;
  }
  return true;
}

void Engine::FinishRoutine(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  detail::RoutineState* state = it->second;
  // Taken out of the map before the frame is destroyed: destructors of the routine's locals may
  // try to stop it again, and then find nothing.
  routines_.erase(it);
  for (detail::RoutineState** link = &state->owner->routines_; *link; link = &(*link)->nextOfOwner) {
    if (*link == state) {
      *link = state->nextOfOwner;
      break;
    }
  }
  state->finished = true;
  state->handle.destroy();
  state->handle = {};
  if (state->queued) {
    // Its wait list still points at it and frees it when it comes up.
    if (state->wait == detail::WaitKind::GameSeconds || state->wait == detail::WaitKind::RealSeconds) ++stoppedTimed_;
    return;
  }
  ReleaseRoutine(state);
}

// Files a suspended routine on the list that matches its wait. The frame number is kept so that a
// wait begun in this frame isn't ended in it.
void Engine::QueueRoutine(detail::RoutineState& r) {
  using detail::WaitKind;
  r.queued = true;
  r.queuedAt = frameCount_;
  switch (r.wait) {
    case WaitKind::NextFrame:
      // During the walk the pass's end sorts out the order (the last place may be freed).
      if (!walkingNextFrame_ && !nextFrame_.empty() && nextFrame_.back()->id > r.id) nextFrameSorted_ = false;
      nextFrame_.push_back(&r);
      break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(&r); break;
    case WaitKind::GameSeconds:
    case WaitKind::RealSeconds: {
      TimedHeap& heap = r.wait == WaitKind::GameSeconds ? gameTimed_ : realTimed_;
      heap.push_back({r.until, r.id, &r});
      std::push_heap(heap.begin(), heap.end(), TimedLater);
      break;
    }
    default: polled_.push_back(&r); break;
  }
}

// Moves the routines whose time has come to due_, earliest first. A zero-second wait asked for in
// frame 10 is due at once, but is set aside in early_, goes back on the heap and resumes in frame
// 11.
void Engine::TakeDueTimed(TimedHeap& heap, double now) {
  // Waits asked for this frame stay put even when already due.
  early_.clear();
  while (!heap.empty() && heap.front().until <= now + kTimeSlack) {
    std::pop_heap(heap.begin(), heap.end(), TimedLater);
    const TimedEntry t = heap.back();
    heap.pop_back();
    if (t.state->finished) {
      FreeStopped(t.state);
    } else if (t.state->queuedAt < frameCount_) {
      due_.push_back(t.state);
    } else {
      early_.push_back(t);
    }
  }
  for (const TimedEntry& t : early_) {
    heap.push_back(t);
    std::push_heap(heap.begin(), heap.end(), TimedLater);
  }
}

void Engine::ReleaseRoutine(detail::RoutineState* r) {
  r->held = false;
  // A frame still alive frees the block when it is destroyed.
  if (!r->handle) detail::FreeRoutineBlock(r);
}

// Frees the state of a routine that was stopped while on a list, when a walk comes across it. The
// count of stopped timed waits goes down in step.
void Engine::FreeStopped(detail::RoutineState* r) {
  if (r->wait == detail::WaitKind::GameSeconds || r->wait == detail::WaitKind::RealSeconds) --stoppedTimed_;
  ReleaseRoutine(r);
}

void Engine::PurgeTimed(TimedHeap& heap) {
  std::erase_if(heap, [this](const TimedEntry& t) {
    if (!t.state->finished) return false;
    FreeStopped(t.state);
    return true;
  });
  // Removing entries from the middle breaks the heap order, so it is built anew.
  std::make_heap(heap.begin(), heap.end(), TimedLater);
}

void Engine::RunRoutines() {
  if (nextFrame_.empty() && polled_.empty() && gameTimed_.empty() && realTimed_.empty()) return;
  // The frame waits stay on their list; the few others due join them in start order.
  due_.clear();
  due_.swap(polled_);
  if (!gameTimed_.empty()) TakeDueTimed(gameTimed_, gameTime_);
  if (!realTimed_.empty()) TakeDueTimed(realTimed_, realtimeSinceStartup());
  // Stopped long waits would otherwise lie on the heaps until their time came. With 100 stopped,
  // 150 entries are purged (200 > 150) and 300 are left alone, so the cost stays in proportion to
  // what is freed.
  if (stoppedTimed_ > 64 && stoppedTimed_ * 2 > gameTimed_.size() + realTimed_.size()) {
    PurgeTimed(gameTimed_);
    PurgeTimed(realTimed_);
  }
  ResumeDue();
}

namespace {
// Ids are given out in start order.
bool ByStart(const detail::RoutineState* a, const detail::RoutineState* b) { return a->id < b->id; }
}  // namespace

void Engine::RunEndOfFrameRoutines() {
  if (endOfFrame_.empty()) return;
  // Routines that ask for the end of the frame again, or start now, wait for the next one.
  RoutineList& list = endOfFrame_;
  if (!std::is_sorted(list.begin(), list.end(), ByStart)) std::sort(list.begin(), list.end(), ByStart);
  // Routines queued during the walk go behind n. The walk doesn't reach them, and the erase at the
  // end keeps them for the next frame.
  const size_t n = list.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineState* r = list[i];
    if (r->finished) {
      FreeStopped(r);
      continue;
    }
    // While it runs it counts as off the list, so that if it ends, FinishRoutine frees it at once;
    // nothing will come across it later.
    r->queued = false;
    if (!ResumeRoutine(*r)) continue;
    if (r->wait != detail::WaitKind::EndOfFrame) {
      QueueRoutine(*r);
      continue;
    }
    r->queued = true;
    list[kept++] = r;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(n));
}

// Resumes the routines due in this frame in start order and closes the gaps of the list as it
// goes: kept counts the slots already filled at the front, and it doesn't overtake the place being
// read, so nothing unread is overwritten.
void Engine::ResumeDue() {
  using detail::WaitKind;
  // Frame waits (most of them) are walked in place, the rest (due_) merged in by start
  // order. Each is checked in its turn: an earlier one may stop it or end what it waits for.
  RoutineList& list = nextFrame_;
  if (!nextFrameSorted_) std::sort(list.begin(), list.end(), ByStart);
  std::sort(due_.begin(), due_.end(), ByStart);
  // A resumed routine may queue again; due_ is taken out so that it can't grow meanwhile.
  RoutineList others = std::move(due_);
  due_.clear();
  // Those started this frame, before the pass, came last (they are the newest) and wait.
  const size_t n = list.size();
  const size_t carried = std::min(nextFrameCarried_, n);
  // What a resume reads of each state and frame is fetched well ahead.
  constexpr size_t kAhead = 8;
  size_t i = 0;
  size_t j = 0;
  size_t kept = 0;
  struct Walk {
    bool& on;
    explicit Walk(bool& flag) : on(flag) { on = true; }
    ~Walk() { on = false; }
  } walk(walkingNextFrame_);
  if (others.empty()) {
    // Only frame waits: nothing to merge and nothing to check. A routine that waits a frame
    // again keeps its slot and stays marked as queued throughout.
    const auto resume = [&](size_t at) {
      detail::RoutineState* r = list[at];
      if (r->finished) [[unlikely]] {
        FreeStopped(r);
        return;
      }
      r->wait = WaitKind::None;
      r->handle.resume();
      // Both an ended routine and one that was stopped while running fail this test, the first
      // because its wait is still None. They go through Resumed, with queued cleared first so that
      // their state can be freed.
      if (r->wait == WaitKind::NextFrame && !r->stopRequested) [[likely]] {
        // Mostly where it is already: the list's lines stay clean.
        if (kept != at) list[kept] = r;
        ++kept;
        return;
      }
      r->queued = false;
      if (Resumed(*r)) QueueRoutine(*r);
    };
    const size_t fetched = carried > kAhead ? carried - kAhead : 0;
    for (; i < fetched; ++i) {
      // The state's hot end and the head of its frame, one line.
      __builtin_prefetch(reinterpret_cast<const char*>(list[i + kAhead]) + sizeof(detail::RoutineState) -
                         detail::kRoutineStateHotBytes);
      resume(i);
    }
    for (; i < carried; ++i) resume(i);
    // Those that began to wait in this frame are moved up behind the kept ones without being
    // resumed.
    for (; i < n; ++i) list[kept++] = list[i];
  }
  while (i < n || j < others.size()) {
    // Merges two sorted lists by id: 3 and 8 on the frame list with 5 among the others run as 3,
    // 5, 8.
    const bool inList = j == others.size() || (i < n && list[i]->id < others[j]->id);
    if (inList && i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
    const bool fresh = inList && i >= carried;
    detail::RoutineState* r = inList ? list[i++] : others[j++];
    if (r->finished) {
      FreeStopped(r);
      continue;
    }
    if (inList ? fresh : r->queuedAt >= frameCount_) {  // suspended this frame
      if (inList) {
        list[kept++] = r;
      } else {
        polled_.push_back(r);
      }
      continue;
    }
    if (r->wait == WaitKind::Predicate || r->wait == WaitKind::Routine) {
      bool ready = false;
      try {
        // A predicate is called once a frame until it is true. One that throws ends its routine,
        // with a log entry, and the walk goes on.
        ready = r->wait == WaitKind::Predicate ? (*r->predicate)() : !IsRoutineRunning(r->waitRoutine);
      } catch (const std::exception& ex) {
        Log::Error("Routine wait of '" + r->owner->owner_->name_ + "' failed: " + ex.what());
        r->queued = false;
        FinishRoutine(r->id);
        continue;
      }
      if (!ready) {
        polled_.push_back(r);
        continue;
      }
    }
    // Only a slot of the list can be kept: one from the others that waits a frame next
    // joins the list's end.
    r->queued = false;
    if (!ResumeRoutine(*r)) continue;
    if (inList && r->wait == WaitKind::NextFrame) {
      r->queued = true;
      list[kept++] = r;
    } else {
      QueueRoutine(*r);
    }
  }
  // Routines queued meanwhile went to the end of the list, after those kept (in order).
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(n));
  // The kept part is in order already, so the check begins at its last entry and covers only the
  // join and what was added during the walk.
  nextFrameSorted_ = std::is_sorted(list.begin() + static_cast<std::ptrdiff_t>(kept > 0 ? kept - 1 : 0), list.end(), ByStart);
  others.clear();
  // Hands the emptied vector back so that its memory serves the next frame.
  due_ = std::move(others);
}

void Engine::FreeQueued() {
  // Every routine is finished by now; what the lists still hold is theirs to free.
  const auto free = [](RoutineList& list) {
    for (detail::RoutineState* state : list) ReleaseRoutine(state);
    list.clear();
  };
  free(nextFrame_);
  free(endOfFrame_);
  free(polled_);
  free(due_);
  for (TimedHeap* heap : {&gameTimed_, &realTimed_}) {
    for (const TimedEntry& t : *heap) ReleaseRoutine(t.state);
    heap->clear();
  }
  stoppedTimed_ = 0;
}

namespace detail {

// Notes what the routine waits for; putting it on a list is left to QueueRoutine, once the resume
// has returned. The time is fixed here as a point on the clock that belongs to the kind of wait.
void SuspendRoutine(RoutineState& state, WaitKind kind, double seconds) {
  Engine& e = state.owner->engine();
  state.wait = kind;
  if (kind == WaitKind::GameSeconds) state.until = e.gameTime_ + seconds;
  if (kind == WaitKind::RealSeconds) state.until = e.realtimeSinceStartup() + seconds;
}

void SuspendRoutineUntil(RoutineState& state, std::function<bool()> ready) {
  state.wait = WaitKind::Predicate;
  // A routine that waits on conditions again and again keeps one allocated function object and
  // assigns into it.
  if (state.predicate) {
    *state.predicate = std::move(ready);
  } else {
    state.predicate = std::make_unique<std::function<bool()>>(std::move(ready));
  }
}

void SuspendRoutineOnRoutine(RoutineState& state, uint64_t routine_id) {
  // Polled like a predicate. The child has the higher id, so a waiting parent is looked at before
  // it: if the child ends later in the same pass, the parent goes on in the next frame.
  state.wait = WaitKind::Routine;
  state.waitRoutine = routine_id;
}

// Starts the child on the same component as its parent. Returning false lets the parent run on
// without suspending, which happens when the child could not be started or got to its end in its
// first run.
bool NestedRoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState& parent = *h.promise().state;
  started = parent.owner->StartCoroutine(std::move(child));
  if (!started || !parent.owner->engine().IsRoutineRunning(started.id)) return false;  // finished at once
  SuspendRoutineOnRoutine(parent, started.id);
  return true;
}

}  // namespace detail
}  // namespace engine
