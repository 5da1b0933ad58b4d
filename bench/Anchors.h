#pragma once

// Reference loops the engine figures are divided by, measured in the same run: a bare
// virtual call over N heap objects and a bare coroutine resume over N coroutines.
//
// Each is measured once per size, on the heap as the process starts (MeasureAnchorsAtStart
// from a benchmark file's static set-up): what earlier benchmarks leave on the heap (the
// engine keeps its slabs) would scatter a later anchor's allocations and slow it.

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

struct AnchorBase {
  virtual ~AnchorBase() = default;
  virtual void Update(float dt) = 0;
};

struct AnchorObject : AnchorBase {
  float accumulated = 0;
  void Update(float dt) override { accumulated += dt; }
};

struct AnchorCoroutine {
  struct promise_type {
    AnchorCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {}
  };
  std::coroutine_handle<promise_type> handle;
};

inline AnchorCoroutine AnchorLoop(float* accumulated) {
  while (true) {
    co_await std::suspend_always{};
    *accumulated += 1;
  }
}

// Best of a few timed rounds of `pass`, in nanoseconds per element.
template <class F>
double BestNsPerElement(size_t elements, F&& pass) {
  using Clock = std::chrono::steady_clock;
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    int passes = 0;
    const auto start = Clock::now();
    auto now = start;
    do {
      pass();
      ++passes;
      now = Clock::now();
    } while (now - start < std::chrono::milliseconds(10));
    const double ns = std::chrono::duration<double, std::nano>(now - start).count();
    best = std::min(best, ns / (static_cast<double>(passes) * static_cast<double>(elements)));
  }
  return best;
}

// One virtual call on each of `n` objects allocated one by one.
inline double VirtualCallNs(size_t n) {
  std::vector<std::unique_ptr<AnchorBase>> objects;
  objects.reserve(n);
  for (size_t i = 0; i < n; ++i) objects.push_back(std::make_unique<AnchorObject>());
  const double ns = BestNsPerElement(n, [&] {
    for (auto& o : objects) o->Update(1.0f / 60);
    benchmark::ClobberMemory();
  });
  return ns;
}

// One resume of each of `n` suspended coroutines.
inline double CoroutineResumeNs(size_t n) {
  std::vector<float> sums(n);
  std::vector<std::coroutine_handle<AnchorCoroutine::promise_type>> handles;
  handles.reserve(n);
  for (size_t i = 0; i < n; ++i) handles.push_back(AnchorLoop(&sums[i]).handle);
  const double ns = BestNsPerElement(n, [&] {
    for (auto h : handles) h.resume();
    benchmark::ClobberMemory();
  });
  for (auto h : handles) h.destroy();
  return ns;
}

enum class AnchorKind { Virtual, Resume };

inline std::map<std::pair<AnchorKind, size_t>, double>& MeasuredAnchors() {
  static std::map<std::pair<AnchorKind, size_t>, double> measured;
  return measured;
}

// The anchor of `kind` over `n`, measured now when not measured yet.
inline double AnchorNs(AnchorKind kind, size_t n) {
  auto& measured = MeasuredAnchors();
  const auto key = std::make_pair(kind, n);
  if (const auto it = measured.find(key); it != measured.end()) return it->second;
  const double ns = kind == AnchorKind::Virtual ? VirtualCallNs(n) : CoroutineResumeNs(n);
  measured.emplace(key, ns);
  return ns;
}

inline bool MeasureAnchorsAtStart(AnchorKind kind, std::initializer_list<size_t> sizes) {
  for (const size_t n : sizes) AnchorNs(kind, n);
  return true;
}

}  // namespace bench
