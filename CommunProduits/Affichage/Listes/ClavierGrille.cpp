// The grid's keyboard: moves of the current cell or row, deployment of cumul rows with Left and
// Right, deletion, and the type-ahead search that places the list on the sort column's cells.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/Texte/Caracteres.h"
#include "CommunProduits/Xi/RangsIndex.h"

namespace {

// Unicode classes the soft hyphen as a format character, neither letter, digit, punctuation,
// symbol nor separator, so EstCaractereRecherche has to name it.
constexpr char16_t kTiretConditionnel = u'\u00AD';

// Keys that put the grid in its selecting state when Shift is held. Home and End are not in the
// set, yet KeyDown still extends a range to their target.
bool EstToucheSelection(uint16_t AKey) {
  return AKey == VK_PRIOR || AKey == VK_NEXT || AKey == VK_LEFT || AKey == VK_UP ||
         AKey == VK_RIGHT || AKey == VK_DOWN;
}

// Backspace and Escape can be compared as virtual keys here because WM_CHAR delivers the same
// values, 8 and 27, for them. Return is not in the set: KeyPress deals with it earlier.
bool EstCaractereRecherche(char16_t AKey) {
  return AKey == VK_BACK || AKey == VK_ESCAPE || AKey == u' ' || AKey == kTiretConditionnel ||
         EstLettreOuChiffre(AKey) || EstPonctuationSymboleOuSeparateur(AKey);
}

// Kinds the type-ahead cannot read.
bool EstGenreSansRecherche(TypeDrawCell AGenre) {
  return AGenre == dwDefault || AGenre == dwImage || AGenre == dwPlimFont || AGenre == dwCoche;
}

// Kinds that ChercherDansColonne orders by FValue; the others are ordered by their parser string.
bool EstGenreValeur(TypeDrawCell AGenre) {
  return AGenre == dwNombre || AGenre == dwTime || AGenre == dwDuree || AGenre == dwDate ||
         AGenre == dwValTexte;
}

}  // namespace

// True means the message is consumed, false lets it go on. The handlers get a local copy of the
// key, so a key they set to 0 is not written back into AMessage.
bool TVeskListe::TraiterClavier(TMessage& AMessage) {
  if (AMessage.Msg == WM_KEYDOWN) {
    uint16_t touche = static_cast<uint16_t>(AMessage.WParam);
    KeyDown(touche, EtatModificateurs());
    return true;
  }
  // The key-up goes on to the control's own handling.
  if (AMessage.Msg == WM_KEYUP) {
    uint16_t touche = static_cast<uint16_t>(AMessage.WParam);
    ToucheRelachee(touche, EtatModificateurs());
    return false;
  }
  if (AMessage.Msg == WM_CHAR) {
    char16_t caractere = static_cast<char16_t>(AMessage.WParam);
    KeyPress(caractere);
    return true;
  }
  return false;
}

// Accepts each key. A refusal would make KeyDown zero the key and stop before any move.
bool TVeskListe::AutoriserTouche(uint16_t, TShiftState) { return true; }

