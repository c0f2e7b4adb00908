/*
 * Checks what happens when the console changes the relay's communication settings, first against a
 * scripted service in the test's own process, then against a live relay. A setter calls the relay
 * with its client check on. A refusal because of connected clients becomes one question to the
 * user, and Yes repeats the call with the check off. The confirmations are answered by a fake
 * message service registered in the global extension dictionary, so it must be in place before a
 * setter is called. The remaining tests cover the refreshes: they copy the relay's values, and
 * that copy must outlive the service or the connection.
 */
#include "console/application/GestionsParametresRelais.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"
#include "console/application/GestionASAdministrationADistance.h"
#include "console/application/GestionASConfCommunication.h"
#include "console/pages/GestionASCacheParametresSecurite.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/Support.h"
#include "tests/console/application/EntitesEssai.h"
#include "tests/console/application/RelaisLogueEssai.h"
#include "tests/console/application/ServeurServicesEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace GestionsParametresRelaisEssai {

// First part of each expected question; the relay's own refusal text follows it after "\r\n". The
// literal must match the console's text to the letter, accents included, since the tests compare
// whole strings.
const std::string kMessageChangementPort =
    "Pour changer de port d'écoute, le relais doit désactiver puis se réactiver sur le nouveau "
    "port.";

// The confirmations asked, answered Yes or No as the test says.
class TConfirmationsEssai final : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TConfirmationsEssai() : TImplemente(true) {}
  // Texts are kept as UTF-8 so that they compare directly with the narrow literals of the tests.
  // The answer depends on Oui alone, whatever buttons the caller offers.
  int32_t AfficherMessage(bool, StringView AMessage, StringView, uint8_t AGenre, uint16_t, void*,
                          bool, bool, uint8_t, uint8_t) override {
    Messages.push_back(EnUtf8(AMessage));
    Genres.push_back(AGenre);
    return Oui ? mrOui : 7;
  }
  // Leaves no trace in Messages or Genres, so the counts in the tests cover only questions asked
  // through AfficherMessage.
  int32_t AfficherMessageAvecDelai(StringView, StringView, int32_t, uint8_t, uint16_t, uint8_t,
                                   uint8_t, uint8_t) override {
    return 0;
  }
  bool GetOption() override { return false; }

  // No is the answer until a test sets this; the live port test relies on that default for its
  // first attempt.
  bool Oui = false;
  std::vector<std::string> Messages;
  std::vector<uint8_t> Genres;
};

// Registered as the program's message service while it lives.
class TEnregistrementConfirmations {
 public:
  TEnregistrementConfirmations() {
    // Service already exists here, because members are initialised before the constructor's body
    // runs. The dictionary receives a pile built around it, while the test keeps its own reference
    // for setting the answer and reading the messages.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(Service)));
  }
  // The dictionary is shared by the whole process: without this, later tests would still find this
  // fixture's pile.
  ~TEnregistrementConfirmations() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  // A copy's destructor would withdraw the extension while the first object still counts on it.
  TEnregistrementConfirmations(const TEnregistrementConfirmations&) = delete;
  TEnregistrementConfirmations& operator=(const TEnregistrementConfirmations&) = delete;

  const IPtr<TConfirmationsEssai> Service = CreerReference<TConfirmationsEssai>();
};

// The relay's side in the test's process: each withdrawal call noted with its client check, then
// Refus run.
class TConfCommunicationScriptee final
    : public TImplemente<TObjetInterfacable, IServiceASConfCommunication> {
 public:
  TConfCommunicationScriptee() : TImplemente(true) {}

  // Hands out whatever the test last put in Parametres. The braces set the first field of the
  // state to true and leave the others at their defaults; the refresh test then reads ActifTcp as
  // true.
  void GetInfos(TypeParametresConfCommunication& AParametres,
                TypeEtatActivationCommunication& AEtat) override {
    AParametres = Parametres;
    AEtat = {true};
  }
  // This call and the next two carry no withdrawal context, so there is nothing to note or refuse.
  void SetActiverUDP(bool) override {}
  void SetPortUDP(uint16_t) override {}
  void SetAdresseGroupeMulticast(const TBytes&) override {}
  void SetPortTCP(uint16_t APortTCP, const TypeContexteDepublication& AContexte) override {
    Depublier("port " + std::to_string(APortTCP), AContexte);
  }
  void SetIPv6(bool AIPv6, const TypeContexteDepublication& AContexte) override {
    Depublier(std::string("ipv6 ") + (AIPv6 ? "1" : "0"), AContexte);
  }
  void SetAdresseEcoute(const TBytes&, const TypeContexteDepublication&) override {}

  TypeParametresConfCommunication Parametres;
  // Empty means that the relay accepts. Otherwise it is called with the context of each attempt
  // and refuses by throwing.
  std::function<void(const TypeContexteDepublication&)> Refus;
  // The attempts in order, refused ones included; a test clears it before each new scenario.
  std::vector<std::string> Appels;

 private:
  // Notes the call before running Refus, since an exception from Refus would otherwise lose it.
  // The suffix tells the two attempts apart: a port change to 4999 that is retried leaves "port
  // 4999 clients vérifiés", then "port 4999". The reason and the exclusive mode check are expected
  // on both attempts, so only the client check may be dropped by the retry.
  void Depublier(const std::string& AAppel, const TypeContexteDepublication& AContexte) {
    Appels.push_back(AAppel + (AContexte.VerifierClients ? " clients vérifiés" : ""));
    EXPECT_EQ(AContexte.Motif, MDA_ArretFonctionServeur);
    EXPECT_TRUE(AContexte.VerifierModeExclusif);
    if (Refus) Refus(AContexte);
  }
};

