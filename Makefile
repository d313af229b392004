# The two commands of the README. Both install what is missing first (scripts/setup).
BUILD_DIR ?= build
SANITIZE_BUILD_DIR ?= build-sanitize
FUZZ_BUILD_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILLVIEW_WARNINGS_AS_ERRORS=ON

.PHONY: run test test-under-load test-sanitize fuzz bench build package setup format clean translations

setup:
	@scripts/setup

build: setup
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts Tillview in the demo shop folder, on the simulated register.
run: build
	cd demo-shop && REGILINK_COM2=sim ../$(BUILD_DIR)/bin/tillview

# The tests expect the program's English words, whatever the desktop's language (the language test
# sets its own).
TEST_LOCALE = LC_ALL=C.UTF-8 LANGUAGE=

test: build
	cd $(BUILD_DIR) && $(TEST_LOCALE) ctest --output-on-failure -j $(JOBS)

# `make test` three times in a row (RUNS=n for another number) beside two processes that keep
# two cores busy, which the script starts and ends itself.
RUNS ?= 3
test-under-load: setup
	BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/test-under-load $(RUNS)

# The Debian package tillview_<version>_amd64.deb, in the build folder.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: setup
	cmake -S . -B $(SANITIZE_BUILD_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug \
	  -DTILLVIEW_SANITIZE=ON -DTILLVIEW_BUILD_BENCHMARKS=OFF
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	cd $(SANITIZE_BUILD_DIR) && $(TEST_LOCALE) ctest --output-on-failure -j $(JOBS)

# The engine under libFuzzer (clang) with both sanitizers: each target runs its corpus, its
# regression inputs and a fixed number of new inputs (tests/fuzz/CMakeLists.txt).
fuzz: setup
	cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTILLVIEW_WARNINGS_AS_ERRORS=ON -DTILLVIEW_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target tillview_fuzzers
	cd $(FUZZ_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Runs the benchmarks and measures the real program; prints every figure (some 40 minutes, the
# first time some 5 more to make a year's journal in YEAR_SHOP, which is kept for the next run).
YEAR_SHOP ?= $(BUILD_DIR)/year-shop
bench: build
	$(BUILD_DIR)/bin/engine_bench --benchmark_repetitions=10 --benchmark_display_aggregates_only=true
	mkdir -p $(YEAR_SHOP)
	test -f $(YEAR_SHOP)/journal.sqlite || $(BUILD_DIR)/bin/make_year_journal $(YEAR_SHOP)
	$(BUILD_DIR)/bin/year_bench $(YEAR_SHOP)
	$(BUILD_DIR)/bin/latency_bench
	$(BUILD_DIR)/bin/latency_bench --journal --year $(YEAR_SHOP)
	$(BUILD_DIR)/bin/flood_bench
	$(BUILD_DIR)/bin/flood_bench --journal
	$(BUILD_DIR)/bin/idle_bench
	$(BUILD_DIR)/bin/chain_bench --benchmark_repetitions=5 --benchmark_display_aggregates_only=true
	TILLVIEW_JOURNAL_KILLS=200 $(BUILD_DIR)/bin/fault_tests --gtest_filter='JournalKill.*'
	scripts/measure-performance $(BUILD_DIR) 60 $(YEAR_SHOP)

# The texts the sources say now, into translations/*.ts: new ones arrive unfinished, to be
# translated before `make test` passes again.
translations: setup
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) --target translations

format:
	find src regilink sim tools tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_BUILD_DIR) $(FUZZ_BUILD_DIR)
