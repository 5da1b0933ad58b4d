#include "dwellers/DwellerManagers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "dwellers/DwellersManager.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"

namespace burrow {


}  // namespace burrow
