/*
 * Walks the arguments once from left to right, splitting each into a name and a value and passing
 * the pair to the caller's handler. Options before a faulty one have already been applied when the
 * error comes back.
 */
#include "platform/CommandLine.h"

#include <algorithm>
#include <charconv>

namespace platform {

std::string ReadOptions(int argc, const char* const* argv, std::initializer_list<std::string_view> known,
                        bool& showHelp, const OptionHandler& apply) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "--help" || arg == "-h") {
      showHelp = true;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Splits at the first "=", so "--a=b=c" gives "b=c". "--a=" gives an empty value, which is not
    // the same as none.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      return arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                  : "unexpected argument '" + std::string(arg) + "'";
    }
    if (!value) {
      if (i + 1 >= argc) return "option '" + std::string(name) + "' needs a value";
      // Taken whatever it looks like: in "--port --help" the value is "--help".
      value = argv[++i];
    }
    if (std::string error = apply(name, *value); !error.empty()) return error;
  }
  return {};
}

std::optional<int> ParseWholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // An empty text or an overflow sets `ec`, "12x" leaves `ptr` before the end, and "-1" parses but
  // is below 0.
  if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
  return value;
}

}  // namespace platform
