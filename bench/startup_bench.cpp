// The shipped executable started as a user starts it, measured from outside: the CPU time of
// `burrow --help` and of a headless cold start to "game initialised" (getrusage of the
// child), its resident memory then and the shared libraries it has loaded by then.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bench/Process.h"

namespace {

using bench::Child;
using bench::Spawn;
using bench::WaitForLine;

double CpuMs(const rusage& usage) {
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Min(const std::vector<double>& values) { return values.empty() ? 0 : *std::min_element(values.begin(), values.end()); }

// The CPU time of a run to its end; negative when it could not be started or failed.
double RunToEndMs(const std::vector<std::string>& args) {
  const Child child = Spawn(args, false);
  if (child.pid <= 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child.pid, &status, 0, &usage) != child.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return CpuMs(usage);
}

struct StartFigures {
  double cpuMs = -1;
  double rssMb = 0;
  double libraries = 0;
  double windowLibraries = 0;
};

// A cold start in a fresh data folder up to "game initialised", then killed.
StartFigures ColdStart(const std::filesystem::path& dataDir) {
  StartFigures figures;
  Child child = Spawn({BURROW_EXE, "--data-dir", dataDir.string()}, true);
  if (child.pid <= 0) return figures;
  const bool reached = WaitForLine(child.err, "game initialised", 120);
  if (reached) {
    std::ifstream status("/proc/" + std::to_string(child.pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) figures.rssMb = std::stod(line.substr(6)) / 1024;
    }
    std::ifstream maps("/proc/" + std::to_string(child.pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
      const size_t slash = line.find('/');
      if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) files.insert(line.substr(slash));
    }
    figures.libraries = static_cast<double>(files.size());
    for (const std::string& file : files) {
      for (const char* window : {"libSDL2", "libX11", "libwayland", "libpulse"}) {
        if (file.find(window) != std::string::npos) ++figures.windowLibraries;
      }
    }
  }
  kill(child.pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  close(child.err);
  if (reached) figures.cpuMs = CpuMs(usage);
  return figures;
}

// `burrow --help`; its anchor is /bin/true started the same way.
void BM_HelpCpu(benchmark::State& state) {
  std::vector<double> help, anchor;
  for (auto _ : state) {
    const double t = RunToEndMs({"/bin/true"});
    const double h = RunToEndMs({BURROW_EXE, "--help"});
    if (h < 0 || t < 0) {
      state.SkipWithError("could not run burrow --help");
      return;
    }
    anchor.push_back(t);
    help.push_back(h);
    state.SetIterationTime(h / 1e3);
  }
  state.counters["min_ms"] = Min(help);
  state.counters["median_ms"] = Median(help);
  state.counters["true_median_ms"] = Median(anchor);
}
BENCHMARK(BM_HelpCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// A headless cold start to "game initialised", each in a fresh data folder, beside a
// `--help` of the same run (the anchor: "beyond_help_ms" is the start's own work).
void BM_HeadlessStartCpu(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "burrow-bench-start-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path root = pattern;
  std::vector<double> help, start, rss;
  StartFigures last;
  int run = 0;
  for (auto _ : state) {
    help.push_back(RunToEndMs({BURROW_EXE, "--help"}));
    last = ColdStart(root / std::to_string(run++));
    if (last.cpuMs < 0 || help.back() < 0) {
      state.SkipWithError("the client did not reach \"game initialised\"");
      break;
    }
    start.push_back(last.cpuMs);
    rss.push_back(last.rssMb);
    state.SetIterationTime(last.cpuMs / 1e3);
  }
  std::filesystem::remove_all(root);
  state.counters["min_ms"] = Min(start);
  state.counters["median_ms"] = Median(start);
  state.counters["beyond_help_ms"] = Median(start) - Median(help);
  state.counters["rss_mb"] = Median(rss);
  state.counters["libraries"] = last.libraries;
  state.counters["window_libraries"] = last.windowLibraries;
}
BENCHMARK(BM_HeadlessStartCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
