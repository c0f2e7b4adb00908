// The selection frame's text search: the list's type-ahead answered by the content, or by the
// frame over the content's search texts (declared in KzListeSelec.h).
#include <algorithm>
#include <functional>

#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

// Answers the list's type-ahead with a matching line, or -1 when there is nothing to search. The
// content is asked first; if it answers -2, the frame scans the lines itself, comparing the
// content's search texts for one column. In check mode the content is also told which line was
// found.
void TListeSelec::ListeChoixSurParseur(TObject*, const String& ATexte, int32_t& AResultat) {
  AResultat = -1;
  if (!FContenu || FOptions.Contient(cSelecSansParseur) || FNombreLignes == 0 || ATexte.empty())
    return;
  int32_t ligne = FContenu->RechercherTexte(this, ATexte);
  if (ligne == -2) {
    int32_t colonne = FRechercheColonne;
    // The column searched is the one set for searching, else the first sort column, else the first
    // displayed one.
    if (colonne < 0) colonne = FColonneTri1 >= 0 ? FColonneTri1 : -1;
    if (colonne < 0 && !FColonnesAffichees.empty()) colonne = FColonnesAffichees.front();
    ligne = RechercherLigne(
        ATexte, FRechercheExacte, FRechercheDebut, colonne,
        [this](int32_t ALigne) { return FContenu->EstLigneCandidateRecherche(this, ALigne); });
  }
  if (ligne < 0) {
    AResultat = ligne;
  } else if (!EnModeCoche()) {
    AResultat = ligne + 1;
  } else {
    FContenu->SurLigneTrouvee(this, ligne);
    AResultat = ligne;
  }
}

// An exact search stops at the first candidate whose comparison gives zero or less, which suits
// lines sorted on that column, and falls back on the last candidate. Otherwise the line's text
// must begin with ATexte, case ignored, and -1 means no match.
int32_t TListeSelec::RechercherLigne(const String& ATexte, bool AExacte, int32_t ADebut,
                                     int32_t AColonne,
                                     const std::function<bool(int32_t)>& AFiltre) {
  int32_t derniere = -1;
  for (int32_t ligne = std::max(0, ADebut); ligne < FNombreLignes; ++ligne) {
    if (AFiltre && !AFiltre(ligne)) continue;
    derniere = ligne;
    const String texte = FContenu->GetTexteRecherche(this, AColonne, ligne);
    int comparaison = 0;
    if (AExacte) {
      ComparerChainesSansCasse(ATexte, texte, comparaison);
      if (comparaison <= 0) return ligne;
    } else {
      // A text shorter than ATexte is compared whole, since the cut starts at 0 and cannot go past
      // its end.
      ComparerChainesSansCasse(ATexte, StringView(texte).substr(0, ATexte.size()), comparaison);
      if (comparaison == 0) return ligne;
    }
  }
  return AExacte ? derniere : -1;
}
