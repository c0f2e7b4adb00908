// The print-settings panel's properties that show, hide and stack its controls, and the height
// it needs.

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/ListeParametrable.h"
#include "CommunProduits/Affichage/Selection/KzSkinImprimanteListeDesign.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"

namespace {

// Height a control takes up in a stack. Margins count when AlignWithMargins is on: a height of 20
// with margins of 3 above and 3 below gives 26, or 20 with the flag off.
int32_t HauteurPleine(const TControl& AControle) {
  int32_t hauteur = AControle.GetHeight();
  if (AControle.GetAlignWithMargins())
    hauteur += AControle.GetMargins().Top + AControle.GetMargins().Bottom;
  return hauteur;
}

// A hidden control takes no room, margins included, so GetHauteurIdeale can add up groups without
// testing them first.
int32_t HauteurPleineSiVisible(const TControl& AControle) {
  return AControle.GetVisible() ? HauteurPleine(AControle) : 0;
}

// A spacer the owner opens by giving it a height.
void DimensionnerEspaceur(TKzSkinPanel& APanel, int32_t AHauteur) {
  APanel.SetHeight(AHauteur);
  // The margins follow the height: a spacer set back to 0 also gives up its margins, and
  // HauteurPleine then counts 0 for it.
  APanel.SetAlignWithMargins(AHauteur != 0);
}

// A spacer below the tabs or the list: as high as its content, hidden while that is nothing.
void AjusterEspaceurBas(TKzSkinPanel& APanel) {
  const int32_t hauteur = CalculerTailleMinimaleConteneur(&APanel, true).Y;
  APanel.SetHeight(hauteur);
  APanel.SetVisible(hauteur != 0);
}

}  // namespace

// --- Choices of the layout tab

void TKzSkinImprimanteListeDesign::MettreAJourCadreMMP() {
  // Reads the stored choices, so the setters must update their field before calling this. The
  // frame stays as long as one of its three groups is wanted.
  CadreMMP->SetVisible(FAvecChoixOrientation || FAvecChoixMarges || FAvecChoixPolice);
}

void TKzSkinImprimanteListeDesign::SetAvecChoixOrientation(bool AValeur) {
  if (AValeur == FAvecChoixOrientation) return;
  FAvecChoixOrientation = AValeur;
  GBOrientation->SetVisible(AValeur);
  MettreAJourCadreMMP();
}

void TKzSkinImprimanteListeDesign::SetAvecChoixMarges(bool AValeur) {
  if (AValeur == FAvecChoixMarges) return;
  FAvecChoixMarges = AValeur;
  GBMarges->SetVisible(AValeur);
  MettreAJourCadreMMP();
}

void TKzSkinImprimanteListeDesign::SetAvecChoixPolice(bool AValeur) {
  FAvecChoixPolice = AValeur;
  GBPolice->SetVisible(AValeur);
  MettreAJourCadreMMP();
  if (!AValeur) {
    // Without the font group, the orientation group loses its left margin. The margins are read,
    // changed and written back whole so that the other three sides keep their values.
    TMargins marges = GBOrientation->GetMargins();
    marges.Left = 0;
    GBOrientation->SetMargins(marges);
  }
}

void TKzSkinImprimanteListeDesign::SetTailleFontMin(int32_t ATaille) {
  // Out-of-range sizes are ignored; accepted ones are capped at the current maximum, so the
  // minimum cannot pass it. With a maximum of 12, asking for 20 gives 12. To move both bounds up,
  // set the maximum first.
  if (ATaille >= 1 && ATaille <= 39) FTailleFontMin = std::min(ATaille, FTailleFontMax);
}

void TKzSkinImprimanteListeDesign::SetTailleFontMax(int32_t ATaille) {
  // Mirror of the minimum: with a minimum of 8, asking for 5 gives 8. To move both bounds down,
  // set the minimum first.
  if (ATaille >= 1 && ATaille <= 39) FTailleFontMax = std::max(ATaille, FTailleFontMin);
}

