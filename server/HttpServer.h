#pragma once

// The local backend served over HTTP, in the protocol of platform/BackendHttpProtocol.h,
// and beside it the web host's files (GET /version2.html, GET /status.html; a query is
// ignored). One thread waits on every connection at once (epoll), so an idle or slow peer
// costs a socket and a few hundred bytes, never a thread; requests read whole go to the
// backend from a few worker threads, none of which waits for a commit, those with bodies
// larger than the game's calls from workers of their own (and those bodies read a piece
// at a time, once their data has come), so that the game's calls never queue behind them. The log line of each
// request is kept and written with the others, once a second or when many wait, and at Stop.
// Beside them the chat service's wire (platform/ChatWire.h): a poll with nothing to hand out
// is held without a thread, woken by the service or answered empty when its hold passes.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ChatWire.h"
#include "server/LocalBackend.h"
#include "server/WebHost.h"

namespace platform {

struct ListenAddress {
  std::string host;  // without brackets; "localhost" becomes 127.0.0.1
  int port = 0;      // 0: any free port

  // host:port, brackets around IPv6 hosts.
  std::string ToString() const;
};

// "127.0.0.1:8421", "[::1]:0", "localhost:8421". Only loopback hosts: the local backend
// signs in anyone who names a device id, so it must not be reachable from elsewhere.
// Throws std::invalid_argument saying what is wrong.
ListenAddress ParseListenAddress(std::string_view text);

// What the server answers to one API request whose body has been read whole: the HTTP
// status, the JSON body, and the outcome for the log line (empty for a success). Checks the
// operation's name and the body before the backend sees either.
struct ApiAnswer {
  int status = 200;
  std::string body;
  std::string outcome;
};
ApiAnswer AnswerApiRequest(LocalBackend& backend, std::string_view operation, std::string_view ticket,
                           std::string_view body);

struct HttpServerLimits {
  // Open at once. Past it a connection that has not had a signed-in call answered is closed
  // to make room (the one idle longest, then the one longest in the middle of a request),
  // before any signed-in player's; only when every one is being answered does a newcomer
  // get 503.
  size_t maxConnections = 4096;
  std::chrono::milliseconds idle{2000};      // a connection waiting for its next request's first byte
  std::chrono::milliseconds head{2000};      // receiving a request's head, from its first byte
  std::chrono::milliseconds request{10000};  // receiving one whole request, from its first byte
  std::chrono::milliseconds reply{10000};    // sending one reply
  // What peers make the server hold at once: bodies being read (with their read buffers),
  // requests parsed and waiting for the backend, replies not yet sent. Past it the newest
  // item larger than `smallBytes` gets 503 with Retry-After. Items whose bodies are no
  // larger than the game's calls send (64 KiB) have a quarter more beyond it, which larger
  // bodies never fill: the game's large replies (title data) and its largest calls. A reply
  // is never refused once its call has run: the room it takes (the largest reply that call
  // gave before) is held, or refused, before the call runs.
  size_t maxBytesInFlight = 256u << 20;
  // What one connection's item (its body, the buffer it is read through, the request parsed,
  // the reply) may hold whatever the budget says. Every call of the game fits in it but a
  // late-game squad's update (60 KiB sent, 300 KiB parsed).
  size_t smallBytes = 32u << 10;
  size_t workers = 4;       // threads answering the calls whose bodies are small
  size_t largeWorkers = 1;  // threads parsing and answering the others, apart
  // How long a chat poll with nothing to hand out is held; kept below `request` and
  // `reply`. A held poll is an open connection like any other, answered when it ends.
  std::chrono::milliseconds chatPollHold{chatwire::kChatPollHoldMs};
};

// What a JSON text holds once parsed into an engine::json::Value, heap blocks included: an
// upper bound, read without parsing. `longestString` gets the length of its longest string.
size_t ParsedJsonBytes(std::string_view text, size_t* longestString = nullptr);

class HttpServer {
 public:
  // `backend` must outlive the server. `web` answers the web host's files; without one a
  // host of its own answers ("ok", versions 0).
  explicit HttpServer(LocalBackend& backend, std::shared_ptr<WebHost> web = nullptr, HttpServerLimits limits = {});
  ~HttpServer();  // stops
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds `host` (a loopback address) and serves on threads of its own; connections are
  // taken as soon as this returns. Port 0 picks a free port. Returns the bound port; throws
  // std::runtime_error when it can't bind or is already running.
  int Start(const std::string& host = "127.0.0.1", int port = 0);
  // Closes every connection and waits for the server's threads. Safe to call twice.
  void Stop();

  bool running() const;
  // Connections being served right now.
  size_t openConnections() const;
  // Bytes held for peers right now, as counted against the budget, and the most held at once
  // since Start.
  size_t bytesInFlight() const;
  size_t bytesInFlightPeak() const;
  int port() const;
  WebHost& webHost();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
