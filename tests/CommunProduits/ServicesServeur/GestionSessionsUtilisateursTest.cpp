/*
 * Exercises the user session manager through real notifiers and two recording doubles. A test
 * drives FGestion; session events travel through FNotifieur to FAbonne, while watch requests land
 * in FDeconnexions, and both are kept as strings so that order and content can be compared in one
 * assertion. The fixture starts with zero retention, under which a closed session vanishes at
 * once, so tests about frozen sessions call Creer(kRetention) first. Evenements() empties the log
 * as it reads it, so a bare call to it discards the setup events before the step under test. Time
 * passes by advancing FHorloge.
 */
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"

#include <gtest/gtest.h>

#include <climits>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"

namespace {

// The logs show just the first eight hex digits, so ids meant to be told apart must differ there:
// kIdA gives "AAAAAAAA", and the empty id of the application session gives "00000000".
String Court(const TGUID& AId) { return TTraceurEnregistreur::Court(AId); }

// Each session event as "Event id[ level]".
class TAbonneSessionsEnregistreur final : public TImplemente<TObjetInterfacable, INotifSession> {
 public:
  KZ_CLASSE(TAbonneSessionsEnregistreur, TObjetInterfacable)
  TAbonneSessionsEnregistreur() : TImplemente(true) {}

  void NouvelleSession(const IPtr<ISessionUtilisateur>& ASession) override {
    Evenements.push_back(u"Nouvelle " + Court(ASession->GetIdSession()));
  }
  // ASession may be null here, unlike in the other three events: stopping the manager reports
  // "Courante nil 0" when no session is current any more.
  void ChangementSessionCourante(const IPtr<ISessionUtilisateur>& ASession,
                                 int32_t ANiveau) override {
    Evenements.push_back(
        Format(u"Courante %s %d", {ASession ? Court(ASession->GetIdSession()) : u"nil", ANiveau}));
  }
  void FermetureSession(const IPtr<ISessionUtilisateur>& ASession) override {
    Evenements.push_back(u"Fermeture " + Court(ASession->GetIdSession()));
  }
  void SuppressionSession(const IPtr<ISessionUtilisateur>& ASession) override {
    Evenements.push_back(u"Suppression " + Court(ASession->GetIdSession()));
  }

  std::vector<String> Evenements;
};

// Stands in for the disconnection watcher. It watches nothing: it logs each start and stop with
// the shortened source id and the context text exactly as the manager worded it, which lets a test
// pin those reasons.
class TGestionDeconnexionsEnregistreur final
    : public TImplemente<TObjetInterfacable, IGestionDeconnexions> {
 public:
  KZ_CLASSE(TGestionDeconnexionsEnregistreur, TObjetInterfacable)
  TGestionDeconnexionsEnregistreur() : TImplemente(true) {}

  void DemarrerSurveillance(const TGUID& AIdSource, const IPtr<IInterlocuteur>&,
                            StringView AContexte) override {
    Demandes.push_back(u"Demarrer " + Court(AIdSource) + u" " + String(AContexte));
  }
  // The second id is left out of the log, so a test can't tell from it which one was passed.
  void ArreterSurveillance(const TGUID& AIdSource, const TGUID&, StringView AContexte) override {
    Demandes.push_back(u"Arreter " + Court(AIdSource) + u" " + String(AContexte));
  }
  IPtr<IInvocateurMultipleInterface> GetAbonnesDeconnexions() override { return Abonnes; }
  void Finaliser() override {}

  std::vector<String> Demandes;
  // A real invoker, kept for the life of the double. The manager subscribes to it through
  // GetAbonnesDeconnexions, so a test can raise a disconnection by calling IAbonneDeconnexions on
  // it.
  const IPtr<IInvocateurMultipleInterface> Abonnes =
      InstancierInvocateurMultiple(EntreeServiceInvocable<IAbonneDeconnexions>(), geiPoursuivre);
};

// The first eight digits differ from one id to the next because that is all Court keeps in the
// logs.
constexpr TGUID kIdA{"{AAAAAAAA-0000-0000-0000-000000000001}"};
constexpr TGUID kIdB{"{BBBBBBBB-0000-0000-0000-000000000002}"};
constexpr TGUID kJetonA{"{A0A0A0A0-0000-0000-0000-00000000000A}"};
constexpr TGUID kInterlocuteur{"{CCCCCCCC-0000-0000-0000-00000000000C}"};
// In the unit of FHorloge.Avancer: a frozen session is still found after 59999 and gone at 60000.
constexpr int64_t kRetention = 60000;

class GestionSessionsUtilisateursTest : public TEnvironnementApplication {
 protected:
  // The recorders have initialisers at their declaration, so they already exist when this body
  // runs and Creer can subscribe FAbonne and hand over FDeconnexions.
  GestionSessionsUtilisateursTest() { Creer(0); }
  ~GestionSessionsUtilisateursTest() override { FInterlocuteur->Fermer(); }

