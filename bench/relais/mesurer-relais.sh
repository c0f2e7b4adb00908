#!/usr/bin/env bash
# The relay's forwarding beside two plain TCP forwarders, on loopback only: the same client-appels
# load (product clients, echoes under the session key) against the same stand-in main server
# (a) directly, (b) through socat, (c) through HAProxy in mode tcp, (d) through the relay. The
# stand-in and the relay come from the relay's process-test fixture (relais-trois-processus).
# Every run is bounded in count and time; the forwarder and the clients are pinned to cores of
# their own when the machine has them.
#
#   bench/relais/mesurer-relais.sh <build folder> [calls] [sizes] [concurrencies] [compressions]
#                                  [load clients]
#   (default: 2000 calls, sizes 64,512,4096,65536,262144,1048576, concurrencies 1,16,256,
#   compressions 0,1: each row without and with the frames deflated, 0x400; no load rows; an empty
#   sizes or concurrencies list skips the client-appels rows)
#
# Each client makes at most [calls] calls, fewer when its run would carry more than
# KZ_RELAIS_OCTETS (256 MiB) of payload one way or make more than KZ_RELAIS_APPELS (100,000) calls,
# all clients together; never fewer than 10. The clients of a run start their load together.
#
# Writes one JSON line per run on the standard output: forwarder, size, clients, compression,
# calls/s and MB/s (all clients together over the span from the first client's start to the last
# one's end, payload one way), p50/p99/p99.9 in µs (the clients' median of each),
# added p50/p99/p99.9 over the direct run of the same size and clients, forwarder CPU seconds per
# 100,000 calls (/proc/<pid>/stat, children included) and its peak RSS in KiB. Then the open-loop
# run: 512 B calls at 10,000 calls/s, one client. Each line says whether frames were ciphered
# ("chiffrement": "aes", or "aucun" in a build with KZ_BENCH_TRAMES_EN_CLAIR); the relay's 256 KiB
# lines add its ratio to the calls/s that the primitives allow its one thread (two AES-256-CBC
# passes, one inflate and one deflate per message: BM_PrimitivesRelais of bench_appels, run on the
# forwarder's core after the loads), with the real cipher only.
#
# The load rows (a list of client counts, e.g. 1000,10000): for each count, that many product
# clients of charge-relais connect, declare themselves and load the stand-in's proxies, then stay
# idle: against the relay, through HAProxy (as many as HAProxy's descriptors allow: two per
# client), and as bare TCP connections to a plain accept4 loop (the connection rate to set beside
# the relay's). One row runs the relay at its default security level; the others run with
# 127.0.0.0/8 among the blacklist's privileged addresses, so that they measure the relay and not
# its security level. Then, with the largest count connected, open-loop 512 B echoes under each
# client's session key at 1,000, 5,000 and 10,000 calls/s, directly, through HAProxy and through
# the relay, with the added p99 of both. Every process gets the hard descriptor limit as its soft one.
# These rows have a stand-in of their own that isolates its clients as the relay does (--isolation):
# otherwise each direct client's image would learn every other client's routes.
#
# Needs socat and haproxy (bench/relais/installer-paquets.sh).
set -euo pipefail

build=${1:?dossier de build}
appels=${2:-2000}
tailles=${3-64,512,4096,65536,262144,1048576}
concurrences=${4-1,16,256}
compressions=${5:-0,1}
clients_charge=${6:-}
client="$build/tools/client-appels"
charge="$build/tools/charge-relais"
# Every client is a descriptor, in the relay, HAProxy, the stand-in and the load program.
ulimit -Sn "$(ulimit -Hn)"
racine=$(mktemp -d /tmp/kz-relais-XXXXXX)
export VEVEZOQOV_RACINE="$racine"
forwarders=()
fixture=""
fixture_defaut=""
# The fixture stops the relay and the stand-in itself once its input closes: killed, it would leave
# them writing under the root while it is removed. The script's own status is kept.
terminer() {
  local statut=$?
  set +e
  exec 3>&- 4>&-
  for p in "${forwarders[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "$fixture" ] && wait "$fixture"
  [ -n "$fixture_defaut" ] && wait "$fixture_defaut"
  wait
  rm -rf "$racine"
  exit "$statut"
}
trap terminer EXIT

