// The product's relay entity on a live relay linked to the stand-in main server: its tabs and its
// action while the relay is linked, and the page each tab's own factory builds over the relay.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASAdministrationDistance.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceAdministrationApplicatifServeur.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceSecuriteServeurTCP.h"
#include "console/application/FrameASChoixServeur.h"
#include "console/application/FrameAdministrationADistance.h"
#include "console/application/FrameConnexionServeurAvecDecouverte.h"
#include "console/application/FrameJournalEvenementsAS.h"
#include "console/application/FrameParametresPublication.h"
#include "console/application/FrameUtilisateursConnectesAS.h"
#include "console/application/Frame_ParametreSecuriteClientServeurAS.h"
#include "console/pages/FrameUtilisateursConnectes.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/console/application/RelaisVevezoReelEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace OngletsRelaisReelEssai {

using OngletsRelaisReel = RelaisVevezoReelEssai;

// Checks the tabs and the action offered once the relay reports its link to the main server,
// before the next test opens the pages themselves.
TEST_F(OngletsRelaisReel, LinkedRelayTabsAndAction) {
  TRelaisAdministreEssai relais("onglets-relais");
  ASSERT_TRUE(Connecter(relais));
  ASSERT_TRUE(FRelais->GetEstLocal());

  // The link comes up some time after the console's connection, so the tabs are read only once
  // state 3 is reached; earlier they could reflect another state.
  ASSERT_TRUE(AttendreEtat(3)) << "the relay never reported its link to the stand-in";
  const std::vector<std::string> table = TableOnglets();
  // Printed so that the test's output shows the whole table when the count or the last row
  // differs.
  for (const std::string& ligne : table) std::cout << "état 3  " << ligne << "\n";
  // Fatal on purpose: back() on an empty table would be undefined.
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table.back(), "ADMINISTRATIONDISTANCE | Administration à distance | 1 | 1");
  EXPECT_EQ(Action(), "Se déconnecter 0");
  EXPECT_EQ(FRelais->GetEtat().EtatConnexionServeurPrincipal, 3);
}

