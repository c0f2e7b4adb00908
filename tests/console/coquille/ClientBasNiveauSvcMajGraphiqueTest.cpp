/*
 * Checks how the low-level update client answers a request to stop the application for an update,
 * then how it performs the stop. The fixture builds an unconnected client whose end-of-application
 * callback only counts. Each test queues steps that act on the countdown box, then makes the call
 * that opens it, and afterwards reads the refusal reason, the recorded text and delay, and the
 * count.
 */
#include "console/coquille/ClientBasNiveauSvcMajGraphique.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

// The console's low-level client, not connected: the update service's stop requests are made as
// its published services make them.
class ClientBasNiveauSvcMajGraphique : public TFichesConsoleEssai, public THorlogeBoucleEssai {
 protected:
  ClientBasNiveauSvcMajGraphique() {
    // The process id in the name keeps test processes running side by side from sharing one
    // configuration file.
    const std::filesystem::path dossier =
        RacineTests() / ("svcmaj-graphique-" + std::to_string(getpid()));
    std::filesystem::create_directories(dossier);
    TypeCreationClientSvcMaj creation;
    creation.InformationApplication =
        CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
            TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
            TypeVersion{2026, 2, 6, 3}, TypePlateforme::win64, TypePaysDistribution::FRANCE);
    creation.Attente = CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle);
    creation.Persistance = TPersistanceParametresApplicatif::CreateAvecVersion(
        DepuisUtf8((dossier / "config.xcfg").string()), nullptr, u"2026.2.6");
    creation.Parametres = TypeParamClientSvcMaj{{osmMajAutomatique}, 0, true};
    // Counting in place of ending the application lets the test process survive the stop and check
    // that it was requested exactly once.
    creation.TerminerApplication = [this] { ++FTerminaisons; };
    creation.NomTube = u"\\\\.\\pipe\\Essai\\SvcMajGraphique";
    FClient = CreerReference<TClientBasNiveauSvcMajGraphique>(std::move(creation));
  }
  ~ClientBasNiveauSvcMajGraphique() override {
    // This function is static and so outlives the fixture; left replaced, it would make later
    // tests in the process believe an edit is in progress.
    TSingletonGestionSaisies::FonctionTestEnSaisie =
        &TSingletonGestionSaisies::TestEnSaisieParDefaut;
    FClient->Arreter();
  }

  // The countdown box a step finds open: its text read, grabbed when asked, then answered.
  void RepondreCompteARebours(bool AAttendreLaFin, const char* ACapture = nullptr) {
    // The two empty steps let turns of the loop go by, so that the box is open when the third step
    // looks for it.
    Plus([] {});
    Plus([] {});
    Plus([this, AAttendreLaFin, ACapture] {
      auto* boite = FicheOuverte<TKzConfirmationNCheckBoxAvecDelai>();
      ASSERT_NE(boite, nullptr);
      FTexte = boite->GetNCheckBox()->GetTexteMessage();
      FDelai = boite->GetDelai()->GetDelai();
      if (ACapture) Capturer(*boite, ACapture, 96);
      if (!AAttendreLaFin) {
        Cliquer(*boite->GetBouton(KzBCancel));
        return;
      }
      // 19999 ms and then 1 ms add up to the 20000 ms delay: the box must still be there just
      // before the limit, and the last millisecond lets it expire with no button clicked.
      Attendre(19999);
      EXPECT_TRUE(boite->GetVisible()) << "the box waits its 20 seconds";
      Attendre(1);
    });
  }

  IPtr<TClientBasNiveauSvcMajGraphique> FClient;
  int FTerminaisons = 0;
  String FTexte;
  uint32_t FDelai = 0;
};

}  // namespace

TEST_F(ClientBasNiveauSvcMajGraphique,
       TheStopAskedConfirmsItselfAfterTwentySecondsThenEndsTheApplication) {
  // The steps are queued before the call because the box is answered while the call is still
  // running.
  RepondreCompteARebours(true, "confirmation-arret-maj");
  String raison;
  EXPECT_TRUE(FClient->ArretPossiblePourMajDemandeParService(raison));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(raison, u"");
  EXPECT_EQ(
      FTexte,
      u"Le service de mise à jour demande l'arrêt de l'application pour installer une version "
      u"plus récente. Cliquez sur \"Annuler\" si vous souhaitez annuler cette installation.");
  EXPECT_EQ(FDelai, 20000u);
  EXPECT_EQ(FicheOuverte<TKzConfirmationNCheckBoxAvecDelai>(), nullptr);

  // Starts at false so that the true expected below can only come from ArretPourMaj.
  bool relancer = false;
  FClient->ArretPourMaj(relancer);
  EXPECT_TRUE(relancer);
  EXPECT_TRUE(FClient->ArretPourMajDemande());
  EXPECT_EQ(FTerminaisons, 1) << "the stop goes through the creator's stop";
}

TEST_F(ClientBasNiveauSvcMajGraphique, CancelOrAnInlineEditRefusesTheStop) {
  RepondreCompteARebours(false);
  String raison;
  EXPECT_FALSE(FClient->ArretPossiblePourMajDemandeParService(raison));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(raison, u"L'installation a été annulée par l'utilisateur.");

  // The facade's own check never asks the user; an inline edit refuses both.
  EXPECT_TRUE(FClient->ArretPossiblePourMaj(raison));
  // From here no step is queued to answer a box: both checks must refuse by themselves, and the
  // edit's reason must replace the cancellation text still held in raison.
  TSingletonGestionSaisies::FonctionTestEnSaisie = [] { return true; };
  EXPECT_FALSE(FClient->ArretPossiblePourMajDemandeParService(raison));
  EXPECT_EQ(raison, u"Une saisie est en cours.");
  EXPECT_FALSE(FClient->ArretPossiblePourMaj(raison));
  EXPECT_EQ(FicheOuverte<TKzConfirmationNCheckBoxAvecDelai>(), nullptr);
  EXPECT_EQ(FTerminaisons, 0);
}
