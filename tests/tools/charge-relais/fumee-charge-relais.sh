#!/usr/bin/env bash
# The load program against a real relay and its stand-in main server, on loopback (the fixture
# relais-trois-processus): every client declared and its proxy loading answered by the stand-in
# through the relay. Bounded: each program runs under its own time limit. With --isolation the
# stand-in isolates its clients from each other, and the clients also load its proxies directly.
#
#   tests/tools/charge-relais/fumee-charge-relais.sh <build folder> [clients] [--isolation]
set -euo pipefail

build=${1:?dossier de build}
clients=${2:-200}
isolation=${3:-}
racine=$(mktemp -d /tmp/kz-charge-XXXXXX)

# The fixture stops the relay and the stand-in itself once its input closes.
coproc FIXTURE { exec timeout 900 "$build/tools/relais-trois-processus" "$racine" "" $isolation; }
pid_fixture=$FIXTURE_PID
entree=${FIXTURE[1]}
terminer() {
  local statut=$?
  set +e
  eval "exec $entree>&-"
  wait "$pid_fixture"
  rm -rf "$racine"
  exit "$statut"
}
trap terminer EXIT

read -r -t 300 -u "${FIXTURE[0]}" pret
lire() { python3 -c 'import json,sys;print(json.loads(sys.argv[1])[sys.argv[2]])' "$pret" "$1"; }
statut=0
# charger <port> <pid>: one run, every client ready or the status of the run kept.
charger() {
  local sortie
  sortie=$(timeout 600 "$build/tools/charge-relais" --relais "127.0.0.1:$1" --clients "$clients" \
    --pid "$2" --fils 2) || statut=$?
  echo "$sortie"
  python3 - "$sortie" "$clients" <<'PY'
import json, sys
lignes = [json.loads(l) for l in sys.argv[1].splitlines()]
connexion = next(l for l in lignes if l.get("mesure") == "connexion")
assert connexion["prets"] == int(sys.argv[2]) and connexion["echecs"] == 0, connexion
PY
}
charger "$(lire relais)" "$(lire pid_relais)"
[ -n "$isolation" ] && charger "$(lire serveur)" "$(lire pid_serveur)"
exit "$statut"