  // Replaces the notifiers and the manager but keeps both recorders, so a test that wants
  // retention calls this before opening anything: sessions opened earlier belong to the previous
  // manager. FAbonne is subscribed before the manager is built, so no event can slip by
  // unrecorded.
  void Creer(int64_t ARetention) {
    FNotifieur = CreerReference<INotifieurChangementSession, TNotifieurChangementSession>();
    FNotifieurEvent =
        CreerReference<INotifieurEventImpactantSession, TNotifieurEventImpactantSession>();
    FNotifieur->GetInvocateur()->Ajouter(IPtr<IInterface>(FAbonne->CommeInterface()));
    FGestion = CreerGestionSessionsEssai(FNotifieur, FNotifieurEvent, ARetention, FDeconnexions);
  }

  // Opens an executable client on the fixture's one interlocutor, with defaults for whatever a
  // test doesn't care about. The default AIdent of 5 is a user that can be found; 1000 is not,
  // which the error test relies on.
  IPtr<ISessionUtilisateur> OuvrirClient(
      const TGUID& AId, const TGUID& AJeton, StringView ANomPoste = u"poste",
      TypeGenreApplicationVesk AGenre = TypeGenreApplicationVesk::GAI_Client, bool ALocale = false,
      uint32_t AIdent = 5) {
    return FGestion->OuvrirSessionClientExecutable(
        TypeProduitMorvane::PKW_QOV, AGenre, TypeVersion{2026, 1}, ANomPoste, false, TGUID(),
        ALocale, AId, AJeton, kInterlocuteur, FInterlocuteurI, 1, 0, 0, AIdent, 0,
        ML_ModeEnseignant, false, 0);
  }
  // ACodeListage decides whether the session shows up in GetAffichageSessions: the tests see 4
  // listed and 3 left out.
  IPtr<ISessionUtilisateur> OuvrirHttp(const TGUID& AId, uint8_t ACodeListage) {
    return FGestion->OuvrirSessionClientHttp(AId, kInterlocuteur, FInterlocuteurI, 1, 0, 0, 5,
                                             ACodeListage, false, u"espace");
  }
  // Goes through the notifier and not straight to FGestion, so the tests using it also prove that
  // the manager is subscribed there.
  IPtr<INotifImpactSessionsUtilisateur> Impact() {
    return FNotifieurEvent->GetInvocateur()->GetInvocateurDe<INotifImpactSessionsUtilisateur>();
  }
  // Hands over the log and leaves it empty, so two calls in a row never return the same event
  // twice.
  std::vector<String> Evenements() { return std::exchange(FAbonne->Evenements, {}); }

