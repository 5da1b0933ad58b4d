// The HTTP module's one entry point, looked up by name when the module is loaded.

#include "platform/HttpTransport.h"
#include "platform/http/HttpLibTransport.h"

namespace {

platform::IHttpTransport* TheTransport() { return &platform::HttpLibTransport(); }

constexpr platform::HttpModule kModule{platform::kHttpModuleAbi, &TheTransport};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::HttpModule* burrow_http_module() {
  return &kModule;
}
