#include "core/Widget.h"

#include "player/Model.h"
