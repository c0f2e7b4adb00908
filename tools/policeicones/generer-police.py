#!/usr/bin/python3
"""Builds the console's icon font, "Plim-Font", from its two sources.

U+F000..U+F2D4 take the outlines of the Debian package fonts-font-awesome (4.7, SIL Open Font
License 1.1) at the same code points; U+E900..U+EA52 get our own outlines: a drawn pictogram for
each glyph that the library's and the console's code show, a numbered placeholder (a rounded
square holding the code's last three hexadecimal digits, in Liberation Sans) for the others. The code points are those of CodesGlyphes.h; the script fails when one of
them would be left without a glyph. Run by hand (python3-fonttools), never by the build:

    tools/policeicones/generer-police.py [SORTIE.ttf]
"""

import math
import os
import re
import sys

from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

RACINE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CODES = os.path.join(RACINE, "CommunProduits/Affichage/Dessin/CodesGlyphes.h")
SORTIE = os.path.join(RACINE, "CommunProduits/Affichage/Ressources/PlimFont.ttf")
SOURCE_BLOC2 = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"
CHIFFRES = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
FAMILLE = "Plim-Font"

# Our glyphs share the source's em (1792) and sit in its usual box.
AVANCE = 1792
GAUCHE, BAS, DROITE, HAUT = 128, -128, 1664, 1408
CX, CY = (GAUCHE + DROITE) / 2, (BAS + HAUT) / 2
TRAIT = 160


def LireCodes():
    with open(CODES, encoding="utf-8") as fichier:
        codes = [int(code, 16) for code in re.findall(r"X\(\w+, 0x([0-9A-F]{4})\)", fichier.read())]
    if len(codes) != 565 or len(set(codes)) != 565:
        sys.exit(f"{CODES} : 565 codes attendus, {len(codes)} lus")
    return codes


# -- Contours. Outer contours run clockwise, holes counter-clockwise (TrueType, y up).

class Dessin:
    def __init__(self):
        self.Contours = []  # each: list of ("L", (x, y)) or ("Q", (cx, cy), (x, y)), first is a move

    def Polygone(self, APoints, ATrou=False):
        points = list(APoints)
        if (Aire(points) > 0) != ATrou:  # positive area is counter-clockwise
            points.reverse()
        self.Contours.append([("L", p) for p in points])

    def Cercle(self, Ax, Ay, Ar, ATrou=False):
        self.Ellipse(Ax, Ay, Ar, Ar, ATrou)

    def Ellipse(self, Ax, Ay, Arx, Ary, ATrou=False):
        # Eight quadratic arcs; clockwise runs the angle down.
        sens = 1 if ATrou else -1
        k = 1 / math.cos(math.pi / 8)
        contour = [("L", (Ax + Arx, Ay))]
        for i in range(8):
            milieu = sens * (i + 0.5) * math.pi / 4
            fin = sens * (i + 1) * math.pi / 4
            contour.append(("Q", (Ax + Arx * k * math.cos(milieu), Ay + Ary * k * math.sin(milieu)),
                            (Ax + Arx * math.cos(fin), Ay + Ary * math.sin(fin))))
        self.Contours.append(contour)

    def Anneau(self, Ax, Ay, Ar, AEpaisseur=TRAIT):
        self.Cercle(Ax, Ay, Ar)
        self.Cercle(Ax, Ay, Ar - AEpaisseur, ATrou=True)

    def Rectangle(self, Ax1, Ay1, Ax2, Ay2, ATrou=False):
        self.Polygone([(Ax1, Ay1), (Ax2, Ay1), (Ax2, Ay2), (Ax1, Ay2)], ATrou)

    def Cadre(self, Ax1, Ay1, Ax2, Ay2, AEpaisseur=TRAIT):
        self.Rectangle(Ax1, Ay1, Ax2, Ay2)
        self.Rectangle(Ax1 + AEpaisseur, Ay1 + AEpaisseur, Ax2 - AEpaisseur, Ay2 - AEpaisseur, True)

    def RectangleArrondi(self, Ax1, Ay1, Ax2, Ay2, Ar, ATrou=False):
        points = []
        for cx, cy, debut in ((Ax2 - Ar, Ay2 - Ar, 0), (Ax1 + Ar, Ay2 - Ar, 90),
                              (Ax1 + Ar, Ay1 + Ar, 180), (Ax2 - Ar, Ay1 + Ar, 270)):
            for pas in range(7):
                angle = math.radians(debut + pas * 15)
                points.append((cx + Ar * math.cos(angle), cy + Ar * math.sin(angle)))
        self.Polygone(points, ATrou)

    def Trait(self, Ax1, Ay1, Ax2, Ay2, AEpaisseur=TRAIT):
        longueur = math.hypot(Ax2 - Ax1, Ay2 - Ay1)
        nx, ny = -(Ay2 - Ay1) / longueur * AEpaisseur / 2, (Ax2 - Ax1) / longueur * AEpaisseur / 2
        self.Polygone([(Ax1 + nx, Ay1 + ny), (Ax2 + nx, Ay2 + ny), (Ax2 - nx, Ay2 - ny),
                       (Ax1 - nx, Ay1 - ny)])

    def Texte(self, AChiffres, ATexte, Ax, Ay, AHauteur):
        """Draws ATexte from the digit font, centred on (Ax, Ay), its capitals AHauteur high."""
        police, jeu = AChiffres
        echelle = AHauteur / police["OS/2"].sCapHeight
        cmap = police.getBestCmap()
        largeur = sum(police["hmtx"][cmap[ord(c)]][0] for c in ATexte) * echelle
        x = Ax - largeur / 2
        for c in ATexte:
            nom = cmap[ord(c)]
            self.Contours.append((jeu[nom], (echelle, 0, 0, echelle, x, Ay - AHauteur / 2)))
            x += police["hmtx"][nom][0] * echelle

    def Glyphe(self):
        pen = TTGlyphPen(None)
        for contour in self.Contours:
            if isinstance(contour, tuple):
                glyphe, matrice = contour
                glyphe.draw(TransformPen(pen, matrice))
                continue
            pen.moveTo(Arrondir(contour[0][1]))
            for element in contour[1:]:
                if element[0] == "L":
                    pen.lineTo(Arrondir(element[1]))
                else:
                    pen.qCurveTo(Arrondir(element[1]), Arrondir(element[2]))
            pen.closePath()
        return pen.glyph()