// Refuses only while the client check is on, so the unchecked retry goes through. The exception's
// text is what the question must show on its second line.
void RefuserAvecClients(const TypeContexteDepublication& AContexte) {
  if (AContexte.VerifierClients)
    throw EErreurArretMiseEnServiceClientsConnectesBrx(String(u"1 utilisateur connecté"));
}

class GestionsParametresRelaisEnProcessus : public EntitesEssai {
 protected:
  // Publishes the scripted service under its interface, so that a settings object built on
  // FServeur reaches it by the same lookup as a real relay. FServeur and FRelais are initialised
  // before this body, whatever their place in the class.
  GestionsParametresRelaisEnProcessus() {
    FServeur->Publier<IServiceASConfCommunication>(FRelais);
  }

  const IPtr<TServeurServicesEssai> FServeur = CreerEntiteAdministrable<TServeurServicesEssai>();
  const IPtr<TConfCommunicationScriptee> FRelais = CreerReference<TConfCommunicationScriptee>();
  // Declared last, hence destroyed first: the message service is withdrawn before the server and
  // the scripted relay are released.
  TEnregistrementConfirmations FConfirmations;
};

class GestionsParametresRelais : public RelaisLogueEssai {
 protected:
  TEnregistrementConfirmations FConfirmations;
};

// The client's next line; null when none came within the delay.
nlohmann::json LigneClient(TProgrammeEnfantEssai& AClient) {
  const std::optional<std::string> ligne = AClient.LireLigne(TTroisProcessusEssai::kDelaiMs);
  return ligne ? nlohmann::json::parse(*ligne, nullptr, false) : nlohmann::json();
}

// Goes through each outcome of a port change: accepted, refused then abandoned, refused then
// forced, refused even when forced, and failed for another reason.
TEST_F(GestionsParametresRelaisEnProcessus, ARefusalForConnectedClientsIsAskedOnceAndYesRetriesUnchecked) {
  const std::string question = kMessageChangementPort + "\r\n1 utilisateur connecté";
  const struct {
    const char* Cas;
    std::function<void(const TypeContexteDepublication&)> Refus;
    bool Oui;
    std::vector<std::string> Appels;
    size_t Questions;
  } cas[] = {
      {"accepted at once", nullptr, true, {"port 4999 clients vérifiés"}, 0},
      {"clients, No", RefuserAvecClients, false, {"port 4999 clients vérifiés"}, 1},
      {"clients, Yes", RefuserAvecClients, true, {"port 4999 clients vérifiés", "port 4999"}, 1},
      // A relay that refuses even unchecked is not asked again: the loop ends.
      {"refused unchecked too",
       [](const TypeContexteDepublication&) {
         throw EErreurArretMiseEnServiceClientsConnectesBrx(String(u"1 utilisateur connecté"));
       },
       true,
       {"port 4999 clients vérifiés", "port 4999"},
       1},
      {"another failure, silent",
       [](const TypeContexteDepublication&) { throw Exception(u"port occupé"); },
       true,
       {"port 4999 clients vérifiés"},
       0},
  };
  // One object serves all the cases, so a question or refusal remembered from one case would show
  // up in the next.
  TGestionASConfCommunication gestion(*FServeur);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Calls and messages are cleared for each case, but Genres is left to accumulate for the check
    // after the loop.
    FRelais->Appels.clear();
    FConfirmations.Service->Messages.clear();
    FConfirmations.Service->Oui = c.Oui;
    FRelais->Refus = c.Refus;
    // No failure may reach the caller here, not even "port occupé", which is neither a refusal for
    // clients nor put to the user.
    EXPECT_NO_THROW(gestion.SetPortTCP(4999));
    EXPECT_EQ(FRelais->Appels, c.Appels);
    // Builds the expected list by repetition: Questions at 0 gives an empty list, at 1 the single
    // question.
    EXPECT_EQ(FConfirmations.Service->Messages, std::vector<std::string>(c.Questions, question));
  }
  // Total over the five cases: 0 + 1 + 1 + 1 + 0 = 3 questions, each of the confirmation kind.
  EXPECT_EQ(FConfirmations.Service->Genres, std::vector<uint8_t>(3, kGenreMessageConfirmation));

  // The IPv6 setter must follow the same path: one checked call, the question, then one unchecked
  // call.
  FRelais->Appels.clear();
  FRelais->Refus = RefuserAvecClients;
  FConfirmations.Service->Oui = true;
  gestion.SetIPv6(true);
  EXPECT_EQ(FRelais->Appels, (std::vector<std::string>{"ipv6 1 clients vérifiés", "ipv6 1"}));
}

