#!/usr/bin/env python3
"""Draws the print settings' pictures into CommunProduits/Affichage/Ressources/ as RGBA PNG at
96 dpi, supersampled 8 times for smooth edges: a portrait page (ImpPortrait, 15 x 19), a landscape
page (ImpPaysage, 19 x 15), both with a folded corner and lines of text, and the printer settings'
gear (ImpParametres), a strip of the flat buttons' six 16 x 16 states: normal, disabled, pressed,
down, under the pointer, down under the pointer."""
import math
import os
import struct
import zlib

SUR = 8
DOSSIER = os.path.join(os.path.dirname(__file__), "..", "CommunProduits", "Affichage", "Ressources")

PAPIER = (255, 255, 255)
TRAIT = (96, 104, 112)
TEXTE = (120, 160, 210)
# The gear's colour in each state of the strip.
ROUES = [(88, 96, 104), (176, 180, 184), (24, 84, 150), (36, 104, 176), (52, 124, 200),
         (24, 84, 150)]


def ecrire_png(chemin, largeur, hauteur, pixels):
    lignes = b"".join(b"\0" + bytes(c for p in pixels[y * largeur:(y + 1) * largeur] for c in p)
                      for y in range(hauteur))

    def bloc(genre, donnees):
        return (struct.pack(">I", len(donnees)) + genre + donnees +
                struct.pack(">I", zlib.crc32(genre + donnees) & 0xFFFFFFFF))

    with open(chemin, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(bloc(b"IHDR", struct.pack(">IIBBBBB", largeur, hauteur, 8, 6, 0, 0, 0)))
        f.write(bloc(b"IDAT", zlib.compress(lignes, 9)))
        f.write(bloc(b"IEND", b""))


def rendre(largeur, hauteur, couleur):
    """Averages SUR x SUR samples of couleur(x, y) (an RGB tuple or None) per pixel."""
    pixels = []
    for py in range(hauteur):
        for px in range(largeur):
            somme = [0, 0, 0]
            couverts = 0
            for sy in range(SUR):
                for sx in range(SUR):
                    c = couleur(px + (sx + 0.5) / SUR, py + (sy + 0.5) / SUR)
                    if c is not None:
                        couverts += 1
                        for i in range(3):
                            somme[i] += c[i]
            if couverts == 0:
                pixels.append((0, 0, 0, 0))
            else:
                pixels.append(tuple(round(s / couverts) for s in somme) +
                              (round(255 * couverts / (SUR * SUR)),))
    return pixels


def page(largeur, hauteur):
    """A sheet with its top right corner folded and grey-blue lines of text, on the pixel grid."""
    pli = 5.0

    def couleur(x, y):
        coin = x - (largeur - pli) + (pli - y)
        if coin > pli:
            return None
        if coin > pli - 1.2:
            return TRAIT
        dans_pli = x > largeur - pli and y < pli
        if dans_pli and (x < largeur - pli + 1 or y > pli - 1):
            return TRAIT
        if dans_pli:
            return PAPIER
        if x < 1 or y < 1 or x > largeur - 1 or y > hauteur - 1:
            return TRAIT
        fin = largeur - 3 - (pli - 1 if y < pli + 1 else 0)
        if 3 <= x <= fin and 4 <= y <= hauteur - 3 and (y - 4) % 3 < 1:
            return TEXTE
        return PAPIER
    return rendre(largeur, hauteur, couleur)


def roue(cote, teinte):
    """A gear: eight teeth around a ring with a hole."""
    centre = cote / 2

    def couleur(x, y):
        dx, dy = x - centre, y - centre
        r = math.hypot(dx, dy)
        angle = math.atan2(dy, dx)
        dent = math.cos(angle * 8) > 0.35
        exterieur = 7.6 if dent else 5.6
        if r > exterieur or r < 2.4:
            return None
        return teinte
    return rendre(cote, cote, couleur)


def bande(cote, teintes):
    """The pictures of the states side by side."""
    etats = [roue(cote, teinte) for teinte in teintes]
    largeur = cote * len(etats)
    return [etats[x // cote][y * cote + x % cote] for y in range(cote) for x in range(largeur)]


def main():
    for nom, fichier, largeur, hauteur, pixels in (
            ("ImpPortrait", "imp-portrait.png", 15, 19, page(15, 19)),
            ("ImpPaysage", "imp-paysage.png", 19, 15, page(19, 15)),
            ("ImpParametres", "imp-parametres.png", 16 * len(ROUES), 16, bande(16, ROUES))):
        ecrire_png(os.path.join(DOSSIER, fichier), largeur, hauteur, pixels)
        print(nom, fichier)


if __name__ == "__main__":
    main()
