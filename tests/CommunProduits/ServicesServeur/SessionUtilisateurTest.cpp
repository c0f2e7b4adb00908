/*
 * Exercises a single user session outside any registry: its reconnection token, validity, flags,
 * extensions, session stack, fillers and revalidation. Each test gets its sessions from Creer,
 * which gives them the same identifier and a new identity object, and varies only the token and
 * the fillers. A recording tracer, installed for the whole class during each test, keeps the
 * session's calls as text, so tests can check events that leave no other sign. The counters of the
 * extension, the fillers and the identity supply the rest of the evidence.
 */
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CommunProduits/ServicesServeur/InformationsSessionApplicative.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/Support.h"

namespace {

// Its first eight digits, 11111111, are what the tracer's lines show for the sessions made here.
constexpr TGUID kIdSession{"{11111111-0000-0000-0000-000000000001}"};
constexpr TGUID kJeton{"{22222222-0000-0000-0000-000000000002}"};
constexpr TGUID kGuidA{"{AAAAAAAA-0000-0000-0000-00000000000A}"};

// An extension that hears database loads and notifications.
class TExtensionEcoute final : public TImplemente<TObjetInterfacable, IDroitAbonneChargementBase,
                                                  IExtensionSessionNotifiable> {
 public:
  KZ_CLASSE(TExtensionEcoute, TObjetInterfacable)
  TExtensionEcoute() : TImplemente(true) {}
  void SurChargementBase() override { ++Chargements; }
  void Notifier() override { ++Notifications; }
  int Chargements = 0;
  int Notifications = 0;
};

class SessionUtilisateurTest : public TEnvironnementApplication {
 protected:
  // The tracer is set on the class, not on one session. The constructor body runs after FTraceur
  // is initialised, and the destructor puts back null so that no tracer from a finished test stays
  // installed.
  SessionUtilisateurTest() { TSessionUtilisateur::DefinirTraceur(FTraceur); }
  ~SessionUtilisateurTest() override { TSessionUtilisateur::DefinirTraceur(nullptr); }

  IPtr<ISessionUtilisateur> Creer(
      const TGUID& AJeton, std::vector<IPtr<IRemplisseurSessionUtilisateur>> ARemplisseurs = {}) {
    // The 9 is read back through GetValeurAssociee, and the last argument is the starting flags,
    // 0b1.
    return CreerReference<ISessionUtilisateur, TSessionUtilisateur>(
        gsClientExecutable, kIdSession, AJeton, std::vector<IPtr<IInterface>>{}, TGUID(),
        CreerPossede<TQuiEssai>(5u, uint8_t{7}), CreerDescripteurSession(1, 2, 3, 5, 4),
        std::move(ARemplisseurs), 9, uint8_t{1});
  }

