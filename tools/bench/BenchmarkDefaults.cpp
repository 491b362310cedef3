/*
 * Puts its defaults in front of Google Benchmark as extra command-line flags, so the library's own
 * parser handles them like typed ones. The minimum and maximum are registered per benchmark and
 * worked out over its repetitions.
 */
#include "BenchmarkDefaults.h"

#include <algorithm>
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

} // namespace rz::bench
