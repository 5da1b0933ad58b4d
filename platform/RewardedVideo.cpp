/*
 * Answers adverts with a preset result through AnswerLater and holds the one service that the
 * whole process shares, a local one until another is set.
 */
#include "platform/RewardedVideo.h"

#include <utility>

#include "platform/AnswerLater.h"

namespace platform {
namespace {

std::shared_ptr<IRewardedVideo>& CurrentService() {
  static std::shared_ptr<IRewardedVideo> service = std::make_shared<LocalRewardedVideo>();
  return service;
}

}  // namespace

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "failed";
}

void LocalRewardedVideo::Show(std::function<void(ShowResult)> done) {
  ++shown_;
  const ShowResult result = answer_.value_or(ShowResult::Failed);
  // The closure shares `alive_`, which the destructor sets to false, so an answer due after this
  // object is gone is dropped.
  AnswerLater([alive = alive_, done = std::move(done), result] {
    if (*alive && done) done(result);
  });
}

std::optional<std::optional<ShowResult>> LocalRewardedVideo::ParseAnswer(const std::string& text) {
  // Built in place: GCC's optimiser takes the nested empty optional for an uninitialised one.
  std::optional<std::optional<ShowResult>> answer;
  // The outer optional tells whether the text is known, the inner one the result: "none" gives a
  // set outer with an empty inner, "maybe" an empty outer.
  if (text == "finished") {
    answer.emplace(ShowResult::Finished);
  } else if (text == "skipped") {
    answer.emplace(ShowResult::Skipped);
  } else if (text == "failed") {
    answer.emplace(ShowResult::Failed);
  } else if (text == "none") {
    answer.emplace(std::nullopt);
  }
  return answer;
}

IRewardedVideo& RewardedVideo::Current() { return *CurrentService(); }

std::shared_ptr<IRewardedVideo> RewardedVideo::Set(std::shared_ptr<IRewardedVideo> service) {
  // Moved out first, so the old service outlives the swap and goes to the caller.
  auto previous = std::move(CurrentService());
  CurrentService() = service ? std::move(service) : std::make_shared<LocalRewardedVideo>();
  return previous;
}

}  // namespace platform
