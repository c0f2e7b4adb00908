# Entry points: `make check` installs what is missing, builds with the sanitizers and runs every test;
# `make bench` builds the benchmarks in Release and runs them.
JOBS ?= $(shell nproc)
BUILD_CHECK ?= build/check
BUILD_BENCH ?= build/bench

.PHONY: check deps bench format clean

deps:
	bash scripts/installer-dependances.sh

check: deps
	cmake -S . -B $(BUILD_CHECK) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZERS=ON -DKZ_WERROR=ON
	cmake --build $(BUILD_CHECK) -j $(JOBS)
	cd $(BUILD_CHECK) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKZ_BENCH=ON -DKZ_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	for b in $(BUILD_BENCH)/bench/bench_*; do $$b; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
