#include "console/outils/FicheEspionStructureF11.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/InfosDebug.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/FichiersEssai.h"
#include "tests/Support/MessagesSimplesEssai.h"
#include "tests/console/outils/FicheStructureEssai.h"

namespace {

// A panel whose debug commands run a handler or name classes.
class TPanneauCommandes : public TImplemente<TPanel, ICommandesDebug> {
 public:
  // The unit the spy shows for this class is the path of this source file, which
  // UnitRowsNameTheFormsAndTheClasssUnitsInTheSourceTree expects, so moving or renaming the file
  // means changing that test.
  KZ_CLASSE(TPanneauCommandes, TPanel)
  using TImplemente::TImplemente;

  // Builds a fresh list at each call. The order of the additions matters: a menu item's Tag is the
  // command's index here, so "Voir TCible" is 1 even though the menu shows it first.
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override {
    auto commandes = std::make_unique<TDbgCommandList>();
    // The handler captures the panel itself, so the list must not be run once the panel is
    // destroyed.
    commandes->AjouterCommande(u"Compter", [this](const TDbgCommand&) { ++Executions; });
    commandes->AjouterCommandeClasse(u"Voir TCible", u"TCible");
    // The test project defines no such class, which gives the failing case of the constructor
    // search.
    commandes->AjouterCommandeClasse(u"Voir TAbsente", u"TAbsente");
    return commandes;
  }

  int Executions = 0;
};

class FicheEspionStructureF11Test : public TEtapesModalesEssai {
 protected:
  // The message handler is registered before any form exists, so whatever the spy says from its
  // creation on lands in FMessages instead of a dialog that would block the test.
  void SetUp() override {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(CreerReference<TMessagesEssai>(FMessages, 1))));
    FStructure = std::make_unique<TFicheStructureEssai>();
  }
  // Destroys the fixture form and the spies opened by Ouvrir, all owned by Application, while the
  // message handler is still registered. The pointers inside FStructure dangle from here on; its
  // destructor frees only the structure and touches none of them.
  void TearDown() override {
    Application()->DestroyComponents();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // The spy opened without its modal loop on the fixture with ACible under the pointer, its
  // tree built.
  TFicheEspionStructureF11* Ouvrir(TControl* ACible, const TypeF11Params& AOptions = {}) {
    // Application owns the spy, so callers keep a plain pointer and never delete it; it lasts
    // until TearDown.
    auto* fiche = CreerComposant<TFicheEspionStructureF11>(Application(), FOuvreur.get(), AOptions,
                                                           ACible, nullptr);
    fiche->Show();
    // Several passes, so that work posted while handling one pass is done before a test reads the
    // tree.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    return fiche;
  }

  // Looks for the spy among the screen's forms, since a step run inside the modal loop has no
  // pointer to it. Null means that none exists, which the tests also use to prove that the form is
  // gone after closing.
  static TFicheEspionStructureF11* EspionOuvert() {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* espion = dynamic_cast<TFicheEspionStructureF11*>(Screen()->GetForms(i)))
        return espion;
    return nullptr;
  }

  // Translates controls into tree nodes through the data each node carries. The list must not be
  // empty, and each control must have a node: hidden ones have none when the tree leaves them out.
  // The first control becomes the active node before the whole set is selected.
  static void Selectionner(TFicheEspionStructureF11& AEspion,
                           const std::vector<TControl*>& AControles) {
    std::vector<uint32_t> numeros;
    for (TControl* controle : AControles)
      numeros.push_back(AEspion.TVControls->TrouverNoeudParData(controle));
    AEspion.TVControls->ActiverNoeud(numeros.front());
    AEspion.TVControls->SelectionnerNoeuds(numeros);
  }

  // Moves the real cursor, because the opener picks its starting control from the cursor's
  // position.
  static void PointerSur(TControl& AControle) {
    const TPoint centre =
        AControle.ClientToScreen({AControle.GetWidth() / 2, AControle.GetHeight() / 2});
    SetCursorPos(centre.X, centre.Y);
  }

  // Filled by the registered message handler, each entry being "message " followed by the text, in
  // the order shown.
  std::vector<std::string> FMessages;
  std::unique_ptr<TFicheStructureEssai> FStructure;
  // A new opener for each test, so options left by one spy pass to the next opening within a test
  // but not to another test.
  IPtr<TInstanciateurF11> FOuvreur{Creer<TInstanciateurF11>()};
};

