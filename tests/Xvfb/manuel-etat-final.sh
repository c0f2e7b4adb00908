#!/usr/bin/env bash
# By hand only, not in CI: the console AdminVevezoQov's end state on X11 under Xvfb with openbox,
# driven by xdotool, under a root folder of its own and in the tests' network namespace when one
# can be made. Around it: the stand-in main server, a relay started by scripts/lancer-relais and
# logged in to it, the update-service stand-in on its usual socket, aiosmtpd as SMTP server and
# tinyproxy as HTTP proxy (its own configuration, loopback only), then three product clients
# (client-appels) through the relay.
# Grabs, in the folder given (etat-final-*.png): the console logged in on the relay (01), its
# connected users page (02) and that page grouped by kind of user from the list's button (02-...),
# the HTTP configuration (03) and its test through tinyproxy, whose log must show the CONNECT (04),
# service administration over the stand-in systemctl put first in the console's PATH, listing the
# unit the relay's own install mode wrote under the root folder (05), then that unit selected
# (05-...-relais), the About box (06), the assistance wizard's first step (07), the F11 structure
# spy (08), the options page from the internal-use menu (09) and the value entry of one of its
# text options, cancelled (10). The outputs of every process stay beside them (*-sortie.txt,
# *-erreurs.txt, smtp-sortie.txt, tinyproxy.log). Not driven: the statistics window (the connected
# users list has no export button, whose menu holds the spreadsheet mode); the Internet parameters
# form, its test to aiosmtpd and the OAuth device grant behind its SMTP account form, which no
# window of the console opens (the assistance wizard always sends through the web service, the
# e-mail profiles item stays hidden, and no print preview sends by e-mail); the demo's print page
# is scenario-impression.sh's.
#
#   manuel-etat-final.sh <build folder> <folder>
#
# MANUEL_PAUSE=1 keeps everything running once every step has run, the display's number in
# <folder>/affichage and its authority file's path in <folder>/autorite, until <folder>/fin
# exists: for driving by hand from another shell.
set -euo pipefail

source "$(dirname "$0")/console-commun.sh"

