// A cell's record from its column object and the row's article, a row's cumul record from the
// adapter, merged spans across columns, and the record of a cell for export.
#include <algorithm>
#include <array>

#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

namespace {

bool EstDessinLigne(TypeDessinCumul ADessin) {
  return ADessin == dcLigne || ADessin == dcLigneCustom || ADessin == dcTitre;
}

bool EstDessinCellule(TypeDessinCumul ADessin) {
  return ADessin == dcCellule || ADessin == dcCustom;
}

// The flag set for the duration of a column's filling.
class TDrapeauTemporaire {
 public:
  // The old value is saved before the flag is raised, so a nested use puts back true and the outer
  // one still holds. The destructor restores it when an exception passes too.
  explicit TDrapeauTemporaire(bool& ADrapeau) : FDrapeau(ADrapeau), FAncien(ADrapeau) {
    FDrapeau = true;
  }
  ~TDrapeauTemporaire() { FDrapeau = FAncien; }
  TDrapeauTemporaire(const TDrapeauTemporaire&) = delete;
  TDrapeauTemporaire& operator=(const TDrapeauTemporaire&) = delete;

 private:
  bool& FDrapeau;
  bool FAncien;
};

// Both variants of completing a cumul cell; APeinture keeps a first cell of its level marked.
bool Completer(TVeskListe& AGrille, TAbstractInfoColonne* AColonne, int32_t ACol,
               TypeInfoCumul& ACumul, TypeInfosCell& AInfo, bool APeinture) {
  AInfo.Reinitialiser();
  bool resultat = false;
  if (AColonne) {
    // The mark is set before CompleterInfosCumul so that the column can read it while filling. The
    // arrow column wins over a repetition.
    if (EstDessinCellule(ACumul.DessinCumul)) {
      if (AColonne->EstColonneFlecheCumul(ACol, ACumul))
        ACumul.FCelluleCumul = ccPremiereCelluleDeNiveau;
      else if (AColonne->EstRepetitionCumul(ACol, ACumul))
        ACumul.FCelluleCumul = ccRepetition;
    }
    if (!AColonne->CompleterInfosCumul(ACumul.NumeroArticle, ACumul, AInfo)) {
      // A column that declines may have filled part of the record, so it is wiped again.
      AInfo.Reinitialiser();
    } else {
      // A tree's content starts after its check column; a one-column tree has none.
      if (AGrille.ModeArbre() && AGrille.GetColCount() > 1) {
        // A line starts at column 1 at least. Another drawing with a negative index takes its
        // level for both fields: level 2 with -1 gives 2 and 2.
        if (EstDessinLigne(ACumul.DessinCumul))
          ACumul.CustomColIndex = std::max(1, ACumul.CustomColIndex);
        else if (ACumul.CustomColIndex < 0)
          ACumul.CustomColIndex = ACumul.CustomIndentNegatif = ACumul.FLevel;
      }
      if (EstDessinCellule(ACumul.DessinCumul)) {
        // The mark served the filling and is now cleared, except for a first cell being painted.
        // The repetition is then asked again, as the column may have changed ACumul, and it can
        // replace even a kept mark.
        if (!APeinture || ACumul.FCelluleCumul != ccPremiereCelluleDeNiveau)
          ACumul.FCelluleCumul = ccNonDefinie;
        if (AColonne->EstRepetitionCumul(ACol, ACumul)) ACumul.FCelluleCumul = ccRepetition;
      }
      resultat = true;
    }
  }
  // Applies even when there is no column or the column declined.
  if (AGrille.Hote().ModeStatistiques()) ACumul.OptionsCumul.Inclure(ocSelectionnable);
  return resultat;
}

}  // namespace

bool TVeskListe::ModeArbre() const { return FInterfaceur && FInterfaceur->GetArborescent(); }

TAbstractInfoColonne* TVeskListe::GetInfoColonneAffichee(int32_t ACol) const {
  return ACol >= 0 && ACol < FColonnesAffichees.Count() ? FColonnesAffichees[ACol] : nullptr;
}

TAbstractInfoColonne* TVeskListe::GetInfoColonneToutes(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < FColonnesOrdonnees.Count() ? FColonnesOrdonnees[AIndex] : nullptr;
}

// Turns a column index into its place on screen. With 1 fixed column and the left column at 4,
// column 6 is at 3; a column scrolled off comes out below FFixedCols, and column 2 gives -1.
int32_t TVeskListe::ColonneVisuelle(int32_t ACol) const {
  return ACol < FFixedCols ? ACol : ACol + FFixedCols - GetLeftCol();
}

