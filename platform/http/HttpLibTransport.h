#pragma once

// The HTTP transport over the HTTP library: what the HTTP module hands out, and what a test
// executable that links HTTP directly sets.

#include <memory>

#include "platform/HttpTransport.h"

namespace platform {

IHttpTransport& HttpLibTransport();

}  // namespace platform
