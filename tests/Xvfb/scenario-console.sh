#!/usr/bin/env bash
# The console AdminVevezoQov as a person meets it: on Qt's X11 platform under Xvfb with openbox,
# under a root folder of its own. Its main window is found by its title and the screen kept
# (xvfb-console.png); then demande-arret asks it to stop, as another start of the program would,
# and the console ends with status 0.
#
#   scenario-console.sh <AdminVevezoQov> <demande-arret> <capture folder> [lsan suppressions]
set -euo pipefail

if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  console=$1 demande=$2 dossier=$3
  ici=$(cd "$(dirname "$0")" && pwd)
  openbox --config-file "$ici/openbox-rc.xml" >"$dossier/openbox-console.txt" 2>&1 &
  openbox_pid=$!
  "$console" >"$dossier/console-sortie.txt" 2>"$dossier/console-erreurs.txt" &
  console_pid=$!
  arreter() {
    kill -TERM "$console_pid" 2>/dev/null || true
    wait "$console_pid" 2>/dev/null || true
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
  }
  trap arreter EXIT
  fenetre=$(timeout 20 xdotool search --sync --onlyvisible --pid "$console_pid" | head -n 1) ||
    { echo "fenêtre de la console introuvable en 20 s :" >&2; cat "$dossier/console-erreurs.txt" >&2; exit 1; }
  import -window root "$dossier/xvfb-console.png"
  "$demande" "$console"
  statut=0
  for _ in $(seq 1 100); do
    kill -0 "$console_pid" 2>/dev/null || break
    sleep 0.1
  done
  wait "$console_pid" || statut=$?
  trap - EXIT
  kill "$openbox_pid" 2>/dev/null || true
  wait "$openbox_pid" 2>/dev/null || true
  if [ "$statut" -ne 0 ]; then
    echo "console finie avec le statut $statut :" >&2
    cat "$dossier/console-erreurs.txt" >&2
    exit 1
  fi
  echo "fenêtre principale vue, arrêt demandé, statut 0"
  exit 0
fi

console=$(realpath "$1")
demande=$(realpath "$2")
dossier=$3
mkdir -p "$dossier"
dossier=$(realpath "$dossier")
rm -f "$dossier"/xvfb-console.png
if [ -n "${4:-}" ]; then export LSAN_OPTIONS="suppressions=$4"; fi
unset QT_QPA_PLATFORM
XDG_RUNTIME_DIR=$(mktemp -d)
VEVEZOQOV_RACINE=$(mktemp -d)
export XDG_RUNTIME_DIR VEVEZOQOV_RACINE
trap 'rm -rf "$XDG_RUNTIME_DIR" "$VEVEZOQOV_RACINE"' EXIT
# A random first display number: two runs at once would otherwise race for the same free number.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1920x1080x24 -dpi 96" bash "$0" --dans-xvfb \
  "$console" "$demande" "$dossier"
