#pragma once

#include <functional>
#include <string>

#include "backend/records/Powerup.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "workshops/powerups/PowerupCrafting.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace burrow {

class PowerupDefinition;

// A power-up tile: its icon on a tinted hexagon, and a button that calls back the owner with
// the tile. Holds no game state; the owner's list pools it (`isActive`).
class PowerupDisplay : public engine::Component {
 public:
  using OnPowerupClicked = std::function<void(PowerupDisplay&)>;

  // ---- set in the scene
  engine::Ref<engine::GameObject> contextMenuPivot;
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Image> powerupImage;
  engine::Ref<engine::ui::Image> hexagonImage;
  // Optional: the kind's name under the icon, empty when the tile shows none.
  engine::Ref<engine::ui::Text> kindNameText;

  // Pool bookkeeping of the owning list.
  bool isActive = true;

  // The player's record the tile stands for (stored and loadout tiles).
  virtual PlayerPowerupData GetPlayerPowerupData() const { return powerupData; }
  virtual void Setup(const Powerup& powerup, OnPowerupClicked onClickCallback);
  // The first form through its virtual slot, then the record.
  virtual void Setup(const Powerup& powerup, const PlayerPowerupData& data, OnPowerupClicked onClickCallback);

  bool HasPowerup() const { return hasPowerup_; }
  // The definition shown; an empty record before any setup.
  const Powerup& GetPowerup() const { return powerup_; }
  engine::GameObject* ContextMenuPivot() const { return contextMenuPivot.get(); }
  void SetOnClickCallback(OnPowerupClicked onClickCallback) { OnButtonClicked = std::move(onClickCallback); }
  // What the button runs.
  void Click();

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Both images in the kind's colours, or white.
  void Tint(bool kindColours);

  Powerup powerup_;
  bool hasPowerup_ = false;
  PlayerPowerupData powerupData;
  OnPowerupClicked OnButtonClicked;
  engine::Color spriteColor_ = engine::Color::white();
  engine::Color backgroundColor_ = engine::Color::white();

 private:
  uint64_t clickListener_ = 0;
};

// A produce button of the supplies workshop.
class PowerupDisplay_Produce : public PowerupDisplay {
 public:
  engine::Ref<engine::GameObject> lockedDisplay;

  using PowerupDisplay::Setup;
  // A locked kind shows its locked display and white images.
  void Setup(const Powerup& powerup, bool isUnlocked, OnPowerupClicked onClickCallback);
  bool IsUnlocked() const { return isUnlocked_; }

 private:
  bool isUnlocked_ = false;
};

// A power-up in production or a research under way: an overlay that uncovers the tile as it
// progresses and the time left. Listens to the queue's head while enabled.
class PowerupDisplay_Queued : public PowerupDisplay {
 public:
  engine::Ref<engine::ui::Image> progressOverlayImage;
  engine::Ref<engine::ui::Text> progressTimeText;

  using PowerupDisplay::Setup;
  void Setup(const Powerup& powerup, const PowerupCrafting& crafting, OnPowerupClicked onClickCallback = {});
  // The entry in production, so that a cancel names it.
  PlayerPowerupData GetPlayerPowerupData() const override { return crafting_.GetPlayerPowerupData(); }
  const PowerupCrafting& Crafting() const { return crafting_; }
  // Shows the same power-up with the same end time.
  bool IsSamePowerup(const Powerup& powerup, const PowerupCrafting& crafting) const;

  float Progress() const { return progress_; }
  // The overlay covers 1 - p of the tile.
  void SetProgress(float p);
  // The queue's head ticked: the tile follows it when it is this entry, over `buildTime`.
  void OnCraftingUpdated(const PowerupCrafting& head);
  // The lab's research, over `labUpgradeTime`.
  void OnUpgradeUpdated(const PowerupCrafting& research);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Follow(const PowerupCrafting& entry, float totalSeconds);

  PowerupCrafting crafting_;
  float progress_ = 0;
};

// A loadout slot: a power-up, an open slot or a locked one.
class PowerupDisplay_Equipped : public PowerupDisplay {
 public:
  enum class State { POWERUP, EMPTY, LOCKED };

  engine::Ref<engine::ui::Text> emptyText;
  engine::Color emptyHexagonColor{0.3f, 0.3f, 0.34f, 1};

