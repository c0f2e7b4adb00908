// A signalled managed server's link to a real relay, over the local socket and over TCP: its
// connection, the relay killed and started again, and the reconnection's cadence on the console's
// clock.
#include "console/application/GestionServeurAdministreSignale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Intermediaires/CleReponseAuthentification.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceAdministrationApplicatifServeur.h"
#include "console/application/ServiceReconnexionServeurAdministre.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

namespace {

enum class TransportEssai { SocketLocale, Tcp };

std::string NomTransport(const testing::TestParamInfo<TransportEssai>& AInfo) {
  return AInfo.param == TransportEssai::Tcp ? "Tcp" : "SocketLocale";
}

// Told of the relay's administration interlocutor before the entity is, when subscribed at the
// head: SurRelais, when set, runs once.
class TAbonneAvantEntite final : public InterlocuteursEssai::TAbonneInterlocuteurEssai {
 public:
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    if (SurRelais && (AInterlocuteur->GetRoles() & kRoleAdministrationRelais))
      std::exchange(SurRelais, nullptr)(AInterlocuteur);
  }

  std::function<void(const IPtr<IInterlocuteur>&)> SurRelais;
};

// The condition of a wait held by TAttenteRetenue: once the waited one holds, the action runs,
// then the wait goes on until the end holds too, 60 s at most.
class TConditionRetenue final : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  TConditionRetenue(IPtr<IConditionFinDAttente> ACondition, std::function<void()> AAction,
                    std::function<bool()> AFin)
      : TImplemente(true),
        FCondition(std::move(ACondition)),
        FAction(std::move(AAction)),
        FFin(std::move(AFin)) {}

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override {
    if (FAction && FCondition->EstAtteinte(AArretDemande, AApresTraitements))
      std::exchange(FAction, nullptr)();
    return (!FAction && FFin()) || std::chrono::steady_clock::now() > FLimite;
  }

 private:
  IPtr<IConditionFinDAttente> FCondition;
  std::function<void()> FAction;
  std::function<bool()> FFin;
  const std::chrono::steady_clock::time_point FLimite =
      std::chrono::steady_clock::now() + std::chrono::seconds(60);
};

// The loop's wait; once Retenir asks it, the first wait begun while its condition holds is held
// (TConditionRetenue).
class TAttenteRetenue final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  explicit TAttenteRetenue(IPtr<IAttente> AAttente)
      : TImplemente(true), FAttente(std::move(AAttente)) {}

  void Retenir(std::function<bool()> ACondition, std::function<void()> AAction,
               std::function<bool()> AFin) {
    FCondition = std::move(ACondition);
    FAction = std::move(AAction);
    FFin = std::move(AFin);
  }

  void Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                int64_t ADelaiMaxAvantVerif) override {
    if (!FCondition || !FCondition()) return FAttente->Attendre(ACondition, ADelaiMaxAvantVerif);
    FCondition = nullptr;
    FAttente->Attendre(
        CreerReference<IConditionFinDAttente, TConditionRetenue>(
            ACondition, std::exchange(FAction, nullptr), std::exchange(FFin, nullptr)),
        ADelaiMaxAvantVerif);
  }
  void Reveiller(TObject* ASender) override { FAttente->Reveiller(ASender); }
  void ActiverReveilSurInactiviteLongue() override { FAttente->ActiverReveilSurInactiviteLongue(); }
  void DesactiverReveilSurInactiviteLongue() override {
    FAttente->DesactiverReveilSurInactiviteLongue();
  }
  bool GetAttenteEnCours() override { return FAttente->GetAttenteEnCours(); }
  void* DesactiverFenetres() override { return FAttente->DesactiverFenetres(); }
  void ReactiverFenetres(void* AFenetres) override { FAttente->ReactiverFenetres(AFenetres); }

 private:
  IPtr<IAttente> FAttente;
  std::function<bool()> FCondition;
  std::function<void()> FAction;
  std::function<bool()> FFin;
};

class GestionServeurAdministreSignale : public ServeurAdministreSignaleEssai,
                                        public testing::WithParamInterface<TransportEssai> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FRelais.Erreur().empty()) << FRelais.Erreur();
    Creer(Tcp() ? FabriqueTcp(FRelais.AdresseAdministration())
                : FabriqueLocale(FRelais.SocketAdministration()),
          InformationRelaisDeclaree(), FAttenteRetenue);
  }

  static bool Tcp() { return GetParam() == TransportEssai::Tcp; }
  bool Connecte() { return FServeur->GetInterlocuteurServeur() != nullptr; }

  const IPtr<TAttenteRetenue> FAttenteRetenue{CreerReference<TAttenteRetenue>(FAttente)};
  TRelaisAdministreEssai FRelais{std::string("serveur-signale-") + (Tcp() ? "tcp" : "local"),
                                 {.AdministrationTcp = Tcp()}};
};

