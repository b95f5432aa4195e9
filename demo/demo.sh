#!/usr/bin/env bash
# The demo host form with a real display, in a Wine prefix of its own with the X11 driver
# (the tests' prefix keeps the null driver):
#
#   demo/demo.sh window       the form on $DISPLAY, for a person to use
#   demo/demo.sh screenshot   under Xvfb: the form with a length out of range, as <build>/demo-screenshot.png
#
# Build first (./zq build, or ZQ_TARGETS="ZQControls zqdemo" ./zq build); ZQ_BUILD as for ./zq.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZQ_BUILD:-$top/build}"
case "$build" in /*) ;; *) build="$top/$build" ;; esac
exe="$build/demo/zqdemo.exe"
[ -f "$exe" ] || { echo "build first: ZQ_TARGETS=\"ZQControls zqdemo\" ./zq build" >&2; exit 1; }

winpath() { echo "Z:${1//\//\\}"; }
export WINEPREFIX="$build/wineprefix-x11"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
export LC_ALL="${ZQ_LOCALE:-zh_CN.UTF-8}"
export WINEPATH="$(winpath "$build/platform/hostsim")"
export ZQ_SOURCE="$(winpath "$top")"
wine=/usr/lib/wine/wine64

# The prefix and the registration of both servers, on the display of the caller.
prepare() {
  [ -f "$WINEPREFIX/.zq-ready" ] || { "$wine" wineboot -i </dev/null >/dev/null 2>&1; touch "$WINEPREFIX/.zq-ready"; }
  "$wine" regsvr32 /s "$(winpath "$build/platform/hostsim/host.dll")" </dev/null >/dev/null 2>&1 || true
  "$wine" regsvr32 /s "$(winpath "$build/module/ZQControls.dll")" </dev/null >/dev/null 2>&1
}

case "${1:-}" in
  window)
    prepare
    "$wine" "$exe" --window </dev/null
    ;;
  screenshot)
    out="$build/demo-screenshot.png"
    xvfb-run -a -s "-screen 0 640x480x24" bash -c "
      set -e
      '$0' _prepare
      '$wine' '$exe' --screenshot 8000 </dev/null >/dev/null 2>&1 &
      sleep 5
      import -window root '$out'
      wait
      /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    "
    echo "$out"
    ;;
  _prepare)
    prepare
    ;;
  *)
    sed -n '2,8p' "$0"; exit 2 ;;
esac