  using PowerupDisplay::Setup;
  void Setup(const Powerup& powerup, OnPowerupClicked onClickCallback) override;
  // Without a click the slot can't be pressed.
  void SetupEmpty(OnPowerupClicked onClickCallback);
  void SetupLocked();
  State Shows() const { return state_; }

 private:
  State state_ = State::LOCKED;
};

// A research button of the lab: the kind's level, "MAX" at the top.
class PowerupDisplay_Upgrade : public PowerupDisplay {
 public:
  engine::Ref<engine::GameObject> levelDisplayParent;
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::GameObject> lockedDisplay;

  using PowerupDisplay::Setup;
  void Setup(const Powerup& powerup, OnPowerupClicked onClickCallback) override;
  // Kind colours only when unlocked and the lab's requirement is cleared; white otherwise.
  void Setup(const PowerupDefinition& powerup, OnPowerupClicked onPowerupClicked, bool isUnlocked,
             bool clearedLevelReq);
};

// The texts of a power-up's details; any field may be left unset.
struct PowerupDisplay_Details {
  static constexpr const char* levelFormat = "Level {0}";

  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<PowerupDisplay> powerupDisplay;
  engine::Ref<engine::ui::Text> descriptionText;
  engine::Ref<engine::ui::Text> buildTimeText;
  engine::Ref<engine::ui::Text> gunpowerderCostText;
  engine::Ref<engine::ui::Text> nextLevelText;

  void Setup(const PowerupDefinition& powerup);
  // The research: the next level, the comparison, its time and cost.
  void Setup(const PowerupDefinition& powerup, const PowerupDefinition* upgradedComparison);
  void SetFreeCostText();
};

// The details pop-up of the workshop and of the lab, with its produce or start button.
class PowerupZizerizUIPopup : public engine::Component {
 public:
  using BuyAction = std::function<void(const PowerupDefinition&)>;

  static constexpr const char* defaultFooterText = "Use supplies while attacking to gain advantage.";
  static constexpr const char* unlockAtLevelFormat = "Unlock at Workshop level {0}";
  static constexpr const char* upgradeAtLevelFormat = "Upgrade at Research Lab level {0}";

  // ---- set in the scene
  PowerupDisplay_Details powerupDisplay;
  engine::Ref<engine::ui::Button> fullScreenCancelButton;
  engine::Ref<engine::ui::Text> footerText;
  engine::Ref<engine::ui::Button> buyButton;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;

  // Raised after every close.
  std::function<void()> OnClose;

  // Production and information: without an action, the footer names the workshop level
  // that unlocks the kind.
  void Setup(const PowerupDefinition& powerup, BuyAction onBuyButtonClicked);
  // Research: without an action, the footer names the lab level it needs. Without a supplies
  // lab the pop-up stays closed.
  void Setup(const PowerupDefinition& powerup, const PowerupDefinition* nextLevelPowerup, BuyAction onBuyButtonClicked);
  void OpenPopup();
  void ClosePopup();
  void SetCurrentPowerupDisplayFreeCost() { powerupDisplay.SetFreeCostText(); }

  bool IsOpen() const { return open_; }
  const PowerupDefinition* Shown() const { return powerup; }
  bool HasBuyAction() const { return static_cast<bool>(OnBuyButtonClicked); }
  const std::string& Footer() const;
  void Buy();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(bool shown);

  const PowerupDefinition* powerup = nullptr;
  BuyAction OnBuyButtonClicked;
  bool open_ = false;
  uint64_t cancelListener_ = 0, buyListener_ = 0;
};

// The tiles' context menu; one instance moves to whichever tile it was last set up on, and
// only its own buttons close it.
class PowerupDisplayContextMenu : public engine::Component {
 public:
  using Action = std::function<void()>;

  // ---- set in the scene
  engine::Ref<engine::ui::RectTransform> contextMenuRect;
  engine::Ref<engine::ui::Button> cancelButton, infoButton, addButton, removeButton, speedUpButton;
  engine::Ref<engine::ui::Canvas> canvas;

  // Shown on `parent` (a tile's pivot) with a button for each action given.
  void Setup(engine::GameObject& parent, Action onCancel, Action onInfo, Action onAdd, Action onRemove,
             Action onSpeedUp);
  void Close();
  engine::GameObject* GetAddButton() const;
  bool IsShown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Run(Action& action);

  Action OnCancel, OnInfo, OnAdd, OnRemove, OnSpeedUp;
};

}  // namespace burrow
