#!/usr/bin/env python3
"""Draws the product's logo (IconeLogoQOV, 64 x 64, RGBA PNG supersampled) into
console/Ressources/: a rounded square in the product's blues, three relay nodes linked across its
top and the letters QOV below them. The console shows it at the top of its navigation column and
in the tray."""
import math
import os

from chargement_dessins import charger

ICI = os.path.dirname(__file__)


coches = charger("coches", "dessiner-coches.py")
verrouillage = charger("verrouillage", "dessiner-verrouillage.py")

DOSSIER = os.path.join(ICI, "..", "console", "Ressources")
COTE = 64
BLANC, ORANGE = (255, 255, 255), (228, 117, 1)
NOEUDS = [(14, 20), (32, 12), (50, 20)]
# The letters' strokes: a ring's centre and radii, its thickness.
EPAISSEUR = 3.2
HAUT_LETTRES, BAS_LETTRES = 33, 53


def anneau(x, y, cx, cy, rx, ry):
    d = math.hypot((x - cx) / rx, (y - cy) / ry)
    return abs(d - 1) * min(rx, ry) <= EPAISSEUR / 2


def lettre(x, y):
    """True on the strokes of the letters QOV."""
    cy, ry = (HAUT_LETTRES + BAS_LETTRES) / 2, (BAS_LETTRES - HAUT_LETTRES) / 2
    # Q: a ring and its tail down to the right.
    if anneau(x, y, 15, cy, 7, ry) or coches.dans_segment(x, y, (17, cy + 4), (23, BAS_LETTRES + 1),
                                                          EPAISSEUR):
        return True
    if anneau(x, y, 32, cy, 7, ry):
        return True
    return (coches.dans_segment(x, y, (42, HAUT_LETTRES), (48.5, BAS_LETTRES), EPAISSEUR) or
            coches.dans_segment(x, y, (48.5, BAS_LETTRES), (55, HAUT_LETTRES), EPAISSEUR))


def logo(x, y):
    if not verrouillage.dans_rectangle_arrondi(x, y, 0.5, 0.5, COTE - 0.5, COTE - 0.5, 10):
        return None
    if lettre(x, y):
        return BLANC
    for nx, ny in NOEUDS:
        d = math.hypot(x - nx, y - ny)
        if d <= 4.5:
            return ORANGE if d <= 3.2 else verrouillage.CLAIRE
    for a, b in zip(NOEUDS, NOEUDS[1:]):
        if coches.dans_segment(x, y, a, b, 1.6):
            return verrouillage.CLAIRE
    return verrouillage.melange(verrouillage.MOYEN, verrouillage.SOMBRE, y / COTE)


def main():
    coches.ecrire_png(os.path.join(DOSSIER, "logo-qov.png"), COTE, COTE,
                      coches.rendre(COTE, COTE, logo))


if __name__ == "__main__":
    main()
