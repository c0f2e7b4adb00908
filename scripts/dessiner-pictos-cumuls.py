#!/usr/bin/env python3
"""Draws the column chooser's pictures (at 96 dpi) into CommunProduits/Affichage/Ressources/ as
RGBA PNG, supersampled for smooth edges: the Sigma of cumulable columns, active and inactive, the
colour palette, and the cumul levels' badges "DeployerPourListe1" to "DeployerPourListe9" and
"CumulSans", each a strip of six 16-pixel states side by side of which the chooser shows the
first."""
import os

from chargement_dessins import charger

coches = charger("coches", "dessiner-coches.py")
ecrire_png, dans_segment, rendre, DOSSIER = (coches.ecrire_png, coches.dans_segment, coches.rendre,
                                            coches.DOSSIER)

COTE = 16
ETATS = 6

# Segments of a seven-segment digit in a box from (0, 0) to (1, 1): a b c d e f g.
SEGMENTS = {
    "a": ((0, 0), (1, 0)), "b": ((1, 0), (1, 0.5)), "c": ((1, 0.5), (1, 1)),
    "d": ((0, 1), (1, 1)), "e": ((0, 0.5), (0, 1)), "f": ((0, 0), (0, 0.5)),
    "g": ((0, 0.5), (1, 0.5)),
}
CHIFFRES = {
    1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc",
    8: "abcdefg", 9: "abcdfg",
}
# The badge of each level, darker as the level goes deeper; "CumulSans" grey.
TEINTES = [(52, 120, 198), (46, 150, 120), (206, 140, 40), (180, 70, 150), (110, 90, 190),
           (40, 150, 170), (190, 90, 60), (100, 130, 60), (120, 120, 120)]


def sigma(trait):
    points = [(12, 3), (4, 3), (8.6, 8), (4, 13), (12, 13)]

    def couleur(x, y):
        for a, b in zip(points, points[1:]):
            if dans_segment(x, y, a, b, 1.9):
                return trait
        return None
    return couleur


def palette(x, y):
    cases = [((1, 1), (220, 50, 47)), ((8.5, 1), (38, 139, 210)), ((1, 8.5), (133, 153, 0)),
             ((8.5, 8.5), (240, 190, 30))]
    for (gx, gy), teinte in cases:
        if gx <= x <= gx + 6.5 and gy <= y <= gy + 6.5:
            bord = x < gx + 0.8 or x > gx + 5.7 or y < gy + 0.8 or y > gy + 5.7
            return (70, 70, 70) if bord else teinte
    return None


def badge(niveau):
    """Level niveau's badge (None: no level), a rounded square with its digit in white."""
    fond = TEINTES[(niveau or 9) - 1]

    def couleur(x, y):
        x %= COTE
        if not (1 <= x <= COTE - 1 and 1 <= y <= COTE - 1):
            return None
        # Rounded corners of radius 3.
        cx, cy = min(max(x, 4), COTE - 4), min(max(y, 4), COTE - 4)
        if (x - cx) ** 2 + (y - cy) ** 2 > 9:
            return None
        if niveau is None:
            marque = dans_segment(x, y, (4.5, 8), (11.5, 8), 2)
        else:
            marque = any(dans_segment(x, y, (5.5 + 5 * a[0], 3.8 + 8.4 * a[1]),
                                      (5.5 + 5 * b[0], 3.8 + 8.4 * b[1]), 1.7)
                         for a, b in (SEGMENTS[s] for s in CHIFFRES[niveau]))
        return (255, 255, 255) if marque else fond
    return couleur


def main():
    ecrire_png(os.path.join(DOSSIER, "sigma.png"), COTE, COTE,
               rendre(COTE, COTE, sigma((30, 90, 170))))
    ecrire_png(os.path.join(DOSSIER, "sigma-inactif.png"), COTE, COTE,
               rendre(COTE, COTE, sigma((170, 170, 170))))
    ecrire_png(os.path.join(DOSSIER, "palette-des-couleurs.png"), COTE, COTE,
               rendre(COTE, COTE, palette))
    for niveau in list(range(1, 10)) + [None]:
        nom = f"deployer-pour-liste-{niveau}.png" if niveau else "cumul-sans.png"
        ecrire_png(os.path.join(DOSSIER, nom), COTE * ETATS, COTE,
                   rendre(COTE * ETATS, COTE, badge(niveau)))


if __name__ == "__main__":
    main()
