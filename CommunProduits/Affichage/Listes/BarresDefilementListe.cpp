/*
 * Converts between scroll-bar positions in pixels and the grid's first visible column or row.
 * AxeColonnes and AxeLignes describe one direction of the grid, and the calculations work on that
 * description alone. DefilerGrille carries a bar's request to the grid; BornesAscenseur and
 * PositionnerAscenseur carry the grid's state back to the bar. Position 0 is the first item after
 * the fixed ones, and a target of -1 leaves the grid where it is.
 */
#include "CommunProduits/Affichage/Listes/BarresDefilementListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"

namespace {

// AFin is excluded; the sum is 0 when it does not lie beyond ADebut.
int32_t SommePas(const TypeAxeDefilement& AAxe, int32_t ADebut, int32_t AFin) {
  int32_t somme = 0;
  for (int32_t i = ADebut; i < AFin; ++i) somme += AAxe.Pas(i);
  return somme;
}

TypeDefilement Haut(const TypeAxeDefilement& AAxe) { return {0, AAxe.Fixes}; }

// The last column (row) from which every remaining one fits the page; the grid stays when all fit.
TypeDefilement Fin(const TypeAxeDefilement& AAxe, const TypeBarreDefilement& ABarre,
                   int32_t APage) {
  TypeDefilement resultat{ABarre.Max + AAxe.Trait - ABarre.PageSize, -1};
  int32_t reste = APage;
  // Walks back from the last item. With a page of 100 and five steps of 30, the rest goes 70, 40,
  // 10, then -20 at item 1, so item 2 becomes the first.
  for (int32_t i = AAxe.Nombre - 1; i >= AAxe.Fixes; --i) {
    reste -= AAxe.Pas(i);
    if (reste < 0) {
      resultat.Cible = i + 1;
      break;
    }
  }
  return resultat;
}

}  // namespace

// Changes nothing itself: it returns the bar's new position and the item to put first. F, L and N
// are the fixed count, the current first item and the total.
TypeDefilement CalculerDefilement(const TypeAxeDefilement& AAxe, const TypeBarreDefilement& ABarre,
                                  TScrollCode ACode, int32_t AScrollPos) {
  const int32_t F = AAxe.Fixes, L = AAxe.Premier, N = AAxe.Nombre;
  const int32_t fixe = SommePas(AAxe, 0, F);
  // The pixels already scrolled away, which is the current position on the bar's scale.
  const int32_t cache = SommePas(AAxe, F, L);
  const int32_t page = AAxe.Limite - fixe;
  const TypeDefilement rien{AScrollPos, -1};
  switch (ACode) {
    case scLineUp: {
      if (L <= F) return Haut(AAxe);
      // Items of size 0 are passed over, so one step up always reveals something or goes to the
      // top.
      for (int32_t i = L - 1; i >= F; --i)
        if (AAxe.Taille(i) > 0) return {cache - AAxe.Taille(i) - AAxe.Trait, i};
      return Haut(AAxe);
    }
    case scLineDown: {
      if (L >= N) return rien;
      int32_t premier = L;
      while (premier < N && AAxe.Taille(premier) == 0) ++premier;
      // If all the remaining items have size 0, the search falls back to the current first one.
      if (premier == N) premier = L;
      int32_t acc = fixe;
      for (int32_t i = premier; i < N; ++i) {
        acc += AAxe.Pas(i);
        // Steps only while the remaining items overflow the limit. With a limit of 100, nothing
        // fixed and items of 29 plus a line of 1, the fourth reaches 120, so the position becomes
        // 30 and the target 1.
        if (acc > AAxe.Limite) return {cache + AAxe.Taille(premier) + AAxe.Trait, premier + 1};
      }
      return Fin(AAxe, ABarre, page);
    }
    case scPageUp: {
      if (cache <= page) return Haut(AAxe);
      int32_t acc = 0;
      for (int32_t i = L - 1; i >= F; --i) {
        acc += AAxe.Pas(i);
        // The item after the one that overflows becomes the first. From item 8 with steps of 30
        // and a page of 100, item 4 brings the sum to 120: the position is 240 + 30 - 120 = 150
        // and the target 5.
        if (acc > page) {
          const int32_t position = cache + AAxe.Taille(i) + AAxe.Trait - acc;
          return position > 0 ? TypeDefilement{position, i + 1} : Haut(AAxe);
        }
      }
      return rien;
    }
    case scPageDown: {
      int32_t acc = 0;
      for (int32_t i = L; i < N; ++i) {
        acc += AAxe.Pas(i);
        if (acc > page) {
          // The item that does not fit whole becomes the first. F + 1 still moves the grid on when
          // the first scrolling item alone is larger than the page.
          if (cache + acc < ABarre.Etendue - AAxe.Limite) return {cache + acc, std::max(F + 1, i)};
          break;
        }
      }
      return Fin(AAxe, ABarre, page);
    }
    case scPosition:
    case scTrack: {
      // Finds the item under the requested position and snaps to its start: with steps of 30,
      // position 70 falls in item 2 and becomes 60.
      int32_t acc = 0, avant = 0, sous = -1;
      for (int32_t i = F; i < N; ++i) {
        avant = acc;
        acc += AAxe.Pas(i);
        if (acc > AScrollPos) {
          sous = i;
          break;
        }
      }
      if (sous < 0) return rien;
      if (AScrollPos >= ABarre.Max - ABarre.PageSize + 1) return Fin(AAxe, ABarre, page);
      if (sous == F) return Haut(AAxe);
      int32_t suite = 0;
      // If what follows fits in one page, the end position is used, so no blank is left after the
      // last item.
      for (int32_t j = sous; j < N; ++j) {
        suite += AAxe.Pas(j);
        if (suite > page) return {avant, sous};
      }
      return Fin(AAxe, ABarre, page);
    }
    case scTop:
      return Haut(AAxe);
    case scBottom:
      return Fin(AAxe, ABarre, page);
    case scEndScroll:
      break;
  }
  return rien;
}