// The host hears of the key first, even one that is then refused. CibleTouche works out a target
// on a copy of the current cell; only then are the selection, the scrolling and the current cell
// updated.
void TVeskListe::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // Cleared at each key, so it is true after this call only when Left or Right has just folded or
  // deployed a cumul row.
  FToucheCumul = false;
  FListeHote->SurToucheEnfoncee(AKey, AShift);
  // Without a data row there is nothing to move to, and the std::clamp on rows below would get a
  // lower bound above its upper one, which is undefined.
  if (!AutoriserTouche(AKey, AShift) || FFixedRows >= FRowCount) {
    AKey = 0;
    return;
  }
  if (AKey == VK_CONTROL) {
    if (!FListeHote->GereToucheControle()) ReperesSousSouris();
    return;
  }
  TListCoord cible = FCelluleCourante;
  TListQovDrawInfo info;
  CalcDrawInfo(info);
  const TSize page = GetCellulesVisibles(info);
  // The mouse's selecting state, for the length of the key: the host hears a selection starts.
  const uint8_t etatAvant = FEtatGrille;
  if ((AShift & ssShift) && EstToucheSelection(AKey)) {
    FEtatGrille = 5;
    FListeHote->NotifierSelectionClavier();
  }
  // False comes back for Delete alone. A key that moves nothing still gives true, with the target
  // unchanged, and so ends in the focus branch.
  const bool deplacement = CibleTouche(AKey, AShift, info, cible);
  if (deplacement) {
    if (cible.X != FCelluleCourante.X || cible.Y != FCelluleCourante.Y) {
      cible.X = std::clamp(cible.X, 0, FColCount - 1);
      // With 1 fixed row and 20 rows, the target row is held to 1..19.
      cible.Y = std::clamp(cible.Y, FFixedRows, FRowCount - 1);
    }
    if (cible.X == FCelluleCourante.X && cible.Y == FCelluleCourante.Y) {
      if (CanFocus()) SetFocus();
    } else if (PeutSelectionner(cible, true)) {
      // A move by key ends the type-ahead: the text typed and the collected cells belonged to the
      // former starting point.
      ReinitialiserRecherche();
      TypeCellSelectKind genre = FOptions.Contient(goCellSelect) ? ctkCell : ctkRow;
      FListeHote->SurGenreSelection(cible, genre);
      // Shift extends a selection only in a multi-selection list that already has one; otherwise
      // the target alone is selected. In cell mode the range is anchored on the first selected
      // cell.
      const bool plage = FQovOptions.Contient(AvecMultiSelec) && (AShift & ssShift);
      if (genre == ctkCell) {
        if (plage && !FCellulesSelection.empty())
          SelectionnerPlageCellules(FCellulesSelection.front(), cible);
        else
          SelectionnerCelluleUnique(cible);
      } else if (plage && !FSelection.empty()) {
        SelectionnerPlageLignes(cible);
      } else {
        SelectionnerLigneUnique(cible);
      }
      // Scrolls with the page and draw info measured before the move, and before the target
      // becomes the current cell.
      SuivreCible(cible, page, info);
      SetCelluleCourante(cible);
      AKey = 0;
      if (CanFocus()) SetFocus();
    } else if (!FQovOptions.Contient(SansSelection)) {
      // The target cannot be selected, so the view moves without touching the selection. With top
      // row 10 and 5 visible rows, 10 to 14 are in view; a target of 15 becomes the top row. The
      // current row is written directly, hence the explicit Invalidate.
      int32_t haut = FTopLeft.Y;
      if (cible.Y < FTopLeft.Y || cible.Y > FTopLeft.Y + page.cy - 1) haut = cible.Y;
      MoveTopLeft(FFixedCols, haut);
      FCelluleCourante.Y = cible.Y;
      Invalidate();
    }
  }
  // There is no return between the saving of the state and this line; one added there would leave
  // the grid in its selecting state after the key.
  FEtatGrille = etatAvant;
}

