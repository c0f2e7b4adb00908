#!/usr/bin/env bash
# The tests' network namespace for multicast, as tests/Support/EspaceReseauMulticast.h makes it:
# run inside a fresh namespace (unshare -n), it brings the loopback up, adds a veth pair up with
# 10.99.0.1/24 and fd99::1/64, and routes 224.0.0.0/4 and ff00::/8 through it, so that no
# datagram leaves the namespace. Status 1, with the reason, when it cannot.
set -euo pipefail
{
  ip link set lo up &&
    ip link add v0 type veth peer name v1 &&
    ip link set v1 up && ip link set v0 up && ip addr add 10.99.0.1/24 dev v0 &&
    ip -6 addr add fd99::1/64 dev v0 nodad && ip route add 224.0.0.0/4 dev v0 &&
    ip -6 route add ff00::/8 dev v0 table local
} >/dev/null 2>&1 || { echo "ip : pas de paire veth dans l'espace réseau" >&2; exit 1; }
