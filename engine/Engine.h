#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class InputService;

enum class LoadSceneMode { Single, Additive };

// A loaded scene, or the scene of objects kept across loads (handle -1, build index -1).
struct Scene {
  int handle = 0;
  int buildIndex = -1;
  std::string name;
  bool isValid() const { return handle != 0; }
  friend bool operator==(const Scene&, const Scene&) = default;
};

// Builds the objects of a scene; objects created while it runs belong to the scene, and
// they wake after it returns.
using SceneBuilder = std::function<void(Engine&)>;
// Fills a new object made from a template.
using TemplateBuilder = std::function<void(GameObject&)>;

// The game engine: scene objects and their components, scenes, time, routines, delayed
// calls and the main-thread queue. One engine is current at a time; the frame loop is
// driven from outside (the app at 60 frames per second, tests frame by frame).
class Engine {
 public:
  explicit Engine(std::shared_ptr<IClock> clock = std::make_shared<SystemClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current() {
    if (!current_) NoEngine();
    return *current_;
  }
  static Engine* TryCurrent() { return current_; }

  // ---- frames
  // Runs one frame at the clock's current reading.
  void Frame();
  // With a ManualClock: advances it by `seconds` of real time and runs one frame. A stepped
  // frame is a test's: before and after it, what services on other threads announced has been
  // posted, so a stepped run goes the same way however those threads are scheduled. Frame
  // waits for nothing.
  void Step(double seconds);
  void StepFrames(int frames, double seconds_each);
  // Runs frames at `fps` against the real clock until `seconds` have passed (0: no limit)
  // or quitting is requested. Sleeps between frames; for the app, never for tests.
  void Run(double fps, double seconds);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // The engine is being destroyed: its objects go without the game going on.
  bool shuttingDown() const { return shuttingDown_; }

  // ---- time
  IClock& clock() const { return *clock_; }
  // Inside FixedUpdate: the physics step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void set_fixedDeltaTime(float step) { fixedDeltaTime_ = step > 0.0001f ? step : 0.0001f; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float time() const { return static_cast<float>(gameTime_); }
  double timeAsDouble() const { return gameTime_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double realtimeSinceStartup() const { return clock_->MonotonicSeconds() - startSeconds_; }
  int64_t frameCount() const { return frameCount_; }
  float timeScale() const { return timeScale_; }
  void set_timeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int64_t UtcNowMilliseconds() const { return clock_->UtcMilliseconds(); }

  // ---- input (read at the start of each frame)
  InputService& input() const { return *input_; }

  // ---- objects
  GameObject& CreateObject(std::string name);
  // Destroys at the end of the frame; the object stays reachable until then.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Destroys once `seconds` of game time have passed (at the end of that frame); 0 or less
  // is a plain Destroy. Stands still while game time is stopped.
  void Destroy(GameObject& object, float seconds);
  // Destroys now: hooks run, references read as absent at once.
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  // Keeps a root object (the root of the given one) across single scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // The first active, live object carrying a component of type T, in creation order.
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_) {
      if (o->destroying_ || !o->activeInHierarchy()) continue;
      if (T* t = o->template FindComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& o : objects_) {
      if (o->destroying_ || !o->activeInHierarchy()) continue;
      for (const auto& c : o->components_) {
        if (c->destroying_) continue;
        if (T* t = detail::CastComponent<T>(c.get())) found.push_back(t);
      }
    }
    return found;
  }
  // Those of inactive objects too: everything the loaded scenes hold, shown or not.
  template <class T>
  std::vector<T*> FindObjectsOfTypeAll() const {
    std::vector<T*> found;
    for (const auto& o : objects_) {
      if (o->destroying_) continue;
      for (const auto& c : o->components_) {
        if (c->destroying_) continue;
        if (T* t = detail::CastComponent<T>(c.get())) found.push_back(t);
      }
    }
    return found;
  }
  GameObject* Find(std::string_view name) const;
  size_t objectCount() const;
  // The first active, enabled camera marked as main, in creation order; null when none.
  Camera* mainCamera() const;
  // Moves on whenever a search for a type of component could find more than before: a
  // component added, an object activated, an engine made or gone. A search that found
  // nothing need not be repeated while it stays the same.
  static uint64_t lookupEpoch() { return lookupEpoch_; }
  // Like lookupEpoch but still over activations: a type no object carries, active or not,
  // stays unfound until this moves.
  static uint64_t attachEpoch() { return attachEpoch_; }
  // Whether any live object, active or not, carries a component of type T.
  template <class T>
  bool AnyComponentOfType() const {
    for (const auto& o : objects_) {
      if (!o->destroying_ && o->template FindComponent<T>()) return true;
    }
    return false;
  }

  // ---- templates ("resources")
  void RegisterTemplate(std::string path, TemplateBuilder builder);
  bool HasTemplate(const std::string& path) const { return templates_.count(path) != 0; }
  // The builder registered at `path`, to build on; null when none is.
  const TemplateBuilder* FindTemplate(const std::string& path) const {
    const auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
  }
  // A new object from the template at `path` in the active scene; null (with an error
  // log) when no template has that path.
  GameObject* Instantiate(const std::string& path);
  // A copy of `original` and everything under it, named as it is plus "(Clone)" (the
  // children keep their names), under `parent` (null: a root) in the active scene. Each
  // object keeps its local transform, active state and layer, and gets the copies its
  // components make of themselves (Component::Clone). References to other objects are
  // copied as they are, not moved onto the copies.
  GameObject& Instantiate(const GameObject& original, GameObject* parent);

  // ---- scenes
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  // Loads take effect at the start of the next frame.
  std::shared_ptr<AsyncOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadScene(int buildIndex);
  bool HasScene(std::string_view name) const { return FindSceneDef(name) != nullptr; }
  std::shared_ptr<AsyncOperation> UnloadScene(std::string_view name);
  Scene activeScene() const;
  void SetActiveScene(const Scene& scene);
  const std::vector<Scene>& loadedScenes() const { return loaded_; }
  std::optional<Scene> GetSceneByName(std::string_view name) const;
  bool IsSceneLoaded(int buildIndex) const;
  // Raised after a load has built the scene and woken its objects.
  Event<Scene> sceneLoaded;

  // ---- application state (reported to every active, enabled component)
  void SetApplicationPaused(bool paused);
  void SetApplicationFocused(bool focused);
  bool applicationPaused() const { return paused_; }

  // ---- main thread
  MainThreadQueue& queue() { return *queue_; }
  // The queue itself, for services that post from other threads and may outlive the engine.
  std::shared_ptr<MainThreadQueue> sharedQueue() const { return queue_; }

  // Calls `fn` on the first frame at or after `seconds` of real time from now. For tasks.
  uint64_t AddRealtimeTimer(double seconds, std::function<void()> fn);
  void CancelRealtimeTimer(uint64_t id);
  // Keeps `keep` alive until Release (or the engine goes). For fire-and-forget tasks.
  uint64_t Retain(std::shared_ptr<void> keep);
  void Release(uint64_t id);

  // ---- routines (used by Component)
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(uint64_t id);
  bool IsRoutineRunning(uint64_t id) const { return routines_.count(id) != 0; }
  size_t routineCount() const { return routines_.size(); }

 private:
  friend class Component;
  friend class GameObject;
  friend void detail::SuspendRoutine(detail::RoutineState&, detail::WaitKind, double);
  using RoutineList = std::vector<detail::RoutineState*>;

  struct SceneDef {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
  };
  struct SceneOp {
    bool load;
    int buildIndex;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
  };
  struct Invocation {
    uint64_t id;
    Component* owner;
    std::shared_ptr<detail::LifeToken> life;
    std::string name;
    std::function<void()> fn;
    double due;
    float repeat;
    int64_t requestFrame;
  };
  struct TimedDestroy {
    Ref<GameObject> object;
    double due;
  };
  struct RealtimeTimer {
    uint64_t id;
    double due;
    std::function<void()> fn;
  };
  // A timed wait, in a heap by due time.
  struct TimedEntry {
    double until;
    uint64_t id;
    detail::RoutineState* state;
  };
  using TimedHeap = std::vector<TimedEntry>;

  // Per-frame hooks, as bits of Component::missingHooks_.
  static constexpr uint8_t kFixedUpdateHook = 1;
  static constexpr uint8_t kUpdateHook = 2;
  static constexpr uint8_t kLateUpdateHook = 4;

  // Wake-up, enable and start bookkeeping.
  void OnComponentAttached(Component& c);
  void ActivateHierarchy(GameObject& o);
  void DeactivateHierarchy(GameObject& o);
  void WakeComponent(Component& c);
  void EnableComponent(Component& c);
  // Lists a component not started yet for the next start pass, once.
  void QueueStart(Component& c);
  void DisableComponent(Component& c);
  void DestroyNow(GameObject& o);
  // A component marked destroying: its lists are compacted from its places on.
  void NoteGone(const Component& c);
  void DestroyComponentNow(Component& c);
  void WakeObjectsFrom(size_t first);

  // Frame phases.
  void ApplySceneOps();
  void RunStarts();
  void RunFixedSteps();
  void RunInvocations();
  void RunRealtimeTimers();
  [[noreturn]] static void NoEngine();
  void RunRoutines();
  void RunEndOfFrameRoutines();
  void ResumeDue();
  void QueueRoutine(detail::RoutineState& r);
  void TakeDueTimed(TimedHeap& heap, double now);
  void PurgeTimed(TimedHeap& heap);
  void FreeQueued();
  void FreeStopped(detail::RoutineState* r);
  // The engine lets go of a finished routine's state.
  static void ReleaseRoutine(detail::RoutineState* r);
  static bool TimedLater(const TimedEntry& a, const TimedEntry& b) {
    return a.until != b.until ? a.until > b.until : a.id > b.id;
  }
  void HookMissing(Component& c, uint8_t hook);
  // Started components that may have a per-frame hook, in the order they started. One that
  // is disabled leaves the list at the end of a pass and comes back, in its place, when
  // enabled: a hidden scene costs its frames nothing.
  struct HookList {
    explicit HookList(uint8_t h) : hook(h) {}
    uint8_t hook;
    std::vector<Component*> live;
    std::vector<Component*> returning;  // enabled again, merged at the next pass
    bool running = false;
    bool anyDisabled = false;  // the running pass met a disabled one
    size_t at = 0;   // the one being called, while running
    size_t end = 0;  // one past the last this pass calls
  };
  template <class Call>
  void RunHook(HookList& list, const char* name, Call call);
  void ReturnToHookLists(Component& c);
  // False when the routine ended (its state is gone); else it waits as r.wait says.
  bool ResumeRoutine(detail::RoutineState& r);
  // After a resume: ends the routine if it finished or was stopped (false), else true.
  bool Resumed(detail::RoutineState& r);
  void FinishRoutine(uint64_t id);
  void ProcessPendingDestroys();
  void RunTimedDestroys();
  GameObject& CloneHierarchy(const GameObject& original, GameObject* parent, std::string name);
  void Compact();

  // Calls a hook; an exception is logged and the frame goes on.
  template <class F>
  void Guard(Component& c, const char* hook, F&& f);

  const SceneDef* FindSceneDef(int buildIndex) const;
  const SceneDef* FindSceneDef(std::string_view name) const;
  void LoadSceneNow(const SceneDef& def, LoadSceneMode mode);
  void UnloadSceneNow(int handle);

  static inline Engine* current_ = nullptr;
  static inline uint64_t lookupEpoch_ = 0;
  static inline uint64_t attachEpoch_ = 0;
  std::shared_ptr<IClock> clock_;
  std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();
  std::unique_ptr<InputService> input_;
  Engine* previous_ = nullptr;

  double startSeconds_ = 0;
  double lastFrameSeconds_ = 0;
  double gameTime_ = 0;
  double unscaledTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
  double fixedAccumulator_ = 0;
  bool inFixedStep_ = false;
  int64_t frameCount_ = 0;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  bool shuttingDown_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  uint64_t nextObjectOrder_ = 0;
  std::vector<Camera*> cameras_;  // live or being destroyed, in creation order of their objects
  std::vector<Component*> behaviours_;  // every component, in order of addition
  HookList fixedUpdaters_{kFixedUpdateHook};
  HookList updaters_{kUpdateHook};
  HookList lateUpdaters_{kLateUpdateHook};
  uint8_t missingHooks_ = 0;  // hooks some listed component was found not to have
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;  // RunStarts' working list, kept for its storage
  std::vector<Ref<Component>> pendingComponentDestroys_;
  std::vector<GameObject*> pendingObjects_;  // asked to be destroyed at the frame's end
  bool pendingDestroys_ = false;
  bool needsCompact_ = false;
  // What the next compaction has to take out, so that it reads only from there on: the
  // least list places and creation order marked gone, and the live objects that lost a
  // component.
  static constexpr uint32_t kNoneGone = UINT32_MAX;
  uint32_t nextAttachSeq_ = 0;
  uint32_t nextStartSeq_ = 0;
  uint32_t goneAttach_ = kNoneGone;
  uint32_t goneStart_ = kNoneGone;
  uint64_t goneOrder_ = UINT64_MAX;
  std::vector<GameObject*> lostComponents_;
  int buildingScene_ = 0;  // handle of the scene a builder is filling, or 0
  int deferWake_ = 0;      // objects wake once the scene or template is built

  std::map<std::string, TemplateBuilder> templates_;
  std::vector<SceneDef> sceneDefs_;
  std::vector<Scene> loaded_;
  int activeHandle_ = 0;
  int nextSceneHandle_ = 1;
  std::vector<SceneOp> sceneOps_;

  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, detail::RoutineState*> routines_;
  // Suspended routines by what they wait for; each is on exactly one list.
  RoutineList nextFrame_;
  bool nextFrameSorted_ = true;  // in start order
  // ResumeDue is walking nextFrame_: places behind the walk may hold finished states.
  bool walkingNextFrame_ = false;
  size_t nextFrameCarried_ = 0;  // those queued before this frame began, the rest started since
  RoutineList endOfFrame_;
  RoutineList polled_;  // predicates and other routines, checked in turn
  TimedHeap gameTimed_;
  TimedHeap realTimed_;
  size_t stoppedTimed_ = 0;        // stopped routines still in the timed heaps
  RoutineList due_;                // a pass's working list, kept for its storage
  std::vector<TimedEntry> early_;  // due timed waits asked for this frame
  std::vector<Invocation> invocations_;
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<RealtimeTimer> timers_;
  std::unordered_map<uint64_t, std::shared_ptr<void>> retained_;
};

// Frame and clock readings of the current engine.
struct Time {
  static float deltaTime() { return Engine::Current().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
  static float time() { return Engine::Current().time(); }
  static float unscaledTime() { return Engine::Current().unscaledTime(); }
  static float realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtimeSinceStartup()); }
  static double realtimeSinceStartupAsDouble() { return Engine::Current().realtimeSinceStartup(); }
  static int64_t frameCount() { return Engine::Current().frameCount(); }
  static float timeScale() { return Engine::Current().timeScale(); }
  static void set_timeScale(float scale) { Engine::Current().set_timeScale(scale); }
  static int64_t UtcNowMilliseconds() { return Engine::Current().UtcNowMilliseconds(); }
};

// Scene facade of the current engine.
struct SceneManager {
  static std::shared_ptr<AsyncOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single) {
    return Engine::Current().LoadScene(buildIndex, mode);
  }
  static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single) {
    return Engine::Current().LoadScene(name, mode);
  }
  static std::shared_ptr<AsyncOperation> UnloadScene(std::string_view name) {
    return Engine::Current().UnloadScene(name);
  }
  static Scene GetActiveScene() { return Engine::Current().activeScene(); }
};

template <class T>
T* FindObjectOfType() {
  return Engine::Current().FindObjectOfType<T>();
}
inline void Destroy(GameObject& o) { o.engine().Destroy(o); }
inline void Destroy(Component& c) { c.engine().Destroy(c); }
inline void Destroy(GameObject& o, float seconds) { o.engine().Destroy(o, seconds); }
inline void DestroyImmediate(GameObject& o) { o.engine().DestroyImmediate(o); }
inline void DontDestroyOnLoad(GameObject& o) { o.engine().DontDestroyOnLoad(o); }

}  // namespace engine