  IPtr<TAbonneSessionsEnregistreur> FAbonne = CreerReference<TAbonneSessionsEnregistreur>();
  IPtr<TGestionDeconnexionsEnregistreur> FDeconnexions =
      CreerReference<TGestionDeconnexionsEnregistreur>();
  IPtr<TInterlocuteur> FInterlocuteur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
  // The same object as FInterlocuteur, seen through its interface. It must stay declared after it,
  // since members are initialised in declaration order.
  IPtr<IInterlocuteur> FInterlocuteurI{FInterlocuteur};
  IPtr<INotifieurChangementSession> FNotifieur;
  IPtr<INotifieurEventImpactantSession> FNotifieurEvent;
  IPtr<IGestionSessionsUtilisateurs> FGestion;
};

// Pins the two values derived from one token: the form the client holds and the key under which a
// frozen session is filed. They differ, so one can't be used in place of the other, and a change
// to either derivation fails here.
TEST(HachageJeton, JetonClientEtCleDeGel) {
  constexpr TGUID jeton{"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"};
  EXPECT_EQ(JetonClient(jeton),
            OctetsHexa("F3CEB459095AA9EB65A4507C2CFB74BB855AD32CD0ABAD004CB89A765DA04608"));
  const TypeHachageJeton cle = HachageJeton(jeton);
  EXPECT_EQ(TBytes(cle.begin(), cle.end()),
            OctetsHexa("C5FCAF60474044DD5332DF09BC0A14BE39DD9AF12A6028AD9B60850AAE7B398D"));
}

TEST_F(GestionSessionsUtilisateursTest, LaSessionApplicativeEstCouranteAuNiveau0) {
  FGestion->OuvrirSessionApplicative();
  EXPECT_EQ(Evenements(), (std::vector<String>{u"Nouvelle 00000000", u"Courante 00000000 0"}));
  const IPtr<ISessionUtilisateur> courante =
      FGestion->GetAccesseurSessionCourante()->GetSessionCourante();
  EXPECT_EQ(courante->GetGenre(), gsApplicative);
  EXPECT_EQ(courante->GetDrapeaux(), 0b1);
  IPtr<IInformationsSessionApplicative> info;
  ASSERT_TRUE(courante->GetExtensions().TryGet(info));
  EXPECT_EQ(info->GetGenreApplication(), TypeGenreApplicationVesk::GAI_Vevezo);
  // The application session has the empty id. That is why asking GetSession for the empty id is
  // refused with an exception instead of handing that session out.
  EXPECT_TRUE(FGestion->GetIdSessionCourante().EstVide());
  EXPECT_RAISES_MESSAGE(FGestion->GetSession(TGUID()), Exception,
                        u"Erreur interne ! Session applicative usurpée ?");
}

TEST_F(GestionSessionsUtilisateursTest, ErreursDOuvertureEtDActivation) {
  // User 1000 can't be found, and the failure must leave no trace: no registered session, no event
  // and no watch started. The three checks after it cover one of these each.
  EXPECT_RAISES_MESSAGE(
      OuvrirClient(kIdA, kJetonA, u"poste", TypeGenreApplicationVesk::GAI_Client, false, 1000),
      Exception, u"Aucun Qui trouvé pour cette session !");
  EXPECT_TRUE(FGestion->GetSessions({gsClientExecutable}).empty());
  EXPECT_TRUE(Evenements().empty());
  EXPECT_TRUE(FDeconnexions->Demandes.empty());

  // The second argument picks what an unknown id does: true raises, false returns null.
  EXPECT_RAISES_MESSAGE(FGestion->ActiverSession(kIdB, true), Exception,
                        u"Erreur. Session utilisateur " + kIdB.Texte() + u" invalide");
  EXPECT_EQ(FGestion->ActiverSession(kIdB, false), nullptr);

  // While the current session is forbidden even reading its id raises; allowing it again brings
  // back the same empty id as before.
  FGestion->InterdireSessionCourante();
  EXPECT_RAISES_MESSAGE(FGestion->GetIdSessionCourante(), Exception,
                        u"Impossible d'utiliser cette session");
  FGestion->AutoriserSessionCourante();
  EXPECT_TRUE(FGestion->GetIdSessionCourante().EstVide());
}

TEST_F(GestionSessionsUtilisateursTest, LocalhostSeulementPourLeNomExactDuServeur) {
  const String serveur = NomCompletMachine();
  String autreCasse = serveur;
  // Upper-cases ASCII letters by hand, 'a' (97) becoming 'A' (65). A host name with no lower-case
  // letter comes out unchanged, which the last case below allows for by expecting "localhost"
  // then.
  for (char16_t& c : autreCasse)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  struct TCas {
    String Nom;
    String Attendu;
  };
  for (const TCas& cas : {TCas{serveur, u"localhost"}, TCas{u"autre", u"autre"},
                          TCas{autreCasse, autreCasse == serveur ? u"localhost" : autreCasse}}) {
    // Fresh ids and tokens for each case keep the sessions independent: a repeated id would close
    // the earlier session.
    const IPtr<ISessionUtilisateur> session = OuvrirClient(NouveauGuid(), NouveauGuid(), cas.Nom);
    IPtr<IInformationsSessionClientExecutable> info;
    ASSERT_TRUE(session->GetExtensions().TryGet(info));
    EXPECT_EQ(info->GetNomPoste(), cas.Attendu);
  }
}

TEST_F(GestionSessionsUtilisateursTest, UnIdSessionDejaOuvertFermeDefinitivementLAncienne) {
  // Retention is needed for the last check to mean something: with zero retention the old session
  // could not be found frozen in any case.
  Creer(kRetention);
  const IPtr<ISessionUtilisateur> ancienne = OuvrirClient(kIdA, kJetonA);
  Evenements();
  // Same id but a new token, so this is a replacement and not the return of a known client. The
  // new session is announced before the old one is closed, and both events carry the same id.
  const IPtr<ISessionUtilisateur> nouvelle = OuvrirClient(kIdA, NouveauGuid());
  EXPECT_EQ(Evenements(), (std::vector<String>{u"Nouvelle AAAAAAAA", u"Fermeture AAAAAAAA"}));
  EXPECT_FALSE(ancienne->EstValide());
  EXPECT_EQ(FGestion->GetSession(kIdA), nouvelle);
  // Closed definitively: not frozen.
  EXPECT_EQ(FGestion->GetSessionGeleeParJeton(Offusquer(JetonClient(kJetonA))), nullptr);
}

TEST_F(GestionSessionsUtilisateursTest, FermerLaSessionCouranteAttendLaProchaine) {
  FGestion->OuvrirSessionApplicative();
  const IPtr<ISessionUtilisateur> session = OuvrirClient(kIdA, kJetonA);
  FGestion->ActiverSession(kIdA, true);
  Evenements();
  // The session is current, so closing it is put off: no event, and it stays valid for whoever is
  // using it. The closure happens when another session takes its place below, and its event comes
  // before the one announcing the new current session.
  FGestion->FermerSessionClient(kIdA, FInterlocuteurI);
  EXPECT_TRUE(Evenements().empty());
  EXPECT_TRUE(session->EstValide());
  FGestion->RestaurerSessionCourante({TGUID(), 0});
  EXPECT_EQ(Evenements(), (std::vector<String>{u"Fermeture AAAAAAAA", u"Courante 00000000 0"}));
  EXPECT_FALSE(session->EstValide());
  EXPECT_EQ(FGestion->GetSession(kIdA), nullptr);
}

TEST_F(GestionSessionsUtilisateursTest, UneSessionGeleeEstTrouveeJusquALaRetentionPuisPurgee) {
  Creer(kRetention);
  OuvrirClient(kIdA, kJetonA);
  const TBytes jetonClient = Offusquer(JetonClient(kJetonA));
  EXPECT_EQ(FGestion->FermerSessionsInterlocuteur(kInterlocuteur, FInterlocuteurI, {}, false),
            std::vector<TypeIdSession>{kIdA});
  // The second argument says whether frozen sessions count, so the pair of checks shows that the
  // session is frozen and not gone.
  EXPECT_FALSE(FGestion->SessionExiste(kIdA, false));
  EXPECT_TRUE(FGestion->SessionExiste(kIdA, true));
  Evenements();

  // Checks both sides of the limit. At 59999 the session is found and nothing is emitted; one unit
  // later it is no longer found and its removal has been announced.
  FHorloge.Avancer(kRetention - 1);
  EXPECT_NE(FGestion->GetSessionGeleeParJeton(jetonClient), nullptr);
  EXPECT_EQ(FGestion->GetSessionGeleeParJeton({1, 2, 3}), nullptr);  // damaged: no error
  EXPECT_TRUE(Evenements().empty());
  FHorloge.Avancer(1);
  EXPECT_EQ(FGestion->GetSessionGeleeParJeton(jetonClient), nullptr);
  EXPECT_EQ(Evenements(), std::vector<String>{u"Suppression AAAAAAAA"});
}

// Uses the fixture's zero retention: the closed session is missing even when frozen ones count,
// and thawing by its token gives null without raising.
TEST_F(GestionSessionsUtilisateursTest, SansRetentionUneSessionFermeeDisparaitAussitot) {
  OuvrirClient(kIdA, kJetonA);
  FGestion->FermerSessionsInterlocuteur(kInterlocuteur, FInterlocuteurI, {}, false);
  EXPECT_FALSE(FGestion->SessionExiste(kIdA, true));
  EXPECT_EQ(FGestion->DegelerSession(kJetonA, kInterlocuteur, FInterlocuteurI, kJetonA, {}),
            nullptr);
}

TEST_F(GestionSessionsUtilisateursTest, UnClientRevenuRetrouveSaSessionSansNotification) {
  Creer(kRetention);
  const IPtr<ISessionUtilisateur> session = OuvrirClient(kIdA, kJetonA, u"premier");
  FGestion->FermerSessionsInterlocuteur(kInterlocuteur, FInterlocuteurI, {}, false);
  Evenements();
  // The token decides, not the id. The client asks for kIdB and "second" but gets back the very
  // object frozen earlier, with kIdA and "premier"; what it asked for is dropped and kIdB is never
  // registered. No event is emitted, so subscribers don't learn of the return.
  const IPtr<ISessionUtilisateur> revecue = OuvrirClient(kIdB, kJetonA, u"second");
  EXPECT_EQ(revecue, session);
  EXPECT_TRUE(Evenements().empty());
  EXPECT_EQ(revecue->GetIdSession(), kIdA);
  EXPECT_EQ(revecue->GetJetonReconnexion(), kJetonA);
  IPtr<IInformationsSessionClientExecutable> info;
  ASSERT_TRUE(revecue->GetExtensions().TryGet(info));
  EXPECT_EQ(info->GetNomPoste(), u"premier");
  EXPECT_EQ(FGestion->GetSession(kIdA), session);
  EXPECT_FALSE(FGestion->SessionExiste(kIdB, true));
}

TEST_F(GestionSessionsUtilisateursTest, LeGestionnaireSurveilleEtNeSurveillePlusAvecSesRaisons) {
  Creer(kRetention);
  OuvrirClient(kIdA, kJetonA);
  // kIdB serves here as the id of a second interlocutor, not of a session.
  FGestion->PartagerJeton(kInterlocuteur, kIdB, FInterlocuteurI, kIdA);
  FGestion->PartagerJeton(kInterlocuteur, kIdB, FInterlocuteurI, kIdA);  // no longer the old one
  FGestion->FermerSessionsInterlocuteur(kIdB, FInterlocuteurI, {}, false);
  OuvrirClient(kIdA, kJetonA);
  const String a = kIdA.Texte();
  // Five calls give four entries, because the repeated share asks for nothing new. The last
  // opening reuses the token of the session just frozen, so its reason is the thaw and not a
  // creation.
  EXPECT_EQ(FDeconnexions->Demandes,
            (std::vector<String>{
                u"Demarrer CCCCCCCC pour TGestionSessionsUtilisateurs (suite à une création de "
                u"la session " +
                    a + u")",
                u"Demarrer BBBBBBBB pour TGestionSessionsUtilisateurs (suite au partage du jeton " +
                    a + u")",
                u"Arreter BBBBBBBB pour TGestionSessionsUtilisateurs suite à la fermeture de la "
                u"session " +
                    a,
                u"Demarrer CCCCCCCC Dégel de la session"}));
}

TEST_F(GestionSessionsUtilisateursTest, UneDeconnexionFermeLesSessionsDeLInterlocuteur) {
  OuvrirClient(kIdA, kJetonA);
  OuvrirHttp(kIdB, 4);
  // Plays the watcher reporting that the interlocutor has gone. The manager must close both kinds
  // of session tied to it, executable and HTTP.
  FDeconnexions->Abonnes->GetInvocateurDe<IAbonneDeconnexions>()
      ->SurSuppressionIdentifiantImageClient(kInterlocuteur, FInterlocuteurI);
  EXPECT_TRUE(FGestion->GetSessions({gsClientExecutable, gsClientHttp}).empty());
}

TEST_F(GestionSessionsUtilisateursTest, SectionsDImpersonnalisation) {
  FGestion->OuvrirSessionApplicative();
  const IPtr<ISessionUtilisateur> locale =
      OuvrirClient(kIdA, kJetonA, u"poste", TypeGenreApplicationVesk::GAI_Client, true);
  FGestion->ActiverSession(kIdA, true);
  Evenements();

  TypeContexteImpersonnalisation contexte;
  // Entering stores in contexte the level to come back to, here 0, and pushes the client, so the
  // saved level becomes 1.
  Impact()->EntrerSectionImpersonnalisationEnTantQueApp(contexte);
  EXPECT_EQ(contexte.NiveauImpersonnalisation, 0);
  EXPECT_EQ(FGestion->GetSauvegardeSessionCourante().Niveau, 1);  // the client, pushed
  // INT32_MAX marks a section that changed nothing. Leaving with it has no effect, so the log
  // below holds just the event from entering; leaving with the real context then brings the client
  // back.
  TypeContexteImpersonnalisation rien{INT32_MAX};
  Impact()->SortirSectionImpersonnalisation(rien);
  EXPECT_EQ(Evenements(), std::vector<String>{u"Courante 00000000 -1"});
  Impact()->SortirSectionImpersonnalisation(contexte);
  EXPECT_EQ(Evenements(), std::vector<String>{u"Courante AAAAAAAA 0"});

  // Already the current session: nothing changes.
  Impact()->EntrerSectionImpersonnalisationEnTantQueClientLocale(contexte, false);
  EXPECT_EQ(contexte.NiveauImpersonnalisation, INT32_MAX);
  EXPECT_TRUE(Evenements().empty());
  // Makes the application session current again, so that entering as the local client is now a
  // real change. No id is given: the manager finds the session opened with ALocale set.
  FGestion->RestaurerSessionCourante({TGUID(), 0});
  Impact()->EntrerSectionImpersonnalisationEnTantQueClientLocale(contexte, false);
  EXPECT_EQ(contexte.NiveauImpersonnalisation, 0);
  EXPECT_EQ(FGestion->GetIdSessionCourante(), kIdA);
}

TEST_F(GestionSessionsUtilisateursTest, LeDecompteIgnoreHttpEtSessionLocale) {
  using enum TypeGenreApplicationVesk;
  OuvrirClient(NouveauGuid(), NouveauGuid(), u"p", GAI_Client);
  OuvrirClient(NouveauGuid(), NouveauGuid(), u"p", GAI_Client);
  OuvrirClient(NouveauGuid(), NouveauGuid(), u"p", GAI_Vevezo);
  OuvrirClient(NouveauGuid(), NouveauGuid(), u"p", GAI_ServeurDonnees);
  OuvrirClient(NouveauGuid(), NouveauGuid(), u"p", GAI_Client, true);  // local
  OuvrirHttp(NouveauGuid(), 4);
  // Six sessions are open but four are counted: two clients, one Vevezo and one server. The local
  // client and the HTTP session fall outside this count.
  TypeDecompteSessions attendu;
  attendu.NbClientsLourd = 2;
  attendu.NbVevezo = 1;
  attendu.NbServeurs = 1;
  EXPECT_EQ(FGestion->GetDecompteSessions(), attendu);

  // The grouped view does include HTTP, by space name, and its first group counts two heavy
  // clients although three GAI_Client sessions are open, the third being local.
  const auto groupes = FGestion->GetDecompteSurveillanceSessions();
  ASSERT_EQ(groupes.size(), 2u);
  EXPECT_EQ(groupes[0].Produit + u"/" + groupes[0].Espace, u"QOV/Enseignant");
  EXPECT_EQ(groupes[0].Nombre, 2);
  EXPECT_TRUE(groupes[0].ClientLourd);
  EXPECT_EQ(groupes[1].Espace, u"espace");
  EXPECT_FALSE(groupes[1].ClientLourd);

  // Five executable clients were opened, one of them local, and four are listed.
  EXPECT_EQ(FGestion->GetAffichageSessions({FAS_ClientExecutable}).size(), 4u);
  OuvrirHttp(NouveauGuid(), 3);  // not listed
  const auto http = FGestion->GetAffichageSessions({FAS_ClientHttp});
  ASSERT_EQ(http.size(), 1u);
  EXPECT_EQ(http[0].NomEspace, u"espace");
  EXPECT_EQ(http[0].StrIdentite, u"qui5/3");
}

TEST_F(GestionSessionsUtilisateursTest, SessionsDeriveesCopiesEtAccesseurPrive) {
  FGestion->OuvrirSessionApplicative();
  const IPtr<ISessionUtilisateur> client = OuvrirClient(kIdA, kJetonA);
  {
    const auto prive = FGestion->CreerAccesseurSessionApplicativePrivee(4);
    EXPECT_EQ(prive->GetSessionCourante()->GetValeurAssociee(), 4);
    FGestion->InterdireSessionCourante();
    // Makes the derived session current in the private holder and returns the one it replaces,
    // hence the application genre. The derived session takes its genre from the client but has an
    // empty id and a token of its own; 42 becomes its user and 7 its associated value.
    EXPECT_EQ(FGestion->ActiverSessionDerivee(prive, client, 7, 42)->GetGenre(), gsApplicative);
    const IPtr<ISessionUtilisateur> derivee = prive->GetSessionCourante();
    EXPECT_EQ(derivee->GetGenre(), gsClientExecutable);
    EXPECT_TRUE(derivee->GetIdSession().EstVide());
    EXPECT_NE(derivee->GetJetonReconnexion(), kJetonA);
    EXPECT_EQ(derivee->GetDescripteur().IdentUtilisateur, 42u);
    EXPECT_EQ(derivee->GetValeurAssociee(), 7);
  }
  // The private holder went with a derived session current: its parent is allowed again.
  EXPECT_TRUE(FGestion->GetIdSessionCourante().EstVide());

  // The copy carries the client's extensions, as its workstation name shows, yet the count of
  // registered clients stays at one.
  const IPtr<ISessionUtilisateur> copie = FGestion->CopierSession(client);
  IPtr<IInformationsSessionClientExecutable> info;
  ASSERT_TRUE(copie->GetExtensions().TryGet(info));
  EXPECT_EQ(info->GetNomPoste(), u"poste");
  EXPECT_EQ(FGestion->GetSessions({gsClientExecutable}).size(), 1u);  // copies are not registered
}

TEST(NotifieursSession, SansAbonneUnAppelNeFaitRien) {
  const auto notifieur = CreerReference<INotifieurChangementSession, TNotifieurChangementSession>();
  // A null session is harmless because there is nobody to receive it.
  notifieur->GetInvocateur()->GetInvocateurDe<INotifSession>()->FermetureSession(nullptr);
  const auto impact =
      CreerReference<INotifieurEventImpactantSession, TNotifieurEventImpactantSession>();
  // Starts at an arbitrary 5 so that an unwanted write would show: with no subscriber the context
  // must come back as it went in.
  TypeContexteImpersonnalisation contexte{5};
  impact->GetInvocateur()
      ->GetInvocateurDe<INotifImpactSessionsUtilisateur>()
      ->EntrerSectionImpersonnalisationEnTantQueApp(contexte);
  EXPECT_EQ(contexte.NiveauImpersonnalisation, 5);
}

TEST_F(GestionSessionsUtilisateursTest, ArreterFermeTout) {
  Creer(kRetention);
  FGestion->OuvrirSessionApplicative();
  OuvrirClient(kIdA, kJetonA);
  OuvrirClient(kIdB, NouveauGuid());
  // Closed ahead of the stop and its event discarded below, so no BBBBBBBB entry may appear in
  // what Arreter emits.
  FGestion->FermerSessionClient(kIdB, nullptr);
  Evenements();
  FGestion->Arreter();
  // The application session is closed while current, so frozen when no longer, then purged.
  EXPECT_EQ(Evenements(),
            (std::vector<String>{u"Courante 00000000 -1", u"Fermeture 00000000", u"Courante nil 0",
                                 u"Suppression 00000000", u"Fermeture AAAAAAAA"}));
  EXPECT_TRUE(FGestion->GetSessions({gsApplicative, gsClientExecutable}).empty());
  // Frozen sessions count here and retention is 60000, so this proves that stopping leaves no
  // frozen client behind.
  EXPECT_FALSE(FGestion->SessionExiste(kIdA, true));
}

}  // namespace
