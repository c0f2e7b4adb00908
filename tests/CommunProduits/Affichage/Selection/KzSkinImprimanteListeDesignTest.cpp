/*
 * Drives the print options panel for lists inside a real printing form and checks what a user
 * would see: visible controls, captions, stacking order, needed height and the events passed on to
 * the owner. A shared fixture lists a test printer or none, builds form and panel through one
 * helper, and records the events the panel raises. Properties go in before the panel gets its
 * parent, because the font sizes and the content event are settled at that moment. Expected
 * heights are mostly differences from a panel with default settings, so a new control with its own
 * height shifts both sides alike. A test that builds several panels destroys the form before
 * building the next one.
 */
#include "CommunProduits/Affichage/Selection/KzSkinImprimanteListeDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/KzSkinTransfert.h"
#include "CommunProduits/Affichage/Listes/ListeParametrable.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/FicheImpression.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Base/Format.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

using TPanneau = TKzSkinImprimanteListeDesign;
using TProprietes = std::function<void(TPanneau&)>;

// Owns the printer setup, the current form and the event records that the tests below share. The
// event handlers are members, so the panel's method pointers are bound to the fixture object
// itself.
class ImprimanteListeDesign : public TBoucleFichesEssai {
 public:
  // The printer has to be listed before a panel exists, since the panel's font list and printer
  // name depend on the printers known when it is built.
  ImprimanteListeDesign() { ListerImprimantes(true); }
  ~ImprimanteListeDesign() override {
    // The variable goes first and the refresh second: refreshing while it is still set would keep
    // the test printer listed for whatever test runs next in the same process.
    unsetenv("KZ_IMPRIMANTE_ESSAI");
    Printer()->ActualiserImprimantes();
  }

  // The test printer alone in a folder of this test's own, or no printer at all (this machine has
  // no print queue).
  static void ListerImprimantes(bool AAvecImprimante) {
    if (AAvecImprimante) {
      // The running test's name is part of the path, so two tests do not write into the same
      // printer folder. It is read from gtest's current test info, which exists while a fixture is
      // being constructed.
      const std::filesystem::path dossier =
          DossierCaptures() / "imprimante-liste" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
      std::filesystem::create_directories(dossier);
      setenv("KZ_IMPRIMANTE_ESSAI", dossier.c_str(), 1);
    } else {
      unsetenv("KZ_IMPRIMANTE_ESSAI");
    }
    // Changing the variable has no effect on the printers already listed until this refresh. The
    // index is then put back to -1, so that a position chosen in the former list does not carry
    // over to the new one.
    Printer()->ActualiserImprimantes();
    Printer()->SetPrinterIndex(-1);
  }

  // A printing form at AGauche holding the panel, its properties set before it gets its parent
  // as a form's reading would; with AAvecListe, a parametrable list of three columns.
  TPanneau* Creer(const TProprietes& AProprietes = {}, bool AAvecListe = false,
                  int32_t AGauche = 100) {
    // FFiche is overwritten at each call and the former form is not destroyed here. A test that
    // builds another panel therefore calls Detruire(FFiche) first.
    FFiche = CreerComposant<TKzSkinFormImpression>(Application(), u"Impression", nullptr);
    FFiche->SetBounds(AGauche, 10, 700, 500);
    FFiche->Show();
    auto* panneau = CreerComposant<TPanneau>(FFiche);
    panneau->SetAlign(alTop);
    // Connected before SetParent because the panel asks for its content at its first parent;
    // connected later, the request would go unrecorded and FDefinitions would stay empty.
    panneau->OnDefinirContenuListe =
        TPanneau::TOnDefinirContenuListe(this, &ImprimanteListeDesign::DefinirContenu);
    if (AProprietes) AProprietes(*panneau);
    panneau->SetParent(FFiche);
    // The list is handed over once the panel has its parent, and Arranger runs after it, so the
    // stacking takes the list into account.
    if (AAvecListe) panneau->SetListeParametrable(CreerListe());
    panneau->Arranger();
    panneau->ArrangerTitrePage();
    // The fit to the panel's needs is requested after both arranging calls, then the messages are
    // processed, so the positions and heights the tests read come after the layout work.
    FFiche->DemanderAjustement();
    Application()->ProcessMessages();
    return panneau;
  }

