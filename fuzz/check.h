// The fuzz targets' check: a failed property prints what failed and aborts, so libFuzzer
// records the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);           \
      std::abort();                                                                                \
    }                                                                                              \
  } while (0)

// The sanitizers' settings for a fuzz run, unless ASAN_OPTIONS says otherwise: fresh blocks are
// not filled (the reports this gives up come from MemorySanitizer, not from these), freed ones
// wait in a quarantine of 8 MiB before reuse (a use after free shows within the same input,
// whose blocks are a few KiB), and an allocation records 4 callers. Each of the three halves
// the time a run spends in the allocator.
#define FUZZ_ASAN_DEFAULTS                                                                         \
  extern "C" const char* __asan_default_options() {                                                \
    return "max_malloc_fill_size=0:quarantine_size_mb=8:malloc_context_size=4";                    \
  }
