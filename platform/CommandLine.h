#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Takes one option and its value; answers with what is wrong with the value, or nothing.
using OptionHandler = std::function<std::string(std::string_view name, std::string_view value)>;

// Reads the options of a command line (argv[0] is the program) the way the client and
// burrow-backend both take them: "--help" or "-h" sets `showHelp`; every option of `known`
// takes its value as the next argument or after "="; anything else is an error. Stops at
// the first error and returns it; empty when the whole command line is good.
std::string ReadOptions(int argc, const char* const* argv, std::initializer_list<std::string_view> known,
                        bool& showHelp, const OptionHandler& apply);

// A whole number from 0, the text being nothing but its digits.
std::optional<int> ParseWholeNumber(std::string_view text);

}  // namespace platform
