#include "relay/service/DiffuseurMajProgrammee.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EnregistrementSvcMaj.h"
#include "tests/Support/ClientSvcMajInerte.h"
#include "tests/Support/EnvironnementApplication.h"

namespace {

// The update client as the broadcaster uses it: its schedule, and its subscribers.
class TClientSvcMajEssai final : public TClientSvcMajInerte {
 public:
  // Without a schedule it returns false and leaves the output arguments untouched. Otherwise the
  // nature follows from the delay, with 300 still short: 180 gives ndmDelaiCourt, 5400 gives
  // ndmDelaiLong.
  bool MajProgrammee(TypeProduitMorvane& AProduit, TypeGenreApplicationVesk& AGenreApp,
                     TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                     TypeNatureDelaiAvantMaj& ANatureDelai) override {
    if (!Secondes) return false;
    AProduit = TypeProduitMorvane::PKW_QOV;
    AGenreApp = TypeGenreApplicationVesk::GAI_Vevezo;
    AVersion = TypeVersion{2026, 3};
    ANbSecondesAvantMaj = *Secondes;
    ANatureDelai = *Secondes <= 300 ? ndmDelaiCourt : ndmDelaiLong;
    return true;
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) override {
    Abonnes.push_back(AAbonne);
  }
  // std::erase removes every equal entry, so one call is enough to leave the list empty of that
  // subscriber.
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>& AAbonne) override {
    std::erase(Abonnes, AAbonne);
  }

  bool EstConnecte() override { return true; }

  // Empty means that no update is scheduled, which differs from a delay of zero.
  std::optional<int32_t> Secondes;
  std::vector<IPtr<IAbonneClientSvcMaj>> Abonnes;
};

// A subscriber of the interlocutor's update notices, as a connected client's proxy would be.
class TAbonneMajEssai final : public TImplemente<TObjetInterfacable, IAbonneClientSvcMaj> {
 public:
  KZ_CLASSE(TAbonneMajEssai, TObjetInterfacable)
  TAbonneMajEssai() : TImplemente(true) {}
  void SurArretPourMaj() override { Lignes.push_back("arret"); }
  // Keeps only the second number of the version: 2026.3 with 180 seconds and a short delay is
  // recorded as "programmee 3 180 1".
  void SurMajProgrammee(TypeProduitMorvane, TypeGenreApplicationVesk, const TypeVersion& AVersion,
                        int32_t ASecondes, TypeNatureDelaiAvantMaj ANature) override {
    Lignes.push_back("programmee " + std::to_string(AVersion.Numeros.at(1)) + " " +
                     std::to_string(ASecondes) + " " + std::to_string(ANature));
  }
  void SurMajAnnulee() override { Lignes.push_back("annulee"); }
  std::vector<std::string> Lignes;
};

class DiffuseurMajProgrammee : public TEnvironnementApplication {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EnregistrerInterfacesSvcMaj();
  }
  DiffuseurMajProgrammee() {
    Interlocuteur->GetGestionnaireInvocateursMultiples()
        .GetInvocateur<IAbonneClientSvcMaj>()
        ->Ajouter(IPtr<IInterface>(Abonne->CommeInterface()));
  }
  ~DiffuseurMajProgrammee() override { Interlocuteur->Fermer(); }

  // Simulates a client's arrival by raising the interlocutor's own event for an added image, the
  // signal the broadcaster reacts to.
  void NouveauClient(const TGUID& AId) {
    Interlocuteur->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurAjoutIdentifiantImage(
        AId);
  }

  IPtr<TInterlocuteur> Interlocuteur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x20000});
  IPtr<TClientSvcMajEssai> ClientSvcMaj = CreerReference<TClientSvcMajEssai>();
  IPtr<TAbonneMajEssai> Abonne = CreerReference<TAbonneMajEssai>();
};

const TGUID kClient{"{77777777-0000-0000-0000-000000000000}"};

}  // namespace

TEST_F(DiffuseurMajProgrammee, NewClientHearsOfANearUpdateAndNothingOtherwise) {
  TDiffuseurMajProgrammee diffuseur(IPtr<IClientSvcMaj>(ClientSvcMaj.get()),
                                    IPtr<IInterlocuteur>(Interlocuteur.get()));
  // The notices' proxy, for every kind of client.
  EXPECT_EQ(Interlocuteur->GetGestionnaireInvocateursMultiples().TableauProxies(512).size(), 1u);
  NouveauClient(kClient);
  EXPECT_TRUE(Abonne->Lignes.empty());
  // A long delay is announced too, with nature 0; the delay of 180 below gives nature 1. Three
  // arrivals thus leave two lines, the first having found no schedule.
  ClientSvcMaj->Secondes = 5400;
  NouveauClient(kClient);
  ClientSvcMaj->Secondes = 180;
  NouveauClient(kClient);
  EXPECT_EQ(Abonne->Lignes,
            (std::vector<std::string>{"programmee 3 5400 0", "programmee 3 180 1"}));
}

TEST_F(DiffuseurMajProgrammee, UpdateClientNoticesReachTheClientsUntilTheBroadcasterGoes) {
  {
    // The inner scope ends the broadcaster's life before the test does, so that the checks after
    // it see the state it leaves behind.
    TDiffuseurMajProgrammee diffuseur(IPtr<IClientSvcMaj>(ClientSvcMaj.get()),
                                      IPtr<IInterlocuteur>(Interlocuteur.get()));
    ASSERT_EQ(ClientSvcMaj->Abonnes.size(), 1u);
    // The test calls the broadcaster's subscription as the update client would; each call must
    // reach Abonne, in the same order.
    ClientSvcMaj->Abonnes[0]->SurMajAnnulee();
    ClientSvcMaj->Abonnes[0]->SurArretPourMaj();
  }
  EXPECT_TRUE(ClientSvcMaj->Abonnes.empty());
  // A schedule is set on purpose: a broadcaster still listening to the interlocutor would add
  // "programmee 3 60 1" to the two expected lines.
  ClientSvcMaj->Secondes = 60;
  NouveauClient(kClient);
  EXPECT_EQ(Abonne->Lignes, (std::vector<std::string>{"annulee", "arret"}));
}
