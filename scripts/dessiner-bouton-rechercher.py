#!/usr/bin/env python3
"""Draws the magnifier of the search buttons (24 x 24 px at 96 dpi, the flat button's six states
side by side: normal, disabled, click, down, mouse on, down and mouse on) into console/Ressources/
as RGBA PNG, supersampled for smooth edges."""
import math
import os

from chargement_dessins import charger

ICI = os.path.dirname(__file__)
coches = charger("coches", "dessiner-coches.py")

COTE = 24
DOSSIER = os.path.join(ICI, "..", "console", "Ressources")
# (frame and handle, glass) per state, in the button's order.
ETATS = (
    ((70, 84, 110), (222, 232, 244)),
    ((176, 176, 176), (240, 240, 240)),
    ((24, 70, 140), (190, 214, 240)),
    ((24, 70, 140), (190, 214, 240)),
    ((52, 101, 164), (206, 224, 246)),
    ((24, 70, 140), (176, 204, 236)),
)


def loupe(x, y, trait, verre):
    # A round glass with its rim and a handle towards the bottom right.
    d = math.hypot(x - 10, y - 10)
    if d <= 7.2:
        return trait if d >= 5.2 else verre
    if coches.dans_segment(x, y, (15.2, 15.2), (20.5, 20.5), 3.6):
        return trait
    return None


def main():
    def couleur(x, y):
        etat = int(x // COTE)
        return loupe(x - etat * COTE, y, *ETATS[etat])
    coches.ecrire_png(os.path.join(DOSSIER, "systeme-rechercher.png"), len(ETATS) * COTE, COTE,
                      coches.rendre(len(ETATS) * COTE, COTE, couleur))


if __name__ == "__main__":
    main()