// --- Groups shown or hidden

void TKzSkinImprimanteListeDesign::SetAvecChoixDonnees(bool AValeur) {
  // Stored before the early return, so the property holds the requested value even when the group
  // already has that visibility.
  FAvecChoixDonnees = AValeur;
  if (GBRessAImprimer->GetVisible() == AValeur) return;
  GBRessAImprimer->SetVisible(AValeur);
  Arranger();
}

bool TKzSkinImprimanteListeDesign::GetAvecChoixCible() const {
  // No field backs this choice: the group's own visibility is the state, and the setter compares
  // against it. The page information rows and the tabs work the same way.
  return GBSortieImpression->GetVisible();
}

void TKzSkinImprimanteListeDesign::SetAvecChoixCible(bool AValeur) {
  if (AValeur == GetAvecChoixCible()) return;
  GBSortieImpression->SetVisible(AValeur);
  Arranger();
}

bool TKzSkinImprimanteListeDesign::GetAvecChoixInfosPageEntete() const {
  return PanelEntete->GetVisible();
}

void TKzSkinImprimanteListeDesign::SetAvecChoixInfosPageEntete(bool AValeur) {
  if (AValeur == GetAvecChoixInfosPageEntete()) return;
  PanelEntete->SetVisible(AValeur);
  // Arranger first settles whether the title group still has a visible row, and its height;
  // ArrangerTitrePage then puts the rows and their fields back in order.
  Arranger();
  ArrangerTitrePage();
}

bool TKzSkinImprimanteListeDesign::GetAvecChoixInfosPageTitreDePage() const {
  return PanelTitrePage->GetVisible();
}

void TKzSkinImprimanteListeDesign::SetAvecChoixInfosPageTitreDePage(bool AValeur) {
  if (AValeur == GetAvecChoixInfosPageTitreDePage()) return;
  PanelTitrePage->SetVisible(AValeur);
  Arranger();
  ArrangerTitrePage();
}

bool TKzSkinImprimanteListeDesign::GetAvecChoixInfosPagePiedDePage() const {
  return PanelPiedDePage->GetVisible();
}

void TKzSkinImprimanteListeDesign::SetAvecChoixInfosPagePiedDePage(bool AValeur) {
  if (AValeur == GetAvecChoixInfosPagePiedDePage()) return;
  PanelPiedDePage->SetVisible(AValeur);
  Arranger();
  ArrangerTitrePage();
}

bool TKzSkinImprimanteListeDesign::GetAvecOnglets() const { return PageControle->GetVisible(); }

void TKzSkinImprimanteListeDesign::SetAvecOnglets(bool AValeur) {
  if (AValeur == GetAvecOnglets()) return;
  PageControle->SetVisible(AValeur);
  Arranger();
}

void TKzSkinImprimanteListeDesign::SetBoutonsVisible(TypeBoutons ABoutons) {
  if (ABoutons == FBoutonsVisible) return;
  FBoutonsVisible = ABoutons;
  BoutonQuitter->SetVisible(ABoutons.Contient(BoutonFermer));
  BoutonPreview->SetVisible(ABoutons.Contient(BoutonApercu));
  BoutonPrint->SetVisible(ABoutons.Contient(BoutonImprimer));
  // The enumerator needs its qualified name here: inside the class, the plain name finds the
  // button field BoutonFormatImpression, which hides it.
  BoutonFormatImpression->SetVisible(
      ABoutons.Contient(TypeBoutonImpressionListe::BoutonFormatImpression));
  // With no button left the whole band goes, margins included, and the restacking below closes the
  // gap.
  PanelBoutons->SetVisible(!ABoutons.EstVide());
  PanelBoutons->SetAlignWithMargins(!ABoutons.EstVide());
  Arranger();
}

// --- Choices of the output group

void TKzSkinImprimanteListeDesign::SetAffichageUnDocumentParRessource(bool AValeur) {
  FAffichageUnDocumentParRessource = AValeur;
  CBUnDocumentParRessource->SetVisible(AValeur);
}

