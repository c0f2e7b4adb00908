// Column groups: a title over adjacent columns on one of the group-title rows, which sit above
// the column titles among the fixed rows.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>

void TVeskListe::SetAvecGroupesColonnes(bool AValeur) {
  FAvecGroupesColonnes = AValeur;
  // Switching the groups off discards them, so switching them on again starts from an empty list.
  if (!AValeur) FGroupesColonnes.clear();
}

// AGroupe receives a copy, so a change to it reaches the list only through SetGroupe; when nothing
// matches it is left untouched.
bool TVeskListe::TrouverGroupeParNom(StringView ANom, TGroupeColonne& AGroupe, int32_t ARow) const {
  for (const TGroupeColonne& groupe : FGroupesColonnes)
    if (groupe.Row == ARow && groupe.NomsColonnes.Contient(String(ANom))) {
      AGroupe = groupe;
      return true;
    }
  return false;
}

bool TVeskListe::TrouverGroupe(int32_t AID, TGroupeColonne& AGroupe, int32_t ARow) const {
  for (const TGroupeColonne& groupe : FGroupesColonnes)
    if (groupe.ID == AID && groupe.Row == ARow) {
      AGroupe = groupe;
      return true;
    }
  return false;
}

// Index is the group's position in the list; an index outside the list is ignored.
void TVeskListe::SetGroupe(const TGroupeColonne& AGroupe) {
  if (AGroupe.Index >= 0 && AGroupe.Index < static_cast<int32_t>(FGroupesColonnes.size()))
    FGroupesColonnes[static_cast<size_t>(AGroupe.Index)] = AGroupe;
}

// ATitre serves only when the group is created here; an existing group keeps its title.
int32_t TVeskListe::AjouterColonneAuGroupe(StringView ANom, int32_t AID, int32_t ARow,
                                           StringView ATitre) {
  TGroupeColonne groupe;
  if (TrouverGroupe(AID, groupe, ARow)) {
    if (groupe.NomsColonnes.Ajouter(String(ANom))) {
      SetGroupe(groupe);
      Signaler(kMajColonnes, &TVeskListe::AppliquerColonnes);
    }
    return groupe.Index;
  }
  groupe.ID = AID;
  groupe.Row = ARow;
  groupe.NomsColonnes.Ajouter(String(ANom));
  // The size before push_back is the position the new group will take, which SetGroupe relies on.
  groupe.Index = static_cast<int32_t>(FGroupesColonnes.size());
  groupe.Titre = String(ATitre);
  FGroupesColonnes.push_back(groupe);
  Signaler(kMajColonnes, &TVeskListe::AppliquerColonnes);
  return groupe.Index;
}

void TVeskListe::SetTitreGroupe(int32_t AID, StringView ATitre, int32_t ARow) {
  TGroupeColonne groupe;
  // An unknown group is created without columns, so its title may be set before
  // AjouterColonneAuGroupe fills it.
  if (!TrouverGroupe(AID, groupe, ARow)) {
    groupe.ID = AID;
    groupe.Row = ARow;
    groupe.Index = static_cast<int32_t>(FGroupesColonnes.size());
    FGroupesColonnes.push_back(groupe);
  }
  groupe.Titre = String(ATitre);
  SetGroupe(groupe);
  Invalidate();
}

// Reserves rows up to the highest group row that has a displayed column. With such groups on rows
// 0 and 2 and a creation row, the fixed rows are 3 + 1 + 1 = 5.
void TVeskListe::AppliquerLignesGroupes() {
  if (!FAvecGroupesColonnes || FGroupesColonnes.empty()) return;
  int32_t lignesGroupes = 0;
  for (const TGroupeColonne& groupe : FGroupesColonnes)
    for (const TAbstractInfoColonne* colonne : FColonnesAffichees)
      if (groupe.NomsColonnes.Contient(colonne->Nom)) {
        lignesGroupes = std::max(lignesGroupes, groupe.Row + 1);
        break;
      }
  const int32_t fixes = lignesGroupes + 1 + (FQovOptions.Contient(AvecCreation) ? 1 : 0);
  if (fixes == FFixedRows) return;
  const int32_t donnees = FRowCount - FFixedRows;
  // The total grows before the fixed rows and shrinks after them, so the fixed rows never
  // outnumber the total between the two calls.
  if (fixes > FFixedRows) {
    SetRowCount(fixes + donnees);
    SetFixedRows(fixes);
  } else {
    SetFixedRows(fixes);
    SetRowCount(fixes + donnees);
  }
}

