/*
 * Runs the relay's login client against a main server's login service in one process, over two
 * interlocutors linked in memory. The service sits on FPrincipal; a proxy on FRelais carries the
 * client's calls to it, and the provider hands FRelais out as the main server. A login goes
 * through Loguer, leaves its calls in Journal, and comes back both as a result and as an event
 * kept in Recue. The tests compare these traces with the secret recorded at each end.
 */
#include "relay/lien/GestionnaireLoginClientVesk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"
#include "tools/serveur-principal/ServiceLoginServeurPrincipal.h"

namespace {

using InterlocuteursEssai::NouvelInterlocuteur;
using InterlocuteursEssai::Relier;

const String kMotDePasse = u"Secret-Relais";
const String kAlea = u"alea-du-relais";

// The main server's interlocutor for role 8, or none.
class TFournisseurEssai final : public TImplemente<TObjetInterfacable, IFournisseurInterlocuteur> {
 public:
  KZ_CLASSE(TFournisseurEssai, TObjetInterfacable)
  TFournisseurEssai() : TImplemente(true) {}
  // Raises where TrouverInterlocuteur returns null, so that a login without main server fails
  // while a caller that can do without one has a way to ask.
  IPtr<IInterlocuteur> GetInterlocuteur(int32_t ARole) override {
    if (IPtr<IInterlocuteur> trouve = TrouverInterlocuteur(ARole)) return trouve;
    throw Exception(u"Interlocuteur non trouvé.");
  }
  IPtr<IInterlocuteur> TrouverInterlocuteur(int32_t ARole) override {
    return ARole == 8 ? Serveur : nullptr;
  }
  // Set to null by a test to make the main server disappear between two calls.
  IPtr<IInterlocuteur> Serveur;
};

// Two interlocutors linked in memory carry no channel: the secret installed is recorded.
class TGestionnaireEssai final : public TGestionnaireLoginClientVesk {
 public:
  using TGestionnaireLoginClientVesk::TGestionnaireLoginClientVesk;
  TBytes Secret;
  int Annulations = 0;

 protected:
  void ChiffrerCanal(const IPtr<IInterlocuteur>&, const TBytes& ASecret) override {
    Secret = ASecret;
  }
  void AnnulerChiffrementCanal(const IPtr<IInterlocuteur>&) override { ++Annulations; }
};

// The last login answer heard, with the number heard since the last reset: a Nombre of 0 means
// that no event came at all.
struct Reponse {
  uint8_t Genre = 0;
  uint32_t Ident = 0;
  TypeResultatReponseLogin Resultat = RRL_LoginOk;
  int Nombre = 0;
};

class GestionnaireLoginClientVesk : public testing::Test {
 protected:
  // Done once, before the fixture's members create their interlocutors and before its constructor
  // builds the service and its proxy.
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EnregistrerInterfacesServeurPrincipal();
  }

  GestionnaireLoginClientVesk() {
    // The link is made in both directions, so that answers travel back as well as calls go out.
    Relier(FRelais, FPrincipal, IPtr<IIntermediaire>(FPrincipal.get()));
    Relier(FPrincipal, FRelais, IPtr<IIntermediaire>(FRelais.get()));
    Service = CreerServiceInvocable<TServiceLoginServeurPrincipal>(FPrincipal->GetListeProxies(),
                                                                   Journal);
    // The login is stored as "Relais" while the tests send "relais" or "RELAIS": the case of a
    // login does not count. The values 3 and 77 are the user's kind and ident, which a successful
    // login must bring back.
    Service->Utilisateurs.push_back({u"Relais", kMotDePasse, kAlea, 3, 77, {}});
    // The server's end of the channel key: ten new random bytes at each call, kept so that a test
    // can compare them with what the client installed.
    Service->ChiffrerCanalAppelant = [this] {
      SecretServeur = OctetsAleatoires(10);
      return SecretServeur;
    };
    // As loading the proxies gives it: the flags of the server's description.
    IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceLoginVesk>(DescriptionServiceLoginVesk(),
                                                                      kTypeClientTous, false);
    // The invoker starts from the relay's end and aims at the main server's identifier, so a call
    // on this proxy crosses the link instead of reaching the service directly.
    proxy->SetInvocateur(CreerReference<IInvocateurService, InterlocuteursEssai::TInvocateurEssai>(
        FRelais, FPrincipal->GetIdentifiant()));
    FRelais->GetListeProxies().AjouterProxy(proxy);
    Fournisseur->Serveur = FRelais;
    Gestionnaire->SetGestionEvenementsLogin(Evenements);
    Evenements->GetInvocateurs().GetInvocateur<TEvenementReponseLoginClient>()->Ajouter(
        TEvenementReponseLoginClient(this, &GestionnaireLoginClientVesk::SurReponse));
    Evenements->GetInvocateurs().GetInvocateur<TEvenementAnnulationLoginClient>()->Ajouter(
        TEvenementAnnulationLoginClient(this, &GestionnaireLoginClientVesk::SurAnnulation));
  }
  ~GestionnaireLoginClientVesk() override {
    // Taken down in the reverse order of the constructor: the relay's proxy, then the service,
    // then the two ends of the link.
    FRelais->GetListeProxies().Vider();
    Service = nullptr;
    FRelais->Fermer();
    FPrincipal->Fermer();
  }

