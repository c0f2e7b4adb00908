# Sourced by the by-hand scripts (manuel-*.sh): the demo under Xvfb with openbox, driven by xdotool.
#   manuel_lancer <script> <demo-affichage> <folder>: runs <script> again inside a new Xvfb server.
#   manuel_demarrer <demo> <folder> <page option>: starts openbox and the demo's page, waits for its
#     "pret" and sets fenetre (its window), sortie (its output file).
#   manuel_arreter: stops the demo and openbox, then prints the demo's output.

manuel_lancer() {
  local script=$1 demo=$2 dossier=$3
  mkdir -p "$dossier"
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$script" --dans-xvfb "$demo" "$(cd "$dossier" && pwd)"
}

manuel_demarrer() {
  local demo=$1 dossier=$2 page=$3 ici
  ici=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  sortie="$dossier/demo-sortie.txt"
  openbox --config-file "$ici/openbox-rc.xml" >"$dossier/openbox.txt" 2>&1 &
  manuel_openbox=$!
  "$demo" "$page" >"$sortie" 2>"$dossier/demo-erreurs.txt" &
  manuel_demo=$!
  for _ in $(seq 1 100); do grep -qx pret "$sortie" && break; sleep 0.1; done
  fenetre=$(timeout 20 xdotool search --sync --onlyvisible --name "affichage" | head -n 1)
  sleep 0.5
}

manuel_arreter() {
  kill -TERM "$manuel_demo"
  wait "$manuel_demo"
  kill "$manuel_openbox" 2>/dev/null
  wait "$manuel_openbox" 2>/dev/null
  cat "$sortie"
}
