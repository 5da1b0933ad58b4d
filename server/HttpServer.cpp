#include "server/HttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"
#include "platform/BackendHttpProtocol.h"
#include "server/HttpConnections.h"

namespace platform {
namespace {

// "application/json" or a "+json" type, parameters (charset) aside, in any case.
bool IsJsonMediaType(std::string_view value) {
  std::string type(value.substr(0, value.find(';')));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
  const size_t start = type.find_first_not_of(" \t");
  type = start == std::string::npos ? std::string() : type.substr(start);
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type == "application/json" || (type.starts_with("application/") && type.ends_with("+json"));
}

// Client text as it may appear in a message or log line: short and printable.
std::string Shorten(std::string_view text, size_t max = 80) {
  std::string out(text.substr(0, max));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  }
  if (text.size() > max) out += "...";
  return out;
}

void SendError(httplib::Response& res, int status, BackendErrorCode code, std::string message) {
  res.status = status;
  res.set_content(http::ErrorBody(MakeBackendError(code, std::move(message))), http::kJsonContentType);
}

void SendInvalid(httplib::Response& res, int status, std::string message) {
  SendError(res, status, BackendErrorCode::InvalidParams, std::move(message));
}

void SendTooLarge(httplib::Response& res) {
  SendInvalid(res, 413, "the request body is larger than " + std::to_string(http::kMaxRequestBytes >> 20) + " MiB");
}

HttpConnectionLimits ConnectionLimits(const HttpServerLimits& limits) {
  HttpConnectionLimits out;
  out.maxConnections = limits.maxConnections;
  out.idle = limits.idle;
  out.request = limits.request;
  out.reply = limits.reply;
  // The body's own limit is checked as it is read; this bounds the head and the framing too.
  out.maxRequestBytes = http::kMaxRequestBytes + (1u << 20);
  return out;
}

std::string RefusalBody(size_t maxConnections) {
  return http::ErrorBody(MakeBackendError(BackendErrorCode::ServiceUnavailable,
                                          "the server is serving as many connections as it takes (" +
                                              std::to_string(maxConnections) + "); try again in a moment"));
}

// While no request comes, the events of read-only calls still reach the disk soon.
void StoreWaitingEvents(LocalBackend& backend) {
  try {
    backend.FlushEvents();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Local backend: player events could not be stored: ") + e.what());
  }
}

}  // namespace

ApiAnswer AnswerApiRequest(LocalBackend& backend, std::string_view operation, std::string_view ticket,
                           std::string_view body) {
  const auto invalid = [](int status, std::string message) {
    return ApiAnswer{status, http::ErrorBody(MakeBackendError(BackendErrorCode::InvalidParams, std::move(message))),
                     "InvalidParams"};
  };
  if (!http::IsOperationName(operation)) return invalid(404, "no such operation: '" + Shorten(operation) + "'");
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return invalid(400, "the request body is empty; send the request record as a JSON object");
  }
  const auto request = http::WithinJsonDepth(body)
                           ? engine::json::Value::parse(body, nullptr, /*allow_exceptions=*/false)
                           : engine::json::Value(engine::json::Value::value_t::discarded);
  if (request.is_discarded()) {
    return invalid(400, "the request body is not JSON (or is nested deeper than " +
                            std::to_string(http::kMaxJsonDepth) + " levels)");
  }
  if (!request.is_object()) {
    return invalid(400, std::string("the request body must be a JSON object, not ") + request.type_name());
  }
  const Reply reply = backend.Handle(operation, request, ticket);
  if (reply.error) {
    return ApiAnswer{http::StatusForError(reply.error->code), http::ErrorBody(*reply.error),
                     reply.error->errorName.empty() ? std::to_string(reply.error->code) : reply.error->errorName};
  }
  return ApiAnswer{200, http::DataBody(reply.result), {}};
}

struct HttpServer::Impl {
  Impl(LocalBackend& b, std::shared_ptr<WebHost> w, const HttpServerLimits& limits)
      : backend(b),
        web(w ? std::move(w) : std::make_shared<WebHost>()),
        server(ConnectionLimits(limits), RefusalBody(limits.maxConnections), [&b] { StoreWaitingEvents(b); }) {}

