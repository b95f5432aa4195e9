#!/usr/bin/env bash
# zqagent against the demo form under Xvfb: lists the form's grid windows with their row and
# column counts and cell (1,1)'s control class, and dumps the first one into DUMP (a Linux
# path, default /tmp/zq-demo-dump.txt). Build first (./zq build).
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
dump="${1:-/tmp/zq-demo-dump.txt}"
xvfb-run -a -s "-screen 0 1024x600x24" bash -c '
  set -e
  source "$1"; zq_wine_env x11; dump="$2"
  export ZQ_SOURCE="$(winpath "$top")"
  zq_prefix
  zq_register >/dev/null 2>&1
  "$wine" "$build/demo/zqdemo.exe" --window </dev/null >/dev/null 2>&1 &
  demo=$!
  sleep 8
  agent() { "$wine" "$build/tools/agent/zqagent.exe" "$@" 2>/dev/null | tr -d "\r"; }
  grids=$(agent find "ZQControls demo - the name controls and a length over the simulated host")
  for g in $grids; do echo "$g: $(agent "$g" 4 | tail -1), $(agent "$g" 10 1 1 | tail -1)"; done
  first=$(echo "$grids" | head -1)
  [ -z "$first" ] || agent "$first" 1 "Z:${dump//\//\\}"
  kill "$demo" 2>/dev/null || true
  zq_server_stop
' agent-demo "$top/scripts/wine-env.sh" "$dump"
echo "dump: $dump"