# Cores: the forwarder on core 2, the stand-in on 3, the clients on 4 and above (0-1 are kept for
# other measures); nothing pinned on a small machine.
epingler_forwarder=""
epingler_serveur=""
epingler_clients=""
if command -v taskset >/dev/null && [ "$(nproc)" -ge 6 ]; then
  epingler_forwarder="taskset -c 2"
  epingler_serveur="taskset -c 3"
  epingler_clients="taskset -c 4-$(($(nproc) - 1))"
fi

port_libre() {
  python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'
}

# The whole loopback range among the blacklist's privileged addresses.
privilegies='<ParametresSecuriteClientServeur VERSION="2"><AdressesIPBlacklistage><IP genre="ParametreSecurite_AdressePrivilegiee" debut="127.0.0.0" fin="127.255.255.255"/></AdressesIPBlacklistage></ParametresSecuriteClientServeur>'

# lancer_fixture <folder> [settings nodes [stand-in arguments]]: the stand-in and the relay under
# <folder>, which stop when their input, the pipe <folder>/entree, closes (the caller opens it for
# writing next); their ports and pids in <folder>/pret once ready (attendre_fixture). The
# fixture's pid in $pid_fixture.
lancer_fixture() {
  local dossier=$1
  shift
  mkfifo "$dossier/entree"
  timeout 7200 $epingler_serveur "$build/tools/relais-trois-processus" "$dossier" "$@" \
    <"$dossier/entree" >"$dossier/pret" &
  pid_fixture=$!
}
attendre_fixture() {
  for _ in $(seq 900); do
    [ -s "$1/pret" ] && break
    sleep 0.1
  done
}

lancer_fixture "$racine" "$privilegies"
fixture=$pid_fixture
exec 3>"$racine/entree"
attendre_fixture "$racine"
lire() { python3 -c "import json,sys;print(json.load(open(sys.argv[1]))[sys.argv[2]])" "${2:-$racine/pret}" "$1"; }
port_serveur=$(lire serveur)
port_relais=$(lire relais)
pid_relais=$(lire pid_relais)
pid_serveur=$(lire pid_serveur)
# The relay runs on the forwarder's core too.
[ -n "$epingler_forwarder" ] && taskset -a -p -c 2 "$pid_relais" >/dev/null

# Without Nagle on either side, as the relay and HAProxy write: a call's frame leaves at once.
port_socat=$(port_libre)
$epingler_forwarder socat "TCP-LISTEN:$port_socat,bind=127.0.0.1,reuseaddr,fork,nodelay" \
  "TCP:127.0.0.1:$port_serveur,nodelay" &
pid_socat=$!
forwarders+=($pid_socat)

# Two descriptors per connection, within the hard limit.
maxconn_haproxy=$((($(ulimit -Hn) - 64) / 2))
# lancer_haproxy <folder> <stand-in port>: HAProxy in mode tcp before the stand-in, its port in
# $port_haproxy and its pid in $pid_haproxy.
lancer_haproxy() {
  port_haproxy=$(port_libre)
  cat >"$1/haproxy.cfg" <<CFG
global
  maxconn $maxconn_haproxy
defaults
  mode tcp
  timeout connect 5s
  timeout client 300s
  timeout server 300s
frontend entree
  bind 127.0.0.1:$port_haproxy
  default_backend principal
backend principal
  server principal 127.0.0.1:$2
CFG
  $epingler_forwarder haproxy -db -f "$1/haproxy.cfg" &
  pid_haproxy=$!
  forwarders+=($pid_haproxy)
}
lancer_haproxy "$racine" "$port_serveur"
sleep 1

# CPU ticks of a process and its waited children, and the RSS in KiB of it and its live children.
ticks() {
  awk '{ print $14 + $15 + $16 + $17 }' "/proc/$1/stat"
}
# A child that has just ended (socat's, one per connection) has no VmRSS any more: it counts 0.
rss() {
  local total=0 v
  for p in "$1" $(pgrep -P "$1" || true); do
    v=$(awk '/^VmRSS/ { print $2 }' "/proc/$p/status" 2>/dev/null || true)
    total=$((total + ${v:-0}))
  done
  echo "$total"
}