// The steps are queued before OuvrirEspion because that call returns only when the modal loop
// ends. What they observe is carried out in local variables and checked afterwards.
TEST_F(FicheEspionStructureF11Test, F11OpensMaximisedOnTheControlUnderThePointerOnceAtATime) {
  PointerSur(*FStructure->Inactif);
  bool ouvert = false, secondeOuverture = true;
  // An empty step lets one turn of the loop pass before the form is inspected.
  Plus([] {});
  Plus([&] {
    TFicheEspionStructureF11* espion = EspionOuvert();
    ASSERT_NE(espion, nullptr);
    EXPECT_EQ(EnUtf8(espion->GetCaption()), "Emplacement contrôle sous le curseur");
    EXPECT_EQ(espion->GetWindowState(), wsMaximized);
    EXPECT_EQ(espion->GetControleSelectionne(), FStructure->Inactif);
    ouvert = FOuvreur->EspionOuvert();
    // Refused at once, without a second modal loop nested in the first.
    secondeOuverture = FOuvreur->OuvrirEspion();
    // Options changed while it is open hold at the next opening.
    espion->CBCtrlInfos->SetItemIndex(kModeIdentiquesArbre);
    // Called by hand after the index is set, so that the handler copies the choice into the
    // options.
    espion->CBCtrlInfos->OnChange(espion->CBCtrlInfos);
    // The button's state is set first because the click handler takes the new option from it.
    espion->BoutonsArbre[4]->SetDown(false);
    espion->BtnInvisiblesClick(nullptr);
    CocherSansEvenement(*espion->CBImages, false);
    // The box was changed without its event, so the handler is run once, here, with the box as
    // sender to tell it which option changed.
    espion->CBInfosDebugClick(espion->CBImages);
    // Ends the modal loop. Cancelling does not discard the options, as the checks after the
    // opening show.
    espion->ModalResult = mrCancel;
  });
  EXPECT_TRUE(FOuvreur->OuvrirEspion());
  EXPECT_TRUE(ouvert);
  EXPECT_FALSE(secondeOuverture);
  EXPECT_FALSE(FOuvreur->EspionOuvert());
  EXPECT_EQ(EspionOuvert(), nullptr);
  const TypeF11Params& options = FOuvreur->GetParametres();
  EXPECT_EQ(options.ModeSurimpression, kModeIdentiquesArbre);
  EXPECT_FALSE(options.AfficherInvisibles);
  EXPECT_FALSE(options.Images);
  // Never touched by the step, so it keeps its default while the others change.
  EXPECT_TRUE(options.Efficience);

  // The next opening starts from them.
  Plus([] {});
  Plus([&] {
    TFicheEspionStructureF11* espion = EspionOuvert();
    ASSERT_NE(espion, nullptr);
    EXPECT_EQ(espion->CBCtrlInfos->GetItemIndex(), kModeIdentiquesArbre);
    EXPECT_FALSE(espion->BoutonsArbre[4]->GetDown());
    // Node number 0 means "not found": with invisible controls left out, the hidden panel has no
    // node.
    EXPECT_EQ(espion->TVControls->TrouverNoeudParData(FStructure->Cache), 0u);
    espion->ModalResult = mrCancel;
  });
  EXPECT_TRUE(FOuvreur->OuvrirEspion());
}

TEST_F(FicheEspionStructureF11Test, OverNoWindowOfTheProgramTheSpyOpensOnTheActiveForm) {
  SetCursorPos(-5000, -5000);
  // A point outside the program's windows falls back to the active form rather than to null.
  EXPECT_EQ(ControleSousPoint({-5000, -5000}), Screen()->GetActiveForm());
  PointerSur(*FStructure->Bouton);
  EXPECT_EQ(ControleSousPoint(FStructure->Bouton->ClientToScreen({2, 2})), FStructure->Bouton);
  // A disabled control is found too.
  EXPECT_EQ(ControleSousPoint(FStructure->Inactif->ClientToScreen({2, 2})), FStructure->Inactif);
}