  // Needs FFiche, which becomes the list's owner. No parent is given here: SetListeParametrable
  // places the list in the panel.
  TKzSkinListeParametrable* CreerListe() {
    auto* liste = CreerComposant<TKzSkinListeParametrable>(FFiche);
    liste->SetLargeurZoneImprimeeMM(190);
    liste->SetHeight(120);
    // Set before the list reaches the panel, so the three columns can be defined when the list
    // asks for them.
    liste->SurDefinirColonne = TNotifyEvent(this, &ImprimanteListeDesign::DefinirColonnes);
    return liste;
  }

  // The sender is cast without a check, so this handler may only be connected to a parametrable
  // list.
  void DefinirColonnes(TObject* ASender) {
    auto* liste = static_cast<TKzSkinListeParametrable*>(ASender);
    for (const auto& [nom, largeur] :
         {std::pair{u"Nom", 500}, std::pair{u"Prenom", 400}, std::pair{u"Classe", 200}}) {
      // The fixture keeps no pointer to the columns: each is handed to the inner list as soon as
      // its width is set.
      auto* colonne = new TInfoColonne(nom, 50, nom);
      colonne->LargeurMM = largeur;
      liste->GetListe()->AjouterColonne(colonne);
    }
  }
  // Records sender and transfer panel without filling anything, so the content stays empty and the
  // number of calls can be counted.
  void DefinirContenu(TObject* ASender, TKzSkinTransfert* AQovSelection) {
    FDefinitions.push_back({ASender, AQovSelection});
  }
  // Answers false on purpose: without a handler the panel answers true, so false can only come
  // from here. The element is stored as well, to show that it arrives unchanged.
  void RequetePassage(TObject* ASender, TKzSkinTransfert* AQovSelection, uint32_t AElement,
                      bool& AResultat) {
    FEvenements.push_back({ASender, AQovSelection});
    FDemandes.push_back(AElement);
    AResultat = false;
  }
  // Shares FEvenements with RequetePassage, which lets a test check the order in which the two
  // kinds of events came.
  void ListeChange(TObject* ASender, TKzSkinTransfert* AQovSelection) {
    FEvenements.push_back({ASender, AQovSelection});
  }

  // The option panel of the printer only, as the owner's switching shows it.
  static void MontrerImprimante(TPanneau& APanneau) {
    // The option panels share the same rectangle, so checking the printer output is not enough:
    // the four others must be hidden for the printer's panel to be seen.
    APanneau.RBSortieImprimante->SetChecked(true);
    for (TControl* autre :
         {APanneau.PanelEmail, APanneau.PanelPDF, APanneau.PanelIcal, APanneau.PanelMaileva})
      autre->SetVisible(false);
  }

  // Copies the items in their displayed order, so the result stays usable after the box or its
  // form is destroyed.
  static std::vector<String> Elements(TKzComboBox& AChoix) {
    std::vector<String> elements;
    for (int32_t i = 0; i < AChoix.GetItems()->GetCount(); ++i)
      elements.push_back(AChoix.GetItems()->Get(i));
    return elements;
  }

  // An index of -1 means nothing is selected. It gives an empty string instead of reading the
  // items out of range.
  static String Selection(TKzComboBox& AChoix) {
    const int32_t index = AChoix.GetItemIndex();
    return index < 0 ? String() : AChoix.GetItems()->Get(index);
  }

  // The room a control takes in the stack. Margins count only while AlignWithMargins is on: the
  // output group, 120 high with 3 above and 8 below, gives 131, and would give 120 with the flag
  // off.
  static int32_t HauteurPleine(const TControl& AControle) {
    return AControle.GetHeight() + (AControle.GetAlignWithMargins()
                                        ? AControle.GetMargins().Top + AControle.GetMargins().Bottom
                                        : 0);
  }