void TKzSkinImprimanteListeDesign::SetAffichagePDFUnDocumentParRessource(bool AValeur) {
  FAffichagePDFUnDocumentParRessource = AValeur;
  PDFPanelDocParRess->SetVisible(AValeur);
  PDFCBUnDocumentParRessource->SetVisible(AValeur);
}

void TKzSkinImprimanteListeDesign::SetAffichageEmailApercuDansLeCorpsDuMail(bool AValeur) {
  FAffichageEmailApercuDansLeCorpsDuMail = AValeur;
  EmailCBApercu->SetVisible(AValeur);
  EmailCBAjusterDansEditeur->SetVisible(AValeur);
}

void TKzSkinImprimanteListeDesign::SetAffichageAdapterLisibiliteNoirEtBlanc(bool AValeur) {
  FAffichageAdapterLisibiliteNoirEtBlanc = AValeur;
  AdapterLisibiliteNoirEtBlanc->SetVisible(AValeur);
  // Showing the box does not by itself enable it: it stays greyed until black and white printing
  // is checked.
  AdapterLisibiliteNoirEtBlanc->SetEnabled(AValeur && ImpressionNoirEtBlanc->GetChecked());
}

// --- Tabs and details

void TKzSkinImprimanteListeDesign::SetContenu_Affichage(bool AValeur) {
  FContenu_Affichage = AValeur;
  GBContenu->SetVisible(AValeur);
  // A tab hidden here also drops out of GetHauteurIdeale, which skips pages whose tab is not
  // visible.
  TabContenu->SetTabVisible(AValeur);
}

void TKzSkinImprimanteListeDesign::SetOptions_Affichage(bool AValeur) {
  FOptions_Affichage = AValeur;
  TabOptions->SetTabVisible(AValeur);
}

void TKzSkinImprimanteListeDesign::SetOptions2_Affichage(bool AValeur) {
  FOptions2_Affichage = AValeur;
  TabAutresOptions->SetTabVisible(AValeur);
}

void TKzSkinImprimanteListeDesign::SetB_DetailRessources(bool AValeur) {
  if (AValeur == FB_DetailRessources) return;
  FB_DetailRessources = AValeur;
  PanelDetailRessAImprimer->SetVisible(AValeur);
  // Hiding the panel is enough to hide the details; the labels need placing when it is shown.
  if (!AValeur) return;
  LabelTitreDetailRessources->SetVisible(true);
  LabelDetailRessources->SetVisible(true);
  LabelTitreDetailRessources->SetLeft(0);
  // The detail text starts where its title ends: a title 80 wide at 0 puts it at 80. The title's
  // width is read at this moment, so its caption must be set beforehand.
  LabelDetailRessources->SetLeft(LabelTitreDetailRessources->GetLeft() +
                                 LabelTitreDetailRessources->GetWidth());
}

// --- Spacers

int32_t TKzSkinImprimanteListeDesign::GetHauteurPanelSurChoixDonnees() const {
  return PanelSurChoixDonnees->GetHeight();
}

void TKzSkinImprimanteListeDesign::SetHauteurPanelSurChoixDonnees(int32_t AHauteur) {
  DimensionnerEspaceur(*PanelSurChoixDonnees, AHauteur);
}

int32_t TKzSkinImprimanteListeDesign::GetHauteurPanelSousChoixDonnees() const {
  return PanelSousChoixDonnees->GetHeight();
}

void TKzSkinImprimanteListeDesign::SetHauteurPanelSousChoixDonnees(int32_t AHauteur) {
  DimensionnerEspaceur(*PanelSousChoixDonnees, AHauteur);
}

int32_t TKzSkinImprimanteListeDesign::GetHauteurPanelSousChoixCible() const {
  return PanelSousChoixCible->GetHeight();
}

void TKzSkinImprimanteListeDesign::SetHauteurPanelSousChoixCible(int32_t AHauteur) {
  DimensionnerEspaceur(*PanelSousChoixCible, AHauteur);
}

