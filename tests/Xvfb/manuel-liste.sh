#!/usr/bin/env bash
# By hand only, not in CI: the demo's list page (--liste) on X11 under Xvfb with openbox, driven
# by xdotool as a person would. Drags the vertical thumb to the middle of its track, then clicks
# the down arrow three times. Keeps the root screenshots (manuel-liste-depart.png,
# manuel-liste-milieu.png, manuel-liste-fleches.png) and the demo's output (demo-sortie.txt) in
# the folder given.
#
#   manuel-liste.sh <demo-affichage> <folder>
set -uo pipefail

if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  demo=$1 dossier=$2
  ici=$(cd "$(dirname "$0")" && pwd)
  sortie="$dossier/demo-sortie.txt"
  openbox --config-file "$ici/openbox-rc.xml" >"$dossier/openbox.txt" 2>&1 &
  openbox_pid=$!
  "$demo" --liste >"$sortie" 2>"$dossier/demo-erreurs.txt" &
  demo_pid=$!
  for _ in $(seq 1 100); do grep -qx pret "$sortie" && break; sleep 0.1; done
  fenetre=$(timeout 20 xdotool search --sync --onlyvisible --name "affichage" | head -n 1)
  sleep 0.5
  import -window root "$dossier/manuel-liste-depart.png"
  # The vertical bar runs along x 597 from y 9 to 398; its short thumb starts below the arrow.
  xdotool mousemove --window "$fenetre" 597 48 mousedown 1
  for y in 90 130 170 215; do
    sleep 0.1
    xdotool mousemove --window "$fenetre" 597 "$y"
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 0.4
  import -window root "$dossier/manuel-liste-milieu.png"
  for _ in 1 2 3; do
    xdotool mousemove --window "$fenetre" 597 389 click 1
    sleep 0.2
  done
  sleep 0.4
  import -window root "$dossier/manuel-liste-fleches.png"
  kill -TERM "$demo_pid"
  wait "$demo_pid"
  kill "$openbox_pid" 2>/dev/null
  wait "$openbox_pid" 2>/dev/null
  cat "$sortie"
  exit 0
fi

demo=$1 dossier=$2
mkdir -p "$dossier"
exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --dans-xvfb "$demo" "$(cd "$dossier" && pwd)"
