# Two entry points: `make run` builds and starts the game, `make test` builds and runs every test.
# Both install the Debian packages the project needs first (scripts/install-deps.sh).

BUILD ?= build

.PHONY: run test deps build clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)

run: build
	./$(BUILD)/sudoku

test: deps
	bash scripts/test-all.sh

clean:
	rm -rf $(BUILD) build-*
