/*
 * Sends a text to a web translation endpoint and takes the first translated segment out of the
 * JSON reply. TranslateGoogle runs the steps in order: CleanText, RequestUrl, the GET through the
 * current web client, Inflate, then FirstSegment. Failures are thrown as std::runtime_error with a
 * message starting "translation: ", and inside the coroutine they reach the caller through the
 * task. The only setting is the static endpoint, which has to be filled before a call.
 */
#include "ui/services/Translate.h"

#include <zlib.h>

#include <stdexcept>
#include <utility>

#include "engine/Json.h"
#include "engine/Unicode.h"
#include "platform/WebClient.h"

namespace burrow {
namespace {

// The standard library's regular expressions know no \p{Lu}: ICU's do.
constexpr const char* kCleanPattern = R"([.]+(?!$|\s+\p{Lu})|[,]+(?!$|\s+))";
// Inflate unpacks in pieces of this size, so at most one such piece is produced beyond the limit
// before the reply is refused.
constexpr size_t kInflateBlock = 4096;

// Built once, on the first request. Offering gzip here is what makes the Inflate step necessary.
const platform::WebHeaders& RequestHeaders() {
  static const platform::WebHeaders headers = {
      {"user-agent",
       "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_6_8) AppleWebKit/537.13+ (KHTML, like Gecko) Version/5.1.7 "
       "Safari/534.57.2"},
      {"accept-charset", "ISO-8859-1,utf-8;q=0.7,*;q=0.3"},
      {"accept-language", "en-US,en;q=0.8"},
      {"accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
      {"accept-encoding", "gzip,deflate"},
  };
  return headers;
}

// Carries the callback's three arguments through one completion source. TranslateGoogle judges
// failure by error alone, which is also filled for an error status such as 500.
struct WebAnswer {
  int status = 0;
  std::string body;
  std::string error;
};

}  // namespace

const size_t Translate::kMaxInflatedBytes = platform::HttpWebClientOptions{}.maxReplyBytes;

std::string Translate::CleanText(std::string_view text) {
  std::string error;
  // The pattern backtracks: in "so... Then" the whole run stands before a space and a capital and
  // can't match, but its first two periods can. They become one space and the result is "so .
  // Then".
  std::optional<std::string> cleaned = engine::unicode::ReplaceAll(kCleanPattern, text, " ", error);
  if (!cleaned) throw std::runtime_error("translation: clean-up failed: " + error);
  return std::move(*cleaned);
}

std::string Translate::RequestUrl(std::string_view base, std::string_view targetLang, std::string_view cleanedText,
                                  std::string_view sourceLang) {
  std::string url(base);
  // A base with or without its final slash gives the same address.
  if (!url.empty() && !url.ends_with('/')) url += '/';
  return url + "translate_a/single?client=gtx&sl=" + platform::EscapeQueryValue(sourceLang) +
         "&tl=" + platform::EscapeQueryValue(targetLang) + "&dt=t&q=" + platform::EscapeQueryValue(cleanedText);
}

std::string Translate::Inflate(std::string body, size_t limit) {
  // Anything too short or without the gzip mark is returned untouched, and the limit is not
  // applied to it.
  if (body.size() < 2 || static_cast<unsigned char>(body[0]) != 0x1F || static_cast<unsigned char>(body[1]) != 0x8B) {
    return body;
  }
  z_stream stream{};
  // Adding 16 to the window bits tells zlib to expect a gzip header and trailer instead of its own
  // format.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("translation: cannot start inflating");
  stream.next_in = reinterpret_cast<Bytef*>(body.data());
  stream.avail_in = static_cast<uInt>(body.size());
  std::string out;
  char block[kInflateBlock];
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(block);
    stream.avail_out = sizeof block;
    // When the input runs out before the end of the stream, zlib can make no progress and returns
    // Z_BUF_ERROR. That ends the loop for a cut-off body, reported as "truncated".
    result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) {
      const std::string why = stream.msg ? stream.msg : (result == Z_BUF_ERROR ? "truncated" : "broken");
      inflateEnd(&stream);
      throw std::runtime_error("translation: the compressed reply is " + why);
    }
    const size_t produced = sizeof block - stream.avail_out;
    // Tested before appending, so out never grows past the limit. With 5000 bytes and a limit of
    // 4999, the first block adds 4096, the second holds 904, and 5000 > 4999 throws.
    if (out.size() + produced > limit) {
      inflateEnd(&stream);
      throw std::runtime_error("translation: the compressed reply inflates past " + std::to_string(limit) + " bytes");
    }
    out.append(block, produced);
  }
  inflateEnd(&stream);
  return out;
}

std::string Translate::FirstSegment(std::string_view text) {
  engine::json::Value reply;
  try {
    reply = engine::json::ParseValue(text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("translation: the reply is not JSON: ") + e.what());
  }
  const engine::json::Value* level = &reply;
  // Steps down to reply[0][0][0]. The names only tell the message which level was wrong, and the
  // emptiness test must come before the [0] below it.
  for (const char* name : {"reply", "segment list", "segment"}) {
    if (!level->is_array() || level->empty()) {
      throw std::runtime_error(std::string("translation: the ") + name + " is not a non-empty array");
    }
    level = &(*level)[0];
  }
  if (!level->is_string()) throw std::runtime_error("translation: the first segment's translation is not a text");
  return level->get<std::string>();
}

// The texts are taken by value because a coroutine can outlive its caller's arguments once it
// suspends.
engine::Task<std::string> Translate::TranslateGoogle(std::string targetLang, std::string sourceText,
                                                     std::string sourceLang) {
  if (endpoint.empty()) throw std::runtime_error("translation: no endpoint address is set");
  platform::IWebClient* web = platform::WebClient::Current();
  if (!web) throw std::runtime_error("translation: no web client");
  const std::string url = RequestUrl(endpoint, targetLang, CleanText(sourceText), sourceLang);
  engine::TaskCompletionSource<WebAnswer> reply;
  // The callback keeps its own copy of the completion source, which completes the same task that
  // is awaited below.
  web->Get(url, RequestHeaders(), [reply](int status, std::string body, std::string error) {
    reply.TrySetResult(WebAnswer{status, std::move(body), std::move(error)});
  });
  WebAnswer answer = co_await reply.task();
  if (!answer.error.empty()) throw std::runtime_error("translation: " + answer.error);
  co_return FirstSegment(Inflate(std::move(answer.body)));
}

}  // namespace burrow
