#include "relay/authentification/ServiceASAuthentification.h"

#include <gtest/gtest.h>

#include <functional>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/CleReponseAuthentification.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"
#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "relay/utilisateurs/QuiUTI.h"
#include "tests/relay/authentification/BaseAdministrateursEssai.h"
#include "tests/relay/authentification/ItinerairesEssai.h"
#include "tests/relay/authentification/LoginPrincipalEssai.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/journaux/EssaiJournaux.h"
#include "tests/relay/securite/JournalOperationsEssai.h"

namespace {

constexpr uint32_t kIdentAdmin = TBaseAdministrateursEssai::kIdentAdmin;

// A console as the endpoint sees it: its image, then its channel, on the local socket or TCP.
class TAppelantEssai final : public TImplemente<TObjetInterfacable, IAppelantAdministration> {
 public:
  KZ_CLASSE(TAppelantEssai, TObjetInterfacable)
  TAppelantEssai() : TImplemente(true) {}

  IPtr<IInterlocuteur> GetInterlocuteur() override { return nullptr; }
  TGUID GetIdentifiant() override { return Propre; }
  TGUID GetIdAppelant() override { return Console->IdInterlocuteur; }
  // Tcp changes the last step alone: false, the default, describes a named pipe, true a remote TCP
  // address. The tests on anonymous access depend on that difference.
  TypeItineraire GetItineraire() override {
    return {TypeInfoEtapeItineraire::DInterlocuteur(Console->Image),
            CanalEssai(R"({"type":"tcp","role":"client"})"),
            CanalEssai(Console->Tcp ? R"({"type":"tcp","remoteaddress":"10.0.0.9:5000"})"
                                    : R"({"type":"namedpipe","role":"server"})")};
  }
  // Draws ten fresh bytes at each call and keeps them on the console being served, so that a test
  // can compare them with the secret received in the ciphered answer.
  TBytes ChiffrerCanal() override {
    Console->Cle = OctetsAleatoires(10);
    return Console->Cle;
  }
  // An empty Cle stands for a channel without a key, which is what the logout test looks for.
  void AnnulerChiffrementCanal() override { Console->Cle.clear(); }
  // Counts the request and cuts nothing, so a test can go on calling the service after a refusal.
  void Deconnecter() override { ++Console->Deconnexions; }

  struct TConsole {
    TGUID IdInterlocuteur;
    IPtr<IInterlocuteur> Image;
    bool Tcp = false;
    TBytes Cle;
    int Deconnexions = 0;
  };
  const TGUID Propre{"{00000000-0000-0000-0000-0000000000AA}"};
  // The console whose request is served.
  TConsole* Console = nullptr;
};

// Stands for the link to the main server: role 8 yields the interlocutor given at construction,
// any other role yields null.
class TFournisseurEssai final : public TImplemente<TObjetInterfacable, IFournisseurInterlocuteur> {
 public:
  KZ_CLASSE(TFournisseurEssai, TObjetInterfacable)
  explicit TFournisseurEssai(IPtr<IInterlocuteur> AInterlocuteur)
      : TImplemente(true), FInterlocuteur(std::move(AInterlocuteur)) {}
  IPtr<IInterlocuteur> GetInterlocuteur(int32_t ARole) override {
    return TrouverInterlocuteur(ARole);
  }
  IPtr<IInterlocuteur> TrouverInterlocuteur(int32_t ARole) override {
    return ARole == 8 ? FInterlocuteur : nullptr;
  }

 private:
  const IPtr<IInterlocuteur> FInterlocuteur;
};

// Fixture holding one service and the objects around it. Authentifier plays a whole proof, and
// SeLoguer, called separately, asks for the session, so a test can stop or tamper between the two.
class ServiceASAuthentification : public EssaiJournaux {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleNetBase.Initialiser();
  }

  ServiceASAuthentification() {
    // Both kinds of administrator need an instantiator in the registry before a login: this one
    // works from the user base, the next one serves the anonymous administrator, who has no entry
    // there.
    Sessions->AjouterInstanciateurQui(
        CreerReference<IInstanciateurQui, TInstanciateurQuiAdministratif>(Gestion));
    Sessions->AjouterInstanciateurQui(
        CreerReference<IInstanciateurQui, TInstanciateurQuiAdminServeurAnonyme>());
    // The caller dereferences Console without a check, so it must point to a console before the
    // service is used. A and B are members, already built when this body runs.
    Appelant->Console = &A;
    Service = CreerService(nullptr);
  }
  ~ServiceASAuthentification() override {
    // This body runs before the members are destroyed, so sessions and proxies are emptied while
    // the objects they may refer to still exist; the two images are closed last.
    Sessions->Vider();
    Proxies.Vider();
    for (const auto& console : {A.Image, B.Image}) console->Fermer();
  }