INSTANTIATE_TEST_SUITE_P(Transports, GestionServeurAdministreSignale,
                         testing::Values(TransportEssai::SocketLocale, TransportEssai::Tcp),
                         NomTransport);

// The relay's administration interlocutor coming up makes the entity connected: refresh on, the
// lock told, the subscribers told, the relay's services reachable.
TEST_P(GestionServeurAdministreSignale, TheRelaysInterlocutorConnectsTheEntity) {
  EXPECT_EQ(FServeur->GetGenre(), Tcp() ? 2 : 3);
  ASSERT_TRUE(AttendreQue([&] { return Connecte(); })) << EnUtf8(FServeur->GetDerniereErreur());
  EXPECT_TRUE(FServeur->GetInterlocuteurServeur()->GetRoles() & kRoleAdministrationRelais);
  EXPECT_TRUE(FServeur->EstConnecte());
  EXPECT_TRUE(FServeur->GetEtat().Connecte);
  EXPECT_TRUE(FServeur->GetActualisationActive());
  EXPECT_TRUE(FServeur->EstVerrouille());
  EXPECT_EQ(Compter("connexion 1"), 1u);
  EXPECT_GE(Compter("état"), 1u);
  EXPECT_TRUE(FServeur->ServiceRecense(IServiceASAuthentification::IID));
  IPtr<IServiceASAuthentification> authentification;
  EXPECT_TRUE(FServeur->TryGetService(authentification));
  IPtr<IInterlocuteur> interlocuteur;
  ASSERT_TRUE(FServeur->GetInterlocuteur(kRoleAdministrationRelais, interlocuteur));
  EXPECT_EQ(interlocuteur, FServeur->GetInterlocuteurServeur());
  // The main server, which holds the user base, is reached through the relay.
  ASSERT_TRUE(AttendreQue(
      [&] { return FServeur->GetInterlocuteur(kRoleServeurPrincipal, interlocuteur); }));
  EXPECT_NE(interlocuteur, FServeur->GetInterlocuteurServeur());
  EXPECT_TRUE(AttendreQue([&] { return Compter("base prête") > 0; }));
}

// Killed, the relay leaves the entity locked, disconnected, its session closed and its diode
// off; the connector is started again every 4 s of the console's clock, never sooner, and the
// entity is connected again once the relay is back.
TEST_P(GestionServeurAdministreSignale, AKilledRelayIsReconnectedEveryFourSeconds) {
  ASSERT_TRUE(AttendreQue([&] { return Connecte(); })) << EnUtf8(FServeur->GetDerniereErreur());
  FServeur->GetSessions()->OuvrirSessionClientExecutable(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, TypeVersion{2026},
      u"console", false, TGUID(), false, NouveauGuid(), TGUID(), TGUID(), nullptr, 1, 0, 0, 1, 0,
      ML_ModeAdministratif, true, 0);
  ASSERT_FALSE(FServeur->GetSessions()->GetIdSessionCourante().EstVide());
  FServeur->SetVerrouille(false);
  FJournal.clear();

  ASSERT_TRUE(FRelais.Tuer());
  ASSERT_TRUE(AttendreQue([&] { return !Connecte(); }));
  EXPECT_FALSE(FServeur->GetActualisationActive());
  EXPECT_TRUE(FServeur->EstVerrouille());
  EXPECT_TRUE(FServeur->GetSessions()->GetIdSessionCourante().EstVide());
  EXPECT_EQ(Compter("connexion 0"), 1u);
  EXPECT_EQ(Compter("délogin"), 1u);
  EXPECT_GE(Compter("état"), 1u);
  EXPECT_EQ(EnUtf8(FServeur->GetStatut().Texte), Tcp() ? "Inaccessible" : "Eteint");
  ASSERT_TRUE(AttendreQue([&] { return !FServeur->EstConnecte(); }));

  ASSERT_TRUE(FRelais.Relancer()) << FRelais.Erreur();
  // The relay is back, but the console's clock has not moved: nobody asks it.
  const auto& service =
      static_cast<const TServiceReconnexionServeurAdministre&>(*FServeur->GetServiceReconnexion());
  const int64_t echeance = service.GetEcheance();
  Avancer(echeance - Horloge().Tick() - 1);
  EXPECT_EQ(service.GetEcheance(), echeance) << "started before its time";
  EXPECT_FALSE(FServeur->EstConnecte());
  Avancer(1);
  EXPECT_EQ(service.GetEcheance(),
            Horloge().Tick() + TServiceReconnexionServeurAdministre::kIntervalle);
  ASSERT_TRUE(AttendreQue([&] { return Connecte(); })) << EnUtf8(FServeur->GetDerniereErreur());
  EXPECT_EQ(Compter("connexion 1"), 1u);
  EXPECT_TRUE(FServeur->GetActualisationActive());
}

