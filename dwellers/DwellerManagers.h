#pragma once

// The dwellers' managers in one include, for the files that use several.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/DwellerTrainingSettingsData.h"
#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "dwellers/DwellersResourceTraining.h"
#include "dwellers/DwellersTrainingManager.h"
#include "dwellers/MoodDwellersManager.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"
