// zhuyin-check on large tables, as a process, beside `iconv -f BIG5 -t UTF-8` decoding the same
// file in the same run: the bundled table 1,155 times (52 MB, short lines, every line's reading
// a repeat after the first copy), and 50 MB on one line. Each figure is the wall time of one
// run of the command, output to /dev/null, with its peak resident memory; a summary gives the
// checker's time against iconv's and its memory against the file's size.
//   checker_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run {
  double seconds;
  double residentBytes;
};

// Runs `argv` with its output to /dev/null; its wall time and peak resident memory.
Run RunCommand(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  // Spawned, not forked, so that its peak memory is its own and not the benchmark's.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot run %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    std::fprintf(stderr, "%s failed (status %d)\n", args[0].c_str(), status);
    std::exit(1);
  }
  return {seconds, usage.ru_maxrss * 1024.0};
}

std::string Path(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/zl-checker-bench-" + std::to_string(getpid()) +
         "-" + name;
}

std::uintmax_t FileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return static_cast<std::uintmax_t>(in.tellg());
}

// The tables as files; their content is not kept.
struct Tables {
  std::string repeated, oneLine;
  double repeatedSize = 0, oneLineSize = 0;
  Tables() {
    repeated = Path("repeated.txt");
    oneLine = Path("one-line.txt");
    // Written by a child of its own, so that the benchmark stays small: a command it spawns
    // starts from the benchmark's memory, which its peak would count.
    const pid_t writer = fork();
    if (writer == 0) {
      Write();
      _exit(0);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::exit(1);
    repeatedSize = static_cast<double>(FileSize(repeated));
    oneLineSize = static_cast<double>(FileSize(oneLine));
  }
  void Write() const {
    std::ifstream in(ZL_BUNDLED_TABLE, std::ios::binary);
    const std::string bundled{std::istreambuf_iterator<char>(in), {}};
    if (bundled.empty()) {
      std::fprintf(stderr, "cannot read %s\n", ZL_BUNDLED_TABLE);
      std::exit(1);
    }
    std::string table;
    for (int i = 0; i < 1155; ++i)
      table += bundled;
    std::ofstream(repeated, std::ios::binary).write(table.data(), table.size());
    // One reading and 50 MB of its characters, in Big5: the bundled table's characters after
    // their "=", without line ends.
    std::string characters;
    for (std::size_t at = 0; at < bundled.size();) {
      const std::size_t eq = bundled.find('=', at), end = bundled.find("\r\n", at);
      characters += bundled.substr(eq + 1, end - eq - 1);
      at = end + 2;
    }
    std::string line = "\xA3\x74\xA3\xBB="; // ㄅㄚ=
    while (line.size() < 50000000)
      line += characters;
    std::ofstream(oneLine, std::ios::binary).write(line.data(), line.size());
  }
  ~Tables() {
    std::remove(repeated.c_str());
    std::remove(oneLine.c_str());
  }
};

Tables& TheTables() {
  static Tables tables;
  return tables;
}

std::map<std::string, std::vector<Run>> runs;

void Measure(benchmark::State& state, const std::string& name,
             const std::vector<std::string>& command, double size) {
  for (auto _ : state) {
    const Run run = RunCommand(command);
    state.SetIterationTime(run.seconds);
    state.counters["peak_rss_MiB"] = run.residentBytes / (1 << 20);
    state.counters["rss_per_file_size"] = run.residentBytes / size;
    runs[name].push_back(run);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(size) * state.iterations());
}

void BM_Checker_Repeated52MB(benchmark::State& state) {
  Measure(state, "checker", {ZL_CHECKER, TheTables().repeated}, TheTables().repeatedSize);
}
void BM_Iconv_Repeated52MB(benchmark::State& state) {
  Measure(state, "iconv", {ZL_ICONV, "-f", "BIG5", "-t", "UTF-8", TheTables().repeated},
          TheTables().repeatedSize);
}
void BM_Checker_OneLine50MB(benchmark::State& state) {
  Measure(state, "checker, one line", {ZL_CHECKER, TheTables().oneLine}, TheTables().oneLineSize);
}
BENCHMARK(BM_Checker_Repeated52MB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iconv_Repeated52MB)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checker_OneLine50MB)->UseManualTime()->Unit(benchmark::kMillisecond);

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const auto median = [](const std::string& name, bool memory) {
    std::vector<double> v;
    for (const Run& r : runs[name])
      v.push_back(memory ? r.residentBytes : r.seconds);
    return Median(v);
  };
  if (!runs["checker"].empty() && !runs["iconv"].empty()) {
    std::printf("checker %.3f s, iconv %.3f s on the same 52 MB table: %.2fx iconv's time; "
                "checker peak RSS %.1f MiB\n",
                median("checker", false), median("iconv", false),
                median("checker", false) / median("iconv", false),
                median("checker", true) / (1 << 20));
  }
  if (!runs["checker, one line"].empty())
    std::printf("checker on 50 MB in one line: %.3f s, peak RSS %.2fx the file's size\n",
                median("checker, one line", false),
                median("checker, one line", true) / TheTables().oneLineSize);
  benchmark::Shutdown();
  return 0;
}
