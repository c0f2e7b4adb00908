#!/usr/bin/env bash
# scripts/lancer-tests.sh over a stand-in GoogleTest program (it lists five tests, parameterised
# ones among them, and runs those its filter names, failing on demand): each test runs once in one of
# the shards and is counted once, a failing test fails the run and shows its shard's output.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat > "$tmp/programme" <<'PROG'
#!/usr/bin/env bash
case "$1" in
  --gtest_list_tests) printf 'Suite.\n  A\n  B\n  D\nAutre/P.\n  C/0  # GetParam() = 1\n  C/1\n' ;;
  --gtest_filter=*)
    filtre=${1#--gtest_filter=}
    IFS=: read -ra tests <<< "$filtre"
    for t in "${tests[@]}"; do
      echo "$t" >> "$(dirname "$0")/executes"
      [ "$t" = "${ECHEC:-}" ] && { echo "[  FAILED  ] 1 test, listed below:"; exit 1; }
    done
    echo "[  PASSED  ] ${#tests[@]} tests." ;;
esac
PROG
chmod +x "$tmp/programme"
echo "$tmp/programme" > "$tmp/liste"

echouer() { echo "$*"; exit 1; }
sortie=$(bash "$racine/scripts/lancer-tests.sh" "$tmp/liste" 2) || echouer "échec sans test en échec : $sortie"
executes=$(sort "$tmp/executes" | paste -sd' ')
[ "$executes" = "Autre/P.C/0 Autre/P.C/1 Suite.A Suite.B Suite.D" ] ||
  echouer "tests exécutés : $executes"
total=$(awk '/^\[  PASSED  \] [0-9]+ tests?\./ { p += $4 } END { print p }' <<< "$sortie")
[ "$total" = 5 ] || echouer "tests comptés : $total"

rm "$tmp/executes"
if sortie=$(ECHEC=Suite.B bash "$racine/scripts/lancer-tests.sh" "$tmp/liste" 2); then
  echouer "un test en échec n'échoue pas la course"
fi
grep -q "^=== programme\..*ÉCHEC" <<< "$sortie" || echouer "tranche en échec non montrée : $sortie"
grep -q "FAILED" <<< "$sortie" || echouer "sortie de la tranche absente : $sortie"
