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
echo "== fuzzing the tone file reader for 60 s"
corpus=$(mktemp -d)
cp tonefile/fuzz/corpus/* "$corpus"/
log=$(mktemp)
if ! build-asan/tonefile/fuzz/tonefile_fuzz -max_total_time=60 "$corpus" >"$log" 2>&1; then
    cat "$log"
    exit 1
fi
tail -n 1 "$log"
rm -rf "$corpus" "$log"
for target in midi_file midi_port; do
    echo "== fuzzing ${target/_/ } input for 30 s"
    corpus=$(mktemp -d)
    cp audio/fuzz/corpus-${target#midi_}/* "$corpus"/
    log=$(mktemp)
    if ! build-asan/audio/fuzz/${target}_fuzz -max_total_time=30 "$corpus" >"$log" 2>&1; then
        cat "$log"
        exit 1
    fi
    tail -n 1 "$log"
    rm -rf "$corpus" "$log"
done
ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== ThreadSanitizer build"
CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
    -DVELMORA_GUI=OFF -DVELMORA_BENCH=OFF -DVELMORA_SANITIZE=thread >/dev/null
cmake --build build-tsan -j "$jobs"
ctest --test-dir build-tsan --output-on-failure -j "$jobs"