// With a new opener at each call both spies would start in kModeFilsDirects, the default. Here the
// first starts there and leaves kModeZoneCliente, and the second starts from that; the mode the
// second leaves is not read back.
TEST_F(FicheEspionStructureF11Test, TheApplicationsHookKeepsOneOpenerAndItsOptions) {
  const std::function<bool()> ouverture = OuvertureEspionStructure();
  PointerSur(*FStructure->Bouton);
  // Each spy notes the mode it opened with and leaves the next one.
  std::vector<int32_t> modesOuverts;
  for (const int32_t modeLaisse : {kModeZoneCliente, kModeMargesPadding}) {
    Plus([] {});
    Plus([&, modeLaisse] {
      TFicheEspionStructureF11* espion = EspionOuvert();
      ASSERT_NE(espion, nullptr);
      modesOuverts.push_back(espion->GetOptions().ModeSurimpression);
      espion->CBCtrlInfos->SetItemIndex(modeLaisse);
      espion->CBCtrlInfos->OnChange(espion->CBCtrlInfos);
      espion->ModalResult = mrCancel;
    });
    EXPECT_TRUE(ouverture());
  }
  EXPECT_EQ(modesOuverts, (std::vector<int32_t>{kModeFilsDirects, kModeZoneCliente}));
}

TEST_F(FicheEspionStructureF11Test, AlignmentDisablesTheBoundEditsItSets) {
  FStructure->Bouton->SetAlign(alTop);
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Client);
  // Reads the enabled state of the four bounds edits in index order; index 2 is the width.
  const auto actives = [&] {
    std::vector<bool> etats;
    for (int i = 0; i < 4; ++i) etats.push_back(espion->EdBoxModel[size_t(i)]->GetEnabled());
    return etats;
  };
  // Client is aligned alClient, so its parent decides all four values and none can be typed.
  EXPECT_EQ(actives(), (std::vector<bool>{false, false, false, false}));
  Selectionner(*espion, {FStructure->Bouton});
  // With alTop the alignment imposes entries 0 and 2, the width among them, while 1 and 3 stay
  // editable.
  EXPECT_EQ(actives(), (std::vector<bool>{false, true, false, true}));
  Selectionner(*espion, {FStructure->Inactif});
  EXPECT_EQ(actives(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(EnUtf8(espion->EdName->GetText()), "Inactif");
  EXPECT_EQ(EnUtf8(espion->EdClassName->GetText()),
            "TKzButton > TButton > TCustomControl > TWinControl");
}

TEST_F(FicheEspionStructureF11Test, AWidthTypedResizesEverySelectedControl) {
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Inactif);
  std::vector<TControl*> controles{FStructure->Inactif, FStructure->Debordant, FStructure->Delegue};
  Selectionner(*espion, controles);
  std::vector<TControl*> selectionnes = espion->GetControlesSelectionnes();
  // The order of selection is not guaranteed, so the lists are compared as sets; the four-iterator
  // form also fails when their lengths differ.
  ASSERT_TRUE(std::is_permutation(selectionnes.begin(), selectionnes.end(), controles.begin(),
                                  controles.end()));
  espion->EdBoxModel[2]->SetValue(123);
  for (TControl* controle : controles) {
    EXPECT_EQ(controle->GetWidth(), 123) << EnUtf8(controle->GetName());
    // The whole box goes to each control, not just the width. Inactif sits at 250, 60 and is 25
    // high, so after typing 123 all three have the bounds 250, 60, 373, 85, each relative to its
    // own parent.
    EXPECT_EQ(controle->GetBoundsRect(), FStructure->Inactif->GetBoundsRect());
  }
}

TEST_F(FicheEspionStructureF11Test, StyleElementsApplyThenTheNodesAreSelectedAgainAfterTheWait) {
  const std::vector<TControl*> controles{FStructure->Inactif, FStructure->Bouton};
  // A common start without seFont, so the check below proves that the box adds its flag and keeps
  // seClient.
  for (TControl* controle : controles) controle->SetStyleElements(seClient);
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Inactif);
  Selectionner(*espion, controles);
  // Installed after the spy is opened, so that the clock measures only the wait caused by the box.
  // It advances without real time passing.
  THorlogeManuelle horloge(1000000, 0);
  const TSubstitutionHorloge substitution(horloge);
  CocherAvecEvenement(*espion->CBseFont, cbChecked);
  Application()->ProcessMessages();
  for (TControl* controle : controles)
    EXPECT_EQ(controle->GetStyleElements(), seFont | seClient) << EnUtf8(controle->GetName());
  // The wait must last at least the constant, with under 5 ms of overshoot, and be made of 1 ms
  // sleeps: one long sleep would pass the duration check but fail the loop below.
  EXPECT_GE(horloge.Tick() - 1000000, kAttenteStyleElementsMs);
  EXPECT_LT(horloge.Tick() - 1000000, kAttenteStyleElementsMs + 5);
  for (const int64_t sommeil : horloge.Sommeils()) EXPECT_EQ(sommeil, 1);
  const std::vector<TControl*> selectionnes = espion->GetControlesSelectionnes();
  EXPECT_TRUE(std::is_permutation(selectionnes.begin(), selectionnes.end(), controles.begin(),
                                  controles.end()));
}