  // ASansBase: no user base loaded.
  IPtr<TServiceASAuthentification> CreerService(IPtr<IFournisseurInterlocuteur> AFournisseur,
                                                std::function<bool()> ACompte = {},
                                                bool ASansBase = false) {
    // Each service built here gets the same caller, blacklist, sessions and proxies. A test can
    // therefore replace Service with another configuration and keep the state gathered so far.
    return CreerServiceInvocable<TServiceASAuthentification>(
        Proxies, TypeParametresServiceASAuthentification{
                     .Appelant = IPtr<IAppelantAdministration>(Appelant.get()),
                     .Blacklistage = IPtr<IBlacklistageAdminServeur>(Blacklist.get()),
                     .Sessions = Sessions,
                     .BaseUtilisateurs = ASansBase ? nullptr : Gestion,
                     .Fournisseur = std::move(AFournisseur),
                     .DeverrouillageHebergement = nullptr,
                     .InformationsHebergement = nullptr,
                     .ModeDroits = mdaSuperAdministrateur,
                     .SuperAdministrateurACreer = false,
                     .CompteServeurPrincipal = std::move(ACompte)});
  }
  static TAppelantEssai::TConsole Console(uint32_t ANumero) {
    TGUID id{"{C0C0C0C0-0000-0000-0000-000000000000}"};
    // Shifts the first field of the identifier so that consoles differ: number 1 gives C0C0C0C1
    // and number 2 gives C0C0C0C2. The blacklisting identifier is shifted the same way, which
    // keeps the failures of one console apart from the other's.
    id.D1 += ANumero;
    TGUID blacklistage{"{B1B1B1B1-0000-0000-0000-000000000000}"};
    blacklistage.D1 += ANumero;
    const TJson info = {{"Poste", "PC" + std::to_string(ANumero)},
                        {"IDBlacklistage", blacklistage.TexteUtf8()}};
    // The values follow the field order of TConsole: identifier, image, local socket, no key yet,
    // no disconnection.
    return {id,
            CreerReference<IInterlocuteur, TInterlocuteur>(
                TypeOptionsInterlocuteur{.Roles = 0x400,
                                         .InfoProtection = NouveauRefJsonObject(info),
                                         .EstImage = true,
                                         .IdOrig = id}),
            false,
            {},
            0};
  }
  // The console's side of the challenge, as the console computes it.
  struct TLoginConsole {
    TBytes Donnees;
    TypeReponseIdentificationASUtilisateur Identification;
    TypeReponseAuthentificationASUtilisateur Reponse;
    TBytes Chiffre;
  };
  // Plays the data, identification and proof steps, without SeLoguer. A wrong password does not
  // throw here: Chiffre comes back empty and Reponse keeps its default values.
  TLoginConsole Authentifier(const char16_t* ALogin, const char16_t* AMotDePasse) {
    TLoginConsole login;
    login.Donnees = Service->InitialiserLogin();
    const TypeLoginOffusque identifiant = TypeLoginOffusque::Create(ALogin);
    login.Identification =
        Service->IdentifierUtilisateur(login.Donnees, HacherLoginOffusque(identifiant));
    // The key is derived on this side from the login, the password and the parameters just
    // received. The service is handed the login's hash and the ciphered data, not the password.
    const IPtr<IChiffreur> cle = CleConsole(ALogin, AMotDePasse, login.Identification);
    // The proof is the data ciphered as it stands after identification: the argument is computed
    // before the call begins, so whatever the service then writes into the buffer cannot alter it.
    login.Chiffre = Service->AuthentifierUtilisateur(login.Donnees, cle->Chiffrer(login.Donnees));
    TBytes clair;
    // The answer is ciphered with the same key, so reading it also shows that the service reached
    // the key the console computed.
    if (cle->EssayerDechiffrer(login.Chiffre, clair))
      LireReponseAuthentification(clair, login.Reponse);
    return login;
  }
  bool SeLoguer(const TBytes& ADonnees, TypeJetonLogin& AJeton, String& AMessage) {
    return Service->SeLoguer(ADonnees, AJeton, AMessage);
  }
  // Turns an authentication refusal into its message, and a normal return into "no refusal". Any
  // other exception type passes through and fails the test.
  std::string Refus(const std::function<void()>& AAppel) {
    try {
      AAppel();
    } catch (const ESAEchecAuthentification& e) {
      return EnUtf8(e.Message());
    }
    return "no refusal";
  }
  uint32_t IdentSession(const TypeJetonLogin& AJeton) {
    const IPtr<ISessionUtilisateur> session = Sessions->GetSession(AJeton);
    // Returns 0 when the token opens no session, so that a comparison with an expected ident fails
    // cleanly where a null session would be dereferenced.
    return session ? session->GetQui()->GetIdent() : 0;
  }

