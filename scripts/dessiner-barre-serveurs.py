#!/usr/bin/env python3
"""Draws the server bar's pictures into console/Ressources/ as RGBA PNG, supersampled for smooth
edges: the status diodes (12 x 12), the scroll arrows (24 x 16, light, for the dark bar), the
relay's icon and the icon of the servers administered at a distance (48 x 48), and the relay's
icon at 64 x 64 for the banners' large picture (IconeVevezo64)."""
import math
import os

from chargement_dessins import charger

ICI = os.path.dirname(__file__)
coches = charger("coches", "dessiner-coches.py")

DOSSIER = os.path.join(ICI, "..", "console", "Ressources")
CLAIR = (236, 240, 246)


def diode(base, reflet):
    # A disc shaded from its reflection at the top left to its colour, with a dark rim.
    def couleur(x, y):
        d = math.hypot(x - 6, y - 6)
        if d > 5.5:
            return None
        if d > 4.6:
            return tuple(c * 6 // 10 for c in base)
        t = min(1.0, math.hypot(x - 4.5, y - 4.2) / 4.5)
        return tuple(round(r + (b - r) * t) for r, b in zip(reflet, base))
    return couleur


def fleche(haut):
    def couleur(x, y):
        yy = y if haut else 16 - y
        # A triangle pointing up (or down), 14 wide, 7 high, centred.
        if 4.5 <= yy <= 11.5 and abs(x - 12) <= (yy - 4.5):
            return CLAIR
        return None
    return couleur


def relais(x, y):
    # Two stacked server boxes linked to a round relay node.
    bleu, gris, vert = (52, 101, 164), (214, 220, 230), (64, 170, 90)
    for haut in (6, 20):
        if 6 <= x <= 34 and haut <= y <= haut + 11:
            if 9 <= x <= 11 and haut + 4 <= y <= haut + 7:
                return vert
            if 15 <= x <= 31 and (y == haut + 4 or y == haut + 7):
                return bleu
            return gris if 7 <= x <= 33 and haut + 1 <= y <= haut + 10 else bleu
    if 19 <= x <= 21 and 31 <= y <= 37:
        return bleu
    if math.hypot(x - 20, y - 40) <= 5.5:
        return vert if math.hypot(x - 20, y - 40) <= 4 else bleu
    if 34 <= y <= 37 and (6 <= x <= 14 or 26 <= x <= 42):
        return bleu
    return None


def distance(x, y):
    # A globe with a monitor in front.
    bleu, clair = (52, 101, 164), (214, 220, 230)
    if 16 <= x <= 44 and 22 <= y <= 40:
        return clair if 18 <= x <= 42 and 24 <= y <= 38 else bleu
    if 27 <= x <= 33 and 40 <= y <= 44 or 22 <= x <= 38 and 44 <= y <= 46:
        return bleu
    d = math.hypot(x - 18, y - 18)
    if d <= 14:
        if d >= 12.5 or abs(x - 18) <= 0.8 or abs(y - 18) <= 0.8:
            return bleu
        if abs(math.hypot((x - 18) * 2, y - 18) - 14) <= 1.2:
            return bleu
        return (120, 170, 220)
    return None


def agrandi(couleur, facteur):
    # The same drawing on a larger grid, its coordinates scaled back.
    return lambda x, y: couleur(x / facteur, y / facteur)


IMAGES = {
    "diode-verte.png": (12, 12, diode((40, 170, 60), (190, 250, 190))),
    "diode-rouge.png": (12, 12, diode((200, 40, 40), (255, 190, 180))),
    "console-fleche-haut.png": (24, 16, fleche(True)),
    "console-fleche-bas.png": (24, 16, fleche(False)),
    "icone-vevezo.png": (48, 48, relais),
    "icone-serveurs-distance.png": (48, 48, distance),
    "icone-vevezo-64.png": (64, 64, agrandi(relais, 64 / 48)),
}


def main():
    for fichier, (largeur, hauteur, couleur) in IMAGES.items():
        coches.ecrire_png(os.path.join(DOSSIER, fichier), largeur, hauteur,
                          coches.rendre(largeur, hauteur, couleur))


if __name__ == "__main__":
    main()
