#pragma once

#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// The point at `t` (0..1) of the cubic Bezier curve through the four control points.
Vector3 CubicBezier(const std::array<Vector3, 4>& control, float t);

// A road along a cubic Bezier curve, drawn as a chain of thin boxes (one child object with a
// renderer per piece) from the first control point to the last. The control points are in
// the object's space. Colour and thickness apply to every piece at once.
class BezierRoad : public Component {
 public:
  static constexpr int kDefaultPieces = 16;

  void SetControlPoints(const std::array<Vector3, 4>& control);
  const std::array<Vector3, 4>& controlPoints() const { return control_; }
  void SetColor(Color color);
  Color color() const { return color_; }
  // Below 0 reads as 0: a road with no width is not drawn.
  void SetThickness(float thickness);
  float thickness() const { return thickness_; }
  // At least 1.
  void SetPieces(int pieces);
  int pieceCount() const { return pieces_; }

  // The boxes as built; empty until the road wakes.
  const std::vector<Ref<GameObject>>& pieces() const { return pieceObjects_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Rebuild();
  void Restyle();

  std::array<Vector3, 4> control_{};
  Color color_{0.8f, 0.75f, 0.6f, 1};
  float thickness_ = 0.06f;
  int pieces_ = kDefaultPieces;
  bool awake_ = false;
  std::vector<Ref<GameObject>> pieceObjects_;
};

}  // namespace engine