  void SurReponse(uint8_t AGenre, uint32_t AIdent, TypeStatutConnexion, TypeStatutConnexion, bool,
                  TypeResultatReponseLogin AResultat, const String&) {
    // The count is read from the old value before the whole structure is replaced, so it grows
    // with each answer while the other fields keep only the last one.
    Recue = {AGenre, AIdent, AResultat, Recue.Nombre + 1};
  }
  void SurAnnulation() { ++Annulations; }

  static IPtr<IInfosLoginVesk> Infos(StringView ALogin, StringView AMotDePasse) {
    return TInfosLoginVesk::CreerAvecMotDePasse(
        u"", GBD_BasePubliee, u"", TypeLoginOffusque::Create(ALogin),
        TypeMotDePasseOffusque::Create(AMotDePasse), ML_ModeAdministratif, ML_Standard,
        TypeStatutConnexion::DemandeAutomatique, DJ_Non);
  }

  // Gives only the result; the status and the token that SeLoguer also takes are of no interest to
  // these tests.
  TypeResultatReponseLogin Loguer(const IPtr<IInfosLoginVesk>& AInfos) {
    TypeStatutConnexion statut{};
    TypeMotDePasseOffusque token;
    return Gestionnaire->SeLoguer(AInfos, statut, token);
  }

  // Compares the beginning only, because an entry may carry arguments after the method's name, as
  // "InitialiserLogin Standard" does. "SeLoguer" does not match "SeDeloguer", which differs from
  // the third letter.
  bool ServeurAppele(const std::string& ADebut) const {
    return std::ranges::any_of(Journal.Appels,
                               [&](const std::string& a) { return a.starts_with(ADebut); });
  }

  IPtr<TInterlocuteur> FPrincipal = NouvelInterlocuteur(0x0A);
  IPtr<TInterlocuteur> FRelais = NouvelInterlocuteur(0x2000);
  TJournalServeurPrincipal Journal;
  IPtr<TServiceLoginServeurPrincipal> Service;
  TBytes SecretServeur;
  IPtr<TFournisseurEssai> Fournisseur = CreerReference<TFournisseurEssai>();
  IPtr<IGestionEvenementsLogin> Evenements =
      CreerReference<IGestionEvenementsLogin, TGestionEvenementsLogin>();
  IPtr<TGestionnaireEssai> Gestionnaire = CreerReference<TGestionnaireEssai>(
      CreerReference<IInformationApplication, TInformationApplication>(
          u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
          TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
          kSourceEnvironnementAucune),
      nullptr, nullptr, nullptr, Fournisseur);
  Reponse Recue;
  int Annulations = 0;
};

TEST_F(GestionnaireLoginClientVesk,
       TheRightPasswordLogsInWithTheSameSecretAtBothEndsAndNeverTravels) {
  const IPtr<IInfosLoginVesk> infos = Infos(u"relais", kMotDePasse);
  ASSERT_EQ(Loguer(infos), RRL_LoginOk);
  // Searching backwards from position 0 can only match at the very start, so this tests a prefix:
  // the exchange must open with InitialiserLogin.
  EXPECT_EQ(Journal.Appels.front().rfind("InitialiserLogin Standard", 0), 0u)
      << Journal.Appels.front();
  EXPECT_TRUE(ServeurAppele("SeLoguer"));
  // Without this check two empty secrets would pass the comparison that follows.
  EXPECT_FALSE(SecretServeur.empty());
  EXPECT_EQ(Gestionnaire->Secret, SecretServeur);
  EXPECT_EQ(infos->GetGenreUtilisateur(), 3);
  EXPECT_EQ(infos->GetIdentUtilisateur(), 77u);
  EXPECT_EQ(Recue.Nombre, 1);
  EXPECT_EQ(Recue.Ident, 77u);
  EXPECT_EQ(Recue.Resultat, RRL_LoginOk);

  // Rebuilds the digest from the password and the server's salt. Neither it nor the clear password
  // may appear anywhere in the bytes the service received: a search that returns the end has found
  // nothing.
  TypeMotDePasseOffusque alea = TypeMotDePasseOffusque::Create(kAlea);
  const std::string empreinte =
      EnUtf8(HacherMotDePasse(TypeMotDePasseOffusque::Create(kMotDePasse), alea, false)
                 .GetMotDePasseEnClair());
  for (const std::string& secret : {EnUtf8(kMotDePasse), empreinte})
    for (const TBytes& recu : Service->OctetsRecus)
      EXPECT_EQ(std::search(recu.begin(), recu.end(), secret.begin(), secret.end()), recu.end());
}

