#!/usr/bin/env python3
"""Draws the product's assistance logo (AssistanceLogoQov, 48 x 40 px at 96 dpi, RGBA PNG
supersampled) into console/Ressources/: the product's logo (scripts/dessiner-logo-qov.py) reduced
to 34 px, a lifebuoy over its lower right corner. The assistance panel shows it beside its title
for the relay's console."""
import math
import os

from chargement_dessins import charger

ICI = os.path.dirname(__file__)


coches = charger("coches", "dessiner-coches.py")
logo_qov = charger("logo_qov", "dessiner-logo-qov.py")

SORTIE = os.path.join(ICI, "..", "console", "Ressources", "assistance-logo-qov.png")
LARGEUR, HAUTEUR = 48, 40
COTE_LOGO = 34
BLANC, ROUGE = (255, 255, 255), (220, 53, 69)
# The lifebuoy: its centre, its ring's radii, the white edge that parts it from the logo.
BOUEE_X, BOUEE_Y = 39.5, 31.0
INTERIEUR, EXTERIEUR, BORD = 3.2, 7.5, 1.2


def couleur(x, y):
    """The colour at (x, y) in pixels, None outside the drawing."""
    r = math.hypot(x - BOUEE_X, y - BOUEE_Y)
    if INTERIEUR <= r <= EXTERIEUR:
        angle = math.degrees(math.atan2(y - BOUEE_Y, x - BOUEE_X)) % 360
        return ROUGE if int((angle + 45) // 90) % 2 == 0 else BLANC
    if EXTERIEUR < r <= EXTERIEUR + BORD:
        return BLANC
    if x >= COTE_LOGO:
        return None
    echelle = logo_qov.COTE / COTE_LOGO
    return logo_qov.logo(x * echelle, y * echelle)


def main():
    coches.ecrire_png(SORTIE, LARGEUR, HAUTEUR, coches.rendre(LARGEUR, HAUTEUR, couleur))


if __name__ == "__main__":
    main()
