#!/usr/bin/env python3
"""Draws the marks of the password rules, a green tick and a red cross (16 x 16 px at 96 dpi),
into console/Ressources/ as RGBA PNG, supersampled 8 times for smooth edges."""
import importlib.util
import os

ICI = os.path.dirname(__file__)
_spec = importlib.util.spec_from_file_location("coches", os.path.join(ICI, "dessiner-coches.py"))
coches = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(coches)

COTE = 16
DOSSIER = os.path.join(ICI, "..", "console", "Ressources")
VERT = (46, 160, 67)
ROUGE = (208, 48, 48)


def coche(x, y):
    if (coches.dans_segment(x, y, (3.0, 8.6), (6.4, 12.0), 2.6) or
            coches.dans_segment(x, y, (6.4, 12.0), (13.0, 4.2), 2.6)):
        return VERT
    return None


def croix(x, y):
    if (coches.dans_segment(x, y, (4.0, 4.0), (12.0, 12.0), 2.6) or
            coches.dans_segment(x, y, (12.0, 4.0), (4.0, 12.0), 2.6)):
        return ROUGE
    return None


def main():
    for fichier, dessin in (("coche-verte.png", coche), ("coche-croix-rouge.png", croix)):
        coches.ecrire_png(os.path.join(DOSSIER, fichier), COTE, COTE,
                          coches.rendre(COTE, COTE, dessin))


if __name__ == "__main__":
    main()
