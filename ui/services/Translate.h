#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Task.h"

namespace burrow {

// Machine translation of a short text through a public web endpoint, over the web client.
// No state beyond its settings; nothing in the game calls it yet.
class Translate {
 public:
  Translate() = delete;

  // The endpoint's base address ("https://host/"), before "translate_a/single". No default:
  // without one every call fails.
  static inline std::string endpoint;
  // The most bytes a compressed reply may inflate to: the web client's reply limit.
  static const size_t kMaxInflatedBytes;

  // The translation of `sourceText` from `sourceLang` into `targetLang` (codes as the
  // endpoint knows them): the first translated segment. Fails with a clear message.
  static engine::Task<std::string> TranslateGoogle(std::string targetLang, std::string sourceText,
                                                   std::string sourceLang);

  // ---- the steps, on their own
  // Runs of periods not at the end and not before whitespace and a capital, and runs of
  // commas not at the end and not before whitespace, become one space each.
  static std::string CleanText(std::string_view text);
  // The request's address for `endpoint`; every query value escaped.
  static std::string RequestUrl(std::string_view base, std::string_view targetLang, std::string_view cleanedText,
                                std::string_view sourceLang);
  // A gzip body (it starts 0x1F 0x8B) inflated, any other as it came. Throws
  // std::runtime_error for a broken one or one that inflates past `limit` bytes.
  static std::string Inflate(std::string body, size_t limit = kMaxInflatedBytes);
  // The first translated segment of a reply: [[["text", ...], ...], ...]. Throws
  // std::runtime_error for anything else.
  static std::string FirstSegment(std::string_view text);
};

}  // namespace burrow
