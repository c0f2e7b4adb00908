#!/usr/bin/env python3
"""Checks that Qt stays inside the GUI layer.

Fails, naming the file, when a header outside CommunProduits/Affichage/Plateforme/Qt/ includes a Qt
header (the layer's public headers and everything above it compile without Qt), or when one of the
given programs lists a Qt library among its dynamic dependencies (readelf -d), its own or those of the
project's shared libraries it loads (found on its run path, as the sanitizer build links them). The GUI tests' own
fixtures (tests/Support/Affichage/) drive Qt directly and may include it.

    scripts/verifier-qt.py [root] [--programmes PROGRAMME...]
"""

import os
import re
import subprocess
import sys

ARBRES = ["CommunProduits", "relay", "console", "tests", "tools", "bench", "fuzz"]
DOSSIER_QT = "CommunProduits/Affichage/Plateforme/Qt/"
DOSSIERS_ADMIS = (DOSSIER_QT, "tests/Support/Affichage/")
# <QWidget>, <QtWidgets>, <QtCore/qstring.h>: Qt's headers start with Q and a capital.
INCLUDE_QT = re.compile(r'^[ \t]*#[ \t]*include[ \t]*[<"](Q[A-Za-z]*(/[^>"]*)?)[>"]', re.MULTILINE)
NEEDED = re.compile(r"\(NEEDED\)\s+Shared library: \[([^\]]*)\]")
RUNPATH = re.compile(r"\((?:RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[([^\]]*)\]")


def EntetesFautifs(ARacine):
    for arbre in ARBRES:
        for dossier, _, fichiers in os.walk(os.path.join(ARacine, arbre)):
            for nom in sorted(fichiers):
                if not nom.endswith((".h", ".hpp")):
                    continue
                chemin = os.path.join(dossier, nom)
                relatif = os.path.relpath(chemin, ARacine).replace(os.sep, "/")
                if relatif.startswith(DOSSIERS_ADMIS):
                    continue
                with open(chemin, encoding="utf-8", errors="replace") as fichier:
                    texte = fichier.read()
                for trouve in INCLUDE_QT.finditer(texte):
                    ligne = texte.count("\n", 0, trouve.start()) + 1
                    yield f"{relatif}:{ligne} : inclut <{trouve.group(1)}> hors de {DOSSIER_QT}"


def BibliothequesQt(AFichier, AVus):
    """Qt libraries AFichier needs, through the libraries found on its run path; raises on an unreadable file."""
    resultat = subprocess.run(["readelf", "-d", AFichier], capture_output=True, text=True)
    if resultat.returncode != 0:
        raise ValueError(f"{AFichier} : illisible ({resultat.stderr.strip()})")
    dossiers = [d for chemins in RUNPATH.findall(resultat.stdout) for d in chemins.split(":") if d]
    for nom in NEEDED.findall(resultat.stdout):
        if nom.startswith("libQt"):
            yield nom
            continue
        chemin = next((c for c in (os.path.join(d, nom) for d in dossiers) if os.path.exists(c)), None)
        if chemin and chemin not in AVus:
            AVus.add(chemin)
            yield from (f"{q} (par {nom})" for q in BibliothequesQt(chemin, AVus))


def ProgrammesFautifs(AProgrammes):
    for programme in AProgrammes:
        try:
            for bibliotheque in BibliothequesQt(programme, set()):
                yield f"{programme} : lié à {bibliotheque}"
        except ValueError as erreur:
            yield str(erreur)


def main(AArguments):
    racine = "."
    programmes = []
    if "--programmes" in AArguments:
        position = AArguments.index("--programmes")
        programmes = AArguments[position + 1:]
        AArguments = AArguments[:position]
    if AArguments:
        racine = AArguments[0]
    fautes = list(EntetesFautifs(racine)) + list(ProgrammesFautifs(programmes))
    for faute in fautes:
        print(faute, file=sys.stderr)
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
