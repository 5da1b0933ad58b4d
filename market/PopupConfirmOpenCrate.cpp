#include "market/PopupConfirmOpenCrate.h"

#include <utility>

#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

void PopupConfirmOpenCrateMaxResourceCapacity::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  GameEvents::OnResourceCapacityNotEnoughForCrateOpening.Add(
      this, [this](std::string image, Resources resource, Callback accept, Callback refuse) {
        Show(image, resource, std::move(accept), std::move(refuse));
      });
}

void PopupConfirmOpenCrateMaxResourceCapacity::OnDestroy() {
  GameEvents::OnResourceCapacityNotEnoughForCrateOpening.RemoveAll(this);
}

bool PopupConfirmOpenCrateMaxResourceCapacity::Shown() const { return _canvas && _canvas->enabled(); }

void PopupConfirmOpenCrateMaxResourceCapacity::Show(const std::string& imageId, Resources resource, Callback accept,
                                                    Callback refuse) {
  _accept = std::move(accept);
  _refuse = std::move(refuse);
  if (auto* image = _imgCrate.get()) {
    if (AssetManager* assets = AssetManager::Instance()) image->sprite = assets->GetLootboxSprite(imageId);
  }
  if (auto* text = _txtMessage.get()) {
    const char* name = resource == Resources::MONEY ? "coins" : resource == Resources::FOOD ? "food" : "gunpowder";
    text->text = std::string("Not all the ") + name + " fits in your storage: the rest will be lost. Open anyway?";
  }
  if (_canvas) _canvas->set_enabled(true);
}

void PopupConfirmOpenCrateMaxResourceCapacity::OpenAnyway() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (auto accept = std::exchange(_accept, nullptr)) accept();
  _refuse = nullptr;
  if (_canvas) _canvas->set_enabled(false);
}

void PopupConfirmOpenCrateMaxResourceCapacity::Cancel() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (auto refuse = std::exchange(_refuse, nullptr)) refuse();
  _accept = nullptr;
  if (_canvas) _canvas->set_enabled(false);
}

}  // namespace burrow
