#!/usr/bin/env bash
# By hand only, not in CI: the support request wizard of the console AdminVevezoQov on X11 under
# Xvfb with openbox, driven by xdotool as a person would, on a live relay (the stand-in main server
# and a relay never linked to it, started as scenario-console.sh starts them, console-commun.sh)
# under a root folder of its own. The support-contact service is the stand-in of
# service-contact-assistance.py on loopback, set through the console's library options with the
# deployment's key under the root.
# Once the console is logged in to the relay, its "Assistance" panel offers the managed server's
# action "Contacter le service d'assistance technique": the wizard's step is filled as a person
# would (name, e-mail, establishment, both phones, subject, description by a click and the keys,
# each field read back through the clipboard), the function list opened, two files chosen in the
# paper clip's file dialog, then "Envoyer" (the console has no second step: it supplies no
# data-access attachment). The service must receive the files' upload and the request with the
# contact address, the establishment and the description whole, naming the files uploaded; the
# console shows its message. Keeps the root screenshots (manuel-assistance-1-console.png,
# -2-panneau, -3-etape, -4-fonctions, -5-fichiers, -6-etape-remplie, -7-envoye), the requests the
# service received (service/requete-*) and the outputs in the folder given.
#
#   manuel-assistance.sh <AdminVevezoQov> <demande-arret> <VevezoQov> <serveur-principal> <folder>
set -euo pipefail

source "$(dirname "$0")/console-commun.sh"

