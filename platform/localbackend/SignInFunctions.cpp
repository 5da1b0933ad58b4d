/*
 * Gives the sign-in registration call an empty body, so the backend passed in stays unchanged.
 */
#include "platform/localbackend/GameFunctions.h"
#include "platform/localbackend/LocalBackend.h"

namespace platform {

void RegisterSignInFunctions(LocalBackend&) {}

}  // namespace platform
