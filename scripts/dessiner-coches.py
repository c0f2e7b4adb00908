#!/usr/bin/env python3
"""Draws the lists' twelve check-box pictures (normal 16 px, small 11 px, at 96 dpi) into
CommunProduits/Affichage/Ressources/ as RGBA PNG, supersampled 8 times for smooth edges."""
import os
import struct
import zlib

SUR = 8
DOSSIER = os.path.join(os.path.dirname(__file__), "..", "CommunProduits", "Affichage", "Ressources")

# (name, mark, active): mark "coche" a tick, "grise" a square, None empty.
COCHES = [
    ("CocheVerteAvecCadre", "coche", True),
    ("CocheGriseAvecCadre", "grise", True),
    ("CocheVideAvecCadre", None, True),
    ("CocheCocheeInactiveAvecCadre", "coche", False),
    ("CocheCocheeGriseInactiveAvecCadre", "grise", False),
    ("cocheInactiveAvecCadre", None, False),
]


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


def dans_segment(px, py, a, b, epaisseur):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    cx, cy = ax + t * dx - px, ay + t * dy - py
    return cx * cx + cy * cy <= (epaisseur / 2) ** 2


def couleur(x, y, cote, marque, active):
    """The colour at (x, y) in pixels of a cote-pixel picture, None outside the box."""
    bord = 0.5
    cadre = max(1.0, cote / 14)
    if not (bord <= x <= cote - bord and bord <= y <= cote - bord):
        return None
    fond = (255, 255, 255) if active else (236, 236, 236)
    trait = (112, 112, 112) if active else (176, 176, 176)
    if x < bord + cadre or x > cote - bord - cadre or y < bord + cadre or y > cote - bord - cadre:
        return trait
    if marque == "coche":
        vert = (46, 160, 67) if active else (150, 190, 156)
        s = cote / 16
        if (dans_segment(x, y, (3.6 * s, 8.4 * s), (6.6 * s, 11.4 * s), 2.4 * s) or
                dans_segment(x, y, (6.6 * s, 11.4 * s), (12.4 * s, 4.6 * s), 2.4 * s)):
            return vert
    elif marque == "grise":
        gris = (128, 128, 128) if active else (190, 190, 190)
        m = cote * 0.3
        if m <= x <= cote - m and m <= y <= cote - m:
            return gris
    return fond


def rendre(largeur, hauteur, couleur):
    """The pixels of a largeur x hauteur picture whose colour at (x, y) is couleur(x, y), None
    outside the drawing, each pixel the mean of SUR x SUR samples."""
    pixels = []
    for y in range(hauteur):
        for x in range(largeur):
            somme, couverts = [0, 0, 0], 0
            for sy in range(SUR):
                for sx in range(SUR):
                    c = couleur(x + (sx + 0.5) / SUR, y + (sy + 0.5) / SUR)
                    if c:
                        couverts += 1
                        somme = [s + v for s, v in zip(somme, c)]
            pixels.append(tuple(round(s / couverts) for s in somme) +
                          (round(255 * couverts / SUR / SUR),) if couverts else (0, 0, 0, 0))
    return pixels


def dessiner(cote, marque, active):
    return rendre(cote, cote, lambda x, y: couleur(x, y, cote, marque, active))


def main():
    for nom, marque, active in COCHES:
        for suffixe, cote in (("", 16), ("Petit", 11)):
            fichier = nom[0].lower() + nom[1:] + suffixe
            fichier = "".join("-" + c.lower() if c.isupper() else c for c in fichier) + ".png"
            ecrire_png(os.path.join(DOSSIER, fichier), cote, cote, dessiner(cote, marque, active))


if __name__ == "__main__":
    main()
