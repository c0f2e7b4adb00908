// The security page of the product's relay entity on a live relay: built by its tab's factory, a
// level change and a privileged block stored by the relay, the relay's consistency flag, the
// control panel and the security events.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "console/application/Frame_ParametreSecuriteClientServeurAS.h"
#include "console/application/InstanciateurGestionServeurAdministreVevezoQov.h"
#include "console/application/MoteurPagesAS.h"
#include "console/pages/FicheModaleJournalEvenements.h"
#include "console/pages/FrameJournalEvenements.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace PageSecuriteRelaisEssai {

class PageSecuriteRelais : public RelaisLogueEssai {
 protected:
  // The pictures of the resources, which the viewer's list paints its cells with.
  PageSecuriteRelais() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
  }
  ~PageSecuriteRelais() override {
    Screen()->OnActiveFormChange = {};
    if (FFiche) Detruire(std::exchange(FFiche, nullptr));
    if (FRelais) FRelais->GetInvocateurAbonnes()->Retirer(FAbonne);
    FRelais = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  }

  // The product's entity on ARelais's socket, connected and its session opened.
  bool Connecter(TRelaisAdministreEssai& ARelais) {
    if (!ARelais.Erreur().empty()) {
      ADD_FAILURE() << ARelais.Erreur();
      return false;
    }
    const TypeVersion version = InformationRelaisDeclaree()->GetVersionApplication();
    FRelais = CreerEntiteAdministrable<TGestionServeurAdministreVevezoQov>(
        FabriqueLocale(ARelais.SocketAdministration()), u"", FVerrouillage, FGestion,
        InformationRelaisDeclaree(), FClientMiseAJour, nullptr, FAttente,
        TUtilitaireInfoProtection::ConstruireInfoStd(*InformationConsoleEssai(version)));
    FRelais->GetInvocateurAbonnes()->Ajouter(FAbonne);
    if (!AttendreQue([&] { return FRelais->GetInterlocuteurServeur() != nullptr; })) {
      ADD_FAILURE() << "not connected: " << EnUtf8(FRelais->GetDerniereErreur());
      return false;
    }
    OuvrirSessionAdministrateur(*FRelais);
    return true;
  }
  // The page the "PARAMETRESSECURITE" tab's factory builds, in a form of the main window's page
  // size.
  TFicheParametreSecuriteClientServeurAS* OuvrirPage() {
    TCollectionAffichage& collection = *FRelais->GetCollectionAffichage();
    TOngletAS* onglet = nullptr;
    for (int32_t i = 0; i < collection.Nombre(); ++i)
      if (auto* candidat = dynamic_cast<TOngletAS*>(collection.GetItemFromIndex(i));
          candidat && candidat->ID == kPageParametresSecurite)
        onglet = candidat;
    if (!onglet || !onglet->GetInstanciateur()) return nullptr;
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 900, 600);
    auto* page = dynamic_cast<TFicheParametreSecuriteClientServeurAS*>(
        onglet->GetInstanciateur()->CreerFrame(FFiche));
    if (!page) return nullptr;
    page->SetParent(FFiche);
    page->SetAlign(alClient);
    FFiche->Show();
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    return page;
  }
  void Capturer(const std::string& ANom) {
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(*FFiche, String((DossierCaptures() / ANom).u16string())));
  }
  struct TypeParametres {
    int32_t Niveau = 0;
    bool Filtrage = false;
    bool ParInterdiction = false;
    TypeParametreInterdictionApplication Masque;
    TypeBlocsIpBlacklistage Blocs;
    bool Consistant = false;
  };
  TypeParametres ParametresDuRelais() {
    TypeParametres p;
    FRelais->GetService<IServiceSecuriteServeurTCP>()->GetParametres(
        p.Niveau, p.Filtrage, p.ParInterdiction, p.Masque, p.Blocs, p.Consistant);
    return p;
  }

 public:
  // The active form's change: the viewer, once modal, its messages read, grabbed and closed by a
  // step.
  void FermerVisionneuse(TObject*) {
    TCustomForm* viewer = Screen()->GetActiveForm();
    if (FVisionneuseFermee || !viewer || !(viewer->GetFormState() & fsModal)) return;
    FVisionneuseFermee = true;
    Plus([this, viewer] {
      for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
      if (auto* fiche = dynamic_cast<TFicheModaleJournalEvenements*>(viewer))
        for (int32_t rang = 1; rang <= fiche->Frame->GetTable()->GetNombreLignes(); ++rang)
          if (const TypeAffEvenement* article = fiche->Frame->ArticleDuRang(rang))
            FMessagesVisionneuse.push_back(EnUtf8(article->Msg));
      EXPECT_TRUE(EnregistrerCapturePng(
          *viewer,
          String(
              (DossierCaptures() / "pages-relais-securite-journal-visionneuse.png").u16string())));
      viewer->ModalResult = mrCancel;
    });
  }

 protected:
  IPtr<TGestionServeurAdministreVevezoQov> FRelais;
  TForm* FFiche = nullptr;
  bool FVisionneuseFermee = false;
  std::vector<std::string> FMessagesVisionneuse;
};

