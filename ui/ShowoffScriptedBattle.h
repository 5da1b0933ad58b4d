#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class CharacterBase;

// The intro's fight, scripted: once the game has started, the staged squad wears its enemies
// down in `_fightSeconds` and wins. It only raises the battle's start and end, so a real
// battle can take its place without the story after it changing.
class ShowoffScriptedBattle : public engine::Component {
 public:
  // Set in the scene.
  std::vector<engine::Ref<CharacterBase>> _squad;
  std::vector<engine::Ref<CharacterBase>> _enemies;
  float _fightSeconds = 2.5f;

  bool Fighting() const { return _started && !_finished; }
  bool Finished() const { return _finished; }

 protected:
  void Update() override;

 private:
  void Begin();
  void Fight();
  void End();

  bool _started = false;
  bool _finished = false;
  float _elapsed = 0;
};

}  // namespace burrow
