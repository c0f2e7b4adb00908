#!/usr/bin/env python3
"""Draws the assistance panel's logo, a lifebuoy on a speech bubble (48 x 40 px at 96 dpi), into
console/Ressources/ as an RGBA PNG, supersampled 8 times for smooth edges."""
import importlib.util
import math
import os

ICI = os.path.dirname(__file__)
_spec = importlib.util.spec_from_file_location("coches", os.path.join(ICI, "dessiner-coches.py"))
coches = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(coches)

LARGEUR, HAUTEUR = 48, 40
SORTIE = os.path.join(ICI, "..", "console", "Ressources", "assistance-logo-vesk.png")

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


def main():
    coches.ecrire_png(SORTIE, LARGEUR, HAUTEUR, coches.rendre(LARGEUR, HAUTEUR, couleur))

if __name__ == "__main__":
    main()