  // The form built by the latest Creer. CreerListe and the captures use it too, so it must be a
  // living form when they run.
  TKzSkinFormImpression* FFiche = nullptr;
  // One sender and transfer panel pair for each content request.
  std::vector<std::pair<TObject*, TKzSkinTransfert*>> FDefinitions;
  // Pairs from both transfer events, in the order they were raised.
  std::vector<std::pair<TObject*, TKzSkinTransfert*>> FEvenements;
  // The element numbers of the passage requests that reached the handler.
  std::vector<uint32_t> FDemandes;
};

// Builds the full panel twice, lets the form move to a screen of each density and compares the two
// layouts before saving a picture of each.
TEST_F(ImprimanteListeDesign, GrabbedAt96And144DpiWithThePrinterPanelAndTheParametrableList) {
  // Filled by the 96 dpi pass and read by the 144 dpi pass, so the order of the two pairs below
  // matters.
  int32_t hauteur96 = 0;
  for (const auto& [dpi, gauche] : {std::pair{96, 100}, std::pair{144, 2000}}) {
    TPanneau* panneau = Creer(
        [](TPanneau& APanneau) {
          // Set before the parent is given, like the other properties, so the picture shows the
          // content tab and the two extra display choices as a form's stored settings would bring
          // them up.
          APanneau.SetContenu_Affichage(true);
          APanneau.SetAffichageAdapterLisibiliteNoirEtBlanc(true);
          APanneau.SetAffichageUnDocumentParRessource(true);
        },
        true);
    // Built at 96 dpi, then moved to its screen: the form scales what it holds.
    FFiche->SetLeft(gauche);
    // Three rounds, so that messages posted while handling the move are themselves handled before
    // the density is read.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_EQ(FFiche->GetCurrentPPI(), dpi);
    // The HTML boxes refit during the form's scaling at its former density: once more here.
    for (int32_t i = 0; i < panneau->GetComponentCount(); ++i) {
      if (auto* coche = dynamic_cast<TKzCheckBox*>(panneau->GetComponents(i))) coche->Reajuster();
      if (auto* choix = dynamic_cast<TKzRadioButton*>(panneau->GetComponents(i)))
        choix->Reajuster();
    }
    // The boxes above may have changed size when refitted, so the panel is stacked again before
    // its height is used.
    panneau->Arranger();
    MontrerImprimante(*panneau);
    panneau->RBTout->SetChecked(true);
    panneau->Portrait->SetChecked(true);
    FFiche->DemanderAjustement();
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    // Creer set alTop; alClient here means the alignment was changed once the form had been fitted
    // to the panel.
    EXPECT_EQ(panneau->GetAlign(), alClient);
    // The 144 dpi screen is 800 pixels high: there the needed height is the scaled one.
    if (dpi == 96) {
      // On this screen the form has room to fit exactly, so its client height must be the panel's
      // top plus the needed height.
      hauteur96 = panneau->GetHauteurIdeale();
      EXPECT_EQ(FFiche->GetClientHeight(), panneau->GetTop() + hauteur96);
    } else {
      // 144 / 96 is 3 / 2. Scaled controls are rounded one by one, so the sum may drift: a height
      // of 600 at 96 dpi would accept 892 to 908 here.
      EXPECT_NEAR(panneau->GetHauteurIdeale(), hauteur96 * 3 / 2, 8);
    }
    EXPECT_EQ(panneau->PageControle->GetActivePage(), panneau->TabMiseEnPage);
    EXPECT_EQ(panneau->LabelImp2->GetCaption(), kNomImprimanteEssai);
    // The printer button at the right edge of the printer panel, the name's label up to it.
    EXPECT_EQ(panneau->BoutonImprimante->GetLeft() + panneau->BoutonImprimante->GetWidth() +
                  panneau->BoutonImprimante->GetMargins().Right,
              panneau->PanelImprimante->GetClientWidth());
    // No gap is expected between label and button, so a long printer name gets the whole width
    // left of the button.
    EXPECT_EQ(panneau->LabelImp2->GetLeft() + panneau->LabelImp2->GetWidth(),
              panneau->BoutonImprimante->GetLeft());
    // The buttons from the right edge: print, preview, close.
    EXPECT_GT(panneau->BoutonPrint->GetLeft(), panneau->BoutonPreview->GetLeft());
    EXPECT_GT(panneau->BoutonPreview->GetLeft(), panneau->BoutonQuitter->GetLeft());
    const std::string nom = "impression-liste-" + std::to_string(dpi) + ".png";
    EXPECT_TRUE(EnregistrerCapturePng(*FFiche, String((DossierCaptures() / nom).u16string())));
    // Destroyed inside the loop, because the next pass replaces FFiche.
    Detruire(FFiche);
  }
}

