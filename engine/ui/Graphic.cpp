/*
 * Yields a label's readable text, stripping tags only when richText is on.
 */
#include "engine/ui/Graphic.h"

#include <array>

namespace engine::ui {

std::string Text::plainText() const { return richText ? StripRichText(text) : text; }

}  // namespace engine::ui
