#!/usr/bin/env bash
# The console AdminVevezoQov as a person meets it: on Qt's X11 platform under Xvfb with openbox,
# under a root folder of its own. A first start finds its main window by its process and keeps the
# screen (xvfb-console.png), then demande-arret asks it to stop, as another start of the program
# would: status 0. A second start with an inactivity delay of 5 s in its settings file: a click on
# "Assistance" opens the panel, found by its name (xvfb-assistance.png); left untouched, the lock's
# processing closes it within the delay; demande-arret ends the console, status 0.
#
# Then on a live relay, under the same root: the stand-in main server (its administrator given,
# also the account the relay logs in to it with, answering discovery on port S) and a relay that
# never reached it (its address in the relay's settings, no account; clients on port P, discovery
# on port U, free ports); the console in local mode with its test output ("-SortieEssai"), its
# search port U and an inactivity delay of 300 s, which no wait of a loaded machine reaches. Every
# wait is on a window or a line of the console, the relay's journal or the stand-in, with a bound;
# the lines are read as they are written (tail's inotify), and each step's start and end is
# printed with its time since the scenario's start. On a failure the console's threads' stacks
# are kept (console-pile.txt) when gdb is there.
# (a) Once the console tells the relay connected and its banner "Vevezo déconnecté", a click on a
# tab logs in through the local socket without a dialog (empty user base) and the page shows
# "Choix du serveur" (xvfb-relais-a.png). (b) Its search button opens "Rechercher un serveur sur
# le réseau": the relay found on U, its version in red (xvfb-relais-b-recherche.png); S typed in
# the port field lists the stand-in (xvfb-relais-b-serveur-principal.png), picked by a double
# click; "Se connecter" asks the main server's account, typed; the banner reads "Vevezo en
# service". (c) The About box opens from "Configuration" (xvfb-relais-c-apropos.png) and Escape
# closes it; the window then (xvfb-relais-b.png). (d) SIGTERM stops the relay, status 0; started
# again on the same root, the console tells it connected at most 4 s after the relay's "Lancement
# du relais", and linked to the main server again; a tab click then asks the login, the relay's base
# holding the main server's administrator (xvfb-relais-d-login.png); a wrong password is refused in
# an information box (xvfb-relais-d-refus.png), then the right one typed, and the page shows
# (xvfb-relais-d.png). (e) demande-arret ends the console, status 0; started again with a delay of
# 10 s, a tab click asks the login, typed; left untouched, the console locks (xvfb-relais-e.png).
# demande-arret ends the console, status 0; SIGTERM the relay and the stand-in, status 0.
#
# It runs in the tests' network namespace (espace-reseau-multicast.sh) when it can make one, so
# that no discovery datagram leaves the machine, else on the host; it says which.
#
#   scenario-console.sh <AdminVevezoQov> <demande-arret> <VevezoQov> <serveur-principal>
#                       <capture folder> [lsan suppressions]
set -euo pipefail

source "$(dirname "$0")/console-commun.sh"