  IPtr<TTraceurEnregistreur> FTraceur = CreerReference<TTraceurEnregistreur>();
};

TEST_F(SessionUtilisateurTest, UnJetonNulEstTireUnJetonDonneEstGarde) {
  const IPtr<ISessionUtilisateur> tiree = Creer(TGUID());
  EXPECT_FALSE(tiree->GetJetonReconnexion().EstVide());
  // Two null tokens must give two different draws, otherwise the sessions would share a
  // reconnection token.
  EXPECT_NE(Creer(TGUID())->GetJetonReconnexion(), tiree->GetJetonReconnexion());
  EXPECT_EQ(Creer(kJeton)->GetJetonReconnexion(), kJeton);
}

TEST_F(SessionUtilisateurTest, UneSessionInvalideeRepondAuxSeulesOperationsNonVerifiees) {
  const IPtr<ISessionUtilisateur> session = Creer(kJeton);
  // Read before invalidating so that the bound can be tested exactly. The comparison is strict: a
  // session invalidated at t is not invalidated before t, but is before t + 1.
  const int64_t t = FHorloge.Tick();
  session->Invalider();
  EXPECT_EQ(session->GetIdSession(), kIdSession);
  EXPECT_EQ(session->GetJetonReconnexion(), kJeton);
  EXPECT_FALSE(session->EstValide());
  EXPECT_FALSE(session->EstInvalideeAvant(t));
  EXPECT_TRUE(session->EstInvalideeAvant(t + 1));
  // Empties the lines traced so far, so that front() is the trace of the first refused access,
  // GetGenre.
  FTraceur->Lignes.clear();
  IPtr<IInterface> extension;
  EXPECT_RAISES_MESSAGE(session->GetGenre(), Exception, u"Session invalide");
  EXPECT_RAISES_MESSAGE(session->GetQui(), Exception, u"Session invalide");
  EXPECT_RAISES_MESSAGE(session->GetExtensions(), Exception, u"Session invalide");
  EXPECT_RAISES_MESSAGE(session->TryGetExtension(kGuidA, extension), Exception,
                        u"Session invalide");
  EXPECT_EQ(FTraceur->Lignes.front(), u"AccesInvalide 11111111");
}

TEST_F(SessionUtilisateurTest, SeuleUneSessionInvalideeEstInvalideeAvant) {
  const IPtr<ISessionUtilisateur> session = Creer(kJeton);
  // Even the largest possible bound gives false, so a session that was never invalidated cannot
  // pass for a very old one.
  EXPECT_FALSE(session->EstInvalideeAvant(INT64_MAX));
  // Marking is a state of its own: EstValide turns false, yet no invalidation time exists and
  // checked operations still answer.
  session->Marquer();
  EXPECT_FALSE(session->EstValide());
  EXPECT_FALSE(session->EstInvalideeAvant(INT64_MAX));
  EXPECT_EQ(session->GetValeurAssociee(), 9);  // a marked session passes the check
}

TEST_F(SessionUtilisateurTest, UnDrapeauAuDelaDe7EstIgnore) {
  const IPtr<ISessionUtilisateur> session = Creer(kJeton);
  // Flags are bit numbers from 0 to 7. Adding 8 leaves 0b1 unchanged, while adding 7 sets the top
  // bit and gives 0b10000001.
  session->AjouterDrapeau(8);
  EXPECT_EQ(session->GetDrapeaux(), 0b1);
  session->AjouterDrapeau(7);
  EXPECT_EQ(session->GetDrapeaux(), 0b10000001);
}

TEST_F(SessionUtilisateurTest, LExtensionTemporairePrimeEtLaPileEstLifo) {
  const IPtr<ISessionUtilisateur> session = Creer(kJeton);
  const IPtr<TExtensionEcoute> persistante = CreerReference<TExtensionEcoute>();
  const IPtr<TExtensionEcoute> temporaire = CreerReference<TExtensionEcoute>();
  // Both extensions go under the same identifier, one in each dictionary, so the lookup below has
  // to choose between them.
  session->AjouterExtension(IExtensionSessionNotifiable::IID,
                            IPtr<IInterface>(persistante->CommeInterface()));
  session->AjouterExtensionTemporaire(IExtensionSessionNotifiable::IID,
                                      IPtr<IInterface>(temporaire->CommeInterface()));
  IPtr<IInterface> trouvee;
  ASSERT_TRUE(session->TryGetExtension(IExtensionSessionNotifiable::IID, trouvee));
  // The expected pointer is taken through the IExtensionSessionNotifiable base, because an object
  // with several interface bases can have a different address for each.
  EXPECT_EQ(trouvee.get(),
            CommeIInterface(static_cast<IExtensionSessionNotifiable*>(temporaire.get())));
  session->NotifierExtensions();
  // Precedence applies to lookup only: two notifications are expected in all, although the
  // temporary extension hides the other one.
  EXPECT_EQ(persistante->Notifications + temporaire->Notifications, 2);
  // Removal goes by object and not by identifier, so the persistent extension under the same
  // identifier is still known afterwards.
  session->SupprimerExtensionTemporaire(temporaire->CommeInterface());
  EXPECT_TRUE(session->ConnaitExtension(IExtensionSessionNotifiable::IID));
  EXPECT_TRUE(session->GetExtensionsTemporaires().EstVide());

  // Popping an empty stack gives null and does not throw, here before any push and again below
  // once both sessions are out.
  EXPECT_EQ(session->DepilerSession(), nullptr);
  const IPtr<ISessionUtilisateur> a = Creer(kJeton);
  const IPtr<ISessionUtilisateur> b = Creer(kJeton);
  session->EmpilerSession(a);
  session->EmpilerSession(b);
  EXPECT_EQ(session->NombreSessionsEmpilees(), 2);
  EXPECT_EQ(session->DepilerSession(), b);
  EXPECT_EQ(session->DepilerSession(), a);
  EXPECT_EQ(session->DepilerSession(), nullptr);
  EXPECT_EQ(session->NombreSessionsEmpilees(), 0);
}

TEST_F(SessionUtilisateurTest, LesRemplisseursNonConcernesSontOubliesLesAutresRelances) {
  const auto nonConcerne = CreerReference<TRemplisseurEssai>(false, true);
  const auto pret = CreerReference<TRemplisseurEssai>(true, true);
  const auto enAttente = CreerReference<TRemplisseurEssai>(true, false);
  // The fillers take three paths at creation: the first declines and is dropped, the second fills
  // at once, the third accepts but is kept waiting because it is not ready.
  const IPtr<ISessionUtilisateur> session = Creer(kJeton, {nonConcerne, pret, enAttente});
  EXPECT_EQ(pret->Remplissages, 1);
  EXPECT_EQ(enAttente->Remplissages, 0);
  EXPECT_EQ(FTraceur->Lignes.back(), u"Remplissage 1");

  session->RelancerRemplisseurs();  // still not ready
  EXPECT_EQ(FTraceur->Lignes.back(), u"Relance 1");
  enAttente->Pret = true;
  // Turning the declined filler willing must change nothing: it was asked once at creation, and
  // Questions stays at 1.
  nonConcerne->Concerne = true;
  session->RelancerRemplisseurs();
  // The second call shows that a filler which has run is not run again: Remplissages stays at 1
  // and the trace falls to 0.
  session->RelancerRemplisseurs();
  EXPECT_EQ(enAttente->Remplissages, 1);
  EXPECT_EQ(FTraceur->Lignes.back(), u"Relance 0");
  EXPECT_EQ(nonConcerne->Questions, 1);
  EXPECT_EQ(nonConcerne->Remplissages, 0);
  EXPECT_EQ(pret->Remplissages, 1);
}

TEST_F(SessionUtilisateurTest, RevaliderVideLesDictionnairesGardeLesAbonnesEtRemplitDeNouveau) {
  const auto pret = CreerReference<TRemplisseurEssai>(true, true);
  const IPtr<ISessionUtilisateur> session = Creer(kJeton, {pret});
  const IPtr<TExtensionEcoute> abonne = CreerReference<TExtensionEcoute>();
  session->AjouterExtension(IDroitAbonneChargementBase::IID,
                            IPtr<IInterface>(abonne->CommeInterface()));
  // The same object now sits in both dictionaries under two identifiers, neither of them that of
  // IExtensionSessionNotifiable, and is still notified once through each.
  session->AjouterExtensionTemporaire(kGuidA, IPtr<IInterface>(abonne->CommeInterface()));
  session->Invalider();
  EXPECT_EQ(abonne->Notifications, 2);  // once per dictionary

  const TGUID nouveau = NouveauGuid();
  // Revalidation replaces the token, the interlocutor and the descriptor together; the session
  // identifier is not among the arguments.
  session->Revalider(nouveau, kGuidA, CreerDescripteurSession(8, 0, 0, 6, 0));
  EXPECT_TRUE(session->EstValide());
  EXPECT_EQ(session->GetJetonReconnexion(), nouveau);
  EXPECT_EQ(session->GetIdInterlocuteur(), kGuidA);
  EXPECT_EQ(session->GetDescripteur(), CreerDescripteurSession(8, 0, 0, 6, 0));
  EXPECT_TRUE(session->GetExtensions().EstVide());
  EXPECT_TRUE(session->GetExtensionsTemporaires().EstVide());
  // Once at creation and once at revalidation. Unlike RelancerRemplisseurs, Revalider also runs
  // the fillers that have already done their work.
  EXPECT_EQ(pret->Remplissages, 2);
  EXPECT_EQ(static_cast<TQuiEssai*>(session->GetQui())->Reinitialisations, 2);
  // This call is what tells the subscriber of a load. Its extension entry is gone by now, so the
  // session must hold subscribers apart from the dictionaries.
  session->RelancerRemplisseurs();
  EXPECT_EQ(abonne->Chargements, 1);  // kept though no longer an extension
  EXPECT_NE(std::find(FTraceur->Lignes.begin(), FTraceur->Lignes.end(), u"Revalidation nouveau"),
            FTraceur->Lignes.end());
}

TEST_F(SessionUtilisateurTest, GetInformationsDeLExtensionDuGenreEtDestructionTracee) {
  {
    const IPtr<ISessionUtilisateur> session = Creer(kJeton);
    TGUID guid;
    IPtr<IInterface> informations;
    // The information comes from the extension that matches the session's kind,
    // gsClientExecutable; while that extension is absent the call throws and does not return
    // false.
    EXPECT_THROW(session->GetInformations(guid, informations),
                 EExtensionNonSupportee_GraveNePasIgnorer);
    session->AjouterExtension(
        IInformationsSessionClientExecutable::IID,
        CreerReference<IInformationsSessionClientExecutable, TInformationsSessionClientExecutable>(
            TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Client, TypeVersion{2026, 1},
            ML_ModeEnseignant, u"poste", false, TGUID()));
    EXPECT_TRUE(session->GetInformations(guid, informations));
    EXPECT_EQ(guid, IInformationsSessionClientExecutable::IID);
  }
  // The inner block has released the only reference, so the session is already destroyed here,
  // while the tracer lives on as a fixture member.
  EXPECT_EQ(FTraceur->Lignes.back(), u"Suppression 11111111");
}

}  // namespace
