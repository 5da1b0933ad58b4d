#pragma once

#include <string>

namespace burrow {

// Versions that tie this build to the server side, and the store links.
struct Const {
  // Configuration generation of the server side: the suffix of title-data keys and catalog
  // names, and the "version" parameter of every cloud-function call.
  static constexpr int backendVersion = 16;
  // The build counts as current while this is at least the minimum Android build announced.
  static constexpr int forceUpdateVersion = 17;
  static constexpr const char* majorVersion = "00";
  static constexpr int minorVersion = 1;

  // "_16".
  static std::string backendVersionSuffix() { return "_" + std::to_string(backendVersion); }

  // The application's id in the iOS store: a build setting.
  static const std::string& Apple_ID();
  static void SetApple_ID(std::string id);

  static std::string Google_ID();
  static std::string RateLinkAndroid();
  static std::string RateLinkiOS();
};

}  // namespace burrow