// Moves ACible to where the key leads and returns whether KeyDown should act on it. Left and Right
// may fold or deploy a cumul row instead, and then leave the target as it was.
bool TVeskListe::CibleTouche(uint16_t AKey, TShiftState AShift, const TListQovDrawInfo& ADrawInfo,
                             TListCoord& ACible) {
  const TSize page = GetCellulesVisibles(ADrawInfo);
  const bool modeCellule = FOptions.Contient(goCellSelect);
  if (AShift & ssCtrl) {
    switch (AKey) {
      // With Ctrl, the page keys stay within the current view instead of turning a page.
      case VK_PRIOR:
        ACible.Y = FTopLeft.Y;
        break;
      case VK_NEXT:
        ACible.Y = ADrawInfo.FTabIndexRow[plTopFixedCenter][vComplete];
        break;
      case VK_END:
        ACible = {FColCount - 1, FRowCount - 1};
        break;
      case VK_HOME:
        ACible = {FFixedCols, FFixedRows};
        break;
      case VK_UP:
        SelectionnerLignePrecedente(ACible);
        break;
      case VK_DOWN:
        SelectionnerLigneSuivante(ACible);
        break;
      default:
        break;
    }
    return true;
  }
  // Receives the article number of the current row, which Left and Right need to find its parent
  // or children.
  uint32_t article = 0;
  TypeInfoCumul cumul;
  switch (AKey) {
    case VK_ESCAPE:
      if (AvecEditionOuCreation() && FModeInteraction == 4) FListeHote->SelectionChangee();
      break;
    case VK_PRIOR:
      // With 1 fixed row and a page of 10, row 15 goes to 5, while row 8 goes to 1, the first data
      // row.
      ACible.Y = ACible.Y > FFixedRows + page.cy - 1 ? ACible.Y - page.cy : FFixedRows;
      break;
    case VK_NEXT:
      // With 20 rows and a page of 10, row 8 goes to 18 and row 12 to 19, the last row.
      ACible.Y = ACible.Y < FRowCount - 1 - page.cy ? ACible.Y + page.cy : FRowCount - 1;
      break;
    // Without Ctrl, End and Home run along the row in cell mode and along the rows in row mode.
    case VK_END:
      (modeCellule ? ACible.X : ACible.Y) = modeCellule ? FColCount - 1 : FRowCount - 1;
      break;
    case VK_HOME:
      (modeCellule ? ACible.X : ACible.Y) = modeCellule ? FFixedCols : FFixedRows;
      break;
    case VK_LEFT:
      if (modeCellule) {
        if (!FStructPaint.FMatricesInfosCells.empty()) {
          // Steps out of the whole merged cell: from column 5 of a span covering 3 to 5, the
          // target is column 2. Stepping from the current column would stay inside the span.
          ACible = DebutSpan(ACible);
          ACible.X = std::clamp(ACible.X - 1, 0, FColCount - 1);
        }
      } else if (GetNumeroArticle(ACible.Y, article, true)) {
        // A deployed row is folded first; a second Left then goes to its parent. A row without a
        // parent, or whose parent is not displayed, stays current.
        if (RemplirCumulLigne(article, cumul) && cumul.FEstDeploye) {
          FToucheCumul = true;
          BasculerDeploiement(cumul, false);
        } else if (const uint32_t pere = FInterfaceur->GetPere(article)) {
          if (const int32_t ligne = LigneArticle(pere); ligne >= 0) ACible.Y = ligne;
        }
      }
      break;
    case VK_RIGHT:
      if (modeCellule) {
        TypeSpanCellule span;
        if (!FStructPaint.FMatricesInfosCells.empty()) {
          // The counterpart of Left: from a span covering columns 3 to 5 the target is column 6,
          // and a cell without a span counts as its own end.
          const int32_t fin = GetSpanCellule(ACible, span, false) ? span.Derniere : ACible.X;
          ACible.X = std::clamp(fin + 1, 0, FColCount - 1);
        }
      } else if (GetNumeroArticle(ACible.Y, article, true)) {
        // A folded row is deployed first; a second Right then goes to its first child. A row
        // without children stays current.
        if (RemplirCumulLigne(article, cumul) && !cumul.FEstDeploye) {
          FToucheCumul = true;
          BasculerDeploiement(cumul, true);
        } else {
          std::vector<uint32_t> fils;
          FInterfaceur->GetFils(fils, article, false, true);
          if (!fils.empty())
            if (const int32_t ligne = LigneArticle(fils.front()); ligne >= 0) ACible.Y = ligne;
        }
      }
      break;
    case VK_UP:
      if (ACible.Y > FFixedRows) SelectionnerLignePrecedente(ACible);
      break;
    case VK_DOWN:
      if (ACible.Y < FRowCount - 1) SelectionnerLigneSuivante(ACible);
      break;
    case VK_DELETE:
      // Deletion may change the rows, so false keeps KeyDown from using a target taken before it.
      SupprimerLignesSelectionnees();
      return false;
    default:
      break;
  }
  return true;
}