TEST_F(FicheEspionStructureF11Test, TreeButtonsFindTheAnomaliesAndTheDeepestNode) {
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Bouton);
  // The 4 counts the form as level 1: FicheEssai, Panneau, Cache, DansCache.
  EXPECT_EQ(EnUtf8(espion->BoutonsArbre[3]->GetHint()),
            "Afficher le noeud le plus profond dans l'arbre [4]");
  espion->BtnPlusProfondClick(nullptr);
  EXPECT_EQ(espion->GetControleSelectionne(), FStructure->DansCache);
  espion->BtnAnomaliesClick(nullptr);
  std::vector<TControl*> marques = espion->GetControlesSelectionnes();
  // Sorted by address on both sides, since only the set of marked controls matters.
  std::sort(marques.begin(), marques.end());
  // Debordant starts at -30, Delegue is not placed by its title panel, and Seul holds a lone
  // alClient child. The hidden, disabled and unnamed controls are not counted as anomalies.
  std::vector<TControl*> attendus{FStructure->Debordant, FStructure->Delegue, FStructure->Seul};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(marques, attendus);
  EXPECT_TRUE(FMessages.empty());

  // A form without marks has no advice to give.
  auto* simple = CreerComposant<TForm>(Application(), CreateNew);
  simple->SetBounds(700, 40, 200, 100);
  simple->Show();
  // Ouvrir bypasses the opener's one-at-a-time rule, so this second spy can live beside the first.
  TFicheEspionStructureF11* autre = Ouvrir(simple);
  autre->BtnAnomaliesClick(nullptr);
  EXPECT_EQ(FMessages, std::vector<std::string>{"message Aucun conseil disponible dans cet arbre"});
}

TEST_F(FicheEspionStructureF11Test, DraggingTheMainFormIsRefusedAndOthersNameTheControl) {
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Bouton);
  TForm* principale = nullptr;
  // The first form made through CreateForm becomes the main form; the fixture, created directly,
  // does not.
  Application()->CreateForm(principale);
  ASSERT_EQ(Application()->GetMainForm(), principale);
  TypeNodeInfo origine;
  origine.Node.Data = principale;
  // Preset to true so that a refusal can only come from the handler.
  bool accepte = true;
  espion->TVControlsDragCreate(espion->TVControls, origine, nullptr, accepte);
  EXPECT_FALSE(accepte);
  origine.Node.Data = FStructure->Bouton;
  accepte = true;
  espion->TVControlsDragCreate(espion->TVControls, origine, nullptr, accepte);
  EXPECT_TRUE(accepte);

  // Dropped inside a windowed control, the control changes parent; a windowless target refuses.
  TypeNodeInfo cible;
  // A label has no window and so cannot be a parent.
  cible.Node.Data = FStructure->SansNom;
  TypeDropKind genre = dkInside;
  espion->TVControlsDropInfos(espion->TVControls, nullptr, dtiExchangePos, origine, cible, genre,
                              accepte);
  EXPECT_FALSE(accepte);
  EXPECT_EQ(FStructure->Bouton->GetParent(), FStructure->Panneau);
  cible.Node.Data = FStructure->Seul;
  // accepte is still false from the refusal above, so the handler must set it to true itself, not
  // merely leave it alone.
  espion->TVControlsDropInfos(espion->TVControls, nullptr, dtiExchangePos, origine, cible, genre,
                              accepte);
  EXPECT_TRUE(accepte);
  EXPECT_EQ(FStructure->Bouton->GetParent(), FStructure->Seul);
}

TEST_F(FicheEspionStructureF11Test, EscapeOnTheTreeClosesTheSpy) {
  PointerSur(*FStructure->Bouton);
  TModalResult resultat = mrNone;
  Plus([] {});
  Plus([&] {
    TFicheEspionStructureF11* espion = EspionOuvert();
    ASSERT_NE(espion, nullptr);
    // The tree's grid, where the keys go once the spy is shown.
    EnvoyerTouche(*espion->TVControls->GetListe(), Qt::Key_Escape);
    // Read before the line below overwrites it, so the test sees what the key did.
    resultat = espion->ModalResult;
    espion->ModalResult = mrCancel;  // never left open by a failure
  });
  EXPECT_TRUE(FOuvreur->OuvrirEspion());
  EXPECT_EQ(resultat, mrCancel);
  EXPECT_EQ(EspionOuvert(), nullptr);
}

