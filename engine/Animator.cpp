/*
 * Picks the state to play from named bools. SetBool only records the new value and raises flags;
 * Update reads them once a frame, asks the controller to choose and moves through Enter, which
 * tells the listeners. A finished action is sent through the stop state first. Play and
 * SetController set the state at once, without waiting for Update.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

void Missing(const GameObject& object, std::string_view name) {
  Log::Warning("Animator on '" + object.name() + "': parameter '" + std::string(name) + "' does not exist.");
}

}  // namespace

// A name missing from the map counts as false. The result points into states, so it lives no
// longer than the controller.
const AnimatorState* AnimatorController::Choose(const std::map<std::string, bool, std::less<>>& bools) const {
  if (states.empty()) return nullptr;
  for (const AnimatorState& state : states) {
    if (state.when.empty()) continue;  // only the fallback
    const bool holds = std::all_of(state.when.begin(), state.when.end(), [&](const std::string& name) {
      const auto it = bools.find(name);
      return it != bools.end() && it->second;
    });
    if (holds) return &state;
  }
  return &states.front();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  runtimeAnimatorController = std::move(controller);
  state_.clear();
  stateIsAction_ = false;
  stopLeft_ = 0;
  settled_ = false;
  if (!runtimeAnimatorController) return;
  // try_emplace leaves a bool that is already declared alone, so its current value takes part in
  // the first choice.
  for (const std::string& name : runtimeAnimatorController->parameters) bools_.try_emplace(name, false);
  if (const AnimatorState* first = runtimeAnimatorController->Choose(bools_)) {
    // Set directly, not through Enter, so taking a controller raises no OnStateExit.
    state_ = first->name;
    stateIsAction_ = first->action;
  }
}

void Animator::SetBool(std::string_view name, bool value) {
  const auto it = bools_.find(name);
  if (it == bools_.end()) {
    Missing(gameObject(), name);
    return;
  }
  // An action whose bool falls before the animator took its state still ends through the
  // stop state, so the game hears of its end.
  if (it->second && !value && runtimeAnimatorController) {
    for (const AnimatorState& state : runtimeAnimatorController->states) {
      if (state.action && std::find(state.when.begin(), state.when.end(), name) != state.when.end()) actionEnded_ = true;
    }
  }
  if (it->second != value) dirty_ = true;
  it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  const auto it = bools_.find(name);
  if (it == bools_.end()) {
    Missing(gameObject(), name);
    return false;
  }
  return it->second;
}

void Animator::Play(std::string_view state) {
  // Entered as a non-action, so leaving it later needs no stop state. Marking it settled for this
  // controller keeps Update from replacing it until a bool changes or the controller is swapped.
  Enter(std::string(state), false);
  dirty_ = false;
  actionEnded_ = false;
  stopLeft_ = 0;
  settled_ = true;
  settledFor_ = runtimeAnimatorController.get();
}

void Animator::SetTrigger(std::string_view name) {
  const auto it = triggers_.find(name);
  if (it == triggers_.end()) {
    triggers_.emplace(std::string(name), 1);
  } else {
    ++it->second;
  }
}

int Animator::TriggerCount(std::string_view name) const {
  const auto it = triggers_.find(name);
  return it == triggers_.end() ? 0 : it->second;
}

void Animator::Enter(const std::string& state, bool action) {
  if (state == state_) return;
  // A copy, since state_ is overwritten before the handlers run; they already see the new state as
  // current.
  const std::string left = state_;
  state_ = state;
  stateIsAction_ = action;
  if (!left.empty()) OnStateExit.Invoke(*this, left);
}

// States change on the frame after the bools: a frame's writes are read together.
void Animator::Update() {
  const AnimatorController* controller = runtimeAnimatorController.get();
  if (!controller || controller->states.empty()) return;
  if (!state_.empty() && state_ == controller->stopState && stopLeft_ > 0) {
    stopLeft_ -= engine().deltaTime();
    // Flags stay raised during the wait, so bools written meanwhile are read together when it
    // ends.
    if (stopLeft_ > 0) return;
  }
  if (settled_ && !dirty_ && !actionEnded_ && settledFor_ == controller) return;
  settled_ = false;
  dirty_ = false;
  // Flags are cleared before any handler runs, so a bool changed inside OnStateExit is seen next
  // frame.
  const bool ended = std::exchange(actionEnded_, false);
  const AnimatorState* chosen = controller->Choose(bools_);
  if (!chosen) return;
  // The second case catches an action that rose and fell between two frames and so was never
  // entered.
  const bool leavesAction = stateIsAction_ ? chosen->name != state_ : ended && state_ != controller->stopState;
  if (leavesAction) {
    // The floor keeps the wait above 0 even for a zero stopDuration, so the stop state lasts until
    // game time advances.
    stopLeft_ = std::max(controller->stopDuration, 1e-6f);
    Enter(controller->stopState, false);
    return;
  }
  if (chosen->name != state_) Enter(chosen->name, chosen->action);
  // An exit handler may have swapped the controller, and with it the chosen state.
  if (runtimeAnimatorController.get() != controller) return;
  settled_ = state_ == chosen->name;
  settledFor_ = controller;
}

}  // namespace engine