// Brings an out-of-view target to the top or left of the view, and does nothing when it is already
// visible. If the target is row 15 but the largest allowed top row is 12, the top becomes 12 and
// the list does not scroll past its end.
void TVeskListe::SuivreCible(TListCoord ACible, TSize APage, const TListQovDrawInfo& ADrawInfo) {
  TListCoord coin = FTopLeft;
  if (ACible.X < FTopLeft.X || ACible.X > FTopLeft.X + APage.cx) coin.X = ACible.X;
  if (ACible.Y < FTopLeft.Y || ACible.Y > FTopLeft.Y + APage.cy - 1) coin.Y = ACible.Y;
  if (coin.X == FTopLeft.X && coin.Y == FTopLeft.Y) return;
  const TListCoord max = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, ADrawInfo);
  // The inner std::max keeps the bounds in order when the largest corner falls before the first
  // data cell.
  coin.X = std::clamp(coin.X, FFixedCols, std::max(max.X, FFixedCols));
  coin.Y = std::clamp(coin.Y, FFixedRows, std::max(max.Y, FFixedRows));
  MoveTopLeft(coin.X, coin.Y);
}

// Grid row of an article, or -1 when there is no display order or the article is not in it. Ranks
// start at 1, and 0 means not found: with 2 fixed rows, rank 1 gives row 2.
int32_t TVeskListe::LigneArticle(uint32_t AArticle) {
  TIndexComparaison_* ordre = FInterfaceur ? FInterfaceur->GetOrdreAffichage() : nullptr;
  const int32_t rang = ordre ? RangIndexDuNumero(*ordre, AArticle) : 0;
  return rang > 0 ? rang + FFixedRows - 1 : -1;
}

// Only the first selected row is put to RequeteSuppression; its answer decides for the whole
// deletion.
void TVeskListe::SupprimerLignesSelectionnees() {
  if (FSelection.empty()) return;
  if (RequeteSuppression({FFixedCols, LigneGrille(FSelection.front())})) DoSuppression();
}

// True only for a displayed row that has cumul information and can be deployed. Callers read
// ACumul only after true.
bool TVeskListe::RemplirCumulLigne(uint32_t AArticle, TypeInfoCumul& ACumul) {
  const int32_t ligne = LigneArticle(AArticle);
  return ligne >= 0 && GetInfoCumul(ligne, ACumul) && ACumul.EstDeployable();
}

// Column of the first sort criterion, or null when the list has no sort or the sort has no column
// name.
TAbstractInfoColonne* TVeskListe::GetColonneTri() const {
  if (FListeHote->NombreTris() < 1) return nullptr;
  const String nom = FListeHote->NomColonneTri(1);
  if (nom.empty()) return nullptr;
  return FColonnesOrdonnees.GetColonneParNom(nom);
}

// Drops the typed text together with the collected column. FColonneCollectee at -1 is what makes
// the next search collect the cells again, so it must go with FCellulesColonne.
void TVeskListe::ReinitialiserRecherche() {
  FDernierMatch = {};
  if (!FTexteRecherche.empty()) {
    FTexteRecherche.clear();
    if (FModeRecherche != 0) {
      ArreterMinuterie(kMinuterieRecherche);
      RafraichirSurvol();
    }
  }
  FModeRecherche = 0;
  FCellulesColonne.clear();
  FColonneCollectee = -1;
}

