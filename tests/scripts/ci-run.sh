#!/usr/bin/env bash
# .ci/run over a stand-in Makefile whose stages print test counts and fail on demand: the run's
# status and its last line, for each failing stage.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/.ci"
cp "$racine/.ci/run" "$tmp/.ci/run"
# ECHEC names the stage that fails; test-asan then reports one failed test of its five (two from
# GoogleTest's summary, three from CTest's).
cat > "$tmp/Makefile" <<'FIN'
deps build-asan fuzz-smoke build-tsan:
	@echo $@
	@test "$(ECHEC)" != $@
test-asan:
	@echo "[  PASSED  ] 2 tests. tests_x.1sur2, 0 s"
	@if [ "$(ECHEC)" = $@ ]; then echo "66% tests passed, 1 tests failed out of 3"; exit 8; fi
	@echo "100% tests passed, 0 tests failed out of 3"
test-tsan:
	@echo "[  PASSED  ] 3 tests."
	@echo "[  PASSED  ] 1 test."
	@test "$(ECHEC)" != $@
FIN

echecs=0
while read -r echec attendu statut_attendu; do
  [ "$echec" = - ] && echec=
  set +e
  sortie=$(cd "$tmp" && ECHEC=$echec CCACHE_DIR="$tmp/ccache" JOBS=2 bash .ci/run 2>&1)
  statut=$?
  set -e
  attendu=${attendu//_/ }
  derniere=$(tail -n 1 <<< "$sortie")
  [ "$statut" = 0 ] || statut=1
  if [ "$derniere" != "$attendu" ] || [ "$statut" != "$statut_attendu" ]; then
    echo "stage en échec '$echec' : statut $statut, dernière ligne '$derniere' (attendu '$attendu')"
    echecs=$((echecs + 1))
  fi
  grep -q "^Tâches de compilation : 2$" <<< "$sortie" || { echo "JOBS non affiché"; echecs=$((echecs + 1)); }
done <<'CAS'
- 9_passed,_0_failed 0
deps 0_passed,_1_failed 1
build-asan 4_passed,_1_failed 1
test-asan 8_passed,_1_failed 1
fuzz-smoke 9_passed,_1_failed 1
build-tsan 5_passed,_1_failed 1
test-tsan 9_passed,_1_failed 1
CAS
exit $((echecs > 0))