// The size choices from the limits the owner sets before the first parent.
TEST_F(ImprimanteListeDesign, FontSizesFollowTheLimitsAndSelectEight) {
  // One pair of limits with the range and selection it must produce. In Min and Max, zero means
  // that the setter is not called, so zero itself cannot be tested as a value; -3 does reach the
  // setter and is ignored.
  struct TCas {
    int32_t Min, Max;  // 0: left at its default
    int32_t MinAttendu, MaxAttendu;
    const char16_t* Selection;
  };
  // Eight is selected when the range holds it, otherwise the first size. A maximum of 5 gives 1 to
  // 5 and selects 1; a minimum of 10 gives 10 to 40 and selects 10.
  const TCas cas[] = {
      {0, 0, 1, 40, u"8"},  {10, 0, 10, 40, u"10"},  // 8 lies outside: the first size
      {0, 12, 1, 12, u"8"}, {0, 40, 1, 40, u"8"},    // refused: 1..39 only
      {0, 5, 1, 5, u"1"},   {-3, 0, 1, 40, u"8"},
  };
  for (const TCas& c : cas) {
    TPanneau* panneau = Creer([&c](TPanneau& APanneau) {
      if (c.Min) APanneau.SetTailleFontMin(c.Min);
      if (c.Max) APanneau.SetTailleFontMax(c.Max);
    });
    EXPECT_EQ(panneau->GetTailleFontMin(), c.MinAttendu) << c.Min << " " << c.Max;
    EXPECT_EQ(panneau->GetTailleFontMax(), c.MaxAttendu) << c.Min << " " << c.Max;
    const std::vector<String> tailles = Elements(*panneau->ETailleFont);
    // Both ends are included, hence the + 1: 10 to 40 makes 31 sizes. An ASSERT, since front and
    // back below need a list that is not empty.
    ASSERT_EQ(tailles.size(), size_t(c.MaxAttendu - c.MinAttendu + 1));
    EXPECT_EQ(tailles.front(), Format(u"%d", {c.MinAttendu}));
    EXPECT_EQ(tailles.back(), Format(u"%d", {c.MaxAttendu}));
    EXPECT_EQ(Selection(*panneau->ETailleFont), c.Selection) << c.Min << " " << c.Max;
    Detruire(FFiche);
  }
  // With the minimum at 10, a maximum of 5 stores the minimum; the default 40 cannot come back.
  TPanneau* panneau = Creer([](TPanneau& APanneau) { APanneau.SetTailleFontMin(10); });
  // This panel already has its parent, so the setter's own limits are tested here, not the filling
  // of the size list.
  panneau->SetTailleFontMax(5);
  EXPECT_EQ(panneau->GetTailleFontMax(), 10);
  panneau->SetTailleFontMax(40);
  EXPECT_EQ(panneau->GetTailleFontMax(), 10);
  // The copies: 1 to 50, the first selected, sorted copies enabled from two.
  const std::vector<String> copies = Elements(*panneau->ELabelCopies);
  ASSERT_EQ(copies.size(), 50u);
  EXPECT_EQ(copies.back(), u"50");
  EXPECT_EQ(Selection(*panneau->ELabelCopies), u"1");
  EXPECT_FALSE(panneau->CopiesTriees->GetEnabled());
  // Index 1 is two copies, because the list starts at one. The states are refreshed by an explicit
  // call, so the check does not depend on the box raising a change event.
  panneau->ELabelCopies->SetItemIndex(1);
  panneau->MettreAJourEtats();
  EXPECT_TRUE(panneau->CopiesTriees->GetEnabled());
}

