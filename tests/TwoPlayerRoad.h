#pragma once

// Two players through one burrow-backend on loopback: A is the whole client in the test's
// process, on the test's clock; B is the whole client in a child process (burrow_chat_peer),
// in real time, that takes commands and reports what it sees, one line each.

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/signin/MyProfile.h"
#include "engine/Task.h"
#include "social/ChatManager.h"
#include "tests/BackendProcess.h"
#include "tests/PeerProcess.h"
#include "tests/RoadTest.h"

namespace burrow::tests {

template <class Base>
class TwoPlayerRoad : public Base {
 protected:
  void TearDown() override {
    peer_.reset();
    Base::TearDown();
  }

  // burrow-backend on a free port, A signed in with the intro played, and A's chat connected.
  // `backendArgs` go to the backend besides its port and folder.
  bool LaunchA(std::vector<std::string> backendArgs = {}) {
    if (!StartBackend("127.0.0.1:0", std::move(backendArgs))) return false;
    return StartA();
  }
  // A's client (again) on the running backend, until its chat is connected.
  bool StartA() {
    this->initialized_ = 0;
    this->client_ =
        std::make_unique<Client>(ClientOptions{.dataDir = (this->dir_ / "client").string(), .backendUrl = url_}, this->clock_);
    return this->client_->Start() && this->StepUntilReal([this] { return this->initialized_ == 1; }) &&
           this->PlayIntro() && this->StepUntilReal([] { return ChatManager::Instance()->Connected(); });
  }
  bool StartBackend(const std::string& listen, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--listen", listen, "--data-dir", (this->dir_ / "server").string()};
    if (!extra.empty()) backendArgs_ = std::move(extra);
    args.insert(args.end(), backendArgs_.begin(), backendArgs_.end());
    this->process_ = std::make_unique<e2e::BackendProcess>(args);
    if (!this->process_->started()) return false;
    const std::optional<std::string> url = this->process_->ListeningUrl();
    if (!url) return false;
    url_ = *url;
    return true;
  }
  // B in its process, until it reports its chat connected; its player id.
  std::string LaunchB() {
    peer_ = std::make_unique<e2e::PeerProcess>(
        BURROW_CHAT_PEER_EXE,
        std::vector<std::string>{"--backend", url_, "--data-dir", (this->dir_ / "peer").string(), "--log-level", "error"});
    const std::optional<std::string> ready = WaitForPeer("ready ");
    if (!ready || !WaitForPeer("connected")) return {};
    return ready->substr(6);
  }

  // A's frames run (with short real waits: B and the server are in other processes) until
  // B reports a line starting with `prefix`; that line without "peer ". Earlier lines are
  // kept in `seen_`.
  std::optional<std::string> WaitForPeer(const std::string& prefix) {
    std::optional<std::string> found;
    this->StepUntilReal([&] {
      while (const std::optional<std::string> line = peer_->TryReadLine()) {
        if (!line->starts_with("peer ")) continue;
        const std::string report = line->substr(5);
        seen_.push_back(report);
        if (report.starts_with(prefix)) {
          found = report;
          return true;
        }
      }
      return false;
    });
    if (!found) {
      // Which report B gave instead says where it stopped.
      std::string last;
      for (size_t i = seen_.size() > 12 ? seen_.size() - 12 : 0; i < seen_.size(); ++i) last += "\n  " + seen_[i];
      std::cerr << "no report from B starting \"" << prefix << "\"; its last reports:" << last << std::endl;
    }
    return found;
  }
  bool PeerSaw(const std::string& text) const {
    return std::any_of(seen_.begin(), seen_.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }

  // A's frames until its server clock has moved on `seconds`. A's clock is the test's, set
  // again to the server's by each time pull, so it is read rather than counted on.
  bool PassServerSeconds(int seconds) {
    const int64_t until = MyProfile::ServerNow() + seconds * 1000;
    // A loaded machine steps the frames slower than real time: give the frames as long as
    // the time they pass, and more.
    return this->StepUntilReal([until] { return MyProfile::ServerNow() >= until; },
                               std::chrono::seconds(30 + 2 * seconds));
  }
  // A's frames at the real clock's pace, so that its time-outs give the other processes the
  // time they say.
  template <class T>
  std::optional<T> Await(engine::Task<T> task) {
    if (!Finish(task)) return std::nullopt;
    return task.GetResult();
  }
  // The same for an operation without a result: whether it ended, and its failure's words
  // (empty when it succeeded).
  std::optional<std::string> AwaitDone(engine::Task<void> task) {
    if (!Finish(task)) return std::nullopt;
    try {
      task.GetResult();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string();
  }
  template <class T>
  bool Finish(engine::Task<T>& task) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < limit) {
      this->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return task.IsCompleted();
  }

  std::string url_;
  std::unique_ptr<e2e::PeerProcess> peer_;
  std::vector<std::string> seen_;
  std::vector<std::string> backendArgs_;
};

}  // namespace burrow::tests
