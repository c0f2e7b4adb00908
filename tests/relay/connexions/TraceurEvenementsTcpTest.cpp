/*
 * Connects real clients to the relay's client-facing interlocutor, or calls the tracer's login
 * methods directly, and checks the JSON lines that end up in its journal. Events go from the
 * connector and the interlocutor to the tracer, then to the journal files under the fixture's
 * folder. Lignes() releases the tracer before it reads those files, so a test makes its tracer
 * calls first and reads once at the end. The counters subscribed next to the tracer tell a test
 * when an event has gone through. The on/off switch lives in a settings file that successive
 * tracers of one test share.
 */
#include "relay/connexions/TraceurEvenementsTcp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "relay/connexions/InterlocuteursVevezo.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;
using TJsonLigne = nlohmann::ordered_json;

// The four-part version and the country come back in the journal as "2026.2.6.3" and "BE".
IPtr<IInformationApplication> Information(TypeGenreApplicationVesk AGenre) {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"QOV", TypeProduitMorvane::PKW_QOV, AGenre, TypeVersion{2026, 2, 6, 3},
      TypePlateforme::win64, TypePaysDistribution::BELGIQUE, kSourceEnvironnementAucune);
}

// A client machine whose name holds a quote and a backslash, started with both options.
TSourcesInfoPoste PosteClient() {
  // Starts from the real machine's sources and replaces three of them, so the other values stay
  // those of the system. The command line mixes "/" with "-" and lower with upper case, and is
  // expected to be read as ";MAJ;SAV;".
  TSourcesInfoPoste sources = SourcesInfoPosteSysteme();
  sources.NomPoste = [] { return String(u"PC \"1\" \\ b"); };
  sources.Utilisateur = [] { return String(u"alice"); };
  sources.LigneDeCommande = [] { return String(u"client.exe /maj -SAV"); };
  return sources;
}

// Counts the connections and disconnections the relay's interlocutor tells its subscribers of.
class TCompteurConnexions final : public TAbonneInterlocuteurMuet {
 public:
  // Tests compare these counts inside AttendreQue, to know that an event has been delivered before
  // they go on.
  void SurConnexion(const IPtr<IInterlocuteur>&) override { ++Connexions; }
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override { ++Deconnexions; }

  int Connexions = 0;
  int Deconnexions = 0;
};

