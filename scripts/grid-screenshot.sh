#!/usr/bin/env bash
# Photographs a real grid window (headers, an open editor, combo, check boxes,
# read-only grey cells) under Xvfb and writes <build>/grid-screenshot.png.
# The tests' prefix uses the null display driver; this run uses the X11 prefix
# of demo/demo.sh, so the tests' prefix is left alone.
set -euo pipefail
source "$(dirname "$0")/../scripts/wine-env.sh"
exe="$build/platform/gridkit/gridkit_showcase.exe"
[ -f "$exe" ] || { echo "build first: ZQ_TARGETS=gridkit_showcase ./zq build" >&2; exit 1; }

zq_wine_env x11
zq_screenshot 640x400 4 "$build/grid-screenshot.png" "$exe" 6000
