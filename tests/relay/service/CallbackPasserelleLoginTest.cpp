/*
 * Drives the login gateway directly, as the main server would, and watches its two effects: the
 * sessions it opens or closes and the events it raises. TAbonneLogin turns each event into one
 * short text line, so a test can compare a whole sequence at once, while the session manager
 * answers which tokens have an open session and how many clients count. The last test sends the
 * same calls through a pair of proxies instead, to cover their marshalling.
 */
#include "relay/service/CallbackPasserelleLogin.h"

#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/InvocateurBoucle.h"

namespace {

// What the login events carried, one line per event.
class TAbonneLogin {
 public:
  // The handlers keep this pointer and are not removed, so the object must stay in place for as
  // long as events can be raised.
  explicit TAbonneLogin(TGestionnaireInvocateursMultiples& AEvenements) {
    AEvenements.GetInvocateur<TEvenementInitialisationLoginServeur>()->Ajouter(
        {this, &TAbonneLogin::SurInitialisation});
    AEvenements.GetInvocateur<TEvenementReponseIdentificationServeur>()->Ajouter(
        {this, &TAbonneLogin::SurIdentification});
    AEvenements.GetInvocateur<TEvenementVerificationCodeSecurite>()->Ajouter(
        {this, &TAbonneLogin::SurCodeSecurite});
    AEvenements.GetInvocateur<TEvenementReponseLoginServeur>()->Ajouter(
        {this, &TAbonneLogin::SurLogin});
    AEvenements.GetInvocateur<TEvenementAnnulationLoginServeur>()->Ajouter(
        {this, &TAbonneLogin::SurAnnulation});
  }

  void SurInitialisation(const TGUID& AIdInterlocuteur, const TGUID& AIdPasserelle,
                         const String& ANomCanal, const String& ANomService, const String&) {
    Lignes.push_back(u"Init " + Court(AIdInterlocuteur) + u" " + Court(AIdPasserelle) + u" " +
                     ANomCanal + u" " + ANomService);
  }
  // The line holds the channel, the direct flag, the ident, the identity and the result number, as
  // in "Identification canal 1 42 PC1 / alice 1". The unnamed parameters are not checked.
  void SurIdentification(const String& ANomCanal, const TGUID&, bool ADirecte, uint8_t,
                         uint32_t AIdent, const String& AIdentite,
                         TypeResultatReponseLogin AResultat) {
    Lignes.push_back(Format(u"Identification %s %d %d %s %d",
                            {ANomCanal, int32_t{ADirecte}, static_cast<int32_t>(AIdent), AIdentite,
                             int32_t{AResultat}}));
  }
  void SurCodeSecurite(TypeGenreCodeSecurite AGenre, const String&, const TGUID&, bool ADirecte,
                       bool ASucces) {
    Lignes.push_back(Format(u"CodeSecurite %d %d %d",
                            {int32_t{AGenre}, int32_t{ADirecte}, int32_t{ASucces}}));
  }
  void SurLogin(const TGUID&, const TGUID& AIdSession, uint8_t, TypeStatutConnexion AStatut,
                TypeResultatReponseLogin AResultat) {
    Lignes.push_back(Format(u"Login %s %d %d", {Court(AIdSession), static_cast<int32_t>(AStatut),
                                                 int32_t{AResultat}}));
  }
  void SurAnnulation(const TGUID& AIdSession) { Lignes.push_back(u"Annulation " + Court(AIdSession)); }

  // Skips the opening brace and keeps the first eight digits: "{22222222-0000-..." gives
  // "22222222", and a null identifier gives "00000000".
  static String Court(const TGUID& AId) { return AId.Texte().substr(1, 8); }

  std::vector<String> Lignes;
};

// These identifiers differ in their first eight digits, the part that Court keeps; a new one must
// too, or the event lines could not tell them apart.
const TGUID kInterlocuteur{"{11111111-0000-0000-0000-000000000000}"};
const TGUID kJeton{"{22222222-0000-0000-0000-000000000000}"};
const TGUID kReconnexion{"{33333333-0000-0000-0000-000000000000}"};
const TGUID kAutreJeton{"{44444444-0000-0000-0000-000000000000}"};
const TGUID kAutreReconnexion{"{55555555-0000-0000-0000-000000000000}"};
const TGUID kSessionA{"{A0000000-0000-0000-0000-000000000000}"};
const TGUID kSessionB{"{B0000000-0000-0000-0000-000000000000}"};
const TGUID kSessionC{"{C0000000-0000-0000-0000-000000000000}"};

class CallbackPasserelleLogin : public TEnvironnementApplication {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    EnregistrerInterfacesServeurPrincipal();
  }
  // The gateway is built without an interlocutor. Its initialiser uses FEvenements and FSessions,
  // so both must stay declared before FPasserelle.
  CallbackPasserelleLogin()
      : FSessions(CreerGestionSessionsEssai(
            CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(), nullptr,
            600000)),
        FPasserelle(CreerReference<ICallbackPasserelleLogin, TCallbackPasserelleLogin>(
            FEvenements, nullptr, FSessions)) {}
  ~CallbackPasserelleLogin() override { FSessions->Arreter(); }

