#!/usr/bin/env bash
# The demo: the host stand-in reads the sample journal through libtavutil,
# exports the demo configuration's include files through libtavconf and,
# when there is a display, opens the main window on the demo configuration.
#   bash examples/demo/run-demo.sh BIN_DIR
set -euo pipefail
bin="$(cd "${1:?usage: run-demo.sh BIN_DIR}" && pwd)"
demo="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
config="$demo/config"
out="$bin/demo-export"
mkdir -p "$out"

# The demo ini names its directories through this variable.
export TAVDEMO="$demo"

echo "== journal: $demo/sample.jur"
"$bin/tavhost" --lib "$bin" journal "$demo/sample.jur"

echo
echo "== export of the demo configuration"
"$bin/tavhost" --lib "$bin" export "$config/demo._cl" "$config/tavdemo.ini" \
    "$out/chanels.dat" "$out/_ADC_SPC.dat"
echo "channel include file:   $out/chanels.dat"
echo "converter include file: $out/_ADC_SPC.dat"

echo
echo "== main window on the demo configuration"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "close the window to end the demo"
    "$bin/tavhost" --lib "$bin" mainform "$config/demo._cl" "$config/tavdemo.ini" \
        "$out/chanels.dat" "$out/_ADC_SPC.dat" ""
else
    echo "skipped: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
fi
