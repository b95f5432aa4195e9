# The project's Wine environment, sourced by ./zq, demo/demo.sh and scripts/grid-screenshot.sh.
# Sets $top (the source tree) and $build (ZQ_BUILD, default <top>/build, relative to <top>).
#
#   zq_wine_env null|x11   export the environment of the tests' prefix (null display driver,
#                          <build>/wineprefix) or of the screenshots' one (<build>/wineprefix-x11)
#   zq_prefix              make that prefix once
#   zq_server_start / zq_server_stop
#   zq_register            register host.dll and ZQControls.dll in the prefix
#   zq_screenshot ...      run a program under Xvfb in the X11 prefix and photograph it
#   winpath PATH           the Windows form of a Linux path (Z: is the Unix root)

# Where Debian puts Wine's binaries; cmake/mingw-w64.cmake reads this line too.
zq_wine_dir=/usr/lib/wine
wine=$zq_wine_dir/wine64
wineserver=$zq_wine_dir/wineserver

zq_env_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(dirname "$zq_env_dir")"
build="${ZQ_BUILD:-$top/build}"
case "$build" in /*) ;; *) build="$top/$build" ;; esac

winpath() { echo "Z:${1//\//\\}"; }

zq_wine_env() {
  zq_display="$1"
  case "$zq_display" in
    null) export WINEPREFIX="$build/wineprefix" ;;
    x11) export WINEPREFIX="$build/wineprefix-x11" ;;
    *) echo "zq_wine_env: null or x11, not '$zq_display'" >&2; return 2 ;;
  esac
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEDEBUG="${WINEDEBUG:--all}"
  export LC_ALL="${ZQ_LOCALE:-zh_CN.UTF-8}"
  export WINEARCH=win64
  export PATH="$zq_wine_dir:$PATH"
  # The library links against host.dll; every process must load the one registered copy.
  export WINEPATH="$(winpath "$build/platform/hostsim")"
}

# The prefix is made once per build tree. The null display driver is read when the server
# starts, so the server is restarted after it is set. The X11 prefix maps the faces the
# library and the host ask for onto one font that has both Latin and CJK glyphs.
zq_prefix() {
  if [ ! -f "$WINEPREFIX/.zq-ready" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot -i </dev/null >/dev/null 2>&1
    if [ "$zq_display" = null ]; then
      "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
      "$wineserver" -k || true
      "$wineserver" -w || true
    fi
    touch "$WINEPREFIX/.zq-ready"
  fi
  if [ "$zq_display" = x11 ] && [ ! -f "$WINEPREFIX/.zq-fonts" ]; then
    "$wine" regedit /S "$(winpath "$zq_env_dir/wine-fonts.reg")" </dev/null >/dev/null 2>&1
    "$wineserver" -w || true
    touch "$WINEPREFIX/.zq-fonts"
  fi
}

# Wine's background services inherit the output of the first Wine process, so the
# server and wineboot start detached from ours.
zq_server_start() {
  "$wineserver" -p </dev/null >/dev/null 2>&1
  "$wine" wineboot </dev/null >/dev/null 2>&1 || true
}
zq_server_stop() { "$wineserver" -k >/dev/null 2>&1 || true; }

# Both servers in the prefix, the simulated host first (./zq demo, demo/demo.sh and the
# tests' registration fixture).
zq_register() {
  "$wine" regsvr32 /s "$(winpath "$build/platform/hostsim/host.dll")" </dev/null &&
    "$wine" regsvr32 /s "$(winpath "$build/module/ZQControls.dll")" </dev/null
}

# zq_screenshot [--register] WxH SECONDS OUT EXE ARGS...: under Xvfb, in the X11 prefix
# (made, and with --register both servers registered, on Xvfb's display), starts EXE, which
# closes itself, and photographs the screen after SECONDS into OUT.
zq_screenshot() {
  local register=0
  [ "$1" = --register ] && { register=1; shift; }
  local screen="$1" settle="$2" out="$3"; shift 3
  xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
    set -e
    source "$1"; zq_wine_env x11; register="$2"; settle="$3"; out="$4"; shift 4
    zq_prefix
    [ "$register" = 0 ] || zq_register >/dev/null 2>&1
    "$wine" "$@" </dev/null >/dev/null 2>&1 &
    sleep "$settle"
    import -window root "$out"
    wait
    zq_server_stop
   ' zq-screenshot "$zq_env_dir/wine-env.sh" "$register" "$settle" "$out" "$@"
  echo "$out"
}
