#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "backend/records/GameUiTypes.h"
#include "backend/records/UnitInfoData.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {

struct ZizerizModuleData;

// One squad place on the barracks widget.
class BarrackSquadSlot : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _unitIcon;
  engine::Ref<engine::ui::Image> _lockIcon;
  engine::Color _colorEnable = engine::Color::white();
  engine::Color _colorDisable = engine::Color::white();

  void ShowFull(const engine::ui::SpriteRef& icon, bool isDead);
  void ShowEmpty(const engine::ui::SpriteRef& icon);
  void ShowLock();
};

// The squad's places over the barracks: "[members/capacity]", a full place per member, an
// empty one per open place and a lock beyond the barracks' capacity.
class BarracksSquadHUD : public engine::Component {
 public:
  std::vector<engine::Ref<BarrackSquadSlot>> _slots;
  engine::Ref<engine::ui::Text> _txtAmount;
  engine::ui::SpriteRef _unitAliveIcon;
  engine::ui::SpriteRef _unitDeadIcon;

  // The room's canvas makes a bare widget; the scene lays out its places through this.
  static inline std::function<void(BarracksSquadHUD&)> buildLayout;

  void Init(std::shared_ptr<ZizerizModuleData> barracksData);
  const std::shared_ptr<ZizerizModuleData>& ModuleData() const { return _barracksData; }
  void UpdateInfo();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ScreenChanged(ScreenType screen);
  std::shared_ptr<ZizerizModuleData> _barracksData;
};

// The population counter of the game HUD: owned dwellers over the shelter's capacity.
class SoldiersHUD : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtTeamUnitsAmount;
  engine::Ref<engine::ui::Image> _imgProgressBarFill;
  // Hidden while the intro's show-off battle plays, as the rest of the HUD is.
  engine::Ref<engine::GameObject> _content;
  int _currentAmount = 0;
  int _currentUnitsAtExploringTeam = 0;

  void UpdateInfo();

 protected:
  void Awake() override;
  void Start() override { UpdateInfo(); }
  void OnDestroy() override;
};

// The revive control of a dead squad member. Nothing listens to its request yet.
class ReviveDeadUnitPanel : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> _btnRevive;
  engine::Ref<engine::ui::Text> _txtCost;
  std::string _vfxRevive;  // template path of the effect; none when empty
  engine::Ref<engine::GameObject> _vfxContainer;
  std::shared_ptr<UnitInfoData> _data;
  engine::Ref<engine::GameObject> _currentVFX;

  void ShowDweller(std::shared_ptr<UnitInfoData> dwellerData);
  void Revive();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Initialized();
  void DwellerWasRevived(const std::string& dwellerUID);
  void ShowButton(bool shown);
  void DestroyEffect();
};

}  // namespace burrow
