#!/usr/bin/env bash
# Runs the command given on a new Xvfb display at 1366x768 with openbox as its window manager, started first:
# forms are measured in their frames, and a closed message box gives the focus back through it. Exits with the
# command's status.
set -euo pipefail
exec xvfb-run -a -s '-screen 0 1366x768x24' bash -c '
  openbox & wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  esito=0
  "$@" || esito=$?
  kill "$wm"
  exit "$esito"' bash "$@"
