#pragma once

#include <string>

#include "app/SpanLayout.h"
#include "core/PopupLayout.h"
#include "engine/ui/Graphic.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "pvp/PvpPoints.h"

// The PvP screens' look: their colours, a player's card row and the points at stake.
namespace burrow::pvp_cards {

inline constexpr engine::Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
inline constexpr engine::Color kCardColor{0.22f, 0.25f, 0.32f, 1};
inline constexpr engine::Color kTitleColor{1, 0.82f, 0.3f, 1};
inline constexpr engine::Color kGoColor{0.3f, 0.6f, 0.32f, 1};
inline constexpr engine::Color kGreyColor{0.35f, 0.35f, 0.38f, 1};
inline constexpr engine::Color kWinColor{0.35f, 0.85f, 0.45f, 1};
inline constexpr engine::Color kLoseColor{0.9f, 0.3f, 0.25f, 1};
inline constexpr engine::Color kCoinColor{0.95f, 0.8f, 0.35f, 1};

// The next row of a top-down list: anchored to its top, `height` tall, `inset` narrower than
// the list, under the rows made before it.
inline engine::GameObject& ListRow(engine::GameObject& list, const std::string& name, float height, float gap,
                                   float inset = 0) {
  const int index = static_cast<int>(list.children().size());
  engine::GameObject& o = layout::Child(list, name);
  engine::ui::RectTransform& rt = layout::Rect(o);
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {-inset, height};
  rt.set_anchoredPosition({0, -static_cast<float>(index) * (height + gap)});
  return o;
}

// The win and loss at stake, side by side.
inline PvpPoints& PointsWidget(engine::GameObject& parent, float from, float to, float bottom, float top) {
  using span_layout::Caption;
  engine::GameObject& o = layout::Span(layout::Child(parent, "VS Points"), from, to, bottom, top);
  auto& points = o.AddComponent<PvpPoints>();
  points._winObject = layout::Span(layout::Child(o, "Win"), 0, 0.49f, 0, 1).ref();
  Caption(*points._winObject, "Caption", "WIN", 0, 0.45f, 0, 1, 22, kWinColor);
  points._txtWin = Caption(*points._winObject, "Value", "", 0.45f, 1, 0, 1, 24, kWinColor).refAs<engine::ui::Text>();
  points._loseObject = layout::Span(layout::Child(o, "Lose"), 0.51f, 1, 0, 1).ref();
  Caption(*points._loseObject, "Caption", "LOSE", 0, 0.5f, 0, 1, 22, kLoseColor);
  points._txtLose = Caption(*points._loseObject, "Value", "", 0.5f, 1, 0, 1, 24, kLoseColor).refAs<engine::ui::Text>();
  return points;
}

// A reward line: its caption and its value on an object of their own, which the card hides.
inline engine::Ref<engine::ui::Text> RewardLine(engine::GameObject& card, const std::string& name,
                                                const std::string& caption, float from, float to, float bottom,
                                                float top, engine::Color color, int size) {
  using span_layout::Caption;
  engine::GameObject& line = layout::Span(layout::Child(card, name), from, to, bottom, top);
  Caption(line, "Caption", caption, 0, 0.45f, 0, 1, size - 4, color);
  return Caption(line, "Value", "", 0.45f, 1, 0, 1, size, color).refAs<engine::ui::Text>();
}

// One row of a player: level, name, squad power, points and the coins a raid takes.
inline PvpPlayerDataDisplay& CardRow(engine::GameObject& parent, const std::string& name, int size) {
  using engine::ui::Text;
  using span_layout::Caption;
  engine::GameObject& o = layout::Span(layout::Child(parent, name), 0, 1, 0, 1);
  auto& card = o.AddComponent<PvpPlayerDataDisplay>();
  card.levelPrefix = "LV ";
  card.pointsSuffix = " pts";
  card._txtLevel = Caption(o, "Level", "", 0.02f, 0.13f, 0, 1, size - 2, kTitleColor).refAs<Text>();
  card._txtName = Caption(o, "Name", "", 0.14f, 0.46f, 0, 1, size).refAs<Text>();
  card._txtSquadPower = Caption(o, "Squad Power", "", 0.46f, 0.6f, 0, 1, size - 2).refAs<Text>();
  card._txtPoints = Caption(o, "Points", "", 0.6f, 0.78f, 0, 1, size).refAs<Text>();
  card._txtCashReward = RewardLine(o, "SC Reward", "SC", 0.78f, 0.99f, 0, 1, kCoinColor, size);
  card._txtFoodReward = RewardLine(o, "Food Reward", "FOOD", 0.78f, 0.99f, 0, 1, kWinColor, size);
  card._txtGoldReward = RewardLine(o, "Gold Reward", "GOLD", 0.78f, 0.99f, 0, 1, kTitleColor, size);
  return card;
}

}  // namespace burrow::pvp_cards