# Bounds of one run, all clients together, and the calls each client makes within them.
octets_max=${KZ_RELAIS_OCTETS:-268435456}
appels_max=${KZ_RELAIS_APPELS:-100000}
appels_par_client() {
  local taille=$1 clients=$2 n=$appels
  local par_octets=$((octets_max / (taille * clients))) par_appels=$((appels_max / clients))
  [ "$par_octets" -lt "$n" ] && n=$par_octets
  [ "$par_appels" -lt "$n" ] && n=$par_appels
  [ "$n" -lt 10 ] && n=10
  echo "$n"
}
# Frames deflated (0x400) in the runs while it is 1.
compression=0
# The monotonic clock's time at which a run's clients start their load: time for all of them to
# connect and key their channels first.
depart_commun() {
  python3 -c 'import sys,time;print(f"{time.monotonic()+2+0.02*int(sys.argv[1]):.3f}")' "$1"
}

# mesurer <name> <port> <forwarder pid or 0> <size> <clients> [rate]
mesurer() {
  local nom=$1 port=$2 pid=$3 taille=$4 clients=$5 debit=${6:-}
  local sortie="$racine/$nom-$taille-$clients-$compression${debit:+-$debit}"
  mkdir -p "$sortie"
  local avant=0 pic=0
  [ "$pid" != 0 ] && avant=$(ticks "$pid")
  local lances=() n depart
  n=$(appels_par_client "$taille" "$clients")
  depart=$(depart_commun "$clients")
  for i in $(seq "$clients"); do
    timeout 600 $epingler_clients "$client" --produit "127.0.0.1:$port" --charge "$n" \
      --taille "$taille" ${debit:+--debit "$debit"} --depart "$depart" \
      $([ "$compression" = 1 ] && echo --compression) >"$sortie/$i" &
    lances+=($!)
  done
  local r
  while kill -0 "${lances[@]}" 2>/dev/null; do
    if [ "$pid" != 0 ]; then
      r=$(rss "$pid")
      [ "$r" -gt "$pic" ] && pic=$r
    fi
    sleep 0.2
  done
  wait "${lances[@]}" || true
  local cpu=0
  [ "$pid" != 0 ] && cpu=$(( $(ticks "$pid") - avant ))
  python3 - "$sortie" "$nom" "$taille" "$clients" "$cpu" "$pic" "$n" "$(getconf CLK_TCK)" \
    "$compression" <<'PY'
import json, os, statistics, sys
dossier, nom, taille, clients, cpu, pic, appels, hz, compression = sys.argv[1:]
mesures = []
for f in os.listdir(dossier):
    for ligne in open(os.path.join(dossier, f)):
        d = json.loads(ligne)
        if d.get("mesure") == "echo":
            mesures.append(d)
total = int(appels) * len(mesures)
duree = max(m["fin_s"] for m in mesures) - min(m["debut_s"] for m in mesures) if mesures else 0
print(json.dumps({
    "forwarder": nom, "taille": int(taille), "clients": int(clients),
    "compression": int(compression), "appels_par_client": int(appels),
    "clients_mesures": len(mesures),
    "appels_par_s": total / duree if duree > 0 else None,
    "mo_par_s": total * int(taille) / duree / 1e6 if duree > 0 else None,
    "p50_us": statistics.median(m["p50_us"] for m in mesures) if mesures else None,
    "p99_us": statistics.median(m["p99_us"] for m in mesures) if mesures else None,
    "p999_us": statistics.median(m["p999_us"] for m in mesures) if mesures else None,
    "cpu_s_par_100000": (int(cpu) / int(hz)) * 100000 / total if total else None,
    "rss_kio": int(pic),
}))
PY
}

resultats="$racine/resultats"
IFS=, read -ra liste_tailles <<<"$tailles"
IFS=, read -ra liste_concurrences <<<"$concurrences"
IFS=, read -ra liste_compressions <<<"$compressions"
for compression in "${liste_compressions[@]}"; do
  for taille in "${liste_tailles[@]}"; do
    for clients in "${liste_concurrences[@]}"; do
      mesurer direct "$port_serveur" 0 "$taille" "$clients" >>"$resultats"
      mesurer socat "$port_socat" "$pid_socat" "$taille" "$clients" >>"$resultats"
      mesurer haproxy "$port_haproxy" "$pid_haproxy" "$taille" "$clients" >>"$resultats"
      mesurer relais "$port_relais" "$pid_relais" "$taille" "$clients" >>"$resultats"
    done
  done
