// AddressSanitizer's defaults in the fuzz targets (ASAN_OPTIONS still overrides them). Behind its
// 256 MB quarantine nearly every allocation of a fast target lands on memory untouched for
// thousands of inputs, whose page faults and cache misses cost more than the code under test.
// 16 MB still keeps a freed block poisoned through the rest of the input that freed it (inputs
// are at most 1 MiB). Allocation and free stacks stop at 8 frames, not 30: recording 30 took
// about 8 % of the frames target's time, 8 take 5 %. A finding's replay program
// (rejouer_<target>) shows them whole.

extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:malloc_context_size=8";
}
