/*
 * Drives the state machine that compares a main server with the relay and starts an update if the
 * result calls for one, with the surroundings held in memory. Two doubles, a connection module and
 * an update client, append to one shared list, so a test compares connections, updates, cuts and
 * the end in their true order. Demarrer comes first; a test may then raise an event through
 * Joindre or Abonnes, and Avancer runs the steps that follow from it. Results are read from that
 * list, the trace file and the date kept in Stockage. The last test checks two text functions
 * alone.
 */
#include "relay/application/MachineAEtatsClientPourMaj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Application/Diagnostics/TraceSimple.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/RouteImageEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;
using P = TypeProduitMorvane;

// The machine's own version, and also the version declared by a server that matches it. EnChaine
// writes the numbers in decimal, so 0x200 shows up as 512 in the recorded calls: "2026.512.6.3".
const TypeVersion kVersionPropre{2026, 0x200, 6, 3};

// Both doubles and the TerminerApplication callback write here. With one list per source, a test
// could no longer tell whether the cut came before or after the update.
struct TAppelsMaj {
  std::vector<std::string> Lignes;
};

// Connecter only records the request and opens nothing. The connection counts as made when the
// test itself raises SurConnexion, which Joindre does.
class TModuleClientMaj final : public TImplemente<TObjetInterfacable, IGestionClient> {
 public:
  KZ_CLASSE(TModuleClientMaj, TObjetInterfacable)
  explicit TModuleClientMaj(TAppelsMaj& AAppels) : TImplemente(true), FAppels(AAppels) {}
  bool EstActif() override { return true; }
  String GetAdresseServeur() override { return {}; }
  TBytes GetAdresseIpServeur() override { return {}; }
  uint16_t GetPortServeur() override { return 0; }
  void EffacerAdresse() override {}
  void Connecter(StringView AAdresse, uint16_t APort) override {
    // Recorded before the throw, so an unreachable address still leaves its attempt in the list.
    FAppels.Lignes.push_back("connexion " + EnUtf8(AAdresse) + ":" + std::to_string(APort));
    if (Injoignable) throw Exception(u"Hôte inconnu");
  }
  bool EstServeurLocal() override { return true; }
  void Deconnecter() override { FAppels.Lignes.push_back("coupure"); }

  bool Injoignable = false;

 private:
  // A reference, so the list must outlive the module; the fixture declares Appels ahead of it for
  // that reason.
  TAppelsMaj& FAppels;
};

// The update client as the machine calls it: the answers and the failure are the test's.
class TClientMajEssai final : public TClientSvcMaj {
 public:
  explicit TClientMajEssai(TAppelsMaj& AAppels) : TClientSvcMaj(nullptr), FAppels(AAppels) {}
  bool LancerMajDerniereVersion(bool) override { return false; }
  // The line spells out both flags. For 2026.512.6.9 with both true it reads "maj 2026.512.6.9
  // compatible automatique".
  bool LancerMajVersion(const TypeVersion& AVersion, bool ACompatible, bool AAutomatique) override {
    FAppels.Lignes.push_back("maj " + EnUtf8(AVersion.EnChaine()) + " " +
                             (ACompatible ? "compatible" : "incompatible") +
                             (AAutomatique ? " automatique" : ""));
    // Comes after the line is recorded, so a launch that raises still counts as tried, unlike one
    // that was never asked for.
    if (Panne) throw Exception(u"Service perdu");
    return Reponse;
  }
  bool TraiterVersionMajeure(const TypeVersion&) override { return false; }

  bool Reponse = false;
  bool Panne = false;

 private:
  TAppelsMaj& FAppels;
};