// The relay killed while the entity loads its proxies: as its administration interlocutor comes,
// before the entity asks them (the load fails on the close), then once the relay has answered
// and the load's wait reads the close (the load ends without them). Either way the entity stays
// disconnected, holds none of the relay's proxies, and connects once the relay is back.
TEST_P(GestionServeurAdministreSignale, ARelayGoneDuringTheProxiesLoadLeavesTheEntityDisconnected) {
  const auto abonne = CreerReference<TAbonneAvantEntite>();
  const IPtr<IInvocateurMultipleInterface> abonnes =
      FServeur->GetInterlocuteurConsole()->GetAbonnes();
  ASSERT_TRUE(abonnes->Ajouter(IPtr<IInterface>(abonne->CommeInterface()), true));
  IPtr<IInterlocuteur> relais;
  bool tue = false;
  const auto tuer = [&] { tue = FRelais.Tuer(); };
  const auto verifierDeconnecte = [&](const char* ACas) {
    SCOPED_TRACE(ACas);
    ASSERT_TRUE(AttendreQue([&] { return relais && !relais->EstActif(); }));
    ASSERT_TRUE(tue);
    EXPECT_EQ(FServeur->GetInterlocuteurServeur(), nullptr);
    EXPECT_FALSE(FServeur->GetEtat().Connecte);
    EXPECT_EQ(EnUtf8(FServeur->GetStatut().Texte), Tcp() ? "Inaccessible" : "Eteint");
    EXPECT_FALSE(FServeur->GetActualisationActive());
    EXPECT_TRUE(FServeur->EstVerrouille());
    EXPECT_EQ(Compter("connexion 1"), 0u);
    EXPECT_FALSE(relais->ProxiesCharges());
    EXPECT_FALSE(relais->GetListeProxies().ProxyRecense(IServiceASAuthentification::IID));
    EXPECT_FALSE(FServeur->ServiceRecense(IServiceASAuthentification::IID));
    relais = nullptr;
    tue = false;
    FJournal.clear();
  };
  const auto relancer = [&] {
    ASSERT_TRUE(FRelais.Relancer()) << FRelais.Erreur();
    Avancer(TServiceReconnexionServeurAdministre::kIntervalle);
  };

  abonne->SurRelais = [&](const IPtr<IInterlocuteur>& AInterlocuteur) {
    relais = AInterlocuteur;
    tuer();
  };
  verifierDeconnecte("killed before the load's request");
  relancer();
  abonne->SurRelais = [&](const IPtr<IInterlocuteur>& AInterlocuteur) {
    relais = AInterlocuteur;
    // The load's last call: the relay's proxies are listed.
    FAttenteRetenue->Retenir(
        [&] { return relais->GetListeProxies().ProxyRecense(IServiceASAuthentification::IID); },
        tuer, [&] { return !relais->EstActif(); });
  };
  verifierDeconnecte("killed once the relay answered the load");
  relancer();
  ASSERT_TRUE(AttendreQue([&] { return Connecte(); })) << EnUtf8(FServeur->GetDerniereErreur());
  EXPECT_EQ(Compter("connexion 1"), 1u);
  EXPECT_TRUE(FServeur->GetActualisationActive());
  EXPECT_TRUE(FServeur->ServiceRecense(IServiceASAuthentification::IID));
  abonnes->Retirer(IPtr<IInterface>(abonne->CommeInterface()));
}

