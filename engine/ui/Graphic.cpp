#include "engine/ui/Graphic.h"

#include <array>

namespace engine::ui {

std::string Text::plainText() const { return StripRichText(text); }

}  // namespace engine::ui
