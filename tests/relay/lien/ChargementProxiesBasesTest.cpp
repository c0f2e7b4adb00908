/*
 * Checks the order and the stopping rules of the loading of proxies bases. Each loader is tied to
 * a role, and the roles decide which published interlocutor it works on. The fixture publishes one
 * that still has to be loaded, role 8, and one already loaded, role 2. As there is no channel, a
 * load that is really attempted fails, so the tests look at what is skipped, what is reached and
 * what has been done before the failure. A log shared by the test loaders shows how far the
 * sequence went.
 */
#include "relay/lien/ChargementProxiesBases.h"

#include <gtest/gtest.h>

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"

namespace {

// Writes what it is asked into a shared log.
class TChargementEssai final : public TChargementProxiesBase {
 public:
  // Keeps a reference to the caller's log, which must therefore outlive the loader; here the
  // fixture owns it.
  TChargementEssai(std::vector<std::string>& AJournal, std::string ANom, int32_t ARole,
                   bool AObligatoire)
      : TChargementProxiesBase(ARole, 4, AObligatoire), FJournal(AJournal), FNom(std::move(ANom)) {}

 protected:
  // An `avant` without its `après` in the log means that the load between the two raised.
  void AvantChargement(IInterlocuteur&) override { FJournal.push_back(FNom + " avant"); }
  void ApresChargement(IInterlocuteur&) override { FJournal.push_back(FNom + " après"); }

 private:
  std::vector<std::string>& FJournal;
  std::string FNom;
};

class TAbonneEssai final : public TImplemente<TObjetInterfacable, IAbonneChargementProxies> {
 public:
  KZ_CLASSE(TAbonneEssai, TObjetInterfacable)
  TAbonneEssai() : TImplemente(true) {}
  // Keeps the roles of each interlocutor announced as loaded; an empty list means that no load was
  // announced.
  void SurChargementProxies(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    Roles.push_back(AInterlocuteur->GetRoles());
  }
  std::vector<int32_t> Roles;
};

class TJournalExceptionEssai final : public TImplemente<TObjetInterfacable, IJournalException> {
 public:
  KZ_CLASSE(TJournalExceptionEssai, TObjetInterfacable)
  TJournalExceptionEssai() : TImplemente(true) {}
  // Keeps only the context, which names the place where the exception was traced.
  void TracerException(const std::exception&, StringView AContexte) override {
    Contextes.emplace_back(AContexte);
  }
  void TracerAnomalie(StringView, StringView) override {}
  std::vector<String> Contextes;
};

class ChargementProxiesBases : public testing::Test {
 protected:
  ChargementProxiesBases() {
    // The manager goes into a dictionary shared by the whole process, through which the code under
    // test finds it by its IID.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       IPtr<IInterface>(Gestionnaire.get()));
    Gestionnaire->Publier(IPtr<IInterlocuteur>(Serveur.get()));
    Gestionnaire->Publier(IPtr<IInterlocuteur>(Charge.get()));
    Evenements->GetGestionnaireInvocateurs()->GetInvocateur<IAbonneChargementProxies>()->Ajouter(
        IPtr<IInterface>(static_cast<IAbonneChargementProxies*>(Abonne.get())));
  }
  ~ChargementProxiesBases() override {
    // Taken out first, so that nothing finds the manager through the dictionary while it is being
    // emptied, and so that the next test can register its own.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    Gestionnaire->Vider();
    Serveur->Fermer();
    Charge->Fermer();
  }
  IPtr<IChargementProxiesBase> Chargement(std::string ANom, int32_t ARole, bool AObligatoire) {
    return CreerReference<IChargementProxiesBase, TChargementEssai>(Journal, std::move(ANom), ARole,
                                                                    AObligatoire);
  }

  std::vector<std::string> Journal;
  IPtr<IGestionnaireInterlocuteurs> Gestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  // An image not yet loaded, whose load does nothing without a channel; a local interlocutor,
  // whose proxies are its own, loaded from the start.
  IPtr<TInterlocuteur> Serveur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 8, .EstImage = true});
  IPtr<TInterlocuteur> Charge =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 2});
  IPtr<IGestionGlobaleEvenements> Evenements =
      CreerReference<IGestionGlobaleEvenements, TGestionGlobaleEvenements>();
  IPtr<TAbonneEssai> Abonne = CreerReference<TAbonneEssai>();
  IPtr<TJournalExceptionEssai> JournalException = CreerReference<TJournalExceptionEssai>();
};

}  // namespace

TEST_F(ChargementProxiesBases, LoadedAndMissingOptionalBasesAreSkippedThenAFailureStopsTheRest) {
  TChargementProxiesBases chargements(Evenements, JournalException);
  // Mandatory, but its interlocutor is already loaded, so there is nothing to do and its log lines
  // don't appear.
  chargements.AjouterProxiesACharger(Chargement("chargee", 2, true));
  // No published interlocutor has this role. The base is optional, so its absence is passed over
  // instead of raising.
  chargements.AjouterProxiesACharger(Chargement("absente", 0x20000, false));
  // The first loader with real work: role 8 is not loaded yet, and the attempt fails on the closed
  // channel.
  chargements.AjouterProxiesACharger(Chargement("uti", 8, true));
  // Aims at the same interlocutor and would be attempted too, but the failure before it ends the
  // sequence.
  chargements.AjouterProxiesACharger(Chargement("suivante", 8, true));
  try {
    chargements.ChargerProxiesBasesEx();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Le canal de communication a été fermé.");
  }
  EXPECT_EQ(Journal, std::vector<std::string>{"uti avant"});
  EXPECT_TRUE(Abonne->Roles.empty());
  // The exception is traced once and still reaches the caller: the journal does not swallow it.
  EXPECT_EQ(JournalException->Contextes, std::vector<String>{u"TryChargerProxiesBases"});
}

TEST_F(ChargementProxiesBases, TheUserBaseLoaderGivesTheSessionsToTheMainServersCalls) {
  const IPtr<IGestionSessionsUtilisateurs> sessions = CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>());
  // Both collaborators may be null: the load then fails in the same way, with no one to notify and
  // no journal to trace to.
  TChargementProxiesBases chargements(nullptr, nullptr);
  chargements.AjouterProxiesBaseUti(sessions);
  EXPECT_THROW(chargements.ChargerProxiesBasesEx(), Exception) << "no channel to load through";
  // The sessions are placed in the interlocutor's serialisation context before the load is
  // attempted, so they are there even though it failed.
  EXPECT_EQ(Serveur->GetContexteSerialisation()->GetInterface(u"GestionSessionsUtilisateurs"),
            IPtr<IInterface>(sessions.get()));
}

TEST_F(ChargementProxiesBases, AMissingMandatoryBaseFailsTheLoading) {
  TChargementProxiesBases chargements(nullptr, JournalException);
  chargements.AjouterProxiesVevezo(true);
  // This one has an interlocutor waiting to be loaded. The empty log shows that it was not started
  // after the missing base ahead of it.
  chargements.AjouterProxiesACharger(Chargement("uti", 8, true));
  try {
    chargements.ChargerProxiesBasesEx();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Interlocuteur non trouvé.");
  }
  EXPECT_TRUE(Journal.empty());
  EXPECT_EQ(JournalException->Contextes.size(), 1u);
}