// False means that the row has no article, the column does not exist or the column declined. An
// exception from the column wipes the record and goes on to the caller.
bool TVeskListe::GetInfosCell(int32_t ACol, int32_t ARow, const TRect& ARect,
                              TypeInfosCell& AInfo) {
  AInfo.DefaultInfoCell(ARect, {ACol, ARow});
  uint32_t article = 0;
  if (!GetNumeroArticle(ARow, article, false)) return false;
  TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
  if (!colonne) return false;
  TListQovDrawState etat;
  bool rempli = false;
  try {
    const TDrapeauTemporaire dans(FDansGetInfosCell);
    rempli = colonne->GetInfosCell(article, etat, AInfo);
  } catch (...) {
    AInfo.Reinitialiser();
    throw;
  }
  if (!rempli) return false;
  // Set a second time because a builder called by the column erases the position.
  AInfo.DefaultsProps(ARect, {ACol, ARow});
  if (!AInfo.NonEditable) AInfo.NonEditable = etat.Contient(TQovDrawState::gdNotEditable);
  return true;
}

bool TVeskListe::GetInfoCumul(int32_t ARow, TypeInfoCumul& ACumul) {
  ACumul = {};
  uint32_t article = 0;
  if (!GetNumeroArticle(ARow, article, false)) return false;
  ACumul.NumeroArticle = article;
  const bool rempli = FInterfaceur->GetInfosCumul(article, ACumul);
  // Written again because the adapter receives the whole record and may have changed the number.
  ACumul.NumeroArticle = article;
  if (rempli) {
    // Columns are tried in display order until one accepts. The cell they fill is thrown away;
    // what they change in ACumul is kept.
    for (TAbstractInfoColonne* colonne : FColonnesAffichees) {
      TypeInfosCell brouillon;
      if (colonne->CompleterInfosCumul(article, ACumul, brouillon)) break;
    }
  }
  return rempli;
}

bool TVeskListe::GetInfosCellEtCumul(int32_t ACol, int32_t ARow, TypeInfoCumul& ACumul,
                                     TypeInfosCell& AInfo, uint32_t AArticle) {
  ACumul = {};
  AInfo.Reinitialiser();
  if (AArticle == 0) GetNumeroArticle(ARow, AArticle, false);
  if (AArticle == 0 || !GetInfoColonneAffichee(ACol) || !FInterfaceur) return false;
  if (!FInterfaceur->GetInfosCumul(AArticle, ACumul)) return false;
  ACumul.NumeroArticle = AArticle;
  return CompleterCumul(ACol, ACumul, AInfo);
}

bool TVeskListe::CompleterCumul(int32_t ACol, TypeInfoCumul& ACumul, TypeInfosCell& AInfo) {
  return Completer(*this, GetInfoColonneAffichee(ACol), ACol, ACumul, AInfo, false);
}

bool TVeskListe::CompleterCumulPeinture(TAbstractInfoColonne* AColonne, TypeInfoCumul& ACumul,
                                        TypeInfosCell& AInfo, int32_t ACol) {
  return Completer(*this, AColonne, ACol, ACumul, AInfo, true);
}

// A group line or a title takes its span from the cumul record, any other row from the ordinary
// cell. 0 means no span, or no record to read one from.
int32_t TVeskListe::GetColSpan(TListCoord ACell) {
  TypeInfoCumul cumul;
  TypeInfosCell info;
  if (GetInfosCellEtCumul(ACell.X, ACell.Y, cumul, info) &&
      (cumul.FLevel < cumul.FLevelMax || cumul.DessinCumul == dcTitre))
    return info.ColSpan;
  return GetInfosCell(ACell.X, ACell.Y, {}, info) ? info.ColSpan : 0;
}

bool TVeskListe::GetSpanCellule(TListCoord ACell, TypeSpanCellule& ASpan, bool ADepuisDebut) {
  ASpan = {ACell.X, ACell.X, {}, 1, false};
  if (!FInterfaceur || EnCalculTaille()) return false;
  const bool fixe = ACell.X < FFixedCols;
  // From the start of the area, a span begun further left is found: with 1 fixed column and a span
  // of 3 at column 1, asking for column 3 gives 1 to 3. Without ADepuisDebut only a span starting
  // at the cell itself counts.
  const int32_t debut = ADepuisDebut ? (fixe ? 0 : FFixedCols) : ACell.X;
  for (int32_t b = debut; b <= ACell.X;) {
    const int32_t e = GetColSpan({b, ACell.Y});
    if (e > 0 && b + e - 1 >= ACell.X) {
      int32_t derniere = b + e - 1;
      // A span does not cross from the fixed columns into the others here. Derniere is clipped and
      // Tronque set, while Nombre keeps the full count.
      const int32_t limite = fixe ? std::min(FColCount, FFixedCols) - 1 : FColCount - 1;
      if (derniere > limite) {
        derniere = limite;
        ASpan.Tronque = true;
      }
      ASpan.Premiere = b;
      ASpan.Derniere = derniere;
      ASpan.Nombre = e;
      ASpan.Rect = BoxRectSur(b, ACell.Y, derniere, ACell.Y, FDrawInfo, false);
      return true;
    }
    // Jumps over the columns a span covers, so their own ColSpan is ignored. At least 1 is added,
    // or a span of 0 would loop forever.
    b += std::max(1, e);
  }
  return false;
}

