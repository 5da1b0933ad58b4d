#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

// The counters a bar can show.
enum class ResourcesHUD { SOFT_COINS = 0, HARD_COINS = 1, FOOD = 2, GUNPOWDER = 3, DWELLERS = 4 };

// A bar of the five resource counters, each reading the player's total: the shelter's side bar
// and the pop-ups' header bar are two of them.
class ResourcesDisplayers : public engine::Component {
 public:
  static constexpr size_t kKinds = 5;

  // Set in the scene: each counter's object and its text, by kind; the counters of the
  // capped resources are buttons too (to buy more), the others only read.
  std::array<engine::Ref<engine::GameObject>, kKinds> _displayers;
  // The amount each counter draws (the dwellers' reads its label too); the capped ones
  // also draw "/" and their capacity, and a fill bar.
  std::array<engine::Ref<engine::ui::Text>, kKinds> _texts;
  std::array<engine::Ref<engine::ui::Text>, kKinds> _labels;
  std::array<engine::Ref<engine::ui::Text>, kKinds> _capacities;
  std::array<engine::Ref<engine::ui::Image>, kKinds> _fills;
  std::array<engine::Ref<engine::ui::Button>, kKinds> _buttons;

  // The whole bar on or off.
  void EnableResourcesDisplayer(bool enable);
  // One counter shown or hidden; the count of shown ones follows changes only.
  void ShowDisplayer(bool show, ResourcesHUD kind);
  void ShowDisplayer(bool show, const std::vector<ResourcesHUD>& kinds);
  int VisibleDisplayers() const { return _displayersEnabledCount; }
  int GetEnabledDisplayersCount() const { return _displayersEnabledCount; }
  bool Shown(ResourcesHUD kind) const;
  bool Enabled() const;
  // The dwellers' reading from the player's dwellers; the resources' counters draw themselves.
  void Refresh();

  // The label a counter reads before its amount.
  static const char* Label(ResourcesHUD kind);

 protected:
  // The five counters under this bar, in kind order; `vertical`: one above the other.
  // Money, food and gunpowder are buttons, which the bar's owner binds.
  void Furnish(bool vertical);
  virtual void OnDisplayersCountChanged() {}
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override;

  // Follows each counter's own switch, so a bar switched off as a whole keeps its count.
  int _displayersEnabledCount = 0;

 private:
  void UpdateDisplayersCount();
};

// The pop-ups' bar along the top: its extra layout object stands in while fewer than the
// most counters show.
class ResourcesDisplayerHeader : public ResourcesDisplayers {
 public:
  int _maxDisplayersCount = static_cast<int>(kKinds);
  engine::Ref<engine::GameObject> _auxLayoutObject;

  static ResourcesDisplayerHeader& Build(engine::GameObject& parent, const std::string& name);

 protected:
  void OnDisplayersCountChanged() override;
};

// The shelter's bar down the side.
class ResourcesDisplayerSide : public ResourcesDisplayers {
 public:
  static ResourcesDisplayerSide& Build(engine::GameObject& parent, const std::string& name);
};

}  // namespace burrow
