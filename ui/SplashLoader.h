#pragma once

#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// The start scene's loader: fills the progress bar by a quarter for each of the profile
// snapshot, the title data, the catalog and the connection the first time it sees each,
// logs how long each stage took, and loads the next scene once the snapshot, the title
// data and the catalog are loaded and no account switch is under way.
class SplashLoader : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::ui::Image> progressBar;
  int nextScene = 1;  // build index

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

  bool seen_[kStageCount] = {};
  float progress_ = 0;
  bool sceneRequested_ = false;
  double lastLine_ = 0;  // real time of the last stage logged
};

}  // namespace burrow
