#!/usr/bin/env python3
"""Draws the About box's pictures into console/Ressources/: the relay's banner picture
(AProposQOV, 391 x 140, written as PNG then turned into JPEG by ImageMagick's convert), the
relay's product icon (IconeVevezoQOV, 32 x 32) and the flags of the distribution countries
(flag + country code, 24 x 16), all RGBA PNG supersampled for smooth edges."""
import math
import os
import subprocess

from chargement_dessins import charger

ICI = os.path.dirname(__file__)


coches = charger("coches", "dessiner-coches.py")
barre = charger("barre", "dessiner-barre-serveurs.py")

DOSSIER = os.path.join(ICI, "..", "console", "Ressources")

BLEU, BLANC, ROUGE = (0, 85, 164), (255, 255, 255), (230, 30, 40)
VERT, NOIR, JAUNE, OR = (0, 140, 70), (20, 20, 20), (250, 215, 20), (255, 200, 0)


def bandes(couleurs, verticales):
    def couleur(x, y):
        t = x / 24 if verticales else y / 16
        return couleurs[min(len(couleurs) - 1, int(t * len(couleurs)))]
    return couleur


def suisse(x, y):
    if (10 <= x <= 14 and 3 <= y <= 13) or (6 <= x <= 18 and 6 <= y <= 10):
        return BLANC
    return ROUGE


def royaume_uni(x, y):
    if 10.5 <= x <= 13.5 or 6.5 <= y <= 9.5:
        return ROUGE
    if 9.5 <= x <= 14.5 or 5.5 <= y <= 10.5:
        return BLANC
    d1 = abs(y - x * 16 / 24) / 1.2
    d2 = abs(y - (16 - x * 16 / 24)) / 1.2
    if min(d1, d2) <= 0.8:
        return ROUGE
    if min(d1, d2) <= 1.8:
        return BLANC
    return (1, 33, 105)


def etoile(cx, cy, r, x, y):
    # Inside a five-pointed star's outline (its ring, 0.9 wide).
    points = []
    for i in range(5):
        a = -math.pi / 2 + i * 4 * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    for i in range(5):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % 5]
        if coches.dans_segment(x, y, (ax, ay), (bx, by), 0.9):
            return True
    return False


def maroc(x, y):
    return VERT if etoile(12, 8.6, 5, x, y) else (193, 39, 45)


def canada(x, y):
    if x < 6 or x >= 18:
        return ROUGE
    # A leaf stood for by a diamond on its stem.
    if abs(x - 12) + abs(y - 7) <= 4.5 or (11.5 <= x <= 12.5 and 10 <= y <= 13):
        return ROUGE
    return BLANC


def usa(x, y):
    if x < 10 and y < 8.6:
        for ex in (2, 5, 8):
            for ey in (2, 4.5, 7):
                if math.hypot(x - ex, y - ey) <= 0.7:
                    return BLANC
        return (60, 59, 110)
    return (178, 34, 52) if int(y * 13 / 16) % 2 == 0 else BLANC


def cadre(couleur):
    # A thin grey frame, so that a white band shows on a white form.
    def dessin(x, y):
        if x < 0.5 or x > 23.5 or y < 0.5 or y > 15.5:
            return (150, 150, 150)
        return couleur(x, y)
    return dessin


DRAPEAUX = {
    "FR": bandes([BLEU, BLANC, ROUGE], True),
    "IT": bandes([VERT, BLANC, ROUGE], True),
    "BE": bandes([NOIR, JAUNE, ROUGE], True),
    "CH": suisse,
    "NL": bandes([(174, 28, 40), BLANC, (33, 70, 139)], False),
    "DE": bandes([NOIR, (221, 0, 0), OR], False),
    "GB": royaume_uni,
    "MA": maroc,
    "CA": canada,
    "US": usa,
}


def icone_vevezo(x, y):
    # The bar's relay drawing at two thirds, its node in the product's orange.
    c = barre.relais(x * 1.5, y * 1.5)
    return (228, 117, 1) if c == (64, 170, 90) else c


def apropos(x, y):
    # A night-blue sky fading to light, a network of relay nodes across it.
    noeuds = [(40, 100), (110, 45), (190, 90), (270, 40), (350, 95)]
    for (ax, ay), (bx, by) in zip(noeuds, noeuds[1:]):
        if coches.dans_segment(x, y, (ax, ay), (bx, by), 1.5):
            return (255, 190, 90)
    for nx, ny in noeuds:
        d = math.hypot(x - nx, y - ny)
        if d <= 9:
            return (228, 117, 1) if d <= 6.5 else (255, 230, 190)
    t = y / 140
    return tuple(round(a + (b - a) * t) for a, b in zip((18, 40, 90), (90, 140, 200)))


def main():
    for code, couleur in DRAPEAUX.items():
        coches.ecrire_png(os.path.join(DOSSIER, "drapeau-%s.png" % code.lower()), 24, 16,
                          coches.rendre(24, 16, cadre(couleur)))
    coches.ecrire_png(os.path.join(DOSSIER, "icone-vevezo-qov.png"), 32, 32,
                      coches.rendre(32, 32, icone_vevezo))
    sur = coches.SUR
    coches.SUR = 2  # the banner is large: fewer samples
    png = os.path.join(DOSSIER, "apropos-qov.png")
    coches.ecrire_png(png, 391, 140, coches.rendre(391, 140, apropos))
    coches.SUR = sur
    subprocess.run(["convert", png, "-quality", "90", os.path.join(DOSSIER, "apropos-qov.jpg")],
                   check=True)
    os.remove(png)


if __name__ == "__main__":
    main()
