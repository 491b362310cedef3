#include "BenchmarkDefaults.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace rz::bench {

benchmark::internal::Benchmark *withSpread(benchmark::internal::Benchmark *benchmark)
{
    return benchmark
        ->ComputeStatistics(
            "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics(
            "max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
}

int runInterleaved(int argc, char **argv, int repetitions)
{
    std::vector<std::string> texts(argv, argv + argc);
    // The prefix match accepts the flag with any value. One hit drops all three defaults, so
    // interleaving and aggregate-only output must then be asked for too.
    const bool repetitionsGiven = std::any_of(texts.begin(), texts.end(),
        [](const std::string &a) { return a.rfind("--benchmark_repetitions", 0) == 0; });
    if (!repetitionsGiven) {
        texts.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
        texts.push_back("--benchmark_enable_random_interleaving=true");
        texts.push_back("--benchmark_report_aggregates_only=true");
    }
    // Pointers are taken only once texts has stopped growing: a later push_back could move the
    // strings and leave them dangling.
    std::vector<char *> args;
    for (std::string &t : texts)
        args.push_back(t.data());
    // The closing null follows the argv convention and is not included in count.
    args.push_back(nullptr);
    int count = int(texts.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

bool hasFlag(int argc, char **argv, const char *flag)
{
    return argc > 1
        && std::any_of(argv + 1, argv + argc, [flag](const char *a) { return std::strcmp(a, flag) == 0; });
}

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void printMemory(const char *when)
{
    long rss = 0, pss = 0, anon = 0;
    if (std::FILE *file = std::fopen("/proc/self/smaps_rollup", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, file)) {
            long kib = 0;
            if (std::sscanf(line, "Rss: %ld", &kib) == 1)
                rss = kib;
            else if (std::sscanf(line, "Pss: %ld", &kib) == 1)
                pss = kib;
            else if (std::sscanf(line, "Anonymous: %ld", &kib) == 1)
                anon = kib;
        }
        std::fclose(file);
    }
    std::printf("%-28s Rss %7.1f MiB  Pss %7.1f MiB  Anonymous %7.1f MiB\n", when, rss / 1024.0, pss / 1024.0,
        anon / 1024.0);
}

void printStepCost(double cpuMs, const char *what)
{
    std::printf("%6.1f ms  ", cpuMs);
    printMemory(what);
}

} // namespace rz::bench