def Tourner(APoints, ADegres, Ax=CX, Ay=CY):
    """APoints turned by ADegres counter-clockwise about (Ax, Ay)."""
    c, s = math.cos(math.radians(ADegres)), math.sin(math.radians(ADegres))
    return [(Ax + (x - Ax) * c - (y - Ay) * s, Ay + (x - Ax) * s + (y - Ay) * c) for x, y in APoints]


def Aire(APoints):
    return sum(x1 * y2 - x2 * y1 for (x1, y1), (x2, y2) in zip(APoints, APoints[1:] + APoints[:1]))


def Arrondir(APoint):
    return (round(APoint[0]), round(APoint[1]))


# -- The drawn pictograms, by code point.

def Croix(d):
    d.Trait(GAUCHE + 200, BAS + 200, DROITE - 200, HAUT - 200, 240)
    d.Trait(GAUCHE + 200, HAUT - 200, DROITE - 200, BAS + 200, 240)


def Info(d):
    d.Anneau(CX, CY, 768)
    d.Cercle(CX, CY + 380, 110)
    d.Rectangle(CX - 95, CY - 450, CX + 95, CY + 180)


def TrombonePieceJointe(d):
    d.RectangleArrondi(CX - 300, BAS + 100, CX + 300, HAUT - 100, 300)
    d.RectangleArrondi(CX - 140, BAS + 260, CX + 140, HAUT - 260, 140, True)
    d.Rectangle(CX - 40, BAS + 400, CX + 40, HAUT - 400)


def Globe(d):
    d.Anneau(CX, CY, 768, 130)
    d.Ellipse(CX, CY, 320, 700)
    d.Ellipse(CX, CY, 190, 570, True)
    d.Rectangle(GAUCHE + 60, CY - 65, DROITE - 60, CY + 65)


def Pastille(d):
    d.Cercle(CX, CY, 620)


def NePasDeranger(d):
    d.Cercle(CX, CY, 768)
    d.Rectangle(CX - 500, CY - 120, CX + 500, CY + 120, True)


def RadioVide(d):
    d.Anneau(CX, CY, 700, 140)


def Lien(d):
    for decalage in (-330, 330):
        d.RectangleArrondi(CX + decalage - 420, CY - 260, CX + decalage + 420, CY + 260, 260)
        d.RectangleArrondi(CX + decalage - 280, CY - 120, CX + decalage + 280, CY + 120, 120, True)