// Each relay tab's factory, taken from the entity's collection, builds its own page, which shows
// what the relay holds.
TEST_F(OngletsRelaisReel, EachTabsFactoryBuildsItsPageOverTheRelay) {
  // Registered before any page is built and withdrawn by the guard below. The guard also runs when
  // a fatal assertion leaves the test early, and being declared before the relay and the clock it
  // is destroyed after them.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IGestionCacheImages::IID,
      CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
  struct TRetraitCache {
    ~TRetraitCache() {
      TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    }
  } retrait;
  TRelaisAdministreEssai relais("onglets-pages-relais");
  // The console's days are the machine's, for the journal's period: the loop clock otherwise
  // stands at 1601.
  THorlogeManuelle horloge(Horloge().Tick(), THorlogeSysteme().UTCMs());
  // The new clock takes its tick from the one in force, so elapsed times do not jump, and only its
  // date comes from the machine. Declared after the clock it uses, the substitution ends before
  // that clock does.
  TSubstitutionHorloge substitution(horloge);
  ASSERT_TRUE(Connecter(relais));
  ASSERT_TRUE(AttendreEtat(3));
  // The expected values are read from the running processes and the relay's services, not written
  // as constants, so the pages are compared with what this relay really holds.
  const String portPrincipal = Format(u"%d", {relais.Processus().PortServeur});
  const String portRelais = Format(u"%d", {relais.Processus().PortRelais});
  const int32_t niveau = FRelais->GetService<IServiceSecuriteServeurTCP>()->GetNiveauSecurite();
  TypeParametresAdministrationDistance administration;
  TypeBlocsIp blocs;
  String message;
  FRelais->GetService<IServiceASAdministrationDistance>()->GetParametresAdministration(
      administration, blocs, message);
  // A security event in the relay's journal beside what it wrote at its start.
  FRelais->GetService<IServiceSecuriteServeurTCP>()->EffacerBlackList();
  // Read directly from the service, to be compared with the check box on the journal page.
  const bool rapports =
      FRelais->GetService<IServiceAdministrationApplicatifServeur>()->GetConfigRapportErreur();

  // The journal with Shift and Ctrl held: every category, the security event among them.
  const struct {
    // Serves both to find the tab in the entity's collection and to name its capture.
    const char16_t* Onglet;
    // Whether Shift and Ctrl are down while the factory builds the page.
    bool ToutesCategories;
    // The checks capture the values above by reference and run within this test, while those
    // locals still exist. A fatal assertion in one ends that check alone: the capture and the
    // form's destruction still follow.
    std::function<void(TControl&)> Verifier;
  } cas[] = {
      {u"CHOIXSERVEUR", false,
       [&](TControl& APage) {
         // The cast proves that the factory built the class expected for this tab, not merely some
         // control.
         auto* page = dynamic_cast<TFrameASChoixServeurDonnees*>(&APage);
         ASSERT_NE(page, nullptr);
         // The main server's port, as opposed to the relay's own listening port checked on the
         // connection settings page.
         EXPECT_EQ(page->GetConnexion()->EditPortTCP->GetCaption(), portPrincipal);
         EXPECT_EQ(page->BtnDeconnecter->GetCaption(), u"Se déconnecter");
       }},
      {u"UTILISATEURSCONNECTES", false,
       [&](TControl& APage) {
         auto* page = dynamic_cast<TFrameUtilisateursConnectesAS*>(&APage);
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->PanelTitreConnections->GetCaption(), u"Liste des utilisateurs connectés");
         // A minimum, not an exact count: the check is that the list arrived, whoever else is
         // connected.
         EXPECT_GE(page->GetFrameUtilisateurs()->GetTableAff().GetNombreLignes(), 1)
             << "the main server's list, read through its interlocutor";
         // Shown, the columns fill the page: no blank strip after the vertical bar.
         TKzSkinListe& liste = *page->GetFrameUtilisateurs()->ListeConnections;
         // Starts from the width taken by everything but the columns, then adds the columns, which
         // are numbered from 1.
         int32_t colonnes = liste.GetLargeurHorsColonnes();
         for (int32_t c = 1; c <= liste.GetNombreColonnes(); ++c)
           colonnes += liste.GetLargeurColonneNumero(c);
         EXPECT_EQ(liste.GetWidth(), page->GetWidth());
         // Allows one pixel per column for rounding. With 5 columns in a list 880 wide, a total
         // from 875 to 880 passes; 874 would leave a strip and 881 would overflow.
         EXPECT_GE(colonnes, liste.GetWidth() - liste.GetNombreColonnes());
         EXPECT_LE(colonnes, liste.GetWidth());
       }},
      {u"PARAMETRESCONNEXION", false,
       [&](TControl& APage) {
         auto* page = dynamic_cast<TFrameParametresPublicationVevezo*>(&APage);
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->PanelSaisiePortDEcouteTCP->GetCaption(), portRelais);
       }},
      {u"PARAMETRESSECURITE", false,
       [&](TControl& APage) {
         auto* page = dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(&APage);
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->TrackBarNiveauSecurite->GetPosition(), niveau);
       }},
      {u"JOURNALADMIN", true,
       [&](TControl& APage) {
         auto* page = dynamic_cast<TFrameJournalDesEvenementsAS*>(&APage);
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->LabelCat->GetCaption(), u"Catégories (Toutes)");
         // The category is present because the black list was cleared before the page was built.
         EXPECT_TRUE(page->GetTable()->GetToutesCategories().contains(u"Sécurité"));
         EXPECT_GT(page->GetTable()->NombreEvenementsAffiches(), 0);
         EXPECT_EQ(page->FCaseRapportsErreurs->GetChecked(), rapports);
       }},
      {u"ADMINISTRATIONDISTANCE", false,
       [&](TControl& APage) {
         auto* page = dynamic_cast<TFrameAdministrationADistance*>(&APage);
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->chkAutoriser->GetChecked(), administration.Activer);
         EXPECT_EQ(page->KzPanelEditPort->GetCaption(), Format(u"%d", {administration.PortTCP}));
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Onglet));
    // Null both when the collection has no such tab and when the item is of another type; the
    // assertion below covers the two.
    auto* onglet =
        dynamic_cast<TOngletAS*>(FRelais->GetCollectionAffichage()->GetItemFromID(c.Onglet));
    ASSERT_NE(onglet, nullptr);
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 900, 560);
    // The keys are held only while the factory runs and are released before its result is checked,
    // so a failure there cannot leave them down for later tests.
    DefinirEtatTouche(VK_SHIFT, c.ToutesCategories);
    DefinirEtatTouche(VK_CONTROL, c.ToutesCategories);
    TControl* page = onglet->GetInstanciateur()->CreerFrame(fiche);
    DefinirEtatTouche(VK_SHIFT, false);
    DefinirEtatTouche(VK_CONTROL, false);
    ASSERT_NE(page, nullptr);
    // The page needs a parent before it can fill it: its alignment is computed against the form's
    // client area.
    page->SetParent(fiche);
    page->SetAlign(alClient);
    fiche->Show();
    // Several passes, since handling one round of messages can post others for layout and
    // painting.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    // The post-resize timers of the pages sized before their windows existed.
    horloge.Avancer(20);
    // The manual clock does not advance by itself, so the timers come due only through the 20 ms
    // just added. They are fired here, and the next line handles what they posted, before sizes
    // are checked.
    TTimerBoucle::DeclencherEchus();
    Application()->ProcessMessages();
    // Runs after the layout has settled, as the column widths are only final then.
    c.Verifier(*page);
    // One image per tab, such as "pages-relais-onglet-CHOIXSERVEUR.png", so no pass overwrites
    // another's.
    EXPECT_TRUE(EnregistrerCapturePng(
        *fiche, String((DossierCaptures() / ("pages-relais-onglet-" + EnUtf8(c.Onglet) + ".png"))
                           .u16string())));
    // Takes the page with it, so the next tab starts with a form of its own.
    Detruire(fiche);
  }
}

}  // namespace OngletsRelaisReelEssai
