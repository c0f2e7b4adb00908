#!/usr/bin/env bash
# The console AdminVevezoQov as a person meets it: on Qt's X11 platform under Xvfb with openbox,
# under a root folder of its own. A first start finds its main window by its process and keeps the
# screen (xvfb-console.png), then demande-arret asks it to stop, as another start of the program
# would: status 0. A second start with an inactivity delay of 5 s in its settings file: a click on
# "Assistance" opens the panel, found by its name (xvfb-assistance.png); left untouched, the lock's
# processing closes it within the delay; demande-arret ends the console, status 0.
#
#   scenario-console.sh <AdminVevezoQov> <demande-arret> <capture folder> [lsan suppressions]
set -euo pipefail

if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  console=$1 demande=$2 dossier=$3
  ici=$(cd "$(dirname "$0")" && pwd)
  openbox --config-file "$ici/openbox-rc.xml" >"$dossier/openbox-console.txt" 2>&1 &
  openbox_pid=$!
  console_pid=""
  arreter() {
    [ -n "$console_pid" ] && kill -TERM "$console_pid" 2>/dev/null || true
    [ -n "$console_pid" ] && wait "$console_pid" 2>/dev/null || true
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
  }
  trap arreter EXIT
  # Starts the console; its main window's id in $fenetre.
  demarrer() {
    "$console" >"$dossier/console-sortie.txt" 2>"$dossier/console-erreurs.txt" &
    console_pid=$!
    fenetre=$(timeout 20 xdotool search --sync --onlyvisible --pid "$console_pid" | head -n 1) ||
      { echo "fenêtre de la console introuvable en 20 s :" >&2; cat "$dossier/console-erreurs.txt" >&2; exit 1; }
  }
  # Asks the console to stop and expects status 0.
  arreter_console() {
    "$demande" "$console"
    local statut=0
    wait "$console_pid" || statut=$?
    console_pid=""
    if [ "$statut" -ne 0 ]; then
      echo "console finie avec le statut $statut :" >&2
      cat "$dossier/console-erreurs.txt" >&2
      exit 1
    fi
  }
  demarrer
  import -window root "$dossier/xvfb-console.png"
  arreter_console
  # The settings file beside the console's data, whose folder the first start made.
  verrou=$(find "$VEVEZOQOV_RACINE" -name AdminVevezoQov.xcfg.lock | head -n 1)
  [ -n "$verrou" ] || { echo "dossier des paramètres de la console introuvable" >&2; exit 1; }
  # The click must land before the delay's end, when the lock's first pass, with no server to lock,
  # stops the countdown: 5 s leaves a loaded machine room.
  printf '%s' '<?xml version="1.0" encoding="UTF-8"?><ROOT VERSION="0.0"><ControleurActiviteUtilisateur VERSION="1"><Delai>5</Delai></ControleurActiviteUtilisateur></ROOT>' \
    >"${verrou%.lock}"
  demarrer
  # The "Assistance" button ends the title band under the menu band, left of the lock button.
  largeur=$(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  xdotool mousemove --window "$fenetre" $((largeur - 80)) 32 click 1
  panneau=$(timeout 10 xdotool search --sync --onlyvisible --name "^Assistance$" | head -n 1) ||
    { echo "panneau d'assistance introuvable en 10 s" >&2; exit 1; }
  import -window root "$dossier/xvfb-assistance.png"
  for _ in $(seq 1 150); do
    xdotool search --onlyvisible --name "^Assistance$" >/dev/null 2>&1 || break
    sleep 0.1
  done
  if xdotool search --onlyvisible --name "^Assistance$" >/dev/null 2>&1; then
    echo "panneau d'assistance encore ouvert 15 s après, délai de verrouillage 5 s" >&2
    exit 1
  fi
  arreter_console
  trap - EXIT
  kill "$openbox_pid" 2>/dev/null || true
  wait "$openbox_pid" 2>/dev/null || true
  echo "fenêtre principale vue, arrêt demandé, statut 0; assistance ouverte puis fermée par le" \
    "verrouillage, statut 0"
  exit 0
fi

console=$(realpath "$1")
demande=$(realpath "$2")
dossier=$3
mkdir -p "$dossier"
dossier=$(realpath "$dossier")
rm -f "$dossier"/xvfb-console.png "$dossier"/xvfb-assistance.png
if [ -n "${4:-}" ]; then export LSAN_OPTIONS="suppressions=$4"; fi
unset QT_QPA_PLATFORM
XDG_RUNTIME_DIR=$(mktemp -d)
VEVEZOQOV_RACINE=$(mktemp -d)
export XDG_RUNTIME_DIR VEVEZOQOV_RACINE
trap 'rm -rf "$XDG_RUNTIME_DIR" "$VEVEZOQOV_RACINE"' EXIT
# A random first display number: two runs at once would otherwise race for the same free number.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1920x1080x24 -dpi 96" bash "$0" --dans-xvfb \
  "$console" "$demande" "$dossier"
