#!/usr/bin/env bash
# The GUI layer's build cost on two cores, without ccache, in the CI's configuration (clang,
# sanitizers): its libraries, tests and demo (what lies below them built first, untimed), the link of
# its Qt test program, and two probes: one file including every public header of the layer, one
# including <QtWidgets>; prints the times and the probes' ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
dossier=${BUILD_MESURE:-build/mesure}
CC=clang CXX=clang++ cmake -S . -B "$dossier" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKZ_SANITIZERS=ON \
  -DKZ_FUZZ=ON -DKZ_WERROR=ON > /dev/null
cibles=(kz_affichage_noyau kz_affichage_plateforme tests_affichage_noyau tests_affichage_plateforme
        demo-affichage)
deux_coeurs=(taskset -c 0,1)

# Below the layer, untimed (ccache welcome); then the layer's objects go.
cmake --build "$dossier" -j "${JOBS:-4}" --target kz_application > /dev/null
export CCACHE_DISABLE=1
find "$dossier" \( -path '*kz_affichage_*.dir*' -o -path '*tests_affichage_*.dir*' \
  -o -path '*demo-affichage.dir*' \) -name '*.o' -delete
rm -f "$dossier"/CommunProduits/Affichage/*.a

secondes() { awk -v d="$1" -v f="$2" 'BEGIN { printf "%.1f", f - d }'; }
debut=$(date +%s.%N)
"${deux_coeurs[@]}" cmake --build "$dossier" -j 2 --target "${cibles[@]}" > /dev/null
fin=$(date +%s.%N)
echo "Couche d'affichage (bibliothèques, tests, démo), 2 cœurs : $(secondes "$debut" "$fin") s"

rm -f "$dossier/tests/tests_affichage_plateforme"
debut=$(date +%s.%N)
"${deux_coeurs[@]}" cmake --build "$dossier" -j 2 --target tests_affichage_plateforme > /dev/null
fin=$(date +%s.%N)
echo "Édition de liens de tests_affichage_plateforme : $(secondes "$debut" "$fin") s"

sonde=$(mktemp -d)
trap 'rm -rf "$sonde"' EXIT
for entete in CommunProduits/Affichage/Noyau/*.h CommunProduits/Affichage/Plateforme/*.h; do
  echo "#include \"$entete\""
done > "$sonde/couche.cpp"
echo "#include <QtWidgets>" > "$sonde/qt.cpp"
read -r -a qt < <(pkg-config --cflags Qt6Widgets)
drapeaux=(-std=c++20 -g -fsanitize=address,undefined -I. -fPIC "${qt[@]}")
mesurer() {
  local d f
  d=$(date +%s.%N)
  "${deux_coeurs[@]}" clang++ "${drapeaux[@]}" -c "$1" -o "$sonde/sortie.o"
  f=$(date +%s.%N)
  secondes "$d" "$f"
}
couche=$(mesurer "$sonde/couche.cpp")
qt=$(mesurer "$sonde/qt.cpp")
echo "Sonde des en-têtes publics de la couche : $couche s"
echo "Sonde <QtWidgets> : $qt s"
awk -v a="$qt" -v b="$couche" 'BEGIN { printf "Rapport <QtWidgets> / couche : %.1f\n", a / b }'
