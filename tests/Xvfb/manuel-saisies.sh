#!/usr/bin/env bash
# By hand only, not in CI: the text entries of the demo's widgets page (--widgets) on X11 under
# Xvfb with openbox, driven by xdotool as a person would. Types "salle" into the smart search box
# of the viewer's title, takes a candidate with Down and Enter (the demo prints
# "recherche <text>"), then types a misspelt word at the end of the rich edit's sentence, waits
# for its check, moves the caret left, right-clicks the word and takes the last suggestion of its
# menu. Keeps the root screenshots
# (manuel-saisies-depart.png, manuel-saisies-clic.png, manuel-saisies-recherche.png,
# manuel-saisies-choix.png, manuel-saisies-faute.png, manuel-saisies-gauche.png,
# manuel-saisies-menu.png, manuel-saisies-correction.png) and the demo's output (demo-sortie.txt) in the folder given. A
# sanitizer build on a busy machine lags behind xdotool: the pauses are generous.
#
#   manuel-saisies.sh <demo-affichage> <folder>
set -uo pipefail

source "$(dirname "$0")/manuel-commun.sh"

if [ "${1:-}" = "--dans-xvfb" ]; then
  dossier=$3
  manuel_demarrer "$2" "$dossier" --widgets
  # The first check of the rich edit's sentence.
  sleep 3
  import -window root "$dossier/manuel-saisies-depart.png"
  xdotool mousemove --window "$fenetre" 500 33
  sleep 1
  xdotool click 1
  sleep 2
  import -window root "$dossier/manuel-saisies-clic.png"
  xdotool type --delay 150 "salle"
  sleep 3
  import -window root "$dossier/manuel-saisies-recherche.png"
  xdotool key Down
  sleep 1
  xdotool key Return
  sleep 2
  import -window root "$dossier/manuel-saisies-choix.png"
  # The end of the rich edit's sentence, then a misspelt word after it.
  xdotool mousemove --window "$fenetre" 560 527 click 1
  sleep 1
  xdotool key End
  xdotool type --delay 150 " voitrue"
  sleep 4
  import -window root "$dossier/manuel-saisies-faute.png"
  xdotool key Left
  sleep 2
  import -window root "$dossier/manuel-saisies-gauche.png"
  xdotool mousemove --window "$fenetre" 410 527 click 3
  sleep 3
  import -window root "$dossier/manuel-saisies-menu.png"
  # The menu opens above the pointer, its suggestions at its foot: the last one just above.
  xdotool mousemove_relative -- 40 -14
  sleep 1
  xdotool click 1
  sleep 4
  import -window root "$dossier/manuel-saisies-correction.png"
  manuel_arreter
  exit 0
fi

manuel_lancer "$0" "$1" "$2"