def Cle(d):
    d.Anneau(GAUCHE + 380, CY, 360, 170)
    d.Rectangle(GAUCHE + 700, CY - 90, DROITE - 60, CY + 90)
    d.Rectangle(DROITE - 260, CY - 380, DROITE - 100, CY)
    d.Rectangle(DROITE - 560, CY - 300, DROITE - 400, CY)


def Lettres(ATexte, AHauteur=900):
    def dessiner(d, chiffres):
        d.Texte(chiffres, ATexte, CX, CY, AHauteur)
    dessiner.AvecChiffres = True
    return dessiner


def Absent(d):
    d.Anneau(CX, CY, 768)
    d.Rectangle(CX - 420, CY - 110, CX + 420, CY + 110)


def Entreprise(d):
    d.Rectangle(GAUCHE + 300, BAS, DROITE - 300, HAUT)
    for ligne in range(4):
        for colonne in range(2):
            x = GAUCHE + 450 + colonne * 350
            y = HAUT - 330 - ligne * 330
            d.Rectangle(x, y, x + 180, y + 180, True)


def Eleve(d):
    d.Cercle(CX, HAUT - 380, 360)
    d.RectangleArrondi(CX - 640, BAS, CX + 640, CY - 40, 300)


def Sablier(d):
    d.Rectangle(GAUCHE + 250, HAUT - 140, DROITE - 250, HAUT)
    d.Rectangle(GAUCHE + 250, BAS, DROITE - 250, BAS + 140)
    d.Polygone([(GAUCHE + 360, HAUT - 140), (DROITE - 360, HAUT - 140), (CX + 70, CY), (CX - 70, CY)])
    d.Polygone([(GAUCHE + 360, BAS + 140), (DROITE - 360, BAS + 140), (CX + 70, CY), (CX - 70, CY)])


def Fleche(d, Ay, AVersDroite):
    pointe, queue = (DROITE - 80, GAUCHE + 80) if AVersDroite else (GAUCHE + 80, DROITE - 80)
    base = pointe - 420 if AVersDroite else pointe + 420
    d.Rectangle(min(queue, base), Ay - 90, max(queue, base), Ay + 90)
    d.Polygone([(pointe, Ay), (base, Ay + 300), (base, Ay - 300)])


def Alternance(d):
    Fleche(d, CY + 330, True)
    Fleche(d, CY - 330, False)


def Laurier(d):
    for sens in (-1, 1):
        for i in range(6):
            angle = math.radians(200 + i * 26) if sens < 0 else math.radians(-20 - i * 26)
            x = CX + 640 * math.cos(angle)
            y = CY + 100 + 640 * math.sin(angle)
            d.Cercle(x, y, 120)


def SensInterdit(d):
    d.Anneau(CX, CY, 768, 130)
    d.Rectangle(CX - 500, CY - 140, CX + 500, CY + 140)


def FicheT(APleine):
    def dessiner(d):
        d.Cadre(GAUCHE + 150, BAS, DROITE - 150, HAUT, 120)
        d.Rectangle(GAUCHE + 270, HAUT - 420, DROITE - 270, HAUT - 320)
        d.Rectangle(CX - 50, BAS + 120, CX + 50, HAUT - 420)
        if APleine:
            d.Rectangle(GAUCHE + 350, BAS + 220, CX - 130, HAUT - 500)
            d.Rectangle(CX + 130, BAS + 220, DROITE - 350, HAUT - 500)
    return dessiner


def BulleVide(d):
    d.RectangleArrondi(GAUCHE, BAS + 300, DROITE, HAUT, 280)
    d.RectangleArrondi(GAUCHE + 150, BAS + 450, DROITE - 150, HAUT - 150, 150, True)
    d.Polygone([(GAUCHE + 350, BAS + 320), (GAUCHE + 700, BAS + 320), (GAUCHE + 250, BAS)])


def TriangleBas(d):
    d.Polygone([(GAUCHE + 200, CY + 350), (DROITE - 200, CY + 350), (CX, CY - 450)])


def TriangleGauche(d):
    d.Polygone([(CX + 350, HAUT - 200), (CX + 350, BAS + 200), (CX - 450, CY)])


def TriangleDroite(d):
    d.Polygone([(CX - 350, HAUT - 200), (CX - 350, BAS + 200), (CX + 450, CY)])


