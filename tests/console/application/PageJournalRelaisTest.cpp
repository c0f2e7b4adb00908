// The operations-journal page of a live relay whose journal was written, before the relay's
// start, by the operations journal itself: several pages over several days and categories, read
// page by page from the relay; the error-report box on the relay's setting.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Affichage/Widgets/EditionDate.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceAdministrationApplicatifServeur.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceFournisseurJournalEvenements.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceSecuriteServeurTCP.h"
#include "console/application/FrameJournalEvenementsAS.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/console/application/RelaisLogueEssai.h"
#include "tests/console/pages/ProgressionMuetteEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace PageJournalRelaisEssai {

constexpr int64_t kMsParJour = 86400000;

class PageJournalRelais : public RelaisLogueEssai {
 protected:
  // The pictures of the resources, which the event list paints its cells with.
  void SetUp() override {
    RelaisLogueEssai::SetUp();
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
  }
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    RelaisLogueEssai::TearDown();
  }

  // The folder of the relay's operations journal, found once the relay has written it.
  static std::filesystem::path DossierJournal(const std::string& AContexte) {
    const char* racine = std::getenv("VEVEZOQOV_RACINE");
    for (const auto& entree :
         std::filesystem::recursive_directory_iterator(racine ? racine : "/tmp"))
      if (entree.path().filename() == "JournalOperations.xml" &&
          entree.path().string().find("/" + AContexte + "/") != std::string::npos)
        return entree.path().parent_path();
    return {};
  }

  // Six days of events, two a day in turn under three categories, written as the operations
  // journal writes them, two events a page; the relay's own events come on top at its start.
  // Their hours count from the day's midnight, so each stays on its day whatever the hour now.
  static void EcrireJournal(const std::filesystem::path& ADossier, int64_t AMaintenant) {
    std::filesystem::remove_all(ADossier);
    THorlogeManuelle horloge(Horloge().Tick(), AMaintenant);
    TSubstitutionHorloge substitution(horloge);
    const int64_t minuit =
        AMaintenant -
        std::llround((Maintenant().Valeur - JourEntier(Maintenant()).Valeur) * kMsParJour);
    TAdminServeurJournalEvenement::TypeParametres parametres;
    parametres.Dossier = String(ADossier.parent_path().u16string());
    parametres.NbMaxEvenements = 2;
    TAdminServeurJournalEvenement journal(parametres);
    const char16_t* categories[] = {u"HIST", u"SECURITE", u"APPLICATION"};
    int n = 0;
    for (int64_t jour = 6; jour >= 1; --jour)
      for (int64_t heure : {9, 15}) {
        horloge.DefinirUTCMs(minuit - jour * kMsParJour + heure * 3600000);
        journal.AjouterEvenement({categories[n % 3]}, n % 3,
                                 u"Évènement " + DepuisUtf8(std::to_string(n)));
        ++n;
      }
  }

  TFrameJournalDesEvenementsAS& Ouvrir(TForm& AFiche, bool AToutes) {
    const IPtr<IInstanciateurFrameAS> instanciateur =
        CreerReference<IInstanciateurFrameAS, TInstanciateurJournalDesEvenements>(
            *FServeur, nullptr, nullptr, kMasqueRolesJournal);
    DefinirEtatTouche(VK_SHIFT, AToutes);
    DefinirEtatTouche(VK_CONTROL, AToutes);
    auto* page = static_cast<TFrameJournalDesEvenementsAS*>(instanciateur->CreerFrame(&AFiche));
    DefinirEtatTouche(VK_SHIFT, false);
    DefinirEtatTouche(VK_CONTROL, false);
    page->SetParent(&AFiche);
    return *page;
  }
  static String Messages(TFrameJournalDesEvenements& APage) {
    String texte;
    for (int32_t rang = 1; rang <= APage.GetTable()->GetNombreLignes(); ++rang)
      if (const TypeAffEvenement* article = APage.ArticleDuRang(rang)) texte += article->Msg + u"|";
    return texte;
  }
};

