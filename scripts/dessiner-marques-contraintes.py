#!/usr/bin/env python3
"""Draws the marks of the password rules and of the HTTP tests' results, a green tick, a red
cross, a grey tick and a yellow padlock (16 x 16 px at 96 dpi), into console/Ressources/ as RGBA
PNG, supersampled 8 times for smooth edges."""
import os

from chargement_dessins import charger

ICI = os.path.dirname(__file__)
coches = charger("coches", "dessiner-coches.py")

COTE = 16
DOSSIER = os.path.join(ICI, "..", "console", "Ressources")
VERT = (46, 160, 67)
ROUGE = (208, 48, 48)
GRIS = (128, 128, 128)
JAUNE = (240, 190, 30)
BRUN = (150, 104, 16)


def trait_coche(x, y):
    return (coches.dans_segment(x, y, (3.0, 8.6), (6.4, 12.0), 2.6) or
            coches.dans_segment(x, y, (6.4, 12.0), (13.0, 4.2), 2.6))


def coche(x, y):
    return VERT if trait_coche(x, y) else None


def coche_grise(x, y):
    return GRIS if trait_coche(x, y) else None


def verrou(x, y):
    """A padlock: a yellow body framed in brown, a keyhole, and a brown shackle above it."""
    if 2.5 <= x <= 13.5 and 7.0 <= y <= 15.0:
        if x < 3.6 or x > 12.4 or y < 8.1 or y > 13.9:
            return BRUN
        if (x - 8.0) ** 2 + (y - 10.2) ** 2 <= 1.3 ** 2 or (7.4 <= x <= 8.6 and 10.2 <= y <= 12.8):
            return BRUN
        return JAUNE
    distance = ((x - 8.0) ** 2 + (y - 6.0) ** 2) ** 0.5
    if y <= 6.0 and 2.4 <= distance <= 3.9:
        return BRUN
    if 6.0 < y < 7.0 and (4.1 <= x <= 5.6 or 10.4 <= x <= 11.9):
        return BRUN
    return None


def croix(x, y):
    if (coches.dans_segment(x, y, (4.0, 4.0), (12.0, 12.0), 2.6) or
            coches.dans_segment(x, y, (12.0, 4.0), (4.0, 12.0), 2.6)):
        return ROUGE
    return None


def main():
    for fichier, dessin in (("coche-verte.png", coche), ("coche-croix-rouge.png", croix),
                            ("coche-grise.png", coche_grise), ("verrou-jaune.png", verrou)):
        coches.ecrire_png(os.path.join(DOSSIER, fichier), COTE, COTE,
                          coches.rendre(COTE, COTE, dessin))


if __name__ == "__main__":
    main()