// What the main server answers, by script, and what the relay makes of it.
TEST_F(GestionnaireLoginClientVesk, AnswersTable) {
  struct Cas {
    const char* Nom;
    String Login;
    String MotDePasse;
    bool Indechiffrable;
    // What the service is told to answer to SeLoguer; it has no effect in the rows where the
    // exchange stops before that call.
    TypeResultatReponseLogin ResultatServeur;
    TypeResultatReponseLogin Attendu;
    bool SeLoguerAppele;
  };
  // The wrong password differs from the right one only by its capitals, so the default comparison
  // is case-sensitive. An unknown login and an answer that does not decipher give the same result
  // as a wrong password.
  const Cas cas[] = {
      {"wrong password", u"relais", u"secret-relais", false, RRL_LoginOk, RRL_MotDePasseIncorrect,
       false},
      {"unknown login", u"autre", kMotDePasse, false, RRL_LoginOk, RRL_MotDePasseIncorrect, false},
      {"answer that does not decipher", u"relais", kMotDePasse, true, RRL_LoginOk,
       RRL_MotDePasseIncorrect, false},
      {"refused by the server", u"relais", kMotDePasse, false, RRL_ConnexionRefusee,
       RRL_ConnexionRefusee, true},
      {"disabled account", u"relais", kMotDePasse, false, RRL_UtilisateurDesactive,
       RRL_UtilisateurDesactive, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The same client and service serve all the rows, so the traces of the row before are wiped;
    // otherwise the count of one answer and the empty secret would fail from the second row on.
    Journal.Appels.clear();
    Recue = {};
    Gestionnaire->Secret.clear();
    Service->ReponseIndechiffrable = c.Indechiffrable;
    Service->ResultatSeLoguer = c.ResultatServeur;
    EXPECT_EQ(Loguer(Infos(c.Login, c.MotDePasse)), c.Attendu);
    EXPECT_EQ(ServeurAppele("SeLoguer"), c.SeLoguerAppele);
    EXPECT_EQ(Recue.Nombre, 1);
    EXPECT_EQ(Recue.Resultat, c.Attendu);
    // The channel secret is installed exactly when SeLoguer was reached, even if the server then
    // refuses the user: a disabled account leaves a secret, a wrong password leaves none.
    EXPECT_EQ(Gestionnaire->Secret.empty(), !c.SeLoguerAppele);
  }
}

TEST_F(GestionnaireLoginClientVesk,
       ADigestLogsInWithoutTheClearPasswordAndANormalisedOneIgnoresCase) {
  // The server now announces a comparison that ignores case. The digest made with true as its last
  // argument, the opposite of the first test, matches in this mode, and so does the clear password
  // typed in capitals.
  Service->ModeComparaisonMotDePasse = {coIgnoreCase};
  const TypeMotDePasseOffusque empreinte = HacherMotDePasse(
      TypeMotDePasseOffusque::Create(kMotDePasse), TypeMotDePasseOffusque::Create(kAlea), true);
  EXPECT_EQ(
      Loguer(TInfosLoginVesk::CreerAvecEmpreinte(
          u"", GBD_BasePubliee, u"", TypeLoginOffusque::Create(u"RELAIS"), empreinte,
          ML_ModeAdministratif, ML_ServiceAuto, TypeStatutConnexion::DemandeAutomatique, DJ_Non)),
      RRL_LoginOk);
  EXPECT_EQ(Loguer(Infos(u"relais", u"SECRET-RELAIS")), RRL_LoginOk);
}

TEST_F(GestionnaireLoginClientVesk, AStoredServiceLoginLogsInWithItsFingerprintAsTheSameUser) {
  // The service login is stored after a normal login, and it then answers with the ident of that
  // user, 77.
  ASSERT_EQ(Loguer(Infos(u"relais", kMotDePasse)), RRL_LoginOk);
  const TypeLoginOffusque login = TypeLoginOffusque::Create(u"Kq7#zP2@xW9!mB4");
  const TypeMotDePasseOffusque empreinte = TypeMotDePasseOffusque::Create(u"empreinte-du-service");
  MemoriserInfosLoginServiceServeurPrincipal(*FRelais, u"{SERVICE}", login, empreinte);
  EXPECT_TRUE(ServeurAppele("MemoriserInfosLoginService {SERVICE}"));

  const IPtr<IInfosLoginVesk> service = TInfosLoginVesk::CreerAvecEmpreinte(
      u"", GBD_BasePubliee, u"", login, empreinte, ML_ModeAdministratif, ML_ServiceAuto,
      TypeStatutConnexion::DemandeAutomatique, DJ_Non);
  EXPECT_EQ(Loguer(service), RRL_LoginOk);
  EXPECT_EQ(service->GetIdentUtilisateur(), 77u);
  // The same stored login with another fingerprint is refused: the login alone is not enough.
  EXPECT_EQ(
      Loguer(TInfosLoginVesk::CreerAvecEmpreinte(
          u"", GBD_BasePubliee, u"", login, TypeMotDePasseOffusque::Create(u"autre"),
          ML_ModeAdministratif, ML_ServiceAuto, TypeStatutConnexion::DemandeAutomatique, DJ_Non)),
      RRL_MotDePasseIncorrect);
}

TEST_F(GestionnaireLoginClientVesk, AnEmptyInitialisationOrNoMainServerRaisesWithoutEvent) {
  // An empty answer to InitialiserLogin is raised as an exception with a message for the user, not
  // returned as a login result.
  Service->InitialisationVide = true;
  try {
    Loguer(Infos(u"relais", kMotDePasse));
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Vous n'êtes temporairement plus autorisé à vous authentifier, "
              u"veuillez réessayer plus tard.");
  }
  // Now the provider has no interlocutor to give, and the login raises as well. The checks below
  // cover both attempts: no answer event, and no identification step on the server.
  Fournisseur->Serveur = nullptr;
  EXPECT_THROW(Loguer(Infos(u"relais", kMotDePasse)), Exception);
  EXPECT_EQ(Recue.Nombre, 0);
  EXPECT_FALSE(ServeurAppele("IdentifierUtilisateur"));
}

