# Entry points: `make check` installs what is missing and runs every stage of CI through .ci/run, each
# timed, closing on the test count: the clang build with AddressSanitizer, UndefinedBehaviorSanitizer
# and libFuzzer's instrumentation (test programs and fuzz targets from the same objects) and its tests,
# a short run of each fuzz target, then the thread tests under ThreadSanitizer (GCC). Outside CI: the
# single-file check of the unity batches (`make check-seuls`, or only the files changed since a commit
# with `make check-seuls DEPUIS=main`), the Release build of the benchmarks (`make build-bench`; `make
# bench` builds them and runs them) and a Debug build with full debug information (`make build-debug`).
JOBS ?= $(shell nproc)
BUILD_CHECK ?= build/check
BUILD_DEBUG ?= build/debug
BUILD_TSAN ?= build/tsan
BUILD_BENCH ?= build/bench
BUILD_FUZZ ?= build/fuzz
BUILD_RUN ?= build/run
FUZZ_SECONDES ?= 3

.PHONY: check check-asan build-asan test-asan check-seuls check-tsan build-tsan test-tsan deps bench build-bench \
        build-debug format clean fuzz-smoke fuzz-campagne mesure-compilation run run-console

deps:
	bash scripts/installer-dependances.sh

# The relay in the foreground as a try-out, built without sanitizers: on the loopback unless
# RELAIS_ECOUTE=<address>, what listens where printed first; Ctrl+C stops it (see scripts/lancer-relais).
run: deps
	cmake -S . -B $(BUILD_RUN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_TESTS=OFF
	cmake --build $(BUILD_RUN) -j $(JOBS) --target VevezoQov
	scripts/lancer-relais $(BUILD_RUN)

# The console in the foreground as a try-out, built without sanitizers with the relay, on the
# session's display (offscreen where there is none), under the relay's try-out root build/racine:
# a relay is started there when none listens, and stopped when the console closes (see
# scripts/lancer-console).
run-console: deps
	cmake -S . -B $(BUILD_RUN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_TESTS=OFF
	cmake --build $(BUILD_RUN) -j $(JOBS) --target VevezoQov AdminVevezoQov
	scripts/lancer-console $(BUILD_RUN)

check:
	JOBS=$(JOBS) FUZZ_SECONDES=$(FUZZ_SECONDES) bash .ci/run

check-asan: build-asan test-asan

# Build type Verification (cmake/Options.cmake): line tables, no full debug information. Libraries and
# tools in unity batches like the test programs; check-seuls compiles their files alone. The libraries
# are shared objects, so that the hundred programs do not each carry a copy of them.
build-asan: deps
	python3 scripts/verifier-dependances.py
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_CHECK) -G Ninja -DCMAKE_BUILD_TYPE=Verification \
	  -DKZ_SANITIZERS=ON -DKZ_FUZZ=ON -DKZ_WERROR=ON -DKZ_UNITY=ON -DKZ_PARTAGEES=ON
	cmake --build $(BUILD_CHECK) -j $(JOBS)

# The same sanitizers with full debug information and no optimisation, for a debugger; never in CI.
build-debug: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_DEBUG) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZERS=ON \
	  -DKZ_FUZZ=ON
	cmake --build $(BUILD_DEBUG) -j $(JOBS)

# The GoogleTest programs in shards (scripts/lancer-tests.sh), then CTest's other tests: scripts,
# fuzz regressions, the Xvfb scenario.
test-asan:
	statut=0; bash scripts/lancer-tests.sh $(BUILD_CHECK)/tests_programmes.txt $(JOBS) || statut=1; \
	(cd $(BUILD_CHECK) && ctest --output-on-failure -j $(JOBS) -LE gtest) || statut=1; exit $$statut

# Each file of a unity batch compiled alone (see scripts/fichiers-seuls.py); with DEPUIS=<commit>, only
# the files changed since that commit: run it before handing in a change of source or test files.
check-seuls:
	python3 scripts/fichiers-seuls.py $(BUILD_CHECK) -j $(JOBS) $(if $(DEPUIS),--depuis $(DEPUIS))

# The test programs of the libraries that own threads and locks (KZ_TESTS_FILS in tests/CMakeLists.txt)
# again under ThreadSanitizer, in shards; a race report fails its shard. Libraries in unity batches.
check-tsan: build-tsan test-tsan

build-tsan: deps
	cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Verification -DKZ_TSAN=ON -DKZ_WERROR=ON \
	  -DKZ_UNITY=ON
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target tests_fils

test-tsan:
	bash scripts/lancer-tests.sh $(BUILD_TSAN)/tests_fils.txt $(JOBS)

# The Release build of the benchmarks with GCC, libraries in unity batches; not in CI: an issue that
# changes a benchmark builds it.
build-bench: deps
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKZ_BENCH=ON -DKZ_TESTS=OFF -DKZ_WERROR=ON \
	  -DKZ_UNITY=ON
	cmake --build $(BUILD_BENCH) -j $(JOBS)

bench: build-bench
	for b in $(BUILD_BENCH)/bench/bench_*; do $$b; done

# The GUI layer's build time on two cores without ccache, and the cost of Qt's headers beside its own
# (see scripts/mesure-compilation.sh).
mesure-compilation: deps
	bash scripts/mesure-compilation.sh

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build

# Every fuzz target of the sanitizer build for FUZZ_SECONDES seconds, JOBS at a time, each with its
# options, on its seed corpus; a finding fails it (see fuzz/campagne.sh). A longer campaign in an
# optimised build: make fuzz-campagne.
fuzz-smoke: build-asan
	rm -rf $(BUILD_CHECK)/fuzz-smoke
	fuzz/campagne.sh $(BUILD_CHECK)/fuzz $(FUZZ_SECONDES) $(JOBS) $(BUILD_CHECK)/fuzz-smoke

# Every fuzz target at once for FUZZ_SECONDES seconds, FUZZ_JOBS at a time (the machine's cores),
# each with its options (fuzz/options/), then runs, exec/s and findings per target; what they find
# goes to $(BUILD_FUZZ)/campagne/. An hour: make fuzz-campagne FUZZ_SECONDES=3600.
FUZZ_JOBS ?= $(JOBS)
fuzz-campagne: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_FUZZ=ON -DKZ_TESTS=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_tout
	fuzz/campagne.sh $(BUILD_FUZZ)/fuzz $(FUZZ_SECONDES) $(FUZZ_JOBS) $(BUILD_FUZZ)/campagne
