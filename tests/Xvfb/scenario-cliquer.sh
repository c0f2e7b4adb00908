#!/usr/bin/env bash
# Clicks "Cliquer" in the GUI demo as a person would: the demo on Qt's X11 platform under Xvfb with
# openbox, found by its title, clicked by xdotool. Checks that the demo printed "clic 1" and that its
# own capture shows the button down; then opens the context menu of "Survol" with the right button
# and chooses its second item with the keys (the menu grabs the keyboard, which the offscreen
# platform cannot show): "menu Second". Then drops the combo box's list down with a click, chooses
# "Mardi" with the keys, drops it down again and closes it with a click outside: the list opens and
# closes each time and only the first choice is told. Then maximises the form with the title bar's
# button, restores it with the same button and sizes it to 1000 x 700 with xdotool: the demo tells
# each size it gets, and its window shows no black pixel outside the first 640 x 480 (the part
# only a followed size paints). Then maximises it from the program (F11): the window manager holds
# it maximised (_NET_WM_STATE) and its title bar's button restores it to 1000 x 700. Then on the
# list page clicks the title "Note" twice (the first visible row told sorted, then reversed), rolls
# the wheel three notches (the first visible row moves by three) and types "ele" (the current
# row told is a pupil's, the first match); on the widgets page types a sentence with "le le" and a
# misspelt word over the rich edit and presses F2 (its two underlined ranges told). Then starts
# serveur-appels and a demo connected to it, presses its "Appel lent", waits for the wait window,
# clicks its "Interrompre" where the demo says it is, and finds the call interrupted. Keeps the
# root screenshots (xvfb-ecran.png, xvfb-menu.png, xvfb-combo.png, xvfb-liste-tri.png,
# xvfb-liste-molette.png, xvfb-liste-frappe.png, xvfb-widgets-orthographe.png, xvfb-attente.png,
# xvfb-interrompu.png), the demo's
# window maximised, sized and maximised by the program (xvfb-agrandie.png, xvfb-retaillee.png,
# xvfb-agrandie-programme.png) and the demo's capture in the
# capture folder.
#
#   scenario-cliquer.sh <demo-affichage> <serveur-appels> <capture folder> [lsan suppressions]
set -euo pipefail