TEST_F(FicheEspionStructureF11Test, ExportChildsWritesTheCurrentSubtreeIndented) {
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Cache);
  // The process number keeps test runs going on at the same time from writing to the same file.
  const std::filesystem::path chemin =
      std::filesystem::temp_directory_path() / ("espion-" + std::to_string(getpid()) + ".txt");
  ASSERT_TRUE(espion->ExporterFils(String(chemin.u16string())));
  std::vector<uint8_t> octets;
  ASSERT_EQ(LireFichierEntier(String(chemin.u16string()), octets, 4096), 0u);
  // Removed before the comparison, so a mismatch leaves nothing behind.
  std::filesystem::remove(chemin);
  // Cache has 1 direct child and stands at level 3, the form being 1, with DansCache at level 4.
  // DansCache is marked invisible through its parent, as its own Visible is never cleared; a leaf
  // gets no figures.
  EXPECT_EQ(std::string(octets.begin(), octets.end()),
            "INVISIBLE - Cache: TPanel [ 1 - 3/4 ]\r\n"
            "    INVISIBLE - DansCache: TKzButton\r\n");
}

TEST_F(FicheEspionStructureF11Test, ThePanelShowsTheLogAndTheStatusLineAndModeFiveHidesTheOverlay) {
  // A hint without ShowHint is never displayed to the user, which is what the red line in the log
  // points out.
  FStructure->SansNom->SetHint(u"Aide");
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Panneau);
  EXPECT_TRUE(espion->Surimpression->GetVisible());
  EXPECT_EQ(EnUtf8(espion->LblInfos->GetCaption()).substr(0, 6), " RAM: ");
  EXPECT_NE(EnUtf8(espion->GetLog().EnHtml()).find("      Anchors : akLeft,akTop"),
            std::string::npos);
  // Painted anew before the grab, as the tree's own grabs are.
  espion->TVControls->GetListe()->Invalidate();
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *espion, String((DossierCaptures() / "espion-structure.png").u16string())));
  EXPECT_TRUE(EnregistrerCapturePng(
      *espion->Surimpression,
      String((DossierCaptures() / "espion-structure-surimpression.png").u16string())));

  Selectionner(*espion, {FStructure->SansNom});
  const std::string log = EnUtf8(espion->GetLog().EnHtml());
  EXPECT_NE(log.find("<td style=\"color: red;\">Hint sans ShowHint :Aide</td>"), std::string::npos)
      << log;
  espion->CBCtrlInfos->SetItemIndex(kModeSansSurimpression);
  espion->CBCtrlInfos->OnChange(espion->CBCtrlInfos);
  EXPECT_FALSE(espion->Surimpression->GetVisible());
}

TEST_F(FicheEspionStructureF11Test, TheNodeHintGivesTheFiguresAndTheLoneClientAdvice) {
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Seul);
  const uint32_t numero = espion->TVControls->TrouverNoeudParData(FStructure->Seul);
  String hint;
  espion->TVControlsNodeAccederHint(espion->TVControls, numero, espion->TVControls->Noeud(numero),
                                    hint);
  const std::string texte = EnUtf8(hint);
  // Fragments are matched character for character, so any change to the markup must be repeated
  // here. Seul has one direct child, and its branch reaches level 3: FicheEssai, Seul, Client.
  for (const char* attendu :
       {"<tr><td>Nombre de fils directs</td><td style=\"text-align: center;\"><b>1</td></tr>",
        "<tr><td>Profondeur max de la branche</td><td style=\"text-align: center;\"><b>3</td></tr>",
        "Seul ne contient que Client aligné alClient",
        "supprimer soit <b>Seul</b>, soit <b>Client</b>"})
    EXPECT_NE(texte.find(attendu), std::string::npos) << attendu;
  // A leaf has nothing to say.
  const uint32_t feuille = espion->TVControls->TrouverNoeudParData(FStructure->Bouton);
  String vide;
  espion->TVControlsNodeAccederHint(espion->TVControls, feuille, espion->TVControls->Noeud(feuille),
                                    vide);
  EXPECT_TRUE(vide.empty());
}