class MachineAEtatsClientPourMaj : public TEnvironnementApplication {
 protected:
  MachineAEtatsClientPourMaj() {
    // Settings and traces left in this folder by an earlier run would bring an already noted date
    // or old lines into the test.
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    // The dictionary is a singleton and outlives the fixture, hence the matching removal in the
    // destructor.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        IPtr<IInterface>(Application(P::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
                                     kVersionPropre)
                             .get()));
    FTrace = TTraceSimple::Creer(kTraceMaj, DepuisUtf8((FDossier / "MisesAJour.traces").string()),
                                 true, 1, true);
    Infos->SetAdresseServeur(u"127.0.0.1");
    Infos->SetPortServeur(49500);
  }
  // The machine goes first: it was given App, and its end callback captures this fixture. The
  // interlocutors are closed next, then the trace is destroyed. Principal is null in tests that
  // never call Joindre.
  ~MachineAEtatsClientPourMaj() override {
    if (Machine) Machine->LibererEtats();
    Machine = nullptr;
    App->Fermer();
    if (Principal) Principal->Fermer();
    TTraceSimple::Detruire(FTrace);
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }

  static IPtr<IInformationApplication> Application(P AProduit, TypeGenreApplicationVesk AGenre,
                                                   const TypeVersion& AVersion) {
    return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
        AProduit, AGenre, AVersion, TypePlateforme::win64, TypePaysDistribution::FRANCE);
  }

  // A new machine, started, its attempt made.
  void Demarrer() {
    // Demarrer may run several times in one test. App, Stockage and the doubles stay the same, so
    // only the machine starts afresh, and a date noted by the former one is still there.
    if (Machine) Machine->LibererEtats();
    TypeCollaborateursMachineClientPourMaj c;
    c.Machine.InformationApplication = Application(P::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
                                                   kVersionPropre);
    c.Machine.ModuleClient = IPtr<IGestionClient>(Module.get());
    c.Machine.Informations = Infos;
    c.Machine.InterlocuteurApp = IPtr<IInterlocuteur>(App.get());
    // These two sets decide the "Applications incompatibles" cases: a PKW_BRIMEX server fails on
    // its product, while a GAI_Client of the right product fails on its kind.
    c.ProduitsAutorises = TypeProduitsMorvane{P::PKW_QOV};
    c.GenresAutorises = TypeGenresApplicationVesk{TypeGenreApplicationVesk::GAI_ServeurDonnees};
    c.Stockage = Stockage;
    c.ClientMaj = IPtr<IClientSvcMajSecondaire>(Client.get());
    c.TerminerApplication = [this] { Appels.Lignes.push_back("fin"); };
    Machine = CreerReference<TMachineAEtatsClientPourMaj>(c);
    Machine->Demarrer();
    Machine->ExecuterEtape();
    Machine->ExecuterEtape();
  }
  // The main server, declaring AServeur, reaches the application's interlocutor.
  void Joindre(const IPtr<IInformationApplication>& AServeur) {
    // Each server interlocutor is created with the same IdOrig, so the former one leaves the
    // routing table and is closed before its replacement is inserted.
    if (Principal) {
      App->GetTableRoutage().Retirer(Principal->GetIdentifiant());
      Principal->Fermer();
    }
    Principal = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{
        .Roles = 0x0B,
        .InfoProtection = TUtilitaireInfoProtection::ConstruireInfoStd(*AServeur),
        .EstImage = true,
        .IdOrig = TGUID{"{00000000-0000-0000-0000-0000000000B3}"}});
    // The route is in place before SurConnexion is raised, so a subscriber reacting to the event
    // finds the server already reachable through App.
    InsererRouteImage(*App, Principal, IPtr<IIntermediaire>(Canal.get()));
    Abonnes()->SurConnexion(IPtr<IInterlocuteur>(Principal.get()));
  }
  IPtr<IAbonneInterlocuteur> Abonnes() {
    // Calls made on this invoker go to the subscribers of App. The tests use it to play
    // connection, disconnection, error and a connector giving up, without a network.
    return App->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>();
  }
  // At most four steps, until one does nothing: a connected state asks again at each step.
  void Avancer() {
    for (int i = 0; i < 4 && !Machine->ExecuterEtape(); ++i) {
    }
  }
  std::vector<std::string> Trace() const {
    // Binary mode keeps the CR, and getline drops only the LF. The date prefix takes 10 + 1 + 12 +
    // 3 = 26 characters, so a line read as 60 characters keeps 60 - 27 = 33. A line shorter than
    // 26 would make substr throw.
    std::ifstream f(FDossier / "MisesAJour.traces", std::ios::binary);
    std::vector<std::string> lignes;
    // "dd/mm/yyyy hh:nn:ss:zzz : " then the line and CR LF.
    for (std::string ligne; std::getline(f, ligne);)
      lignes.push_back(ligne.substr(26, ligne.size() - 27));
    return lignes;
  }

  // Declaration order matters from here on: FDossier is used to build Stockage, and Appels is
  // bound by Module and Client, so each must be initialised before its users.
  const fs::path FDossier = RacineTests() / "machine-maj";
  TTraceSimple* FTrace;
  TAppelsMaj Appels;
  IPtr<TModuleClientMaj> Module = CreerReference<TModuleClientMaj>(Appels);
  IPtr<TClientMajEssai> Client = CreerReference<TClientMajEssai>(Appels);
  IPtr<IStockageConnexionServeurPourMaj> Stockage =
      CreerReference<IStockageConnexionServeurPourMaj, TStockageConnexionServeurPourMaj>(
          IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
              DepuisUtf8((FDossier / "config.xcfg").string()), nullptr, u"2026.2.6")),
          u"/opt/vevezoqov/bin/vevezoqov");
  IPtr<IInformationsMachineAEtats> Infos =
      CreerReference<IInformationsMachineAEtats, TInformationsMachineAEtats>(false);
  IPtr<TInterlocuteur> App = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0});
  IPtr<TInterlocuteur> Principal;
  IPtr<TBoutCanalMemoire> Canal = CreerReference<TBoutCanalMemoire>(TJson::object());
  IPtr<TMachineAEtatsClientPourMaj> Machine;
};