  TBaseAdministrateursEssai Base;
  // A reference into Base, which must therefore stay declared before it.
  const IPtr<TGestionBaseUtilisateurs>& Gestion = Base.Gestion;
  IPtr<IGestionSessionsUtilisateurs> Sessions =
      CreerReference<IGestionSessionsUtilisateurs, TGestionSessionsUtilisateurs>(
          InformationApplicationEssai(), CreerGestionSessionCourante(),
          CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(), nullptr, 0,
          nullptr);
  IPtr<TJournalOperationsEssai> Operations = CreerReference<TJournalOperationsEssai>();
  // Takes Operations in its constructor, so it must be declared after it. Tests read the events
  // recorded there to see when a console was stopped.
  IPtr<TBlacklistageAdminServeur> Blacklist = CreerReference<TBlacklistageAdminServeur>(
      IPtr<IAdminJournalEvenement>(Operations.get()), Dossier());
  IPtr<TAppelantEssai> Appelant = CreerReference<TAppelantEssai>();
  TAppelantEssai::TConsole A = Console(1);
  TAppelantEssai::TConsole B = Console(2);
  TListeProxiesServicesInvocables Proxies;
  IPtr<TServiceASAuthentification> Service;
};

TEST_F(ServiceASAuthentification, ASuperAdministratorLogsInWithoutSendingItsPassword) {
  TBytes donnees;
  // The base holds a super administrator, so no anonymous entry is offered: both the answer and
  // the data stay empty and the console has to go through the exchange.
  EXPECT_TRUE(Service->AuthentificationNecessaire(false, donnees).empty());
  EXPECT_TRUE(donnees.empty());
  // The login is typed in capitals here and in lower case in other tests; both reach the same
  // ident, since logins are compared without regard to case.
  TLoginConsole login = Authentifier(u"ADMIN", u"Secret1");
  ASSERT_FALSE(login.Chiffre.empty());
  EXPECT_EQ(login.Reponse.IdentUtilisateur, kIdentAdmin);
  EXPECT_FALSE(login.Reponse.NecessiteCreationSuperAdministrateur);
  // The channel key travels inside the ciphered answer, so a console that cannot decipher the
  // answer does not learn it.
  EXPECT_EQ(login.Reponse.SecretChiffrement, A.Cle);
  TypeJetonLogin jeton;
  String message;
  ASSERT_TRUE(SeLoguer(login.Donnees, jeton, message));
  EXPECT_TRUE(message.empty());
  EXPECT_FALSE(jeton.EstVide());
  EXPECT_EQ(IdentSession(jeton), kIdentAdmin);
  EXPECT_EQ(A.Deconnexions, 0);
}

// Both users know their password and pass the proof, as the non-empty Chiffre shows. The refusal
// comes from SeLoguer, with its own message for each reason and no token.
TEST_F(ServiceASAuthentification, SeLoguerRefusesUsersWithoutTheRights) {
  const struct {
    const char16_t* Login;
    const char* Message;
  } cas[] = {
      {u"martin", "L'utilisateur authentifié n'a pas les droits suffisants."},
      {u"durand", "Votre compte a été désactivé."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Login));
    TLoginConsole login = Authentifier(c.Login, u"Secret1");
    ASSERT_FALSE(login.Chiffre.empty());
    TypeJetonLogin jeton;
    String message;
    EXPECT_FALSE(SeLoguer(login.Donnees, jeton, message));
    EXPECT_EQ(EnUtf8(message), c.Message);
    EXPECT_TRUE(jeton.EstVide());
  }
}

