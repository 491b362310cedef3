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

// Whether the command line holds the argument flag.
bool hasFlag(int argc, char **argv, const char *flag);

// This thread's CPU time in milliseconds.
double threadCpuMs();

// Prints the process's Rss, Pss and anonymous memory (from /proc/self/smaps_rollup) after `when`.
void printMemory(const char *when);

// Prints a step's CPU time and the memory after it.
void printStepCost(double cpuMs, const char *what);

// Runs step, then prints the thread's CPU time it took and the memory after it.
template <typename Step> void measured(const char *what, Step step)
{
    const double start = threadCpuMs();
    step();
    printStepCost(threadCpuMs() - start, what);
}

} // namespace rz::bench