TEST_F(FicheEspionStructureF11Test, WithAltHeldTheClickedCategoryIsTheOnlyOneLeft) {
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Bouton);
  TKzCheckBox& menu = *espion->CBInfosDebug[dgInfosMenu];
  // The handler looks at the key's state during the click, so Alt is set just before it and
  // released just after; otherwise the next box would also be taken as an Alt click.
  DefinirEtatTouche(VK_MENU, true);
  CocherAvecEvenement(menu, cbChecked);
  DefinirEtatTouche(VK_MENU, false);
  const TypeF11Params options = espion->GetOptions();
  // dgInfosMenu is index 3. The exclusive click also switches off Images and Efficience, which lie
  // outside this array.
  EXPECT_EQ(options.InfosDebug, (std::array<bool, 6>{false, false, false, true, false, false}));
  EXPECT_FALSE(options.Images);
  EXPECT_FALSE(options.Efficience);
  // Without Alt a box adds to the others.
  CocherAvecEvenement(*espion->CBInfosDebug[dgErreur], cbChecked);
  EXPECT_EQ(espion->GetOptions().InfosDebug,
            (std::array<bool, 6>{true, false, false, true, false, false}));
}

TEST_F(FicheEspionStructureF11Test, AutoSizeAndScrollBarsFollowTheControlAndApplyToTheSelection) {
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Panneau);
  FStructure->SansNom->SetAutoSize(true);
  FStructure->Bouton->SetAutoSize(false);
  // For each control: whether the AutoSize box is usable, whether it is ticked, and whether the
  // scroll bar boxes are usable, which here holds for the form alone.
  const struct {
    TControl* Controle;
    bool AutoSizeActif, AutoSize, Defilement;
  } cas[] = {
      {FStructure->SansNom, true, true, false},
      {FStructure->Bouton, true, false, false},
      {FStructure->Panneau, false, false, false},  // windowed, without an AutoSize of its own
      {FStructure->Fiche, false, false, true},
  };
  for (const auto& c : cas) {
    Selectionner(*espion, {c.Controle});
    const std::string nom = EnUtf8(c.Controle->GetName());
    EXPECT_EQ(espion->CBAutosize->GetEnabled(), c.AutoSizeActif) << nom;
    EXPECT_EQ(espion->CBAutosize->GetChecked(), c.AutoSize) << nom;
    EXPECT_EQ(espion->CBHScroll->GetEnabled(), c.Defilement) << nom;
    EXPECT_EQ(espion->CBVScroll->GetEnabled(), c.Defilement) << nom;
    // The label is the one windowless control in the table, and the only one shown without double
    // buffering.
    EXPECT_EQ(espion->CBDoubleBuffered->GetChecked(), c.Controle != FStructure->SansNom) << nom;
  }

  // The two start in different states, Bouton off and SansNom on, and both must end on.
  Selectionner(*espion, {FStructure->Bouton, FStructure->SansNom});
  CocherAvecEvenement(*espion->CBAutosize, cbChecked);
  EXPECT_TRUE(FStructure->Bouton->GetAutoSize());
  EXPECT_TRUE(FStructure->SansNom->GetAutoSize());

  Selectionner(*espion, {FStructure->Fiche});
  TControlScrollBar& barre = *FStructure->Fiche->GetVertScrollBar();
  // The range is the client height plus one scroll arrow at the form's DPI, so it exceeds what is
  // visible and the bar has something to scroll. It is computed before the box is ticked.
  const int32_t attendu = FStructure->Fiche->GetClientHeight() +
                          GetSystemMetricsForDpi(SM_CYVSCROLL, PpiFiche(*FStructure->Fiche));
  CocherAvecEvenement(*espion->CBVScroll, cbChecked);
  EXPECT_TRUE(barre.GetVisible());
  EXPECT_EQ(barre.GetRange(), attendu);
  EXPECT_TRUE(espion->CBVScroll->GetChecked());
  EXPECT_FALSE(espion->CBHScroll->GetChecked());
  CocherAvecEvenement(*espion->CBVScroll, cbUnchecked);
  EXPECT_FALSE(barre.GetVisible());
  EXPECT_EQ(barre.GetRange(), 0);
}