  LocalBackend& backend;
  std::shared_ptr<WebHost> web;
  BoundedHttpServer server;
  std::thread thread;
  std::atomic<bool> serving{false};
  std::atomic<bool> threadDone{false};
  int port = 0;

  // Reads the body as it comes, so that its limit holds however it is framed.
  void AnswerApi(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
    std::string body;
    bool tooLarge = false;
    const bool complete = read([&](const char* data, size_t n) {
      if (body.size() + n > http::kMaxRequestBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, n);
      return true;
    });
    if (!complete || tooLarge) {
      BoundedHttpServer::CloseAfterReply();
      if (tooLarge || res.status == 413) {
        SendTooLarge(res);
      } else {
        SendInvalid(res, 400, "the request body could not be read whole");
      }
      engine::Log::Info("POST " + Shorten(req.path) + " " + std::to_string(res.status) + " InvalidParams");
      return;
    }
    Answer(req, body, res);
  }

  void Answer(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    const auto started = std::chrono::steady_clock::now();
    const std::string operation = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
    // The ticket travels on to the backend and nowhere else.
    ApiAnswer answer = AnswerApiRequest(backend, operation, req.get_header_value(http::kTicketHeader), body);
    res.status = answer.status;
    res.set_content(std::move(answer.body), http::kJsonContentType);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    engine::Log::Info("POST /api/" + Shorten(operation) + " " + std::to_string(res.status) +
                      (answer.outcome.empty() ? "" : " " + answer.outcome) + " (" + std::to_string(ms.count()) +
                      " ms)");
  }

  void AnswerWebFile(const httplib::Request& req, httplib::Response& res) {
    const WebReply reply = web->Answer(req.path);
    res.status = reply.status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(reply.body, reply.contentType);
    engine::Log::Info("GET " + Shorten(req.path) + " " + std::to_string(res.status));
  }

