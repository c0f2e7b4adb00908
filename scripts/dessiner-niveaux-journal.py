#!/usr/bin/env python3
"""Draws the level marks of the event-journal viewer (information, warning, error) and the picture
of its button that sends the journal to the support (16 x 16 px at 96 dpi), into
console/Ressources/ as RGBA PNG, supersampled for smooth edges."""
import os

from chargement_dessins import charger

ICI = os.path.dirname(__file__)
coches = charger("coches", "dessiner-coches.py")

COTE = 16
DOSSIER = os.path.join(ICI, "..", "console", "Ressources")
BLEU = (40, 110, 200)
JAUNE = (235, 175, 20)
ROUGE = (208, 48, 48)
BLANC = (255, 255, 255)
NOIR = (40, 40, 40)
GRIS = (110, 110, 110)


def disque(x, y, rayon=7.0):
    return (x - 8.0) ** 2 + (y - 8.0) ** 2 <= rayon ** 2


def information(x, y):
    if not disque(x, y):
        return None
    if coches.dans_segment(x, y, (8.0, 7.0), (8.0, 12.0), 2.0) or (x - 8.0) ** 2 + (y - 4.3) ** 2 <= 1.4:
        return BLANC
    return BLEU


def avertissement(x, y):
    # A triangle pointing up, its base at y = 14.5.
    if y > 14.5 or y < 1.5 or abs(x - 8.0) > (y - 1.5) * 0.55:
        return None
    if coches.dans_segment(x, y, (8.0, 5.5), (8.0, 9.8), 1.8) or (x - 8.0) ** 2 + (y - 12.3) ** 2 <= 1.1:
        return NOIR
    return JAUNE


def erreur(x, y):
    if not disque(x, y):
        return None
    if (coches.dans_segment(x, y, (5.3, 5.3), (10.7, 10.7), 2.0) or
            coches.dans_segment(x, y, (10.7, 5.3), (5.3, 10.7), 2.0)):
        return BLANC
    return ROUGE


def envoi(x, y):
    # An envelope whose flap meets in the middle.
    if x < 1.5 or x > 14.5 or y < 3.5 or y > 12.5:
        return None
    if (x < 2.5 or x > 13.5 or y < 4.5 or y > 11.5 or
            coches.dans_segment(x, y, (2.0, 4.0), (8.0, 8.8), 1.0) or
            coches.dans_segment(x, y, (14.0, 4.0), (8.0, 8.8), 1.0)):
        return GRIS
    return BLANC


def main():
    for fichier, dessin in (("evenement-information.png", information),
                            ("evenement-avertissement.png", avertissement),
                            ("evenement-erreur.png", erreur),
                            ("envoyer-journal-sav.png", envoi)):
        coches.ecrire_png(os.path.join(DOSSIER, fichier), COTE, COTE,
                          coches.rendre(COTE, COTE, dessin))


if __name__ == "__main__":
    main()