if [ "${1:-}" = "--dans-xvfb" ]; then
  shift
  console=$1 demande=$2 relais=$3 serveur=$4 dossier=$5
  capture_echec=manuel-assistance-echec.png
  # The keyboard map loaded once before the console starts, as in the runs that typed whole: the
  # two without it took no key of the first field (whether by it or by a wait window, unknown).
  setxkbmap fr
  ici=$(cd "$(dirname "$0")" && pwd)
  lancer_openbox
  trap arreter EXIT
  capturer() { import -window root "$dossier/manuel-assistance-$1.png"; }

  # A first start makes the console's settings folder, found by its lock file.
  demarrer
  arreter_console
  trouver_parametres_console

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
  ports_libres
  lancer_serveur_principal
  preparer_relais
  lancer_relais
  # An inactivity delay longer than the whole run.
  parametrer_console 900
  demarrer -SortieEssai -CapturesEssai "$dossier"
  attendre_ligne "^pret$" 20
  attendre_ligne "^serveur connecte " 30
  attendre_ligne "^bandeau Vevezo déconnecté : " 10
  # A tab's click logs in through the local socket without a dialog (empty user base).
  n=$(lignes)
  cliquer_jusqua "^verrouillage non$" 100 453
  attendre_ligne "^page CHOIXSERVEUR$" 20 "$n"
  capturer 1-console

  # The "Assistance" button ends the title band, left of the lock button.
  largeur=$(xdotool getwindowgeometry "$fenetre" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  cliquer_jusqua "^fiche Assistance$" $((largeur - 80)) 32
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

  # The step filled as a person would, at the places of its controls at 96 dpi; each field read
  # back through the clipboard once typed, as the field shows it ($4, else the text typed).
  # The keyboard of Xvfb is American whatever setxkbmap says: xdotool types an accented letter
  # on a spare key it maps for it and unmaps right after, so that a console still busy with the
  # key when the map is undone reads no character. Every letter but the last is followed by
  # another key within the delay; a last accented one is followed by a space, erased once typed.
  # A managed server's call that outlasts 3 s shows the wait window, which turns the step's keys
  # away while it shows (the relay's calls on a loaded machine): a field found short is typed
  # again, three times at most, as a person would.
  saisir() {
    local essai
    for essai in 1 2 3; do
      xdotool windowactivate --sync "$etape" 2>/dev/null || true
      cliquer "$etape" "$1" "$2"
      xdotool key ctrl+a
      if [[ ${3: -1} == [\ -~] ]]; then
        xdotool type --delay 60 "$3"
      else
        xdotool type --delay 60 "$3 "
        xdotool key BackSpace
      fi
      verifier_champ "$3" "${4:-$3}" && return 0
      echo "champ en ($1, $2) : « $texte », saisi à nouveau" >&2
    done
    echec "champ en ($1, $2) : « $texte » au lieu de « $3 »"
  }
  # Waits at most 10 s for the field with the focus, all selected and copied, to hold $1 or its
  # shown form $2 (a phone number laid out in pairs once the field has it); what it holds in
  # $texte.
  verifier_champ() {
    local limite=$((SECONDS + 10))
    texte=""
    while [ $SECONDS -le $limite ]; do
      xdotool key ctrl+a ctrl+c
      texte=$(python3 -c 'import tkinter; r = tkinter.Tk(); r.withdraw(); print(r.clipboard_get())' \
        2>/dev/null || true)
      [ "$texte" = "$1" ] || [ "$texte" = "$2" ] && return 0
      sleep 0.5
    done
    return 1
  }
  # Waits at most 20 s for the window $1 to be the active one.
  attendre_active() {
    local limite=$((SECONDS + 20))
    while [ $SECONDS -le $limite ]; do
      [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
      sleep 0.1
    done
    echec "fenêtre $1 pas active en 20 s"
  }
  saisir 350 36 "Jeanne Proviseur"
  saisir 350 65 "jeanne.proviseur@lycee.test"
  saisir 350 94 "Lycée d'été"
  saisir 125 133 "0123456789" "01 23 45 67 89"
  saisir 125 155 "0612345678" "06 12 34 56 78"
  saisir 310 218 "Moyennes absentes"
  saisir 299 432 "Les moyennes ne s'affichent plus depuis la mise à jour."
  # The function: its list opened, the first one taken.
  ouvrir_menu "$etape" 349 302
  capturer 4-fonctions
  xdotool key Down Return
  # Two files through the paper clip's dialog: their folder, then both names; the size check's
  # wait window, then the step active again.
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
  # The dialog's window may have been made again meanwhile: found again by its name.
  focaliser "^Sélectionner les fichiers"
  xdotool key Return
  attendre_active "$etape"
  capturer 6-etape-remplie
  # "Envoyer" ends the bottom line: the attachments' upload, then the request.
  n=$(lignes)
  cliquer "$etape" 541 605
  attendre_dans "$dossier/service-sortie.txt" "^POST Mail " 60
  attendre_ligne "^fiche Information" 30 "$n"
  capturer 7-envoye
  # What the service received: the files' upload, then the request naming them, with the contact
  # address whole and the description as typed.
  python3 - "$dossier/service" <<'VERIFICATION' || echec "demande reçue incomplète"
import html, io, json, pathlib, sys, zipfile
dossier = pathlib.Path(sys.argv[1])
requetes = sorted(dossier.glob("requete-*.txt"), key=lambda f: int(f.stem.split("-")[1]))
envois, courrier = {}, None
for tete in requetes:
    corps = tete.with_suffix(".corps").read_bytes()
    ligne = tete.read_text().splitlines()[0]
    if ligne.startswith("PUT "):
        nom = next(l.split(":", 1)[1].strip() for l in tete.read_text().splitlines()
                   if l.lower().startswith("x-upload-content-name:"))
        envois[nom] = envois.get(nom, b"") + corps
    elif ligne.startswith("POST ") and ligne.split()[1].endswith("/Mail"):
        courrier = json.loads(corps)
assert courrier, "pas de requête Mail"
for nom, contenu in envois.items():
    noms = zipfile.ZipFile(io.BytesIO(contenu)).namelist() if contenu[:2] == b"PK" else []
    print(f"envoi {nom} {len(contenu)} octets {' '.join(noms)}")
print("Mail", {k: v for k, v in courrier.items() if k != "Corps"})
corps = html.unescape(courrier.get("Corps", ""))
assert courrier.get("AdresseExpediteur") == "jeanne.proviseur@lycee.test", courrier
assert "Les moyennes ne s'affichent plus depuis la mise à jour." in corps, corps
assert "Lycée d'été" in corps, corps
pieces = [p["Nom"] for p in courrier.get("PiecesJointes", [])]
assert pieces and set(pieces) <= set(envois), pieces
contenus = [n for c in envois.values() if c[:2] == b"PK"
            for n in zipfile.ZipFile(io.BytesIO(c)).namelist()]
assert {"journal.txt", "capture.pdf"} <= {pathlib.PurePath(n).name for n in contenus} | set(envois), contenus
VERIFICATION
  # The message closed, the console ends as asked.
  n=$(lignes)
  xdotool key Return
  attendre_ligne "^fiche Assistance$" 20 "$n"
  arreter_console
  arreter_relais
  arreter_serveur_principal
  echo "demande envoyée au service ($(grep -c . "$dossier/service-sortie.txt") lignes du service)"
  exit 0
fi

console=$(realpath "$1")
demande=$(realpath "$2")
relais=$(realpath "$3")
serveur=$(realpath "$4")
mkdir -p "$5"
dossier=$(realpath "$5")
rm -rf "$dossier"/manuel-assistance-*.png "$dossier"/serveur-entree "$dossier"/service \
  "$dossier"/relais-*.txt
console_environnement
console_lancer "$0" "$console" "$demande" "$relais" "$serveur" "$dossier"