def ListeFamilles(d):
    # Two families, each a heading over an indented row.
    for haut in (HAUT, CY - 88):
        d.Rectangle(GAUCHE, haut - 260, DROITE, haut)
        d.Rectangle(GAUCHE + 500, haut - 570, DROITE, haut - 370)


def FeuilleListe(d, Ax):
    """A sheet 920 wide from Ax, its three rows at the top, its lower part left to an arrow."""
    d.Cadre(Ax, BAS, Ax + 920, HAUT, 110)
    for ligne in range(3):
        y = HAUT - 220 - ligne * 230
        d.Rectangle(Ax + 200, y - 110, Ax + 720, y)


def FlecheHorizontale(d, Ax1, Ax2, Ay):
    """An arrow from Ax1 to its point at Ax2, rightwards."""
    d.Rectangle(Ax1, Ay - 100, Ax2 - 360, Ay + 100)
    d.Polygone([(Ax2, Ay), (Ax2 - 360, Ay + 320), (Ax2 - 360, Ay - 320)])


def ExporterListe(d):
    FeuilleListe(d, GAUCHE)
    FlecheHorizontale(d, GAUCHE + 400, DROITE, BAS + 390)


def ImporterListe(d):
    FeuilleListe(d, DROITE - 920)
    FlecheHorizontale(d, GAUCHE, DROITE - 300, BAS + 390)


def Partage(d):
    gauche, haut, bas = (GAUCHE + 260, CY), (DROITE - 260, HAUT - 260), (DROITE - 260, BAS + 260)
    d.Trait(*gauche, *haut, 120)
    d.Trait(*gauche, *bas, 120)
    for x, y in (gauche, haut, bas):
        d.Cercle(x, y, 230)


def Megaphone(d):
    d.Polygone([(GAUCHE + 150, CY - 220), (GAUCHE + 150, CY + 220), (CX + 300, HAUT - 150),
                (CX + 300, BAS + 150)])
    d.Rectangle(GAUCHE + 350, BAS + 250, GAUCHE + 550, CY - 200)
    d.Trait(DROITE - 300, CY + 300, DROITE - 50, CY + 500, 110)
    d.Rectangle(DROITE - 300, CY - 55, DROITE - 20, CY + 55)
    d.Trait(DROITE - 300, CY - 300, DROITE - 50, CY - 500, 110)


def Chevron(AVersDroite):
    # Even thickness across, centred, its point on the middle line.
    def dessiner(d):
        sens = 1 if AVersDroite else -1
        dos, pointe, epaisseur = CX - sens * 470, CX + sens * 90, sens * 380
        d.Polygone([(dos, HAUT - 120), (dos + epaisseur, HAUT - 120), (pointe + epaisseur, CY),
                    (dos + epaisseur, BAS + 120), (dos, BAS + 120), (pointe, CY)])
    return dessiner


def UnPourUn(d):
    # Drawn rather than set in the digit font, whose "1:1" would be too small to read in a button.
    for x in (GAUCHE + 200, DROITE - 380):
        d.Rectangle(x, BAS + 60, x + 200, HAUT - 60)
        d.Trait(x - 160, HAUT - 320, x + 100, HAUT - 130, 180)
    d.Rectangle(CX - 95, CY - 380, CX + 95, CY - 190)
    d.Rectangle(CX - 95, CY + 90, CX + 95, CY + 280)


def FlecheDroite(d):
    Fleche(d, CY, True)


def Papillon(d):
    for sens in (-1, 1):
        d.Ellipse(CX + sens * 460, CY + 280, 310, 420)
        d.Ellipse(CX + sens * 380, CY - 400, 230, 300)
    d.RectangleArrondi(CX - 75, BAS + 150, CX + 75, HAUT - 250, 75)
    d.Trait(CX - 30, HAUT - 280, CX - 260, HAUT - 20, 70)
    d.Trait(CX + 30, HAUT - 280, CX + 260, HAUT - 20, 70)


def Crayon(d):
    # Drawn along the x axis, point to the left, then turned to lie from bottom left to top right.
    x0, y0 = CX - 780, CY
    d.Polygone(Tourner([(x0, y0), (x0 + 380, y0 + 190), (x0 + 380, y0 - 190)], 45))
    d.Polygone(Tourner([(x0 + 430, y0 + 190), (x0 + 1220, y0 + 190), (x0 + 1220, y0 - 190),
                        (x0 + 430, y0 - 190)], 45))
    d.Polygone(Tourner([(x0 + 1280, y0 + 190), (x0 + 1500, y0 + 190), (x0 + 1500, y0 - 190),
                        (x0 + 1280, y0 - 190)], 45))


