#pragma once

// A bare engine for the tutorial tables the screen builders set up: a player in the
// tutorial, the tutorial's current step, and the completions it hears.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "backend/records/FTUEStep.h"
#include "core/GameEvents.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Query.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"

namespace burrow {

class TutorialTableTest : public ::testing::Test {
 protected:
  TutorialTableTest() {
    engine::Log::SetSink([](const engine::LogEntry&) {});
    player_ = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    TutorialState::currentStep = [this] { return current_; };
    GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { ++completions_; });
  }
  ~TutorialTableTest() override {
    GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
    TutorialState::currentStep = nullptr;
    engine::Log::SetSink(nullptr);
  }

  // The tutorial's manager makes `step` current; the completions are counted from here.
  void Announce(FTUEStep step) {
    current_ = step;
    completions_ = 0;
    TutorialState::OnStepApplied.Invoke(step);
  }
  template <class T>
  T& The() {
    T* found = engine_.FindObjectOfType<T>();
    if (!found) throw std::runtime_error("nothing built carries the component looked for");
    return *found;
  }
  static engine::GameObject& Named(engine::GameObject& root, const std::string& name) {
    engine::GameObject* found = engine::ui::FindChild(root, name);
    if (!found) throw std::runtime_error("no object named " + name + " under " + root.name());
    return *found;
  }
  template <class T = engine::ui::Button>
  static T& Control(engine::GameObject& root, const std::string& name) {
    T* found = Named(root, name).GetComponent<T>();
    if (!found) throw std::runtime_error(name + " is not that kind of control");
    return *found;
  }
  // Where an object sits: its parents' names and its own, from the top.
  static std::string Path(const engine::GameObject& o) {
    return o.parent() ? Path(*o.parent()) + "/" + o.name() : o.name();
  }
  // What the hand of `element`'s own listener shows on: the path of the object it stands
  // under while shown, or "hidden".
  static std::string HandOn(const engine::GameObject& element) {
    const auto* listener = element.GetComponent<FTUEElementListener>();
    if (!listener) return "no listener on " + element.name();
    const engine::GameObject* hand = listener->_indicator.get();
    if (!hand) return "no hand";
    // The marker a player sees: a picture of its own that lets the taps through.
    const auto* image = hand->GetComponent<engine::ui::Image>();
    if (!image || image->raycastTarget || image->color.a <= 0) return "no visible marker";
    if (!hand->activeInHierarchy() || !hand->parent()) return "hidden";
    return Path(*hand->parent());
  }

  engine::ScopedPreferenceStore prefs_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  PlayerData* player_ = nullptr;
  FTUEStep current_ = FTUEStep::NONE;
  int completions_ = 0;
};

}  // namespace burrow