// The relay's client-facing interlocutor on loopback, traced with the role mask 1. Observers
// subscribed after the tracer tell when it has been told of an event, subscribers being called in
// order.
class TraceurEvenementsTcp : public TEnvironnementCommunication {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
  }
  TraceurEvenementsTcp() {
    // Wiped first because both the journals and the saved switch live here: lines or a "false"
    // left by an earlier test would change the outcome of the next.
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    Relais = CreerInterlocuteursVevezo(FAttente, *Information(TypeGenreApplicationVesk::GAI_Vevezo),
                                       2, *Gestionnaire);
    CreerTraceur();
    Relais.InterlocuteurPublic->GetAbonnes()->Ajouter(
        IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(Compteur.get())));
    Relais.ConnecteurClients->GetAbonnes()->Ajouter(
        IPtr<IInterface>(static_cast<IAbonneCommunication*>(Canaux.get())));
    Adresse = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
    Adresse.DefinirPort(PortLibreEssai());
    Relais.ConnecteurClients->SetAdresse(Adresse);
    // The listener starts last, once the tracer and both observers are subscribed and the address
    // is set, so no channel can open unobserved.
    Relais.InterlocuteurPublic->ActiverConnecteur(true);
  }
  ~TraceurEvenementsTcp() override {
    // The tracer is released and the observers withdrawn before the clients close, so closing them
    // here is neither traced nor counted.
    Traceur = nullptr;
    Relais.InterlocuteurPublic->GetAbonnes()->Retirer(
        IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(Compteur.get())));
    Relais.ConnecteurClients->GetAbonnes()->Retirer(
        IPtr<IInterface>(static_cast<IAbonneCommunication*>(Canaux.get())));
    Relais.AbonneurInterlocuteur->Detacher();
    for (const auto& client : Clients) client->Fermer();
    Gestionnaire->Vider();
  }

  // One journal of a name at a time: the former tracer goes first.
  void CreerTraceur() {
    // A plain assignment would build the new tracer before releasing the old one, and two journals
    // would then be open on the same files.
    Traceur = nullptr;
    // The journal and settings paths are the same on each call, so a tracer made later in a test
    // finds the switch as the previous one saved it. The final 1 is the role mask.
    Traceur = CreerReference<TTraceurEvenementsTcp>(
        Relais.ConnecteurClients->GetAbonnes(),
        IPtr<IInterlocuteur>(Relais.InterlocuteurPublic.get()), Sessions,
        Information(TypeGenreApplicationVesk::GAI_Vevezo),
        DepuisUtf8((FDossier / "EvenementsTCP").string()),
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8((FDossier / "VevezoQov.xcfg").string()), nullptr, u"2026.2.6")),
        1);
  }

  // A client whose identification lacks ACleOmise, when given.
  IPtr<TInterlocuteurServiceCommunication> Connecter(int32_t ARoles,
                                                     const char* ACleOmise = nullptr) {
    const IPtr<IRefJsonObject> identification = TUtilitaireInfoProtection::ConstruireInfoStd(
        *Information(TypeGenreApplicationVesk::GAI_Client), PosteClient());
    // The key is removed from the JSON object before the interlocutor is built on it, so the
    // client connects with an incomplete identification.
    if (ACleOmise) identification->GetObjetJson().erase(ACleOmise);
    auto client = CreerReference<TInterlocuteurServiceCommunication>(
        ARoles,
        CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(FAttente, Adresse,
                                                                                 nullptr, 17),
        identification, false, nullptr, nullptr);
    client->ActiverConnecteur(true);
    // Kept so that the destructor can close it; a test may also close it earlier itself.
    Clients.push_back(client);
    const int connexions = Compteur->Connexions;
    AttendreQue([&] { return Compteur->Connexions > connexions; });
    return client;
  }

  // The journal's lines once the tracer is gone and they are written; the journal's control lines
  // and the interlocutor's traces left out.
  std::vector<TJsonLigne> Lignes() {
    // Drops the fixture's reference so that the journal is finished before it is read. Traceur is
    // null from here on, so a test cannot call it after Lignes().
    Traceur = nullptr;
    std::vector<TJsonLigne> lignes;
    // Directory order is unspecified, but within one file the lines keep the order in which they
    // were written.
    for (const auto& fichier : fs::directory_iterator(FDossier / "EvenementsTCP")) {
      std::ifstream flux(fichier.path(), std::ios::binary);
      for (std::string ligne; std::getline(flux, ligne);) {
        // Parsing throws on malformed text, so each line is also checked to be valid JSON.
        TJsonLigne objet = TJsonLigne::parse(ligne);
        const std::string evenement = objet.value("event", "");
        // The first line of a file goes because it has no timestamp. The search is case-sensitive:
        // "activationTrace" catches "DésactivationTrace" but not "ActivationTrace", which needs
        // its own comparison, while "ActivationComm" passes both.
        if (objet.contains("timestamp") && evenement != "Trace" &&
            evenement.find("activationTrace") == std::string::npos &&
            evenement != "ActivationTrace")
          lignes.push_back(std::move(objet));
      }
    }
    return lignes;
  }
  // Reduces the lines to their event names in order; a line without an event becomes "(message)",
  // so an unexpected one still shows in a comparison.
  static std::vector<std::string> Evenements(const std::vector<TJsonLigne>& ALignes) {
    std::vector<std::string> evenements;
    for (const TJsonLigne& ligne : ALignes)
      evenements.push_back(ligne.value("event", std::string("(message)")));
    return evenements;
  }
  // Returns the first line with that event as a reference into the vector, which must outlive it.
  // When none is found the test is marked as failed and a static null object is returned.
  static const TJsonLigne& Ligne(const std::vector<TJsonLigne>& ALignes, const char* AEvenement) {
    for (const TJsonLigne& ligne : ALignes)
      if (ligne.value("event", "") == AEvenement) return ligne;
    static const TJsonLigne kAucune;
    ADD_FAILURE() << "no " << AEvenement;
    return kAucune;
  }

  const fs::path FDossier = RacineTests() / "traceur-tcp";
  IPtr<IGestionnaireInterlocuteurs> Gestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  TypeInterlocuteursVevezo Relais;
  IPtr<IGestionSessionsUtilisateurs> Sessions = CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>());
  IPtr<TTraceurEvenementsTcp> Traceur;
  IPtr<TCompteurConnexions> Compteur = CreerReference<TCompteurConnexions>();
  IPtr<TAbonneJournal> Canaux = CreerReference<TAbonneJournal>();
  TAdresseSocket Adresse;
  std::vector<IPtr<TInterlocuteurServiceCommunication>> Clients;
};

}  // namespace