def Maillet(d):
    # A gavel turned over its block.
    tete = [(CX - 200, HAUT - 60), (CX + 200, HAUT - 60), (CX + 200, HAUT - 660),
            (CX - 200, HAUT - 660)]
    manche = [(CX - 70, HAUT - 660), (CX + 70, HAUT - 660), (CX + 70, BAS + 360),
              (CX - 70, BAS + 360)]
    d.Polygone(Tourner(tete, 40, CX, HAUT - 360))
    d.Polygone(Tourner(manche, 40, CX, HAUT - 360))
    d.Rectangle(GAUCHE + 80, BAS, CX + 120, BAS + 160)
    d.Rectangle(GAUCHE + 200, BAS + 160, CX, BAS + 280)


def Sourire(d):
    d.Anneau(CX, CY, 768, 130)
    d.Ellipse(CX - 260, CY + 220, 90, 130)
    d.Ellipse(CX + 260, CY + 220, 90, 130)
    arc = range(200, 341, 10)
    exterieur = [(CX + 470 * math.cos(math.radians(a)), CY + 470 * math.sin(math.radians(a)))
                 for a in arc]
    interieur = [(CX + 340 * math.cos(math.radians(a)), CY + 320 * math.sin(math.radians(a)))
                 for a in reversed(arc)]
    d.Polygone(exterieur + interieur)


def Appareil(d):
    d.RectangleArrondi(GAUCHE, BAS + 100, DROITE, HAUT - 200, 200)
    d.Polygone([(CX - 330, HAUT - 250), (CX - 230, HAUT - 20), (CX + 230, HAUT - 20),
                (CX + 330, HAUT - 250)])
    d.Cercle(CX, CY - 100, 440, ATrou=True)
    d.Cercle(CX, CY - 100, 300)
    d.Rectangle(DROITE - 340, HAUT - 420, DROITE - 160, HAUT - 320, True)


PICTOGRAMMES = {
    0xE98A: Croix,                      # fermeture_widget
    0xE99C: Info,                       # info_widget
    0xE974: TrombonePieceJointe,        # piece_jointe
    0xE9B8: Globe,                      # info_sondage_publier
    0xE9AC: Pastille,                   # pastille_evaluation
    0xE9C2: NePasDeranger,              # ne_pas_deranger
    0xE9B7: RadioVide,                  # radio_off
    0xE9ED: Lien,                       # lien_entrepartie
    0xE9F8: Cle,                        # cle
    0xE916: Lettres("VS"),              # vs
    0xE935: Absent,                     # competence_absent
    0xE928: Entreprise,                 # entreprise
    0xE927: Eleve,                      # eleve
    0xE975: Sablier,                    # qov_permanence
    0xEA14: Alternance,                 # alternance
    0xEA0F: Lettres("%", 1100),         # percent
    0xEA08: Laurier,                    # livret_competence
    0xE945: SensInterdit,               # sens_interdit
    0xEA17: FicheT(False),              # fiche_t_vide
    0xE9D0: FicheT(True),               # fiche_T
    0xEA1F: BulleVide,                  # comment_vide
    0xE96C: TriangleBas,                # fleche_num_bas
    0xE9AA: TriangleGauche,             # fleche_num_gauche
    0xE970: Partage,                    # fiche_cours_partage
    0xE931: Megaphone,                  # diffuser_information
    0xE95D: TriangleDroite,             # fleche_num
    0xE961: ListeFamilles,              # cumul_liste
    0xE946: ExporterListe,              # copier_liste
    0xE908: ImporterListe,              # coller_liste
    0xE9A7: UnPourUn,                   # cent_pourcent
    0xE9A8: Chevron(True),              # fleche_suivant
    0xE9A9: Chevron(False),             # fleche_precedent
    0xE9EA: FlecheDroite,               # fleche_droite
    0xE971: Papillon,                   # papillon_notif
    0xE919: Crayon,                     # editeur
    0xE92E: Maillet,                    # punition
    0xE941: Sourire,                    # tres_satisfait
    0xE9DA: Appareil,                   # photo
}


