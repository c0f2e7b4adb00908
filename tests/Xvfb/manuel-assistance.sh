#!/usr/bin/env bash
# By hand only, not in CI: the support request wizard of the console AdminVevezoQov on X11 under
# Xvfb with openbox, driven by xdotool as a person would, on a live relay (the stand-in main server
# and a relay never linked to it, as scenario-console.sh starts them) under a root folder of its
# own. The support-contact service is the stand-in of service-contact-assistance.py on loopback,
# set through the console's library options with the deployment's key under the root.
# Once the console is logged in to the relay, its "Assistance" panel offers the managed server's
# action "Contacter le service d'assistance technique": the wizard's step is filled as a person
# would (name, e-mail, establishment, both phones, subject, description by a click and the keys),
# the function list opened, and two files chosen in the paper clip's file dialog. Keeps the root
# screenshots (manuel-assistance-1-console.png, -2-panneau, -3-etape, -4-fonctions,
# -5-fichiers), the requests the service received (service/requete-*) and the outputs in the
# folder given. Not driven yet: the dialog's validation and "Envoyer" (see the run's report).
#
#   manuel-assistance.sh <AdminVevezoQov> <demande-arret> <VevezoQov> <serveur-principal> <folder>
set -euo pipefail

if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  console=$1 demande=$2 relais=$3 serveur=$4 dossier=$5
  ici=$(cd "$(dirname "$0")" && pwd)
  # A French keyboard: accented letters are typed with their own keys, not through a keymap
  # xdotool changes as it types.
  setxkbmap fr
  openbox --config-file "$ici/openbox-rc.xml" >"$dossier/openbox.txt" 2>&1 &
  openbox_pid=$!
  console_pid="" relais_pid="" serveur_pid="" service_pid=""
  arreter() {
    local pid
    for pid in "$console_pid" "$relais_pid" "$serveur_pid" "$service_pid" "$openbox_pid"; do
      [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
      [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
    done
  }
  trap arreter EXIT
  echec() {
    echo "$1" >&2
    for f in console-sortie console-erreurs relais-erreurs service-sortie; do
      [ -s "$dossier/$f.txt" ] && { echo "--- $f" >&2; tail -n 40 "$dossier/$f.txt" >&2; }
    done
    import -window root "$dossier/manuel-assistance-echec.png" 2>/dev/null || true
    exit 1
  }
  # Waits at most $3 s for a line of the file $1 matching $2 (grep -E), beyond its first $4 lines;
  # the line in $ligne.
  attendre_dans() {
    local fichier=$1 motif=$2 limite=$((SECONDS + $3)) depuis=${4:-0}
    while [ $SECONDS -le $limite ]; do
      ligne=$(tail -n +$((depuis + 1)) "$fichier" 2>/dev/null | grep -E -m 1 -- "$motif" || true)
      [ -n "$ligne" ] && return 0
      [ -z "$console_pid" ] || kill -0 "$console_pid" 2>/dev/null ||
        echec "console finie avant la ligne « $motif »"
      sleep 0.1
    done
    echec "pas de ligne « $motif » dans $(basename "$fichier") en $3 s"
  }
  attendre_ligne() { attendre_dans "$dossier/console-sortie.txt" "$1" "$2" "${3:-0}"; }
  lignes() { wc -l <"$dossier/console-sortie.txt"; }
  # The only visible window whose name matches $1, within 20 s: its id in $fiche.
  attendre_fenetre() {
    fiche=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1) ||
      echec "fenêtre « $1 » introuvable en 20 s"
  }
  capturer() { import -window root "$dossier/manuel-assistance-$1.png"; }
  # A click at ($2, $3) of the window $1's client area.
  cliquer() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
  # Clicks at ($1, $2) of the main window until the console writes a line matching $3, 5 s at
  # most after each of four rounds: a click that lands while the window lays its tabs out again
  # is lost.
  cliquer_jusqua() {
    local n essai
    n=$(lignes)
    for essai in 1 2 3 4; do
      cliquer "$fenetre" "$1" "$2"
      for _ in $(seq 50); do
        tail -n +$((n + 1)) "$dossier/console-sortie.txt" | grep -Eq -- "$3" && return 0
        sleep 0.1
      done
    done
    echec "pas de ligne « $3 » après quatre clics en ($1, $2)"
  }
  demarrer() {
    "$console" "$@" >"$dossier/console-sortie.txt" 2>"$dossier/console-erreurs.txt" &
    console_pid=$!
    fenetre=$(timeout 20 xdotool search --sync --onlyvisible --pid "$console_pid" | head -n 1) ||
      echec "fenêtre de la console introuvable en 20 s"
  }
  arreter_console() {
    "$demande" "$console"
    local statut=0
    wait "$console_pid" || statut=$?
    console_pid=""
    [ "$statut" -eq 0 ] || echec "console finie avec le statut $statut"
  }

  # A first start makes the console's settings folder, found by its lock file.
  demarrer
  arreter_console
  verrou=$(find "$VEVEZOQOV_RACINE" -name AdminVevezoQov.xcfg.lock | head -n 1)
  [ -n "$verrou" ] || echec "dossier des paramètres de la console introuvable"

  # The support-contact service, its address in the console's library options, the deployment's
  # key beside the system's files under the root.
  mkdir -p "$dossier/service"
  python3 "$ici/service-contact-assistance.py" "$dossier/service" >"$dossier/service-sortie.txt" \
    2>"$dossier/service-erreurs.txt" &
  service_pid=$!
  attendre_dans "$dossier/service-sortie.txt" "^port " 10
  port_service=${ligne#port }
  mkdir -p "$VEVEZOQOV_RACINE/etc/Morvane"
  printf '{"CleApiAssistance":"%s"}' "$(printf 'A%.0s' $(seq 116))" \
    >"$VEVEZOQOV_RACINE/etc/Morvane/ServicesEditeur.json"
  chmod 0640 "$VEVEZOQOV_RACINE/etc/Morvane/ServicesEditeur.json"
  interne_console="$VEVEZOQOV_RACINE/var/lib/vevezoqov/Morvane/_Interne/Applications/$(echo "${console%.*}" | tr / '#' | tr -d :)"
  mkdir -p "$interne_console"
  printf '%s\n%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
    "<Options><Proprietes nom=\"CourrierAssistance\"><Boolean nom=\"urltestactive\" val=\"-1\"/><String nom=\"urltest\">http://127.0.0.1:$port_service/svc/</String></Proprietes></Options>" \
    >"$interne_console/Options CommunProduits.xml"

  # The stand-in main server and the relay, as scenario-console.sh starts them.
  read -r port_relais port_udp port_decouverte < <(python3 -c '
import socket
s = [socket.socket(socket.AF_INET, t) for t in (socket.SOCK_STREAM, socket.SOCK_DGRAM, socket.SOCK_DGRAM)]
for x in s: x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))')
  mkfifo "$dossier/serveur-entree"
  exec 7<>"$dossier/serveur-entree"
  printf '%s' '[{"login":"admin","motDePasse":"Secret1","alea":"alea-administrateur","genre":1,"ident":1}]' \
    >"$dossier/serveur-comptes.json"
  "$serveur" --administrateur admin:Secret1 --comptes "$dossier/serveur-comptes.json" \
    --decouverte "$port_decouverte" <&7 7>&- \
    >"$dossier/serveur-sortie.txt" 2>"$dossier/serveur-erreurs.txt" &
  serveur_pid=$!
  attendre_dans "$dossier/serveur-sortie.txt" '"port"' 30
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
  "$relais" -Serveur essai >"$dossier/relais-sortie.txt" 2>"$dossier/relais-erreurs.txt" &
  relais_pid=$!
  attendre_dans "$donnees/Journaux/JournalOperations/JournalOperations.xml" "Lancement du relais" 30

  # The console's search port and an inactivity delay longer than the whole run.
  printf '%s' "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"0.0\"><ControleurActiviteUtilisateur VERSION=\"1\"><Delai>900</Delai></ControleurActiviteUtilisateur><PARAMETRESCONNEXIONSCLIENT VERSION=\"1\"><PORTUDPSERVEUR>$port_udp</PORTUDPSERVEUR></PARAMETRESCONNEXIONSCLIENT></ROOT>" \
    >"${verrou%.lock}"
  demarrer -SortieEssai -CapturesEssai "$dossier"
  attendre_ligne "^pret$" 20
  attendre_ligne "^serveur connecte " 30
  attendre_ligne "^bandeau Vevezo déconnecté : " 10
  # A tab's click logs in through the local socket without a dialog (empty user base).
  n=$(lignes)
  cliquer_jusqua 100 453 "^verrouillage non$"
  attendre_ligne "^page CHOIXSERVEUR$" 20 "$n"
  capturer 1-console

  # The "Assistance" button ends the title band, left of the lock button.
  largeur=$(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  cliquer "$fenetre" $((largeur - 80)) 32
  attendre_fenetre "^Assistance$"
  panneau=$fiche
  capturer 2-panneau
  # "Contacter le service d'assistance technique" heads the personal service's actions.
  n=$(lignes)
  cliquer "$panneau" 145 273
  attendre_ligne "^fiche Poser une question au service d'assistance$" 20 "$n"
  attendre_fenetre "^Poser une question au service d'assistance$"
  etape=$fiche
  xdotool windowactivate --sync "$etape"
  capturer 3-etape

  # The step filled as a person would, at the places of its controls at 96 dpi.
  saisir() {
    cliquer "$etape" "$1" "$2"
    xdotool key ctrl+a
    xdotool type --delay 60 "$3"
  }
  saisir 350 36 "Jeanne Proviseur"
  saisir 350 65 "jeanne.proviseur@lycee.test"
  saisir 350 94 "Lycée d'été"
  saisir 125 133 "0123456789"
  saisir 125 155 "0612345678"
  saisir 310 218 "Moyennes absentes"
  saisir 299 432 "Les moyennes ne s'affichent plus depuis la mise à jour."
  # The function: its list opened, the first one taken. The list's window comes once the console
  # has handled every key before it.
  avant=$(xdotool search --onlyvisible --pid "$console_pid" | sort)
  cliquer "$etape" 349 302
  for _ in $(seq 100); do
    liste=$(comm -13 <(echo "$avant") <(xdotool search --onlyvisible --pid "$console_pid" | sort))
    [ -n "$liste" ] && break
    sleep 0.1
  done
  [ -n "$liste" ] || echec "liste des fonctions pas ouverte en 10 s"
  capturer 4-fonctions
  xdotool key Down Return
  # Two files through the paper clip's dialog: their folder, then both names.
  mkdir -p "$dossier/pieces"
  printf 'Journal du poste\n' >"$dossier/pieces/journal.txt"
  printf '%%PDF-1.4\n%%%%EOF\n' >"$dossier/pieces/capture.pdf"
  n=$(lignes)
  cliquer "$etape" 62 273
  attendre_fenetre "^Sélectionner les fichiers"
  dialogue=$fiche
  xdotool type --window "$dialogue" --delay 20 "$dossier/pieces/"
  xdotool key --window "$dialogue" Return
  xdotool type --window "$dialogue" --delay 20 '"journal.txt" "capture.pdf"'
  capturer 5-fichiers
  exit 0
fi

if [ "${1:-}" = "--dans-espace" ]; then
  shift
  bash "$(dirname "$0")/espace-reseau-multicast.sh" || exit 77
  echo "dans l'espace réseau des tests"
  exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1920x1080x24 -dpi 96" bash "$0" \
    --dans-xvfb "$@"
fi

console=$(realpath "$1")
demande=$(realpath "$2")
relais=$(realpath "$3")
serveur=$(realpath "$4")
mkdir -p "$5"
dossier=$(realpath "$5")
rm -rf "$dossier"/manuel-assistance-*.png "$dossier"/serveur-entree "$dossier"/service
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../Support/Affichage" && pwd)/lsan.supp"
unset QT_QPA_PLATFORM
XDG_RUNTIME_DIR=$(mktemp -d)
VEVEZOQOV_RACINE=$(mktemp -d)
export XDG_RUNTIME_DIR VEVEZOQOV_RACINE
trap 'rm -rf "$XDG_RUNTIME_DIR" "$VEVEZOQOV_RACINE"' EXIT
arguments=("$console" "$demande" "$relais" "$serveur" "$dossier")
# No discovery datagram leaves the machine when a network namespace can be made.
statut=0
if unshare -n true 2>/dev/null; then
  unshare -n bash "$0" --dans-espace "${arguments[@]}" || statut=$?
  [ "$statut" -ne 77 ] && exit "$statut"
fi
echo "sur l'hôte (pas d'espace réseau des tests ici)"
xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1920x1080x24 -dpi 96" bash "$0" --dans-xvfb \
  "${arguments[@]}"
