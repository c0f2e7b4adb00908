#!/usr/bin/env python3
"""Draws the picture the console shows while it is locked (back_QOV, 960 x 600, RGBA PNG
supersampled twice) into console/Ressources/: the product's blues fading from the top, a few relay
nodes linked across them, and a padlock in the middle."""
import math
import os

from chargement_dessins import charger

ICI = os.path.dirname(__file__)


coches = charger("coches", "dessiner-coches.py")

DOSSIER = os.path.join(ICI, "..", "console", "Ressources")
LARGEUR, HAUTEUR = 960, 600

# The product's colour set, as RGB: light, medium, dark, darkest.
CLAIRE, MOYEN, FONCEE, SOMBRE = (204, 211, 255), (123, 144, 250), (50, 72, 208), (49, 69, 150)
NOEUDS = [(90, 470), (230, 380), (380, 450), (580, 420), (730, 350), (870, 430)]


def melange(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def dans_rectangle_arrondi(x, y, gauche, haut, droite, bas, rayon):
    cx = min(max(x, gauche + rayon), droite - rayon)
    cy = min(max(y, haut + rayon), bas - rayon)
    return math.hypot(x - cx, y - cy) <= rayon


def cadenas(x, y):
    """The padlock's colour at (x, y), None outside it."""
    cx = LARGEUR / 2
    # The shackle: a half ring above the body, its legs down to it.
    rayon, epaisseur, haut_corps = 62, 22, 250
    d = math.hypot(x - cx, y - 190)
    if y <= 190 and abs(d - rayon) <= epaisseur / 2:
        return CLAIRE
    if 190 < y < haut_corps + 10 and abs(abs(x - cx) - rayon) <= epaisseur / 2:
        return CLAIRE
    if dans_rectangle_arrondi(x, y, cx - 105, haut_corps, cx + 105, haut_corps + 165, 18):
        # The keyhole: a round head over a narrowing slot.
        if math.hypot(x - cx, y - 315) <= 18:
            return SOMBRE
        if 315 <= y <= 365 and abs(x - cx) <= 7 + (y - 315) * 0.08:
            return SOMBRE
        return melange((255, 255, 255), CLAIRE, (y - haut_corps) / 165)
    return None


def fond(x, y):
    c = cadenas(x, y)
    if c:
        return c
    for nx, ny in NOEUDS:
        d = math.hypot(x - nx, y - ny)
        if d <= 14:
            return CLAIRE if d <= 10 else MOYEN
    for (ax, ay), (bx, by) in zip(NOEUDS, NOEUDS[1:]):
        if coches.dans_segment(x, y, (ax, ay), (bx, by), 3):
            return melange(MOYEN, CLAIRE, 0.4)
    t = y / HAUTEUR
    return melange(FONCEE, SOMBRE, t * 2 - 1) if t > 0.5 else melange(MOYEN, FONCEE, t * 2)


def main():
    sur = coches.SUR
    coches.SUR = 2  # the picture is large: fewer samples
    coches.ecrire_png(os.path.join(DOSSIER, "verrouillage-qov.png"), LARGEUR, HAUTEUR,
                      coches.rendre(LARGEUR, HAUTEUR, fond))
    coches.SUR = sur


if __name__ == "__main__":
    main()
