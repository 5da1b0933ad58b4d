/*
 * Gives the snapshot registration call an empty body, so the backend passed in stays unchanged.
 */
#include "platform/localbackend/GameFunctions.h"
#include "platform/localbackend/LocalBackend.h"

namespace platform {

void RegisterSnapshotFunctions(LocalBackend&) {}

}  // namespace platform
