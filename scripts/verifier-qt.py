#!/usr/bin/env python3
"""Checks that Qt stays inside the GUI layer.

Fails, naming the file, when a header outside CommunProduits/Affichage/Plateforme/Qt/ includes a Qt
header (the layer's public headers and everything above it compile without Qt), or when one of the
given programs lists a Qt library among its dynamic dependencies (readelf -d). The GUI tests' own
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
BIBLIOTHEQUE_QT = re.compile(r"\(NEEDED\)\s+Shared library: \[(libQt[^\]]*)\]")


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


def ProgrammesFautifs(AProgrammes):
    for programme in AProgrammes:
        resultat = subprocess.run(["readelf", "-d", programme], capture_output=True, text=True)
        if resultat.returncode != 0:
            yield f"{programme} : illisible ({resultat.stderr.strip()})"
            continue
        for bibliotheque in BIBLIOTHEQUE_QT.findall(resultat.stdout):
            yield f"{programme} : lié à {bibliotheque}"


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
