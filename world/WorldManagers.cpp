/*
 * Starts the air drop manager by announcing its name to GameSceneManagers.
 */
#include "world/WorldManagers.h"

#include "player/GameSceneManagers.h"

namespace burrow {

void AirDropManager::Init() { GameSceneManagers::Announce("AirDropManager"); }

}  // namespace burrow
