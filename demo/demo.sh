#!/usr/bin/env bash
# The demo host form with a real display, in a Wine prefix of its own with the X11 driver
# (the tests' prefix keeps the null driver):
#
#   demo/demo.sh window       the form on $DISPLAY, for a person to use
#   demo/demo.sh screenshot   under Xvfb: the form with a length out of range, as <build>/demo-screenshot.png
#
# Build first (./zq build, or ZQ_TARGETS="ZQControls zqdemo" ./zq build); ZQ_BUILD as for ./zq.
set -euo pipefail
source "$(dirname "$0")/../scripts/wine-env.sh"
exe="$build/demo/zqdemo.exe"
[ -f "$exe" ] || { echo "build first: ZQ_TARGETS=\"ZQControls zqdemo\" ./zq build" >&2; exit 1; }

zq_wine_env x11
export ZQ_SOURCE="$(winpath "$top")"

case "${1:-}" in
  window)
    zq_prefix
    zq_register >/dev/null 2>&1
    "$wine" "$exe" --window </dev/null
    ;;
  screenshot)
    zq_screenshot --register 1024x768 5 "$build/demo-screenshot.png" "$exe" --screenshot 8000
    ;;
  *)
    sed -n '2,8p' "$0"; exit 2 ;;
esac
