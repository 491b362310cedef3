#pragma once

#include <benchmark/benchmark.h>

namespace rz::bench {

// Adds the smallest and largest repetition to the aggregates Google Benchmark prints (mean, median,
// stddev, cv), so every figure comes with its spread.
benchmark::internal::Benchmark *withSpread(benchmark::internal::Benchmark *benchmark);

// Runs the registered benchmarks. Unless the command line sets --benchmark_repetitions, every
// benchmark is repeated `repetitions` times, the repetitions of all benchmarks run interleaved in
// random order (so a slow spell of a shared machine falls on both sides of a comparison) and only
// the aggregates are printed.
int runInterleaved(int argc, char **argv, int repetitions);

} // namespace rz::bench