// A missing service is treated in two ways: a refresh passes over it and keeps the last values,
// while a setter raises, because the user's change would otherwise be lost without a word.
TEST_F(GestionsParametresRelaisEnProcessus, WithoutTheServiceRefreshesKeepTheCopyAndSettersRaise) {
  TGestionASConfCommunication gestion(*FServeur);
  // These values differ from the defaults, so finding them after the refresh shows that they came
  // from GetInfos.
  FRelais->Parametres.PortTCP = 4321;
  FRelais->Parametres.NomMachineAvecDomaine = u"relais.essai";
  gestion.Actualiser();
  EXPECT_EQ(gestion.GetParametres().PortTCP, 4321);
  EXPECT_TRUE(gestion.GetEtatCommunication().ActifTcp);

  // From here the lookup of the interface fails, although FRelais itself still exists.
  FServeur->Retirer(IServiceASConfCommunication::IID);
  gestion.Actualiser();
  EXPECT_EQ(gestion.GetParametres().PortTCP, 4321);
  EXPECT_EQ(gestion.GetParametres().NomMachineAvecDomaine, u"relais.essai");
  // The expected message ends with the interface's identifier in text form, taken from the IID so
  // that it cannot drift from the declaration.
  const String nonRecense = u"Service non recensé " + IServiceASConfCommunication::IID.Texte();
  // Each setter is wrapped in a function so that one loop applies the same check to all five. The
  // argument values do not matter, as the raise comes from the missing service.
  for (const std::function<void()>& appel : std::vector<std::function<void()>>{
           [&] { gestion.SetPortTCP(1); }, [&] { gestion.SetIPv6(true); },
           [&] { gestion.SetActiverUDP(true); }, [&] { gestion.SetPortUDP(1); },
           [&] { gestion.SetAdresseGroupeMulticast(TBytes{239, 1, 1, 1}); }})
    EXPECT_RAISES_MESSAGE(appel(), EProxyNonRecense_GraveNePasIgnorer, nonRecense);
  // The error went to the caller and was not turned into a question.
  EXPECT_TRUE(FConfirmations.Service->Messages.empty());
}

// A product client logged in through the relay: the relay refuses the move until the user says
// Yes; No leaves the relay where it was.
TEST_F(GestionsParametresRelais, APortChangeWithAProductClientConnectedIsAskedNoKeepsYesMoves) {
  TRelaisAdministreEssai relais("parametres-relais-port");
  // A failure here stops the test, since the settings objects fetched below would have no relay to
  // read.
  ASSERT_TRUE(ConnecterEtLoguer(relais));
  auto* conf = FServeur->GetObjet<TGestionASConfCommunication>();
  conf->Actualiser();
  // The port the relay process was started on, kept to prove later that a No changed nothing.
  const uint16_t portInitial = relais.Processus().PortRelais;
  EXPECT_EQ(conf->GetParametres().PortTCP, portInitial);
  EXPECT_FALSE(conf->GetParametres().IPv6);
  EXPECT_EQ(conf->GetParametres().PortUDP, relais.Processus().PortUdp);
  EXPECT_TRUE(conf->GetEtatCommunication().ActifTcp);

  // The client stays connected while the port is changed, which is what gives the relay a reason
  // to refuse.
  const auto client = relais.Processus().Client(
      {"--login", kLoginClientEssai + ":" + kMotDePasseClientEssai, "--attendre"});
  // The client prints two lines in order: that it is ready, then the result of its login. If the
  // first does not come in time, indexing the null value gives null, which is not true, and the
  // test stops.
  ASSERT_EQ(LigneClient(*client)["pret"], true);
  ASSERT_EQ(LigneClient(*client).value("ok", false), true);
  // Taken from the free ports at run time, so that parallel or repeated runs do not collide on a
  // fixed number.
  const uint16_t nouveauPort = PortsLibresEssai(1)[0];
  // The stand-in opens the client's session at the relay before it answers the login.
  auto& confirmations = *FConfirmations.Service;
  conf->SetPortTCP(nouveauPort);
  // Oui is still false, so this is the refused attempt. The part after the first line break is the
  // live relay's own text, unlike the short one used with the scripted service.
  EXPECT_EQ(confirmations.Messages,
            std::vector<std::string>{kMessageChangementPort +
                                     "\r\nUn utilisateur est connecté.\r\n"
                                     "Confirmez-vous l'arrêt du relais ?"});
  // Reads the settings again from the relay, so that the comparison rests on its state after the
  // No.
  conf->Actualiser();
  EXPECT_EQ(conf->GetParametres().PortTCP, portInitial);
  EXPECT_TRUE(conf->GetEtatCommunication().ActifTcp);

  // Cleared so that the count below covers the second attempt alone.
  confirmations.Messages.clear();
  confirmations.Oui = true;
  conf->SetPortTCP(nouveauPort);
  EXPECT_EQ(confirmations.Messages.size(), 1u);
  conf->Actualiser();
  EXPECT_EQ(conf->GetParametres().PortTCP, nouveauPort);
  EXPECT_TRUE(conf->GetEtatCommunication().ActifTcp);
  // A second client started on the new port shows that the relay really listens there, beyond
  // reporting the number.
  const auto autre = relais.Processus().Client({}, nouveauPort);
  EXPECT_EQ(LigneClient(*autre)["pret"], true);
}