TEST_F(MachineAEtatsClientPourMaj, OneAttemptChecksTheServerAndUpdatesWhenItMayOrMust) {
  using G = TypeGenreApplicationVesk;
  const struct {
    P Produit;
    G Genre;
    TypeVersion Version;
    bool MajReussie;
    // Result text, a blank, then the detail in brackets. Without a detail the blank remains, so
    // the trailing space in some rows is expected output.
    std::string Resultat;
    // The calls after the connection, which the loop adds itself. Each row has at least one entry,
    // which the call to front() below relies on.
    std::vector<std::string> Appels;
    // True where the row leaves out the final "coupure"; the loop then appends it, so the expected
    // list ends with a cut in every case.
    bool Connecte;
  } cas[] = {
      {P::PKW_QOV, G::GAI_ServeurDonnees, kVersionPropre, false, "Mise à jour inutile ",
       {"maj 2026.512.6.3 compatible automatique"}, true},
      {P::PKW_QOV, G::GAI_ServeurDonnees, {2026, 0x200, 6, 9}, true, "Mise à jour possible ",
       {"maj 2026.512.6.9 compatible automatique", "coupure"}, false},
      {P::PKW_QOV, G::GAI_ServeurDonnees, {2026, 0x200, 7, 0}, false,
       "Mise à jour obligatoire (Versions incompatibles)",
       {"maj 2026.512.7.0 incompatible automatique", "coupure"}, false},
      {P::PKW_QOV, G::GAI_ServeurDonnees, {2027, 0x200, 6, 3}, false,
       "??? (Versions incompatibles)", {"coupure"}, false},
      {P::PKW_QOV, G::GAI_ServeurDonnees, {2026, 0x200, 6, 1}, false, "Versions compatibles ",
       {"maj 2026.512.6.1 compatible automatique"}, true},
      {P::PKW_QOV, G::GAI_ServeurDonnees, {2026, 0x200, 5, 0}, false,
       "Versions incompatibles (Versions incompatibles)",
       {"maj 2026.512.5.0 incompatible automatique", "coupure"}, false},
      {P::PKW_BRIMEX, G::GAI_ServeurDonnees, kVersionPropre, false,
       "Applications incompatibles (Produits incompatibles)", {"coupure"}, false},
      {P::PKW_QOV, G::GAI_Client, kVersionPropre, false,
       "Applications incompatibles (Applications incompatibles)", {"coupure"}, false},
  };
  TTraceSimple::Activer(kTraceMaj, 1);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Resultat);
    Appels.Lignes.clear();
    // Also drops the "Trace activée (1)." line written by the activation above, which is why the
    // expected trace begins with the connection attempt.
    fs::remove(FDossier / "MisesAJour.traces");
    Client->Reponse = c.MajReussie;
    Demarrer();
    Joindre(Application(c.Produit, c.Genre, c.Version));
    Avancer();
    std::vector<std::string> appels = {"connexion 127.0.0.1:49500"};
    appels.insert(appels.end(), c.Appels.begin(), c.Appels.end());
    // A compatible server without update: disconnected at once.
    if (c.Connecte) appels.push_back("coupure");
    EXPECT_EQ(Appels.Lignes, appels);
    std::vector<std::string> trace = {"Tentative de connexion au Serveur : 127.0.0.1:49500",
                                      "Résultat du test de compatibilité : " + c.Resultat};
    if (c.Appels.front().starts_with("maj")) {
      trace.push_back("Lancement de la mise à jour.");
      trace.push_back(c.MajReussie ? "Lancement de la mise à jour réussi."
                                   : "Échec du lancement de la mise à jour.");
    }
    EXPECT_EQ(Trace(), trace);
    // Whatever the server, the end of the connection ends the application.
    Abonnes()->SurDeconnexion(IPtr<IInterlocuteur>(Principal.get()));
    Avancer();
    EXPECT_EQ(Appels.Lignes.back(), "fin");
  }
  TDateTime date;
  // Stockage is shared by all the rows, so this looks at the state left by the whole loop, not by
  // one row.
  EXPECT_TRUE(Stockage->GetDateDetectionRetard(date)) << "another product was noted";
}