TEST_F(TraceurEvenementsTcp, ADirectClientIsTracedWithWhatItDeclaredReadBackExactly) {
  // Role 1 shares its bit with the tracer's mask 1, so this client is traced.
  const IPtr<TInterlocuteurServiceCommunication> client = Connecter(1);
  client->Fermer();
  // Disconnection and channel closing are told through two different subscriber lists, so both
  // must be seen before the journal is read.
  AttendreQue([&] { return Compteur->Deconnexions == 1 && Canaux->Compter("fermeture") == 1; });
  const std::vector<TJsonLigne> lignes = Lignes();
  const std::vector<std::string> evenements = Evenements(lignes);
  // Fatal, because the next check takes an iterator three places past the beginning.
  ASSERT_GE(evenements.size(), 3u);
  // Only the opening sequence is compared in order; the two closing events are looked up by name
  // further down.
  EXPECT_EQ(
      std::vector(evenements.begin(), evenements.begin() + 3),
      (std::vector<std::string>{"ActivationComm", "OuvertureCanalComm", "ConnexionInterlocuteur"}));

  const TJsonLigne& ouverture = Ligne(lignes, "OuvertureCanalComm");
  EXPECT_EQ(ouverture["level"], "information");
  const TJsonLigne& description = ouverture["fields"]["infoCanal"];
  ASSERT_TRUE(description.is_object()) << "inserted as JSON, not as a text";
  EXPECT_EQ(description["type"], "tcp");

  const TJsonLigne& connexion = Ligne(lignes, "ConnexionInterlocuteur")["fields"];
  std::vector<std::string> cles;
  // The ordered JSON type keeps keys as written, so this compares the order of the fields as well
  // as their names.
  for (const auto& [cle, valeur] : connexion.items()) cles.push_back(cle);
  EXPECT_EQ(cles, (std::vector<std::string>{"idCanal", "intPasserelle", "intOrig", "adresseIp",
                                            "nomPoste", "idBlacklistage", "processId", "produit",
                                            "application", "distribution", "version", "os",
                                            "options", "nbInterlocuteurs"}));
  // The channel's identifier ties together the line of its opening, the one of the interlocutor
  // and the one of its closing.
  EXPECT_EQ(connexion["idCanal"], description["id"]);
  EXPECT_EQ(connexion["intPasserelle"], "") << "connected directly";
  EXPECT_EQ(connexion["intOrig"], EnUtf8(client->GetIdentifiant().Texte()));
  EXPECT_EQ(connexion["adresseIp"], "127.0.0.1");
  // Parsing removes one level of escaping; a name escaped twice would still hold extra backslashes
  // here.
  EXPECT_EQ(connexion["nomPoste"], "PC \"1\" \\ b") << "escaped once, by the format";
  EXPECT_EQ(connexion["distribution"], "BE");
  EXPECT_EQ(connexion["version"], "2026.2.6.3");
  EXPECT_EQ(connexion["options"], ";MAJ;SAV;");
  // The count is taken after the event: 1 once this client is in, 0 once it has left.
  EXPECT_EQ(connexion["nbInterlocuteurs"], 1);

  const TJsonLigne& deconnexion = Ligne(lignes, "DeconnexionInterlocuteur")["fields"];
  EXPECT_EQ(deconnexion["intOrig"], connexion["intOrig"]);
  EXPECT_EQ(deconnexion["nbInterlocuteurs"], 0);
  EXPECT_EQ(Ligne(lignes, "FermetureCanalComm")["fields"]["idCanal"], connexion["idCanal"]);
}

TEST_F(TraceurEvenementsTcp, OnlyTracedRolesAndCompleteIdentificationsAreWritten) {
  // Three clients, one for each outcome: a role outside the mask, no role at all, and a role
  // inside the mask whose identification lacks a key.
  Connecter(2);
  Connecter(0);
  Connecter(1, "ProcessID");
  const std::vector<std::string> evenements = Evenements(Lignes());
  // Channel lines do not depend on the role or the identification, so all three clients leave one.
  EXPECT_EQ(std::count(evenements.begin(), evenements.end(), "OuvertureCanalComm"), 3);
  // Only the roleless one: the role 2 shares no bit with the mask 1, and an identification
  // without process is not traced.
  EXPECT_EQ(std::count(evenements.begin(), evenements.end(), "ConnexionInterlocuteur"), 1);
}

TEST_F(TraceurEvenementsTcp, TheSwitchSurvivesARestartAndSilencesInterlocutorsAndLogins) {
  // Saves the switch as off; the tracer created next reads it from the same settings file.
  Traceur->Desactiver();
  CreerTraceur();
  EXPECT_FALSE(Traceur->EstActif());
  // Role 1 and the result RRL_DroitsInsuffisants both give lines when the tracer is active, as the
  // neighbouring tests show, so their absence here comes from the switch alone.
  Connecter(1);
  Traceur->SurReponseLogin(NouveauGuid(), NouveauGuid(), 1, TypeStatutConnexion::AutoriseModif,
                           RRL_DroitsInsuffisants);
  // Only what the first tracer wrote while active: the inactive journal drops the channel's
  // entries, and neither the interlocutor nor the login is traced.
  EXPECT_EQ(Evenements(Lignes()), std::vector<std::string>{"ActivationComm"});

  // Reads the settings file as raw text, to fix the element name and the value under which the
  // switch is stored.
  std::ifstream f(FDossier / "VevezoQov.xcfg", std::ios::binary);
  const std::string contenu(std::istreambuf_iterator<char>(f), {});
  EXPECT_NE(contenu.find("<TracesConnexionsTCP>false</TracesConnexionsTCP>"), std::string::npos)
      << contenu;
}