TEST_F(FicheEspionStructureF11Test, ColoursAndFontSizeGoToEverySelectedControl) {
  TFicheEspionStructureF11* espion = Ouvrir(FStructure->Panneau);
  // A transparent label would not paint its background, so applying a colour has to clear this
  // flag, as checked below.
  FStructure->SansNom->Transparent = true;
  const std::vector<TControl*> controles{FStructure->Bouton, FStructure->SansNom};
  Selectionner(*espion, controles);
  espion->AppliquerCouleur(0x123456);
  espion->AppliquerCouleurPolice(0x00FF00);
  espion->EdFontSize->SetValue(14);
  for (TControl* controle : controles) {
    const std::string nom = EnUtf8(controle->GetName());
    EXPECT_EQ(controle->GetColor(), TColor(0x123456)) << nom;
    // seClient is removed so that the style no longer replaces the chosen colour; the border stays
    // styled.
    EXPECT_FALSE(controle->GetStyleElements() & seClient) << nom;
    EXPECT_TRUE(controle->GetStyleElements() & seBorder) << nom;
    EXPECT_EQ(controle->GetFont()->GetColor(), TColor(0x00FF00)) << nom;
    EXPECT_EQ(controle->GetFont()->GetSize(), 14) << nom;
  }
  EXPECT_FALSE(FStructure->SansNom->Transparent);
  EXPECT_EQ(espion->EdColor->GetText(), LibelleCouleur(0x123456));
  EXPECT_EQ(espion->PColor->GetColor(), TColor(0x123456));
  EXPECT_EQ(espion->EdFtClr->GetText(), LibelleCouleur(0x00FF00));
  EXPECT_EQ(espion->PFtClr->GetColor(), TColor(0x00FF00));
}

// A project in a temporary folder holding the unit of the fixture's form class, whose includes
// lead to a constructor of TCible in a library folder and another in the program's own.
class NavigationSourcesEspionTest : public FicheEspionStructureF11Test {
 protected:
  // The project mirrors the unit name of TForm, so the spy's unit row, filled from the fixture's
  // form, resolves to these files.
  void SetUp() override {
    FicheEspionStructureF11Test::SetUp();
    const std::string unite = EnUtf8(TForm::Classe().Unite());
    EcrireFichierEssai(FRacine / "CMakeLists.txt", "project(Essai)\n");
    // One include stands before any comment and two follow "// Dessin", which gives the two groups
    // expected in the menu.
    EcrireFichierEssai(FRacine / (unite + ".h"),
                       "#pragma once\n#include \"module/Sans.h\"\n// Dessin\n"
                       "#include \"Plateforme/Faux.h\"\n#include \"module/Cible.h\"\n");
    EcrireFichierEssai(FRacine / (unite + ".cpp"), "#include \"" + unite + ".h\"\n");
    EcrireFichierEssai(FRacine / "module/Sans.h", "#pragma once\n");
    EcrireFichierEssai(FRacine / "Plateforme/Faux.h", "#pragma once\n");
    // A decoy: it is reached before module/Cible but lies in a library folder, so a search that
    // did not skip those folders would open it.
    EcrireFichierEssai(FRacine / "Plateforme/Faux.cpp", "TCible::TCible() {}\n");
    EcrireFichierEssai(FRacine / "module/Cible.h", "class TCible {\n  TCible();\n};\n");
    EcrireFichierEssai(FRacine / "module/Cible.cpp", "// TCible\n\nTCible::TCible() {}\n");
    // The last two numbers are width and height, since Controle passes them straight to SetBounds.
    FPanneau = FStructure->Controle<TPanneauCommandes>(FStructure->Fiche, u"Commandes",
                                                       {10, 200, 100, 40});
  }

  TFicheEspionStructureF11* OuvrirSurProjet() {
    TFicheEspionStructureF11* espion = Ouvrir(FPanneau);
    // Set after opening but before any navigation button is used, so the project search starts in
    // the temporary folder instead of the test program's own.
    espion->DossierDepartProjet = DepuisUtf8(FRacine.string());
    return espion;
  }

  std::string Chemin(const std::string& ARelatif) const { return (FRacine / ARelatif).string(); }

  // Each item's caption, its sub-items indented below it.
  static void Legendes(const TMenuItem& AItem, std::vector<std::string>& ALegendes,
                       const std::string& AMarge = "") {
    for (int32_t i = 0; i < AItem.GetCount(); ++i) {
      ALegendes.push_back(AMarge + EnUtf8(AItem.GetItems(i)->Caption));
      Legendes(*AItem.GetItems(i), ALegendes, AMarge + "  ");
    }
  }

  const std::filesystem::path FRacine = RacineTests() / "projet-espion";
  TPanneauCommandes* FPanneau = nullptr;
  // Records the files the spy asks the desktop to open. Successive checks each expect only the
  // latest opening.
  TBureauEssai FBureau;
};

