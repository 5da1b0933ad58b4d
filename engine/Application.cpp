/*
 * Holds the one host shared by the process, created on first use, and swaps it on request.
 */
#include "engine/Application.h"

namespace engine {
namespace {
std::shared_ptr<IApplicationHost>& CurrentHost() {
  static std::shared_ptr<IApplicationHost> host = std::make_shared<BasicApplicationHost>();
  return host;
}
}  // namespace

IApplicationHost& Application::Host() { return *CurrentHost(); }

std::shared_ptr<IApplicationHost> Application::SetHost(std::shared_ptr<IApplicationHost> host) {
  auto previous = std::move(CurrentHost());
  // The move above left the slot null; this refills it, so Host() can always dereference.
  CurrentHost() = host ? std::move(host) : std::make_shared<BasicApplicationHost>();
  return previous;
}

}  // namespace engine
