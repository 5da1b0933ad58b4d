#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"

namespace burrow {

class ZizerizModule;
struct ZizerizModuleData;

// The timed collecting assistant of the shelter. So far only what an assistant purchase asks
// of it.
class CAssistantsManager : public Singleton<CAssistantsManager> {
 public:
  // Places the assistant in a built room when its bought time runs past the server time and
  // no assistant is active.
  virtual void SpawnAssistant() = 0;
  // Takes the shelter's rooms and slots once they are loaded.
  virtual void Init(const std::vector<ZizerizModule*>& /*modules*/,
                    const std::vector<std::shared_ptr<ZizerizModuleData>>& /*modulesData*/) {}
  // A room holding output asks to be collected; ignored while no assistant is active.
  virtual void AddCollectTask(ZizerizModule* /*module*/) {}
};

}  // namespace burrow
