#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// Covers the game scene with a spinning icon and rotating hints until the start-up says it
// is done (GameEvents::OnHideFirstLoading); then it stays hidden.
class FirstLoadingBlocker : public engine::Component {
 public:
  float _rotationSpeed = 180;  // degrees per second
  engine::Ref<engine::ui::Image> _loadingIcon;
  engine::Ref<engine::ui::Text> _txtInfo;
  std::vector<std::string> _informationMessages;
  float _delayBetweenMessages = 4;  // s of game time

  void Hide();
  // Shows the drawn hint and draws the next one; without hints it only spins.
  void ShowMessage();
  bool Shown() const { return _canvas && _canvas->enabled(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int DrawIndex() const;
  engine::Ref<engine::ui::Canvas> _canvas;
  int _index = 0;
};

}  // namespace burrow