// A target of -1, or one outside the scrolling items, keeps the current first item.
int32_t PremierApresDefilement(const TypeAxeDefilement& AAxe, const TypeDefilement& ADefilement) {
  const int32_t cible = ADefilement.Cible;
  return cible >= AAxe.Fixes && cible < AAxe.Nombre ? cible : AAxe.Premier;
}

// The last column has no line after it: three columns of 50 with lines of 1 make 152.
int32_t EtendueColonnes(const TypeAxeDefilement& AAxe, bool AAucuneDefilante) {
  if (AAucuneDefilante) return 0;
  int32_t etendue = 0;
  for (int32_t i = AAxe.Fixes; i < AAxe.Nombre; ++i)
    etendue += AAxe.Taille(i) + (i < AAxe.Nombre - 1 ? AAxe.Trait : 0);
  return etendue;
}

// A uniform height of 0 or more replaces the loop by a product: 1000 rows of 20 with lines of 1
// make 1000 * 21 - 1 = 20999. A negative one means the rows must be read one by one, and a row of
// height 0 then adds no line either.
int32_t EtendueLignes(const TypeAxeDefilement& AAxe) {
  if (AAxe.TailleUniforme >= 0) {
    const int64_t nombre = std::max(AAxe.Nombre - AAxe.Fixes, 0);
    if (nombre == 0 || AAxe.TailleUniforme == 0) return 0;
    return static_cast<int32_t>(nombre * (AAxe.TailleUniforme + AAxe.Trait) - AAxe.Trait);
  }
  int32_t etendue = 0;
  for (int32_t i = AAxe.Fixes; i < AAxe.Nombre; ++i) {
    const int32_t taille = AAxe.Taille(i);
    if (taille > 0) etendue += taille + (i < AAxe.Nombre - 1 ? AAxe.Trait : 0);
  }
  return etendue;
}

int32_t PositionColonnes(const TypeAxeDefilement& AAxe) {
  int32_t position = 0;
  for (int32_t i = AAxe.Fixes; i < AAxe.Premier; ++i) position += AAxe.Taille(i) + AAxe.Trait;
  return position;
}

// With one fixed row, row 11 first and rows of 20 plus a line of 1, the position is 10 * 21 = 210.
// The 64-bit product avoids an overflow before the cast.
int32_t PositionLignes(const TypeAxeDefilement& AAxe) {
  if (AAxe.TailleUniforme > 0)
    return static_cast<int32_t>(int64_t{std::max(AAxe.Premier - AAxe.Fixes, 0)} *
                                (AAxe.TailleUniforme + AAxe.Trait));
  return SommePas(AAxe, AAxe.Fixes, AAxe.Premier);
}

// At least 1 and never more than the extent, taken as at least 1: 500 with 200 visible gives 200,
// an extent of 0 gives 1.
int32_t PageAscenseur(int32_t AEtendue, int32_t AVisible) {
  return std::max(1, std::min(std::max(1, AEtendue), AVisible));
}

// The size function holds a reference to the grid, so the axis must not outlive it. An index out
// of range has size 0.
TypeAxeDefilement AxeColonnes(const TVeskListe& AGrille, const TListQovDrawInfo& ADrawInfo) {
  return {AGrille.GetFixedCols(),
          AGrille.GetLeftCol(),
          AGrille.GetColCount(),
          ADrawInfo.ListBoundaryX,
          ADrawInfo.EffectiveHorzLineWidth,
          [&AGrille](int32_t ACol) {
            return ACol >= 0 && ACol < AGrille.GetColCount() ? AGrille.GetColWidths(ACol) : 0;
          }};
}

