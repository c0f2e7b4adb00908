// The selection frame's row heights: the content's, or the tallest text of each line's cells in
// their widths (declared in KzListeSelec.h).
#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InterfaceurListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

// Sets the height of the grid's rows from the content. Without the adapting option, or before the
// frame is initialised, each data row takes the height the content gives. Otherwise every line is
// measured cell by cell: the width a cell covers, merges included, is worked out first, then its
// text is laid out in that width and the tallest result wins. Heights are written only when they
// differ from the grid's.
int32_t TListeSelec::GetHauteurLigneDefaut() const { return ListeChoix->GetDefaultRowHeight(); }

void TListeSelec::AdapterHauteursLignes() {
  if (!FContenu) return;
  TVeskListe& grille = *GetGrille();
  // Only an update bracket opened by this call is closed by it, so a caller's outer bracket stays
  // in force.
  const bool ouvert = ListeChoix->BeginUpdate();
  // Title rows keep the heights their titles gave them.
  if (!FOptions.Contient(cSelecAdapterHauteurLignes) || !FInitialise) {
    for (int32_t rangee = grille.GetFixedRows(); rangee < grille.GetRowCount(); ++rangee) {
      const int32_t hauteur = FContenu->GetHauteurLigne(this, RangeeVersLigne(rangee));
      if (grille.GetRowHeights(rangee) != hauteur) grille.SetRowHeights(rangee, hauteur);
    }
  } else {
    // The list stays shown while it is measured: a hidden list's canvas lays out no HTML, and
    // its update bracket already keeps it from painting.
    for (int32_t rangee = LigneVersRangee(0); rangee < grille.GetRowCount(); ++rangee)
      AdapterHauteurLigne(RangeeVersLigne(rangee), false, false);
  }
  if (ouvert) ListeChoix->EndUpdate();
  // A list hidden by a row adapted with AMasquer is shown again here, once all rows have their
  // heights. The focus is read beforehand and handed back afterwards if the list can take it.
  if (FOptions.Contient(cSelecAdapterHauteurLignes) && FInitialise && !ListeChoix->GetVisible()) {
    const bool avaitFocus = ListeChoix->GetListe()->Focused();
    ListeChoix->SetVisible(true);
    if (avaitFocus && ListeChoix->GetListe()->CanFocus()) ListeChoix->GetListe()->SetFocus();
  }
}

