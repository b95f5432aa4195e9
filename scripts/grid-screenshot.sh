#!/usr/bin/env bash
# Photographs a real grid window (headers, an open editor, combo, check boxes,
# read-only grey cells) under Xvfb and writes <build>/grid-screenshot.png.
# The tests' prefix uses the null display driver; this run uses a prefix of its
# own with the X11 driver, so the tests' prefix is left alone.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZQ_BUILD:-$top/build}"
case "$build" in /*) ;; *) build="$top/$build" ;; esac
exe="$build/platform/gridkit/gridkit_showcase.exe"
out="$build/grid-screenshot.png"
[ -f "$exe" ] || { echo "build first: ZQ_TARGETS=gridkit_showcase ./zq build" >&2; exit 1; }

export WINEPREFIX="$build/wineprefix-x11"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
export WINEARCH=win64
wine=/usr/lib/wine/wine64
xvfb-run -a -s "-screen 0 640x400x24" bash -c "
  set -e
  [ -f '$WINEPREFIX/.zq-ready' ] || { '$wine' wineboot -i </dev/null >/dev/null 2>&1; touch '$WINEPREFIX/.zq-ready'; }
  '$wine' '$exe' 6000 </dev/null >/dev/null 2>&1 &
  sleep 4
  import -window root '$out'
  wait
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
"
echo "$out"
