#!/usr/bin/env bash
# By hand only, not in CI: the demo's widgets page (--widgets) on X11 under Xvfb with openbox,
# driven by xdotool as a person would. Hovers the viewer's roll-over link and clicks it, clicks a
# check box's link, drags a selection over the viewer's lines, presses ctrl+c, then clicks
# "Presse-papiers": the demo prints "lien <address>" for each link and the clipboard text it then
# holds. Keeps the root screenshots (manuel-depart.png, manuel-survol.png, manuel-selection.png)
# and the demo's output (demo-sortie.txt) in the folder given.
#
#   manuel-widgets.sh <demo-affichage> <folder>
set -uo pipefail

source "$(dirname "$0")/manuel-commun.sh"

if [ "${1:-}" = "--dans-xvfb" ]; then
  dossier=$3
  manuel_demarrer "$2" "$dossier" --widgets
  import -window root "$dossier/manuel-depart.png"
  xdotool mousemove --window "$fenetre" 470 74
  sleep 1
  import -window root "$dossier/manuel-survol.png"
  xdotool click 1
  sleep 1
  xdotool mousemove --window "$fenetre" 78 178 click 1
  sleep 1
  xdotool mousemove --window "$fenetre" 330 135 mousedown 1
  sleep 0.1
  xdotool mousemove --window "$fenetre" 360 180
  sleep 0.1
  xdotool mousemove --window "$fenetre" 400 230
  sleep 0.1
  xdotool mouseup 1
  sleep 1
  import -window root "$dossier/manuel-selection.png"
  xdotool key ctrl+c
  sleep 1
  xdotool mousemove --window "$fenetre" 217 161 click 1
  sleep 2
  manuel_arreter
  exit 0
fi

manuel_lancer "$0" "$1" "$2"