TEST_F(TraceurEvenementsTcp, LoginStepsWriteTheirFieldsAndOnlyTheListedFailures) {
  const TGUID source = NouveauGuid();
  const TGUID session = NouveauGuid();
  // The channel description is passed as JSON text; its id, "CN_7", is what the line must give as
  // idCanal.
  const String canal = uR"({"id":"CN_7","type":"tcp"})";
  // From here the tracer is called directly, without a network. Ten calls follow and six lines are
  // expected besides ActivationComm, in the order of the calls.
  Traceur->SurInitialisationLogin(source, TGUID(), canal, u"ServiceLogin", u"ctx");
  Traceur->SurReponseIdentification(canal, source, true, 3, 42, u"a \"b\"", RRL_LoginOk);
  // This result writes nothing, whereas the wrong password on the next call gives an
  // EchecIdentification line.
  Traceur->SurReponseIdentification(canal, source, true, 3, 42, u"x", RRL_ErreurCas);
  Traceur->SurReponseIdentification(canal, source, true, 3, 42, u"x", RRL_MotDePasseIncorrect);
  // Leaves no line, neither of success nor of failure.
  Traceur->SurReponseAuthentification(canal, source, true, RRL_GenreClientNonAutorise);
  Traceur->SurReponseLogin(source, session, 3, TypeStatutConnexion::AutoriseConsult, RRL_LoginOk);
  // The application's own session: the registry refuses to look it up, nothing is written.
  Traceur->SurReponseLogin(source, TGUID(), 3, TypeStatutConnexion::AutoriseModif, RRL_LoginOk);
  // An expired token is a failure that is not written; insufficient rights, just below, are.
  Traceur->SurReponseLogin(source, session, 3, TypeStatutConnexion::AutoriseModif,
                           RRL_TokenAuthExpire);
  Traceur->SurReponseLogin(source, session, 3, TypeStatutConnexion::AutoriseModif,
                           RRL_DroitsInsuffisants);
  Traceur->SurAnnulationLogin(session);

  const std::vector<TJsonLigne> lignes = Lignes();
  EXPECT_EQ(
      Evenements(lignes),
      (std::vector<std::string>{"ActivationComm", "Initialisationlogin", "Identification",
                                "EchecIdentification", "Login", "EchecLogin", "AnnulationLogin"}));
  const std::string src = EnUtf8(source.Texte());
  // Comparing ordered JSON objects takes the order of the keys into account. The null identifier
  // given to the call shows as an empty intPasserelle.
  EXPECT_EQ(Ligne(lignes, "Initialisationlogin")["fields"],
            TJsonLigne::parse(R"({"service":"ServiceLogin","contexte":"ctx","idCanal":"CN_7",)"
                              R"("intPasserelle":"","intSrc":")" +
                              src + R"("})"));
  // The quotes in the identity must survive the round trip. Numbers are compared by value, so 42.0
  // would also match a plain 42.
  EXPECT_EQ(Ligne(lignes, "Identification")["fields"],
            TJsonLigne::parse(R"({"intSrc":")" + src +
                              R"(","identite":"a \"b\"",)"
                              R"("genreUtilisateur":3,"identUtilisateur":42.0})"));
  EXPECT_EQ(Ligne(lignes, "EchecIdentification")["fields"]["raison"], "Mot de passe incorrect");
  EXPECT_EQ(Ligne(lignes, "Login")["fields"]["idSession"], EnUtf8(session.Texte()));
  EXPECT_EQ(Ligne(lignes, "EchecLogin")["fields"]["raison"], "Droits insuffisants");
}

// The separators frame the names: 0 gives a lone ";", bit 1 adds "MAJ;" and bit 2 adds "SAV;", so
// 3 gives both.
TEST(TexteOptionsClient, EachBitAddsItsName) {
  EXPECT_EQ(TexteOptionsClient(0), u";");
  EXPECT_EQ(TexteOptionsClient(1), u";MAJ;");
  EXPECT_EQ(TexteOptionsClient(3), u";MAJ;SAV;");
}
