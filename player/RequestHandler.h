#pragma once

#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/Task.h"

namespace burrow {

namespace player_detail {
// A client-side fault of the player data, to the error manager.
inline void Report(ErrorManager::GameExceptionType type, const std::string& message) {
  GameEvents::OnThrowException.Invoke(
      ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, type, message});
}
// The text of a caught failure.
inline std::string MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}
}  // namespace player_detail

// How one request handler of the player data reports and whether the player waits for it.
// Handlers give only the fields they change (designated initializers); the files that build
// them turn off GCC's missing-initializer warning, which counts such fields.
struct RequestOptions {
  std::string text;  // the handler's text: "<text>. Error: <message>"
  ErrorManager::GameExceptionType type = ErrorManager::GameExceptionType::NONE;
  bool showWaiting = true;  // bracket the request with the waiting indicator
  // Where a handler words its failure otherwise: each is given the exception's message.
  std::function<std::string(const std::string&)> logLine;
  std::function<std::string(const std::string&)> reportText;
  bool report = true;  // false: a failure is logged only
  // Told after a failure was logged (and reported): a caller that goes on with more requests.
  std::function<void()> onFailed;
};

// What RunRequest tests of an operation that answers nothing: it went through.
struct Completed {
  bool success = true;
};
inline engine::Task<Completed> AsCompleted(engine::Task<void> operation) {
  co_await operation;
  co_return Completed{};
}

// Stores a total, then raises its changed event at once.
template <class T, class V>
void StoreThenRaise(T& field, V value, engine::Event<>& changed) {
  field = static_cast<T>(value);
  changed.Invoke();
}

// The one pattern of a server request of the player data: the waiting indicator (when the
// player waits), one awaited operation, then `onSuccess(reply)` when the reply succeeded
// (copy the totals with StoreThenRaise, then call the caller's callback) or
// `onRefused(reply)` otherwise. A failed operation (which reported itself already) is logged
// and reported once more with origin CLIENT_LOGIC; it goes no further, so the caller's
// callback is not called. The indicator is hidden whatever happened.
template <class Start, class OnSuccess, class OnRefused>
engine::Task<void> RunRequest(RequestOptions options, Start start, OnSuccess onSuccess, OnRefused onRefused) {
  if (options.showWaiting) GameEvents::OnStartWaiting.Invoke();
  std::string failure;
  bool failed = false;
  try {
    auto reply = co_await start();
    if (reply.success) {
      onSuccess(reply);
    } else {
      onRefused(reply);
    }
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  } catch (...) {
    failed = true;
    failure = "unknown error";
  }
  if (failed) {
    const std::string standard = options.text + ". Error: " + failure;
    engine::Log::Error(options.logLine ? options.logLine(failure) : standard);
    if (options.report) {
      GameEvents::OnThrowException.Invoke(ErrorManager::GameException{
          ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, options.type,
          options.reportText ? options.reportText(failure) : standard});
    }
    if (options.onFailed) options.onFailed();
  }
  if (options.showWaiting) GameEvents::OnEndWaiting.Invoke();
}

template <class Start, class OnSuccess>
engine::Task<void> RunRequest(RequestOptions options, Start start, OnSuccess onSuccess) {
  return RunRequest(std::move(options), std::move(start), std::move(onSuccess), [](const auto&) {});
}

}  // namespace burrow
