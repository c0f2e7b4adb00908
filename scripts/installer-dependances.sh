#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

paquets=(
  build-essential cmake ninja-build ccache clang libclang-rt-14-dev clang-format lld python3
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  libicu-dev zlib1g-dev libssl-dev ca-certificates openssl netbase
  libxml2-dev nlohmann-json3-dev libpcre2-dev libcurl4-openssl-dev
  qt6-base-dev fonts-liberation2 fonts-crosextra-carlito fonts-wine
  qt6-image-formats-plugins  # TIFF pictures embedded in HTML texts
  xvfb xauth openbox xdotool imagemagick  # the person-like GUI scenario (tests/Xvfb/)
  xdg-utils  # xdg-open: the desktop's opener of links and folders
  nginx-light tinyproxy  # the HTTP tests' origin server and proxy, started by their fixtures
  duktape-dev libpsl-dev  # the PAC evaluator's engine, the public suffixes of WPAD
  libsystemd-dev  # sd_notify: the relay reports its states to systemd
  libhunspell-dev hunspell-en-us hunspell zip unzip  # spelling; zip archives checked against zip, unzip
  hunspell-fr-classical  # the French dictionary of the spelling tests (its fr_FR answers "fr-FR")
  python3-aiosmtpd  # the SMTP client's tests run against it
  libzxing-dev zxing-cpp-tools  # the QR codes of the OAuth launch form; its tests read them back
  libqpdf-dev qpdf poppler-utils  # the PDF export's last pass; its tests read the PDFs with qpdf and poppler
  xdg-utils  # xdg-open, through which the console opens web and mail addresses
  haproxy  # the peer of the blacklist benchmark's refusals at accept (never run by the programs)
  pkexec  # the console runs its administration helper as root through it
)

manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done

if [ ${#manquants[@]} -eq 0 ]; then
  exit 0
fi

sudo_si_besoin=()
[ "$(id -u)" -eq 0 ] || sudo_si_besoin=(sudo)
echo "Installation de : ${manquants[*]}"
"${sudo_si_besoin[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_si_besoin[@]}" apt-get install -y -qq --no-install-recommends "${manquants[@]}"
