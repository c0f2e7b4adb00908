#!/usr/bin/env bash
# Prints the demo's list of connected users as a person would: the demo's print page on Qt's X11
# platform under Xvfb with openbox, clicked by xdotool where the demo says its buttons are. Clicks
# "Aperçu" in the printing form, waits for the window "Aperçu avant impression", clicks its zoom +
# (the window changes) and then its "Imprimer": the test printer writes the job. Then chooses
# "PDF" in the printing form and clicks "Imprimer" again: the protected PDF is written into the
# demo's folder without a save dialog. The first page of each PDF becomes a PNG (pdftoppm). Keeps
# the root screenshots (xvfb-impression-fiche.png, xvfb-impression-apercu.png,
# xvfb-impression-zoom.png, xvfb-impression-pdf.png), the preview's window before the zoom
# (impression-avant-zoom.png), the job and the PDF with their first pages (impression-travail-1.png,
# impression-pdf-1.png) in the capture folder.
#
#   scenario-impression.sh <demo-affichage> <capture folder> [lsan suppressions]
set -euo pipefail

if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  demo=$1 dossier=$2
  ici=$(cd "$(dirname "$0")" && pwd)
  sortie="$dossier/impression-sortie.txt"
  erreurs="$dossier/impression-erreurs.txt"
  imprimante="$dossier/impression-imprimante"
  pdf="$dossier/impression-pdf"
  rm -rf "$imprimante" "$pdf"
  mkdir -p "$imprimante" "$pdf"
  openbox --config-file "$ici/openbox-rc.xml" >"$dossier/openbox-impression.txt" 2>&1 &
  openbox_pid=$!
  KZ_IMPRIMANTE_ESSAI="$imprimante" "$demo" --impression "$pdf" >"$sortie" 2>"$erreurs" &
  demo_pid=$!
  arreter() {
    kill -TERM "$demo_pid" 2>/dev/null || true
    wait "$demo_pid" 2>/dev/null || true
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
  }
  trap arreter EXIT
  echouer() {
    echo "$1" >&2
    cat "$sortie" "$erreurs" >&2
    exit 1
  }
  # Waits, at most 20 s, until the demo has written the line "$1" $2 times (once by default);
  # tail follows the output as it grows and ends with the demo.
  attendre_ligne() {
    local compte=${2:-1}
    [ "$(timeout 20 grep -c -m "$compte" -x -F -- "$1" < <(tail -n +1 --pid="$demo_pid" -f "$sortie"))" \
      -ge "$compte" ] || echouer "« $1 » absent $compte fois de la sortie du démo :"
  }
  # Waits for the line placing the button "$2" of the form "$1", then sets x and y to the last
  # place told.
  placer() {
    timeout 20 grep -q -m 1 -F "bouton $1|$2|" < <(tail -n +1 --pid="$demo_pid" -f "$sortie") ||
      echouer "bouton « $2 » de « $1 » jamais placé :"
    IFS='|' read -r _ _ x y < <(grep -F "bouton $1|$2|" "$sortie" | tail -n 1)
  }
  fenetre_nommee() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1 ||
      echouer "fenêtre « $1 » introuvable en 20 s :"
  }
  # Waits, at most 10 s of grabs, until the window "$1" no longer looks like the image "$2".
  attendre_changement() {
    for _ in $(seq 1 100); do
      import -window "$1" "$dossier/impression-grab.png"
      [ "$(compare -metric AE "$2" "$dossier/impression-grab.png" null: 2>&1 || true)" != 0 ] &&
        return 0
    done
    echouer "la fenêtre n'a pas changé ($2)"
  }
  # The first page of the PDF "$1" as "$2".png, which must exist.
  premiere_page() {
    pdftoppm -f 1 -l 1 -r 60 -png -singlefile "$1" "$dossier/$2"
    [ -s "$dossier/$2.png" ] || echouer "pas de première page pour $1"
  }

  attendre_ligne pret
  attendre_ligne "sortie Imprimante"
  fiche=$(fenetre_nommee "Impression de la liste")
  xdotool windowactivate --sync "$fiche"
  placer "Impression de la liste" "Aperçu"
  import -window root "$dossier/xvfb-impression-fiche.png"
  xdotool mousemove --window "$fiche" "$x" "$y" click 1

  apercu=$(fenetre_nommee "Aperçu avant impression")
  placer "Aperçu avant impression" "Zoom +"
  import -window "$apercu" "$dossier/impression-avant-zoom.png"
  import -window root "$dossier/xvfb-impression-apercu.png"
  xdotool mousemove --window "$apercu" "$x" "$y" click 1
  attendre_changement "$apercu" "$dossier/impression-avant-zoom.png"
  import -window root "$dossier/xvfb-impression-zoom.png"
  placer "Aperçu avant impression" "Imprimer"
  xdotool mousemove --window "$apercu" "$x" "$y" click 1
  attendre_ligne "apercu imprime"
  [ -s "$imprimante/1.pdf" ] || echouer "l'imprimante d'essai n'a pas écrit le travail :"
  [ "$(wc -l <"$imprimante/travaux.jsonl")" -eq 1 ] ||
    echouer "un travail attendu dans travaux.jsonl : $(cat "$imprimante/travaux.jsonl")"
  premiere_page "$imprimante/1.pdf" impression-travail-1

  # The printing form, active again, tells its buttons once more.
  placer "Impression de la liste" "PDF"
  xdotool mousemove --window "$fiche" "$x" "$y" click 1
  attendre_ligne "sortie PDF"
  placer "Impression de la liste" "Imprimer"
  xdotool mousemove --window "$fiche" "$x" "$y" click 1
  attendre_ligne "impression PDF ok"
  import -window root "$dossier/xvfb-impression-pdf.png"
  # One file, named after the job.
  fichiers=("$pdf"/*.pdf)
  [ ${#fichiers[@]} -eq 1 ] && [ -s "${fichiers[0]}" ] ||
    echouer "un PDF attendu dans $pdf : $(ls "$pdf")"
  fichier=${fichiers[0]}
  chiffrement=$(qpdf --show-encryption "$fichier" 2>&1 || true)
  [[ $chiffrement == *"not allowed"* ]] ||
    echouer "PDF non protégé : $chiffrement"
  premiere_page "$fichier" impression-pdf-1
  rm -f "$dossier/impression-grab.png"

  kill -TERM "$demo_pid"
  statut=0
  wait "$demo_pid" || statut=$?
  [ "$statut" -eq 0 ] || echouer "le démo finit avec le statut $statut :"
  echo "aperçu, zoom +, travail imprimé, PDF protégé écrit"
  exit 0
fi

demo=$(realpath "$1")
dossier=$2
mkdir -p "$dossier"
dossier=$(realpath "$dossier")
rm -f "$dossier"/xvfb-impression-*.png "$dossier"/impression-*.png
if [ -n "${3:-}" ]; then export LSAN_OPTIONS="suppressions=$3"; fi
unset QT_QPA_PLATFORM
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
# A random first display number: two runs at once would otherwise race for the same free number.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1920x1080x24 -dpi 96" \
  bash "$0" --dans-xvfb "$demo" "$dossier"