TEST_F(PageJournalRelais, TheRelayJournalIsReadPageByPageWithItsHistoryOrEveryCategory) {
  TProgressionMuetteEnregistree progression;
  TRelaisAdministreEssai relais("page-journal");
  ASSERT_TRUE(relais.Erreur().empty()) << relais.Erreur();
  const std::filesystem::path dossier = DossierJournal("page-journal");
  ASSERT_FALSE(dossier.empty());
  // The console's days are the machine's: its loop clock otherwise stands at 1601.
  const int64_t maintenant = THorlogeSysteme().UTCMs();
  ASSERT_TRUE(relais.Tuer());
  EcrireJournal(dossier, maintenant);
  ASSERT_TRUE(relais.Relancer()) << relais.Erreur();
  // The console on the machine's date from its login on, the loop's tick kept.
  THorlogeManuelle horloge(Horloge().Tick(), maintenant);
  TSubstitutionHorloge substitution(horloge);
  ASSERT_TRUE(ConnecterEtLoguer(relais));

  // The relay's journal service on the interlocutor the page reads from.
  IPtr<IInterlocuteur> interlocuteur;
  ASSERT_TRUE(FServeur->GetInterlocuteur(kMasqueRolesJournal, interlocuteur));
  IPtr<IInterface> service;
  EXPECT_TRUE(interlocuteur->GetListeProxies().TryGetServiceDeGuid(
      IServiceFournisseurJournalEvenements::IID, service));

  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  struct TLiberation {
    TForm* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->SetBounds(100, 100, 900, 420);

  // The history only, pages 0 and 1, no category column.
  TFrameJournalDesEvenementsAS& historique = Ouvrir(*fiche, false);
  TTableAffEvenement& tableHistorique = *historique.GetTable();
  EXPECT_EQ(tableHistorique.GetDernierIndice(), 1);
  EXPECT_EQ(tableHistorique.GetToutesCategories(), std::set<String>{u"Historique"});
  EXPECT_EQ(historique.ListeEvenements->GetListe()->GetColonnesCreation().GetColonneParNom(
                u"colCategorie"),
            nullptr);
  EXPECT_GT(tableHistorique.NombreEvenementsAffiches(), 0);
  // The box shows the relay's setting.
  const IPtr<IServiceAdministrationApplicatifServeur> administration =
      FServeur->GetService<IServiceAdministrationApplicatifServeur>();
  const bool rapports = administration->GetConfigRapportErreur();
  EXPECT_EQ(historique.FCaseRapportsErreurs->GetChecked(), rapports);
  EXPECT_EQ(historique.FCaseRapportsErreurs->GetCaption(),
            u"Envoyer automatiquement les rapports d'erreurs du service à MORVANE");
  fiche->Show();
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *fiche, String((DossierCaptures() / "pages-relais-journal-historique-96.png").u16string())));
  // Two new events on the relay, then a refresh: exactly two lines more.
  const auto avant = tableHistorique.NombreEvenementsAffiches();
  const IPtr<IServiceSecuriteServeurTCP> securite =
      FServeur->GetService<IServiceSecuriteServeurTCP>();
  securite->EffacerBlackList();
  securite->EffacerBlackList();
  Cliquer(*historique.BtnRafraichir);
  EXPECT_EQ(tableHistorique.NombreEvenementsAffiches(), avant + 2);
  EXPECT_NE(Messages(historique).find(u"Déblocage des IP suspendues|Déblocage des IP suspendues|"),
            String::npos)
      << EnUtf8(Messages(historique));
  Detruire(&historique);

  // Every category with Shift and Ctrl held, then an earlier day reads older pages.
  TFrameJournalDesEvenementsAS& toutes = Ouvrir(*fiche, true);
  TTableAffEvenement& table = *toutes.GetTable();
  EXPECT_EQ(table.GetDernierIndice(), 1);
  EXPECT_EQ(toutes.LabelCat->GetCaption(), u"Catégories (Toutes)");
  const double debut = table.GetPeriodeAffichee().Debut;
  const double aujourdhui = JourEntier(Maintenant()).Valeur;
  EXPECT_GT(debut, aujourdhui - 6);
  toutes.DCDu->SetDateSansEvenement(TDateTime(aujourdhui - 6));
  toutes.DCDateChange(toutes.DCDu);
  EXPECT_GT(table.GetDernierIndice(), 1);
  EXPECT_EQ(table.GetPeriodeAffichee().Debut, aujourdhui - 6);
  EXPECT_EQ(table.GetToutesCategories(),
            (std::set<String>{u"Application", u"Historique", u"Sécurité"}));
  for (int n = 0; n < 12; ++n)
    EXPECT_NE(Messages(toutes).find(u"Évènement " + DepuisUtf8(std::to_string(n)) + u"|"),
              String::npos)
        << n;
  toutes.ChoisirCategories({u"Application", u"Sécurité"});
  EXPECT_EQ(toutes.LabelCat->GetCaption(), u"Catégories (2/3)");
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *fiche, String((DossierCaptures() / "pages-relais-journal-categories-96.png").u16string())));

  // The box sets the relay's setting; with the relay stopped, the connection is interrupted.
  Cliquer(*toutes.FCaseRapportsErreurs);
  EXPECT_EQ(toutes.FCaseRapportsErreurs->GetChecked(), !rapports);
  EXPECT_EQ(administration->GetConfigRapportErreur(), !rapports);
  administration->SetConfigRapportErreur(rapports);
  TEnregistrementMessagesEssai messages;
  ASSERT_TRUE(relais.Tuer());
  Cliquer(*toutes.FCaseRapportsErreurs);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].find("Connexion interrompue"), std::string::npos)
      << messages.Messages()[0];
  EXPECT_EQ(toutes.FCaseRapportsErreurs->GetChecked(), rapports);
}

}  // namespace PageJournalRelaisEssai
