#pragma once

#include "core/Clock.h"
#include "player/Model.h"