// Builds one panel with the test printer and one after the printers were listed again without it,
// and compares fonts, printer name and hint.
TEST_F(ImprimanteListeDesign, ThePrinterFontsOrNoneWithoutPrinter) {
  TPanneau* panneau = Creer();
  const std::vector<String> polices = Elements(*panneau->EFont);
  ASSERT_FALSE(polices.empty());
  EXPECT_EQ(Selection(*panneau->EFont), u"Arial");
  // Order as the String comparison gives it, over the whole list; the selected Arial therefore
  // need not be the first entry.
  EXPECT_TRUE(std::is_sorted(polices.begin(), polices.end()));
  EXPECT_EQ(std::count(polices.begin(), polices.end(), String(kPoliceIcones)), 0)
      << "an icon font prints no text";
  EXPECT_EQ(panneau->LabelImp2->GetCaption(), kNomImprimanteEssai);
  EXPECT_EQ(panneau->LabelImp2->GetHint(), kNomImprimanteEssai);
  Detruire(FFiche);

  ListerImprimantes(false);
  // If a printer were still listed, the checks below would fail for a reason unrelated to the
  // panel, so the test stops here.
  ASSERT_TRUE(Printer()->GetPrinters().empty());
  panneau = Creer();
  EXPECT_TRUE(Elements(*panneau->EFont).empty());
  // An empty list must also leave the index at -1; a leftover index would point at no item.
  EXPECT_EQ(panneau->EFont->GetItemIndex(), -1);
  EXPECT_EQ(panneau->LabelImp2->GetCaption(), u"Aucune");
  EXPECT_EQ(panneau->LabelImp2->GetHint(), u"Aucune");
}

