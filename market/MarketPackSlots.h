#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace burrow {

class SlotMarketExchangePack;

// The store's money, food and gunpowder packs, so far a screen of their own that a counter
// opens on its resource: one slot per pack of the title data, made once the game is up.
class MarketPackSlots : public engine::Component {
 public:
  enum class Section { SC = 0, FOOD = 1, GUNPOWDER = 2 };
  static constexpr size_t kSections = 3;

  // Set in the scene: the title, each section's list and the template of its slots (whose
  // object carries that section's pack slot), the close button.
  engine::Ref<engine::ui::Text> _txtTitle;
  std::array<engine::Ref<engine::GameObject>, kSections> _lists;
  std::array<std::string, kSections> _slotTemplates;
  engine::Ref<engine::ui::Button> _btnClose;

  // Makes the slots; later calls do nothing.
  void Init();
  // Shows the section of a pack focus; any other focus is another part of the market's.
  void Open(MarketFocusType focus);
  void Close();
  bool Shown() const;
  std::optional<Section> ShownSection() const { return Shown() ? shown_ : std::nullopt; }
  const std::vector<engine::Ref<SlotMarketExchangePack>>& Slots(Section section) const {
    return slots_[static_cast<size_t>(section)];
  }
  static std::optional<Section> SectionOf(MarketFocusType focus);
  static std::string SectionTitle(Section section);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void MakeSection(Section section);
  engine::Ref<engine::ui::Canvas> _canvas;
  bool _initialized = false;
  std::optional<Section> shown_;
  std::array<std::vector<engine::Ref<SlotMarketExchangePack>>, kSections> slots_;
};

}  // namespace burrow
