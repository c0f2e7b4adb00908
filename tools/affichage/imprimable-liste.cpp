/*
 * Prints a list as a table, one block to a row. TailleBlocSuivant asks for a block as wide as the
 * page and one row high, Imprimer fills it with the row FLigne stands on, and Avancer moves FLigne
 * on until EstTermine; Imprimer itself never moves it. Column titles and rows go through the same
 * ImprimerCellules, so their columns line up down the page.
 */
#include "tools/affichage/imprimable-liste.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Impression/BlocImpression.h"
#include "CommunProduits/Affichage/Impression/ConvertisseurUnites.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"

TImprimableListe::TImprimableListe(TRapport& ARapport, TContenuListeImprimee AContenu)
    : TImprimable(ARapport, std::make_unique<TOptionsImprimable>()), FContenu(std::move(AContenu)) {
  // The rows touch, as in the list.
  Options().GouttieresBlocs = TGouttieres(0, 0);
}

int32_t TImprimableListe::GetOffsetColonne(int32_t ACol) const {
  int32_t offset = 0;
  // Adds up widths already converted to pixels, so a column starts exactly where the one before it
  // ends; converting the summed tenths of a millimetre instead could leave a gap from rounding.
  for (int32_t i = 0; i < ACol && i < static_cast<int32_t>(FContenu.Colonnes.size()); ++i)
    offset += GetLargeurColonne(i);
  return offset;
}

int32_t TImprimableListe::GetLargeurColonne(int32_t ACol) const {
  if (ACol < 0 || ACol >= static_cast<int32_t>(FContenu.Colonnes.size())) return 0;
  return ConvertisseurCourant()->Convert10eMillimetresEnPixelsX(FContenu.Colonnes[ACol].LargeurMM);
}

int32_t TImprimableListe::HauteurLigne() const {
  return ConvertisseurCourant()->PicasEnPixelsY(FContenu.TaillePolice * 1.5);
}

void TImprimableListe::PreparerPolice(TCanvas& ACanvas, bool AGras) const {
  TFont& police = *ACanvas.GetFont();
  police.SetName(FContenu.Police);
  // A negative height asks for the height of the characters without the internal leading.
  police.SetHeight(-ConvertisseurCourant()->PicasEnPixelsY(FContenu.TaillePolice));
  police.SetStyle(AGras ? fsBold : 0);
  police.SetColor(clBlack);
}

TSize TImprimableListe::TailleBlocSuivant(bool ANouvellePage, bool AEnRenvois,
                                          TypeOptionsBloc& AOptions) {
  (void)ANouvellePage;
  (void)AEnRenvois;
  AOptions = 0;
  return {Rapport().GetTaillePage().cx, HauteurLigne()};
}

void TImprimableListe::ImprimerCellules(TBlocImpression& ABloc, const TRect& ALigne,
                                        const std::function<String(int32_t)>& ATexte) const {
  TCanvas* canvas = ABloc.GetCanvas();
  canvas->GetPen()->SetColor(clGray);
  canvas->GetBrush()->SetStyle(bsClear);
  for (int32_t colonne = 0; colonne < static_cast<int32_t>(FContenu.Colonnes.size()); ++colonne) {
    const int32_t gauche = ALigne.Left + GetOffsetColonne(colonne);
    // With a right edge at 1000, a column from 900 to 1100 is cut at 1000, and the next, starting
    // at 1100, ends the loop, as those after it start no further left.
    if (gauche >= ALigne.Right) break;
    const TRect cellule{gauche, ALigne.Top,
                        std::min(ALigne.Right, gauche + GetLargeurColonne(colonne)), ALigne.Bottom};
    TDessinImp::EncadrerRect(canvas, cellule, Trait(impTraitCadre));
    TRect texte = cellule;
    texte.Left += HauteurLigne() / 4;
    EcrireTexte(canvas, texte, ATexte(colonne), ahGauche, avCentre, true, u".");
  }
}

void TImprimableListe::ImprimerEntete(TBlocImpression& ABloc, TPoint& AOrigine, TSize& ATaille) {
  TCanvas* canvas = ABloc.GetCanvas();
  const int32_t hauteur = HauteurLigne();
  if (!FContenu.Titre.empty()) {
    PreparerPolice(*canvas, true);
    // A height of -20 becomes -30: half as large again, the sign kept.
    canvas->GetFont()->SetHeight(canvas->GetFont()->GetHeight() * 3 / 2);
    const TRect bande{AOrigine.X, AOrigine.Y, AOrigine.X + ATaille.cx, AOrigine.Y + 2 * hauteur};
    EcrireTexte(canvas, bande, FContenu.Titre, ahGauche, avCentre, true, u".");
    // Origin and remaining height move by the same amount, which leaves the area below to the
    // rows: at 20 pixels a row, the title takes 40 and the column titles 20 more.
    AOrigine.Y += 2 * hauteur;
    ATaille.cy -= 2 * hauteur;
  }
  // Sets the height anew, as the title's enlarged font is still on the canvas.
  PreparerPolice(*canvas, true);
  ImprimerCellules(ABloc, {AOrigine.X, AOrigine.Y, AOrigine.X + ATaille.cx, AOrigine.Y + hauteur},
                   [this](int32_t AColonne) { return FContenu.Colonnes[AColonne].Titre; });
  AOrigine.Y += hauteur;
  ATaille.cy -= hauteur;
}

bool TImprimableListe::Imprimer(TBlocImpression& ABloc, bool ANouvellePage) {
  (void)ANouvellePage;
  ABloc.SetHauteurCellule(HauteurLigne());
  PreparerPolice(*ABloc.GetCanvas(), false);
  ImprimerCellules(ABloc, ABloc.GetLignes(ABloc.GetNumLigneRef(), 1),
                   [this](int32_t AColonne) { return FContenu.Texte(FLigne, AColonne); });
  ABloc.AvancerLigneRef(1, true);
  return true;
}

void TImprimableListe::NomDocument(int32_t ANumeroPage, String& ANom) {
  (void)ANumeroPage;
  ANom = FContenu.Titre;
}
