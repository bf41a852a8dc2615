# Two entry points: `make run` builds and starts the game, `make test` builds and runs every test.
# Both install the Debian packages the project needs first (scripts/install-deps.sh).

BUILD    ?= build
GENERATOR = -G Ninja

.PHONY: run test deps build format-check clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)

run: build
	./$(BUILD)/sudoku

test: build
	bash scripts/format-check.sh
	ctest --test-dir $(BUILD) --output-on-failure

clean:
	rm -rf $(BUILD)
