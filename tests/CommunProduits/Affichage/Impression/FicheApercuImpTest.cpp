/*
 * Runs the print preview through its display, zoom, navigation, panning, postal frame, range
 * dialog and final run. Generer prepares the pages, Fiche makes the form for a target kind, then
 * Montrer shows it or Executer runs it modally. What the user does during Executer is queued first
 * with Plus, and the steps run in order, nested dialogs included. Most runs are read from the
 * counters of the fixture's Cible; the last two tests install the printer and PDF targets and
 * inspect the files produced.
 */
#include "CommunProduits/Affichage/Impression/FicheApercuImp.h"

#include <gtest/gtest.h>

#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Impression/CibleRapportImprimante.h"
#include "CommunProduits/Affichage/Impression/CibleRapportPDF.h"
#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/FicheApercuImpConfiguration.h"
#include "CommunProduits/Affichage/Impression/VerificationParamSMTP.h"
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "tests/CommunProduits/Affichage/Impression/ApercuEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/SourisEssai.h"
#include "tests/Support/Impression/CibleMailEvaEssai.h"
#include "tests/Support/SortieCommande.h"

namespace {

using FicheApercuImp = TApercuEssai;

// The wheel turned one notch over a control, as the toolkit gives it.
void Molette(TWinControl& AControle, bool AVersLeHaut, bool ACtrl) {
  QWidget* hote = AControle.Hote();
  // The middle of the control, so the event falls inside it whatever its size.
  const QPointF point(hote->width() / 2.0, hote->height() / 2.0);
  // Qt counts wheel angles in eighths of a degree: 120 is the 15 degrees of one usual notch,
  // positive when turned away from the user.
  QWheelEvent roue(point, hote->mapToGlobal(point), QPoint(), QPoint(0, AVersLeHaut ? 120 : -120),
                   Qt::NoButton, ACtrl ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase,
                   false);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack and
  // its effect can be checked on return.
  QCoreApplication::sendEvent(hote, &roue);
}

TEST_F(FicheApercuImp, CaptionsOfEachTargetKindGrabbedWithTheirThumbnails) {
  Generer(3);
  struct TCas {
    // Capture is the base name of the image to save; an empty one means that no image is wanted.
    TypeCibleRapport Type;
    const char16_t* Titre;
    const char16_t* Bouton;
    const char* Capture;
  };
  for (const TCas& c :
       {TCas{impCibleImprimante, u"Aperçu avant impression", u"Imprimer", "apercu-imprimante"},
        TCas{impCiblePDF, u"Aperçu avant génération", u"Générer", "apercu-pdf"},
        TCas{impCibleMail, u"Aperçu avant impression", u"Imprimer/Mailer", ""},
        TCas{impCibleMaileva, u"Aperçu avant génération", u"Envoyer", ""}}) {
    for (const int32_t dpi : {96, 144}) {
      // Kinds without a capture are checked at 96 dpi only, so the four kinds make six forms and
      // not eight.
      if (!*c.Capture && dpi == 144) continue;
      TFicheApercuImp* fiche = Fiche(c.Type);
      Montrer(*fiche, dpi, c.Capture);
      EXPECT_EQ(fiche->GetCaption(), c.Titre);
      EXPECT_EQ(fiche->BoutonImprimer->GetCaption(), c.Bouton);
      // The button that opens the range dialog is offered for the printer kind alone.
      EXPECT_EQ(fiche->BoutonOutilImpression->GetVisible(), c.Type == impCibleImprimante);
      EXPECT_EQ(fiche->ListeMiniatures->GetLibelleExtraction()->GetCaption(), u"100%");
      EXPECT_EQ(fiche->ListeMiniatures->GetLibelleSelection()->GetCaption(), u"Page 1 sur 3");
      EXPECT_EQ(fiche->ListeMiniatures->GetListe()->GetRowCount(), 3);
      EXPECT_EQ(fiche->LblPage->GetCaption(), u"Page");
      EXPECT_EQ(fiche->BoutonFermer->GetCaption(), u"Fermer");
      // The flat buttons' 24-pixel side follows the screen's dpi, as the edits beside them do.
      for (const TKzFlatBoutonImage* bouton :
           {fiche->BoutonPremierePage, fiche->BoutonZoomPlus, fiche->BoutonOutilImpression})
        EXPECT_EQ(bouton->GetWidth(), 24 * dpi / 96) << EnUtf8(bouton->GetName());
      // At 144 dpi the expected side is 24 * 144 / 96 = 36 pixels.
      EXPECT_EQ(fiche->BoutonZoomPlus->GetHeight(), 24 * dpi / 96);
      Detruire(fiche);
    }
  }
}

TEST_F(FicheApercuImp, WithoutReportTheUserIsToldAndNothingShows) {
  // Generer is not called, so there are no pages to show. No closing step is queued either:
  // Executer has to return by itself.
  TFicheApercuImp* fiche = Fiche();
  EXPECT_FALSE(fiche->Executer());
  // Each recorded message is the title and the text joined by a bar.
  EXPECT_EQ(Messages.Messages(),
            (std::vector<std::string>{
                "Aperçu impossible|Impossible d'afficher l'aperçu, une erreur s'est produite."}));
  EXPECT_FALSE(fiche->GetVisible());
}

// The zoom's bounds from the buttons, the edit, the keys and the wheel: a step past 240 or 20, or a
// button left enabled where its step would leave the range, shows here.
TEST_F(FicheApercuImp, ZoomStepsStayWithinTheirRange) {
  Generer(3);
  TFicheApercuImp* fiche = Fiche();
  Montrer(*fiche);
  // Sets the starting zoom through the edit before each action, so a case does not depend on the
  // result of the one before.
  const auto zoomPar = [&](TypeZoom ADepart, auto AAction) {
    fiche->EditZoom->SetValue(ADepart);
    AAction();
    return fiche->GetZoom();
  };
  const auto plus = [&] { fiche->BoutonZoomPlus->Click(); };
  const auto moins = [&] { fiche->BoutonZoomMoins->Click(); };
  // A step is 20 and is cut at the bounds, not refused: 225 + 20 = 245 gives 240, and 35 - 20 = 15
  // gives 20. From 220 the step lands exactly on 240.
  EXPECT_EQ(zoomPar(225, plus), 240);
  EXPECT_EQ(zoomPar(35, moins), 20);
  EXPECT_EQ(zoomPar(220, plus), 240);
  EXPECT_EQ(zoomPar(100, plus), 120);
  EXPECT_EQ(fiche->ListeMiniatures->GetLibelleExtraction()->GetCaption(), u"120%");
  EXPECT_EQ(fiche->EditZoom->GetValue(), 120);

  // A button stays enabled only while a whole step fits: 221 + 20 = 241 passes 240 and 220 + 20
  // does not; likewise 39 - 20 = 19 falls under 20 and 40 - 20 does not.
  fiche->EditZoom->SetValue(221);
  EXPECT_FALSE(fiche->BoutonZoomPlus->GetEnabled());
  fiche->EditZoom->SetValue(220);
  EXPECT_TRUE(fiche->BoutonZoomPlus->GetEnabled());
  fiche->EditZoom->SetValue(39);
  EXPECT_FALSE(fiche->BoutonZoomMoins->GetEnabled());
  fiche->EditZoom->SetValue(40);
  EXPECT_TRUE(fiche->BoutonZoomMoins->GetEnabled());

  // Ctrl with the keypad's keys, then Ctrl with the wheel over the page.
  fiche->EditZoom->SetValue(100);
  // The key state is set as well as the event's modifier. It is cleared again before the wheel is
  // turned, so there Ctrl comes from the wheel event alone.
  DefinirEtatTouche(VK_CONTROL, true);
  EnvoyerTouche(*fiche->SBApercu, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(fiche->GetZoom(), 120);
  EnvoyerTouche(*fiche->SBApercu, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  EnvoyerTouche(*fiche->SBApercu, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  // One step up and two down from 100: 120, 100, then 80.
  EXPECT_EQ(fiche->GetZoom(), 80);
  DefinirEtatTouche(VK_CONTROL, false);
  Molette(*fiche->SBApercu, true, true);
  EXPECT_EQ(fiche->GetZoom(), 100);
  Molette(*fiche->SBApercu, false, true);
  EXPECT_EQ(fiche->GetZoom(), 80);

  // A size chosen by hand releases the zoom modes.
  fiche->BoutonZoom100->Click();
  EXPECT_TRUE(fiche->BoutonZoom100->GetDown());
  EXPECT_EQ(fiche->GetZoom(), 100);
  fiche->BoutonZoomPlus->Click();
  EXPECT_FALSE(fiche->BoutonZoom100->GetDown());
}

TEST_F(FicheApercuImp, FittingTheWholePageOrItsWidthFillsTheBox) {
  Generer(2);
  TFicheApercuImp* fiche = Fiche();
  Montrer(*fiche);
  fiche->BoutonZoomAjuste->Click();
  // Copied before the second fit, so that the two page sizes can be compared at the end.
  const TRect ajuste = fiche->GetRectPage();
  // Fitted without bars; the width's fit then brings the vertical one.
  const int32_t largeurBoite = fiche->SBApercu->GetClientWidth();
  EXPECT_LE(ajuste.Height(), fiche->SBApercu->GetClientHeight());
  // At least nine tenths of the box: a page that merely fitted, however small, would pass the
  // check above but not this one.
  EXPECT_GE(ajuste.Height(), fiche->SBApercu->GetClientHeight() * 9 / 10);
  EXPECT_FALSE(fiche->SBApercu->GetVertScrollBar()->IsScrollBarVisible());
  fiche->BoutonZoomLargeur->Click();
  EXPECT_TRUE(fiche->BoutonZoomLargeur->GetDown());
  EXPECT_FALSE(fiche->BoutonZoomAjuste->GetDown());
  // Measured against the box's width from before the vertical bar appeared. The bar may take some
  // of that width, hence an upper limit and not an equality.
  EXPECT_LE(fiche->GetRectPage().Width(), largeurBoite);
  EXPECT_TRUE(fiche->SBApercu->GetVertScrollBar()->IsScrollBarVisible());
  EXPECT_GT(fiche->GetRectPage().Width(), ajuste.Width());
}

// Navigation by buttons, page edit, thumbnails and the wheel over them: the selected thumbnail
// and the labels follow the page, and the ends disable their buttons.
TEST_F(FicheApercuImp, PagesFollowTheButtonsTheEditAndTheThumbnails) {
  Generer(3);
  TFicheApercuImp* fiche = Fiche();
  Montrer(*fiche);
  TKzSkinListe& miniatures = *fiche->ListeMiniatures;
  // Checks everything that must agree on the current page of a three-page report. The caption's
  // digit is built as u'0' + APage, so this works for pages 1 to 9 only.
  const auto verifier = [&](int32_t APage) {
    EXPECT_EQ(fiche->GetPageCourante(), APage);
    // Thumbnail rows count from 1 like the pages, so the first selected row must be the page
    // itself.
    EXPECT_EQ(miniatures.GetLigneSelectionnee(1), static_cast<uint32_t>(APage));
    EXPECT_EQ(miniatures.GetNombreLignesSelectionnees(), 1);
    EXPECT_EQ(fiche->EditPage->GetValue(), APage);
    EXPECT_EQ(miniatures.GetLibelleSelection()->GetCaption(),
              u"Page " + String(1, static_cast<char16_t>(u'0' + APage)) + u" sur 3");
    EXPECT_EQ(fiche->BoutonPremierePage->GetEnabled(), APage > 1);
    EXPECT_EQ(fiche->BoutonPagePrec->GetEnabled(), APage > 1);
    EXPECT_EQ(fiche->BoutonPageSuiv->GetEnabled(), APage < 3);
    EXPECT_EQ(fiche->BoutonDernierePage->GetEnabled(), APage < 3);
  };
  verifier(1);
  fiche->BoutonPageSuiv->Click();
  verifier(2);
  fiche->BoutonDernierePage->Click();
  verifier(3);
  // On the last page the next button is disabled, and a click leaves page 3 in place.
  fiche->BoutonPageSuiv->Click();
  verifier(3);
  fiche->EditPage->SetValue(2);
  verifier(2);
  fiche->BoutonPremierePage->Click();
  verifier(1);
  // Without Ctrl the wheel over the thumbnails turns pages: down goes to the next one, up to the
  // previous.
  Molette(*miniatures.GetListe(), false, false);
  verifier(2);
  Molette(*miniatures.GetListe(), true, false);
  verifier(1);
  // A thumbnail chosen shows its page.
  miniatures.ViderSelection();
  // The selection was emptied first, so row 3 is the only one selected when the change is
  // signalled.
  miniatures.SelectionnerLigne(3);
  miniatures.SelectionChangee();
  EXPECT_EQ(fiche->GetPageCourante(), 3);
}

TEST_F(FicheApercuImp, OnePageDisablesTheFourNavigationButtons) {
  Generer(1);
  TFicheApercuImp* fiche = Fiche();
  Montrer(*fiche);
  // Page 1 is both the first and the last, so the conditions that disable each pair of buttons
  // hold together.
  for (TKzFlatBoutonImage* bouton : {fiche->BoutonPremierePage, fiche->BoutonPagePrec,
                                     fiche->BoutonPageSuiv, fiche->BoutonDernierePage})
    EXPECT_FALSE(bouton->GetEnabled());
  EXPECT_EQ(fiche->ListeMiniatures->GetLibelleSelection()->GetCaption(), u"Page 1 sur 1");
}

// Dragging far beyond the page in each direction: the positions stop at 0 and at the farthest
// the box scrolls, and a move after the release scrolls nothing.
TEST_F(FicheApercuImp, PanningStopsAtTheEdges) {
  Generer(2);
  TFicheApercuImp* fiche = Fiche();
  Montrer(*fiche);
  // The page must overflow the box both ways, or there would be nothing to pan; the assertions on
  // the two bars stop the test otherwise.
  fiche->EditZoom->SetValue(200);
  TControlScrollBar& horizontale = *fiche->SBApercu->GetHorzScrollBar();
  TControlScrollBar& verticale = *fiche->SBApercu->GetVertScrollBar();
  ASSERT_TRUE(horizontale.IsScrollBarVisible());
  ASSERT_TRUE(verticale.IsScrollBarVisible());
  EXPECT_EQ(fiche->Image1->Cursor, crSizeAll);
  // The farthest position is the scrolled range less the part that is visible.
  const int32_t maxX = horizontale.GetRange() - fiche->SBApercu->GetClientWidth();
  const int32_t maxY = verticale.GetRange() - fiche->SBApercu->GetClientHeight();

  QWidget& hote = *fiche->SBApercu->Hote();
  const TPoint depart = fiche->SBApercu->ClientToScreen({50, 50});
  // Offsets count from the point of the press, not from the previous move, so each call states the
  // whole drag so far.
  const auto glisser = [&](int32_t ADx, int32_t ADy) {
    EnvoyerSourisBoutonGauche(hote, QEvent::MouseMove, {depart.X + ADx, depart.Y + ADy});
  };
  EnvoyerSourisBoutonGauche(hote, QEvent::MouseButtonPress, depart);
  ASSERT_TRUE(fiche->GlissementEnCours());
  // The positions follow the pointer's own direction: 40 to the right and 30 down scroll to 40 and
  // 30.
  glisser(40, 30);
  EXPECT_EQ(horizontale.GetPosition(), 40);
  EXPECT_EQ(verticale.GetPosition(), 30);
  glisser(5000, 5000);
  EXPECT_EQ(horizontale.GetPosition(), maxX);
  EXPECT_EQ(verticale.GetPosition(), maxY);
  glisser(-5000, -5000);
  EXPECT_EQ(horizontale.GetPosition(), 0);
  EXPECT_EQ(verticale.GetPosition(), 0);
  EXPECT_EQ(fiche->Image1->GetLeft(), 0);
  EnvoyerSourisBoutonGauche(hote, QEvent::MouseButtonRelease, {depart.X - 5000, depart.Y - 5000});
  EXPECT_FALSE(fiche->GlissementEnCours());
  // A drag still active would scroll to 100 here, as this point lies 100 to the right of the
  // press.
  glisser(100, 100);
  EXPECT_EQ(horizontale.GetPosition(), 0);
}

TEST_F(FicheApercuImp, EachOrientationKeepsItsOwnZoom) {
  Generer(1);
  // Set before the form is made, since the form takes its shape and its zoom from the orientation.
  Rapport.Options().Orientation = poLandscape;
  TFicheApercuImp* paysage = Fiche();
  Montrer(*paysage);
  EXPECT_GT(paysage->GetWidth(), paysage->GetHeight());
  paysage->EditZoom->SetValue(60);
  paysage->Close();
  // A new form made after the first was closed starts at 60, so the zoom outlives the form in
  // which it was chosen.
  TFicheApercuImp* encore = Fiche();
  Montrer(*encore);
  EXPECT_EQ(encore->GetZoom(), 60);
  EXPECT_EQ(encore->ListeMiniatures->GetLibelleExtraction()->GetCaption(), u"60%");
  encore->Close();
  Rapport.Options().Orientation = poPortrait;
  TFicheApercuImp* portrait = Fiche();
  Montrer(*portrait);
  // Still 100: the 60 chosen in landscape has not spread to portrait.
  EXPECT_EQ(portrait->GetZoom(), 100);
}

// The postal-mail target with the two settings the preview reads.
class TCibleMailEvaApercu : public TCibleMailEvaEssai {
 public:
  TCibleMailEvaApercu(TRapport& ARapport, bool ARectoVerso, bool ASansCadre)
      : TCibleMailEvaEssai(ARapport) {
    // Inherited members cannot be named in the initialiser list, so they are set in the body,
    // before the target is given to a report.
    FRectoVerso = ARectoVerso;
    FSansCadreAdresse = ASansCadre;
  }
};

// Letters on the postal-mail kind, each recipient its own document of one line a page (taller than
// the page, it takes it whole): the frame on the first page of each portrait letter whose address
// fits on it, never on the others.
TEST_F(FicheApercuImp, PostalFrameOnlyOnTheFirstPageOfLettersThatNeedNoAddressSheet) {
  struct TCas {
    const char* Nom;
    TPrinterOrientation Orientation;
    int32_t NombreLettres;
    int32_t PagesParLettre;
    bool RectoVerso;
    bool SansCadre;
    // Page numbers run through the whole report and do not restart with each letter: with letters
    // of five pages, the second one begins at page 6.
    std::vector<int32_t> PagesAvecCadre;
  };
  // Sheets count, not pages: five one-sided pages are five sheets and keep the frame, a sixth
  // loses it, while six two-sided pages make only 6 / 2 = 3 sheets and keep it.
  const std::vector<TCas> cas = {
      {"portrait letters of one page", poPortrait, 3, 1, false, false, {1, 2, 3}},
      {"five pages still fit", poPortrait, 2, 5, false, false, {1, 6}},
      {"six one-sided pages need an address sheet", poPortrait, 2, 6, false, false, {}},
      {"six two-sided pages are three sheets", poPortrait, 2, 6, true, false, {1, 7}},
      {"the frame turned off", poPortrait, 2, 1, false, true, {}},
      {"landscape letters", poLandscape, 2, 1, false, false, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case has its own report, so letters, target and options do not carry over to the next.
    TRapport rapport;
    OptionsPageNue(rapport.Options());
    rapport.Options().Orientation = c.Orientation;
    TPossede<TCibleMailEvaApercu> possede =
        CreerPossede<TCibleMailEvaApercu>(rapport, c.RectoVerso, c.SansCadre);
    TCibleMailEvaApercu& cible = *possede;
    // Ownership moves to the report's list, but cible refers to the object itself and stays usable
    // for the rest of the case.
    rapport.ListeCibles().AjouterCible(std::move(possede), impCibleMaileva);
    rapport.SetCibleCourante(&cible, impCibleMaileva);
    // The frame is asked for in every case, so where it is missing the cause is the letter or the
    // SansCadre setting.
    cible.SetAvecCadreMaileva(true);
    // One source makes one letter, named LettreA, LettreB and so on.
    for (int32_t i = 0; i < c.NombreLettres; ++i)
      rapport.AjouterSourceImprimable(
          CreerSourceEssai(u"Lettre" + String(1, static_cast<char16_t>(u'A' + i))));
    CreerImprimableEssai(rapport, {.NombreLignes = c.PagesParLettre, .HauteurLigne = 1000000});
    rapport.LancerApercu();
    // For example, two letters of five lines must give ten pages in two documents; otherwise the
    // page numbers expected below would mean nothing.
    ASSERT_EQ(rapport.GetNumeroDernierePage(), c.NombreLettres * c.PagesParLettre);
    ASSERT_EQ(cible.Documents().Count(), c.NombreLettres);
    TFicheApercuImp* fiche = CreerComposant<TFicheApercuImp>(nullptr);
    fiche->SetRapport(&rapport);
    fiche->AppliquerTypeCible(impCibleMaileva);
    Montrer(*fiche);
    std::vector<int32_t> avecCadre;
    for (int32_t page = 1; page <= rapport.GetNumeroDernierePage(); ++page) {
      fiche->AfficherPageApercu(page, false);
      if (fiche->CadreMailevaAffiche()) avecCadre.push_back(page);
    }
    EXPECT_EQ(avecCadre, c.PagesAvecCadre);
    // Only the first case expects three framed pages, so the capture is taken once, after going
    // back to page 1.
    if (c.PagesAvecCadre.size() == 3) {
      fiche->AfficherPageApercu(1, true);
      Application()->ProcessMessages();
      EXPECT_TRUE(EnregistrerCapturePng(
          *fiche, String((DossierCaptures() / "apercu-maileva-96.png").u16string())));
    }
    // The form holds a pointer to the report, which is local to this turn of the loop, so the form
    // has to go first.
    Detruire(fiche);
    rapport.LibererApercu();
  }
}

TEST_F(FicheApercuImp, PrintRunsTheReportOnThePagesShownAndClosesWithOk) {
  Generer(3);
  TFicheApercuImp* fiche = Fiche();
  Plus([&] { Cliquer(*fiche->BoutonImprimer); });
  EXPECT_TRUE(fiche->Executer());
  EXPECT_EQ(Cible->Lancements, 1);
  EXPECT_EQ(Cible->PagesAuLancement, 3);
  // By the time the target runs, the report must have left its preview state, although the pages
  // came from a preview.
  EXPECT_FALSE(Cible->ApercuAuLancement);
  // No range was chosen, so the run covers the whole report.
  EXPECT_EQ(Cible->Plages, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
  EXPECT_EQ(Cible->Configurations, 1);
  EXPECT_TRUE(Messages.Messages().empty());
}

TEST_F(FicheApercuImp, PrintingErrorIsShownAndClosesWithCancel) {
  Generer(2);
  Cible->MessageErreur = u"Imprimante hors ligne";
  TFicheApercuImp* fiche = Fiche();
  Plus([&] { Cliquer(*fiche->BoutonImprimer); });
  EXPECT_FALSE(fiche->Executer());
  EXPECT_EQ(fiche->ModalResult, mrCancel);
  // Nothing stands before the bar: the target's error is shown without a title.
  EXPECT_EQ(Messages.Messages(), (std::vector<std::string>{"|Imprimante hors ligne"}));
}

// Without the console's check the e-mail kind runs nothing and the preview stays open; with it,
// the pages are generated again for the run.
TEST_F(FicheApercuImp, EmailKindRunsOnlyOnceTheSendingParametersAreChecked) {
  Generer(2, impCibleMail);
  TFicheApercuImp* fiche = Fiche(impCibleMail);
  Plus([&] { Cliquer(*fiche->BoutonImprimer); });
  // The refused run leaves the preview open, so a second step has to close it or Executer would
  // not return.
  Plus([&] {
    EXPECT_TRUE(fiche->GetVisible());
    Cliquer(*fiche->BoutonFermer);
  });
  EXPECT_FALSE(fiche->Executer());
  EXPECT_EQ(Cible->Lancements, 0);

  int32_t verifications = 0;
  // The counter is raised before the comparison, so the check succeeds from its first call and
  // also records how often it was asked.
  DefinirVerificationParamSMTP([&] { return ++verifications > 0; });
  Plus([&] { Cliquer(*fiche->BoutonImprimer); });
  EXPECT_TRUE(fiche->Executer());
  // The function refers to a local variable, so it must be withdrawn before the test ends.
  DefinirVerificationParamSMTP(nullptr);
  EXPECT_EQ(verifications, 1);
  EXPECT_EQ(Cible->Lancements, 1);
  EXPECT_EQ(Cible->PagesAuLancement, 2);
}

// Returns the first form of type T that is now modal, or null. The modal state is tested because a
// form of that type may exist without being open as a dialog.
template <class T>
T* FicheOuverte() {
  for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
    if (auto* fiche = dynamic_cast<T*>(Screen()->GetForms(i));
        fiche && (fiche->GetFormState() & fsModal))
      return fiche;
  return nullptr;
}

// The printer's dialog from the preview: the page shown, the copies and the range reach the run
// that the dialog's own button starts.
TEST_F(FicheApercuImp, RangeDialogPrintsTheCurrentPageWithItsCopies) {
  Generer(4);
  Cible->OptionsImprimante().NbCopies = 1;
  TFicheApercuImp* fiche = Fiche();
  // Two clicks lead from page 1 to page 3, and the last one opens the dialog. The next queued step
  // then runs inside that dialog's own modal loop.
  Plus([&] {
    fiche->BoutonPageSuiv->Click();
    fiche->BoutonPageSuiv->Click();
    Cliquer(*fiche->BoutonOutilImpression);
  });
  Plus([&] {
    auto* dialogue = FicheOuverte<TFicheApercuImpConfiguration>();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->RadioBoutonPageEnCours->GetCaption(), u"Page courante (n°3)");
    EXPECT_EQ(dialogue->EditNombreCopies->GetText(), u"1");
    dialogue->RadioBoutonPageEnCours->Click();
    dialogue->EditNombreCopies->SetText(u"2");
    dialogue->EditNombreCopies->OnExit(dialogue->EditNombreCopies);
    // The dialog's button is enough to start the run: the preview's own print button is not
    // clicked in this test.
    Cliquer(*dialogue->BoutonImprimer);
  });
  EXPECT_TRUE(fiche->Executer());
  EXPECT_EQ(Cible->Plages, (std::vector<std::pair<int32_t, int32_t>>{{3, 3}}));
  EXPECT_EQ(Cible->OptionsImprimante().NbCopies, 2);
  // The copies' change, then the run.
  EXPECT_EQ(Cible->Configurations, 2);
}

TEST_F(FicheApercuImp, RangeClosedWithFermerGoesToTheNextRun) {
  Generer(6);
  TFicheApercuImp* fiche = Fiche();
  Plus([&] { Cliquer(*fiche->BoutonOutilImpression); });
  Plus([&] {
    auto* dialogue = FicheOuverte<TFicheApercuImpConfiguration>();
    ASSERT_NE(dialogue, nullptr);
    // Typing in the edits changes the range by itself; no radio button is clicked first.
    dialogue->EditPremierePageImp->SetText(u"2");
    dialogue->EditPremierePageImp->OnExit(dialogue->EditPremierePageImp);
    dialogue->EditDernierePageImp->SetText(u"5");
    dialogue->EditDernierePageImp->OnExit(dialogue->EditDernierePageImp);
    Cliquer(*dialogue->BoutonFermer);
  });
  // Runs once the dialog has closed and the preview is in front again: the range is kept, but
  // nothing has been launched yet.
  Plus([&] {
    EXPECT_EQ(FicheOuverte<TFicheApercuImpConfiguration>(), nullptr);
    EXPECT_EQ(Cible->Lancements, 0);
    EXPECT_EQ(fiche->GetPremierePageAImprimer(), 2);
    EXPECT_EQ(fiche->GetDernierePageAImprimer(), 5);
    Cliquer(*fiche->BoutonImprimer);
  });
  EXPECT_TRUE(fiche->Executer());
  EXPECT_EQ(Cible->Plages, (std::vector<std::pair<int32_t, int32_t>>{{2, 5}}));
  // One configuration only, for the run: the copies were left alone, unlike in the test above,
  // which counts two.
  EXPECT_EQ(Cible->Configurations, 1);
}

// The preview on the printer target and the test printer: the range and copies chosen in its
// dialog make one job of those pages, with those copies.
TEST_F(FicheApercuImp, RangeAndCopiesReachThePrintersJob) {
  const std::filesystem::path dossier = DossierCaptures() / "apercu-imprimante-essai";
  // Emptied first, so that the job log and the PDF read below can only come from this run.
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  // The variable has to be set before the printer list is read again, or the test printer would
  // not be in it.
  setenv("KZ_IMPRIMANTE_ESSAI", dossier.c_str(), 1);
  Printer()->ActualiserImprimantes();
  Printer()->SetPrinterIndex(-1);
  // Takes the place of the fixture's recording target, so the result is read from the printer's
  // files and not from Cible.
  InstallerCibleEssai<TCibleRapportImprimante>(Rapport, impCibleImprimante);
  TParametresImprimableEssai parametres;
  // Each line is far taller than a page and takes one for itself, so four lines make four pages.
  parametres.NombreLignes = 4;
  parametres.HauteurLigne = 1000000;
  CreerImprimableEssai(Rapport, parametres);
  Rapport.LancerApercu();
  ASSERT_EQ(Rapport.GetNumeroDernierePage(), 4);
  TFicheApercuImp* fiche = Fiche();
  Plus([&] { Cliquer(*fiche->BoutonOutilImpression); });
  Plus([&] {
    auto* dialogue = FicheOuverte<TFicheApercuImpConfiguration>();
    ASSERT_NE(dialogue, nullptr);
    dialogue->RadioBoutonPagesChoisies->Click();
    for (const auto& [edit, texte] : {std::pair{dialogue->EditPremierePageImp, u"2"},
                                      std::pair{dialogue->EditDernierePageImp, u"3"},
                                      std::pair{dialogue->EditNombreCopies, u"2"}}) {
      edit->SetText(texte);
      edit->OnExit(edit);
    }
    Cliquer(*dialogue->BoutonImprimer);
  });
  EXPECT_TRUE(fiche->Executer());
  // The log holds one line for each job, so a single line shows that the two copies did not become
  // two jobs.
  std::ifstream journal(dossier / "travaux.jsonl");
  std::vector<std::string> travaux;
  for (std::string ligne; std::getline(journal, ligne);) travaux.push_back(ligne);
  ASSERT_EQ(travaux.size(), 1u);
  EXPECT_NE(travaux[0].find("\"copies\":2"), std::string::npos) << travaux[0];
  // Pages 2 to 3 are two pages; the copies do not multiply this count.
  EXPECT_NE(travaux[0].find("\"pages\":2"), std::string::npos) << travaux[0];
  // Errors are merged into the output, so a failure of the tool appears in the assertion's
  // message.
  const std::string infos = SortieCommande("pdfinfo '" + (dossier / "1.pdf").string() + "' 2>&1");
  const size_t pages = infos.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << infos;
  // "Pages:" is six characters long, and stoi skips the blanks that follow it.
  EXPECT_EQ(std::stoi(infos.substr(pages + 6)), 2);
  // The list is read again after the variable is removed, so that later tests do not find the test
  // printer.
  unsetenv("KZ_IMPRIMANTE_ESSAI");
  Printer()->ActualiserImprimantes();
}

// The preview on the PDF file target: "Générer" writes the job's file from the pages shown, and
// closes with OK.
TEST_F(FicheApercuImp, GenerateWritesThePdfFile) {
  const std::filesystem::path dossier = DossierCaptures() / "apercu-pdf-essai";
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  // The job's name becomes the file's name, here Bulletins.pdf.
  Rapport.Options().NomDuJob = u"Bulletins";
  auto& cible = InstallerCibleEssai<TCibleRapportPDF>(Rapport, impCiblePDF);
  // The only queued step is the click on the button, so nothing would answer a question about the
  // folder.
  cible.OptionsPDF().ConfirmationRepertoire = false;
  cible.OptionsPDF().Repertoire = String(dossier.u16string());
  TParametresImprimableEssai parametres;
  parametres.NombreLignes = 3;
  parametres.HauteurLigne = 1000000;
  CreerImprimableEssai(Rapport, parametres);
  Rapport.LancerApercu();
  TFicheApercuImp* fiche = Fiche(impCiblePDF);
  Plus([&] { Cliquer(*fiche->BoutonImprimer); });
  EXPECT_TRUE(fiche->Executer());
  const std::filesystem::path pdf = dossier / "Bulletins.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string infos = SortieCommande("pdfinfo '" + pdf.string() + "' 2>&1");
  const size_t pages = infos.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << infos;
  EXPECT_EQ(std::stoi(infos.substr(pages + 6)), 3);
}

}  // namespace
