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

if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  console=$1 demande=$2 relais=$3 serveur=$4 dossier=$5
  ici=$(cd "$(dirname "$0")" && pwd)
  debut=${EPOCHREALTIME/./}
  # Each step's start and end, in seconds since the scenario's start: where its time goes.
  etape() {
    local us=$((${EPOCHREALTIME/./} - debut))
    printf '%4d.%d s  %s\n' $((us / 1000000)) $((us / 100000 % 10)) "$*"
  }
  openbox --config-file "$ici/openbox-rc.xml" >"$dossier/openbox-console.txt" 2>&1 &
  openbox_pid=$!
  console_pid="" relais_pid="" serveur_pid=""
  arreter() {
    local pid
    for pid in "$console_pid" "$relais_pid" "$serveur_pid"; do
      [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
      [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
    done
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
  }
  trap arreter EXIT
  echec() {
    echo "$1" >&2
    # Where a console that waits in vain stands: its threads' stacks, when gdb is there.
    if [ -n "$console_pid" ] && command -v gdb >/dev/null; then
      gdb -p "$console_pid" -batch -ex "thread apply all bt 40" >"$dossier/console-pile.txt" 2>&1 ||
        true
    fi
    # Its sockets: one still connected to a relay gone (unread end of stream) tells a thread that
    # never read the close from a main loop that never handled it.
    if [ -n "$console_pid" ] && command -v ss >/dev/null; then
      ss -xtanpe 2>/dev/null | grep -F "pid=$console_pid," >"$dossier/console-sockets.txt" || true
    fi
    for f in console-sortie console-erreurs relais-erreurs serveur-sortie; do
      [ -s "$dossier/$f.txt" ] && { echo "--- $f" >&2; tail -n 40 "$dossier/$f.txt" >&2; }
    done
    import -window root "$dossier/xvfb-echec.png" 2>/dev/null || true
    exit 1
  }
  # Starts the console with the arguments given; its main window's id in $fenetre.
  demarrer() {
    "$console" "$@" >"$dossier/console-sortie.txt" 2>"$dossier/console-erreurs.txt" &
    console_pid=$!
    fenetre=$(timeout 20 xdotool search --sync --onlyvisible --pid "$console_pid" | head -n 1) ||
      echec "fenêtre de la console introuvable en 20 s"
  }
  # Reads file $1 beyond its first $5 lines as they come (tail follows it by inotify, and ends
  # with process $2) until a line matches $3 (extended regular expression), $4 s at most; the
  # line in $ligne, status 1 without one.
  guetter() {
    local motif=$3 flux suivi lue
    exec {flux}< <(exec timeout "$4" tail --pid="$2" -n +$(($5 + 1)) -F "$1" 2>/dev/null)
    suivi=$!
    ligne=""
    while IFS= read -r -u "$flux" lue; do
      [[ $lue =~ $motif ]] && { ligne=$lue; break; }
    done
    kill "$suivi" 2>/dev/null || true
    exec {flux}<&-
    [ -n "$ligne" ]
  }
  # The same on the console's test output: $1 the expression, $2 the bound, $3 the lines skipped.
  guetter_ligne() { guetter "$dossier/console-sortie.txt" "$console_pid" "$1" "$2" "${3:-0}"; }
  # A wait's end $1 s from now; avant_limite holds until then.
  fixer_limite() { limite_us=$((${EPOCHREALTIME/./} + $1 * 1000000)); }
  avant_limite() { ((${EPOCHREALTIME/./} < limite_us)); }
  # Waits at most $2 s for a line of the console's test output matching $1, beyond the first $3
  # lines (0 by default); the line in $ligne.
  attendre_ligne() {
    guetter_ligne "$1" "$2" "${3:-0}" && return 0
    kill -0 "$console_pid" 2>/dev/null || echec "console finie avant la ligne « $1 »"
    echec "pas de ligne « $1 » de la console en $2 s"
  }
  lignes() { wc -l <"$dossier/console-sortie.txt"; }
  # A click at ($1, $2) of the main window's client area.
  cliquer() { xdotool mousemove --window "$fenetre" "$1" "$2" click 1; }
  # Clicks at each point given (x y ...) until the console writes a line matching $1, beyond the
  # lines it had, 5 s at most after each of four rounds: a click that lands while the window lays
  # its tabs out again is lost.
  cliquer_jusqua() {
    local motif=$1 n essai i
    shift
    n=$(lignes)
    for essai in 1 2 3 4; do
      for ((i = 1; i < $#; i += 2)); do cliquer "${!i}" "${@:i+1:1}"; done
      guetter_ligne "$motif" 5 "$n" && return 0
    done
    echec "pas de ligne « $motif » après quatre clics en ($*)"
  }
  # Gives the input focus to the visible window named $1: the console tells a dialog active before
  # the window manager hands it the keyboard.
  focaliser() {
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1) ||
      echec "pas de fenêtre « $1 » en 10 s"
    xdotool windowactivate --sync "$id" 2>/dev/null || true
  }
  # The active dialog's login and password typed, then validated.
  saisir_compte() {
    xdotool type --delay 20 "$1"
    xdotool key Tab
    xdotool type --delay 20 "$2"
    xdotool key Return
  }
  # Clicks at ($1, $2) of the main window until a window of the console's more shows, the menu
  # opened there: its id in $menu.
  ouvrir_menu() {
    local avant essai
    avant=$(xdotool search --onlyvisible --pid "$console_pid" | sort)
    for essai in 1 2 3 4; do
      cliquer "$1" "$2"
      fixer_limite 5
      while avant_limite; do
        menu=$(comm -13 <(echo "$avant") <(xdotool search --onlyvisible --pid "$console_pid" | sort) |
          head -n 1)
        [ -n "$menu" ] && return 0
        sleep 0.1
      done
    done
    echec "pas de menu après quatre clics en ($1, $2)"
  }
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
  # Asks the console to stop and expects status 0.
  arreter_console() {
    "$demande" "$console"
    local statut=0
    wait "$console_pid" || statut=$?
    console_pid=""
    if [ "$statut" -ne 0 ]; then
      echo "console finie avec le statut $statut :" >&2
      cat "$dossier/console-erreurs.txt" >&2
      exit 1
    fi
  }
  etape "console : démarrage"
  demarrer
  import -window root "$dossier/xvfb-console.png"
  arreter_console
  etape "console : arrêtée"
  # The settings file beside the console's data, whose folder the first start made.
  verrou=$(find "$VEVEZOQOV_RACINE" -name AdminVevezoQov.xcfg.lock | head -n 1)
  [ -n "$verrou" ] || { echo "dossier des paramètres de la console introuvable" >&2; exit 1; }
  # The click must land before the delay's end, when the lock's first pass, with no server to lock,
  # stops the countdown: 5 s leaves a loaded machine room.
  printf '%s' '<?xml version="1.0" encoding="UTF-8"?><ROOT VERSION="0.0"><ControleurActiviteUtilisateur VERSION="1"><Delai>5</Delai></ControleurActiviteUtilisateur></ROOT>' \
    >"${verrou%.lock}"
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
  read -r port_relais port_udp port_decouverte < <(python3 -c '
import socket
s = [socket.socket(socket.AF_INET, t) for t in (socket.SOCK_STREAM, socket.SOCK_DGRAM, socket.SOCK_DGRAM)]
for x in s: x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))')
  etape "serveur principal et relais : lancement"
  # The stand-in, until SIGTERM; its standard input stays open, as it ends at its end.
  mkfifo "$dossier/serveur-entree"
  exec 7<>"$dossier/serveur-entree"
  # The administrator is also the account the relay logs in to it with.
  printf '%s' '[{"login":"admin","motDePasse":"Secret1","alea":"alea-administrateur","genre":1,"ident":1}]' \
    >"$dossier/serveur-comptes.json"
  "$serveur" --administrateur admin:Secret1 --comptes "$dossier/serveur-comptes.json" \
    --decouverte "$port_decouverte" <&7 7>&- \
    >"$dossier/serveur-sortie.txt" 2>"$dossier/serveur-erreurs.txt" &
  serveur_pid=$!
  guetter "$dossier/serveur-sortie.txt" "$serveur_pid" '"port"' 30 0 ||
    echec "serveur principal pas prêt en 30 s"
  etape "serveur principal prêt"
  # The relay as an installation leaves it, never linked to its main server: the program's option
  # that lets it run outside the service, the stand-in's address without an account, and its
  # listening node (clients on P, discovery on U, loopback).
  version=$("$relais" --version)
  version=${version#VevezoQov }
  IFS=. read -r v1 v2 _ <<<"$version.0"
  interne="$VEVEZOQOV_RACINE/var/lib/vevezoqov/Morvane/_Interne/Applications/$(echo "${relais%.*}" | tr / '#' | tr -d :)"
  mkdir -p "$interne"
  printf '%s\n%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
    '<Options><Boolean nom="autoriserlancementserveursansservicent" val="-1"/></Options>' \
    >"$interne/Options CommunProduits.xml"
  donnees="$VEVEZOQOV_RACINE/var/lib/vevezoqov/Morvane/QOV/VEVEZO/VERSION ${v1:-0}-$(( ${v2:-0} >> 8 ))/FR/Serveurs/essai"
  mkdir -p "$donnees"
  port_principal=$(sed -n 's/.*"port":\([0-9]*\).*/\1/p' "$dossier/serveur-sortie.txt")
  printf '%s' "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"$version\"><PARAMETRESSERVICENT VERSION=\"1\"><ADRESSEIPSERVEUR>127.0.0.1</ADRESSEIPSERVEUR><PORTTCPSERVEUR>$port_principal</PORTTCPSERVEUR></PARAMETRESSERVICENT><ParametresConnexionServeur VERSION=\"2\"><IPv6>false</IPv6><PortTCP>$port_relais</PortTCP><AdresseEcoute>127.0.0.1</AdresseEcoute><AdresseEcouteIPv6>::</AdresseEcouteIPv6><ServeurSignalementUdp><Actif>true</Actif><JoindreGroupeMulticastV4>false</JoindreGroupeMulticastV4><PortUdp>$port_udp</PortUdp></ServeurSignalementUdp></ParametresConnexionServeur></ROOT>" \
    >"$donnees/VevezoQov.xcfg"
  chmod 0600 "$donnees/VevezoQov.xcfg"
  journal="$donnees/Journaux/JournalOperations/JournalOperations.xml"
  # The journal's "Lancement du relais" counted in $lancements, read by the shell itself: no
  # process started at each turn of a wait.
  compter_lancements() {
    local texte="Lancement du relais" contenu="" reste
    [ -r "$journal" ] && { read -r -d '' contenu <"$journal" || true; }
    reste=${contenu//"$texte"/}
    lancements=$(((${#contenu} - ${#reste}) / ${#texte}))
  }
  # Starts the relay; the time its journal holds one more "Lancement du relais" in $lancement.
  lancer_relais() {
    local avant
    compter_lancements
    avant=$lancements
    "$relais" -Serveur essai >>"$dossier/relais-sortie.txt" 2>>"$dossier/relais-erreurs.txt" &
    relais_pid=$!
    fixer_limite 30
    while compter_lancements && [ "$lancements" -le "$avant" ] && avant_limite; do
      kill -0 "$relais_pid" 2>/dev/null || echec "relais fini avant son lancement"
      sleep 0.05
    done
    lancement=$(date +%s%N)
    [ "$lancements" -gt "$avant" ] || echec "pas de « Lancement du relais » en 30 s"
  }
  arreter_relais() {
    local statut=0
    kill -TERM "$relais_pid"
    wait "$relais_pid" || statut=$?
    relais_pid=""
    [ "$statut" -eq 0 ] || echec "relais fini avec le statut $statut"
  }
  # The console's settings: its search port U and the inactivity delay $1 in seconds.
  parametrer_console() {
    printf '%s' "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"0.0\"><ControleurActiviteUtilisateur VERSION=\"1\"><Delai>$1</Delai></ControleurActiviteUtilisateur><PARAMETRESCONNEXIONSCLIENT VERSION=\"1\"><PORTUDPSERVEUR>$port_udp</PORTUDPSERVEUR></PARAMETRESCONNEXIONSCLIENT></ROOT>" \
      >"${verrou%.lock}"
  }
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
  # to its main server.
  attendre_ligne "^serveur connecte " 30
  attendre_ligne "^bandeau Vevezo déconnecté : " 10
  n=$(lignes)
  cliquer_jusqua "^verrouillage non$" 100 453
  attendre_ligne "^page CHOIXSERVEUR$" 20 "$n"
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
  xdotool type --delay 20 "$port_decouverte"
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
  saisir_compte admin Secret1
  attendre_ligne "^bandeau Vevezo en service : " 30 "$n"
  etape "(b) fin"

  # The About box from "Configuration", closed by Escape.
  n=$(lignes)
  ouvrir_menu 85 9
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
  n=$(lignes)
  focaliser "^Authentification$"
  saisir_compte admin Mauvais1
  timeout 20 xdotool search --sync --onlyvisible --name "^Information - " >/dev/null ||
    echec "pas de message après un mot de passe faux en 20 s"
  attendre_ligne "^fiche Information - " 5 "$n"
  import -window root "$dossier/xvfb-relais-d-refus.png"
  n=$(lignes)
  xdotool key Return
  attendre_ligne "^fiche Authentification$" 10 "$n"
  # The dialog comes back with the login typed and the password's field focused.
  focaliser "^Authentification$"
  xdotool type --delay 20 Secret1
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
  saisir_compte admin Secret1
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
  statut=0
  kill -TERM "$serveur_pid"
  wait "$serveur_pid" || statut=$?
  exec 7>&-
  serveur_pid=""
  [ "$statut" -eq 0 ] || echec "serveur principal fini avec le statut $statut"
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

if [ "${1:-}" = "--dans-espace" ]; then
  shift
  bash "$(dirname "$0")/espace-reseau-multicast.sh" || exit 77
  echo "scénario dans l'espace réseau des tests (paire veth, multicast routé vers elle)"
  exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1920x1080x24 -dpi 96" bash "$0" \
    --dans-xvfb "$@"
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
if [ -n "${6:-}" ]; then export LSAN_OPTIONS="suppressions=$6"; fi
unset QT_QPA_PLATFORM
XDG_RUNTIME_DIR=$(mktemp -d)
VEVEZOQOV_RACINE=$(mktemp -d)
export XDG_RUNTIME_DIR VEVEZOQOV_RACINE
trap 'rm -rf "$XDG_RUNTIME_DIR" "$VEVEZOQOV_RACINE"' EXIT
arguments=("$console" "$demande" "$relais" "$serveur" "$dossier")
# In a network namespace of its own when it can make one; a random first display number: two runs
# at once would otherwise race for the same free number.
statut=0
if unshare -n true 2>/dev/null; then
  unshare -n bash "$0" --dans-espace "${arguments[@]}" || statut=$?
  [ "$statut" -ne 77 ] && exit "$statut"
fi
echo "scénario sur l'hôte (pas d'espace réseau des tests ici)"
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1920x1080x24 -dpi 96" bash "$0" --dans-xvfb \
  "${arguments[@]}"
