#!/usr/bin/env python3
"""Draws the assistance panel's logo, a lifebuoy on a speech bubble (48 x 40 px at 96 dpi), and the
head picture of its answers section, two speech bubbles holding a tick (24 x 24), into
console/Ressources/ as RGBA PNG, supersampled 8 times for smooth edges."""
import math
import os

from chargement_dessins import charger

ICI = os.path.dirname(__file__)
coches = charger("coches", "dessiner-coches.py")

LARGEUR, HAUTEUR = 48, 40
SORTIE = os.path.join(ICI, "..", "console", "Ressources", "assistance-logo-vesk.png")
SORTIE_REPONSES = os.path.join(ICI, "..", "console", "Ressources", "assistance-reponses.png")

BLANC = (255, 255, 255)
ROUGE = (220, 53, 69)
BULLE = (0, 132, 225)


def couleur(x, y):
    """The colour at (x, y) in pixels, None outside the drawing."""
    cx, cy = 28.0, 18.0
    r = math.hypot(x - cx, y - cy)
    if 6.5 <= r <= 14.5:
        angle = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return ROUGE if int((angle + 45) // 90) % 2 == 0 else BLANC
    if r <= 17.5:
        return BULLE if r > 14.5 or r < 6.5 else None
    # The bubble's tail, down to the left.
    if coches.dans_segment(x, y, (14.0, 27.0), (4.0, 37.0), 5.0):
        return BULLE
    return None


# The dark grey of the panel's other section pictures.
GRIS = (60, 60, 60)


def reponses(x, y):
    """Two bubbles, the front one holding a white tick, None outside the drawing."""
    def dans_bulle(cx, cy, rx, ry, queue):
        if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1:
            return True
        # The tail, a small triangle under the bubble on the side queue (-1 left, 1 right).
        bx = cx + queue * rx * 0.45
        return cy + ry * 0.6 <= y <= cy + ry + 3 and 0 <= queue * (x - bx) <= (cy + ry + 3 - y)
    if dans_bulle(14.5, 13.0, 8.5, 7.0, 1):
        if coches.dans_segment(x, y, (10.5, 13.2), (13.5, 16.0), 2.2) or \
                coches.dans_segment(x, y, (13.5, 16.0), (18.5, 10.0), 2.2):
            return (255, 255, 255)
        return GRIS
    # The back bubble shows around the front one, a white gap between them.
    if dans_bulle(9.0, 8.0, 7.5, 6.0, -1):
        if ((x - 14.5) / 10.0) ** 2 + ((y - 13.0) / 8.5) ** 2 <= 1:
            return None
        return GRIS
    return None


def main():
    coches.ecrire_png(SORTIE, LARGEUR, HAUTEUR, coches.rendre(LARGEUR, HAUTEUR, couleur))
    coches.ecrire_png(SORTIE_REPONSES, 24, 24, coches.rendre(24, 24, reponses))

if __name__ == "__main__":
    main()
