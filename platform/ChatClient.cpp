/*
 * Keeps the process-wide chat client factory and application id in function-local statics, built
 * on first use, and makes clients through that factory.
 */
#include "platform/ChatClient.h"

#include <utility>

namespace platform {
namespace {
ChatClientFactory& Factory() {
  static ChatClientFactory factory;
  return factory;
}
std::string& AppIdSlot() {
  static std::string appId;
  return appId;
}
}  // namespace

std::unique_ptr<IChatClient> ChatClients::Create(IChatListener& listener, ChatTransport transport) {
  if (!Factory()) return nullptr;
  return Factory()(listener, transport);
}

// Returns the factory it replaces, so a caller can put it back later.
ChatClientFactory ChatClients::SetFactory(ChatClientFactory factory) { return std::exchange(Factory(), std::move(factory)); }

const std::string& ChatClients::AppId() { return AppIdSlot(); }

std::string ChatClients::SetAppId(std::string appId) { return std::exchange(AppIdSlot(), std::move(appId)); }

}  // namespace platform