// Which output kinds show, the captions after translation and the content events.
TEST_F(ImprimanteListeDesign, OutputKindsCaptionsAndContentEvents) {
  // Default properties throughout, so the visible outputs and tabs below are the panel's own
  // defaults.
  TPanneau* panneau = Creer();
  EXPECT_TRUE(panneau->RBSortieImprimante->GetVisible());
  EXPECT_TRUE(panneau->RBSortieEmail->GetVisible());
  EXPECT_TRUE(panneau->RBSortiePDF->GetVisible());
  EXPECT_FALSE(panneau->RBSortieIcal->GetVisible());
  EXPECT_FALSE(panneau->RBSortieMaileva->GetVisible());
  // The button is hidden, yet it must still belong to the group: visibility and containment are
  // checked apart.
  EXPECT_TRUE(panneau->PanelTypeSortie->ContientControle(panneau->RBSortieMaileva));
  // Without the owner's switching the last option panel, empty, lies over the others.
  for (TControl* option : {panneau->PanelImprimante, panneau->PanelEmail, panneau->PanelPDF,
                           panneau->PanelIcal, panneau->PanelMaileva}) {
    // Equal bounds for the five panels mean that one can replace another without moving anything
    // else.
    EXPECT_TRUE(option->GetVisible());
    EXPECT_EQ(option->GetBoundsRect(), panneau->PanelMaileva->GetBoundsRect());
  }
  EXPECT_EQ(panneau->PanelMaileva->GetControlCount(), 0);

  EXPECT_EQ(panneau->PanelTypeSortie->GetCaption(), u"Type de sortie :");
  const std::pair<TControl*, const char16_t*> libelles[] = {
      {panneau->GBRessAImprimer, u" Données à imprimer "},
      {panneau->GBTitrePage, u" En-tête et pied de page "},
      {panneau->ImpressionEntete, u"En-tête :"},
      {panneau->RBSortieEmail, u"E-mail"},
      {panneau->LabelImp1, u"Nom :"},
      {panneau->AdapterLisibiliteNoirEtBlanc, u"Améliorer la lisibilité"},
      {panneau->PDFCBOuvertureDossier, u"Ouvrir le dossier à l'issue de la génération"},
      {panneau->TabAutresOptions, u"Autres options"},
      {panneau->BoutonPrint, u"Imprimer"}};
  // The control's name goes into the failure message, since the captions alone would not tell
  // which control is wrong.
  for (const auto& [controle, caption] : libelles)
    EXPECT_EQ(controle->GetCaption(), caption) << EnUtf8(controle->GetName());
  EXPECT_EQ(panneau->PDFCBProtegerPDF->GetHint(), u"Empêche toutes modifications du *.pdf");
  EXPECT_EQ(panneau->EmailCBPDFImprimable->GetHint(), u"Empêche l'impression du *.pdf");
  EXPECT_EQ(Elements(*panneau->PDFComboH), (std::vector<String>{u"mm", u"px"}));
  // The tabs: layout shown; content and options hidden by default; the e-mail tab never.
  EXPECT_TRUE(panneau->TabMiseEnPage->GetTabVisible());
  for (TTabSheet* onglet : {panneau->TabContenu, panneau->TabOptions, panneau->TabAutresOptions,
                            panneau->TabParametreEmail})
    EXPECT_FALSE(onglet->GetTabVisible()) << EnUtf8(onglet->GetName());

  // The owner filled the content once, at the first parent.
  ASSERT_EQ(FDefinitions.size(), 1u);
  // The sender must be the panel, and the transfer panel comes as the second argument, so an owner
  // can tell which panel asks.
  EXPECT_EQ(FDefinitions[0].first, panneau);
  EXPECT_EQ(FDefinitions[0].second, panneau->QovSelection);
  // The transfer panel's requests: true without handler, else the owner's answer with the panel
  // as sender.
  bool resultat = false;
  // The event is raised by hand with the transfer panel as sender. The result starts false, so
  // true shows that the panel wrote its default answer.
  panneau->QovSelection->SurRequetePassage(panneau->QovSelection, 4, TypeRequete::SelecVersDest,
                                           resultat);
  EXPECT_TRUE(resultat);
  // Inside a TEST_F body, this points to the class gtest generates for the test. The cast gives
  // the fixture type that the member function pointer belongs to.
  panneau->OnQovSelectionSurRequetePassage = TPanneau::TKzSkinTransfertOnSurRequetePassage(
      static_cast<ImprimanteListeDesign*>(this), &ImprimanteListeDesign::RequetePassage);
  // Starts at the opposite of the handler's answer, so false proves that the answer came back
  // through the panel.
  resultat = true;
  panneau->QovSelection->SurRequetePassage(panneau->QovSelection, 4, TypeRequete::ToutVersOrig,
                                           resultat);
  EXPECT_FALSE(resultat);
  // One entry for two requests: the first was raised before the handler was connected.
  EXPECT_EQ(FDemandes, (std::vector<uint32_t>{4}));
  resultat = false;
  // No handler is connected for this event, so the true comes from the panel itself.
  panneau->QovSelection->SurAutoriserBoutonHaut(panneau->QovSelection, resultat);
  EXPECT_TRUE(resultat);
  panneau->OnQovSelectionListeChange = TPanneau::TKzSkinTransfertOnListeChange(
      static_cast<ImprimanteListeDesign*>(this), &ImprimanteListeDesign::ListeChange);
  panneau->QovSelection->OnListeChange(panneau->QovSelection);
  const std::pair<TObject*, TKzSkinTransfert*> attendu{panneau, panneau->QovSelection};
  // The request comes first and the list change second. Both carry the panel as sender, although
  // the transfer panel raised them.
  EXPECT_EQ(FEvenements, (std::vector{attendu, attendu}));
}

