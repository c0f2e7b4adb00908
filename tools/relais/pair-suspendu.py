#!/usr/bin/env python3
"""The relay while a peer stops reading: the stand-in main server is stopped (SIGSTOP) under the
open-loop calls of many clients, or with --muet one of those clients stops reading its answers
and keeps calling. The relay's resident memory is sampled meanwhile, and halfway through the stall
a discovery request goes to the relay's UDP port, which must be answered: the relay's own services
keep serving. Then the stand-in resumes and a fresh set of clients must get every answer. The relay and the stand-in
come from the process-test fixture (relais-trois-processus), the clients from charge-relais.

Writes one JSON line: the relay's VmRSS when the stand-in stopped, its highest while stopped, at
the end, and whether it stayed within the write queue's cap plus the margin. Exit status 1 when
it did not, when the discovery request got no answer, or when the clients after the resume
failed.

  tools/relais/pair-suspendu.py <build folder> [--secondes 60] [--clients 50] [--debit 1000]
                                [--taille 512] [--plafond-mio 8] [--marge-mio 20] [--muet]
"""
import argparse
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time


def rss_kio(pid):
    with open(f"/proc/{pid}/status") as statut:
        for ligne in statut:
            if ligne.startswith("VmRSS:"):
                return int(ligne.split()[1])
    return -1


def lire_ligne(flux, delai):
    """One line of a child's output, within delai seconds; None at its end."""
    prets, _, _ = select.select([flux], [], [], delai)
    if not prets:
        raise TimeoutError("pas de ligne en %d s" % delai)
    ligne = flux.readline()
    return ligne.decode() if ligne else None


# The discovery datagrams' header (CommunProduits/Securite/Crypto/CorpsVerifie.h).
ENTETE_DECOUVERTE = b"PMorvnLx"


def decouverte(port, delai):
    """Whether the relay answers a discovery request on its UDP port within delai seconds."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.settimeout(delai)
        s.sendto(ENTETE_DECOUVERTE + "Demande présence serveur depuis pair-suspendu".encode(),
                 ("127.0.0.1", port))
        try:
            reponse = s.recv(65536)
        except socket.timeout:
            return False
    return reponse.startswith(ENTETE_DECOUVERTE) and b"GAI_Vevezo" in reponse


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("build")
    arguments.add_argument("--secondes", type=int, default=60)
    arguments.add_argument("--clients", type=int, default=50)
    arguments.add_argument("--debit", type=int, default=1000)
    arguments.add_argument("--taille", type=int, default=512)
    arguments.add_argument("--plafond-mio", type=int, default=8)
    arguments.add_argument("--marge-mio", type=int, default=20)
    arguments.add_argument("--muet", action="store_true")
    a = arguments.parse_args()
    outils = os.path.join(a.build, "tools")
    racine = tempfile.mkdtemp(prefix="kz-pair-suspendu-")
    fixture = subprocess.Popen([os.path.join(outils, "relais-trois-processus"), racine],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    pid_serveur = None
    try:
        pret = json.loads(lire_ligne(fixture.stdout, 300))
        pid_serveur, pid_relais = pret["pid_serveur"], pret["pid_relais"]
        adresse = "127.0.0.1:%d" % pret["relais"]
        charge = subprocess.Popen(
            [os.path.join(outils, "charge-relais"), "--relais", adresse, "--clients",
             str(a.clients), "--debit", str(a.debit), "--duree", str(a.secondes + 10), "--taille",
             str(a.taille), "--pid", str(pid_relais), "--fils", "2"] +
            (["--muets", "1"] if a.muet else []), stdout=subprocess.PIPE)
        lignes = []
        while True:
            ligne = lire_ligne(charge.stdout, 600)
            if ligne is None:
                raise RuntimeError("charge-relais s'est arrêté avant ses appels : %s" % lignes)
            lignes.append(ligne)
            if json.loads(ligne).get("etape") == "prets":
                break
        # The calls flow for a moment before the stand-in stops.
        time.sleep(2)
        rss_debut = rss_kio(pid_relais)
        if not a.muet:
            os.kill(pid_serveur, signal.SIGSTOP)
        echantillons = []
        decouverte_repondue = None
        fin = time.monotonic() + a.secondes
        while time.monotonic() < fin:
            time.sleep(1)
            echantillons.append(rss_kio(pid_relais))
            if decouverte_repondue is None and time.monotonic() >= fin - a.secondes / 2:
                decouverte_repondue = decouverte(pret["udp"], 10)
        os.kill(pid_serveur, signal.SIGCONT)
        sortie_charge, _ = charge.communicate(timeout=a.secondes + 600)
        rss_reprise = rss_kio(pid_relais)
        # Every client's next call after the resume: a fresh set loads the stand-in's proxies.
        reprise = subprocess.run(
            [os.path.join(outils, "charge-relais"), "--relais", adresse, "--clients",
             str(min(a.clients, 10))], stdout=subprocess.PIPE, timeout=600)
        limite_kio = (a.plafond_mio + a.marge_mio) * 1024
        resultat = {
            "pair": "client muet" if a.muet else "serveur principal arrêté",
            "secondes": a.secondes, "clients": a.clients, "debit": a.debit, "taille": a.taille,
            "rss_debut_kio": rss_debut, "rss_max_kio": max(echantillons),
            "rss_fin_arret_kio": echantillons[-1], "rss_apres_reprise_kio": rss_reprise,
            "croissance_max_kio": max(echantillons) - rss_debut, "limite_kio": limite_kio,
            "echantillons_kio": echantillons,
            "charge": [json.loads(l) for l in sortie_charge.decode().splitlines() if l],
            "reprise_statut": reprise.returncode,
            "decouverte_pendant_arret": bool(decouverte_repondue),
        }
        resultat["borne"] = resultat["croissance_max_kio"] <= limite_kio
        print(json.dumps(resultat))
        reussi = resultat["borne"] and decouverte_repondue and reprise.returncode == 0
        return 0 if reussi else 1
    finally:
        if pid_serveur:
            try:
                os.kill(pid_serveur, signal.SIGCONT)
            except ProcessLookupError:
                pass
        fixture.stdin.close()
        fixture.wait(timeout=120)
        shutil.rmtree(racine, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
