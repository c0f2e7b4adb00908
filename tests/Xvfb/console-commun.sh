# Sourced by the console's scripts under Xvfb (scenario-console.sh, manuel-assistance.sh): the
# console AdminVevezoQov, the stand-in main server and a relay under a root folder of their own,
# driven by xdotool. Every wait is on a window or a line of a file, with a bound.
#
#   console_environnement [lsan suppressions]: exports and the EXIT trap of a run.
#   console_lancer <script> <arguments...>: runs <script> --dans-xvfb <arguments...> in a new
#     Xvfb server, in the tests' network namespace when it can make one, else on the host.
# Inside it, with console, demande (demande-arret), relais, serveur and dossier set, and
# capture_echec the screenshot's name on failure:
#   lancer_openbox; arreter (the trap on EXIT); echec <message>
#   demarrer [arguments]: the console, its main window in $fenetre; arreter_console
#   guetter <file> <pid> <pattern> <s> <lines skipped>: status 1 when no line came;
#     guetter_ligne <pattern> <s> [lines skipped] in the console's test output
#   attendre_dans <file> <pattern> <s> [lines skipped]; attendre_ligne <pattern> <s> [lines
#     skipped] in the console's test output; lignes: its number of lines
#   fixer_limite <s>; avant_limite: holds until then
#   cliquer <window> <x> <y>; cliquer_jusqua <pattern> <x> <y> [<x> <y>...] on $fenetre
#   attendre_fenetre <name>: its id in $fiche; focaliser <name>; ouvrir_menu <window> <x> <y>
#   taper <text>: typed into the window with the keyboard; saisir_compte <login> <password>
#     <lines skipped>
#   ports_libres; lancer_serveur_principal; preparer_relais; lancer_relais; arreter_relais;
#   arreter_serveur_principal

# A run's environment: the leak suppressions $1 (the tests' own when none is named), Qt on X11,
# a runtime folder and a root folder of its own, removed at the end.
console_environnement() {
  local propres
  propres="$(cd "$(dirname "${BASH_SOURCE[0]}")/../Support/Affichage" && pwd)/lsan.supp"
  export LSAN_OPTIONS="suppressions=${1:-$propres}"
  unset QT_QPA_PLATFORM
  XDG_RUNTIME_DIR=$(mktemp -d)
  VEVEZOQOV_RACINE=$(mktemp -d)
  export XDG_RUNTIME_DIR VEVEZOQOV_RACINE
  trap 'rm -rf "$XDG_RUNTIME_DIR" "$VEVEZOQOV_RACINE"' EXIT
}

console_lancer() {
  local script=$1 statut=0
  shift
  if unshare -n true 2>/dev/null; then
    unshare -n bash -c "$(declare -f console_dans_espace console_xvfb)"'; console_dans_espace "$@"' \
      _ "$(dirname "${BASH_SOURCE[0]}")/espace-reseau-multicast.sh" "$script" "$@" || statut=$?
    [ "$statut" -ne 77 ] && return "$statut"
  fi
  echo "sur l'hôte (pas d'espace réseau des tests ici)"
  console_xvfb "$script" "$@"
}

# Inside the new namespace: status 77 when it cannot be set up.
console_dans_espace() {
  bash "$1" || exit 77
  shift
  echo "dans l'espace réseau des tests (paire veth, multicast routé vers elle)"
  console_xvfb "$@"
}

# A random first display number: two runs at once would otherwise race for the same free number.
console_xvfb() {
  local script=$1
  shift
  xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1920x1080x24 -dpi 96" bash "$script" \
    --dans-xvfb "$@"
}

console_pid="" relais_pid="" serveur_pid="" service_pid="" openbox_pid=""

lancer_openbox() {
  openbox --config-file "$(dirname "${BASH_SOURCE[0]}")/openbox-rc.xml" \
    >"$dossier/openbox-console.txt" 2>&1 &
  openbox_pid=$!
}

arreter() {
  local pid
  for pid in "$console_pid" "$relais_pid" "$serveur_pid" "$service_pid" "$openbox_pid"; do
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null || true
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
}

echec() {
  echo "$1" >&2
  local f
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
  for f in console-sortie console-erreurs relais-erreurs serveur-sortie service-sortie; do
    [ -s "$dossier/$f.txt" ] && { echo "--- $f" >&2; tail -n 40 "$dossier/$f.txt" >&2; }
  done
  import -window root "$dossier/$capture_echec" 2>/dev/null || true
  exit 1
}

