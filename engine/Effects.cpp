/*
 * Refills the outlined list from the active hierarchy, holding references instead of raw pointers.
 */
#include "engine/Effects.h"

namespace engine {

void OutlineEffect::RefreshRenderers() {
  outlined_.clear();
  std::vector<Transform*> found;
  transform().GetActiveTransformsInChildren(found);
  for (Transform* t : found) outlined_.push_back(t->gameObject().ref());
}

}  // namespace engine