// Adds the character to the search text, then looks for a row, first through the host's parser and
// otherwise in the column. Characters typed with Ctrl or Alt held are left alone.
void TVeskListe::KeyPress(char16_t& AKey) {
  if (EtatModificateurs() & (ssCtrl | ssAlt)) return;
  if (AKey == VK_RETURN) {
    if (AvecEditionOuCreation()) AKey = 0;
    ReinitialiserRecherche();
    return;
  }
  if (!EstCaractereRecherche(AKey) || FFixedRows >= FRowCount) return;
  if (AKey == VK_ESCAPE) {
    SetCadresAnimes({});
    if (FModeRecherche != 0) ReinitialiserRecherche();
    AKey = 0;
    return;
  }
  // Backspace removes one character and searches again with what remains; on an empty text it
  // removes nothing.
  if (AKey != VK_BACK)
    FTexteRecherche.push_back(AKey);
  else if (!FTexteRecherche.empty())
    FTexteRecherche.pop_back();
  ArreterMinuterie(kMinuterieRecherche);
  // The search window starts as all the data rows; FenetreRecherche may narrow it for this key.
  FPremiereLigneRecherche = FFixedRows;
  FDerniereLigneRecherche = FRowCount - 1;
  const bool modeCellule = FOptions.Contient(goCellSelect);
  const bool avecSelection = modeCellule ? !FCellulesSelection.empty() : !FSelection.empty();
  int32_t debut = FCelluleCourante.Y;
  if (avecSelection)
    debut = modeCellule ? FCellulesSelection.front().Y : LigneGrille(FSelection[0]);

  int32_t trouvee = -1;
  int32_t ligneHote = -1;
  // When the host answers true, its result stands even with a negative row: nothing is found and
  // the column is not searched. Mode 2 marks a host search, mode 1 a column search.
  if (!OptionsLibrairies().ForcerParseurListeAutomatique &&
      FListeHote->SurParseur(FTexteRecherche, ligneHote)) {
    FModeRecherche = 2;
    if (ligneHote >= 0) trouvee = LigneGrille(static_cast<uint32_t>(ligneHote));
  } else {
    FModeRecherche = 1;
    // Starts one row above the data so that the step to the next row can land on the first data
    // row.
    TListCoord premiere{FCelluleCourante.X, FFixedRows - 1};
    if (avecSelection || SelectionnerLigneSuivante(premiere)) {
      if (!avecSelection) debut = premiere.Y;
      trouvee = ChercherDansColonne(debut);
    }
  }

  if (trouvee >= 0) {
    trouvee = std::clamp(trouvee, FFixedRows, FRowCount - 1);
    // A match on the row already selected changes nothing, so typing on within the same match does
    // not call Click again.
    if (trouvee != debut || !avecSelection) {
      // After a host search no column may have been collected; the current column then serves.
      const int32_t colonne = FColonneCollectee >= 0 ? FColonneCollectee : FCelluleCourante.X;
      const TListCoord cellule{modeCellule ? colonne : FCelluleCourante.X, trouvee};
      if (modeCellule)
        SelectionnerCelluleUnique(cellule);
      else
        SelectionnerLigneUnique(cellule);
      RendreCelluleVisible(cellule);
      SetCelluleCourante(cellule);
      Click();
      if (CanFocus()) SetFocus();
    }
  }
  // The delay grows with the text up to 5 characters: 1 gives 1300, 5 or more give 2500.
  const int32_t longueur = std::min<int32_t>(5, static_cast<int32_t>(FTexteRecherche.size()));
  DemarrerMinuterie(kMinuterieRecherche, static_cast<uint32_t>(longueur * 300 + 1000));
  RafraichirSurvol();
}

// Narrows the search to the siblings or the children of the starting row. AParNiveau stays false
// when that row has no article, and the window then keeps all the data rows.
void TVeskListe::FenetreRecherche(int32_t ADebut, int32_t& ANiveau, bool& AParNiveau) {
  AParNiveau = false;
  uint32_t article = 0;
  if (!GetNumeroArticle(ADebut, article, true)) return;
  AParNiveau = true;
  TypeInfoCumul cumul;
  const bool avecCumul = GetInfoCumul(ADebut, cumul);
  ANiveau = cumul.FLevel;
  std::vector<uint32_t> descendants;
  if (!avecCumul || cumul.FLevel >= cumul.FLevelMax || cumul.OptionsCumul.Contient(ocDeployable)) {
    const uint32_t pere = FInterfaceur->GetPere(article);
    const int32_t lignePere = pere ? LigneArticle(pere) : -1;
    // Without a displayed parent the window is not narrowed, but the level filter still applies.
    if (lignePere < 0) return;
    FInterfaceur->GetFils(descendants, pere, false, true);
    // With the parent on row 4 and its last child on row 9, the window is 5 to 9. LigneArticle
    // gives -1 for a child that is not displayed; std::max then ends the window on row 4, before
    // its start, which leaves it empty.
    FPremiereLigneRecherche = lignePere + 1;
    FDerniereLigneRecherche =
        descendants.empty() ? lignePere : std::max(LigneArticle(descendants.back()), lignePere);
    return;
  }
  FInterfaceur->GetFils(descendants, article, false, true);
  // The row's own children are searched, without the row itself; a row without children is
  // searched alone.
  FPremiereLigneRecherche = descendants.empty() ? ADebut : ADebut + 1;
  FDerniereLigneRecherche =
      descendants.empty() ? ADebut : std::max(LigneArticle(descendants.back()), ADebut);
}