done
compression=0
for nom in direct socat haproxy relais; do
  case $nom in
    direct) port=$port_serveur pid=0 ;;
    socat) port=$port_socat pid=$pid_socat ;;
    haproxy) port=$port_haproxy pid=$pid_haproxy ;;
    relais) port=$port_relais pid=$pid_relais ;;
  esac
  mesurer "$nom" "$port" "$pid" 512 1 10000 | sed 's/"forwarder"/"boucle_ouverte":10000,"forwarder"/' >>"$resultats"
done

# What two AES-256-CBC passes, one inflate and one deflate of each 256 KiB message allow the relay's
# one thread, measured now on the forwarder's core by the same build's bench_appels.
primitives="$racine/primitives.json"
echo '{"benchmarks":[]}' >"$primitives"
if [ -x "$build/bench/bench_appels" ]; then
  $epingler_forwarder "$build/bench/bench_appels" --benchmark_filter='^BM_PrimitivesRelais/' \
    --benchmark_format=json >"$primitives" 2>/dev/null || echo '{"benchmarks":[]}' >"$primitives"
fi
# Frames in clear at every hop in a build with KZ_BENCH_TRAMES_EN_CLAIR.
chiffrement=aes
grep -q '^KZ_BENCH_TRAMES_EN_CLAIR:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null && chiffrement=aucun

# The added latencies over the direct run, the relay's ratios to socat and HAProxy and, for 256 KiB,
# to what the primitives allow.
python3 - "$resultats" "$primitives" "$chiffrement" <<'PY'
import json, sys
lignes = [json.loads(l) for l in open(sys.argv[1])]
maximums = {}
for b in json.load(open(sys.argv[2]))["benchmarks"]:
    _, taille, compression = b["name"].split("/")[:3]
    maximums[(int(taille), int(compression))] = b["appels_par_s_max"]
cle = lambda l: (l["taille"], l["clients"], l.get("compression", 0), l.get("boucle_ouverte"))
directs = {cle(l): l for l in lignes if l["forwarder"] == "direct"}
par = {(l["forwarder"],) + cle(l): l for l in lignes}
for l in lignes:
    d = directs.get(cle(l))
    if d and l["forwarder"] != "direct" and l["p50_us"] is not None and d["p50_us"] is not None:
        for p in ("p50_us", "p99_us", "p999_us"):
            l["ajout_" + p] = l[p] - d[p]
    l["chiffrement"] = sys.argv[3]
    maximum = maximums.get((l["taille"], l.get("compression", 0)))
    if (l["forwarder"] == "relais" and sys.argv[3] == "aes" and maximum and l["appels_par_s"]
            and "boucle_ouverte" not in l):
        l["primitives_appels_par_s_max"] = maximum
        l["debit_relais_sur_primitives"] = l["appels_par_s"] / maximum
    if l["forwarder"] == "relais":
        for autre in ("socat", "haproxy"):
            a = par.get((autre,) + cle(l))
            if a and a["appels_par_s"]:
                l["debit_relais_sur_" + autre] = l["appels_par_s"] / a["appels_par_s"]
            if a and a.get("ajout_p99_us"):
                l["ajout_p99_relais_sur_" + autre] = l.get("ajout_p99_us", 0) / a["ajout_p99_us"]
    print(json.dumps(l))
PY

[ -z "$clients_charge" ] && exit 0

# The rows at scale: the first fixture and its forwarders give way to a fixture whose stand-in
# isolates its clients, and a HAProxy before it. The forwarders go first: they hold the
# fixture's input open.
kill "$pid_socat" "$pid_haproxy"
wait "$pid_socat" "$pid_haproxy" || true
exec 3>&-
wait "$fixture"
fixture=""
echelle="$racine/echelle"
mkdir -p "$echelle"
lancer_fixture "$echelle" "$privilegies" --isolation
fixture=$pid_fixture
exec 3>"$echelle/entree"
attendre_fixture "$echelle"
port_serveur=$(lire serveur "$echelle/pret")
port_relais=$(lire relais "$echelle/pret")
pid_relais=$(lire pid_relais "$echelle/pret")
pid_serveur=$(lire pid_serveur "$echelle/pret")
[ -n "$epingler_forwarder" ] && taskset -a -p -c 2 "$pid_relais" >/dev/null
lancer_haproxy "$echelle" "$port_serveur"
sleep 1

