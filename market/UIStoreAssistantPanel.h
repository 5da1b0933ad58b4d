#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace burrow {

// One offer's buy button of the store's assistant panel, with the two texts of its row.
class UIStoreAssistantButton : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _timeText;   // "Buy for" or "Expand for" the offer's days
  engine::Ref<engine::ui::Text> _priceText;  // the offer's HC price

  void SetButton(int aID, int aPrice);
  // The click: plays the button sound, then buys (without waiting for the server) or, short
  // of HC, raises the not-enough event.
  void ButtonPressed();

  int ButtonID() const { return _buttonID; }
  int Price() const { return _price; }

 protected:
  void Start() override;

 private:
  int _buttonID = 0;
  int _price = 0;
};

// The market's assistant time: one row per store offer of the title data and the time left
// while the assistant works. The scene holds at most one.
class UIStoreAssistantPanel : public engine::Component {
 public:
  // The panel of the scene; null when there is none.
  static UIStoreAssistantPanel* Instance();

  // ---- set in the scene
  std::vector<engine::Ref<UIStoreAssistantButton>> _buyButtons;
  std::vector<engine::Ref<engine::ui::Text>> _timeTexts;
  std::vector<engine::Ref<engine::ui::Text>> _priceTexts;
  engine::Ref<engine::ui::Text> _timeLeftText;
  engine::Ref<engine::GameObject> _timeLeftContainer;
  // The template of one offer's row (an object with a UIStoreAssistantButton) and where rows
  // go (unset: beside the panel, under its parent): the panel grows or trims its rows to the
  // title data's offers.
  std::string _rowTemplate;
  engine::Ref<engine::GameObject> _rowsParent;
  // The server's time in milliseconds; unset: the profile service's clock.
  std::function<int64_t()> _serverClock;

  void Init();
  // Lays the offers out and picks the Buy or Expand state, countdown shown or hidden.
  virtual void UpdatePanelUI();

  // "DD:HH:MM:SS" of a span in milliseconds; the days take as many digits as they need.
  static std::string FormatTimeLeft(int64_t ms);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Makes the rows as many as the offers: new ones from the template, extra ones removed.
  void MatchRows(size_t offers);
  void DropRow(size_t index);

  static inline engine::Ref<UIStoreAssistantPanel> _instance;
};

}  // namespace burrow