TEST_F(MachineAEtatsClientPourMaj, AnIncompatibleProductIsNotedOnceAndWithoutTheTraceNothingIsWritten) {
  Demarrer();
  Joindre(Application(P::PKW_BRIMEX, TypeGenreApplicationVesk::GAI_ServeurDonnees, kVersionPropre));
  Avancer();
  TDateTime premiere;
  ASSERT_TRUE(Stockage->GetDateDetectionRetard(premiere));
  // Moves the clock one minute on. A second note would then carry a later date, and the comparison
  // below would see it.
  FHorloge.Avancer(60000);
  Machine->Arreter();
  Demarrer();
  Joindre(Application(P::PKW_BRIMEX, TypeGenreApplicationVesk::GAI_ServeurDonnees, kVersionPropre));
  Avancer();
  TDateTime seconde;
  Stockage->GetDateDetectionRetard(seconde);
  EXPECT_EQ(seconde, premiere);
  EXPECT_FALSE(fs::exists(FDossier / "MisesAJour.traces"));
  // The list is not cleared between the two machines, so this covers both runs.
  EXPECT_TRUE(std::none_of(Appels.Lignes.begin(), Appels.Lignes.end(),
                           [](const std::string& L) { return L.starts_with("maj"); }));
}

TEST_F(MachineAEtatsClientPourMaj, AFailedConnectionEndsTheApplicationAfterItsOneAttempt) {
  Demarrer();
  // The connector gave up: the ending state, then the end.
  Abonnes()->SurDesactivationConnecteur();
  Avancer();
  EXPECT_EQ(Appels.Lignes, (std::vector<std::string>{"connexion 127.0.0.1:49500", "fin"}));
  // Back to the disconnected state, the attempt is not made again.
  Appels.Lignes.clear();
  Machine->Aller<TEtatDeconnecte>();
  Avancer();
  EXPECT_EQ(Appels.Lignes, std::vector<std::string>{"fin"});
}

TEST_F(MachineAEtatsClientPourMaj, AnAddressThatCannotBeReachedIsTracedAndEndsTheApplication) {
  TTraceSimple::Activer(kTraceMaj, 1);
  // Connecter raises while Demarrer runs its steps, so no event has to be played; the exception's
  // message goes to the trace as it stands.
  Module->Injoignable = true;
  Demarrer();
  Avancer();
  EXPECT_EQ(Appels.Lignes, (std::vector<std::string>{"connexion 127.0.0.1:49500", "fin"}));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"Trace activée (1).",
                                               "Tentative de connexion au Serveur : 127.0.0.1:49500",
                                               "Hôte inconnu"}));
}

TEST_F(MachineAEtatsClientPourMaj, AStoredServerWithoutPortEndsTheApplication) {
  TTraceSimple::Activer(kTraceMaj, 1);
  // Replaces the 49500 set by the constructor, before the machine is built. The port is rejected
  // ahead of any call to Connecter, so the list holds "fin" and no "connexion".
  Infos->SetPortServeur(0);
  Demarrer();
  Avancer();
  EXPECT_EQ(Appels.Lignes, std::vector<std::string>{"fin"});
  EXPECT_EQ(Trace().back(), "Port du serveur incorrect : 0");
}

TEST_F(MachineAEtatsClientPourMaj, AnUpdateThatRaisesIsTracedAndDropsTheConnection) {
  TTraceSimple::Activer(kTraceMaj, 1);
  // The server's 2026.512.6.9 makes an update possible, so the client is called and raises. The
  // machine turns the exception into a trace line and a cut instead of letting it reach the test.
  Client->Panne = true;
  Demarrer();
  Joindre(Application(P::PKW_QOV, TypeGenreApplicationVesk::GAI_ServeurDonnees,
                      {2026, 0x200, 6, 9}));
  Avancer();
  EXPECT_EQ(Appels.Lignes.back(), "coupure");
  const std::vector<std::string> trace = Trace();
  EXPECT_EQ(trace.back(), "Exception \"Service perdu\" lors du lancement de la mise à jour.");
  // A useless reconnection is noted as the server's incompatibility, and its message traced.
  Abonnes()->SurErreur(IPtr<IInterlocuteur>(Principal.get()), u"Protocole obsolète",
                       TypeGenresErreurInterlocuteur{
                           TypeGenreErreurInterlocuteur::gei_ReconnexionInutile});
  EXPECT_EQ(Trace().back(), "Protocole obsolète");
  TDateTime date;
  EXPECT_TRUE(Stockage->GetDateDetectionRetard(date));
}

TEST(TextesCompatibiliteMaj, UnknownResultsAndDetailsKeepTheirNumber) {
  EXPECT_EQ(EnUtf8(TexteResultatCompatibilite(3)), "???");
  EXPECT_EQ(EnUtf8(TexteResultatCompatibilite(9)), "???");
  EXPECT_EQ(EnUtf8(TexteDetailCompatibilite(5, 7)), "(7)");
  EXPECT_EQ(EnUtf8(TexteDetailCompatibilite(1, 4)), "");
}

}  // namespace
