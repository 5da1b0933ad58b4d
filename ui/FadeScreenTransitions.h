#pragma once

#include "core/Singleton.h"

namespace burrow {

// The full-screen fade between views. So far it only knows that a fade was asked for.
class FadeScreenTransitions : public Singleton<FadeScreenTransitions> {
 public:
  int FadesIn = 0;
  void FadeIn() { ++FadesIn; }
};

}  // namespace burrow
