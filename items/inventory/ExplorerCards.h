#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/UnitInfoData.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class PlayerData;

// The head and armour sprites the explorer cards show.
class ExplorerTeamUnitsPreviewEquipped : public engine::Component {
 public:
  struct HeadPreview {
    int hairColor = 0;
    int skinColor = 0;
    int headType = 0;
    engine::ui::SpriteRef HeadPic;
  };
  struct EquipPreview {
    std::shared_ptr<ItemData> Item;
    engine::ui::SpriteRef HelmetPic;
    engine::ui::SpriteRef ArmorPic;
  };
  static ExplorerTeamUnitsPreviewEquipped* Instance() { return _instance.get(); }

  std::vector<HeadPreview> _heads;
  EquipPreview _defaultArmor;

  // The first head, and the worn outfit's helmet and torso (the default armour without one).
  std::pair<HeadPreview, EquipPreview> GetPreview(const UnitInfoData& dweller) const;
  // The same for a PvP opponent's unit, from its armour's catalog id.
  template <class Enemy>
  std::pair<HeadPreview, EquipPreview> GetEnemyPreview(const Enemy& enemy) const {
    return GetPreviewOfCatalogArmor(enemy.PvpArmorId());
  }
  std::pair<HeadPreview, EquipPreview> GetPreviewOfCatalogArmor(const std::string& armorId) const;

 protected:
  void Awake() override { _instance = refAs<ExplorerTeamUnitsPreviewEquipped>(); }

 private:
  static inline engine::Ref<ExplorerTeamUnitsPreviewEquipped> _instance;
};

// One card of the squad: a member with health and durability, an open place, or a place a
// higher barracks level opens.
class ExplorerInformation : public engine::Component {
 public:
  static inline engine::Event<UnitInfoData&> OnSelect;
  static inline engine::Event<UnitInfoData&> OnSelectAtPreBattle;

  engine::Ref<engine::ui::Image> _imgSelection;
  engine::Ref<engine::ui::Image> _imgExplorer;
  engine::Ref<engine::ui::Image> _imgLocked;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Color _colorAlive = engine::Color::white();
  engine::Color _colorDead = engine::Color::white();
  engine::Ref<engine::ui::Text> _txtLocked;
  engine::Ref<engine::GameObject> _hpBar;
  engine::Ref<engine::ui::Image> _imgHPFill;
  engine::Color _colorHPHigh = engine::Color::white();
  engine::Color _colorHPMiddle = engine::Color::white();
  engine::Color _colorHPLow = engine::Color::white();
  float _middleHPValue = 0.5f;
  float _lowHPValue = 0.25f;
  engine::Ref<engine::GameObject> _alertNonEquipped;
  engine::Ref<engine::ui::Button> _btnSelection;
  engine::Ref<engine::ui::Image> _imgDead;
  engine::Ref<engine::GameObject> _pivotIndicator;
  engine::Ref<engine::ui::Image> _fadeDurabilityBackground;
  engine::Color _colorDurabilityGood = engine::Color::white();
  engine::Color _colorDurabilityEmpty = engine::Color::white();
  engine::Ref<engine::GameObject> _weaponDurability;
  engine::Ref<engine::GameObject> _clothDurability;
  engine::Ref<engine::ui::Text> _txtWeaponDurabiity;
  engine::Ref<engine::ui::Text> _txtClothDurabiity;
  engine::Ref<engine::ui::Image> _imgIconWeaponDurability;
  engine::Ref<engine::ui::Image> _imgIconClothDurability;
  std::vector<engine::Ref<engine::ui::Image>> _weaponDurabilitySlots;
  std::vector<engine::Ref<engine::ui::Image>> _clothDurabilitySlots;
  engine::Ref<engine::ui::Image> _weaponDurabilityBackground;
  engine::Ref<engine::ui::Image> _clothDurabilityBackground;
  engine::Ref<engine::ui::Image> _weaponIcon;
  engine::Ref<engine::ui::Image> _clothIcon;
  engine::Color _durabilitySlotColorFull = engine::Color::white();
  engine::Color _durabilitySlotColorEmpty = engine::Color::white();
  engine::Ref<engine::ui::Image> _imgTorso;
  engine::Ref<engine::ui::Image> _imgHead;
  engine::Ref<engine::ui::Image> _imgHelmet;
  bool _isSelectable = true;
  bool _isPreBattle = false;
  bool _canUpdateHealth = true;

  const std::shared_ptr<UnitInfoData>& Data() const { return _infoData; }
  // health -1: the dweller's own, followed every frame; else frozen at that value.
  void SetExplorer(std::shared_ptr<UnitInfoData> info, bool isPreBattle, float health = -1);
  // An open place; like a locked one it shows no dweller and forgets the one it showed.
  void ShowEmpty();
  // index: the barracks level that opens the place; -1 keeps the text.
  void ShowLocked(int index);
  void Hide(bool isPreBattle);
  void Select();
  void MarkAsSelected();
  void Deselect();
  void EnableSelection();
  void DisableSelection();
  bool IsAvailable() const;
  // A hint shown on the card until the first-equipment guidance is over.
  void AddIndicator(engine::GameObject& indicator);
  bool HasIndicator() const { return static_cast<bool>(_indicator); }

  // The health fill for a ratio; 0 for a dweller without a maximum.
  static float HealthRatio(float health, int maxHealth);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void DrawHealth(float ratio);
  void DrawDurabilityPreviewAndAlert();
  void DrawDurability(const std::string& instanceId, const engine::Ref<engine::ui::Text>& number,
                      const engine::Ref<engine::ui::Image>& icon, const std::vector<engine::Ref<engine::ui::Image>>& pips,
                      const engine::Ref<engine::ui::Image>& background);
  void ShowPlace();
  void ItemChanged(const std::string& dwellerUID, const std::string&, const ItemData&);
  void CheckIndicator();

  std::shared_ptr<UnitInfoData> _infoData;
  engine::Ref<engine::GameObject> _indicator;
};

// The squad's row of cards on the inventory screen.
class ExploringTeamInformation : public engine::Component {
 public:
  std::vector<engine::Ref<ExplorerInformation>> _explorers;
  engine::Ref<engine::GameObject> _equipmentWarningPanel;
  engine::Ref<engine::ui::Text> _txtWarningMessage;

  void Refresh();
  void Show();
  void Hide();
  void Select(int index);
  void MarkAsSelected(int index);
  std::shared_ptr<UnitInfoData> GetExplorerData(int index) const;
  int GetIndex(const UnitInfoData& dweller) const;
  bool IsHidden() const { return _isHidden; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ExplorerSelection(UnitInfoData& dweller);
  void CheckEquipmentWarning();
  std::shared_ptr<UnitInfoData> _currentExplorer;
  bool _isHidden = true;
};

// A row of cards, shared by the squad's row and a room's row.
using CardRow = std::vector<engine::Ref<ExplorerInformation>>;
// Marks the card of the dweller `uid` as selected and deselects the others; the selected
// card's dweller, or null when no card shows it.
std::shared_ptr<UnitInfoData> SelectCardOf(const CardRow& cards, const std::string& uid);
// Marks the card at `index` as selected and deselects the others; that card's dweller, or null.
std::shared_ptr<UnitInfoData> MarkCardAt(const CardRow& cards, int index);
// The dweller of the card at `index`; null outside the row or on an empty card.
std::shared_ptr<UnitInfoData> CardDataAt(const CardRow& cards, int index);
// The index of the dweller's card; 0 when no card shows it.
int CardIndexOf(const CardRow& cards, const std::string& uid);

}  // namespace burrow
