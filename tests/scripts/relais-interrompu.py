#!/usr/bin/env python3
"""The relay killed (SIGKILL) at seeded random points of its start-up and of its service, five
times, then started again and stopped: no temporary of a file replacement is left, every journal
file reads (each JSON line, the operations journal's XML), and the TCP journal keeps every channel
close it had written while the relay ran: the writer flushes on its own, without a stop, and a kill
loses none of what it flushed. A loaded machine may take seconds to see a close, so the test waits
for the lines rather than for a time.

    relais-interrompu.py <build folder> [seed]
"""
import json
import os
import random
import signal
import socket
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

TOURS = 5
DELAI_MAX = 60.0


def echec(texte):
    print("relais-interrompu : " + texte, file=sys.stderr)
    sys.exit(1)


def port_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def preparer(programme, racine, port):
    base, _ = os.path.splitext(programme)
    interne = os.path.join(racine, "var/lib/vevezoqov/Morvane/_Interne/Applications",
                           base.replace("/", "#").replace(":", ""))
    os.makedirs(interne)
    with open(os.path.join(interne, "Options CommunProduits.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Options><Boolean '
                'nom="autoriserlancementserveursansservicent" val="-1"/></Options>\n')
    version = subprocess.run([programme, "--version"], capture_output=True, text=True,
                             check=True).stdout.split()[1]
    numeros = [int(n) for n in version.split(".")] + [0, 0]
    annee = "VERSION {}-{}".format(numeros[0], numeros[1] >> 8)
    donnees = os.path.join(racine, "var/lib/vevezoqov/Morvane/QOV/VEVEZO", annee,
                           "FR/Serveurs/essai")
    os.makedirs(donnees)
    with open(os.path.join(donnees, "VevezoQov.xcfg"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?><ROOT VERSION="{}">'
                '<ParametresConnexionServeur VERSION="2"><IPv6>false</IPv6><PortTCP>{}</PortTCP>'
                '<AdresseEcoute>127.0.0.1</AdresseEcoute><AdresseEcouteIPv6>::</AdresseEcouteIPv6>'
                '<ServeurSignalementUdp><Actif>false</Actif></ServeurSignalementUdp>'
                '</ParametresConnexionServeur></ROOT>'.format(version, port))
    os.chmod(os.path.join(donnees, "VevezoQov.xcfg"), 0o600)


def ecoute(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def lancer(programme, env):
    return subprocess.Popen([programme, "-Serveur", "essai"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def attendre_ecoute(relais, port):
    limite = time.monotonic() + DELAI_MAX
    while time.monotonic() < limite:
        if relais.poll() is not None:
            echec("le relais s'est arrêté au lancement ({})".format(relais.returncode))
        if ecoute(port):
            return
        time.sleep(0.05)
    echec("le relais n'écoute pas")


def lignes_json(racine):
    for dossier, _, fichiers in os.walk(os.path.join(racine, "var/log")):
        for nom in fichiers:
            if nom.endswith(".log"):
                with open(os.path.join(dossier, nom), "rb") as f:
                    for ligne in f.read().split(b"\r\n"):
                        if ligne:
                            try:
                                yield nom, json.loads(ligne)
                            except ValueError:
                                echec("ligne illisible dans {} : {!r}".format(nom, ligne[:80]))


def fermetures_journalisees(racine):
    return sum(1 for nom, ligne in lignes_json(racine)
               if ligne.get("event") == "FermetureCanalComm")


def fermetures_ecrites(racine):
    """The closes a running relay has written so far; a line being written is not counted."""
    nombre = 0
    for dossier, _, fichiers in os.walk(os.path.join(racine, "var/log")):
        for nom in fichiers:
            if nom.endswith(".log"):
                with open(os.path.join(dossier, nom), "rb") as f:
                    nombre += sum(1 for ligne in f.read().split(b"\r\n")[:-1]
                                  if b'"FermetureCanalComm"' in ligne)
    return nombre


def attendre_fermetures(racine, nombre):
    limite = time.monotonic() + DELAI_MAX
    while fermetures_ecrites(racine) < nombre:
        if time.monotonic() > limite:
            echec("{} fermetures de canal écrites sans arrêt, {} attendues".format(
                fermetures_ecrites(racine), nombre))
        time.sleep(0.05)


def verifier_fichiers(racine):
    for dossier, _, fichiers in os.walk(racine):
        for nom in fichiers:
            chemin = os.path.join(dossier, nom)
            partie = nom.rsplit(".", 1)
            if nom.startswith(".") and len(partie) == 2 and len(partie[1]) == 6:
                echec("temporaire laissé : " + chemin)
            if nom == "JournalOperations.xml" or nom.endswith(".xcfg"):
                try:
                    ET.parse(chemin)
                except ET.ParseError as e:
                    echec("{} illisible : {}".format(chemin, e))
    list(lignes_json(racine))


def main():
    programme = os.path.realpath(os.path.join(sys.argv[1], "programmes/vevezoqov/VevezoQov"))
    graine = int(sys.argv[2]) if len(sys.argv) > 2 else 84
    hasard = random.Random(graine)
    racine = tempfile.mkdtemp()
    port = port_libre()
    preparer(programme, racine, port)
    env = dict(os.environ, VEVEZOQOV_RACINE=racine)
    attendues = 0
    for tour in range(TOURS):
        relais = lancer(programme, env)
        if tour % 2 == 0:
            # During start-up, at a random point of its first seconds.
            time.sleep(hasard.uniform(0.0, 2.0))
        else:
            attendre_ecoute(relais, port)
            # Closes the relay writes on its own, then more, still under way when it is killed.
            # (The listening probe's own close may be counted late: the count only errs low.)
            avant = fermetures_ecrites(racine)
            for phase in range(2):
                fin = time.monotonic() + hasard.uniform(1.5, 3.0)
                fermees = 0
                while time.monotonic() < fin:
                    try:
                        socket.create_connection(("127.0.0.1", port), timeout=5).close()
                        fermees += 1
                    except OSError:
                        pass
                    time.sleep(hasard.uniform(0.0, 0.02))
                if phase == 0:
                    attendues = avant + fermees
                    attendre_fermetures(racine, attendues)
        relais.send_signal(signal.SIGKILL)
        relais.wait()
        relais = lancer(programme, env)
        attendre_ecoute(relais, port)
        relais.send_signal(signal.SIGTERM)
        if relais.wait(timeout=DELAI_MAX) != 0:
            echec("arrêt après le tour {} : statut {}".format(tour, relais.returncode))
        verifier_fichiers(racine)
    journalisees = fermetures_journalisees(racine)
    if journalisees < attendues:
        echec("{} fermetures de canal journalisées, {} attendues".format(journalisees, attendues))
    print("relais-interrompu : {} arrêts brutaux, {} fermetures attendues, {} journalisées".format(
        TOURS, attendues, journalisees))
    subprocess.run(["rm", "-rf", racine], check=False)


main()