TListCoord TVeskListe::DebutSpan(TListCoord ACell) {
  TypeSpanCellule span;
  return GetSpanCellule(ACell, span, true) ? TListCoord{span.Premiere, ACell.Y} : ACell;
}

bool TVeskListe::GetSpanPeinture(int32_t ACol, int32_t ARow, TypeSpanCellule& ASpan,
                                 int32_t& AVisuelle, int32_t ALimite) {
  ASpan = {ACol, ACol, {}, 1, false};
  AVisuelle = ColonneVisuelle(ACol);
  uint32_t article = 0;
  if (EnCalculTaille() || !FInterfaceur || !GetNumeroArticle(ARow, article, false)) return false;
  const bool fixe = ACol < FFixedCols;
  // Only the first scrolled column looks back, since a span begun off screen can reach it. With 1
  // fixed column, the left column at 4 and a span of 4 at column 2, painting column 4 gives 2 to 5
  // and a screen place of 2, unless ALimite is lower.
  const int32_t debut = !fixe && ACol == GetLeftCol() ? FFixedCols : ACol;
  for (int32_t b = debut; b <= ACol;) {
    TAbstractInfoColonne* colonne = GetInfoColonneAffichee(b);
    TypeInfosCell info;
    TListQovDrawState etat;
    if (!colonne || !colonne->GetInfosCell(article, etat, info)) {
      ++b;
      continue;
    }
    const int32_t g = std::max(info.ColSpan, 0);
    if (g > 0 && b + g - 1 >= ACol) {
      ASpan.Premiere = b;
      ASpan.Nombre = g;
      ASpan.Derniere = b + g - 1;
      // A fixed span that ends among columns scrolled out of view is cut at the last fixed one:
      // with 2 fixed columns and the left column at 5, a span from 1 to 3 ends at 1. One that
      // reaches a visible column goes on.
      if (!fixe)
        ASpan.Derniere = std::min(ASpan.Derniere, FColCount - 1);
      else if (ASpan.Derniere >= FFixedCols && ASpan.Derniere < GetLeftCol())
        ASpan.Derniere = FFixedCols - 1;
      AVisuelle = std::min(ALimite, ColonneVisuelle(ASpan.Derniere));
      return true;
    }
    b += std::max(g, 1);
  }
  return false;
}

void TVeskListe::EtatDessinInfos(const TypeInfosCell& AInfo, TListQovDrawState& AState) const {
  if (AInfo.Alterne) AState.Inclure(TQovDrawState::gdAlternate2);
  if (AInfo.NonEditable) AState.Inclure(TQovDrawState::gdNotEditable);
}