TEST_F(GestionnaireLoginClientVesk, LoggingOutClearsTheRelaysSideEvenWithoutMainServer) {
  TypeIdentifiantsSourceConnexion source;
  // Puts a reconnection token in place so that its clearing by the logout can be seen.
  source.FJetonReconnexionDoubleAuth = TypeMotDePasseOffusque::Create(u"jeton");
  Gestionnaire->SetIdentifiantsSourceConnexion(source);

  Gestionnaire->SeDeloguer();
  EXPECT_TRUE(ServeurAppele("SeDeloguer"));
  EXPECT_EQ(Gestionnaire->Annulations, 1);

  // The first logout may have cleared the token, so it is set again for the case without main
  // server.
  Gestionnaire->SetIdentifiantsSourceConnexion(source);
  Fournisseur->Serveur = nullptr;
  Gestionnaire->SeDeloguer();
  EXPECT_TRUE(Gestionnaire->GetIdentifiantsSourceConnexion()
                  .FJetonReconnexionDoubleAuth.ValeurOffusquee.empty());
  // The cancellation event came for both logouts, while the channel's cipher was removed only
  // once, by the first: without an interlocutor there is no channel to act on.
  EXPECT_EQ(Annulations, 2);
  EXPECT_EQ(Gestionnaire->Annulations, 1);
}

// Part of the wire format: the steps before a channel key under the built-in key, the rest under
// the session key (the service login's fingerprint among them).
TEST(DescriptionServiceLoginVesk, SlotsAndFlags) {
  const IPtr<IInfoServiceInvocable> info = DescriptionServiceLoginVesk();
  const std::pair<String, int32_t> attendus[] = {
      {u"InitialiserLogin", 0x100},
      {u"IdentifierUtilisateur", 0x100},
      {u"AuthentifierUtilisateur", 0x100},
      {u"SeLoguer", 0x800000},
      {u"SeDeloguer", 0},
      {u"GetJetonLogin", 0},
      {u"RetrouverJetonLogin", 0},
      {u"MemoriserInfosLoginService", 0},
  };
  // Three other methods come before the login ones, so the first expected name is at index 3 and
  // the total is 3 + 8 = 11.
  ASSERT_EQ(info->NombreMethodes(), 3 + int32_t(std::size(attendus)));
  // The position is compared as well as the name and flags: moving a method in the description
  // breaks this test even if nothing else about it changes.
  for (int32_t i = 0; i < int32_t(std::size(attendus)); ++i) {
    EXPECT_EQ(info->GetMethode(3 + i)->Nom(), attendus[i].first);
    EXPECT_EQ(info->GetMethode(3 + i)->AutorisationsSpeciales(), attendus[i].second)
        << EnUtf8(attendus[i].first);
  }
}

}  // namespace
