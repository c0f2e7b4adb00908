#include "tests/Support/Impression/ImprimablesEssai.h"

#include <algorithm>

#include "CommunProduits/Affichage/Impression/BlocImpression.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/ReservationRectsNumeroPage.h"
#include "CommunProduits/Base/Format.h"

bool TSourceEssai::EstCompatibleCible(TypeCibleRapport ATypeCible,
                                      std::vector<TypeRefusDestinataire>& ARefus) {
  if (std::find(CiblesRefusees.begin(), CiblesRefusees.end(), ATypeCible) == CiblesRefusees.end())
    return true;
  TypeRefusDestinataire refus;
  refus.FChaineRefus = u"Sortie refusée pour " + Nom;
  ARefus.push_back(refus);
  return false;
}

IPtr<TSourceImprimable> CreerSourceEssai(StringView ANom,
                                         std::vector<TypeCibleRapport> ACiblesRefusees) {
  return CreerReference<TSourceImprimable, TSourceEssai>(ANom, std::move(ACiblesRefusees));
}

int32_t TModelePiedEssai::Hauteur(TCanvas* ACanvas, int32_t ALargeur) {
  (void)ACanvas;
  (void)ALargeur;
  return FHauteur;
}

void TModelePiedEssai::Dessiner(TCanvas* ACanvas, const TRect& ARect) {
  ACanvas->GetBrush()->SetStyle(bsClear);
  ACanvas->Rectangle(ARect);
  ACanvas->TextOut(ARect.Left + 10, ARect.Top + 10,
                   Format(u"Modèle de pied %d", {static_cast<int32_t>(FIdentifiant)}));
}

TImprimableTexteEssai::TImprimableTexteEssai(TRapport& ARapport,
                                             TParametresImprimableEssai AParametres)
    : TImprimable(ARapport, std::make_unique<TOptionsImprimable>()),
      FParametres(std::move(AParametres)) {
  Options().GouttieresBlocs = TGouttieres(0, 0);
}

int32_t TImprimableTexteEssai::LignesDuBloc() const {
  return std::clamp(FParametres.NombreLignes - FLigne, 0, FParametres.LignesParBloc);
}

String TImprimableTexteEssai::NomSource() {
  String nom;
  NomDocument(0, nom);
  return nom;
}

TSize TImprimableTexteEssai::TailleBlocSuivant(bool ANouvellePage, bool AEnRenvois,
                                               TypeOptionsBloc& AOptions) {
  (void)ANouvellePage;
  (void)AEnRenvois;
  AOptions = FParametres.OptionsBloc;
  const int32_t largeur =
      FParametres.LargeurBloc > 0 ? FParametres.LargeurBloc : Rapport().GetTaillePage().cx;
  return {largeur, FParametres.LignesParBloc * FParametres.HauteurLigne};
}

void TImprimableTexteEssai::PreparerImpression(TSourceImprimable* ASource) {
  TImprimable::PreparerImpression(ASource);
  if (auto* source = dynamic_cast<TSourceEssai*>(ASource);
      source && !source->MessageAbandon.empty())
    throw EAbortImpressionSource(source->MessageAbandon);
}

void TImprimableTexteEssai::ImprimerEntete(TBlocImpression& ABloc, TPoint& AOrigine,
                                           TSize& ATaille) {
  if (FParametres.HauteurEntete <= 0) return;
  const TRect bande{AOrigine.X, AOrigine.Y, AOrigine.X + ATaille.cx,
                    AOrigine.Y + FParametres.HauteurEntete};
  TCanvas* canvas = ABloc.GetCanvas();
  canvas->GetFont()->SetHeight(FParametres.HauteurEntete / 2);
  EcrireTexte(canvas, bande, NomSource(), ahGauche, avCentre, true, u".");
  Rapport().ReservationRectsNumeroPage().AjouterPage(
      Rapport().GetNumeroDernierePage(),
      {bande.Right - ATaille.cx / 3, bande.Top, bande.Right, bande.Bottom});
  AOrigine.Y += FParametres.HauteurEntete;
  ATaille.cy -= FParametres.HauteurEntete;
}

void TImprimableTexteEssai::ChargerModeles() {
  if (Options().IdentModelePied == 1 && FParametres.HauteurModelePied > 0)
    FModelePied =
        CreerReference<IModeleImpression, TModelePiedEssai>(1u, FParametres.HauteurModelePied);
}

void TImprimableTexteEssai::Reinitialiser() {
  FLigne = 0;
  FNumeroBloc = 0;
}

bool TImprimableTexteEssai::Imprimer(TBlocImpression& ABloc, bool ANouvellePage) {
  (void)ANouvellePage;
  const int32_t lignes = LignesDuBloc();
  const bool vide = FParametres.BlocsVides.contains(FNumeroBloc);
  if (FParametres.Trace) {
    const TRect& rect = ABloc.GetRect();
    const String lignesTracees =
        vide ? String(u"vide") : Format(u"%d-%d", {FLigne + 1, FLigne + lignes});
    FParametres.Trace->push_back(EnUtf8(
        Format(u"p%d %d,%d %dx%d %s", {Rapport().GetNumeroDernierePage(), rect.Left, rect.Top,
                                       rect.Width(), rect.Height(), lignesTracees})));
  }
  if (vide) return false;
  if (FParametres.Progresser) Rapport().Progresser(1);
  TCanvas* canvas = ABloc.GetCanvas();
  canvas->GetFont()->SetHeight(FParametres.HauteurLigne * 2 / 3);
  ABloc.SetHauteurCellule(FParametres.HauteurLigne);
  const String nom = NomSource();
  for (int32_t i = 0; i < lignes; ++i) {
    EcrireTexte(canvas, ABloc.GetLignes(ABloc.GetNumLigneRef(), 1),
                Format(u"%s ligne %d", {nom, FLigne + i + 1}), ahGauche, avCentre, true, u".");
    ABloc.AvancerLigneRef(1, true);
  }
  return true;
}

void TImprimableTexteEssai::Avancer() {
  FLigne += LignesDuBloc();
  ++FNumeroBloc;
}

void TImprimableTexteEssai::NomDocument(int32_t ANumeroPage, String& ANom) {
  (void)ANumeroPage;
  TypeDestinataireImpressionCourrier destinataire;
  if (IPtr<ISourceImprimableCourrier> courrier =
          Supports<ISourceImprimableCourrier>(GetSourceImprimable())) {
    courrier->GetDestinataire(destinataire);
    ANom = destinataire.FNom;
  } else {
    ANom = FParametres.Nom;
  }
}

TPrinterOrientation TImprimableTexteEssai::Orientation() {
  return FParametres.Orientation.value_or(TImprimable::Orientation());
}

TImprimableTexteEssai& CreerImprimableEssai(TRapport& ARapport,
                                            TParametresImprimableEssai AParametres) {
  return *Creer<TImprimableTexteEssai>(ARapport, std::move(AParametres));
}
