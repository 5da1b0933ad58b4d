/*
 * Turns an Operation record and its parameters into one awaited server call with uniform error
 * handling. Run goes from the client-side refusal through the call and the success test to the
 * effects; whatever throws before the effects meets in a single catch, which feeds the final
 * report and the rethrow. ReplyText finds the wording from the members a record type has, and
 * RunInBatches repeats Run over slices of a long input. The bodies are templates, so they have to
 * be visible wherever they are instantiated.
 */
#pragma once

// The one algorithm of every cloud-function operation, for the operations' own files.

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "backend/gateway/PlayfabUtils.h"
#include "backend/service/BackendServicePlayfab.h"
#include "engine/Log.h"

namespace burrow {

namespace backend_detail {

// The requires tests look for the member, not its content: under Default, a record with an empty
// errorCode returns that empty text and its error is not tried.
template <class R>
std::string ReplyText(const R& record, BackendServicePlayfab::Text which) {
  using Text = BackendServicePlayfab::Text;
  if (which == Text::Default) {
    if constexpr (requires { record.errorCode; }) return record.errorCode;
    if constexpr (requires { record.error; }) return record.error;
    return {};
  }
  if (which == Text::ErrorCode) {
    if constexpr (requires { record.errorCode; }) return record.errorCode;
    return {};
  }
  if constexpr (requires { record.error; }) return record.error;
  return {};
}

// The pointer must not be null, which rethrow_exception doesn't allow; Run calls this once it
// holds a failure.
inline std::string MessageOf(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown error";
  }
}

// Runs an effect of an accepted reply. The server has applied the change already, so a throw
// (a listener, say) is a fault of the client: logged, not reported as a failed call.
template <class F>
void ClientEffect(const std::string& function, F&& effect) {
  try {
    effect();
  } catch (const std::exception& e) {
    engine::Log::Error("BackendServicePlayfab - " + function + " applied on the server; client fault after it. Error: " +
                       e.what());
  } catch (...) {
    engine::Log::Error("BackendServicePlayfab - " + function +
                       " applied on the server; client fault after it. Error: unknown error");
  }
}

template <class R>
void MarkSuccessful(R& record) {
  if constexpr (requires { record.success; }) record.success = true;
}

}  // namespace backend_detail

// An operation's settings with its cloud function, report type and report text; the other
// variants are set on the result.
template <class R>
BackendServicePlayfab::Operation<R> MakeOperation(std::string function, ErrorManager::GameExceptionType type,
                                                  BackendServicePlayfab::Text text = BackendServicePlayfab::Text::Default) {
  BackendServicePlayfab::Operation<R> op;
  op.function = std::move(function);
  op.type = type;
  op.reportText = text;
  return op;
}

// R needs a default value and a success member. An ordinary refusal is reported twice: as
// BACKEND_RESPONSE with the report text, then, because its throw lands in the catch below, as
// BACKEND_ERROR with the thrown text.
template <class R>
engine::Task<R> BackendServicePlayfab::Run(Operation<R> op, Params params) {
  using backend_detail::ReplyText;
  R record{};
  std::exception_ptr failure;
  bool done = false;  // completed without the success effects (tolerated or swallowed)
  try {
    if (op.clientRefusal) {
      if (op.beforeReport) op.beforeReport(op.clientRefusal->origin, op.clientRefusal->text);
      GenerateGameException(op.type, op.clientRefusal->origin, op.clientRefusal->text);
      throw std::runtime_error(op.clientRefusal->text);
    }
    // params is held by value in the coroutine frame, so the pointer to it stays valid while the
    // call is awaited.
    record = co_await PlayfabUtils::ExecuteCloudscript<R>(op.function, params ? &*params : nullptr, nullptr, true);
    // A swallowed call skips onSuccess too, even when the server accepted it.
    if (op.swallow) {
      done = true;
    } else if (!record.success) {
      // The fixed text, when set, is also what the tolerated list is matched against.
      const std::string text = op.fixedReportText ? *op.fixedReportText : ReplyText(record, op.reportText);
      if (op.refusalIsResult) {
        done = true;
      } else if (std::find(op.tolerated.begin(), op.tolerated.end(), text) != op.tolerated.end()) {
        // Still inside the try: a throw from onTolerated fails the operation, unlike one from
        // onSuccess.
        if (op.onTolerated) op.onTolerated(record, text);
        done = true;
      } else {
        if (op.beforeReport) op.beforeReport(Origin::BACKEND_RESPONSE, text);
        GenerateGameException(op.type, Origin::BACKEND_RESPONSE, text);
        std::string thrown = text;
        if (op.fixedThrowText) {
          thrown = *op.fixedThrowText;
        } else if (op.throwText != Text::Default) {
          thrown = ReplyText(record, op.throwText);
        }
        throw std::runtime_error(thrown);
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (op.swallow) co_return R{};
    const std::string message = backend_detail::MessageOf(failure);
    if (op.beforeReport) op.beforeReport(Origin::BACKEND_ERROR, message);
    GenerateGameException(op.type, Origin::BACKEND_ERROR, message);
    std::rethrow_exception(failure);
  }
  if (!done && op.onSuccess) backend_detail::ClientEffect(op.function, [&] { op.onSuccess(record); });
  co_return record;
}

// With count 250 and batchSize 100 the slices are [0,100), [100,200) and [200,250). Each run gets
// its own copy of op, so onSuccess runs per accepted batch; nothing here undoes the batches
// accepted before a refusal.
template <class R>
engine::Task<R> BackendServicePlayfab::RunInBatches(
    Operation<R> op, size_t count, size_t batchSize,
    std::function<engine::json::OrderedValue(size_t begin, size_t end)> params) {
  R last{};
  if (count == 0) {
    backend_detail::MarkSuccessful(last);
    co_return last;
  }
  // A step of zero would never advance the loop, so 0 means one batch with everything.
  if (batchSize == 0) batchSize = count;
  for (size_t begin = 0; begin < count; begin += batchSize) {
    const size_t end = std::min(count, begin + batchSize);
    last = co_await Run<R>(op, params(begin, end));  // a refused batch throws and ends the rest
  }
  co_return last;
}

}  // namespace burrow
