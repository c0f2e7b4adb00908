#!/usr/bin/env bash
# By hand only, not in CI: the demo's page of two lists (--listes) on X11 under Xvfb with openbox,
# driven by xdotool as a person would. Ctrl+wheels the left list up twice (two zoom levels),
# hovers a mail cell of the right list and clicks it (an "xdg-open" first in PATH prints
# "ouvrir <address>" instead of opening it), selects three rows of the left list and drags them
# onto the right list, chooses a room in a drop-down list, opens it again and activates another
# window (xmessage), which closes it. Keeps the root screenshots (manuel-listes-depart.png,
# manuel-listes-zoom.png, manuel-listes-survol.png, manuel-listes-glisser.png,
# manuel-listes-depose.png, manuel-listes-choisie.png, manuel-listes-deroulee.png,
# manuel-listes-autre-fenetre.png) and the demo's output (demo-sortie.txt) in the folder given. A sanitizer build on a busy machine lags
# behind xdotool: the pauses are generous.
#
#   manuel-listes.sh <demo-affichage> <folder>
set -uo pipefail

source "$(dirname "$0")/manuel-commun.sh"

if [ "${1:-}" = "--dans-xvfb" ]; then
  dossier=$3
  # Client rows: the right list's third and fifth rows, the zoomed left list's second to fourth,
  # the item "CDI" of the drop-down list opened under the fifth row.
  Y_LIGNE3=89 Y_LIGNE5=135 Y_CDI=197
  Y_GAUCHE2=75 Y_GAUCHE3=102 Y_GAUCHE4=129
  mkdir -p "$dossier/bureau"
  printf '#!/bin/sh\necho "ouvrir $1"\n' >"$dossier/bureau/xdg-open"
  chmod +x "$dossier/bureau/xdg-open"
  export PATH="$dossier/bureau:$PATH"
  # libdbus's buffers, which Qt keeps to the end, as the GUI tests suppress them.
  export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../Support/Affichage" && pwd)/lsan.supp"
  manuel_demarrer "$2" "$dossier" --listes
  import -window root "$dossier/manuel-listes-depart.png"
  xdotool mousemove --window "$fenetre" 150 150 keydown ctrl click 4
  sleep 2
  xdotool click 4 keyup ctrl
  sleep 4
  import -window root "$dossier/manuel-listes-zoom.png"
  # The right list's mail column, its third row.
  xdotool mousemove --window "$fenetre" 450 "$Y_LIGNE3"
  sleep 3
  import -window root "$dossier/manuel-listes-survol.png"
  xdotool click 1
  sleep 3
  # Rows 2 to 4 of the zoomed left list, then a press on the third and a drag onto the right list.
  xdotool mousemove --window "$fenetre" 60 "$Y_GAUCHE2" click 1
  sleep 2
  xdotool keydown shift mousemove --window "$fenetre" 60 "$Y_GAUCHE4" click 1 keyup shift
  sleep 3
  xdotool mousemove --window "$fenetre" 60 "$Y_GAUCHE3" mousedown 1
  sleep 1
  for x in 80 120 200 300 380 400; do
    xdotool mousemove --window "$fenetre" "$x" "$Y_LIGNE3"
    sleep 0.5
  done
  xdotool mousemove --window "$fenetre" 402 "$Y_LIGNE5"
  sleep 3
  import -window root "$dossier/manuel-listes-glisser.png"
  xdotool mouseup 1
  sleep 4
  import -window root "$dossier/manuel-listes-depose.png"
  # A room of the right list: its drop-down list opens under the cell, "CDI" is chosen; then it
  # opens again.
  xdotool mousemove --window "$fenetre" 590 "$Y_LIGNE5" click 1
  sleep 4
  xdotool mousemove --window "$fenetre" 549 "$Y_CDI" click 1
  sleep 3
  import -window root "$dossier/manuel-listes-choisie.png"
  xdotool mousemove --window "$fenetre" 590 "$Y_LIGNE5" click 1
  sleep 4
  import -window root "$dossier/manuel-listes-deroulee.png"
  xmessage -geometry +700+500 "autre fenetre" &
  autre=$!
  autre_fenetre=$(timeout 20 xdotool search --sync --onlyvisible --name "xmessage" | head -n 1)
  xdotool windowactivate --sync "$autre_fenetre"
  sleep 4
  import -window root "$dossier/manuel-listes-autre-fenetre.png"
  kill "$autre"
  wait "$autre" 2>/dev/null
  manuel_arreter
  exit 0
fi

manuel_lancer "$0" "$1" "$2"
