#!/usr/bin/env bash
# A planted file that compiles only inside its unity batch (it uses <map> without including it, after
# a file of its batch that does): the test programs' unity build accepts it, the single-file check
# names it, and accepts it once it includes what it uses; the batch's first file, which nothing
# precedes, is not compiled again. With --depuis, the check looks at the file only once it changed
# since the given commit.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export CCACHE_DISABLE=1

mkdir -p "$tmp/essais"
cat > "$tmp/CMakeLists.txt" <<FIN
cmake_minimum_required(VERSION 3.25)
project(Plante CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
find_package(GTest REQUIRED)
include(GoogleTest)
include($racine/cmake/Bibliotheques.cmake)
add_library(kz_support_tests INTERFACE)
kz_tests(tests_plante essais)
FIN
printf '#include <map>\n\nstd::map<int, int> A;\n' > "$tmp/essais/A.cpp"
printf 'std::map<int, int> B;\n' > "$tmp/essais/B.cpp"

echouer() { echo "$*"; exit 1; }
cmake -S "$tmp" -B "$tmp/build" -G Ninja > /dev/null
cmake --build "$tmp/build" > "$tmp/journal" 2>&1 || { cat "$tmp/journal"; echouer "la compilation unity échoue"; }

git -C "$tmp" init -q
git -C "$tmp" add CMakeLists.txt essais
git -C "$tmp" -c user.name=essai -c user.email=essai@localhost commit -q -m base
python3 "$racine/scripts/fichiers-seuls.py" "$tmp/build" -j 2 --depuis HEAD > "$tmp/journal" 2>&1 ||
  { cat "$tmp/journal"; echouer "B.cpp inchangé compilé seul"; }
grep -q "^Fichiers compilés seuls : 0, en échec : 0$" "$tmp/journal" || { cat "$tmp/journal"; echouer "fichiers inchangés vérifiés"; }
printf 'std::map<int, int> B2;\n' >> "$tmp/essais/B.cpp"
if python3 "$racine/scripts/fichiers-seuls.py" "$tmp/build" -j 2 --depuis HEAD > "$tmp/journal" 2>&1; then
  cat "$tmp/journal"
  echouer "l'include manquant de B.cpp modifié n'est pas vu"
fi
grep -q "essais/B.cpp ne compile pas seul" "$tmp/journal" || { cat "$tmp/journal"; echouer "B.cpp modifié non nommé"; }

if python3 "$racine/scripts/fichiers-seuls.py" "$tmp/build" -j 2 > "$tmp/journal" 2>&1; then
  cat "$tmp/journal"
  echouer "l'include manquant de B.cpp n'est pas vu"
fi
grep -q "essais/B.cpp ne compile pas seul" "$tmp/journal" || { cat "$tmp/journal"; echouer "B.cpp non nommé"; }
grep -q "essais/A.cpp ne compile pas seul" "$tmp/journal" && echouer "A.cpp mis en cause à tort"

printf '#include <map>\n\nstd::map<int, int> B;\n' > "$tmp/essais/B.cpp"
python3 "$racine/scripts/fichiers-seuls.py" "$tmp/build" -j 2 > "$tmp/journal" 2>&1 ||
  { cat "$tmp/journal"; echouer "B.cpp complet refusé"; }
grep -q "^Fichiers compilés seuls : 1, en échec : 0$" "$tmp/journal" || { cat "$tmp/journal"; echouer "compte faux"; }
