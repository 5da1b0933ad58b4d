/*
 * Decides which HTTP transport the process uses: one that was set, else the one from a module
 * loaded from beside the executable on first need. Both are kept in one mutex-guarded object, and
 * callers get shared pointers, so a client goes on with the transport it took even after another
 * is set.
 */
#include "platform/HttpTransport.h"

#include <dlfcn.h>

#include <mutex>
#include <stdexcept>

#include "engine/Module.h"

namespace platform {
namespace {

struct Current {
  std::mutex mutex;
  std::shared_ptr<IHttpTransport> set;
  std::shared_ptr<IHttpTransport> loaded;
};

Current& TheCurrent() {
  static Current current;
  return current;
}

}  // namespace

std::string DescribeFailure(const HttpResult& result) {
  switch (result.error) {
    case HttpError::Connection: return "cannot connect";
    case HttpError::Read: return "the connection broke while waiting for the reply";
    case HttpError::Write: return "the connection broke while sending the request";
    case HttpError::TlsConnection: return "the TLS handshake failed";
    case HttpError::TlsLoadingCerts: return "the system's certificates could not be loaded";
    case HttpError::TlsServerVerification: return "the server's certificate could not be verified";
    case HttpError::Canceled: return "the request was cancelled";
    default: return "the request failed (" + result.errorName + ")";
  }
}

const HttpModule* LoadHttpModule(const std::string& path, std::string& error) {
  void* handle = nullptr;
  void* symbol = engine::OpenModule(path, {"HTTP module", "an", kHttpModuleEntry}, handle, error);
  if (!symbol) return nullptr;
  using Entry = const HttpModule* (*)();
  const HttpModule* module = reinterpret_cast<Entry>(symbol)();
  // The abi is compared before the other fields are used, because a module built differently may
  // lay them out differently.
  if (!module || module->abi != kHttpModuleAbi || !module->transport || !module->transport()) {
    error = "the HTTP module '" + path + "' comes from another build of burrow";
    dlclose(handle);
    return nullptr;
  }
  return module;
}

std::shared_ptr<IHttpTransport> HttpTransport::Require() {
  Current& current = TheCurrent();
  std::lock_guard lock(current.mutex);
  if (current.set) return current.set;
  if (current.loaded) return current.loaded;
  std::string error;
  // A failure isn't remembered: the next call tries to load again. The lock is held throughout, so
  // two threads can't both load the module.
  const std::string path = engine::BesideExecutable(kHttpModuleFile, error);
  const HttpModule* module = path.empty() ? nullptr : LoadHttpModule(path, error);
  if (!module) throw std::runtime_error(error);
  // The module is never unloaded, so its transport needs no owner.
  current.loaded = std::shared_ptr<IHttpTransport>(module->transport(), [](IHttpTransport*) {});
  return current.loaded;
}

// With null, the next Require falls back to the loaded module. That one is never returned here, so
// null comes back when nothing had been set.
std::shared_ptr<IHttpTransport> HttpTransport::Set(std::shared_ptr<IHttpTransport> transport) {
  Current& current = TheCurrent();
  std::lock_guard lock(current.mutex);
  auto previous = std::move(current.set);
  current.set = std::move(transport);
  return previous;
}

}  // namespace platform