if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  demo=$1 serveur=$2 dossier=$3
  ici=$(cd "$(dirname "$0")" && pwd)
  sortie="$dossier/demo-sortie.txt"
  openbox --config-file "$ici/openbox-rc.xml" >"$dossier/openbox.txt" 2>&1 &
  openbox_pid=$!
  "$demo" --controles "$dossier" >"$sortie" 2>"$dossier/demo-erreurs.txt" &
  demo_pid=$!
  arreter() {
    kill -TERM "$demo_pid" 2>/dev/null || true
    wait "$demo_pid" 2>/dev/null || true
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
  }
  trap arreter EXIT
  # Waits until the line "$1" was written at least $2 times.
  attendre_compte() {
    for _ in $(seq 1 100); do
      [ "$(grep -cx "$1" "$sortie")" -ge "$2" ] && return 0
      sleep 0.1
    done
    echo "« $1 » absent $2 fois de la sortie du démo :" >&2
    cat "$sortie" "$dossier/demo-erreurs.txt" >&2
    return 1
  }
  attendre_ligne() { attendre_compte "$1" 1; }
  # Waits until at least $2 lines match the pattern "$1".
  attendre_compte_motif() {
    for _ in $(seq 1 100); do
      [ "$(grep -c "$1" "$sortie")" -ge "$2" ] && return 0
      sleep 0.1
    done
    echo "moins de $2 lignes « $1 » dans la sortie du démo :" >&2
    cat "$sortie" "$dossier/demo-erreurs.txt" >&2
    return 1
  }
  attendre_motif() { attendre_compte_motif "$1" 1; }
  # Waits until the window manager holds the window "$1" maximised both ways.
  etat_maximise() {
    local etat=""
    for _ in $(seq 1 50); do
      etat=$(xprop -id "$1" _NET_WM_STATE)
      [[ $etat == *_NET_WM_STATE_MAXIMIZED_VERT* && $etat == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] &&
        return 0
      sleep 0.1
    done
    echo "le gestionnaire de fenêtres ne tient pas la fenêtre agrandie : $etat" >&2
    return 1
  }
  # The demo's window grabbed into "$1" shows no black pixel outside its first 640 x 480 (the
  # background of a size the form was not told of); a few grabs, each 50 ms after the other.
  peinte_entiere() {
    for _ in 1 2 3 4; do
      import -window "$fenetre" "$1"
      [ "$(convert "$1" -fill white +opaque black -draw 'rectangle 0,0 639,479' \
        -format '%[fx:mean==1]' info:)" = 1 ] && return 0
      sleep 0.05
    done
    echo "pixels noirs hors des premiers 640 x 480 de la fenêtre ($1)" >&2
    return 1
  }
  attendre_ligne pret
  fenetre=$(timeout 20 xdotool search --sync --onlyvisible --name "affichage" | head -n 1) ||
    { echo "fenêtre du démo introuvable en 20 s" >&2; exit 1; }
  # The window manager frames and places the window: the click is relative to its client area.
  xdotool mousemove --window "$fenetre" 80 36 click 1
  attendre_ligne "clic 1"
  attendre_ligne "capture demo-controles.png"
  import -window root "$dossier/xvfb-ecran.png"
  # The face of the button, down: 0x00C08040 as RGB.
  face=$(convert "$dossier/demo-controles.png" -format '%[hex:p{30,44}]' info:)
  case "$face" in
    4080C0*) ;;
    *) echo "face du bouton : $face, attendu 4080C0" >&2; exit 1 ;;
  esac
  xdotool mousemove --window "$fenetre" 120 160 click 3
  sleep 0.5
  import -window root "$dossier/xvfb-menu.png"
  xdotool key Down Down Return
  attendre_ligne "menu Second"
  xdotool mousemove --window "$fenetre" 400 32 click 1
  attendre_compte "combo ouvert" 1
  sleep 0.3
  import -window root "$dossier/xvfb-combo.png"
  xdotool key Down Return
  attendre_ligne "combo Mardi"
  attendre_compte "combo ferme" 1
  xdotool mousemove --window "$fenetre" 400 32 click 1
  attendre_compte "combo ouvert" 2
  xdotool mousemove --window "$fenetre" 600 400 click 1
  attendre_compte "combo ferme" 2
  if [ "$(grep -c "^combo M" "$sortie")" -ne 1 ]; then
    echo "un clic extérieur a choisi une ligne du combo :" >&2
    cat "$sortie" >&2
    exit 1
  fi
  # The maximise button of openbox's title bar (layout NLIMC, theme Clearlooks): its centre 23
  # pixels left of the client area's right edge and 9 above its top.
  largeur=$(xdotool getwindowgeometry --shell "$fenetre" | sed -n 's/^WIDTH=//p')
  xdotool mousemove --window "$fenetre" $((largeur - 23)) -9 click 1
  attendre_motif "^taille agrandie "
  peinte_entiere "$dossier/xvfb-agrandie.png"
  largeur=$(xdotool getwindowgeometry --shell "$fenetre" | sed -n 's/^WIDTH=//p')
  xdotool mousemove --window "$fenetre" $((largeur - 23)) -9 click 1
  attendre_ligne "taille normale 640 480"
  xdotool windowsize "$fenetre" 1000 700
  attendre_ligne "taille normale 1000 700"
  peinte_entiere "$dossier/xvfb-retaillee.png"
  # The program's own maximise (F11): the window manager knows the window maximised, so its title
  # bar's button, now a restore, brings back the size the program maximised from.
  agrandies=$(grep -c "^taille agrandie " "$sortie")
  xdotool windowfocus --sync "$fenetre" key F11
  attendre_compte_motif "^taille agrandie " $((agrandies + 1))
  etat_maximise "$fenetre"
  peinte_entiere "$dossier/xvfb-agrandie-programme.png"
  largeur=$(xdotool getwindowgeometry --shell "$fenetre" | sed -n 's/^WIDTH=//p')
  xdotool mousemove --window "$fenetre" $((largeur - 23)) -9 click 1
  attendre_compte "taille normale 1000 700" 2
  # SIGTERM ends the demo as a close does: status 0, nothing leaked.
  kill -TERM "$demo_pid"
  statut=0
  wait "$demo_pid" || statut=$?
  if [ "$statut" -ne 0 ]; then
    echo "le démo finit avec le statut $statut :" >&2
    cat "$dossier/demo-erreurs.txt" >&2
    exit 1
  fi

  # The list page: a title clicked twice sorts then reverses (the first visible row told each
  # time), three notches of the wheel move the first visible row by three, and three letters typed
  # in the names' column make the first match the current row.
  sortie="$dossier/demo-liste-sortie.txt"
  "$demo" --liste >"$sortie" 2>"$dossier/demo-erreurs.txt" &
  demo_pid=$!
  attendre_ligne pret
  fenetre=$(timeout 20 xdotool search --sync --onlyvisible --name "affichage" | head -n 1) ||
    { echo "fenêtre de la page des listes introuvable en 20 s" >&2; exit 1; }
  premieres() { grep -c "^premiere " "$sortie" || true; }
  avant=$(premieres)
  xdotool mousemove --window "$fenetre" 208 16 click 1
  attendre_compte_motif "^premiere " $((avant + 1))
  xdotool click 1
  attendre_compte_motif "^premiere " $((avant + 2))
  triee=$(grep "^premiere " "$sortie" | tail -n 2 | head -n 1)
  inversee=$(grep "^premiere " "$sortie" | tail -n 1)
  [ "$triee" != "$inversee" ] ||
    { echo "le second clic n'inverse pas le tri : $triee" >&2; exit 1; }
  import -window root "$dossier/xvfb-liste-tri.png"
  xdotool mousemove --window "$fenetre" 300 200 click 5 click 5 click 5
  rang=$(awk '{print $2}' <<<"$inversee")
  for _ in $(seq 1 100); do
    [ "$(grep "^premiere " "$sortie" | tail -n 1 | awk '{print $2}')" = $((rang + 3)) ] && break
    sleep 0.1
  done
  [ "$(grep "^premiere " "$sortie" | tail -n 1 | awk '{print $2}')" = $((rang + 3)) ] ||
    { echo "trois crans de molette depuis la ligne $rang :" >&2; cat "$sortie" >&2; exit 1; }
  import -window root "$dossier/xvfb-liste-molette.png"
  courantes=$(grep -c "^courante " "$sortie" || true)
  xdotool mousemove --window "$fenetre" 300 200 click 1
  attendre_compte_motif "^courante " $((courantes + 1))
  cliquee=$(grep "^courante " "$sortie" | tail -n 1)
  # The current row goes to the first name holding "ele", accents ignored.
  xdotool type --delay 100 "ele"
  attendre_compte_motif "^courante " $((courantes + 2))
  trouvee=$(grep "^courante " "$sortie" | tail -n 1)
  [[ $trouvee =~ ^courante\ [0-9]+\ Élève\  ]] ||
    { echo "la frappe « ele » depuis « $cliquee » va à « $trouvee »" >&2; exit 1; }
  import -window root "$dossier/xvfb-liste-frappe.png"
  kill -TERM "$demo_pid"
  wait "$demo_pid" || { echo "la page des listes finit en erreur :" >&2;
    cat "$dossier/demo-erreurs.txt" >&2; exit 1; }

  # The widgets page: a French sentence with "le le" and one misspelt word typed over the rich
  # edit's text; F2 tells its two underlined ranges.
  sortie="$dossier/demo-widgets-sortie.txt"
  "$demo" --widgets >"$sortie" 2>"$dossier/demo-erreurs.txt" &
  demo_pid=$!
  attendre_ligne pret
  fenetre=$(timeout 20 xdotool search --sync --onlyvisible --name "affichage" | head -n 1) ||
    { echo "fenêtre de la page des widgets introuvable en 20 s" >&2; exit 1; }
  xdotool mousemove --window "$fenetre" 300 530 click 1 key ctrl+a
  xdotool type --delay 20 "Je range le le cahier dans mon cartabe"
  xdotool key F2
  attendre_motif "^soulignes "
  soulignes=$(grep "^soulignes " "$sortie" | tail -n 1)
  [ "$soulignes" = "soulignes 12:2 31:7" ] ||
    { echo "soulignés : $soulignes" >&2; cat "$sortie" >&2; exit 1; }
  import -window root "$dossier/xvfb-widgets-orthographe.png"
  kill -TERM "$demo_pid"
  wait "$demo_pid" || { echo "la page des widgets finit en erreur :" >&2;
    cat "$dossier/demo-erreurs.txt" >&2; exit 1; }

  # The slow call: the server reads its input from a pipe this script holds open.
  entree="$dossier/serveur-entree"
  rm -f "$entree"
  mkfifo "$entree"
  "$serveur" <"$entree" >"$dossier/serveur-sortie.txt" 2>"$dossier/serveur-erreurs.txt" &
  serveur_pid=$!
  exec 3>"$entree"
  rm -f "$entree"
  sortie="$dossier/demo-appel-sortie.txt"
  for _ in $(seq 1 100); do
    [ -s "$dossier/serveur-sortie.txt" ] && break
    sleep 0.1
  done
  [ -s "$dossier/serveur-sortie.txt" ] ||
    { echo "serveur-appels muet :" >&2; cat "$dossier/serveur-erreurs.txt" >&2; exit 1; }
  # The pipe name, its JSON escapes of backslashes undone.
  tube=$(head -n 1 "$dossier/serveur-sortie.txt" | sed -n 's/.*"tube":"\([^"]*\)".*/\1/p' |
    sed 's/\\\\/\\/g')
  "$demo" --appels "$tube" >"$sortie" 2>"$dossier/demo-erreurs.txt" &
  demo_pid=$!
  arreter_tout() {
    arreter
    exec 3>&- || true
    kill -TERM "$serveur_pid" 2>/dev/null || true
    wait "$serveur_pid" 2>/dev/null || true
  }
  trap arreter_tout EXIT
  attendre_ligne pret
  fenetre=$(timeout 20 xdotool search --sync --onlyvisible --name "affichage" | head -n 1) ||
    { echo "fenêtre du démo connecté introuvable en 20 s" >&2; exit 1; }
  xdotool mousemove --window "$fenetre" 80 34 click 1
  timeout 20 xdotool search --sync --onlyvisible --name "Attente appel lent" >/dev/null ||
    { echo "fenêtre d'attente introuvable en 20 s" >&2; exit 1; }
  for _ in $(seq 1 100); do
    grep -q "^attente " "$sortie" && break
    sleep 0.1
  done
  grep -q "^attente " "$sortie" ||
    { echo "pas de ligne « attente » :" >&2; cat "$sortie" "$dossier/demo-erreurs.txt" >&2; exit 1; }
  # The screen rectangle of "Interrompre": x y width height.
  read -r x y largeur hauteur < <(sed -n 's/^attente //p' "$sortie")
  import -window root "$dossier/xvfb-attente.png"
  xdotool mousemove $((x + largeur / 2)) $((y + hauteur / 2)) click 1
  attendre_ligne "appel lent : Appel interrompu sur demande de l'utilisateur"
  import -window root "$dossier/xvfb-interrompu.png"
  # The server still waits for its slow call: "liberer" answers it, then the end of its input
  # stops it.
  echo liberer >&3
  exec 3>&-
  kill -TERM "$demo_pid"
  statut=0
  wait "$demo_pid" || statut=$?
  statut_serveur=0
  wait "$serveur_pid" || statut_serveur=$?
  if [ "$statut" -ne 0 ] || [ "$statut_serveur" -ne 0 ]; then
    echo "fins : démo $statut, serveur-appels $statut_serveur :" >&2
    cat "$dossier/demo-erreurs.txt" "$dossier/serveur-erreurs.txt" >&2
    exit 1
  fi
  echo "clic 1, bouton enfoncé, menu Second, combo Mardi, agrandie, retaillée, agrandie par le" \
    "programme, liste triée, défilée et cherchée, fautes soulignées, appel lent interrompu"
  exit 0
fi

demo=$(realpath "$1")
serveur=$(realpath "$2")
dossier=$3
mkdir -p "$dossier"
dossier=$(realpath "$dossier")
rm -f "$dossier"/demo-controles.png "$dossier"/xvfb-ecran.png "$dossier"/xvfb-menu.png \
  "$dossier"/xvfb-combo.png "$dossier"/xvfb-agrandie.png "$dossier"/xvfb-retaillee.png \
  "$dossier"/xvfb-agrandie-programme.png \
  "$dossier"/xvfb-liste-tri.png "$dossier"/xvfb-liste-molette.png "$dossier"/xvfb-liste-frappe.png \
  "$dossier"/xvfb-widgets-orthographe.png "$dossier"/xvfb-attente.png "$dossier"/xvfb-interrompu.png
if [ -n "${4:-}" ]; then export LSAN_OPTIONS="suppressions=$4"; fi
unset QT_QPA_PLATFORM
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
# A random first display number: two runs at once (parallel builds of one machine) would otherwise
# race for the same free number.
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1920x1080x24 -dpi 96" bash "$0" --dans-xvfb "$demo" "$serveur" "$dossier"
