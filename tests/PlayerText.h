#pragma once

// Whether a line painted for the player reads as words or leaks one of the game's own
// names: an object's name, an identifier, a sprite's path, the backend's currency codes.

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace burrow::tests {

inline std::string Lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// What a line is checked against: names it must never be (lower-cased: object names, data
// ids, sprite names) and parts it must never hold (the player's id).
struct InternalNames {
  std::set<std::string> names;
  std::vector<std::string> hidden;
};

// Why `line` is not player text; empty when it is.
inline std::string InternalNameIn(std::string_view line, const InternalNames& internal) {
  const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  const auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
  const auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  for (const std::string& part : internal.hidden) {
    if (!part.empty() && line.find(part) != std::string_view::npos) return "holds '" + part + "'";
  }
  std::string trimmed(line);
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.erase(0, 1);
  if (internal.names.count(Lowered(trimmed))) return "an internal name";
  // Word by word, punctuation around a word left off.
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t end = i;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    std::string word(line.substr(i, end - i));
    i = end;
    while (!word.empty() && !alnum(word.back())) word.pop_back();
    while (!word.empty() && !alnum(word.front())) word.erase(0, 1);
    if (word.empty()) continue;
    const std::string low = Lowered(word);
    for (const char* ext : {".png", ".jpg", ".jpeg", ".psd", ".asset", ".prefab"}) {
      if (low.size() > std::string_view(ext).size() && low.ends_with(ext)) return "a sprite path '" + word + "'";
    }
    for (size_t k = 1; k + 1 < word.size(); ++k) {
      const char c = word[k];
      if (c == '_' && alnum(word[k - 1]) && alnum(word[k + 1])) return "an identifier '" + word + "'";
      if ((c == '/' || c == '\\') && std::isalpha(static_cast<unsigned char>(word[k - 1])) &&
          std::isalpha(static_cast<unsigned char>(word[k + 1]))) {
        return "a sprite path '" + word + "'";
      }
    }
    // camelCase, and capitals run into digits (TURRET0).
    if (lower(word[0])) {
      for (char c : word) {
        if (upper(c)) return "an identifier '" + word + "'";
      }
    }
    bool caps = false, digits = false, small = false;
    for (char c : word) {
      caps = caps || upper(c);
      digits = digits || digit(c);
      small = small || lower(c);
    }
    if (std::isalpha(static_cast<unsigned char>(word[0])) && caps && digits && !small && word.size() > 2) return "an identifier '" + word + "'";
    // The backend's currency codes, and words for money other than the counters' own.
    if (word == "SC" || word == "HC" || low == "coins" || low == "coin") return "a currency code '" + word + "'";
  }
  return {};
}

}  // namespace burrow::tests
