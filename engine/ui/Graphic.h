#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RichText.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine::ui {

// Something drawn: a text or an image.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

// A text label; `text` may hold rich-text tags ("<b>", "<color=#ff0000>", "<size=30>").
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 32;
  // Off for outside words (players' names): their tags are shown as typed.
  bool richText = true;

  // The text as a player reads it: without its tags when they are read.
  std::string plainText() const;
};

using SpriteRef = std::shared_ptr<const Sprite>;

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };

  SpriteRef sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  // A touch counts only where the sprite's alpha is at least this (0: everywhere on the
  // image; above 1: nowhere). A sprite without an alpha mask counts as opaque.
  float alphaHitTestMinimumThreshold = 0;

  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float v) { fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

 private:
  float fillAmount_ = 1;
};

// A picture fetched at run time (an offer's image), stretched over its rectangle; nothing
// drawn while it has none.
class RawImage : public Graphic {
 public:
  TextureRef texture;
};

using engine::IsRichTextTag;
using engine::StripRichText;

}  // namespace engine::ui
