#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
namespace ui {
class Button;
class Canvas;
}  // namespace ui
}  // namespace engine

namespace burrow {

class PvpPlayerDataDisplay;

// The pop-up announcing a new set of opponents, one row each; OK goes to the PvP screen.
class PvpNewOpponentsNotificationUI : public engine::Component {
 public:
  // Lays the pop-up out on a copy of its template as that copy wakes; the template carries it.
  using Build = std::function<void(PvpNewOpponentsNotificationUI&)>;
  Build _build;

  // Set in the scene (or by _build).
  engine::Ref<engine::GameObject> _content;
  // A new row under the rows' container.
  std::function<PvpPlayerDataDisplay&(engine::GameObject& parent)> _opponentInformationPrefab;
  engine::Ref<engine::GameObject> _opponentsDisplayContent;
  engine::Ref<engine::ui::Button> _okButton, _historyButton, _closeButton;
  engine::Ref<engine::ui::Canvas> _canvas;
  std::vector<engine::Ref<PvpPlayerDataDisplay>> _opponentsDisplayPool;

  // The pop-up's scale-in; unset: the canvas is just enabled.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animateOpen;

  void Setup(std::vector<pvp::PvpPlayerData>& opponents);
  // Not over the open PvP screen.
  void Open();
  void Close();
  bool IsShown() const;

  std::unique_ptr<engine::Component> Clone() const override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Ok();
  void History();
  void CloseClicked();
  std::vector<std::pair<engine::Ref<engine::ui::Button>, uint64_t>> _listeners;
};

}  // namespace burrow