int32_t TKzSkinImprimanteListeDesign::GetHauteurPanelSousOnglet() const {
  return PanelSousOnglet->GetHeight();
}

void TKzSkinImprimanteListeDesign::SetHauteurPanelSousOnglet(int32_t) {}

// --- Layout

void TKzSkinImprimanteListeDesign::SetListeParametrable(TKzSkinListeParametrable* AListe) {
  // The panel stops watching the previous list before taking the new one. Passing null just
  // forgets the list.
  if (FListeParametrable) FListeParametrable->RemoveFreeNotification(this);
  FListeParametrable = AListe;
  if (!AListe) return;
  // Asks to be told when the list is destroyed, since the owner may free it before the panel and
  // FListeParametrable would then dangle.
  AListe->FreeNotification(this);
  AListe->SetParent(this);
  PlacerListeParametrable();
}

void TKzSkinImprimanteListeDesign::PlacerListeParametrable() {
  // A hidden list is left as it is; once it is shown, this has to be called again to place it.
  if (!FListeParametrable || !FListeParametrable->GetVisible()) return;
  FListeParametrable->SetAlign(alBottom);
  // Its bounds set again recompute its printed zone from its width.
  FListeParametrable->SetBounds(FListeParametrable->GetLeft(), FListeParametrable->GetTop(),
                                FListeParametrable->GetWidth(), FListeParametrable->GetHeight());
}

// Restores the layout after a change of visibility: printer row, title group, heights measured
// from content, then the stacking, which relies on those heights.
void TKzSkinImprimanteListeDesign::Arranger() {
  // The printer button sits against the right edge and the label takes what lies before it. With a
  // client width of 300, a button of 24 and a right margin of 4, the button starts at 272; a label
  // at 60 gets 212.
  BoutonImprimante->SetLeft(PanelImprimante->GetClientWidth() - BoutonImprimante->GetWidth() -
                            BoutonImprimante->GetMargins().Right);
  // Automatic sizing must be off, or the caption would decide the width again. The floor of 0
  // covers a panel too narrow for both.
  LabelImp2->SetAutoSize(false);
  LabelImp2->SetWidth(std::max(0, BoutonImprimante->GetLeft() - LabelImp2->GetLeft()));
  GBTitrePage->SetVisible(PanelEntete->GetVisible() || PanelTitrePage->GetVisible() ||
                          PanelPiedDePage->GetVisible());
  // Content is measured once the window handle exists. Before that the current heights are kept
  // and only the order is restored.
  if (HandleAllocated()) {
    GBTitrePage->AjusterHauteurAuContenu();
    GBRessAImprimer->AjusterHauteurAuContenu();
    AjusterEspaceurBas(*PanelSousOnglet);
    AjusterEspaceurBas(*PanelSousListe);
  }
  // Stacking order matters: controls sharing an alignment are listed from their edge inwards, here
  // from the top down.
  TControl* const hauts[] = {PanelSurChoixDonnees, GBRessAImprimer, PanelSousChoixDonnees,
                             GBSortieImpression, PanelSousChoixCible};
  EmpilerControlesAlignes(hauts);
  if (FListeParametrable) {
    // From the bottom up: the buttons stay lowest, and the list sits between the two spacers.
    TControl* const bas[] = {PanelBoutons, PanelSousListe, FListeParametrable, PanelSousOnglet};
    EmpilerControlesAlignes(bas);
  } else {
    TControl* const bas[] = {PanelBoutons, PanelSousListe, PanelSousOnglet};
    EmpilerControlesAlignes(bas);
  }
  TControl* const boutons[] = {BoutonPrint, BoutonPreview, BoutonQuitter};
  EmpilerControlesAlignes(boutons);
}

