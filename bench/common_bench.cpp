#include "Clock.h"

#include <benchmark/benchmark.h>

// Reading the clock sits under every "today"; keep it cheap.
static void BM_Today(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Today());
}
BENCHMARK(BM_Today);

BENCHMARK_MAIN();