// Filters the collected cells by window and level, then hands them to the parser. KeyPress takes
// the result as a grid row, negative meaning no match.
int32_t TVeskListe::ChercherDansColonne(int32_t ADebut) {
  int32_t niveau = 0;
  bool parNiveau = false;
  FenetreRecherche(ADebut, niveau, parNiveau);
  // The cells are collected at the first key and reused until ReinitialiserRecherche. Without a
  // displayed sort column, column 0 is searched.
  if (FColonneCollectee < 0) {
    const int32_t colonne = FColonnesAffichees.IndexOf(GetColonneTri());
    FColonneCollectee = colonne >= 0 ? colonne : 0;
    CapturerCellulesColonne(FColonneCollectee, 0);
    // Only the data rows are searched.
    FCellulesColonne.erase(
        FCellulesColonne.begin(),
        FCellulesColonne.begin() + std::min<ptrdiff_t>(FFixedRows, std::ssize(FCellulesColonne)));
  }
  std::vector<size_t> retenues;
  retenues.reserve(FCellulesColonne.size());
  for (size_t i = 0; i < FCellulesColonne.size(); ++i) {
    const TypeInfosCell& cellule = FCellulesColonne[i];
    const int32_t ligne = cellule.FCellPos.Y;
    if (ligne < FPremiereLigneRecherche || ligne > FDerniereLigneRecherche) continue;
    TypeInfoCumul cumul;
    // By level, only cells of the starting row's level are kept. Otherwise cells of level 0 are
    // kept, and those whose cumul row is at its deepest level.
    const bool retenue = parNiveau ? cellule.Level == niveau
                                   : cellule.Level == 0 || (GetInfoCumul(ligne, cumul) &&
                                                            cumul.FLevel >= cumul.FLevelMax);
    if (retenue) retenues.push_back(i);
  }
  // The whole column searched keeps the search forms it computes for the next keys.
  std::vector<TypeInfosCell> copie;
  const bool toutes = retenues.size() == FCellulesColonne.size();
  if (!toutes)
    for (const size_t i : retenues) copie.push_back(FCellulesColonne[i]);
  std::vector<TypeInfosCell>& candidates = toutes ? FCellulesColonne : copie;
  const TypeDrawCell genre = GetTypeCellDominant(candidates);
  if (EstGenreSansRecherche(genre)) return -1;
  if (SansTri()) {
    // The copy is still empty when the whole column was kept. Sorting FCellulesColonne itself
    // would lose the row order kept for the next keys.
    if (toutes) copie = FCellulesColonne;
    // The parser strings must be ready before the sort, whose comparison reads them. The stable
    // sort leaves equal cells in row order.
    for (TypeInfosCell& cellule : copie) cellule.PreparerChaineParseur();
    const bool parValeur = EstGenreValeur(genre);
    std::stable_sort(
        copie.begin(), copie.end(), [parValeur](const TypeInfosCell& A, const TypeInfosCell& B) {
          return parValeur ? A.FValue < B.FValue : A.FStringForParseur < B.FStringForParseur;
        });
    FDernierMatch = ChercherParseur(FTexteRecherche, copie, genre);
  } else {
    FDernierMatch = ChercherParseur(FTexteRecherche, candidates, genre);
  }
  return FDernierMatch.Index;
}
