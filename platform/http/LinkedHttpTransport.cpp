// Linked into a test executable that talks HTTP: its clients use the transport linked in
// rather than the module beside the shipped executable.

#include "platform/HttpTransport.h"
#include "platform/http/HttpLibTransport.h"

namespace {

[[maybe_unused]] const bool kLinked = [] {
  platform::HttpTransport::Set(std::shared_ptr<platform::IHttpTransport>(&platform::HttpLibTransport(),
                                                                          [](platform::IHttpTransport*) {}));
  return true;
}();

}  // namespace