def Substitut(d, chiffres, ACode):
    d.RectangleArrondi(GAUCHE, BAS, DROITE, HAUT, 260)
    d.RectangleArrondi(GAUCHE + 110, BAS + 110, DROITE - 110, HAUT - 110, 170, True)
    d.Texte(chiffres, f"{ACode & 0xFFF:03X}", CX, CY, 560)


def GlyphePropre(ACode, AChiffres):
    d = Dessin()
    dessiner = PICTOGRAMMES.get(ACode)
    if dessiner is None:
        Substitut(d, AChiffres, ACode)
    elif getattr(dessiner, "AvecChiffres", False):
        dessiner(d, AChiffres)
    else:
        dessiner(d)
    return d.Glyphe()


def Renommer(APolice):
    noms = APolice["name"]
    valeurs = {1: FAMILLE, 3: f"{FAMILLE} 1.0", 4: FAMILLE, 6: FAMILLE, 16: FAMILLE,
               0: "Copyright Dave Gandy 2016 (U+F000..U+F2D4, Font Awesome 4.7, SIL Open Font "
                  "License 1.1); the other glyphs are the console's own.",
               5: "Version 1.0", 13: "SIL Open Font License 1.1", 14: "https://openfontlicense.org"}
    noms.names = [n for n in noms.names if n.nameID in (2,)]
    for identifiant, valeur in valeurs.items():
        noms.setName(valeur, identifiant, 3, 1, 0x409)
        noms.setName(valeur, identifiant, 1, 0, 0)
    APolice["post"].formatType = 2.0
    # Drop what the source carries that the new glyph set would contradict.
    for table in ("FFTM", "GDEF"):
        if table in APolice:
            del APolice[table]


def Construire(ASortie):
    codes = LireCodes()
    police = TTFont(SOURCE_BLOC2)
    cmap_source = police.getBestCmap()
    bloc2 = [c for c in codes if c >= 0xF000]
    absents = [f"U+{c:04X}" for c in bloc2 if c not in cmap_source]
    if absents:
        sys.exit(f"{SOURCE_BLOC2} : sans glyphe pour {', '.join(absents)}")
    gardes = {".notdef"} | {cmap_source[c] for c in bloc2}
    ordre = [n for n in police.getGlyphOrder() if n in gardes]

    chiffres_police = TTFont(CHIFFRES)
    chiffres = (chiffres_police, chiffres_police.getGlyphSet())

    glyf, hmtx = police["glyf"], police["hmtx"]
    nouveaux = {}
    for code in codes:
        if code >= 0xF000:
            continue
        nom = f"uni{code:04X}"
        glyphe = GlyphePropre(code, chiffres)
        glyphe.recalcBounds(glyf)
        nouveaux[nom] = (code, glyphe)
    ordre_final = ordre + list(nouveaux)
    anciens = {n: (glyf[n], hmtx[n]) for n in ordre}
    police.setGlyphOrder(ordre_final)
    glyf.glyphOrder = ordre_final
    glyf.glyphs = {n: g for n, (g, _) in anciens.items()}
    hmtx.metrics = {n: m for n, (_, m) in anciens.items()}
    for nom, (code, glyphe) in nouveaux.items():
        glyf.glyphs[nom] = glyphe
        hmtx.metrics[nom] = (AVANCE, glyphe.xMin if glyphe.numberOfContours else 0)

    correspondance = {c: cmap_source[c] for c in bloc2}
    correspondance.update({code: nom for nom, (code, _) in nouveaux.items()})
    for table in police["cmap"].tables:
        table.cmap = dict(correspondance) if table.isUnicode() else {}
    police["cmap"].tables = [t for t in police["cmap"].tables if t.isUnicode()]
    police["post"].extraNames = []
    police["post"].mapping = {}
    Renommer(police)

    vides = [f"U+{c:04X}" for c, n in correspondance.items() if glyf[n].numberOfContours == 0]
    manquants = [f"U+{c:04X}" for c in codes if c not in correspondance]
    if vides or manquants:
        sys.exit(f"glyphes absents ou vides : {', '.join(manquants + vides)}")
    police["OS/2"].usFirstCharIndex = min(correspondance)
    police["OS/2"].usLastCharIndex = max(correspondance)
    police.save(ASortie)
    print(f"{ASortie} : {len(correspondance)} glyphes, {len(PICTOGRAMMES)} pictogrammes dessinés")


if __name__ == "__main__":
    Construire(sys.argv[1] if len(sys.argv) > 1 else SORTIE)
