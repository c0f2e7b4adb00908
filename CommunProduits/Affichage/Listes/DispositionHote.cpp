/*
 * Works out where a list's host puts the grid, its two scroll bars and the free zone, and holds a
 * few stand-alone size rules. CalculerDisposition runs the grid's layout twice through Agencement:
 * first on the space available, to find the width at which the grid ends, then on that width and
 * the height the free zone leaves. LargeurGrille and HauteurGrilleAvecPieds turn the resulting
 * draw info into an extent that stops on a column or row edge. The remaining functions depend on
 * nothing but their arguments.
 */
#include "CommunProduits/Affichage/Listes/DispositionHote.h"

#include <algorithm>
#include <numeric>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"

namespace {

TListQovDrawInfo Agencement(TVeskListe& AGrille, int32_t ALargeur, int32_t AHauteur) {
  TListQovDrawInfo info;
  // A width of 0 would mean the grid's client width.
  AGrille.CalcDrawInfoXY(info, std::max(ALargeur, 1), std::max(AHauteur, 0), 0);
  return info;
}

// To the last fully visible column, then the columns scrolled out on the left while they fit.
int32_t LargeurGrille(const TVeskListe& AGrille, const TListQovDrawInfo& AInfo,
                      int32_t ADisponible) {
  // The larger boundary is taken so that the fixed columns still count whole when the space is too
  // narrow to show a scrolling column in full.
  int32_t largeur = std::max(AInfo.FullVisBoundaryX, AInfo.FixedBoundaryX) + AInfo.FSumFixedRight;
  // With 100 pixels shown, 150 available and 1-pixel lines, a 40-pixel column on the left brings
  // the width to 141; a next one of 20 would give 162 and stops the loop.
  for (int32_t c = AGrille.GetLeftCol() - 1; c >= AGrille.GetFixedCols(); --c) {
    const int32_t avec = largeur + AGrille.GetColWidths(c) + AInfo.EffectiveHorzLineWidth;
    if (avec > ADisponible) break;
    largeur = avec;
  }
  return largeur;
}

// To the last fully visible row and the footers, then the rows scrolled out at the top while they
// fit.
int32_t HauteurGrilleAvecPieds(const TVeskListe& AGrille, const TListQovDrawInfo& AInfo,
                               int32_t ADisponible) {
  int32_t hauteur = std::max(AInfo.FullVisBoundaryY, AInfo.FixedBoundaryY) + AInfo.FSumFixedBottom;
  for (int32_t r = AGrille.GetTopRow() - 1; r >= AGrille.GetFixedRows(); --r) {
    const int32_t ligne = AGrille.GetHauteurLigne(r);
    // A row of height 0 must not add a line width either.
    if (ligne == 0) continue;
    const int32_t avec = hauteur + ligne + AInfo.EffectiveVertLineWidth;
    if (avec > ADisponible) break;
    hauteur = avec;
  }
  return hauteur;
}

}  // namespace

TypeDisposition CalculerDisposition(TVeskListe& AGrille, const TypeEntreesDisposition& AEntrees) {
  const TypeEntreesDisposition& E = AEntrees;
  TypeDisposition D;
  const int32_t largeurDisponible =
      E.Largeur - E.BandeGauche - 1 - (E.AscenseurV ? E.LargeurAscenseurV : 1);
  int32_t hauteurDisponible =
      E.Hauteur - E.BandeHaut - 1 - (E.AscenseurH ? E.HauteurAscenseurH : 1);
  TListQovDrawInfo info = Agencement(AGrille, largeurDisponible, hauteurDisponible);
  const bool avecDroite = AGrille.Hote().NombreColonnesFixesDroite() > 0;
  D.Compact = avecDroite || !E.AscenseurH || !E.BarreHActive;

  int32_t largeur = std::max(largeurDisponible, 0);
  if (E.AscenseurV) largeur = std::min(largeur, LargeurGrille(AGrille, info, largeurDisponible));
  // The free zone's height depends on the final grid width, so it comes after the width and before
  // the height.
  D.HauteurZoneLibre = E.HauteurZoneLibre ? E.HauteurZoneLibre(largeur) : 0;
  hauteurDisponible -= D.HauteurZoneLibre;
  // The second layout is needed because the width may have shrunk and the free zone has taken
  // height: the boundaries read below must match both.
  info = Agencement(AGrille, largeur, hauteurDisponible);

  int32_t hauteur = std::max(hauteurDisponible, 0);
  int32_t hauteurV = hauteur + 2;
  // Without footer rows the horizontal bar sits at the host's bottom edge; with them it moves up
  // to just under the grid.
  int32_t hautH = E.Hauteur - E.HauteurAscenseurH;
  if (AGrille.Hote().NombreLignesFixesBas() > 0) {
    hauteur =
        std::max(HauteurGrilleAvecPieds(AGrille, info, hauteurDisponible), E.HauteurMinimaleV);
    hauteurV = std::max(E.HauteurMinimaleV, hauteur + 2);
    hautH = E.BandeHaut + hauteur + 1;
  }

  const TPoint origine = E.ModeTableur ? TPoint{E.BandeGauche, E.BandeHaut} : TPoint{1, 1};
  D.Grille = Bounds(origine.X, origine.Y, largeur, hauteur);
  if (E.AscenseurV) {
    const int32_t gauche =
        D.Compact ? E.BandeGauche + largeur + 1 : E.Largeur - E.LargeurAscenseurV;
    D.AscenseurV = Bounds(gauche, 0, E.LargeurAscenseurV, hauteurV);
  }
  if (E.AscenseurH) {
    D.LargeurPartieFixe = AGrille.GetFixedCols() > 0 ? info.FixedBoundaryX + 1 : 0;
    // Reads D.AscenseurV.Left, so the vertical bar has to be placed first.
    const int32_t droite = E.AscenseurV ? D.AscenseurV.Left : E.Largeur;
    const int32_t largeurH = D.Compact ? largeur + 1 : droite - E.BandeGauche;
    D.AscenseurH = Bounds(E.BandeGauche, hautH, largeurH, E.HauteurAscenseurH);
  }
  return D;
}

