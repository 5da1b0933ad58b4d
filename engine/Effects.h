#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

// A particle effect. Nothing is drawn headless: what the game reads is how often it played
// and whether it is playing.
class ParticleSystem : public Component {
 public:
  void Play() {
    ++plays_;
    playing_ = true;
  }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int PlayCount() const { return plays_; }

 private:
  int plays_ = 0;
  bool playing_ = false;
};

// Outlines the renderers of its object and its children: a refresh takes the active ones
// again (after a model's parts changed), and it is switched on and off as a whole.
class OutlineEffect : public Component {
 public:
  // The active objects under this one (itself included), depth first.
  void RefreshRenderers();
  const std::vector<Ref<GameObject>>& Outlined() const { return outlined_; }
  bool OutlineShown() const { return enabled() && !outlined_.empty(); }

 private:
  std::vector<Ref<GameObject>> outlined_;
};

}  // namespace engine
