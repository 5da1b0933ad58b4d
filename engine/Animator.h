#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {

// One state of a controller: it plays while every bool it names is true.
struct AnimatorState {
  std::string name;
  std::vector<std::string> when;
  // An action's state: when one of its bools turns false the animator passes the
  // controller's stop state before it goes on.
  bool action = false;
};

// A set of animation states and the bools that choose among them, shared by the animators
// that play it. Nothing is drawn: the state played is what the game reads.
struct AnimatorController {
  AnimatorController(std::string name = {}, std::vector<std::string> parameters = {},
                     std::vector<AnimatorState> states = {}, float stopDuration = 0)
      : name(std::move(name)),
        parameters(std::move(parameters)),
        states(std::move(states)),
        stopDuration(stopDuration) {}

  std::string name;
  // Declared false on the animators that take the controller.
  std::vector<std::string> parameters;
  // The first state whose bools all hold plays (a state naming none never matches); with
  // none, the first state.
  std::vector<AnimatorState> states;
  // Game seconds spent in the stop state after an action.
  float stopDuration = 0;
  std::string stopState = "Stop";

  // The state the bools choose; null for a controller without states.
  const AnimatorState* Choose(const std::map<std::string, bool, std::less<>>& bools) const;
};

// An object's animation controller, as far as the game drives it: named bool parameters
// that the controller's states read. The parameters are declared by the scene or by the
// controller; setting one the animator does not have writes a warning and changes nothing,
// as the engine does.
class Animator : public Component {
 public:
  // The controller played; may be swapped at run time (SetController also declares its bools).
  std::shared_ptr<const AnimatorController> runtimeAnimatorController;
  bool applyRootMotion = true;

  // Raised with the state's name when the animator leaves a state.
  Event<Animator&, const std::string&> OnStateExit;

  // Takes a controller, declares the bools it reads that are missing, starts in the state
  // they choose.
  void SetController(std::shared_ptr<const AnimatorController> controller);

  // Declares a bool parameter with its starting value (the scene's controller).
  void AddBool(std::string name, bool initial = false) {
    bools_[std::move(name)] = initial;
    dirty_ = true;
  }
  bool HasParameter(std::string_view name) const { return bools_.find(name) != bools_.end(); }

  void SetBool(std::string_view name, bool value);
  // False for a parameter the controller does not have (with the warning).
  bool GetBool(std::string_view name) const;

  // The state playing; empty without a controller with states.
  const std::string& CurrentStateName() const { return state_; }

  // Plays a state by name (battle units do, "Idle", "Walk", "Attack"); it holds until the
  // bools change.
  void Play(std::string_view state);
  // A one-shot parameter ("Revive", "updateWeapon"); nothing is drawn, so what remains is
  // how often each fired.
  void SetTrigger(std::string_view name);
  int TriggerCount(std::string_view name) const;

 protected:
  void Update() override;

 private:
  void Enter(const std::string& state, bool action);

  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, int, std::less<>> triggers_;
  std::string state_;
  bool stateIsAction_ = false;
  bool actionEnded_ = false;  // an action's bool fell since the last frame
  float stopLeft_ = 0;
  // The state is the one the bools choose and none changed since: the frame has nothing to do.
  bool settled_ = false;
  bool dirty_ = false;
  const AnimatorController* settledFor_ = nullptr;
};

}  // namespace engine