# charger <forwarder> <port> <pid or 0> <clients> [charge-relais arguments]: one load run, its JSON
# lines tagged with the forwarder.
charger() {
  local nom=$1 port=$2 pid=$3 clients=$4
  shift 4
  local suivi=()
  [ "$pid" != 0 ] && suivi=(--pid "$pid")
  timeout 1800 $epingler_clients "$charge" --relais "127.0.0.1:$port" --clients "$clients" \
    "${suivi[@]}" "$@" |
    python3 -c 'import json,sys
for l in sys.stdin:
    d = json.loads(l); d["forwarder"] = sys.argv[1]; print(json.dumps(d))' "$nom" || true
}

# A bare accept4 loop that keeps what it accepts, for --connexions-seules.
port_accept=$(port_libre)
python3 -c 'import socket,sys
l = socket.socket(); l.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
l.bind(("127.0.0.1", int(sys.argv[1]))); l.listen(4096); gardes = []
while True:
    gardes.append(l.accept()[0])' "$port_accept" &
forwarders+=($!)

chargements="$racine/chargements"
IFS=, read -ra liste_charge <<<"$clients_charge"
for clients in "${liste_charge[@]}"; do
  charger relais "$port_relais" "$pid_relais" "$clients" >>"$chargements"
  charger haproxy "$port_haproxy" "$pid_haproxy" $((clients < maxconn_haproxy ? clients : maxconn_haproxy - 10)) >>"$chargements"
  charger accept4 "$port_accept" 0 "$clients" --connexions-seules >>"$chargements"
done

# The relay at its default security level, with the first count.
mkdir -p "$racine/defaut"
lancer_fixture "$racine/defaut" "" --isolation
fixture_defaut=$pid_fixture
exec 4>"$racine/defaut/entree"
attendre_fixture "$racine/defaut"
charger relais_niveau_defaut "$(lire relais "$racine/defaut/pret")" \
  "$(lire pid_relais "$racine/defaut/pret")" "${liste_charge[0]}" >>"$chargements"
exec 4>&-
wait "$fixture_defaut"
fixture_defaut=""

# Open loop with the largest count connected: directly, through HAProxy, through the relay.
maximum=$(printf '%s\n' "${liste_charge[@]}" | sort -n | tail -1)
debits=1000,5000,10000
ouverte=(--debit "$debits" --duree 10 --taille 512)
charger relais "$port_relais" "$pid_relais" "$maximum" "${ouverte[@]}" >>"$chargements"
charger direct "$port_serveur" "$pid_serveur" "$maximum" "${ouverte[@]}" >>"$chargements"
charger haproxy "$port_haproxy" "$pid_haproxy" $((maximum < maxconn_haproxy ? maximum : maxconn_haproxy - 10)) \
  "${ouverte[@]}" >>"$chargements"

# RSS per idle client against 64 KiB, the connection rate against the bare loop's, and the open
# loop's added p99 over the direct run, the relay's against HAProxy's.
python3 - "$chargements" <<'PY'
import json, sys
lignes = [json.loads(l) for l in open(sys.argv[1])]
accept = {l["clients"]: l for l in lignes if l["forwarder"] == "accept4"}
directs = {l["debit_vise"]: l for l in lignes if l["forwarder"] == "direct" and l["mesure"] == "debit"}
haproxy = {l["debit_vise"]: l for l in lignes if l["forwarder"] == "haproxy" and l["mesure"] == "debit"}
for l in lignes:
    if l["mesure"] == "memoire":
        l["rss_par_client_sur_64_kio"] = l["rss_par_client_kio"] / 64
    if l["mesure"] == "connexion" and l["forwarder"] != "accept4" and l["clients"] in accept:
        base = accept[l["clients"]]["connexions_par_s"]
        if base:
            l["connexions_sur_accept4"] = l["connexions_par_s"] / base
    if l["mesure"] == "debit" and l["forwarder"] != "direct" and l["debit_vise"] in directs:
        l["ajout_p99_us"] = l["p99_us"] - directs[l["debit_vise"]]["p99_us"]
    print(json.dumps(l))
relais = {l["debit_vise"]: l for l in lignes if l["forwarder"] == "relais" and l["mesure"] == "debit"}
for debit, r in relais.items():
    h, d = haproxy.get(debit), directs.get(debit)
    if h and d and h["p99_us"] - d["p99_us"] > 0:
        print(json.dumps({"mesure": "ajout_p99_relais_sur_haproxy", "debit_vise": debit,
                          "ratio": (r["p99_us"] - d["p99_us"]) / (h["p99_us"] - d["p99_us"])}))
PY