// Property settings -> what shows, where it stacks and the height the panel needs.
TEST_F(ImprimanteListeDesign, LayoutFollowsThePropertySettings) {
  // Measures a panel with default settings, then builds one panel per case and checks its needed
  // height as that reference plus the case's change.
  TPanneau* reference = Creer();
  const int32_t hauteurReference = reference->GetHauteurIdeale();
  // These heights are kept as numbers because the reference form is destroyed before the cases run
  // and the cases capture them by value.
  const int32_t donnees = HauteurPleine(*reference->GBRessAImprimer);
  const int32_t boutons = HauteurPleine(*reference->PanelBoutons);
  const int32_t titrePage = HauteurPleine(*reference->GBTitrePage);
  EXPECT_EQ(HauteurPleine(*reference->GBSortieImpression), 120 + 3 + 8);
  // Stacked from the top: data choice, output group; from the bottom: the buttons.
  EXPECT_LT(reference->GBRessAImprimer->GetTop(), reference->GBSortieImpression->GetTop());
  EXPECT_LT(reference->GBSortieImpression->GetTop(), reference->PageControle->GetTop());
  EXPECT_GT(reference->PanelBoutons->GetTop(), reference->PageControle->GetTop());
  EXPECT_FALSE(reference->PanelSousOnglet->GetVisible());
  EXPECT_FALSE(reference->PanelSousListe->GetVisible());
  Detruire(FFiche);

  struct TCas {
    const char* Nom;
    TProprietes Proprietes;
    std::function<void(TPanneau&)> Verifier;
    // Receives the case's own panel, for changes that depend on controls best measured there; the
    // others return a constant or a reference height.
    std::function<int32_t(TPanneau&)> Ecart;  // the needed height's change
  };
  const TCas cas[] = {
      {"sans choix des donnees", [](TPanneau& P) { P.SetAvecChoixDonnees(false); },
       [](TPanneau& P) { EXPECT_FALSE(P.GBRessAImprimer->GetVisible()); },
       [donnees](TPanneau&) { return -donnees; }},
      {"sans cible", [](TPanneau& P) { P.SetAvecChoixCible(false); },
       [](TPanneau& P) { EXPECT_FALSE(P.GBSortieImpression->GetVisible()); },
       [](TPanneau&) { return -(120 + 3 + 8); }},
      {"sans boutons", [](TPanneau& P) { P.SetBoutonsVisible({}); },
       [](TPanneau& P) {
         EXPECT_FALSE(P.PanelBoutons->GetVisible());
         // With its margins off, the hidden button panel would measure less than the room it used
         // to take. That is why the expected change uses the reference height.
         EXPECT_FALSE(P.PanelBoutons->GetAlignWithMargins());
       },
       [boutons](TPanneau&) { return -boutons; }},
      {"bouton de format seul",
       [](TPanneau& P) {
         // One visible button is enough to keep the row at its full height, so the needed height
         // does not change.
         P.SetBoutonsVisible({TypeBoutonImpressionListe::BoutonFormatImpression});
       },
       [](TPanneau& P) {
         EXPECT_TRUE(P.PanelBoutons->GetVisible());
         EXPECT_TRUE(P.BoutonFormatImpression->GetVisible());
         EXPECT_FALSE(P.BoutonPrint->GetVisible());
         EXPECT_FALSE(P.BoutonQuitter->GetVisible());
       },
       [](TPanneau&) { return 0; }},
      {"sans les trois lignes d'entete",
       [](TPanneau& P) {
         // The group holds three choices, and here the three are switched off together, which
         // hides the group and frees its whole height.
         P.SetAvecChoixInfosPageEntete(false);
         P.SetAvecChoixInfosPageTitreDePage(false);
         P.SetAvecChoixInfosPagePiedDePage(false);
       },
       [](TPanneau& P) { EXPECT_FALSE(P.GBTitrePage->GetVisible()); },
       [titrePage](TPanneau&) { return -titrePage; }},
      {"sans police", [](TPanneau& P) { P.SetAvecChoixPolice(false); },
       [](TPanneau& P) {
         // Font, orientation and margins share one frame. Removing the font alone leaves the frame
         // and its height in place and moves the orientation group to the left.
         EXPECT_FALSE(P.GBPolice->GetVisible());
         EXPECT_EQ(P.GBOrientation->GetLeft(), 0) << "flush with the left edge";
         EXPECT_TRUE(P.CadreMMP->GetVisible());
       },
       [](TPanneau&) { return 0; }},
      {"sans police, orientation ni marges",
       [](TPanneau& P) {
         // With the three groups gone the frame itself disappears. Its size can still be measured
         // while hidden, so the change is read from this panel.
         P.SetAvecChoixPolice(false);
         P.SetAvecChoixOrientation(false);
         P.SetAvecChoixMarges(false);
       },
       [](TPanneau& P) { EXPECT_FALSE(P.CadreMMP->GetVisible()); },
       [](TPanneau& P) { return -HauteurPleine(*P.CadreMMP); }},
      {"sans onglets", [](TPanneau& P) { P.SetAvecOnglets(false); },
       [](TPanneau& P) { EXPECT_FALSE(P.PageControle->GetVisible()); },
       [titrePage](TPanneau& P) {
         // Without tabs three parts go: the page control's own edge, which is its height minus the
         // sheet's, then the frame of font, orientation and margins, then the header and footer
         // group.
         return -(P.PageControle->GetHeight() - P.TabMiseEnPage->GetHeight() +
                  HauteurPleine(*P.CadreMMP) + titrePage);
       }},
      {"espaceurs",
       [](TPanneau& P) {
         // Two spacers count with their margins: 10 + 3 + 3 is 16 and 4 + 3 + 8 is 15, so 31 in
         // all. The 50 for the third adds nothing, as its value stays 0.
         P.SetHauteurPanelSurChoixDonnees(10);
         P.SetHauteurPanelSousChoixCible(4);
         P.SetHauteurPanelSousOnglet(50);
       },
       [](TPanneau& P) {
         EXPECT_TRUE(P.PanelSurChoixDonnees->GetAlignWithMargins());
         EXPECT_EQ(P.GetHauteurPanelSousOnglet(), 0) << "a write does nothing";
         EXPECT_LT(P.PanelSurChoixDonnees->GetTop(), P.GBRessAImprimer->GetTop());
       },
       [](TPanneau&) { return (10 + 3 + 3) + (4 + 3 + 8); }},
      {"details des ressources", [](TPanneau& P) { P.SetB_DetailRessources(true); },
       [](TPanneau& P) {
         EXPECT_TRUE(P.PanelDetailRessAImprimer->GetVisible());
         EXPECT_TRUE(P.LabelDetailRessources->GetVisible());
       },
       [](TPanneau& P) { return HauteurPleine(*P.PanelDetailRessAImprimer); }},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new panel for each case, so the settings of one do not reach the next.
    TPanneau* panneau = Creer(c.Proprietes);
    c.Verifier(*panneau);
    EXPECT_EQ(panneau->GetHauteurIdeale(), hauteurReference + c.Ecart(*panneau));
    Detruire(FFiche);
  }
}

