/*
 * Runs the client from the command line: bad arguments end with exit code 2, a help request with
 * 0, and otherwise SIGINT and SIGTERM set a flag that the running client is handed.
 */
#include <atomic>
#include <csignal>
#include <iostream>

#include "app/Client.h"

namespace {

std::atomic<bool> g_quit{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the quit flag is set from a signal handler");

// A lock-free atomic store is among the few things a signal handler may do.
extern "C" void OnQuitSignal(int) { g_quit.store(true, std::memory_order_relaxed); }

void InstallQuitHandlers() {
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // A second signal kills at once, in case the orderly stop hangs.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const burrow::ParsedArguments args = burrow::ParseArguments(argc, argv);
  if (!args.ok()) {
    std::cerr << "burrow: " << args.error << "\nTry 'burrow --help'.\n";
    return 2;
  }
  if (args.options.showHelp) {
    std::cout << burrow::UsageText();
    return 0;
  }
  InstallQuitHandlers();
  return burrow::RunClient(args.options, &g_quit);
}