  // Plays the main server's answer to a login, with fixed values except those the tests vary.
  // AToken is the reconnection token the client presents, empty for a first login; AReconnexion is
  // the one given for its next reconnection.
  void Loguer(TypeStatutConnexion AStatut, const TGUID& AJeton = kJeton,
              const TypeMotDePasseOffusque& AToken = {}, const TGUID& AReconnexion = kReconnexion) {
    FPasserelle->SignalerReponseLoginClient(
        kInterlocuteur, u"poste", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Client,
        TypeVersion{2026, 2, 6}, TypeStatutConnexion::DemandeModif, AStatut, false, 2, 5, 0,
        ML_ModeAdministratif, AJeton, AToken, AReconnexion);
  }
  int32_t ClientsLourds() { return FSessions->GetDecompteSessions().NbClientsLourd; }

  // Destruction runs in reverse order: the gateway and the sessions let go first, then the
  // subscriber, and the events it registered with last.
  TGestionnaireInvocateursMultiples FEvenements{geiAbandonner};
  TAbonneLogin FAbonne{FEvenements};
  IPtr<IGestionSessionsUtilisateurs> FSessions;
  IPtr<ICallbackPasserelleLogin> FPasserelle;
};

}  // namespace

TEST_F(CallbackPasserelleLogin, OnlyAllowedLoginsOpenASessionKeyedByTheirToken) {
  struct TCas {
    TypeStatutConnexion Statut;
    bool Ouverte;
  };
  for (const TCas& cas : {TCas{TypeStatutConnexion::AutoriseModif, true},
                          TCas{TypeStatutConnexion::AutoriseModifRestreinte, true},
                          TCas{TypeStatutConnexion::AutoriseConsult, true},
                          TCas{TypeStatutConnexion::NonAutorise, false},
                          TCas{TypeStatutConnexion::DemandeModif, false}}) {
    SCOPED_TRACE(static_cast<int>(cas.Statut));
    FAbonne.Lignes.clear();
    Loguer(cas.Statut);
    EXPECT_EQ(static_cast<bool>(FSessions->GetSession(kJeton)), cas.Ouverte);
    EXPECT_EQ(ClientsLourds(), cas.Ouverte ? 1 : 0);
    // An accepted login raises one event with its token, its status and the result 0; a refused
    // one raises none.
    EXPECT_EQ(FAbonne.Lignes,
              cas.Ouverte ? std::vector<String>{Format(u"Login 22222222 %d 0",
                                                       {static_cast<int32_t>(cas.Statut)})}
                          : std::vector<String>{});
    // All five cases use kJeton, so a session left open or frozen by one would falsify the next
    // case's lookup and count. After a refused status there is nothing to close.
    FSessions->PurgerSessionsGelees(false);
    FSessions->FermerSessionClient(kJeton, nullptr);
    FSessions->PurgerSessionsGelees(false);
  }
}

TEST_F(CallbackPasserelleLogin, KnownReconnectionTokenTakesTheFrozenSessionBack) {
  Loguer(TypeStatutConnexion::AutoriseModif);
  // The client's connection drops: its session is frozen.
  FSessions->FermerSessionsInterlocuteur(kInterlocuteur, nullptr, {}, false);
  ASSERT_FALSE(FSessions->GetSession(kJeton));

  // The client presents the first login's reconnection token under a new login token. The old
  // session comes back under kJeton, none is opened under kAutreJeton, and the count stays at 1.
  Loguer(TypeStatutConnexion::AutoriseConsult, kAutreJeton,
         TypeMotDePasseOffusque::Create(kReconnexion.Texte()),
         kAutreReconnexion);
  EXPECT_TRUE(FSessions->GetSession(kJeton));
  EXPECT_FALSE(FSessions->GetSession(kAutreJeton));
  EXPECT_EQ(ClientsLourds(), 1);

  // An unknown token opens a new session; one that is no GUID is the main server's error.
  Loguer(TypeStatutConnexion::AutoriseModif, kAutreJeton,
         TypeMotDePasseOffusque::Create(u"{66666666-0000-0000-0000-000000000000}"));
  EXPECT_TRUE(FSessions->GetSession(kAutreJeton));
  FAbonne.Lignes.clear();
  // The malformed token must be refused before anything happens: no event is raised and no session
  // is opened under the new token.
  EXPECT_THROW(Loguer(TypeStatutConnexion::AutoriseModif, kReconnexion,
                      TypeMotDePasseOffusque::Create(u"pas un guid")),
               Exception);
  EXPECT_TRUE(FAbonne.Lignes.empty());
  EXPECT_FALSE(FSessions->GetSession(kReconnexion));
}

