#pragma once

// What the benchmark programs share: one generated user in a temporary data folder, a check that
// stops the run, and the start of the run.

#include "generate_data.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

struct TBenchData {
  QTemporaryDir Folder;
  QString User;
};

inline TBenchData &Data() {
  static TBenchData data;
  return data;
}

inline void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
  }
}

// Generates one user with `years` years of records, then runs the benchmarks on it.
inline int RunBenchmarks(int argc, char **argv, int years) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Check(Data().Folder.isValid(), "no temp folder");
  const QStringList users = GenerateData(Data().Folder.path(), 1, years);
  Check(users.size() == 1, "generating the data set failed");
  Data().User = users.first();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
