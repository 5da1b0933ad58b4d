/*
 * Fills or blanks one enemy card. SetData keeps a copy of the record and chooses between a single
 * portrait and three layered raid pictures, SetPic can then swap the portrait, and Select raises
 * OnSelect with the stored copy. Widgets that are not assigned are skipped.
 */
#include "battle/screens/EnemyInformation.h"

#include <memory>
#include <tuple>

#include "engine/Sprite.h"

namespace burrow {

namespace {
void Show(const engine::Ref<engine::ui::Image>& image, bool shown) {
  if (engine::ui::Image* i = image.get()) i->gameObject().SetActive(shown);
}
}  // namespace

// Both branches set the portrait and the raid layers, so a card reused for the other kind of enemy
// keeps nothing from before. The health goes unscaled to the fill image; without a value the whole
// bar is hidden.
void EnemyInformation::SetData(const EnemyData& data, std::optional<float> healthPercentRemaining) {
  _data = data;
  if (data.IsPvpEnemy()) {
    Show(_imgPic, false);
    if (const ExplorerTeamUnitsPreviewEquipped* previews = ExplorerTeamUnitsPreviewEquipped::Instance()) {
      std::tie(_headPreview, _armorPreview) = previews->GetEnemyPreview(data);
    }
    Show(pvpHead, true);
    Show(pvpBody, true);
    // A look without a helmet picture hides this layer, so that no blank image covers the head.
    Show(pvpHelm, static_cast<bool>(_armorPreview.HelmetPic));
    if (engine::ui::Image* i = pvpHead.get()) i->sprite = _headPreview.HeadPic;
    if (engine::ui::Image* i = pvpBody.get()) i->sprite = _armorPreview.ArmorPic;
    if (engine::ui::Image* i = pvpHelm.get()) i->sprite = _armorPreview.HelmetPic;
  } else {
    Show(_imgPic, true);
    if (engine::ui::Image* i = _imgPic.get()) {
      i->sprite = std::make_shared<engine::Sprite>(engine::Sprite{data.IconName()});
    }
    Show(pvpHead, false);
    Show(pvpBody, false);
    Show(pvpHelm, false);
  }
  if (engine::ui::Text* t = _txtName.get()) {
    t->text = data.GetNameFromType();
    t->gameObject().SetActive(true);
  }
  Show(_imgBackground, true);
  if (healthPercentRemaining) {
    if (engine::ui::Image* fill = _imgFill.get()) fill->set_fillAmount(*healthPercentRemaining);
  }
  if (engine::GameObject* bar = _hpProgressBar.get()) bar->SetActive(healthPercentRemaining.has_value());
  gameObject().SetActive(true);
}

void EnemyInformation::SetPic(engine::ui::SpriteRef pic) {
  if (engine::ui::Image* i = _imgPic.get()) i->sprite = std::move(pic);
}

// The card's own object stays active and _data keeps the last enemy, so clearing _isSelectable is
// what stops Select from raising that old record.
void EnemyInformation::Hide() {
  for (const auto* image : {&_imgBackground, &_imgPic, &pvpBody, &pvpHead, &pvpHelm}) Show(*image, false);
  if (engine::ui::Text* t = _txtName.get()) t->gameObject().SetActive(false);
  if (engine::GameObject* bar = _hpProgressBar.get()) bar->SetActive(false);
  _isSelectable = false;
}

void EnemyInformation::Select() {
  if (_data && _isSelectable) OnSelect.Invoke(*_data);
}

}  // namespace burrow