TEST_F(GestionsParametresRelais, RemoteAdministrationAndSecurityReadByTheRefreshKeptWhenDisconnected) {
  TOptionsRelaisAdministre options;
  options.AdministrationTcp = true;
  TRelaisAdministreEssai relais("parametres-relais-distance", options);
  ASSERT_TRUE(ConnecterEtLoguer(relais));
  auto* conf = FServeur->GetObjet<TGestionASConfCommunication>();
  auto* distance = FServeur->GetObjet<TGestionASAdministrationADistance>();
  // The object is asked for under its base type, but the test needs members of the console's own
  // class; the cast gives null if another implementation is registered, which the next check
  // catches.
  auto* cache = dynamic_cast<TGestionASCacheParametresSecurite*>(
      FServeur->GetObjet<TGestionCacheParametresSecurite>());
  ASSERT_NE(cache, nullptr);

  // The entity's priority refresh reads all three.
  FServeur->Actualiser();
  // The results are polled for instead of being read at once, and both conditions must hold before
  // the values below mean anything.
  ASSERT_TRUE(AttendreQue([&] {
    return distance->GetParametresAdministration().Activer && conf->GetParametres().PortTCP != 0;
  }));
  EXPECT_EQ(distance->GetParametresAdministration().PortTCP, relais.GetPortAdministration());
  EXPECT_EQ(distance->GetBlocsIpAutorises().size(), 1u);
  EXPECT_EQ(distance->GetMessage(), u"");
  // Each starts at a value that differs from a successful reading where it matters: consistant is
  // false, so only the call below can make it true.
  int32_t niveau = -1;
  bool filtrage = false;
  bool interdiction = false;
  TypeParametreInterdictionApplication masque;
  TypeBlocsIpBlacklistage blocs;
  bool consistant = false;
  cache->LireParametresSecurite(niveau, filtrage, interdiction, masque, blocs, consistant);
  EXPECT_TRUE(consistant);

  ASSERT_TRUE(relais.Tuer());
  // Killing the process is not enough: until the entity has dropped its connection, the refreshes
  // below would not be testing the disconnected state.
  ASSERT_TRUE(AttendreQue([&] { return FServeur->GetInterlocuteurServeur() == nullptr; }));
  // Copied by value before the refreshes, so the later comparison is not made between the object
  // and itself.
  const TypeParametresConfCommunication publication = conf->GetParametres();
  const size_t postes = cache->GetPostesConnectes().size();
  // With no relay to answer, these three refreshes must neither throw nor empty what was read
  // before.
  conf->Actualiser();
  distance->Actualiser();
  cache->Actualiser();
  EXPECT_EQ(conf->GetParametres().PortTCP, publication.PortTCP);
  EXPECT_EQ(conf->GetParametres().NomMachineAvecDomaine, publication.NomMachineAvecDomaine);
  EXPECT_TRUE(distance->GetParametresAdministration().Activer);
  EXPECT_EQ(distance->GetParametresAdministration().PortTCP, relais.GetPortAdministration());
  EXPECT_EQ(cache->GetPostesConnectes().size(), postes);
}

}  // namespace GestionsParametresRelaisEssai
