#!/bin/sh
# The two-process measure: serveur-appels and client-appels of a build, each pinned to a core of
# its own when there are two, under a root folder of the run; every step bounded in time. Writes
# the client's JSON lines (calls/s, p50/p99, faults and context switches per call of each side,
# the cores of each end, the plain pair beside them) for TCP, then the local socket. The plain
# pair runs on the same two cores as the calls: its echoing end on the server's.
#
#   tools/appels/mesurer-appels.sh [build folder] [calls] [server core] [client core]
#   (default: build/release 2000 0 1)
set -eu

build=${1:-build/release}
appels=${2:-2000}
racine=$(mktemp -d /tmp/kz-appels-XXXXXX)
export VEVEZOQOV_RACINE="$racine"
trap 'exec 3>&-; wait; rm -rf "$racine"' EXIT

coeur_serveur=${3:-0}
coeur_client=${4:-1}
serveur_sur=""
client_sur=""
paire=""
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then
  serveur_sur="taskset -c $coeur_serveur"
  client_sur="taskset -c $coeur_client"
  paire="--coeur-paire $coeur_serveur"
fi

# The server stops when this script closes its input.
mkfifo "$racine/entree"
timeout 600 $serveur_sur "$build/tools/serveur-appels" <"$racine/entree" >"$racine/pret" &
exec 3>"$racine/entree"
for _ in $(seq 100); do
  [ -s "$racine/pret" ] && break
  sleep 0.1
done
port=$(sed -n 's/.*"port":\([0-9]*\).*/\1/p' "$racine/pret")
pid=$(sed -n 's/.*"pid":\([0-9]*\).*/\1/p' "$racine/pret")
tube=$(sed -n -e 's/.*"tube":"\([^"]*\)".*/\1/' -e 's/\\\\/\\/gp' "$racine/pret")
[ -n "$port" ] && [ -n "$tube" ] || { echo "serveur-appels n'est pas prêt" >&2; exit 1; }

timeout 300 $client_sur "$build/tools/client-appels" --tcp "$port" --charge "$appels" \
  --serveur-pid "$pid" $paire
timeout 300 $client_sur "$build/tools/client-appels" --tube "$tube" --charge "$appels" \
  --serveur-pid "$pid" $paire
