#!/usr/bin/env bash
# Installs what the build needs, builds both plug-ins in Release and installs them into ~/.vst.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-packages.sh build

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBREVIX_BUILD_TESTS=OFF
cmake --build build/release --parallel "$(nproc)" --target BrevixInstrument_VST BrevixControl_VST

mkdir -p "$HOME/.vst"
for product in "Zorvalin Brevix Instrument" "Zorvalin Brevix Control"; do
    target=$([[ "$product" == *Instrument ]] && echo BrevixInstrument || echo BrevixControl)
    cp "build/release/${target}_artefacts/Release/VST/${product}.so" "$HOME/.vst/${product}.so"
    echo "Installed $HOME/.vst/${product}.so"
done
