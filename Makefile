# The front door. CMake does the building (see CMakePresets.json); everything it makes lies under build/.
# Each target first installs the Debian packages that it lacks, or says which they are.
#
#   make run            build the engine and play it, in build/run/
#   make test           run the tests; also test-asan, test-tsan, and test-windows under Wine
#   make release        build/release/pellik; also asan and tsan, with sanitizers
#   make windows        build/windows/pellik.exe
#   make fuzz           run the fuzzers side by side for FUZZ_SECONDS; FUZZERS="a b" picks some
#   make bench          measure the speed
#   make format         lay out the sources
#   make lint           check the layout, the layers and clang-tidy's rules
#   make clean          remove the builds, but not the book, logs and games in build/run/
#
# JOBS=n limits the processors used, and PELLIK_WERROR=ON turns warnings into errors.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

native_tools := cmake ninja-build g++
test_tools := $(native_tools) libgmock-dev
windows_tools := cmake ninja-build g++-mingw-w64-x86-64-posix googletest
sources = $(shell find $(wildcard platform tablebases engine book driver tests benchmarks) -name '*.h' -o -name '*.cpp')

# $(call configure,PRESET), $(call build,PRESET,TARGETS) and $(call run_tests,PRESET)
configure = cmake --preset $1 --log-level=WARNING >/dev/null
build = $(call configure,$1) && cmake --build build/$1 --parallel $(JOBS) --target $2
run_tests = ctest --test-dir build/$1 --parallel $(JOBS) --output-on-failure --no-tests=error

.PHONY: release asan tsan windows run test test-asan test-tsan test-windows fuzz bench format lint clean
.NOTPARALLEL:
.SILENT:

release:
	scripts/require $(native_tools)
	$(call build,profile,pellik_profile)
	$(call build,release,pellik)

asan tsan:
	scripts/require $(test_tools)
	$(call build,$@,pellik)

windows:
	scripts/require $(windows_tools)
	$(call build,windows,pellik)

run: release
	scripts/prepare-run build/release/pellik build/run
	cd build/run && exec ../release/pellik

test:
	scripts/require $(test_tools)
	$(call build,test,all)
	$(call run_tests,test)

test-asan test-tsan: test-%:
	scripts/require $(test_tools)
	$(call build,$*,all)
	scripts/with-fixed-addresses $(call run_tests,$*)

test-windows:
	scripts/require $(windows_tools) wine wine64
	$(call build,windows,all)
	scripts/with-wine $(call run_tests,windows)

fuzz:
	scripts/require $(native_tools) clang-16 libclang-rt-16-dev llvm-16
	$(call build,fuzz,pellik_fuzzers)
	scripts/with-fixed-addresses scripts/fuzz $(FUZZ_SECONDS) $(FUZZERS)

bench: release
	$(call build,release,pellik_benchmarks)
	scripts/bench

format:
	scripts/require clang-format-14
	clang-format-14 -i $(sources)

# clang-tidy reads each header with the sources that include it, and only the sources for this system.
lint:
	scripts/require $(test_tools) clang-format-14 clang-tidy-16
	clang-format-14 --dry-run --Werror $(sources)
	scripts/check-layers $(sources)
	$(call configure,lint)
	printf '%s\n' $(filter %.cpp,$(sources)) | grep -v /windows/ | xargs -n 1 -P $(JOBS) scripts/tidy

clean:
	rm -rf $(filter-out build/run,$(wildcard build/*))