TEST_F(ServiceASAuthentification, OpaqueDataLivesTenSecondsForItsOwnConsoleOnly) {
  TBytes donnees = Service->InitialiserLogin();
  // Each attempt works on a copy, because identification takes the buffer by reference and the
  // original bytes are needed again for the late attempt.
  TBytes copie = donnees;
  // The two advances bracket the limit: at 9999 ms the data is accepted, and 2 ms later, at 10001
  // ms, the same bytes are refused.
  FHorloge.Avancer(9999);
  Service->IdentifierUtilisateur(copie, HacherLoginOffusque(TypeLoginOffusque::Create(u"x")));
  copie = donnees;
  FHorloge.Avancer(2);
  EXPECT_EQ(Refus([&] { Service->IdentifierUtilisateur(copie, {}); }),
            "Vous n'êtes plus autorisé à demander à vous authentifier, veuillez vous déconnecter.");
  // Expired data costs the console its connection, on top of the exception.
  EXPECT_EQ(A.Deconnexions, 1);

  // Console B sends A's data.
  donnees = Service->InitialiserLogin();
  // Switching the pointer changes who is calling while the service stays the same; the data
  // remains tied to the console it was issued to, and the disconnection falls on B, which sent it.
  Appelant->Console = &B;
  TypeJetonLogin jeton;
  String message;
  EXPECT_NE(Refus([&] { SeLoguer(donnees, jeton, message); }), "no refusal");
  EXPECT_EQ(B.Deconnexions, 1);
  Appelant->Console = &A;

  // Damaged or foreign bytes never open.
  for (TBytes mauvaises : {TBytes{}, TBytes(80, 0x41), TBytes(donnees.begin(), donnees.end() - 16)})
    EXPECT_NE(Refus([&] { Service->AuthentifierUtilisateur(mauvaises, {1}); }), "no refusal");

  // A second identification on a context that names a user.
  TLoginConsole login = Authentifier(u"admin", u"Secret1");
  EXPECT_NE(Refus([&] { Service->IdentifierUtilisateur(login.Donnees, {}); }), "no refusal");
}

TEST_F(ServiceASAuthentification, SeLoguerWantsAProofOfThisLogin) {
  // A channel keyed by an earlier login, then a new login that proves nothing.
  ASSERT_FALSE(Authentifier(u"martin", u"Secret1").Chiffre.empty());
  TypeJetonLogin jeton;
  String message;
  // Fresh data carries nothing from martin's proof, although the channel still has the key set by
  // it. SeLoguer must judge the data, not the state of the channel.
  TBytes donnees = Service->InitialiserLogin();
  EXPECT_FALSE(SeLoguer(donnees, jeton, message));
  EXPECT_EQ(EnUtf8(message), "L'utilisateur authentifié n'a pas les droits suffisants.");
  // Named by its login alone, the super administrator is not logged in either.
  Service->IdentifierUtilisateur(donnees, HacherLoginOffusque(TypeLoginOffusque::Create(u"admin")));
  // The second refusal in a row for this console. The login that follows must still obtain its
  // data, so the limit on failures may not be reached yet.
  EXPECT_FALSE(SeLoguer(donnees, jeton, message));
  // A wrong password: no answer, and the data still proves nothing.
  TLoginConsole login = Authentifier(u"admin", u"Faux");
  EXPECT_TRUE(login.Chiffre.empty());
  EXPECT_FALSE(SeLoguer(login.Donnees, jeton, message));
  EXPECT_TRUE(jeton.EstVide());
  // None of the refusals above may leave a session behind.
  EXPECT_TRUE(Sessions->GetSessions({gsClientExecutable}).empty());
  // Each refusal counted as a failure, with the wrong password: the machine is turned away.
  EXPECT_TRUE(Service->InitialiserLogin().empty());
}