TEST_F(NavigationSourcesEspionTest, UnitRowsNameTheFormsAndTheClasssUnitsInTheSourceTree) {
  TFicheEspionStructureF11* espion = Ouvrir(FPanneau);
  EXPECT_EQ(espion->EdUnit->GetText(), u"CommunProduits/Affichage/Plateforme/Fiches");
  EXPECT_EQ(espion->EdClassUnit->GetText(), u"tests/console/outils/FicheEspionStructureF11Test");

  // From the test program's folder, the real tree: the class unit opens as the .cpp it lies in.
  espion->BtnOpenClassUnitClick(nullptr);
  const std::vector<std::string> ouverts = TBureauEssai::ArgumentsRecus();
  ASSERT_EQ(ouverts.size(), 1u);
  // Only the end of the path is compared, as its start depends on where the sources lie. The
  // source tree must be present when the test runs.
  EXPECT_TRUE(ouverts[0].ends_with("/tests/console/outils/FicheEspionStructureF11Test.cpp"))
      << ouverts[0];
  EXPECT_TRUE(FMessages.empty());
}

TEST_F(NavigationSourcesEspionTest, DropDownListsTheClassCommandsThenTheIncludesByGroup) {
  TFicheEspionStructureF11* espion = OuvrirSurProjet();
  const std::string unite = EnUtf8(TForm::Classe().Unite());
  espion->BtnDropDownUsesClick(nullptr);
  std::vector<std::string> legendes;
  Legendes(*espion->PopupMenuUses->GetItems(), legendes);
  // "Compter" is absent because the menu lists only commands that name a class. Each heading
  // carries the number of includes beneath it.
  EXPECT_EQ(legendes, (std::vector<std::string>{
                          "Voir TCible", "Voir TAbsente", "-", "Uses Interface (3)",
                          "  // Pas de commentaires (1)", "    module/Sans.h", "  // Dessin (2)",
                          "    Plateforme/Faux.h", "    module/Cible.h", "Uses Implementation (1)",
                          "  // Pas de commentaires (1)", "    " + unite + ".h"}));
  // Built anew at each drop.
  espion->BtnDropDownUsesClick(nullptr);
  // Two commands, a separator and two include groups; without clearing, the second drop would give
  // 10.
  EXPECT_EQ(espion->PopupMenuUses->GetItems()->GetCount(), 5);

  // Item 3 is "Uses Interface", its item 1 is "// Dessin", and item 1 of that is module/Cible.h.
  TMenuItem* cible = espion->PopupMenuUses->GetItems()->GetItems(3)->GetItems(1)->GetItems(1);
  cible->OnClick(cible);
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{Chemin("module/Cible.h")});
  espion->BtnOpenUnitClick(nullptr);
  // The unit exists as both .h and .cpp, and the header is the one opened.
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{Chemin(unite + ".h")});
}

TEST_F(NavigationSourcesEspionTest, ClassCommandsOpenTheConstructorPastTheLibraryFolders) {
  TFicheEspionStructureF11* espion = OuvrirSurProjet();
  espion->BtnDropDownUsesClick(nullptr);
  TMenuItem* voir = espion->PopupMenuUses->GetItems()->GetItems(0);
  // The position in the full command list, not in the menu, where this item is 0.
  EXPECT_EQ(voir->Tag, 1);
  espion->ExecuterCommandeDebug(voir);
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{Chemin("module/Cible.cpp")});
  EXPECT_FALSE(espion->OuvrirConstructeurClasse(u"TAbsente"));

  // A command with its own handler runs it.
  auto* compter = CreerComposant<TMenuItem>(espion);
  compter->Tag = 0;
  espion->ExecuterCommandeDebug(compter);
  EXPECT_EQ(FPanneau->Executions, 1);
}

TEST_F(NavigationSourcesEspionTest, AUnitNotFoundSaysWhyAndOpensNothing) {
  TFicheEspionStructureF11* espion = OuvrirSurProjet();
  // The path leaves the project and comes back to a file that does exist, yet it is answered as
  // not referenced, and the menu stays empty, class commands included.
  espion->EdUnit->SetText(u"../projet-espion/module/Cible");
  espion->BtnDropDownUsesClick(nullptr);
  EXPECT_EQ(espion->PopupMenuUses->GetItems()->GetCount(), 0);
  espion->DossierDepartProjet = DepuisUtf8((RacineTests() / "bureau").string());
  espion->BtnOpenUnitClick(nullptr);
  EXPECT_FALSE(espion->OuvrirConstructeurClasse(u"TCible"));
  // In order: the drop-down with the odd path, then the unit button and the constructor search,
  // both from a folder where no project is found.
  EXPECT_EQ(FMessages, (std::vector<std::string>{
                           "message Cette unité n'est pas référencée dans le dpr de cet exécutable",
                           "message Le dpr n'est pas à l'endroit attendu",
                           "message Le dpr n'est pas à l'endroit attendu"}));
}

}  // namespace
