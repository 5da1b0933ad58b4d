#pragma once

// Helpers of the tests that fetch over the web clients: a callback that records what it got,
// and frames pumped until an answer that comes over a socket arrives.

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "engine/Engine.h"
#include "platform/WebClient.h"

namespace platform {

// What one WebCallback delivered, and how often it was called.
struct WebFetch {
  int calls = 0;
  int status = -1;
  std::string body;
  std::string error;
  WebCallback callback() {
    return [this](int s, std::string b, std::string e) {
      ++calls;
      status = s;
      body = std::move(b);
      error = std::move(e);
    };
  }
};

// Frames run until `done` holds. The replies come over a real socket, so this is the one
// place a test waits for real time: short sleeps, bounded by `limit`.
template <class F>
bool PumpUntil(engine::Engine& engine, F done,
               std::chrono::steady_clock::duration limit = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    engine.Frame();
  }
  return true;
}

}  // namespace platform