TEST_F(ServiceASAuthentification, UnknownLoginsGetAnAnswerOfTheSameShape) {
  TLoginConsole connu = Authentifier(u"admin", u"Secret1");
  TLoginConsole inconnu1 = Authentifier(u"personne", u"Secret1");
  // The same unknown login is asked twice so that the two random values can be compared with each
  // other.
  TLoginConsole inconnu2 = Authentifier(u"personne", u"Secret1");
  EXPECT_EQ(inconnu1.Donnees.size(), connu.Donnees.size());
  EXPECT_EQ(inconnu1.Identification.ModeComparaisonLogin, TCompareOptions{coIgnoreCase});
  EXPECT_TRUE(inconnu1.Identification.ModeComparaisonMotDePasse.EstVide());
  const String alea1 = inconnu1.Identification.AleaPourEmpreinteMotDePasse.GetMotDePasseEnClair();
  // A length that differed from a known user's would tell the console that the login does not
  // exist.
  EXPECT_EQ(alea1.size(),
            connu.Identification.AleaPourEmpreinteMotDePasse.GetMotDePasseEnClair().size());
  EXPECT_EQ(inconnu1.Identification.ModeComparaisonMotDePasse,
            connu.Identification.ModeComparaisonMotDePasse);
  // The value is drawn anew for each request. The proof fails afterwards in any case, so Chiffre
  // is empty just as it is for a wrong password.
  EXPECT_NE(alea1, inconnu2.Identification.AleaPourEmpreinteMotDePasse.GetMotDePasseEnClair());
  EXPECT_TRUE(inconnu1.Chiffre.empty());
}

TEST_F(ServiceASAuthentification, ThreeFailedProofsStopTheConsole) {
  TBytes donnees = Service->InitialiserLogin();
  // The right key is computed before the failures, while the console can still identify itself; it
  // serves for the last attempt.
  const IPtr<IChiffreur> cle =
      CleConsole(u"admin", u"Secret1",
                 Service->IdentifierUtilisateur(
                     donnees, HacherLoginOffusque(TypeLoginOffusque::Create(u"admin"))));
  for (int i = 0; i < 3; ++i) {
    // Each failure uses a copy, which leaves the identified data intact for the attempt with the
    // right answer.
    TBytes essai = donnees;
    EXPECT_TRUE(Service->AuthentifierUtilisateur(essai, {1, 2, 3}).empty());
  }
  EXPECT_TRUE(Service->InitialiserLogin().empty());
  // The data it still holds gives no further try, even with the right answer.
  EXPECT_TRUE(Service->AuthentifierUtilisateur(donnees, cle->Chiffrer(donnees)).empty());
  // Four attempts were made, yet a single event is recorded: the stop itself, not each refusal
  // after it. The refusals are empty answers, so the console is not disconnected either.
  ASSERT_EQ(Operations->Evenements.size(), 1u);
  EXPECT_EQ(A.Deconnexions, 0);
}

TEST_F(ServiceASAuthentification, WithoutASuperAdministratorOnlyTheLocalSocketIsLetIn) {
  Base.RetirerSuperAdministrateurs();
  A.Tcp = true;
  TBytes donnees;
  // Over TCP the missing super administrator opens nothing: the result is the same as when one
  // exists.
  EXPECT_TRUE(Service->AuthentificationNecessaire(false, donnees).empty());
  EXPECT_TRUE(donnees.empty());
  A.Tcp = false;
  // On the local socket the call returns a ciphered answer and also fills donnees, which SeLoguer
  // accepts below without identification or proof.
  const TBytes chiffre = Service->AuthentificationNecessaire(false, donnees);
  ASSERT_FALSE(chiffre.empty());
  TypeReponseAuthentificationASUtilisateur reponse;
  // No password exists to derive a key from, so this answer is ciphered with the default
  // authentication key, which the console also holds.
  ASSERT_TRUE(LireReponseAuthentification(
      CreerChiffreurAES(Desoffusquer(CleReponseAuthentificationOffusqueeParDefaut()), std::nullopt)
          ->Dechiffrer(chiffre),
      reponse));
  EXPECT_EQ(reponse.IdentUtilisateur, kUtilisateurAdministrateurAnonyme);
  EXPECT_EQ(reponse.SecretChiffrement, A.Cle);
  TypeJetonLogin jeton;
  String message;
  ASSERT_TRUE(SeLoguer(donnees, jeton, message));
  EXPECT_EQ(IdentSession(jeton), kUtilisateurAdministrateurAnonyme);

  // With true as first argument the call throws where false let the local console in. The inner
  // catch checks the message and rethrows, so that EXPECT_THROW still sees the exception.
  EXPECT_THROW(
      {
        try {
          Service->AuthentificationNecessaire(true, donnees);
        } catch (const Exception& e) {
          EXPECT_EQ(EnUtf8(e.Message()),
                    "Client non hébergé : Renseignement mot de passe obligatoire");
          throw;
        }
      },
      Exception);
}

