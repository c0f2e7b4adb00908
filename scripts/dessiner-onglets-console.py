#!/usr/bin/env python3
"""Draws the icons of the console's page tabs (32 x 32 px at 96 dpi, three states side by side:
normal, disabled, active) into console/Ressources/ as RGBA PNG, supersampled for smooth edges."""
import math
import os

from chargement_dessins import charger

ICI = os.path.dirname(__file__)
coches = charger("coches", "dessiner-coches.py")

COTE = 32
DOSSIER = os.path.join(ICI, "..", "console", "Ressources")
# Normal, disabled, active (drawn on the dark current tab).
ETATS = ((70, 84, 110), (176, 176, 176), (255, 255, 255))


def disque(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def anneau(x, y, cx, cy, r, e):
    d = math.hypot(x - cx, y - cy)
    return r - e <= d <= r


def rect(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def seg(x, y, a, b, e=2.4):
    return coches.dans_segment(x, y, a, b, e)


def choix_serveur(x, y):
    # A server box and a pointer.
    return (rect(x, y, 6, 5, 22, 11) or rect(x, y, 6, 14, 22, 20) or
            seg(x, y, (20, 22), (27, 29)) or anneau(x, y, 18, 19, 6, 2.2))


def utilisateurs(x, y):
    return (disque(x, y, 12, 10, 5) or (rect(x, y, 4, 17, 20, 27) and disque(x, y, 12, 27, 10)) or
            disque(x, y, 23, 12, 4) or (rect(x, y, 19, 18, 30, 26) and disque(x, y, 24, 26, 8)))


def publication(x, y):
    return (disque(x, y, 16, 24, 3) or
            (anneau(x, y, 16, 24, 11, 2.4) and y < 22) or
            (anneau(x, y, 16, 24, 18, 2.4) and y < 19))


def securite(x, y):
    if y < 4 or y > 29:
        return False
    largeur = 11 if y < 18 else 11 * (29 - y) / 11
    return abs(x - 16) <= largeur and not (rect(x, y, 14, 11, 18, 20) or disque(x, y, 16, 11, 3))


def mise_a_jour(x, y):
    return ((anneau(x, y, 16, 16, 12, 3) and not (x > 16 and y < 12)) or
            seg(x, y, (19, 3), (28, 5), 2.6) or seg(x, y, (28, 5), (26, 13), 2.6))


def journal(x, y):
    return (anneau(x, y, 16, 16, 30, 0) or (rect(x, y, 6, 3, 26, 29) and not rect(x, y, 9, 6, 23, 26))
            or rect(x, y, 11, 10, 21, 12) or rect(x, y, 11, 15, 21, 17) or rect(x, y, 11, 20, 18, 22))


def distant(x, y):
    return ((rect(x, y, 3, 6, 29, 22) and not rect(x, y, 6, 9, 26, 19)) or rect(x, y, 13, 22, 19, 25)
            or rect(x, y, 9, 25, 23, 28))


def liste(x, y):
    return any(rect(x, y, 5, h, 8, h + 3) or rect(x, y, 11, h, 27, h + 3) for h in (6, 14, 22))


ICONES = {
    "console-choix-serveur.png": choix_serveur,
    "console-utilisateur-connecte.png": utilisateurs,
    "console-parametre-connexion.png": publication,
    "console-parametre-securite.png": securite,
    "console-mise-a-jour.png": mise_a_jour,
    "console-journal.png": journal,
    "console-serveur-distant.png": distant,
    "console-liste-serveur.png": liste,
}


def main():
    for fichier, forme in ICONES.items():
        def couleur(x, y, forme=forme):
            etat = int(x // COTE)
            return ETATS[etat] if forme(x - etat * COTE, y) else None
        coches.ecrire_png(os.path.join(DOSSIER, fichier), 3 * COTE, COTE,
                          coches.rendre(3 * COTE, COTE, couleur))


if __name__ == "__main__":
    main()
