# Entry points: `make check` installs what is missing, builds with the sanitizers and runs every test
# (AddressSanitizer and UndefinedBehaviorSanitizer, then the thread tests under ThreadSanitizer, then a
# short run of each fuzz target); `make bench` builds the benchmarks in Release and runs them.
JOBS ?= $(shell nproc)
BUILD_CHECK ?= build/check
BUILD_BENCH ?= build/bench
BUILD_FUZZ ?= build/fuzz
FUZZ_SECONDES ?= 15
BUILD_TSAN ?= build/tsan

.PHONY: check check-asan check-tsan deps bench format clean fuzz-smoke fuzz-campagne

deps:
	bash scripts/installer-dependances.sh

check: check-asan check-tsan fuzz-smoke

check-asan: deps
	python3 scripts/verifier-dependances.py
	cmake -S . -B $(BUILD_CHECK) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZERS=ON -DKZ_WERROR=ON
	cmake --build $(BUILD_CHECK) -j $(JOBS)
	cd $(BUILD_CHECK) && ctest --output-on-failure -j $(JOBS)

# The thread tests again under ThreadSanitizer (waits, wake-ups, worker threads).
check-tsan: deps
	cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_TSAN=ON -DKZ_WERROR=ON
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target tests_execution tests_communication
	$(BUILD_TSAN)/tests/tests_execution
	$(BUILD_TSAN)/tests/tests_communication

bench: deps
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKZ_BENCH=ON -DKZ_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	for b in $(BUILD_BENCH)/bench/bench_*; do $$b; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

# Builds the fuzz targets with clang and runs each for FUZZ_SECONDES seconds on its seed corpus
# (fuzz/corpus/<target>/); the inputs it finds go to $(BUILD_FUZZ)/corpus/<target>/. A longer
# campaign: make fuzz-campagne.
fuzz-smoke: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_FUZZ=ON -DKZ_TESTS=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_tout
	set -e; for f in $(BUILD_FUZZ)/fuzz/fuzz_*; do \
	  n=$$(basename $$f); n=$${n#fuzz_}; mkdir -p $(BUILD_FUZZ)/corpus/$$n; \
	  $$f -max_total_time=$(FUZZ_SECONDES) $(BUILD_FUZZ)/corpus/$$n fuzz/corpus/$$n; \
	done

# Every fuzz target at once for FUZZ_SECONDES seconds, FUZZ_JOBS at a time (the machine's cores),
# each with its options (fuzz/options/), then runs, exec/s and findings per target; what they find
# goes to $(BUILD_FUZZ)/campagne/. An hour: make fuzz-campagne FUZZ_SECONDES=3600.
FUZZ_JOBS ?= $(JOBS)
fuzz-campagne: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_FUZZ=ON -DKZ_TESTS=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_tout
	fuzz/campagne.sh $(BUILD_FUZZ)/fuzz $(FUZZ_SECONDES) $(FUZZ_JOBS) $(BUILD_FUZZ)/campagne
