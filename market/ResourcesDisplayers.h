#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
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
  std::array<engine::Ref<engine::ui::Text>, kKinds> _texts;
  std::array<engine::Ref<engine::ui::Button>, kKinds> _buttons;

  // The whole bar on or off.
  void EnableResourcesDisplayer(bool enable);
  // One counter shown or hidden; the count of shown ones follows changes only.
  void ShowDisplayer(bool show, ResourcesHUD kind);
  void ShowDisplayer(bool show, const std::vector<ResourcesHUD>& kinds);
  int VisibleDisplayers() const { return visible_; }
  bool Shown(ResourcesHUD kind) const;
  bool Enabled() const;
  // The counters' texts from the player's totals.
  void Refresh();

  // The label a counter reads before its amount.
  static const char* Label(ResourcesHUD kind);
  // A bar of the five counters under `parent`, in kind order; `vertical`: one above the other.
  // Money, food and gunpowder are buttons, which the bar's owner binds.
  static ResourcesDisplayers& Build(engine::GameObject& parent, const std::string& name, bool vertical);

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }
  void OnDestroy() override;

 private:
  int visible_ = static_cast<int>(kKinds);
};

}  // namespace burrow
