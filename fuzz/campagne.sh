#!/usr/bin/env bash
# Runs every fuzz target of a build at once for a given time, at most JOBS at a time, each with its
# options (options/<target>.options: max_len, dict), its seeds (corpus/<target>/) and the corpus
# it grows (<out>/corpus/<target>/); then prints per target the runs, exec/s and findings (the
# crash, leak, timeout and out-of-memory inputs kept in <out>/artefacts/<target>/), and fails when
# any target found one or ran nothing, after showing the end of its log.
# Usage: campagne.sh <build folder of the fuzz targets> <seconds> <jobs> <out>
set -euo pipefail
binaires=$1
secondes=$2
jobs=$3
sortie=$4
sources=$(cd "$(dirname "$0")" && pwd)

lancer() {
  local binaire=$1 nom options=()
  nom=$(basename "$binaire")
  nom=${nom#fuzz_}
  mkdir -p "$sortie/corpus/$nom" "$sortie/artefacts/$nom"
  if [[ -f "$sources/options/$nom.options" ]]; then
    while IFS='=' read -r cle valeur; do
      case $cle in
        max_len) options+=("-max_len=$valeur") ;;
        dict) options+=("-dict=$sources/$valeur") ;;
      esac
    done <"$sources/options/$nom.options"
  fi
  # libFuzzer ends at once on a corpus folder that does not exist: a target without seeds starts empty.
  local corpus=("$sortie/corpus/$nom")
  [[ -d "$sources/corpus/$nom" ]] && corpus+=("$sources/corpus/$nom")
  "$binaire" -max_total_time="$secondes" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    "${options[@]}" -artifact_prefix="$sortie/artefacts/$nom/" "${corpus[@]}" >"$sortie/$nom.log" 2>&1 || true
}
export -f lancer
export secondes sortie sources

ls "$binaires"/fuzz_* | xargs -P "$jobs" -I{} bash -c 'lancer {}'

printf '%-26s %12s %10s %9s\n' cible runs exec/s trouvailles
# A target that printed no statistics ran nothing (it could not start): a failure like a finding.
echecs=()
for journal in "$sortie"/*.log; do
  nom=$(basename "$journal" .log)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$journal" | tail -1)
  debit=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$journal" | tail -1)
  trouvailles=$(find "$sortie/artefacts/$nom" -type f | wc -l)
  printf '%-26s %12s %10s %9s\n' "$nom" "${runs:-?}" "${debit:-?}" "$trouvailles"
  if [ "$trouvailles" -gt 0 ] || [ -z "$runs" ]; then echecs+=("$nom"); fi
done
for nom in "${echecs[@]}"; do
  echo "=== $nom"
  tail -n 40 "$sortie/$nom.log"
done
[ "${#echecs[@]}" -eq 0 ]
