/*
 * Keeps the iOS store id in a function-local static, built on first use, and assembles the store
 * links; until SetApple_ID runs, the iOS link ends in a bare "id".
 */
#include "core/Const.h"

#include "engine/Application.h"

namespace burrow {
namespace {
std::string& AppleId() {
  static std::string id;
  return id;
}
}  // namespace

const std::string& Const::Apple_ID() { return AppleId(); }
void Const::SetApple_ID(std::string id) { AppleId() = std::move(id); }

std::string Const::Google_ID() { return engine::Application::identifier(); }

std::string Const::RateLinkAndroid() { return "market://details?id=" + Google_ID(); }

std::string Const::RateLinkiOS() { return "itms-apps://itunes.apple.com/app/id" + Apple_ID(); }

}  // namespace burrow
