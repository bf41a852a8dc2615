# shellcheck shell=bash
# How many end-to-end tests run at once, on the machine and in the release roots. Each has an X
# server (or a sway), a window and folders of its own, and spends most of its time waiting for
# the window to show a change: on two cores, four at a time take a third of the time of one after
# the other, each test as long as alone (docs/testen.md).
# Sourced, not run: `. scripts/e2e-gleichzeitig.sh`.
# shellcheck disable=SC2034 # read by the scripts that source this file
E2E_GLEICHZEITIG=4