if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  console=$1 demande=$2 relais=$3 serveur=$4 dossier=$5
  capture_echec=xvfb-echec.png
  debut=${EPOCHREALTIME/./}
  # Each step's start and end, in seconds since the scenario's start: where its time goes.
  etape() {
    local us=$((${EPOCHREALTIME/./} - debut))
    printf '%4d.%d s  %s\n' $((us / 1000000)) $((us / 100000 % 10)) "$*"
  }
  lancer_openbox
  trap arreter EXIT
  # Waits at most 10 s for the lock picture's blue at (600, 200) of the main window's client area,
  # in the page area above the padlock.
  attendre_image_verrouillage() {
    local X Y WIDTH HEIGHT SCREEN pixel limite=$((SECONDS + 10))
    eval "$(xdotool getwindowgeometry --shell "$fenetre")"
    while [ $SECONDS -le $limite ]; do
      pixel=$(import -window root -crop "1x1+$((X + 600))+$((Y + 200))" -depth 8 txt:- |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \3/p')
      set -- $pixel
      [ $# -eq 2 ] && [ "$2" -ge 180 ] && [ "$1" -le 150 ] && return 0
      sleep 0.2
    done
    echec "pas d'image de verrouillage à l'écran 10 s après « verrouillage oui » (pixel $pixel)"
  }
  etape "console : démarrage"
  demarrer
  import -window root "$dossier/xvfb-console.png"
  arreter_console
  etape "console : arrêtée"
  trouver_parametres_console
  # The click must land before the delay's end, when the lock's first pass, with no server to lock,
  # stops the countdown: 5 s leaves a loaded machine room.
  parametrer_console 5
  etape "assistance : démarrage"
  demarrer
  # The "Assistance" button ends the title band under the menu band, left of the lock button.
  largeur=$(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  xdotool mousemove --window "$fenetre" $((largeur - 80)) 32 click 1
  panneau=$(timeout 10 xdotool search --sync --onlyvisible --name "^Assistance$" | head -n 1) ||
    { echo "panneau d'assistance introuvable en 10 s" >&2; exit 1; }
  import -window root "$dossier/xvfb-assistance.png"
  fixer_limite 15
  while avant_limite && xdotool search --onlyvisible --name "^Assistance$" >/dev/null 2>&1; do
    sleep 0.1
  done
  if xdotool search --onlyvisible --name "^Assistance$" >/dev/null 2>&1; then
    echo "panneau d'assistance encore ouvert 15 s après, délai de verrouillage 5 s" >&2
    exit 1
  fi
  arreter_console
  etape "assistance : fin"

  # --- On a live relay.
  ports_libres
  etape "serveur principal et relais : lancement"
  lancer_serveur_principal
  etape "serveur principal prêt"
  preparer_relais
  lancer_relais
  etape "relais lancé"
  # A delay no wait of a loaded machine reaches: only the relay's stop locks before (e).
  parametrer_console 300
  demarrer -SortieEssai -CapturesEssai "$dossier"
  attendre_ligne "^pret$" 20
  etape "(a) console prête"
  # The relay's link, then a click on the sixth tab of the bar, "Journal des opérations" (a
  # click on the current one, "Choix du serveur", changes nothing): a login through the local
  # socket without a dialog, and the page goes to "Choix du serveur" while the relay is not linked
  # to its main server; the tab clicked then has its page built, whose change the next step's
  # clicks must not overtake.
  attendre_ligne "^serveur connecte " 30
  attendre_ligne "^bandeau Vevezo déconnecté : " 10
  n=$(lignes)
  cliquer_jusqua "^verrouillage non$" 100 453
  attendre_ligne "^page CHOIXSERVEUR$" 20 "$n"
  attendre_ligne "^page JOURNALADMIN$" 20 "$n"
  xdotool search --onlyvisible --name "^Connexion" >/dev/null 2>&1 && echec "dialogue de connexion ouvert"
  import -window root "$dossier/xvfb-relais-a.png"
  etape "(a) fin"

  # The page's search button opens the network search: the relay answers on U, a relay's version
  # the page cannot pick (red); the stand-in's port typed lists the stand-in, picked by a double
  # click. "Se connecter" asks the main server's account; the relay links to it.
  # The "Choix du serveur" tab first: the sixth tab's page, when its change came last, could not be
  # built for a session the relay does not know yet, and left the page area empty.
  n=$(lignes)
  cliquer_jusqua "^fiche Rechercher un serveur sur le réseau$" 100 229 783 228
  recherche=$(xdotool search --onlyvisible --name "^Rechercher un serveur sur le réseau" | head -n 1)
  [ -n "$recherche" ] || echec "fenêtre de recherche introuvable"
  attendre_ligne "^recherche 1 serveurs$" 15 "$n"
  etape "(b) relais trouvé"
  import -window root "$dossier/xvfb-relais-b-recherche.png"
  n=$(lignes)
  focaliser "^Rechercher un serveur sur le réseau"
  xdotool mousemove --window "$recherche" 313 16 click --repeat 2 1
  xdotool key ctrl+a
  taper "$port_decouverte"
  xdotool key Tab
  attendre_ligne "^recherche 0 serveurs$" 10 "$n"
  attendre_ligne "^recherche 1 serveurs$" 15 "$n"
  etape "(b) serveur principal trouvé"
  import -window root "$dossier/xvfb-relais-b-serveur-principal.png"
  # On a loaded machine a double click may come as two single ones: again while the window stays.
  n=$(lignes)
  for essai in 1 2 3 4; do
    xdotool mousemove --window "$recherche" 100 73 click --repeat 2 1 2>/dev/null || true
    guetter_ligne "^fiche Vevezo QOV$" 5 "$n" && break
    [ "$essai" -lt 4 ] || echec "pas de ligne « ^fiche Vevezo QOV$ » après quatre doubles clics"
  done
  n=$(lignes)
  cliquer_jusqua "^fiche Serveur principal$" 944 155
  etape "(b) compte demandé"
  saisir_compte admin Secret1 "$n"
  attendre_ligne "^bandeau Vevezo en service : " 30 "$n"
  etape "(b) fin"

  # The About box from "Configuration", closed by Escape.
  n=$(lignes)
  ouvrir_menu "$fenetre" 85 9
  # "A propos ..." ends the menu.
  eval "$(xdotool getwindowgeometry --shell "$menu")"
  xdotool mousemove --window "$menu" 30 $((HEIGHT - 12)) click 1
  attendre_ligne "^fiche A propos$" 10 "$n"
  import -window root "$dossier/xvfb-relais-c-apropos.png"
  n=$(lignes)
  xdotool key Escape
  attendre_ligne "^fiche Vevezo QOV$" 10 "$n"
  # The banner's new state, long painted by now.
  import -window root "$dossier/xvfb-relais-b.png"
  etape "(c) fin"

  # The relay stopped, started again on the same root: the console's reconnection, then its link
  # to the main server again.
  n=$(lignes)
  arreter_relais
  etape "(d) relais arrêté"
  attendre_ligne "^serveur deconnecte " 45 "$n"
  etape "(d) console déconnectée"
  n=$(lignes)
  lancer_relais
  attendre_ligne "^serveur connecte " 20 "$n"
  ecart=$(( ($(date +%s%N) - lancement) / 1000000 ))
  [ "$ecart" -le 4000 ] || echec "console reconnectée $ecart ms après « Lancement du relais » (4 s au plus)"
  etape "(d) console reconnectée ($ecart ms après le lancement)"
  attendre_ligne "^bandeau Vevezo en service : " 20 "$n"
  etape "(d) relais relié au serveur principal"
  # Locked by the relay's stop, unless it was already.
  for _ in $(seq 100); do
    [ "$(grep "^verrouillage " "$dossier/console-sortie.txt" | tail -n 1)" = "verrouillage oui" ] &&
      break
    sleep 0.1
  done
  [ "$(grep "^verrouillage " "$dossier/console-sortie.txt" | tail -n 1)" = "verrouillage oui" ] ||
    echec "console pas verrouillée après la relance du relais"
  # The relay's base now holds the main server's administrator: a tab click asks the login.
  n=$(lignes)
  cliquer_jusqua "^fiche Authentification$|^verrouillage non$" 100 453
  tail -n +$((n + 1)) "$dossier/console-sortie.txt" | grep -q "^fiche Authentification$" ||
    echec "déverrouillée sans connexion demandée après la relance du relais"
  etape "(d) connexion demandée"
  import -window root "$dossier/xvfb-relais-d-login.png"
  # A wrong password first: the relay's refusal in an information box, then the dialog again.
  focaliser "^Authentification$"
  saisir_compte admin Mauvais1 "$n"
  timeout 20 xdotool search --sync --onlyvisible --name "^Information - " >/dev/null ||
    echec "pas de message après un mot de passe faux en 20 s"
  attendre_ligne "^fiche Information - " 5 "$n"
  import -window root "$dossier/xvfb-relais-d-refus.png"
  n=$(lignes)
  xdotool key Return
  attendre_ligne "^fiche Authentification$" 10 "$n"
  # The dialog comes back with the login typed: the password typed once its field takes the keys.
  focaliser "^Authentification$"
  attendre_ligne "^saisie Authentification mot de passe$" 10 "$n"
  taper Secret1
  xdotool key Return
  attendre_ligne "^verrouillage non$" 20 "$n"
  attendre_ligne "^page JOURNALADMIN$" 20 "$n"
  import -window root "$dossier/xvfb-relais-d.png"
  etape "(d) fin"

  # The console started again with a delay of 10 s, longer than a login's round trip: a tab click
  # asks the login, typed. Left untouched since, the console locks: its lock picture shows. The
  # line is told before the window is painted again: the screen is read until the page area,
  # above the padlock, shows the picture's blue.
  arreter_console
  parametrer_console 10
  demarrer -SortieEssai -CapturesEssai "$dossier"
  attendre_ligne "^pret$" 20
  attendre_ligne "^bandeau Vevezo en service : " 30
  etape "(e) console prête"
  n=$(lignes)
  cliquer_jusqua "^fiche Authentification$" 100 453
  focaliser "^Authentification$"
  saisir_compte admin Secret1 "$n"
  attendre_ligne "^verrouillage non$" 20 "$n"
  etape "(e) connectée"
  n=$(lignes)
  attendre_ligne "^verrouillage oui$" 40 "$n"
  etape "(e) verrouillée"
  attendre_image_verrouillage
  import -window root "$dossier/xvfb-relais-e.png"

  arreter_console
  arreter_relais
  etape "arrêt du relais et du serveur principal"
  arreter_serveur_principal
  trap - EXIT
  kill "$openbox_pid" 2>/dev/null || true
  wait "$openbox_pid" 2>/dev/null || true
  etape "fin"
  echo "fenêtre principale vue, arrêt demandé, statut 0; assistance ouverte puis fermée par le" \
    "verrouillage, statut 0; sur un relais réel : connexion sans dialogue, serveur principal" \
    "trouvé par la recherche et relié, « A propos » ouvert puis fermé, relais relancé et" \
    "retrouvé en $ecart ms, connexion demandée, verrouillage, statut 0"
  exit 0
fi

console=$(realpath "$1")
demande=$(realpath "$2")
relais=$(realpath "$3")
serveur=$(realpath "$4")
dossier=$5
mkdir -p "$dossier"
dossier=$(realpath "$dossier")
rm -f "$dossier"/xvfb-console.png "$dossier"/xvfb-assistance.png "$dossier"/xvfb-relais-*.png \
  "$dossier"/xvfb-echec.png "$dossier"/serveur-entree "$dossier"/relais-*.txt
console_environnement "${6:-}"
console_lancer "$0" "$console" "$demande" "$relais" "$serveur" "$dossier"