// Adds a list to a panel that is already laid out, then destroys the list to check that the panel
// lets go of it.
TEST_F(ImprimanteListeDesign, TheParametrableListGoesToTheBottomAndAddsItsHeight) {
  TPanneau* panneau = Creer();
  const int32_t sansListe = panneau->GetHauteurIdeale();
  TKzSkinListeParametrable* liste = CreerListe();
  panneau->SetListeParametrable(liste);
  panneau->Arranger();
  EXPECT_EQ(liste->GetParent(), panneau);
  EXPECT_EQ(liste->GetAlign(), alBottom);
  // Three columns prove that the definition event was raised, since CreerListe itself adds none.
  EXPECT_EQ(liste->GetListe()->GetListe()->GetColCount(), 3);
  EXPECT_EQ(panneau->GetHauteurIdeale(), sansListe + HauteurPleine(*liste));
  // Above the buttons, under the tabs.
  EXPECT_LE(liste->GetTop() + liste->GetHeight(), panneau->PanelBoutons->GetTop());
  EXPECT_GE(liste->GetTop(), panneau->PageControle->GetTop() + panneau->PageControle->GetHeight());
  // Freed by its owner first: the panel forgets it.
  Detruire(liste);
  // The panel holds a pointer to a list it does not own. Keeping it after the destruction would
  // leave it pointing at freed memory at the next layout or height request.
  EXPECT_EQ(panneau->GetListeParametrable(), nullptr);
  // Read without calling Arranger again: the needed height must drop the list by itself.
  EXPECT_EQ(panneau->GetHauteurIdeale(), sansListe);
}

}  // namespace