TEST_F(ServiceASAuthentification, SeDeloguerClosesTheSessionsAndTheChannelKey) {
  TLoginConsole login = Authentifier(u"admin", u"Secret1");
  TypeJetonLogin jeton;
  String message;
  ASSERT_TRUE(SeLoguer(login.Donnees, jeton, message));
  // The logout service shares the caller and the session registry with the login service, which is
  // how it finds what to close.
  auto async = CreerServiceInvocable<TServiceASAuthentificationAsync>(
      Proxies, IPtr<IAppelantAdministration>(Appelant.get()), Sessions);
  async->SeDeloguer();
  EXPECT_FALSE(Sessions->GetSession(jeton));
  EXPECT_TRUE(A.Cle.empty());
  // A key is put back by hand once the session is gone, to show that a logout with no session left
  // still clears the channel.
  A.Cle = {1};
  async->SeDeloguer();
  EXPECT_TRUE(A.Cle.empty());
}

// A relay that holds an account with its main server gets its users from there: until it is
// linked again after a start, its base is empty, yet nobody is let in anonymously. One without an
// account has no users to come: its base, loaded or not, lets the local console in.
TEST_F(ServiceASAuthentification, NoAnonymousLoginWhileTheUsersAreAwaitedFromTheMainServer) {
  Base.RetirerSuperAdministrateurs();
  const IPtr<TInterlocuteur> principal =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 8});
  // Anonyme is true when there is no account or when the link is up; SansBase changes nothing in
  // either situation. An account without a link is the one combination that refuses.
  const struct {
    const char* Nom;
    bool Compte;
    bool Lie;
    bool SansBase;
    bool Anonyme;
  } cas[] = {
      {"no account", false, false, false, true},
      {"no account, no base loaded: none will come", false, false, true, true},
      {"account, not linked", true, false, false, false},
      {"account, not linked, no base loaded", true, false, true, false},
      {"account, linked", true, true, false, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A linked case gets a provider that answers for role 8, an unlinked one gets no provider at
    // all. The console stays on the local socket, so the transport never explains a refusal here.
    Service = CreerService(
        c.Lie ? CreerReference<IFournisseurInterlocuteur, TFournisseurEssai>(
                    IPtr<IInterlocuteur>(principal.get()))
              : nullptr,
        [&c] { return c.Compte; }, c.SansBase);
    TBytes donnees;
    EXPECT_EQ(!Service->AuthentificationNecessaire(false, donnees).empty(), c.Anonyme);
    EXPECT_EQ(!donnees.empty(), c.Anonyme);
  }
  // The fixture closes the images of A and B only, so this interlocutor is closed by the test that
  // made it.
  principal->Fermer();
}

TEST_F(ServiceASAuthentification, TheTokenIsTheMainServersWhenItGivesOne) {
  const IPtr<TInterlocuteur> principal =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 8});
  // The login service is published in the main server's own proxy list, not in the fixture's, so
  // the relay can reach it only through the provider.
  const auto login = CreerServiceInvocable<TLoginPrincipalEssai>(principal->GetListeProxies());
  Service = CreerService(CreerReference<IFournisseurInterlocuteur, TFournisseurEssai>(
      IPtr<IInterlocuteur>(principal.get())));
  login->Jeton = TGUID{"{7E7E7E7E-0000-0000-0000-000000000001}"};
  TypeJetonLogin jeton;
  String message;
  ASSERT_TRUE(SeLoguer(Authentifier(u"admin", u"Secret1").Donnees, jeton, message));
  EXPECT_EQ(jeton, login->Jeton);
  // The relay files its own session under the token received, so looking it up locally finds the
  // administrator.
  EXPECT_EQ(IdentSession(jeton), kIdentAdmin);
  // Failing, it leaves the relay to draw the token.
  login->Jeton = TGUID();
  ASSERT_TRUE(SeLoguer(Authentifier(u"admin", u"Secret1").Donnees, jeton, message));
  EXPECT_FALSE(jeton.EstVide());
  // An empty token from the main server does not fail the login: the relay's own token opens the
  // session just as well.
  EXPECT_EQ(IdentSession(jeton), kIdentAdmin);
  // Executable client, DemandeModif, AutoriseModif, the ident, administrative mode, a new token,
  // a session to create since no main server is published for role 8 itself.
  EXPECT_EQ(login->Demandes, std::vector<std::string>(2, "1 3 0 501 0 11"));
  principal->GetListeProxies().Vider();
  principal->Fermer();
}

}  // namespace
