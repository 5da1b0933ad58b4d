#pragma once

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// The start scene's loader: fills the progress bar by a quarter for each of the profile
// snapshot, the title data, the catalog and the connection, at most one a frame in that
// order, logs how long each stage took, and loads the next scene once the snapshot, the
// title data and the catalog are loaded and no account switch is under way. The logo grows
// to 1.2 times its size and fades out over 7 s.
class SplashLoader : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::ui::Image> progressBar;
  engine::Ref<engine::ui::Image> _logoAnimation;
  engine::Ref<engine::ui::Text> _txtVersion;
  int nextScene = 1;  // build index
  static constexpr float kLogoSeconds = 7.0f;
  static constexpr float kLogoScale = 1.2f;

  // Which loads the bar has counted.
  bool connected = false;
  bool title = false;
  bool profile = false;
  bool catalog = false;

  float progress() const { return progress_; }
  bool sceneRequested() const { return sceneRequested_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  enum Stage { kConnected, kSignedIn, kTitleData, kSnapshot, kCatalogs, kStageCount };

  void Check();
  // True the first time `reached` is seen for the stage; logs it with the time it took.
  bool Reached(Stage stage, bool reached);
  void AddQuarter();
  // The next newly finished load, one a frame.
  void CountOneLoad();
  void AnimateLogo();

  bool seen_[kStageCount] = {};
  float progress_ = 0;
  bool sceneRequested_ = false;
  double lastLine_ = 0;  // real time of the last stage logged
  float logoTime_ = 0;
  engine::Vector3 logoScale_{1, 1, 1};
  float logoAlpha_ = 1;
};

}  // namespace burrow
