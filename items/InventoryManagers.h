#pragma once

#include "core/Singleton.h"
#include "engine/Event.h"

namespace burrow {

// The fragments found so far.
class FragmentsManager : public Singleton<FragmentsManager> {
 public:
  int FragmentsAmount = 0;
  void Init();
  // Stores the amount a battle brought and tells the fragment displays.
  void ProcessUpdate(int fragmentsAmount);
  static inline engine::Event<int> OnFragmentsUpdated;
};

}  // namespace burrow