int32_t HauteurZoneLibre(int32_t ATexte, int32_t ADefaultRowHeight) {
  // The casts truncate: a 16-pixel text gives 19 and a 17-pixel row 25, so the result is 25.
  return std::max(static_cast<int32_t>(ATexte * 1.2),
                  static_cast<int32_t>(ADefaultRowHeight * 1.5));
}

std::vector<int32_t> RepartirLargeurs(const std::vector<int32_t>& AIdeales, int32_t ALargeur,
                                      const std::function<int32_t(int32_t, int32_t)>& ABorner) {
  const size_t n = AIdeales.size();
  std::vector<int32_t> largeurs(n, 0);
  const int64_t total = std::accumulate(AIdeales.begin(), AIdeales.end(), int64_t{0});
  // Also avoids a division by zero: when the ideal widths add up to 0, the result is zeros
  // whatever ALargeur is.
  if (n == 0 || total == 0) return largeurs;
  std::vector<bool> bornee(n, false);
  int64_t misDeCote = 0;
  for (size_t i = 0; i < n; ++i) {
    largeurs[i] = static_cast<int32_t>(AIdeales[i] * int64_t{ALargeur} / total);
    const int32_t permise = ABorner(static_cast<int32_t>(i), largeurs[i]);
    if (largeurs[i] < permise) {
      largeurs[i] = permise;
      bornee[i] = true;
      misDeCote += permise;
    }
  }
  // Ideals 10, 90 and 100 over 200 pixels with a least width of 30: the first column is raised to
  // 30, and the others share 170 in the ratio 90 to 100, which truncates to 80 and 89. One pixel
  // is left for the loop below.
  if (misDeCote > 0) {
    const int64_t reste = ALargeur - misDeCote;
    int64_t totalLibres = 0;
    for (size_t i = 0; i < n; ++i)
      if (!bornee[i]) totalLibres += AIdeales[i];
    for (size_t i = 0; i < n; ++i)
      if (!bornee[i])
        largeurs[i] = totalLibres > 0 ? static_cast<int32_t>(AIdeales[i] * reste / totalLibres) : 0;
  }
  int64_t libre = ALargeur - std::accumulate(largeurs.begin(), largeurs.end(), int64_t{0});
  // Each column in turn is offered its width plus the pixels left over; what ABorner refuses
  // passes to the next. Some pixels stay unused if no column takes them.
  for (size_t i = 0; i < n && libre > 0; ++i) {
    const int64_t voulue = largeurs[i] + libre;
    const int32_t prise = ABorner(static_cast<int32_t>(i), static_cast<int32_t>(voulue));
    libre = voulue - prise;
    largeurs[i] = prise;
  }
  return largeurs;
}

TRect RectSablier(const TRect& AGrille, int32_t ATailleMax) {
  // A 400 by 200 grid at the origin with ATailleMax 32 gives min(50, 32) = 32, hence a square from
  // (168, 68) to (232, 132).
  const int32_t demi = std::min(std::min(AGrille.Width(), AGrille.Height()) / 4, ATailleMax);
  const int32_t cx = AGrille.Left + AGrille.Width() / 2;
  const int32_t cy = AGrille.Top + AGrille.Height() / 2;
  return {cx - demi, cy - demi, cx + demi, cy + demi};
}
