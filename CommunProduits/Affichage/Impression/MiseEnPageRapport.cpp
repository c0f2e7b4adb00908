#include "CommunProduits/Affichage/Impression/Rapport.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Impression/BlocImpression.h"
#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Impression/RepartiteurBloc.h"

void TRapport::CalculerMiseEnPage() {
  const TConvertisseurUnitesImp& convertisseur = *ConvertisseurCourant();
  TMargesHautEtBas& entetePied = FOptions->TaillesEnteteEtPied;
  entetePied.SetEnPixels(1, FOptions->EnTetePagePresente()
                                ? FOptions->PoliceEntete.TailleSouhaiteeEnPixels()
                                : 0);
  entetePied.SetEnPixels(3, FOptions->PolicePied.TailleSouhaiteeEnPixels());
  const int32_t hauteurEntete = entetePied.EnPixels(1);
  const int32_t hauteurPied = entetePied.EnPixels(3);

  TSize papier;
  FCibleCourante->TaillePapierPixels(papier);
  FTaillePapier = {static_cast<int32_t>(std::floor(convertisseur.PixelsEn10eMillimetresX(papier.cx))),
                   static_cast<int32_t>(std::floor(convertisseur.PixelsEn10eMillimetresY(papier.cy)))};

  const TSize grille =
      FRepartiteurBloc->RepartirBlocs(FOptions->NbRepetitionsPourMassicotage, FOptions->Orientation);
  const TSize cellule{papier.cx / grille.cx, papier.cy / grille.cy};
  const TMarges& marges = FOptions->MargesPage;
  const int32_t gauche = marges.GaucheEnPixels() / grille.cx;
  const int32_t droite = marges.DroiteEnPixels() / grille.cx;
  const int32_t haut = marges.HautEnPixels() / grille.cy;
  const int32_t bas = marges.BasEnPixels() / grille.cy;
  const TMarges& nonImprimable = FCibleCourante->Options().MargesNonImprimable;
  int32_t bordDroit = cellule.cx - std::max(droite, nonImprimable.DroiteEnPixels());
  int32_t bordBas = cellule.cy - std::max(bas, nonImprimable.BasEnPixels());

  if (FCibleCourante->AvecCadreMaileva()) {
    // The paper's corner is the canvas's origin.
    FOriginePage = {std::max({gauche, nonImprimable.GaucheEnPixels(), 0}),
                    std::max({haut, nonImprimable.HautEnPixels(), 0})};
    FTaillePage = {bordDroit - FOriginePage.X, bordBas - FOriginePage.Y};
  } else {
    // The printable area's corner is the canvas's origin.
    FOriginePage = {std::max(0, gauche - nonImprimable.GaucheEnPixels()),
                    std::max(0, haut - nonImprimable.HautEnPixels())};
    bordDroit -= FOriginePage.X + nonImprimable.GaucheEnPixels();
    bordBas -= FOriginePage.Y + nonImprimable.HautEnPixels();
    FTaillePage = {std::min(FTaillePage.cx, bordDroit), std::min(FTaillePage.cy, bordBas)};
  }

  FCanvasTampon.reset();
  FMetafileTampon.reset();
  TCanvas* canvas = GetCanevasCourant();
  const int32_t hauteurMin = FOptions->PolicePied.TailleMinEnPixels();
  if (canvas) canvas->GetFont()->SetHeight(hauteurMin > 0 ? hauteurMin : convertisseur.PicasEnPixelsY(1));
  FHauteurPiedDePagePersonnalise =
      FImprimableCourant ? FImprimableCourant->HauteurPiedPersonnalise(
                               canvas, FOriginePage.X + FTaillePage.cx)
                         : 0;
  int32_t hauteurLignes = FHauteurPiedDePagePersonnalise + FOptions->MargePiedPage.EnPixels(1);
  if (FOptions->AvecPied)
    hauteurLignes += FOptions->PolicePied.TailleSouhaiteeEnPixels() * FOptions->Pied.GetCount();
  FHauteurReelPiedPage = std::max(hauteurPied, hauteurLignes);

  FOriginePage.Y += hauteurEntete;
  FTaillePage.cy -= hauteurEntete + FHauteurReelPiedPage;
  FOriginePourNouvellePage = FOriginePage;
  FTaillePourNouvellePage = FTaillePage;
  ReinitialiserPositionLibre();
}

void TRapport::NouvellePage(bool APremierePage) {
  FPremierePage = APremierePage;
  bool orientationChangee = false;
  if (FImprimableCourant) {
    if (!FListePages.empty() && !FImprimableCourant->EnDebut()) TerminerPage();
    const TPrinterOrientation orientation = FImprimableCourant->Orientation();
    orientationChangee = orientation != FOptions->Orientation;
    FOptions->Orientation = orientation;
    FCibleCourante->AppliquerOrientation(orientation);
  }
  std::unique_ptr<TMetafile> page;
  std::unique_ptr<TMetafileCanvas> canvas;
  FCibleCourante->CreerPage(page, canvas);
  FListePages.push_back(std::move(page));
  FListeCanevasPages.push_back(std::move(canvas));
  FDernierePagePosBlocLibre = FPosBlocLibre;
  FDernierePagePosLigneLibreY = FPosLigneLibreY;
  if (orientationChangee || (FImprimableCourant && FImprimableCourant->EnDebut()))
    CalculerMiseEnPage();
  if (GetNumeroDernierePage() > 1) DemarrerPage();
}

void TRapport::DemarrerPage() {
  if (FOptions->NbRepetitionsPourMassicotage > 1)
    FCibleCourante->CreerPage(FMetafileTampon, FCanvasTampon);
  FOriginePage = FOriginePourNouvellePage;
  FTaillePage = FTaillePourNouvellePage;
  ReinitialiserPositionLibre();
  if (!FImprimableCourant) return;
  TBlocImpression* bloc = GetBloc(nullptr, FTaillePage, false);
  if (!bloc) return;
  FImprimableCourant->PreparerModeles();
  FImprimableCourant->PreparerEntete();
  FImprimableCourant->ImprimerEntete(*bloc, FOriginePage, FTaillePage);
  ReleaseBloc(bloc, false);
  ReinitialiserPositionLibre();
}

void TRapport::NouvellePageBlanche() {
  if (!FListePages.empty()) TerminerPage();
  std::unique_ptr<TMetafile> page;
  std::unique_ptr<TMetafileCanvas> canvas;
  FCibleCourante->CreerPage(page, canvas);
  FListePages.push_back(std::move(page));
  FListeCanevasPages.push_back(std::move(canvas));
}

void TRapport::AnnulerDernierePage() {
  if (!FListeCanevasPages.empty()) FListeCanevasPages.pop_back();
  if (!FListePages.empty()) FListePages.pop_back();
  if (FDernierePagePosLigneLibreY == -1) return;
  FPosBlocLibre = FDernierePagePosBlocLibre;
  FPosLigneLibreY = FDernierePagePosLigneLibreY;
}

void TRapport::LibererCanevas(bool AGarderPages) {
  // A canvas records into its page: it goes first.
  FListeCanevasPages.clear();
  if (!AGarderPages) FListePages.clear();
}

void TRapport::TerminerPage() { FCibleCourante->EnregistrerPage(GetNumeroDernierePage()); }

void TRapport::NumeroterPages() {}

void TRapport::ReporterTampon() {}