if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  build=$1 dossier=$2
  ici=$(cd "$(dirname "$0")" && pwd)
  console="$build/programmes/adminvevezoqov/AdminVevezoQov"
  demande="$build/tests/demande_arret"
  serveur="$build/tools/serveur-principal"
  client="$build/tools/client-appels"
  svcmaj="$build/tools/service-maj-factice"
  capture_echec=etat-final-echec.png
  debut=$SECONDS
  lancer_openbox
  autres_pids=()
  arreter() {
    local pid
    for pid in "$console_pid" "${autres_pids[@]}" "$openbox_pid"; do
      [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
      [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
    done
  }
  trap arreter EXIT
  capturer() { import -window root "$dossier/etat-final-$1.png"; }
  # A page's line comes before the page is painted: its first line's colour $3 (hexadecimal RGB)
  # awaited at ($1, $2) of the main window, 10 s at most, $4 naming the page.
  attendre_pixel() {
    fixer_limite 10
    until import -window "$fenetre" -crop "1x1+$1+$2" txt:- | grep -q "#$3"; do
      avant_limite || echec "$4 pas affiché en 10 s"
      sleep 0.1
    done
  }
  ports=$(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))')
  read -r port_smtp port_proxy <<<"$ports"

  # aiosmtpd prints each message it receives.
  /usr/bin/python3 -u -m aiosmtpd -n -l "127.0.0.1:$port_smtp" -c aiosmtpd.handlers.Debugging \
    >"$dossier/smtp-sortie.txt" 2>"$dossier/smtp-erreurs.txt" &
  autres_pids+=($!)
  # tinyproxy in the foreground, its log in the folder; it drops to nobody, who writes there.
  proxy=$(mktemp -d)
  chmod 0777 "$proxy"
  printf '%s\n' "Port $port_proxy" "Listen 127.0.0.1" "Timeout 60" "LogFile \"$proxy/tinyproxy.log\"" \
    "LogLevel Info" "MaxClients 10" "Allow 127.0.0.1" >"$proxy/tinyproxy.conf"
  tinyproxy -d -c "$proxy/tinyproxy.conf" >"$dossier/tinyproxy-sortie.txt" 2>&1 &
  autres_pids+=($!)

  # The stand-in main server: its administrator, the relay's account and the clients' accounts.
  mkfifo "$dossier/serveur-entree"
  exec 7<>"$dossier/serveur-entree"
  comptes='{"login":"admin","motDePasse":"Secret1","alea":"alea-administrateur","genre":1,"ident":1}'
  for n in 1 2 3; do
    comptes+=",{\"login\":\"eleve$n\",\"motDePasse\":\"Eleve$n!\",\"genre\":2,\"ident\":$((500 + n))}"
  done
  printf '[%s]' "$comptes" >"$dossier/serveur-comptes.json"
  "$serveur" --utilisateurs 3 --administrateur admin:Secret1 --comptes "$dossier/serveur-comptes.json" \
    <&7 7>&- >"$dossier/serveur-sortie.txt" 2>"$dossier/serveur-erreurs.txt" &
  autres_pids+=($!)
  attendre_dans "$dossier/serveur-sortie.txt" '"port"' 30
  port_principal=$(sed -n 's/.*"port":\([0-9]*\).*/\1/p' "$dossier/serveur-sortie.txt")

  # The update-service stand-in on the socket the programs ask for.
  printf '%s' '{"tube":"\\\\.\\pipe\\Morvane\\ServiceMiseAJour\\v1.0"}' \
    >"$dossier/svcmaj.json"
  "$svcmaj" "$dossier/svcmaj.json" <&7 >"$dossier/svcmaj-sortie.txt" 2>"$dossier/svcmaj-erreurs.txt" &
  autres_pids+=($!)
  attendre_dans "$dossier/svcmaj-sortie.txt" '"chemin"' 30

  # The relay, logged in to the stand-in with the administrator's account.
  printf 'admin\nSecret1\n' >"$dossier/relais-compte.txt"
  chmod 0600 "$dossier/relais-compte.txt"
  RELAIS_RACINE=$VEVEZOQOV_RACINE RELAIS_SERVEUR_PRINCIPAL="127.0.0.1:$port_principal" \
    RELAIS_COMPTE="$dossier/relais-compte.txt" "$ici/../../scripts/lancer-relais" "$build" \
    >"$dossier/relais-sortie.txt" 2>"$dossier/relais-erreurs.txt" &
  autres_pids+=($!)
  attendre_dans "$dossier/serveur-erreurs.txt" "SignalerNouvellePasserelleLogin" 60

  # Three product clients through the relay, kept until the end.
  for n in 1 2 3; do
    "$client" --produit 127.0.0.1:49600 --login "eleve$n:Eleve$n!" --attendre <&7 \
      >"$dossier/client$n-sortie.txt" 2>"$dossier/client$n-erreurs.txt" &
    autres_pids+=($!)
  done
  for n in 1 2 3; do attendre_dans "$dossier/client$n-sortie.txt" '"attente"' 30; done

  # The console: its settings folder made by a first start, then an inactivity delay longer than
  # the whole run; a tab's click asks the login, the relay's base holding the administrator.
  demarrer
  arreter_console
  trouver_parametres_console
  parametrer_console 3600
  # The library options of the spreadsheet mode (debug) and of the structure spy (F11).
  interne_console="$VEVEZOQOV_RACINE/var/lib/vevezoqov/Morvane/_Interne/Applications/$(echo "${console%.*}" | tr / '#' | tr -d :)"
  mkdir -p "$interne_console"
  printf '%s\n%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
    '<Options><Boolean nom="debug" val="-1"/><Boolean nom="EspionStructureVesk" val="-1"/></Options>' \
    >"$interne_console/Options Librairies.xml"
  # The internal-use menu, whose "Options debug AdminServeur" opens the options page, shown
  # without the machine's registry marker.
  printf '%s\n%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
    '<Options><Boolean nom="VerifRegistreMenuVesk" val="0"/></Options>' \
    >"$interne_console/Options CommunProduits.xml"
  # Service administration over the stand-in systemctl, first in the console's PATH, listing the
  # unit the relay's own install mode writes under the root folder.
  export PATH="$ici/../Programmes/Substituts:$PATH"
  "$build/programmes/vevezoqov/VevezoQov" install -serveur -service -Serveur EtatFinal \
    >"$dossier/installation-sortie.txt" 2>"$dossier/installation-erreurs.txt" ||
    echec "installation du service du relais en échec"
  # The HTTP clients' own proxy settings, tinyproxy for both schemes, written whole then renamed
  # into place: the relay watches the shared file.
  commun="$VEVEZOQOV_RACINE/var/lib/vevezoqov/Morvane/Commun"
  mkdir -p "$commun"
  printf '%s' "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1\"><Version1><UtiliserVersionsTLSDuSysteme>false</UtiliserVersionsTLSDuSysteme><GenreConfigProxy>gcpConfigVesk</GenreConfigProxy><ProxyHttpVesk>127.0.0.1:$port_proxy</ProxyHttpVesk><ProxyHttpsVesk>127.0.0.1:$port_proxy</ProxyHttpsVesk><UrlTest><Url>https://www.debian.org/</Url></UrlTest></Version1></ROOT>" \
    >"$commun/.ConfigClientsHttp.xcfg"
  mv "$commun/.ConfigClientsHttp.xcfg" "$commun/ConfigClientsHttp.xcfg"
  demarrer -SortieEssai -CapturesEssai "$dossier"
  attendre_ligne "^pret$" 20
  attendre_ligne "^bandeau Vevezo en service : " 60
  n=$(lignes)
  cliquer_jusqua "^fiche Authentification$" 100 453
  focaliser "^Authentification$"
  saisir_compte admin Secret1 "$n"
  attendre_ligne "^verrouillage non$" 20 "$n"
  # The tab clicked shows once logged in: the operations journal, its first line.
  attendre_ligne "^page JOURNALADMIN$" 20 "$n"
  attendre_pixel 600 236 E2E2E2 "journal des opérations"
  capturer 01-connectee

  # The connected users: the relay's line over the three clients.
  n=$(lignes)
  cliquer_jusqua "^page UTILISATEURSCONNECTES$" 120 272
  attendre_pixel 539 203 E2E2E2 "liste des utilisateurs connectés"
  capturer 02-utilisateurs
  # A click at ($2, $3) of the window $1 whose effect shows only on screen: the window grabbed
  # again until it has changed, 10 s at most.
  cliquer_jusqua_changement() {
    import -window "$1" "$dossier/avant.png"
    cliquer "$1" "$2" "$3"
    for _ in $(seq 50); do
      import -window "$1" "$dossier/apres.png"
      [ "$(compare -metric AE "$dossier/avant.png" "$dossier/apres.png" null: 2>&1 || true)" != 0 ] &&
        break
      sleep 0.2
    done
    rm -f "$dossier/avant.png" "$dossier/apres.png"
  }
  # Its grouping by kind of user, from the list's button under the search button, then grouped
  # back.
  cliquer_jusqua_changement "$fenetre" 988 194
  capturer 02-utilisateurs-par-genre
  cliquer "$fenetre" 988 194

  # A window of the Configuration menu: the menu opened, its item at height $1 clicked, the
  # window named $2 awaited, then grabbed as $3.
  menu_configuration() {
    ouvrir_menu "$fenetre" 85 9
    n=$(lignes)
    xdotool mousemove --window "$menu" 60 "$1" click 1
    attendre_ligne "^fiche $2$" 10 "$n"
    focaliser "^$2"
    capturer "$3"
  }
  # The window named $1 closed by its "Fermer" button, which ends its bottom right corner: clicked
  # again while the window stays (a click that only activates it is lost), 5 s after each of four.
  fermer() {
    local X Y WIDTH HEIGHT SCREEN fiche
    fiche=$(xdotool search --onlyvisible --name "$1" | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$fiche")"
    for _ in 1 2 3 4; do
      xdotool windowactivate --sync "$fiche" 2>/dev/null || true
      xdotool mousemove --window "$fiche" $((WIDTH - 45)) $((HEIGHT - 22)) click 1 2>/dev/null || true
      for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
      done
    done
    echec "« $1 » toujours ouverte après quatre clics sur « Fermer »"
  }
  # The HTTP configuration tested through tinyproxy: each test address a CONNECT in its log.
  menu_configuration 12 "Configuration HTTP" 03-configuration-http
  fiche=$(xdotool search --onlyvisible --name "^Configuration HTTP" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$fiche")"
  n=$(lignes)
  xdotool mousemove --window "$fiche" $((WIDTH - 155)) $((HEIGHT - 22)) click 1
  attendre_ligne "^fiche Test de la configuration courante$" 60 "$n"
  attendre_dans "$proxy/tinyproxy.log" "CONNECT www\.debian\.org:443" 30
  capturer 04-test-http-tinyproxy
  xdotool key Escape
  focaliser "^Configuration HTTP"
  fermer "^Configuration HTTP"
  # Service administration, the relay's unit selected to show its description and program, then
  # the About box.
  menu_configuration 42 "Administration des paramètres Windows" 05-administration-services
  cliquer_jusqua_changement "$fiche" 146 99
  capturer 05-administration-services-relais
  fermer "^Administration des paramètres Windows"
  menu_configuration 100 "A propos" 06-apropos
  xdotool key Escape


  # The assistance wizard's first step, from the "Assistance" button at the title band's end.
  largeur=$(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  cliquer_jusqua "^fiche Assistance$" $((largeur - 80)) 32
  attendre_fenetre "^Assistance$"
  panneau=$fiche
  # "Contacter le service d'assistance technique", clicked again while the panel, not yet
  # active, lets the click go.
  n=$(lignes)
  for _ in 1 2 3 4; do
    xdotool windowactivate --sync "$panneau" 2>/dev/null || true
    xdotool mousemove --window "$panneau" 145 273 click 1
    for _ in $(seq 50); do
      tail -n +$((n + 1)) "$dossier/console-sortie.txt" |
        grep -q "^fiche Poser une question au service d'assistance$" && break 2
      sleep 0.1
    done
  done
  attendre_ligne "^fiche Poser une question au service d'assistance$" 1 "$n"
  focaliser "^Poser une question au service d'assistance"
  capturer 07-assistance-etape-1
  # Escape gives the panel back, which a second one closes.
  n=$(lignes)
  xdotool key Escape
  attendre_ligne "^fiche Assistance$" 10 "$n"
  n=$(lignes)
  focaliser "^Assistance$"
  xdotool key Escape
  attendre_ligne "^fiche Vevezo QOV$" 20 "$n"

  # F11 on the main window: the structure spy, modal, maximised, closed by Escape.
  xdotool windowactivate --sync "$fenetre" 2>/dev/null || true
  n=$(lignes)
  xdotool key F11
  attendre_ligne "^fiche Emplacement contrôle sous le curseur$" 20 "$n"
  focaliser "^Emplacement contrôle sous le curseur"
  capturer 08-espion-structure
  n=$(lignes)
  xdotool key Escape
  attendre_ligne "^fiche Vevezo QOV$" 10 "$n"

  # The options page from the internal-use menu's "Options debug AdminServeur": the console's own
  # option sets, non-modal.
  ouvrir_menu "$fenetre" 155 9
  n=$(lignes)
  xdotool mousemove --window "$menu" 60 22 click 1
  attendre_ligne "^fiche Options dynamiques$" 10 "$n"
  focaliser "^Options dynamiques"
  page=$fiche
  capturer 09-options
  # The value entry of "AideContextuelleDyn.Url", ninth of the common options: its row selected,
  # then its value double-clicked (again while a click only activates the page), a text typed,
  # grabbed and cancelled.
  cliquer "$page" 859 311
  n=$(lignes)
  for _ in 1 2 3 4; do
    xdotool mousemove --window "$page" 859 311 click --repeat 2 --delay 60 1
    guetter_ligne "^fiche Modification de AideContextuelleDyn\.Url \(STRING\)$" 5 "$n" && break
  done
  attendre_ligne "^fiche Modification de AideContextuelleDyn\.Url \(STRING\)$" 1 "$n"
  focaliser "^Modification de AideContextuelleDyn"
  taper "aide-essai"
  capturer 10-options-saisie
  n=$(lignes)
  xdotool key Escape
  attendre_ligne "^fiche Options dynamiques$" 10 "$n"
  n=$(lignes)
  fermer "^Options dynamiques"
  attendre_ligne "^fiche Vevezo QOV$" 10 "$n"

  if [ "${MANUEL_PAUSE:-}" = 1 ]; then
    echo "$DISPLAY" >"$dossier/affichage"
    echo "$XAUTHORITY" >"$dossier/autorite"
    echo "smtp $port_smtp proxy $port_proxy principal $port_principal" >"$dossier/ports"
    until [ -e "$dossier/fin" ]; do sleep 1; done
  fi
  cp "$proxy/tinyproxy.log" "$dossier/" 2>/dev/null || true
  arreter_console
  echo "état final parcouru en $((SECONDS - debut)) s"
  exit 0
fi

build=$(realpath "$1")
mkdir -p "$2"
dossier=$(realpath "$2")
rm -rf "$dossier"/etat-final-*.png "$dossier"/serveur-entree "$dossier"/fin "$dossier"/affichage \
  "$dossier"/autorite
console_environnement
console_lancer "$0" "$build" "$dossier"
