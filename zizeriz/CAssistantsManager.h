#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Ref.h"

namespace burrow {

class CAssistantController;
class ZizerizModule;
struct ZizerizModuleData;

// The timed collecting assistant of the shelter: spawns its character while the bought time
// runs on the server clock, lets it wander between built rooms and passes it the rooms that
// have something to collect. The character goes when that time is up.
class CAssistantsManager : public Singleton<CAssistantsManager> {
 public:
  static constexpr const char* kDefaultTemplate = "characters/assistant";

  // Keeps the shelter's rooms and slots (same order), then spawns.
  virtual void Init(const std::vector<ZizerizModule*>& tZizerizModulesCache,
                    const std::vector<std::shared_ptr<ZizerizModuleData>>& tZizerizModulesDataCache);
  // Places the assistant in a built room that is not building, when its bought time runs past
  // the server time and no assistant is active.
  virtual void SpawnAssistant();
  // A room with something to collect; ignored while no assistant is active.
  virtual void AddCollectTask(ZizerizModule* tModule);

  ZizerizModule* GetCurrentModule() const;
  // First match; unchanged when the room is not in the list.
  void SetCurrentModuleIndex(const ZizerizModule* tCurrentModule);
  // Sends the assistant to another qualifying room; false (nothing changes) when there is none.
  bool MoveToRandomModule();
  // Whether a room other than the current one could take the assistant.
  bool CanWander() const;

  CAssistantController* ActiveAssistant() const { return _activeAssistant.get(); }
  int CurrentModuleIndex() const { return _currentModuleIndex; }

  // ---- set in the scene
  std::string _assistantTemplate = kDefaultTemplate;
  // The server's time in milliseconds; the running service's clock when unset.
  std::function<int64_t()> _serverClock;

 protected:
  void Awake() override;
  void Update() override;

 private:
  int64_t ServerNow() const;
  static bool TimeLeft(int64_t now);
  // The indices of the built rooms that are not building, `except` left out.
  std::vector<int> QualifyingIndices(int except) const;
  void RemoveAssistant();

  engine::Ref<CAssistantController> _activeAssistant;
  int _currentModuleIndex = 0;
  std::vector<ZizerizModule*> _zizerizModulesCache;
  std::vector<std::shared_ptr<ZizerizModuleData>> _zizerizModulesDataCache;
};

}  // namespace burrow