TEST_F(CallbackPasserelleLogin, LoggedOutClientCancelsAndClosesEachSession) {
  const std::vector<TGUID> trois{kSessionA, kSessionB, kSessionC};
  for (const TGUID& jeton : trois) Loguer(TypeStatutConnexion::AutoriseModif, jeton);
  ASSERT_EQ(ClientsLourds(), 3);
  // Drops the three login lines, so that the comparison below starts with the first logout.
  FAbonne.Lignes.clear();
  FPasserelle->SignalerClientDelogue(kInterlocuteur, trois);
  EXPECT_EQ(ClientsLourds(), 0);
  Loguer(TypeStatutConnexion::AutoriseModif, trois[0]);
  FPasserelle->SignalerClientDelogue(kInterlocuteur, std::span(trois).first(1));
  FPasserelle->SignalerClientDelogue(kInterlocuteur, {});
  // One cancellation is raised per call, not per session. Its identifier is the session's when the
  // list holds exactly one, as for A0000000; the list of three and the empty list both give the
  // null identifier.
  EXPECT_EQ(FAbonne.Lignes,
            (std::vector<String>{u"Annulation 00000000", u"Login A0000000 0 0",
                                 u"Annulation A0000000", u"Annulation 00000000"}));
  EXPECT_EQ(ClientsLourds(), 0);
}

TEST_F(CallbackPasserelleLogin, NoticesBecomeEventsOfADirectConnection) {
  FPasserelle->SignalerInitialiser(u"canal", kInterlocuteur, u"login", u"ctx");
  FPasserelle->SignalerReponseIdentificationClient(u"canal", kInterlocuteur, RRL_LoginInconnu, 2,
                                                   42, u"PC1 / alice");
  FPasserelle->SignalerVerificationCodeSecurite(GCS_MFAOTPMail, u"canal", kInterlocuteur, false);
  // The calls carry no direct flag and no gateway identifier: the gateway itself supplies 1 and
  // the null identifier. The last line reads as code kind 1, direct, failed.
  EXPECT_EQ(FAbonne.Lignes,
            (std::vector<String>{u"Init 11111111 00000000 canal login",
                                 u"Identification canal 1 42 PC1 / alice 1",
                                 u"CodeSecurite 1 1 0"}));
}

TEST_F(CallbackPasserelleLogin, DisconnectingAnUnknownSessionDoesNothing) {
  // Neither an interlocutor nor a session exists here, so the call must return without throwing
  // and leave the count at zero.
  DeconnecterClientSession(nullptr, *FSessions, kJeton, 1);
  EXPECT_EQ(ClientsLourds(), 0);
}

// The main server's calls, marshalled as they travel, reach the gateway whole.
TEST_F(CallbackPasserelleLogin, CallsMarshalledByTheMainServerReachTheGateway) {
  // Two proxies of the same interface face each other. The served one sits in this list and holds
  // the real gateway; the calling one has no implementation, only an invoker that loops its calls
  // back into the list.
  TListeProxiesServicesInvocables relais;
  const auto description = [] {
    return CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
        KzDeclarationDe<ICallbackPasserelleLogin>::Declaration(), 0);
  };
  IPtr<IProxyServiceInvocable> servi =
      TProxyGeneriqueServiceInvocable::CreerPour<ICallbackPasserelleLogin>(
          description(), kTypeClientTous, false);
  servi->SetImplementation(IPtr<IInterface>(FPasserelle.get()));
  relais.AjouterProxy(servi);
  IPtr<IProxyServiceInvocable> appelant =
      TProxyGeneriqueServiceInvocable::CreerPour<ICallbackPasserelleLogin>(
          description(), kTypeClientTous, false);
  appelant->SetInvocateur(CreerReference<TInvocateurBoucle>(relais, kTypeClientTous));
  const IPtr<ICallbackPasserelleLogin> serveur = Supports<ICallbackPasserelleLogin>(appelant);

  // The accented name puts text beyond ASCII through the marshalling, along with a version,
  // enumerations, identifiers and an empty token.
  serveur->SignalerReponseLoginClient(
      kInterlocuteur, u"poste é", TypeProduitMorvane::PKW_QOV,
      TypeGenreApplicationVesk::GAI_Client, TypeVersion{2026, 2, 6},
      TypeStatutConnexion::DemandeModif, TypeStatutConnexion::AutoriseModifRestreinte, false, 2,
      5, 3, ML_ModeEnseignant, kJeton, {}, kReconnexion);
  const IPtr<ISessionUtilisateur> session = FSessions->GetSession(kJeton);
  ASSERT_TRUE(session);
  // The last three numbers are the 2, 5 and 3 passed in the call, so a value lost or swapped on
  // the way would show.
  EXPECT_EQ(session->GetDescripteur(), CreerDescripteurSession(3, 1, 2, 5, 3));
  EXPECT_EQ(session->GetIdInterlocuteur(), kInterlocuteur);
  // kSessionA was never opened. The list still counts two entries, so the cancellation below
  // carries the null identifier, and the unknown token does not keep kJeton from being closed.
  const std::vector<TGUID> sessions{kSessionA, kJeton};
  serveur->SignalerClientDelogue(kInterlocuteur, sessions);
  EXPECT_FALSE(FSessions->GetSession(kJeton));
  EXPECT_EQ(FAbonne.Lignes,
            (std::vector<String>{u"Login 22222222 1 0", u"Annulation 00000000"}));
  relais.Vider();
}