TEST_F(PageSecuriteRelais, LevelAndBlockStoredByTheRelayPanelAndSecurityEvents) {
  TRelaisAdministreEssai relais("page-securite");
  // The console's days are the machine's, for the viewer's period: the loop clock otherwise stands
  // at 1601.
  THorlogeManuelle horloge(Horloge().Tick(), THorlogeSysteme().UTCMs());
  TSubstitutionHorloge substitution(horloge);
  ASSERT_TRUE(Connecter(relais));
  // Forbid-all without any block, level 3, two client pairs and the relay pair forbidden.
  const IPtr<IServiceSecuriteServeurTCP> service =
      FRelais->GetService<IServiceSecuriteServeurTCP>();
  service->SetBlocsIpBlacklistage({});
  service->SetNiveauSecurite(3);
  service->SetOptionsSecurite(false, false);
  service->SetInterdictionApplication({0x10A});
  ASSERT_FALSE(ParametresDuRelais().Consistant) << "the relay judges forbid-all alone";
  FRelais->GetObjet<TGestionCacheParametresSecurite>()->Actualiser();

  TFicheParametreSecuriteClientServeurAS* page = OuvrirPage();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->GroupBoxAdresseApplications->GetVisible());
  EXPECT_FALSE(page->CheckBoxAdresseApplication->GetVisible());
  EXPECT_EQ(page->TrackBarNiveauSecurite->GetPosition(), 3);
  EXPECT_TRUE(page->RadioButtonInterdireParDefaut->GetChecked());
  EXPECT_TRUE(page->LabelAvertissementParametresIncoherents->GetVisible());
  EXPECT_EQ(ParametresDuRelais().Masque.FValeur, 0x10Au) << "loading wrote nothing";

  page->TrackBarNiveauSecurite->SetPosition(1);
  EXPECT_EQ(EnUtf8(page->LabelTitreTexteNiveauSecurite->GetCaption()), "Désactivé");
  EXPECT_EQ(EnUtf8(page->LabelProtectionDesIdentifiants->GetCaption()),
            "- Aucune protection des identifiants et mots de passe");
  TypeParametres stockes = ParametresDuRelais();
  EXPECT_EQ(stockes.Niveau, 1);
  EXPECT_EQ(service->GetNiveauSecurite(), 1);
  EXPECT_EQ(stockes.Masque.FValeur, 0x108u) << "hidden boxes as read, 0x2 clear";
  EXPECT_FALSE(stockes.ParInterdiction);

  // A privileged block through the range dialog: stored, and the next load hides the warning.
  Plus([] {
    TFicheAjoutePlageIP* dialogue = nullptr;
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* fiche = dynamic_cast<TFicheAjoutePlageIP*>(Screen()->GetForms(i))) dialogue = fiche;
    ASSERT_NE(dialogue, nullptr);
    TypeBlocIp bloc;
    bloc.InitDepuisSuffixe({127, 0, 0, 0}, 8);
    dialogue->Charger(bloc);
    dialogue->ModalResult = mrOk;
  });
  page->EditerBloc(*page->ListeAdressesPrivilegieesClient, 1);
  EXPECT_TRUE(EtapesFinies());
  stockes = ParametresDuRelais();
  ASSERT_EQ(stockes.Blocs[ParametreSecurite_AdressePrivilegiee].size(), 1u);
  EXPECT_EQ(EnUtf8(BlocIpEnTexte(stockes.Blocs[ParametreSecurite_AdressePrivilegiee][0], fiCourt)),
            "127.0.0.0/8");
  EXPECT_TRUE(stockes.Consistant);
  EXPECT_TRUE(page->LabelAvertissementParametresIncoherents->GetVisible()) << "until reloaded";
  page->Actualiser();
  EXPECT_FALSE(page->LabelAvertissementParametresIncoherents->GetVisible());
  Capturer("pages-relais-securite-gestion-adresses.png");

  EXPECT_EQ(EnUtf8(page->TabSheetVoirLesConnexions->GetCaption()), "Voir les connexions");
  EXPECT_EQ(EnUtf8(page->TabSheetJournalEvenements->GetCaption()),
            "Journal des évènements de sécurité");
  // The connections: the control panel, whose release the relay journals as a security event.
  page->PageControlSecurite->SetActivePage(page->TabSheetVoirLesConnexions);
  page->PageControlSecuriteChange(page->PageControlSecurite);
  EXPECT_FALSE(page->GroupBoxNiveauSecurite->GetVisible());
  ASSERT_NE(page->GetPanneauControle(), nullptr);
  EXPECT_TRUE(page->GetPanneauControle()->Showing());
  EXPECT_EQ(EnUtf8(page->GetPanneauControle()->LabelDerniereConnexion->GetCaption()),
            "Dernières connexions TCP (60 dernières minutes)");
  page->GetPanneauControle()->KzbsSkinButtonViderListeIPSuspendues1Click(nullptr);
  Capturer("pages-relais-securite-voir-connexions.png");
  // Each reading is a call the relay answers: no time is waited.
  bool journalise = false;
  for (int essai = 0; essai < 200 && !journalise; ++essai) {
    const IDocumentXml journal = page->GetJournal(u"SECURITE", 0);
    if (const TNoeudXml racine = journal ? journal->Racine() : TNoeudXml())
      for (const TNoeudXml& evenement : racine.Selectionner(u"EVENTS/EVENT"))
        journalise = journalise || TXMLUtils::ValeurTexte(evenement, u"MESSAGE", {}) ==
                                       u"Déblocage des IP suspendues";
  }
  ASSERT_TRUE(journalise) << "no security event read from the relay";

  // The journal: the viewer opens on the relay's "SECURITE" events, grabbed and closed once it
  // is the active modal form.
  Screen()->OnActiveFormChange =
      TNotifyEvent(static_cast<PageSecuriteRelais*>(this), &PageSecuriteRelais::FermerVisionneuse);
  page->PageControlSecurite->SetActivePage(page->TabSheetJournalEvenements);
  page->PageControlSecuriteChange(page->PageControlSecurite);
  EXPECT_TRUE(EtapesFinies());
  Screen()->OnActiveFormChange = {};
  EXPECT_TRUE(FVisionneuseFermee);
  EXPECT_NE(std::ranges::find(FMessagesVisionneuse, "Déblocage des IP suspendues"),
            FMessagesVisionneuse.end())
      << testing::PrintToString(FMessagesVisionneuse);
  Capturer("pages-relais-securite-journal.png");
}

}  // namespace PageSecuriteRelaisEssai
