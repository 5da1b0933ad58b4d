#include "core/signin/Catalog.h"

namespace burrow {

// Also runs for a duplicate destroyed on wake, so the start scene waits for a fresh load.
void Catalog::DestroyBehaviour() { loaded = false; }

}  // namespace burrow
