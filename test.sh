#!/usr/bin/env bash
# Installs what the tests need, builds, and runs every test: the main build with all tests (the
# window tests offscreen), then the Qt-free libraries under AddressSanitizer + UndefinedBehaviorSanitizer
# with bounded fuzz runs of the tone file reader and the MIDI file and port input, then under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== main build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
    -DVELMORA_GUI=OFF -DVELMORA_BENCH=OFF -DVELMORA_FUZZ=ON -DVELMORA_SANITIZE=address,undefined >/dev/null
cmake --build build-asan -j "$jobs"
# Runs a fuzz target for a bounded time on a copy of its seed corpus (the corpus folder stays as it is
# checked in); prints the whole log and stops when it finds something.
fuzz() {
    local what=$1 target=$2 seeds=$3 seconds=$4 corpus log
    echo "== fuzzing the $what for $seconds s"
    corpus=$(mktemp -d)
    cp "$seeds"/* "$corpus"/
    log=$(mktemp)
    if ! "$target" -max_total_time="$seconds" "$corpus" >"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
    tail -n 1 "$log"
    rm -rf "$corpus" "$log"
}
fuzz "tone file reader" build-asan/tonefile/fuzz/tonefile_fuzz tonefile/fuzz/corpus 60
fuzz "MIDI file input" build-asan/audio/fuzz/midi_file_fuzz audio/fuzz/corpus-file 30
fuzz "MIDI port input" build-asan/audio/fuzz/midi_port_fuzz audio/fuzz/corpus-port 30
ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== ThreadSanitizer build"
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
    -DVELMORA_GUI=OFF -DVELMORA_BENCH=OFF -DVELMORA_SANITIZE=thread >/dev/null
cmake --build build-tsan -j "$jobs"
ctest --test-dir build-tsan --output-on-failure -j "$jobs"
