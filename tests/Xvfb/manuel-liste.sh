#!/usr/bin/env bash
# By hand only, not in CI: the demo's list page (--liste) on X11 under Xvfb with openbox, driven
# by xdotool as a person would. Hovers two rows and the link of a pupil's assessment, presses
# Ctrl+Shift+C (the demo writes the clipboard's first line, "presse-papiers ..."), clicks the row
# of "Élève 7", types "eleve 5" (the search on the names selects "Élève 5"), clicks the title
# "Note" twice (ascending, then descending marks), double-clicks the border after "Note", then
# drags the vertical thumb to the middle of its track and clicks the down arrow three times. Keeps
# the root screenshots (manuel-liste-depart.png, manuel-liste-clic.png, manuel-liste-frappe.png,
# manuel-liste-tri.png, manuel-liste-tri-inverse.png, manuel-liste-survol-ligne.png,
# manuel-liste-survol-lien.png, manuel-liste-copie.png, manuel-liste-bordure.png,
# manuel-liste-milieu.png, manuel-liste-fleches.png) and the demo's output (demo-sortie.txt) in
# the folder given. A sanitizer build on a busy machine lags behind xdotool: the pauses are
# generous.
#
#   manuel-liste.sh <demo-affichage> <folder>
set -uo pipefail

source "$(dirname "$0")/manuel-commun.sh"

if [ "${1:-}" = "--dans-xvfb" ]; then
  dossier=$3
  manuel_demarrer "$2" "$dossier" --liste
  import -window root "$dossier/manuel-liste-depart.png"
  # Before any sort: two rows, then the link of Élève 10's assessment under the pointer.
  xdotool mousemove --window "$fenetre" 120 150
  sleep 2
  import -window root "$dossier/manuel-liste-survol-ligne.png"
  xdotool mousemove --window "$fenetre" 120 170
  sleep 2
  xdotool mousemove --window "$fenetre" 338 294
  sleep 0.3
  xdotool mousemove --window "$fenetre" 343 296
  sleep 2
  import -window root "$dossier/manuel-liste-survol-lien.png"
  # The list takes the keyboard with a click on a name.
  xdotool mousemove --window "$fenetre" 60 150 click 1
  sleep 1
  xdotool key ctrl+shift+c
  sleep 1
  import -window root "$dossier/manuel-liste-copie.png"
  xdotool mousemove --window "$fenetre" 300 200 click 1
  sleep 4
  import -window root "$dossier/manuel-liste-clic.png"
  xdotool type --delay 80 "eleve 5"
  sleep 4
  import -window root "$dossier/manuel-liste-frappe.png"
  xdotool mousemove --window "$fenetre" 208 16 click 1
  sleep 4
  import -window root "$dossier/manuel-liste-tri.png"
  xdotool click 1
  sleep 4
  import -window root "$dossier/manuel-liste-tri-inverse.png"
  xdotool mousemove --window "$fenetre" 249 16 click --repeat 2 --delay 100 1
  sleep 4
  import -window root "$dossier/manuel-liste-bordure.png"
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
  manuel_arreter
  exit 0
fi

manuel_lancer "$0" "$1" "$2"