void TListeSelec::AdapterHauteurLigne(int32_t ALigne, bool AMasquer, bool AEncadrer) {
  if (!FContenu || !FOptions.Contient(cSelecAdapterHauteurLignes)) return;
  TVeskListe& grille = *GetGrille();
  TProceduresPeinture& procedures = grille.GetProceduresPeinture();
  const bool ouvert = AEncadrer && ListeChoix->BeginUpdate();
  const int32_t propre = FContenu->GetHauteurLigne(this, ALigne);
  int32_t hauteur = propre;
  // What the merged rows below already provide, taken off the final height. With three merged rows
  // of 20 the merge has 60 and decalage is 40; a text needing 75 gives this row 75 - 40 = 35, and
  // 35 + 20 + 20 holds it.
  int32_t decalage = 0;
  int32_t numero = 0;
  const IPtr<IInterfaceurListe>& interfaceur = ListeChoix->GetInterfaceur();
  const bool avecNumero = interfaceur && FContenu->GetNumeroDeLigne(ALigne, numero);
  // The plain texts are measured together, the standard font set once for the row.
  std::vector<TProceduresPeinture::TTexteLigne> textes;
  for (int32_t colonne : FColonnes) {
    TypeOptionsAffichageCellule options =
        TypeOptionsAffichageCellule::Create(&grille, ALigne, false);
    // A line that carries a running total is measured as one merged row, except for ccRepetition.
    // This is set before the content fills in the options, so the content can still change it.
    if (avecNumero) {
      TypeInfoCumul cumul;
      if (interfaceur->GetInfosCumul(static_cast<uint32_t>(numero), cumul) &&
          cumul.FCelluleCumul != ccRepetition)
        options.FusionLigneEntiere = true;
    }
    const bool avecTexte = FContenu->GetOptionsAffichageCellule(this, colonne, ALigne, options);
    int32_t fusionnee = propre;
    const auto [premiere, derniere] = options.RowsViewAFusionner;
    if (premiere != derniere) {
      // Only the first row of a merge measures the cell, over the rows it covers.
      if (ALigne != premiere) continue;
      fusionnee = 0;
      for (int32_t ligne = premiere; ligne <= derniere; ++ligne)
        fusionnee += FContenu->GetHauteurLigne(this, ligne);
      decalage = std::max(decalage, fusionnee - propre);
    }
    hauteur = std::max(hauteur, fusionnee);
    // The merge height above counts even for a cell whose text is not measured.
    if (options.AppliquerHauteurLigneDefaut || !avecTexte) continue;
    const String texte = FContenu->GetTexteCellule(this, colonne, ALigne);
    if (texte.empty()) continue;
    const int32_t largeur = LargeurCouverte(colonne, ALigne, options) - options.MargeGauche;
    if (largeur <= 0) continue;
    if (options.FAfficherEnHtml)
      hauteur = std::max(hauteur, procedures.HauteurLigneHtml(grille, largeur, texte));
    else
      textes.push_back({largeur, texte, options.FontStyles});
  }
  if (!textes.empty()) hauteur = std::max(hauteur, procedures.HauteurLigneTextes(grille, textes));
  const int32_t rangee = LigneVersRangee(ALigne);
  // The list is hidden only when a height really changes, so an unchanged row causes no flicker
  // and no relayout.
  if (hauteur - decalage != grille.GetRowHeights(rangee)) {
    if (AMasquer) ListeChoix->SetVisible(false);
    grille.SetRowHeights(rangee, hauteur - decalage);
  }
  if (ouvert) ListeChoix->EndUpdate();
}

// Gives the width a cell's text may use: the whole displayed row for a line merge, the group's
// rectangle for a column merge, else the column alone. A result of 0 makes the height measure skip
// the text.
int32_t TListeSelec::LargeurCouverte(int32_t AColonne, int32_t ALigne,
                                     const TypeOptionsAffichageCellule& AOptions) {
  const TVeskListe& grille = *GetGrille();
  const int32_t trait = grille.GetListLineWidth();
  // Each column counts with the line after it, and the last line is taken off: widths 100 and 50
  // with a line of 1 give 101 + 51 - 1 = 151. Columns outside the grid add nothing.
  const auto largeurDe = [&](const std::vector<int32_t>& AColonnes) {
    int32_t largeur = 0;
    for (int32_t colonne : AColonnes) {
      const int32_t col = GetColonneGrille(colonne);
      if (col >= 0 && col < grille.GetColCount()) largeur += grille.GetColWidths(col) + trait;
    }
    return largeur > 0 ? largeur - trait : 0;
  };
  if (AOptions.FusionLigneEntiere) return largeurDe(FColonnesAffichees);
  if (!AOptions.ColsContenuAFusionner.empty()) {
    // The check column, -1, has no content column to look up and starts from grid column 0.
    TRect rect = GetGrille()->CellRect(std::max(0, GetColonneGrille(AColonne)),
                                       LigneVersRangee(ALigne), false);
    rect.Right = rect.Left + (AColonne < 0 ? GetGrille()->GetColWidths(0) : largeurDe({AColonne}));
    if (EtendreAuGroupe(AOptions.ColsContenuAFusionner, ALigne, ALigne, AColonne, ALigne, rect))
      return rect.Width();
  }
  if (AColonne < 0) return EnModeCoche() ? grille.GetColWidths(0) : 0;
  return largeurDe({AColonne});
}
