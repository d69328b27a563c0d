#!/usr/bin/env bash
# Installs what the synth needs, builds it and renders a demo note (the window comes later).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=OFF >/dev/null
cmake --build build-release --target velmora-render
out="$PWD/out/demo-a440.wav"
mkdir -p "$(dirname "$out")"
build-release/tools/velmora-render/velmora-render --key 14 --rate 44100 --frames 88200 --release 44100 --out "$out"
echo "Rendered a demo note (A 440 Hz, 2 s) to $out"