TypeAxeDefilement AxeLignes(const TVeskListe& AGrille, const TListQovDrawInfo& ADrawInfo) {
  TypeAxeDefilement axe{
      AGrille.GetFixedRows(),
      AGrille.GetTopRow(),
      AGrille.GetRowCount(),
      ADrawInfo.ListBoundaryY,
      ADrawInfo.EffectiveVertLineWidth,
      [&AGrille](int32_t ARow) {
        return ARow >= 0 && ARow < AGrille.GetRowCount() ? AGrille.GetHauteurLigne(ARow) : 0;
      }};
  // Rows of the default height, none hidden by a search: every data row is alike.
  if (AGrille.GetEtenduesLignes().empty() && !AGrille.Hote().RechercheAffichee() &&
      AGrille.GetFixedRows() < AGrille.GetRowCount())
    axe.TailleUniforme = AGrille.GetHauteurLigne(AGrille.GetFixedRows());
  return axe;
}

namespace {

bool AucuneColonneDefilante(const TListQovDrawInfo& ADrawInfo) {
  return ADrawInfo.GetIndexCol(pcLeftCenter, vPartielle) < 0;
}

}  // namespace

// For rows, only the line width comes from a freshly calculated layout; the limit stays that of
// the stored one.
TypeAxeDefilement AxeGrille(TVeskListe& AGrille, TScrollBarKind AKind) {
  if (AKind == sbHorizontal) return AxeColonnes(AGrille, AGrille.FDrawInfo);
  TypeAxeDefilement axe = AxeLignes(AGrille, AGrille.FDrawInfo);
  TListQovDrawInfo frais;
  AGrille.CalcDrawInfo(frais);
  axe.Trait = frais.EffectiveVertLineWidth;
  return axe;
}

int32_t EtendueGrille(const TVeskListe& AGrille, TScrollBarKind AKind,
                      const TListQovDrawInfo& ADrawInfo) {
  return AKind == sbHorizontal
             ? EtendueColonnes(AxeColonnes(AGrille, ADrawInfo), AucuneColonneDefilante(ADrawInfo))
             : EtendueLignes(AxeLignes(AGrille, ADrawInfo));
}

// AScrollPos goes in as the requested position and comes out as the one the bar must take, even
// when the grid does not move.
void DefilerGrille(TVeskListe& AGrille, TScrollBarKind AKind, const TKzScrollBar& ABarre,
                   TScrollCode ACode, int32_t& AScrollPos) {
  // Whatever the code, the type-ahead search ends.
  AGrille.ReinitialiserRecherche();
  // The in-place editor sits on its cell: the bar stays.
  if (AGrille.EnEdition()) {
    AScrollPos = ABarre.GetPosition();
    return;
  }
  const TypeAxeDefilement axe = AxeGrille(AGrille, AKind);
  // A page-down of the vertical bar measures with the stored layout's line width.
  const int32_t etendue = EtendueGrille(AGrille, AKind, AGrille.FDrawInfo);
  const TypeDefilement defilement =
      CalculerDefilement(axe, {ABarre.GetMax(), ABarre.GetPageSize(), etendue}, ACode, AScrollPos);
  AScrollPos = defilement.Position;
  const int32_t premier = PremierApresDefilement(axe, defilement);
  // The grid is touched only when its first column or row really changes.
  if (premier == axe.Premier) return;
  if (AKind == sbHorizontal)
    AGrille.SetLeftCol(premier);
  else
    AGrille.SetTopRow(premier);
}

void AjusterAscenseur(TKzScrollBar& ABarre, int32_t AMax, int32_t APage) {
  ABarre.SetEnabled(AMax > APage);
  if (ABarre.GetEnabled()) ABarre.SetParametres(0, AMax, ABarre.GetPosition(), APage);
}

void BornesAscenseur(TKzScrollBar& ABarre, const TVeskListe& AGrille, TScrollBarKind AKind,
                     const TListQovDrawInfo& ADrawInfo, int32_t AVisible) {
  const int32_t total = std::max(1, EtendueGrille(AGrille, AKind, ADrawInfo));
  AjusterAscenseur(ABarre, total, PageAscenseur(total, AVisible));
}

// Sets the position without raising the event, so the bar does not scroll the grid in return.
void PositionnerAscenseur(TKzScrollBar& ABarre, const TVeskListe& AGrille, TScrollBarKind AKind) {
  if (AKind == sbVertical) {
    ABarre.SetPositionSansEvenement(PositionLignes(AxeLignes(AGrille, AGrille.FDrawInfo)));
    return;
  }
  // With a single column or no scrolling one, the bar keeps its position.
  if (AGrille.GetColCount() == 1 || AucuneColonneDefilante(AGrille.FDrawInfo)) return;
  ABarre.SetPositionSansEvenement(PositionColonnes(AxeColonnes(AGrille, AGrille.FDrawInfo)));
}