  void Setup() {
    // The library's default adds SO_REUSEPORT, which would let a second process bind our
    // port and take a share of the connections (tickets included).
    server.set_socket_options([](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_payload_max_length(http::kMaxRequestBytes);
    // Before any body is read: a body that can't be taken is not read at all.
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
      const std::string encoding = req.get_header_value("Content-Encoding");
      if (!encoding.empty() && encoding != "identity") {
        BoundedHttpServer::CloseAfterReply();
        SendInvalid(res, 415, "compressed request bodies are not taken (Content-Encoding: " + Shorten(encoding) +
                                  "); send the JSON as it is");
        return httplib::Server::HandlerResponse::Handled;
      }
      // Only JSON is read: a form or a multipart body gets a clear refusal, not a parser's
      // failure.
      if (req.method == "POST" && req.path.starts_with(http::kApiPrefix) &&
          !IsJsonMediaType(req.get_header_value("Content-Type"))) {
        BoundedHttpServer::CloseAfterReply();
        const std::string type = req.get_header_value("Content-Type");
        SendInvalid(res, 415,
                    "request bodies are JSON (Content-Type: application/json); this one is " +
                        (type.empty() ? std::string("of no type") : "'" + Shorten(type) + "'"));
        return httplib::Server::HandlerResponse::Handled;
      }
      if (req.has_header("Content-Length") &&
          req.get_header_value<uint64_t>("Content-Length") > static_cast<uint64_t>(http::kMaxRequestBytes)) {
        BoundedHttpServer::CloseAfterReply();
        SendTooLarge(res);
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Post(R"(/api/([^/]*))",
                [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
                  AnswerApi(req, res, read);
                });

    auto wrongMethod = [](const httplib::Request& req, httplib::Response& res) {
      if (req.path.starts_with(http::kApiPrefix)) {
        res.set_header("Allow", "POST");
        SendInvalid(res, 405, "method " + Shorten(req.method) + " is not allowed here; use POST");
      } else {
        SendInvalid(res, 404, "no such path: '" + Shorten(req.path) + "'");
      }
    };
    for (const char* file : {WebHost::kVersionFile, WebHost::kStatusFile}) {
      server.Get(file, [this](const httplib::Request& req, httplib::Response& res) { AnswerWebFile(req, res); });
    }
    server.Get(".*", wrongMethod);
    server.Put(".*", wrongMethod);
    server.Patch(".*", wrongMethod);
    server.Delete(".*", wrongMethod);
    server.Options(".*", wrongMethod);

    // Statuses the library sets itself (no route, body too large, unreadable request) get a
    // body of the protocol's shape; replies that already have one keep it.
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
          if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
          switch (res.status) {
            case 404: SendInvalid(res, 404, "no such path: '" + Shorten(req.path) + "'"); break;
            case 413: SendTooLarge(res); break;
            case 414: SendInvalid(res, 414, "the request path is too long"); break;
            default:
              SendInvalid(res, res.status, "the request could not be read (HTTP " + std::to_string(res.status) + ")");
          }
          return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
      std::string what = "unknown failure";
      try {
        if (ep) std::rethrow_exception(ep);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      engine::Log::Error("Backend request failed: " + what);
      SendError(res, 500, BackendErrorCode::InternalServerError, "the backend failed to answer");
    });
  }
};

std::string ListenAddress::ToString() const {
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

ListenAddress ParseListenAddress(std::string_view text) {
  const auto bad = [&](const std::string& why) {
    throw std::invalid_argument("bad listen address '" + Shorten(text) + "': " + why);
  };
  std::string_view host;
  std::string_view port;
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      bad("write an IPv6 host as [::1]:PORT");
    }
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) bad("it needs HOST:PORT");
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.find(':') != std::string_view::npos) bad("write an IPv6 host as [::1]:PORT");
  }
  if (host.empty()) bad("the host is missing");
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos ||
      std::stoi(std::string(port)) > 65535) {
    bad("the port must be a number from 0 to 65535");
  }
  if (!http::IsLoopbackHost(host)) {
    bad("only loopback hosts may be used (127.0.0.0/8, ::1, localhost)");
  }
  ListenAddress out;
  out.host = std::string(host);
  for (char& c : out.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (out.host == "localhost") out.host = "127.0.0.1";
  out.port = std::stoi(std::string(port));
  return out;
}

HttpServer::HttpServer(LocalBackend& backend, std::shared_ptr<WebHost> web, HttpServerLimits limits)
    : impl_(std::make_unique<Impl>(backend, std::move(web), limits)) {
  impl_->Setup();
}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Start(const std::string& host, int port) {
  if (impl_->thread.joinable()) throw std::runtime_error("the backend server is already running");
  if (port < 0 || port > 65535) throw std::runtime_error("bad port " + std::to_string(port));
  int bound = -1;
  if (port == 0) {
    bound = impl_->server.bind_to_any_port(host);
  } else if (impl_->server.bind_to_port(host, port)) {
    bound = port;
  }
  if (bound <= 0) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) +
                             " (address in use or not available here)");
  }
  impl_->port = bound;
  impl_->threadDone = false;
  impl_->server.Rearm();
  impl_->thread = std::thread([impl = impl_.get()] {
    impl->server.listen_after_bind();
    impl->threadDone = true;
  });
  // stop() only reaches a server that has begun its loop.
  while (!impl_->server.is_running() && !impl_->threadDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl_->serving = impl_->server.is_running();
  if (!impl_->serving) {
    impl_->thread.join();
    throw std::runtime_error("the backend server on port " + std::to_string(bound) + " stopped at once");
  }
  return bound;
}

void HttpServer::Stop() {
  if (!impl_->thread.joinable()) return;
  impl_->server.CloseConnections();
  impl_->server.stop();
  impl_->thread.join();
  impl_->serving = false;
}

bool HttpServer::running() const { return impl_->serving && !impl_->threadDone; }

int HttpServer::port() const { return impl_->port; }

size_t HttpServer::openConnections() const { return impl_->server.openConnections(); }

WebHost& HttpServer::webHost() { return *impl_->web; }

}  // namespace platform
