#!/usr/bin/env bash
# lancer-tests.sh LISTE JOBS: runs every GoogleTest program listed in LISTE (one path a line), its
# tests dealt into JOBS shards, JOBS shards at a time, each shard from its program's folder and within
# TEMPS_MAX seconds. One process per shard rather than per test, as CTest does: starting a
# sanitized program costs more than most tests. Shards are named by --gtest_filter, not by
# GoogleTest's sharding variables, which the programs a test starts of itself would inherit. A
# shard's output is printed whole when it fails, its summary line otherwise; the exit status is
# non-zero when any shard failed.
set -uo pipefail
liste=$1
jobs=$2
temps_max=${TEMPS_MAX:-600}
tranches=$(mktemp -d)
trap 'rm -rf "$tranches"' EXIT

lancer_tranche() {
  local programme=$1 filtre=$2 nom journal statut debut=$SECONDS
  nom=$(basename "$filtre")
  journal="$filtre.journal"
  (cd "$(dirname "$programme")" &&
     timeout -k 10 "$temps_max" "$programme" --gtest_filter="$(paste -sd: "$filtre")") > "$journal" 2>&1
  statut=$?
  if [ "$statut" = 0 ]; then
    echo "$(grep '^\[  PASSED  \]' "$journal" | tail -n 1) $nom, $((SECONDS - debut)) s"
  else
    echo "=== $nom : ÉCHEC ($statut)"
    cat "$journal"
  fi
  return "$statut"
}
export -f lancer_tranche
export temps_max

# Each program's tests, dealt in turn to its shards; the largest programs first, so that the
# longest shards do not start last.
while read -r programme; do
  [ -n "$programme" ] || continue
  nom=$(basename "$programme")
  if ! (cd "$(dirname "$programme")" && "$programme" --gtest_list_tests) > "$tranches/$nom.liste"; then
    echo "=== $nom : liste des tests illisible" >&2
    exit 1
  fi
  awk -v dossier="$tranches/$nom" -v n="$jobs" '
    /^[^ ]/ { suite = $1 }
    /^  / { print suite $1 > (dossier "." (i++ % n + 1) "sur" n) }' "$tranches/$nom.liste"
  taille=$(stat -c %s "$programme")
  for filtre in "$tranches/$nom".*sur*; do
    [ -e "$filtre" ] && echo "$taille $programme $filtre"
  done
done < "$liste" | sort -k1,1nr -k3,3 | cut -d' ' -f2- > "$tranches/lignes"
# An empty list must not run one shard without program (whose output would land in ./.journal).
if [ ! -s "$tranches/lignes" ]; then
  echo "aucun test dans $liste" >&2
  exit 1
fi
xargs -P "$jobs" -L 1 bash -c 'lancer_tranche "$@"' _ < "$tranches/lignes"
