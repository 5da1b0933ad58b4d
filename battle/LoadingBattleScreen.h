#pragma once

#include <memory>
#include <string>

#include "backend/records/PointLocationData.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace burrow {

struct GlobalLocationData;

// The screen over the additive load of a battle scene or of a location's map. A battle hears
// it is ready one second of game time after its scene came up.
class LoadingBattleScreen : public engine::Component {
 public:
  static inline engine::Event<std::string> OnSetCurrentLocation;
  static constexpr const char* kInternalViewScene = "InternalView";

  engine::Ref<engine::ui::Image> _imgProgressBarFill;
  engine::Ref<engine::ui::Image> _imgBattlePreview;
  engine::Ref<engine::ui::Text> _txtMessage;
  // Under the preview: the location's name, which reads where the picture has no art.
  engine::Ref<engine::ui::Text> _txtPreviewName;
  engine::Ref<engine::ui::Canvas> _canvas;
  GlobalLocationData* _currentLocation = nullptr;

  bool Shown() const { return _canvas && _canvas->enabled(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowLoading();
  void GoToBattle(PointLocationData& point);
  void EnterGlobalLocation(std::string uid);
  void SetCurrentLocation(std::string uid);
  void Show(bool shown);
  engine::Routine LoadBattle(PointLocationData* point);
  engine::Routine LoadInternalView();
};

// Game-scene content that hides while a battle is on.
class ContentToHideAtBattle : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _contentToHide;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HideContent(PointLocationData&) { Set(false); }
  void ShowContent(PointLocationData&, bool) { Set(true); }
  void Set(bool shown) {
    if (engine::GameObject* content = _contentToHide.get()) content->SetActive(shown);
  }
};

}  // namespace burrow