TypeInfosCell& TVeskListe::GetInfosCellExport(TypeInfosCell& AInfo,
                                              const TListQovDrawInfo& ADrawInfo, TListCoord ACell,
                                              TypeInfoCellExport AKind) {
  TypeInfoCumul cumul;
  TRect rect;
  // The parser form needs no geometry, so its rectangle stays empty; its cumul call also fills
  // AInfo. For the other forms a group line gets only its position and level here, and the rest of
  // AInfo stays as the caller passed it.
  if (AKind == iceParseur) {
    GetInfosCellEtCumul(ACell.X, ACell.Y, cumul, AInfo);
  } else {
    GetInfoCumul(ACell.Y, cumul);
    rect = CellRectSur(ACell.X, ACell.Y, ADrawInfo, false);
  }
  const bool ligneGroupe = cumul.FLevel != cumul.FLevelMax;
  if (!ligneGroupe) {
    if (GetInfosCell(ACell.X, ACell.Y, rect, AInfo)) {
      // A cell covered by a span begun further left is emptied, so the merged content is exported
      // once, at the first column.
      if (DebutSpan(ACell).X != ACell.X) AInfo.Reinitialiser();
    } else {
      // The cell painted alone into a capture: what it draws becomes its record.
      TCanvas* ancien = FCanvasDessin;
      TCanvasExportCSV capture(*GetCanvas(), MargeCelluleZoomee(), ValeurZoomee(2),
                               AKind == iceCsv ? meCSV : meInfosCell);
      // FCanvasDessin now points to a local object, so the old canvas must come back on both the
      // normal and the exception path before capture is destroyed.
      FCanvasDessin = &capture;
      try {
        FMetaExport.Invalider();
        FMetaExport.FInitialized = true;
        FMetaExport.FInfosCumul = cumul;
        FMetaExport.FInfoCol = GetInfoColonneAffichee(ACell.X);
        FMetaExport.AssignPosCellRect(ACell.X, ACell.Y, rect);
        FMetaExport.FInfosCell.DefaultInfoCell(rect, {ACell.X, ACell.Y});
        GetNumeroArticle(ACell.Y, FMetaExport.FNumeroArticle, false);
        capture.PrepareNextCellExportCSV(rect);
        DessinerCellule(ADrawInfo, FMetaExport);
      } catch (...) {
        FCanvasDessin = ancien;
        throw;
      }
      FCanvasDessin = ancien;
      const String texte = capture.GetTexte();
      // Captured text wins. A cell that drew only graphics is represented by the page's hint, if
      // there is one, asked with column and row counted from 1.
      if (!texte.empty()) {
        AInfo.CreateDepuisTexte(texte);
      } else if (capture.GetGraphic()) {
        String hint;
        if (SurAccederHint) {
          int32_t largeur = 0;
          const TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACell.X);
          SurAccederHint(this, ACell.X + 1, ACell.Y - FFixedRows + 1,
                         colonne ? colonne->Nom : String(), largeur, hint);
        }
        if (!hint.empty()) AInfo.CreateStd(hint, taLeftJustify, u"");
      }
    }
  }
  if (AKind == iceParseur && ligneGroupe && !AInfo.Initialized())
    AInfo.CreateStd(cumul.Texte, taLeftJustify, u"");
  // Comes after the group text is set, because the parser string is cached and would not follow a
  // later change.
  if (AKind == iceParseur) AInfo.PreparerChaineParseur();
  // Position and level come last, since the builders above erase them.
  AInfo.DefaultsProps(rect, {ACell.X, ACell.Y});
  AInfo.Level = cumul.FLevel;
  return AInfo;
}

TMetaInfosCell* TVeskListe::GetCelluleMetaAuPoint(TListCoord ACell) {
  const int32_t i = IndexLigneVisible(ACell.Y);
  if (i < 0) return nullptr;
  int32_t j = ColonneVisuelle(ACell.X);
  // An X of -1 marks a place covered by a merged cell, so the search goes left to the place that
  // holds its record. The result points into the paint matrix, and is null when that record is not
  // initialised.
  TMetaInfosCell* meta = FStructPaint.Cellule(j, i);
  while (meta && meta->FPositionCell.X == -1 && j > 0) meta = FStructPaint.Cellule(--j, i);
  return meta && meta->FInitialized ? meta : nullptr;
}

bool TVeskListe::AjusterCelluleFusionnee(bool AVisibleOnly, TListCoord& ACell, TRect& ARect) {
  ARect = CellRectSur(ACell.X, ACell.Y, FDrawInfo, AVisibleOnly);
  if (!FusionCellules) return false;
  const TMetaInfosCell* meta = GetCelluleMetaAuPoint(ACell);
  // A cell that owns its record is not moved; ARect then keeps the cell's own rectangle set above.
  if (!meta || meta->FPositionCell.X == ACell.X) return false;
  ACell = meta->FPositionCell;
  ARect = meta->FCellRect;
  return true;
}

TypeDrawCell TVeskListe::GetTypeCellDominant(const std::vector<TypeInfosCell>& ACellules) {
  // dwSplittedCell must remain the highest kind, or counting a later one would write past the end.
  std::array<int32_t, dwSplittedCell + 1> comptes{};
  for (const TypeInfosCell& cellule : ACellules) {
    if (cellule.FDrawCell == dwDefault) continue;
    if (cellule.FDrawCell == dwTexte && cellule.FTexte.empty()) continue;
    ++comptes[cellule.FDrawCell];
  }
  size_t dominant = dwDefault;
  for (size_t genre = 0; genre < comptes.size(); ++genre)
    if (comptes[genre] > comptes[dominant]) dominant = genre;
  return static_cast<TypeDrawCell>(dominant);
}
