#pragma once

// The platform's rewarded-video advertisements: initialised once, asked whether an advert is
// ready, and asked to show one, whose result arrives later on the main thread (never inside
// the call). The local implementation shows nothing: its answer is a setting that a test or
// the command line chooses.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// How a shown advert ended.
enum class ShowResult { Failed, Skipped, Finished };

// "failed", "skipped", "finished".
const char* ShowResultName(ShowResult result);

class IRewardedVideo {
 public:
  virtual ~IRewardedVideo() = default;
  // The service's game id and whether it serves test adverts.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool initialized() const = 0;
  // An advert can be shown now.
  virtual bool IsReady() const = 0;
  // Shows the advert; `done` hears how it ended. Only called when IsReady.
  virtual void Show(std::function<void(ShowResult)> done) = 0;
};

// Answers every advert with the chosen result; none chosen means nothing is ready.
class LocalRewardedVideo : public IRewardedVideo {
 public:
  explicit LocalRewardedVideo(std::optional<ShowResult> answer = ShowResult::Finished) : answer_(answer) {}
  ~LocalRewardedVideo() override { *alive_ = false; }

  void Initialize(const std::string& gameId, bool testMode) override {
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    ++initializations_;
  }
  bool initialized() const override { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  int initializations() const { return initializations_; }
  bool IsReady() const override { return initialized_ && answer_.has_value(); }
  void Show(std::function<void(ShowResult)> done) override;

  // What the next adverts answer; none: not ready.
  void SetAnswer(std::optional<ShowResult> answer) { answer_ = answer; }
  int shown() const { return shown_; }

  // "finished", "skipped", "failed" or "none" (not ready); none for any other text.
  static std::optional<std::optional<ShowResult>> ParseAnswer(const std::string& text);

 private:
  std::optional<ShowResult> answer_;
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  int initializations_ = 0;
  int shown_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The service the game uses; a local one answering "finished" until one is set.
class RewardedVideo {
 public:
  static IRewardedVideo& Current();
  // Replaces the service (null restores a fresh local one) and returns the previous one.
  static std::shared_ptr<IRewardedVideo> Set(std::shared_ptr<IRewardedVideo> service);
};

}  // namespace platform