void TKzSkinImprimanteListeDesign::ArrangerTitrePage() {
  // Labels take the width of their caption before being stacked, so that the neighbouring fields
  // are placed from the final width.
  FLblChoixEnteteEtab->SetAutoSize(true);
  FLblChoixPied->SetAutoSize(true);
  // The right-hand pair is listed from the right edge, so the combo box comes first and its label
  // lands to its left.
  TControl* const droitePied[] = {ChoixPiedDePagePersonnalise, FLblChoixPied};
  EmpilerControlesAlignes(droitePied);
  TControl* const droiteTitre[] = {ChoixEnteteEtablissement, FLblChoixEnteteEtab};
  EmpilerControlesAlignes(droiteTitre);
  TControl* const gauchePied[] = {ImpressionPiedDePage, ChkPied, EPied};
  EmpilerControlesAlignes(gauchePied);
  TControl* const gaucheTitre[] = {ImpressionTitreDePage, ChkTitre, ETitre};
  EmpilerControlesAlignes(gaucheTitre);
  TControl* const lignes[] = {PanelEntete, PanelTitrePage, PanelPiedDePage};
  EmpilerControlesAlignes(lignes);
}

// Adds what surrounds the tabs, the tallest visible tab and the parametrable list. It reads
// current heights and arranges nothing, so Arranger should have run first. The three spacers
// opened by the owner need no visibility test, as a closed one counts 0.
int32_t TKzSkinImprimanteListeDesign::GetHauteurIdeale() {
  // The spacer under the output group counts as the other spacers do: left out, an opened one
  // would cut as much off the tabs.
  int32_t horsOnglets =
      HauteurPleine(*PanelSurChoixDonnees) + HauteurPleine(*PanelSousChoixDonnees) +
      HauteurPleine(*PanelSousChoixCible) + HauteurPleine(*PanelSousOnglet) +
      HauteurPleine(*PanelSousListe) + HauteurPleineSiVisible(*GBRessAImprimer) +
      HauteurPleineSiVisible(*GBSortieImpression) + HauteurPleineSiVisible(*PanelBoutons) +
      GetMargins().Top + GetMargins().Bottom + GetPadding().Top + GetPadding().Bottom;
  int32_t hauteur = 0;
  if (PageControle->GetVisible()) {
    // What the page control adds around a page: a control 300 high with an active page of 270
    // gives 30, and aligned margins of 4 and 4 make it 38. Without an active page the difference
    // cannot be measured and counts 0.
    int32_t cadre = PageControle->GetActivePage()
                        ? PageControle->GetHeight() - PageControle->GetActivePage()->GetHeight()
                        : 0;
    if (PageControle->GetAlignWithMargins())
      cadre += PageControle->GetMargins().Top + PageControle->GetMargins().Bottom;
    for (int32_t i = 0; i < PageControle->GetPageCount(); ++i) {
      TTabSheet* onglet = PageControle->GetPages(i);
      if (!onglet->GetTabVisible()) continue;
      // Visible children are summed as if stacked, so two placed side by side count for both
      // heights.
      int32_t contenu = 0;
      for (int32_t j = 0; j < onglet->GetControlCount(); ++j)
        contenu += HauteurPleineSiVisible(*onglet->GetControls(j));
      // The tallest tab decides, so that switching tabs needs no resizing. With 250 outside the
      // tabs and a frame of 38, contents of 180 and 240 give 468 and 528, and 528 is kept.
      hauteur = std::max(hauteur, horsOnglets + contenu + cadre);
    }
  }
  // Reached with 0 when the page control is hidden or has no visible tab; the surroundings alone
  // then make the height.
  if (hauteur == 0) hauteur = horsOnglets;
  // The panel's own margins, counted in horsOnglets, come off again, while its padding stays: 528
  // with margins of 3 and 3 becomes 522.
  if (hauteur > 0) hauteur -= GetMargins().Top + GetMargins().Bottom;
  // The list lies outside the tabs and is added once, after the maximum: 522 and a list of 150
  // give 672.
  if (FListeParametrable && FListeParametrable->GetVisible())
    hauteur += HauteurPleine(*FListeParametrable);
  return hauteur;
}
