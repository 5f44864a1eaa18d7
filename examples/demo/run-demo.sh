#!/usr/bin/env bash
# The demo: the host stand-in reads the sample journal through libtavutil.
#   bash examples/demo/run-demo.sh BIN_DIR
set -euo pipefail
bin="$(cd "${1:?usage: run-demo.sh BIN_DIR}" && pwd)"
demo="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec "$bin/tavhost" --lib "$bin" journal "$demo/sample.jur"
