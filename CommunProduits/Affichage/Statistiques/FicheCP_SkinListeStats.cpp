/*
 * Assembles the statistics window in two stages: InitialiserFiche lays out the title bar and three
 * empty sheets, then DoCreate fills each sheet with a page that reads the shared source, provided
 * the source offers IDataAccess. Each page is reachable twice, through its own interface reference
 * and through a plain pointer in FPages, the list that the forwarding methods walk. A change of
 * selection goes from Actualiser to the title, then to the pages, which must have computed before
 * AvecDonnees can guide the choice of sheet.
 */
#include "CommunProduits/Affichage/Statistiques/FicheCP_SkinListeStats.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Statistiques/FicheCP_FonctionsStats.h"
#include "CommunProduits/Affichage/Statistiques/FicheCP_GenerationGraphiquePointHisto.h"
#include "CommunProduits/Affichage/Statistiques/FicheCP_GenerationStatistiquesListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Base/Format.h"

namespace {

// Shown until Actualiser finds a cell off (0, 0), and again after Reinitialiser.
constexpr char16_t kTitreSansSelection[] = u"Sélectionner des cellules";

}  // namespace

TFormSkinListeStats::TFormSkinListeStats(TCleComposant ACle, TComponent* AOwner,
                                         IPtr<IDataSourceListe> ASource)
    : TImplemente(ACle, AOwner, CreateNew, u"Graphique", 1), FSource(std::move(ASource)) {}

void TFormSkinListeStats::InitialiserFiche() {
  TImplemente::InitialiserFiche();
  SetResizeable(true);
  SetMaximiser(true);
  KeyPreview = true;
  Position = poDesigned;

  PanelTitre = CreerComposant<TKzPanelTitre>(this);
  PanelTitre->SetName(u"PanelTitre");
  PanelTitre->SetParent(this);
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetBouton(TKzPanelTitre::BoutonAide, true);
  PanelTitre->SetBouton(TKzPanelTitre::BoutonQuitter, true);
  PanelTitre->BoutonStandard(TKzPanelTitre::BoutonQuitter)
      ->SetOnClick(TNotifyEvent(this, &TFormSkinListeStats::BoutonFermerClick));

  PageCtrlStats = CreerComposant<TKzPageControl>(this);
  PageCtrlStats->SetName(u"PageCtrlStats");
  PageCtrlStats->SetParent(this);
  PageCtrlStats->SetAlign(alClient);
  PageCtrlStats->TabHeight = 20;
  TSFunc = AjouterFeuille(u"TSFunc", u"Statistiques numériques");
  TSPie = AjouterFeuille(u"TSPie", u"Statistiques Camembert");
  TSHistoBase = AjouterFeuille(u"TSHistoBase", u"Statistique point / histogramme");
  // A provisional choice: PositionnerFiche chooses again once the pages have computed.
  PageCtrlStats->SetActivePage(TSHistoBase);
}

TTabSheet* TFormSkinListeStats::AjouterFeuille(StringView ANom, StringView ACaption) {
  auto* feuille = CreerComposant<TTabSheet>(this);
  feuille->SetName(ANom);
  feuille->SetCaption(ACaption);
  feuille->SetPageControl(PageCtrlStats);
  return feuille;
}

// The window owns the page while the sheet is its parent control. The pointer added to FPages
// comes from APage, so AvantDestruction has to drop both.
template <class TPage>
void TFormSkinListeStats::AjouterPage(TTabSheet* AFeuille, IPtr<IFicheStats>& APage) {
  auto* page = CreerComposant<TPage>(this, FSource);
  page->SetParent(AFeuille);
  page->SetAlign(alClient);
  page->Show();
  APage = ReferenceVers<IFicheStats>(page);
  FPages.push_back(APage.get());
}

void TFormSkinListeStats::DoCreate() {
  TImplemente::DoCreate();
  // Once the base form has its borders.
  SetClientWidth(699);
  SetClientHeight(376);
  // Without IDataAccess, FCellules stays null and FPages empty: Actualiser then leaves the title
  // as it is, the loops do nothing and AvecDonnees returns false.
  if (const IPtr<IDataAccess> acces = Supports<IDataAccess>(FSource)) {
    // A pointer to the source's own vector, not a copy, so each Actualiser reads the cells as they
    // are at that moment.
    FCellules = &acces->GetCellules();
    AjouterPage<TFormFonctionsStats>(TSFunc, FPageFonctions);
    AjouterPage<TFormGenerationStatistiquesListe>(TSPie, FPageCamembert);
    AjouterPage<TFormGenerationGraphiquePointHisto>(TSHistoBase, FPagePointHisto);
  }
  PanelTitre->SetCaption(kTitreSansSelection);
}

// The plain pointers go before the references they came from, and both before the base class tears
// down, so a call forwarded during that step finds no page.
void TFormSkinListeStats::AvantDestruction() {
  FPages.clear();
  FPageFonctions = nullptr;
  FPageCamembert = nullptr;
  FPagePointHisto = nullptr;
  TImplemente::AvantDestruction();
}

// With cells at (0, 0), (2, 5) and (2, 6), the title runs from the name of (2, 5) to that of (2,
// 6). With no cell, or only cells at (0, 0), the previous title stays, but the pages are still
// updated.
void TFormSkinListeStats::Actualiser() {
  if (FCellules && !FCellules->empty()) {
    const auto premiere = std::find_if(FCellules->begin(), FCellules->end(),
                                       [](const TypeInfosCell& A) {
                                         return A.FCellPos != TPoint{0, 0};
                                       });
    if (premiere != FCellules->end())
      PanelTitre->SetCaption(Format(u"Plage de sélection de %s à %s",
                                    {FSource->GetNomCellule(premiere->FCellPos),
                                     FSource->GetNomCellule(FCellules->back().FCellPos)}));
  }
  MasquerNotice();
  for (IFicheStats* page : FPages) page->Actualiser();
}

void TFormSkinListeStats::Reinitialiser() {
  PanelTitre->SetCaption(kTitreSansSelection);
  for (IFicheStats* page : FPages) page->Reinitialiser();
}

// Handled by the window alone, not passed on to the pages; the next Actualiser takes the notice
// down.
void TFormSkinListeStats::SignalerSelectionEnCours() { AfficherNotice(u"En cours de sélection"); }

bool TFormSkinListeStats::AvecDonnees() {
  return std::any_of(FPages.begin(), FPages.end(),
                     [](IFicheStats* APage) { return APage->AvecDonnees(); });
}

void TFormSkinListeStats::PositionnerFiche() {
  TImplemente::PositionnerFiche();
  // Must come before the AvecDonnees tests, which depend on what the pages have just computed. The
  // null tests cover a source without IDataAccess, which ends on the TSPie sheet.
  Actualiser();
  if (FPagePointHisto && FPagePointHisto->AvecDonnees())
    PageCtrlStats->SetActivePage(TSHistoBase);
  else if (FPageFonctions && FPageFonctions->AvecDonnees())
    PageCtrlStats->SetActivePage(TSFunc);
  else
    PageCtrlStats->SetActivePage(TSPie);
}

void TFormSkinListeStats::BoutonFermerClick(TObject*) { Close(); }