bool TVeskListe::GroupeSurLigne(StringView ANom, int32_t ARow) const {
  TGroupeColonne groupe;
  return TrouverGroupeParNom(ANom, groupe, ARow);
}

// ARect comes in as the rectangle of column ACol's cell and is widened over the adjacent members
// of its group. Returns the group's ID, or 0 when the column has no group on ARow.
int32_t TVeskListe::CalculerRectGroupe(StringView ANom, int32_t ACol, TRect& ARect, int32_t ARow,
                                       bool AEtendreSansGroupe, bool AJusquAuVisible) {
  const int32_t titres = FFixedRows - (FQovOptions.Contient(AvecCreation) ? 1 : 0);
  TGroupeColonne groupe;
  if (!TrouverGroupeParNom(ANom, groupe, ARow)) {
    int32_t dernierGroupe = -1;
    for (int32_t ligne = 0; ligne < titres - 1; ++ligne)
      if (GroupeSurLigne(ANom, ligne)) dernierGroupe = ligne;
    // The column's title takes over the rows below its last group. With titres 3, a group on row 0
    // and ARow 1, an extended rectangle runs from row 1 to row 2.
    if ((AEtendreSansGroupe || dernierGroupe < 0) && dernierGroupe < ARow && titres > 0) {
      ARect.Top = CellRect(ACol, dernierGroupe + 1).Top;
      ARect.Bottom = CellRect(ACol, titres - 1).Bottom;
    }
    return 0;
  }
  // The part of the grid the column lies in: its fixed columns or its scrollable ones.
  const bool fixe = ACol < FFixedCols;
  const int32_t premiere = fixe ? 0 : FFixedCols;
  int32_t derniere = fixe ? FFixedCols - 1 : FColCount - 1;
  if (!fixe && AJusquAuVisible)
    derniere = std::min(derniere, FDrawInfo.GetIndexCol(pcLeftCenter, vPartielle));
  const auto membre = [&](int32_t ACol2) {
    const TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol2);
    return colonne && groupe.NomsColonnes.Contient(colonne->Nom);
  };
  const auto separateur = [&](int32_t ACol2) {
    const TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol2);
    return colonne && colonne->GetIsListBreaker();
  };
  const int32_t ligne = FDrawInfo.EffectiveVertLineWidth;
  TRect rect = ARect;
  // A list breaker ends the group on its right side, so the walk left stops before one.
  for (int32_t c = ACol - 1; c >= premiere && membre(c) && !separateur(c); --c)
    rect.Left -= GetColWidths(c) + ligne;
  // c outlives the loop because the last column reached is tested for a breaker afterwards.
  int32_t c = ACol;
  for (; c < derniere && !separateur(c) && membre(c + 1); ++c)
    rect.Right += GetColWidths(c + 1) + ligne;
  // A list breaker's gap stays outside the group.
  if (separateur(c)) rect.Right -= 2 * FMargeCellule;
  if (!fixe) rect.Left = std::max(rect.Left, FDrawInfo.FixedBoundaryX);
  const int32_t largeurTitre = GetCanvasDessin()->TextWidth(groupe.Titre);
  const int32_t debut = (rect.Left + rect.Right - largeurTitre) / 2;
  // A centred title that would overflow the client area has its rectangle cut to the visible part,
  // which moves the centre. From 100 to 900 with a title of 80 and a client width of 500, it would
  // end at 540; Right becomes 500 and the centre 300.
  if (debut < 0 || debut + largeurTitre > GetClientWidth()) {
    rect.Left = std::max(rect.Left, fixe ? 0 : FDrawInfo.FixedBoundaryX);
    rect.Right = std::min(rect.Right, GetClientWidth());
  }
  ARect = rect;
  groupe.Rect = rect;
  SetGroupe(groupe);
  return groupe.ID;
}
