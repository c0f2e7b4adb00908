/*
 * Checks how the login manager passes a login information to one of its registered handlers and
 * which state it keeps afterwards. Tests register fake handlers by interface identifier, log in,
 * then make calls that carry no information and must reach the handler in use. The fake records
 * what it receives and answers with a status the test chooses. Expected failures are compared by
 * message, through a helper that turns a raised exception into text.
 */
#include "relay/lien/ManagerGestionnairesLoginClient.h"

#include <gtest/gtest.h>

namespace {

// Answers every login with the status it is given and counts what it is asked.
class TGestionnaireLoginEssai final
    : public TImplemente<TObjetInterfacable, IGestionnaireLoginClient> {
 public:
  KZ_CLASSE(TGestionnaireLoginEssai, TObjetInterfacable)
  explicit TGestionnaireLoginEssai(TypeStatutConnexion AStatut)
      : TImplemente(true), Statut(AStatut) {}

  void SetGestionEvenementsLogin(const IPtr<IGestionEvenementsLogin>& AEvenements) override {
    Evenements = AEvenements;
  }
  void SetIdentifiantsSourceConnexion(const TypeIdentifiantsSourceConnexion&) override {
    ++IdentifiantsRecus;
  }
  // Statut is read at each call, so a test can change the answer between two logins.
  // AutoriseConsult gives RRL_LoginOk, NonAutorise gives RRL_ConnexionRefusee.
  TypeResultatReponseLogin SeLoguer(const IPtr<IInfosLogin>& AInfos,
                                    TypeStatutConnexion& AStatutObtenu,
                                    TypeMotDePasseOffusque& ATokenReconnexion) override {
    Recus.push_back(AInfos);
    AStatutObtenu = Statut;
    // Filled in on a refusal too, so a token alone does not tell the manager that the login
    // succeeded.
    ATokenReconnexion = TypeMotDePasseOffusque::Create(u"jeton");
    return EstStatutAutorise(Statut) ? RRL_LoginOk : RRL_ConnexionRefusee;
  }
  TGUID RetrouverJetonLogin(uint32_t, TypeProduitMorvane, TypeGenreApplicationVesk,
                            TypeStatutConnexion, uint8_t, uint32_t) override {
    return TGUID{"{11111111-2222-3333-4444-555555555555}"};
  }
  void SeDeloguer() override { ++Delogues; }
  void RecupererBaseUtilisateurs() override { ++Recuperations; }

  TypeStatutConnexion Statut;
  IPtr<IGestionEvenementsLogin> Evenements;
  int IdentifiantsRecus = 0;
  int Delogues = 0;
  int Recuperations = 0;
  std::vector<IPtr<IInfosLogin>> Recus;
};

// Each call builds a new information asking for DemandeAutomatique, so a DemandeConsult seen later
// cannot come from here.
IPtr<IInfosLogin> InfosVesk() {
  return TInfosLoginVesk::CreerAvecEmpreinte(
      u"", GBD_BasePubliee, u"", TypeLoginOffusque::Create(u"relais"),
      TypeMotDePasseOffusque::Create(u"empreinte"), ML_ModeAdministratif, ML_Standard,
      TypeStatutConnexion::DemandeAutomatique, DJ_Non);
}

struct ManagerGestionnairesLoginClient : testing::Test {
  // The test framework builds a new fixture for each test, so no handler or login carries over.
  // The null argument takes the place of the callback that the last test supplies.
  IPtr<TManagerGestionnairesLoginClient> Manager =
      CreerReference<TManagerGestionnairesLoginClient>(nullptr);
};

// An action that raises nothing gives a text no test expects, so the comparison fails instead of
// passing unnoticed.
String MessageDe(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(aucune exception)";
}

}  // namespace

TEST_F(ManagerGestionnairesLoginClient, AnInformationNoManagerUnderstandsIsRefusedByClassName) {
  const auto vesk = CreerReference<TGestionnaireLoginEssai>(TypeStatutConnexion::AutoriseModif);
  Manager->AjouterGestionnaire(IInfosLoginVesk::IID, vesk);
  // Registration alone must hand over both the event sink and the source credentials, before any
  // login.
  EXPECT_EQ(vesk->Evenements, Manager->GetGestionEvenementsLogin());
  EXPECT_EQ(vesk->IdentifiantsRecus, 1);
  ASSERT_EQ(Manager->SeLoguer(InfosVesk()), RRL_LoginOk);
  // Only IInfosLoginVesk is registered, so this information finds no handler; the message names
  // its class, not its interface.
  const IPtr<IInfosLogin> token = CreerReference<IInfosLogin, TInfosLoginParToken>(
      *InfosVesk(), TypeStatutConnexion::AutoriseModif, TypeMotDePasseOffusque::Create(u"x"));
  EXPECT_EQ(MessageDe([&] { Manager->SeLoguer(token); }),
            u"Pas de gestionnaire login pour \"TInfosLoginParToken\"");
  // The relay registers no manager for a login again by token.
  EXPECT_EQ(MessageDe([&] { Manager->SeReloguer(); }),
            u"Pas de gestionnaire login pour \"TInfosLoginParToken\"");
  // The identifier is what must be unique: even the same handler is refused a second time.
  EXPECT_EQ(MessageDe([&] { Manager->AjouterGestionnaire(IInfosLoginVesk::IID, vesk); }),
            u"Doublons non autorisés");
}

