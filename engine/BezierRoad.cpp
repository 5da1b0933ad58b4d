/*
 * Draws a cubic Bezier curve as a chain of child boxes. Setters store their value at any time, but
 * boxes are built only once the road is awake; Rebuild then matches the number of boxes to the
 * piece count and places each along its stretch, while a colour change only repaints them.
 */
#include "engine/BezierRoad.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Renderer.h"

namespace engine {

Vector3 CubicBezier(const std::array<Vector3, 4>& c, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1 - t;
  // The weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375, 0.125.
  const float a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
  return c[0] * a + c[1] * b + c[2] * d + c[3] * e;
}

void BezierRoad::SetControlPoints(const std::array<Vector3, 4>& control) {
  control_ = control;
  if (awake_) Rebuild();
}

void BezierRoad::SetColor(Color color) {
  color_ = color;
  Restyle();
}

void BezierRoad::SetThickness(float thickness) {
  thickness_ = std::max(0.0f, thickness);
  if (awake_) Rebuild();
}

void BezierRoad::SetPieces(int pieces) {
  pieces_ = std::max(1, pieces);
  if (awake_) Rebuild();
}

void BezierRoad::Awake() {
  awake_ = true;
  Rebuild();
}

// Setters called after this only store their values and create no more pieces.
void BezierRoad::OnDestroy() { awake_ = false; }

void BezierRoad::Rebuild() {
  // One box per piece: built once, then only moved, so a restyle makes no objects.
  while (static_cast<int>(pieceObjects_.size()) > pieces_) {
    if (GameObject* o = pieceObjects_.back().get()) engine().Destroy(*o);
    pieceObjects_.pop_back();
  }
  while (static_cast<int>(pieceObjects_.size()) < pieces_) {
    GameObject& piece = engine().CreateObject("Road Piece");
    piece.SetParent(&gameObject());
    piece.AddComponent<Renderer>();
    pieceObjects_.push_back(piece.ref());
  }
  for (int i = 0; i < pieces_; ++i) {
    GameObject* piece = pieceObjects_[i].get();
    // A piece destroyed elsewhere keeps its slot and is skipped, not replaced.
    if (!piece) continue;
    // Neighbours share an end point, so the chain has no gaps: with 16 pieces the first spans t 0
    // to 0.0625, the second starts at 0.0625.
    const Vector3 from = CubicBezier(control_, static_cast<float>(i) / pieces_);
    const Vector3 to = CubicBezier(control_, static_cast<float>(i + 1) / pieces_);
    const Vector3 along = to - from;
    piece->transform().localPosition = (from + to) * 0.5f;
    // Turns the box's z axis, its long side, along the stretch.
    piece->transform().localRotation = Quaternion::LookRotation(along, {0, 0, -1});
    auto* box = piece->GetComponent<Renderer>();
    box->size = {thickness_, thickness_, along.magnitude()};
    box->color = color_;
    box->isVisible = thickness_ > 0;
  }
}

void BezierRoad::Restyle() {
  for (const auto& ref : pieceObjects_) {
    if (GameObject* piece = ref.get()) piece->GetComponent<Renderer>()->color = color_;
  }
}

}  // namespace engine
