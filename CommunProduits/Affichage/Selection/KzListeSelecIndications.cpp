// The selection frame's cell and title hints: the content's text, shown when the cell does not
// hold it or when the content forces it (declared in KzListeSelec.h).
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

namespace {

// An HTML text is wider than ALargeur when, laid out in it, it takes more height than on one
// unbounded line: the HTML engine's own measure.
bool HtmlPlusLargeQue(TVeskListe& AGrille, StringView AHtml, int32_t ALargeur) {
  TProceduresPeinture& procedures = AGrille.GetProceduresPeinture();
  int32_t hauteur = 0;
  if (!procedures.MesurerHauteurHtml(AGrille, ALargeur, AHtml, hauteur)) return true;
  return hauteur > procedures.HauteurLigneHtml(AGrille, 65535, AHtml);
}

}  // namespace

void TListeSelec::ListeChoixSurAccederHint(TObject*, int32_t ACol, int32_t ARow, const String&,
                                           int32_t& ALargeurSup, String& AResultat) {
  AResultat.clear();
  if (!FContenu) return;
  const int32_t ligne = ARow - 1;
  const int32_t index = GetIndexAffiche(ACol - 1);
  if (index < -1 || index >= static_cast<int32_t>(FColonnesAffichees.size())) return;
  const int32_t colonne = index < 0 ? -1 : FColonnesAffichees[static_cast<size_t>(index)];
  bool forcer = false;
  String texte = FContenu->GetHintCellule(this, colonne, ligne, forcer);
  if (texte.empty()) return;
  TVeskListe& grille = *GetGrille();
  const int32_t largeurColonne = grille.GetColWidths(ACol - 1);
  int32_t couverte = largeurColonne;
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(&grille, ligne, false);
  if (FContenu->GetOptionsAffichageCellule(this, colonne, ligne, options)) {
    couverte = LargeurCouverte(colonne, ligne, options);
    ALargeurSup = couverte - largeurColonne;
  }
  if (options.FAfficherEnHtml) {
    if (!forcer && !HtmlPlusLargeQue(grille, texte, couverte)) return;
    AResultat = MarquerTexteHtml(texte, 0);
    return;
  }
  if (!forcer) {
    TCanvas& canevas = *ListeChoix->GetCanvasDessin();
    const TRect mesure = CalculerRectTexte(canevas, 0, 0, 0, texte, txaLeft, 0, dtoSingleLine);
    if (mesure.Width() < couverte) return;
  }
  AResultat = texte;
}

void TListeSelec::ListeChoixSurForcerHint(TObject*, int32_t ALigne, const String& ANom,
                                          bool& AResultat) {
  if (!FContenu) return;
  const int32_t position = ListeChoix->GetRangOrdreColonneParNom(ANom) - (EnModeCoche() ? 1 : 0);
  int32_t colonne = -1;
  if (position >= 1) {
    if (position - 1 >= static_cast<int32_t>(FColonnes.size())) return;
    colonne = FColonnes[static_cast<size_t>(position - 1)];
  } else if (position < 0) {
    return;
  }
  bool forcer = false;
  FContenu->GetHintCellule(this, colonne, ALigne - 1, forcer);
  AResultat = forcer;
}
