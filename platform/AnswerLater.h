#pragma once

#include <functional>
#include <utility>

#include "engine/Engine.h"

namespace platform {

// Runs `fn` on the main thread later, like a platform's answer; at once when no engine runs.
// For the local stand-ins of platform services.
inline void AnswerLater(std::function<void()> fn) {
  if (engine::Engine* e = engine::Engine::TryCurrent()) {
    e->queue().Post(std::move(fn));
  } else {
    fn();
  }
}

}  // namespace platform