# Starts the console with the arguments given; its main window's id in $fenetre.
demarrer() {
  "$console" "$@" >"$dossier/console-sortie.txt" 2>"$dossier/console-erreurs.txt" &
  console_pid=$!
  fenetre=$(timeout 20 xdotool search --sync --onlyvisible --pid "$console_pid" | head -n 1) ||
    echec "fenêtre de la console introuvable en 20 s"
}

# Asks the console to stop, as another start of the program would, and expects status 0.
arreter_console() {
  "$demande" "$console"
  local statut=0
  wait "$console_pid" || statut=$?
  console_pid=""
  [ "$statut" -eq 0 ] || echec "console finie avec le statut $statut"
}

# Reads file $1 beyond its first $5 lines as they come (tail follows it by inotify, and ends
# with process $2) until a line matches $3 (extended regular expression), $4 s at most; the
# line in $ligne and the lines read up to it, those skipped included, in $lues; status 1
# without one.
guetter() {
  local motif=$3 flux suivi lue
  exec {flux}< <(exec timeout "$4" tail --pid="$2" -n +$(($5 + 1)) -F "$1" 2>/dev/null)
  suivi=$!
  ligne="" lues=$5
  while IFS= read -r -u "$flux" lue; do
    lues=$((lues + 1))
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

# Waits at most $3 s for a line of the file $1 matching $2, beyond its first $4 lines (0 by
# default), while the console runs (or, with none, while this shell does); the line in $ligne.
attendre_dans() {
  guetter "$1" "${console_pid:-$$}" "$2" "$3" "${4:-0}" && return 0
  [ -z "$console_pid" ] || kill -0 "$console_pid" 2>/dev/null ||
    echec "console finie avant la ligne « $2 »"
  echec "pas de ligne « $2 » dans $(basename "$1") en $3 s"
}
attendre_ligne() { attendre_dans "$dossier/console-sortie.txt" "$1" "$2" "${3:-0}"; }
lignes() { wc -l <"$dossier/console-sortie.txt"; }

# A click at ($2, $3) of the window $1's client area.
cliquer() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Clicks at each point given (x y ...) of the main window until the console writes a line
# matching $1, beyond the lines it had, 5 s at most after each of four rounds. While the console
# waits for a server's answer its windows are disabled: a click then is refused ("clic
# refuse") and the points are clicked again at once, 50 times at most.
cliquer_jusqua() {
  local motif=$1 n essai=0 refus=0 i
  shift
  n=$(lignes)
  while [ "$essai" -lt 4 ] && [ "$refus" -lt 50 ]; do
    for ((i = 1; i < $#; i += 2)); do cliquer "$fenetre" "${!i}" "${@:i+1:1}"; done
    if ! guetter_ligne "$motif|^clic refuse$" 5 "$n"; then
      essai=$((essai + 1))
    elif [ "$ligne" = "clic refuse" ]; then
      refus=$((refus + 1)) n=$lues
    else
      return 0
    fi
  done
  echec "pas de ligne « $motif » après quatre clics en ($*) et $refus refusés"
}

# The first visible window whose name matches $1, within 20 s: its id in $fiche.
attendre_fenetre() {
  fiche=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1) ||
    echec "fenêtre « $1 » introuvable en 20 s"
}

# Gives the input focus to the visible window named $1: the console tells a dialog active before
# the window manager hands it the keyboard.
focaliser() {
  attendre_fenetre "$1"
  xdotool windowactivate --sync "$fiche" 2>/dev/null || true
}

# Clicks at ($2, $3) of the window $1 until a window of the console's more shows, the menu or
# list opened there: its id in $menu.
ouvrir_menu() {
  local avant essai
  avant=$(xdotool search --onlyvisible --pid "$console_pid" | sort)
  for essai in 1 2 3 4; do
    cliquer "$1" "$2" "$3"
    fixer_limite 5
    while avant_limite; do
      menu=$(comm -13 <(echo "$avant") <(xdotool search --onlyvisible --pid "$console_pid" | sort) |
        head -n 1)
      [ -n "$menu" ] && return 0
      sleep 0.1
    done
  done
  echec "pas de menu après quatre clics en ($2, $3)"
}

taper() { xdotool type --delay 20 "$1"; }

# The login dialog come beyond the first $3 lines of the console's test output: the login $1 typed
# once its field takes the keys, the password $2 once Tab has moved them to its own, then
# validated. The dialog moves the keys to its initial field by a posted message, which may come
# after it is told active: keys typed in between would go to another field.
saisir_compte() {
  local n
  attendre_ligne "^saisie .* texte$" 10 "$3"
  taper "$1"
  n=$(lignes)
  xdotool key Tab
  attendre_ligne "^saisie .* mot de passe$" 10 "$n"
  taper "$2"
  xdotool key Return
}

# Three free ports of loopback: the relay's clients (TCP), its discovery (UDP) and the stand-in's
# discovery (UDP).
ports_libres() {
  read -r port_relais port_udp port_decouverte < <(python3 -c '
import socket
s = [socket.socket(socket.AF_INET, t) for t in (socket.SOCK_STREAM, socket.SOCK_DGRAM, socket.SOCK_DGRAM)]
for x in s: x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))')
}

# The stand-in main server, its administrator also the account the relay logs in to it with,
# answering discovery on $port_decouverte; until SIGTERM, its standard input kept open, as it
# ends at its end. Its port in $port_principal.
lancer_serveur_principal() {
  mkfifo "$dossier/serveur-entree"
  exec 7<>"$dossier/serveur-entree"
  printf '%s' '[{"login":"admin","motDePasse":"Secret1","alea":"alea-administrateur","genre":1,"ident":1}]' \
    >"$dossier/serveur-comptes.json"
  "$serveur" --administrateur admin:Secret1 --comptes "$dossier/serveur-comptes.json" \
    --decouverte "$port_decouverte" <&7 7>&- \
    >"$dossier/serveur-sortie.txt" 2>"$dossier/serveur-erreurs.txt" &
  serveur_pid=$!
  guetter "$dossier/serveur-sortie.txt" "$serveur_pid" '"port"' 30 0 ||
    echec "serveur principal pas prêt en 30 s"
  port_principal=$(sed -n 's/.*"port":\([0-9]*\).*/\1/p' "$dossier/serveur-sortie.txt")
}

arreter_serveur_principal() {
  local statut=0
  kill -TERM "$serveur_pid"
  wait "$serveur_pid" || statut=$?
  exec 7>&-
  serveur_pid=""
  [ "$statut" -eq 0 ] || echec "serveur principal fini avec le statut $statut"
}

# The relay "essai" as an installation leaves it, never linked to its main server: the program's
# option that lets it run outside the service, the stand-in's address without an account, and its
# listening node (clients on $port_relais, discovery on $port_udp, loopback). Its journal in
# $journal.
preparer_relais() {
  local version v1 v2 interne donnees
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
  printf '%s' "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"$version\"><PARAMETRESSERVICENT VERSION=\"1\"><ADRESSEIPSERVEUR>127.0.0.1</ADRESSEIPSERVEUR><PORTTCPSERVEUR>$port_principal</PORTTCPSERVEUR></PARAMETRESSERVICENT><ParametresConnexionServeur VERSION=\"2\"><IPv6>false</IPv6><PortTCP>$port_relais</PortTCP><AdresseEcoute>127.0.0.1</AdresseEcoute><AdresseEcouteIPv6>::</AdresseEcouteIPv6><ServeurSignalementUdp><Actif>true</Actif><JoindreGroupeMulticastV4>false</JoindreGroupeMulticastV4><PortUdp>$port_udp</PortUdp></ServeurSignalementUdp></ParametresConnexionServeur></ROOT>" \
    >"$donnees/VevezoQov.xcfg"
  chmod 0600 "$donnees/VevezoQov.xcfg"
  journal="$donnees/Journaux/JournalOperations/JournalOperations.xml"
}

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

# The console's settings file, beside its data, whose folder a first start made: in $parametres.
trouver_parametres_console() {
  local verrou
  verrou=$(find "$VEVEZOQOV_RACINE" -name AdminVevezoQov.xcfg.lock | head -n 1)
  [ -n "$verrou" ] || echec "dossier des paramètres de la console introuvable"
  parametres=${verrou%.lock}
}

# The console's settings: the inactivity delay $1 in seconds and, once the relay is prepared,
# its search port.
parametrer_console() {
  local recherche=""
  [ -n "${port_udp:-}" ] &&
    recherche="<PARAMETRESCONNEXIONSCLIENT VERSION=\"1\"><PORTUDPSERVEUR>$port_udp</PORTUDPSERVEUR></PARAMETRESCONNEXIONSCLIENT>"
  printf '%s' "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"0.0\"><ControleurActiviteUtilisateur VERSION=\"1\"><Delai>$1</Delai></ControleurActiviteUtilisateur>$recherche</ROOT>" \
    >"$parametres"
}