TEST_F(ManagerGestionnairesLoginClient, TheFirstManagerAddedWinsAndIsKeptInUse) {
  const auto parent = CreerReference<TGestionnaireLoginEssai>(TypeStatutConnexion::AutoriseModif);
  const auto derive = CreerReference<TGestionnaireLoginEssai>(TypeStatutConnexion::AutoriseModif);
  // A Vesk information matches both identifiers. The order of registration decides, not the
  // closest interface, so swapping these two lines would send the login to the other handler.
  Manager->AjouterGestionnaire(IInfosLogin::IID, parent);
  Manager->AjouterGestionnaire(IInfosLoginVesk::IID, derive);
  Manager->SeLoguer(InfosVesk());
  EXPECT_EQ(parent->Recus.size(), 1u);
  EXPECT_TRUE(derive->Recus.empty());
  Manager->SeDeloguer();
  Manager->RecupererBaseUtilisateurs();
  EXPECT_EQ(parent->Delogues, 1);
  EXPECT_EQ(parent->Recuperations, 1);
  // The result equals the fake's constant, which shows that it came from the handler in use.
  EXPECT_EQ(Manager->RetrouverJetonLogin(1, TypeProduitMorvane::PKW_QOV,
                                         TypeGenreApplicationVesk::GAI_ServeurDonnees,
                                         TypeStatutConnexion::AutoriseModif, 1, 2),
            TGUID{"{11111111-2222-3333-4444-555555555555}"});
}

TEST_F(ManagerGestionnairesLoginClient, ForwardingWithoutAManagerInUseRaises) {
  // No information has been given yet, so the quoted class name is empty.
  const String attendu = u"Pas de gestionnaire login pour \"\"";
  EXPECT_EQ(MessageDe([&] { Manager->SeDeloguer(); }), attendu);
  EXPECT_EQ(MessageDe([&] { Manager->RecupererBaseUtilisateurs(); }), attendu);
  // After a successful login the same call names TInfosLoginParToken instead, as the first test
  // shows.
  EXPECT_EQ(MessageDe([&] { Manager->SeReloguer(); }), attendu);
  Manager->AjouterGestionnaire(IInfosLoginVesk::IID, CreerReference<TGestionnaireLoginEssai>(
                                                         TypeStatutConnexion::AutoriseModif));
  Manager->SeLoguer(InfosVesk());
  // Emptying the manager must also drop the handler in use, not just the registrations.
  Manager->Vider();
  EXPECT_EQ(MessageDe([&] { Manager->SeDeloguer(); }), attendu);
}

TEST_F(ManagerGestionnairesLoginClient, OnlyAnAllowedLoginReplacesTheReloginInformation) {
  // Separate handlers for the two interfaces let the test tell a first login from one by token.
  const auto gestionnaire =
      CreerReference<TGestionnaireLoginEssai>(TypeStatutConnexion::AutoriseConsult);
  const auto tokens = CreerReference<TGestionnaireLoginEssai>(TypeStatutConnexion::AutoriseConsult);
  Manager->AjouterGestionnaire(IInfosLoginVesk::IID, gestionnaire);
  Manager->AjouterGestionnaire(IInfosLoginParToken::IID, tokens);
  Manager->SeLoguer(InfosVesk());
  gestionnaire->Statut = TypeStatutConnexion::NonAutorise;
  EXPECT_EQ(Manager->SeLoguer(InfosVesk()), RRL_ConnexionRefusee);
  Manager->SeReloguer();
  // Fatal on failure, because the next check indexes element 0.
  ASSERT_EQ(tokens->Recus.size(), 1u);
  // The consultation obtained by the first login, not the refusal of the second.
  EXPECT_EQ(tokens->Recus[0]->GetStatutDemande(), TypeStatutConnexion::DemandeConsult);
  // A login again leaves the manager in use.
  Manager->SeDeloguer();
  EXPECT_EQ(gestionnaire->Delogues, 1);
  EXPECT_EQ(tokens->Delogues, 0);
}

TEST_F(ManagerGestionnairesLoginClient, TheServiceLoginGoesToTheMainServerOrRaises) {
  // No interlocutor of role 8 is published in this process.
  int appels = 0;
  const auto manager = CreerReference<TManagerGestionnairesLoginClient>(
      [&](IInterlocuteur&, StringView, const TypeLoginOffusque&, const TypeMotDePasseOffusque&) {
        ++appels;
      });
  EXPECT_EQ(MessageDe([&] {
              manager->MemoriserInfosLoginService(u"{ID}", TypeLoginOffusque::Create(u"l"),
                                                  TypeMotDePasseOffusque::Create(u"e"));
            }),
            u"Interlocuteur non trouvé.");
  // The exception must come before the callback is reached.
  EXPECT_EQ(appels, 0);
}
