#!/usr/bin/env bash
# The forwarding measures' own packages (never CI's): the two forwarders the relay is compared with.
# Does nothing when both are present.
set -euo pipefail

paquets=(socat haproxy)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0
sudo_si_besoin=()
[ "$(id -u)" -eq 0 ] || sudo_si_besoin=(sudo)
"${sudo_si_besoin[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_si_besoin[@]}" apt-get install -y -qq --no-install-recommends \
  "${manquants[@]}"