// While connected, the reconnection's turns leave the link alone: no second connection.
TEST_P(GestionServeurAdministreSignale, TheReconnectionLeavesAConnectedLinkAlone) {
  ASSERT_TRUE(AttendreQue([&] { return Connecte(); }));
  const IPtr<IInterlocuteur> relais = FServeur->GetInterlocuteurServeur();
  FJournal.clear();
  for (int i = 0; i < 3; ++i) Avancer(TServiceReconnexionServeurAdministre::kIntervalle);
  // A call answered on the same channel: what the turns could have stirred came before it.
  IPtr<IServiceASAuthentification> authentification;
  ASSERT_TRUE(FServeur->TryGetService(authentification));
  authentification->BaseUtilisateursPrete();
  EXPECT_TRUE(FJournal.empty()) << FJournal.front();
  EXPECT_EQ(FServeur->GetInterlocuteurServeur(), relais);
  EXPECT_TRUE(FServeur->GetServiceReconnexion()->GetActif());
}

// The relay calls the console's progress windows through IFabriqueProgressionAsync: the entity
// registers the interface itself, as the program has no other place that does, so that the
// relay's descriptions of it are read as known.
using GestionServeurAdministreSignaleProgressions = ServeurAdministreSignaleEssai;

TEST_F(GestionServeurAdministreSignaleProgressions, TheEntityRegistersTheProgressInterface) {
  TRelaisAdministreEssai relais("serveur-signale-progressions", {});
  ASSERT_TRUE(relais.Erreur().empty()) << relais.Erreur();
  TRegistreServicesInvocables::Retirer(IFabriqueProgressionAsync::IID);
  Creer(FabriqueLocale(relais.SocketAdministration()));
  EXPECT_TRUE(TRegistreServicesInvocables::Chercher(IFabriqueProgressionAsync::IID));
}

// On an empty user base the local socket's anonymous administrator may name the relay: the
// relay's notice of its new labels reaches the entity's subscribers through the console's
// interlocutor.
using GestionServeurAdministreSignaleLibelles = ServeurAdministreSignaleEssai;

TEST_F(GestionServeurAdministreSignaleLibelles, TheRelaysLabelsNoticeReachesTheEntity) {
  TRelaisAdministreEssai relais("serveur-signale-libelles", {.BaseVide = true});
  ASSERT_TRUE(relais.Erreur().empty()) << relais.Erreur();
  Creer(FabriqueLocale(relais.SocketAdministration()));
  ASSERT_TRUE(AttendreQue([&] { return FServeur->GetInterlocuteurServeur() != nullptr; }));
  TGestionServeurAdministreSignale& serveur = *FServeur;

  IPtr<IServiceASAuthentification> authentification;
  ASSERT_TRUE(serveur.TryGetService(authentification));
  TBytes donnees;
  const TBytes chiffre = authentification->AuthentificationNecessaire(false, donnees);
  ASSERT_FALSE(chiffre.empty()) << "the relay's base is empty";
  TypeReponseAuthentificationASUtilisateur reponse;
  ASSERT_TRUE(LireReponseAuthentification(
      CreerChiffreurAES(Desoffusquer(CleReponseAuthentificationOffusquee()), std::nullopt)
          ->Dechiffrer(chiffre),
      reponse));
  DefinirCleCanalOuErreur(serveur.GetInterlocuteurServeur(), reponse.SecretChiffrement);
  TypeJetonLogin jeton;
  String refus;
  ASSERT_TRUE(authentification->SeLoguer(donnees, jeton, refus)) << EnUtf8(refus);
  serveur.GetSessions()->OuvrirSessionClientExecutable(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, TypeVersion{2026},
      u"console", false, TGUID(), false, jeton, TGUID(), TGUID(), nullptr, 1, 0, 0,
      reponse.IdentUtilisateur, 0, ML_ModeAdministratif, true, 0);
  FJournal.clear();

  serveur.GetService<IServiceAdministrationApplicatifServeur>()->AffecterLibelles(
      u"Relais du lycée", u"Salle 12");
  ASSERT_TRUE(AttendreQue([&] { return Compter("libellés") > 0; }));
  EXPECT_EQ(serveur.GetNom(), u"Relais du lycée");
  EXPECT_EQ(serveur.GetDescriptif(), u"Salle 12");
  EXPECT_EQ(serveur.GetInfoBulle(), u"Relais du lycée\r\n\r\nSalle 12");
  serveur.SetIdentifiantServiceWindows(u"VevezoQOV");
  EXPECT_EQ(serveur.GetInfoBulle(),
            u"Relais du lycée\r\n\r\nSalle 12\r\n\r\nService Windows associé : VevezoQOV");
}

}  // namespace
