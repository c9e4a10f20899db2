# Entry points; the scripts do the work.
.PHONY: deps build run test bench format

deps:
	scripts/install-deps.sh

build: deps
	scripts/build.sh

run: build
	build/main/zorvane

test: build
	scripts/run-tests.sh

bench: build
	scripts/bench.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
