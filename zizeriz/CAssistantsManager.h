#pragma once

#include "core/Singleton.h"

namespace burrow {

// The timed collecting assistant of the shelter. So far only what an assistant purchase asks
// of it.
class CAssistantsManager : public Singleton<CAssistantsManager> {
 public:
  // Places the assistant in a built room when its bought time runs past the server time and
  // no assistant is active.
  virtual void SpawnAssistant() = 0;
};

}  // namespace burrow
