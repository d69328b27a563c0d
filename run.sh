#!/usr/bin/env bash
# Installs what the synth needs, builds it and starts it. It needs a desktop session (DISPLAY or
# WAYLAND_DISPLAY); without one the program says so and exits.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=OFF >/dev/null
cmake --build build-release --target velmora
exec build-release/app/velmora
