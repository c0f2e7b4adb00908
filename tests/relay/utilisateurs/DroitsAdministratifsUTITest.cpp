/*
 * Checks how administrative identities and rights are drawn from the users of the loaded replica.
 * The instantiator turns an ident into an identity, a session carries that identity, and the
 * filler adds the rights to the session's extensions. Identities and rights look the user up
 * through the manager when they are asked, so the tests free or rebuild the pair under living
 * objects and expect the answers to follow. Once the pair is gone they must fall back to zero,
 * empty or false.
 */
#include "relay/utilisateurs/DroitsAdministratifsUTI.h"

#include <gtest/gtest.h>

#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"
#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"
#include "tests/Support/SessionUtilisateurEssai.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"
#include "tests/relay/utilisateurs/GestionBaseUtilisateursEssai.h"

namespace {

// Idents stay the same from one pair to the next, unlike the article numbers kept in Super,
// AdminBase and Ordinaire, which depend on how many users come before.
constexpr uint32_t kIdentSuper = 501;
constexpr uint32_t kIdentAdminBase = 502;
constexpr uint32_t kIdentOrdinaire = 503;

// The relay's manager, its pair loaded with three users: a super-administrator, a potential
// base administrator and an ordinary user.
class DroitsAdministratifsUTI : public TEssaiNetBase {
 protected:
  DroitsAdministratifsUTI() { Reconstruire(); }

  // A new pair holding the three users after AAutres others, loaded and current, as after a
  // reload.
  void Reconstruire(uint32_t AAutres = 1) {
    // Frees the old pair, so a reference from Base() taken before this call must not be used after
    // it.
    Gestion->LibererBase();
    Gestion->CreerBase();
    TBaseXiUTI& base = *Gestion->GetBaseXiUTI();
    // Three names, so AAutres must not exceed 3.
    constexpr const char16_t* kAutres[] = {u"Autre1", u"Autre2", u"Autre3"};
    for (uint32_t i = 0; i < AAutres; ++i) Utilisateur(base, 900 + i, kAutres[i], {});
    Super = Utilisateur(base, kIdentSuper, u"Durand", {FU_SuperAdministrateur});
    AdminBase = Utilisateur(base, kIdentAdminBase, u"Martin", {FU_AdminBasePotentiel});
    Ordinaire = Utilisateur(base, kIdentOrdinaire, u"Petit", {FU_UtilisateurBase});
    // A loading state of 0 would leave the filler inactive.
    base.SetEtatChargement(1);
  }
  static uint32_t Utilisateur(TBaseXiUTI& ABase, uint32_t AIdent, const char16_t* ANom,
                              TypeFonctionsUtilisateur AFonctions) {
    // Returns the article number, not the ident. The login is made from the name, which lets the
    // tests look for u"Durand" in both.
    return AjouterUTI(ABase.Utilisateur, [&](TypeUtilisateur& u) {
      u.Ident = AIdent;
      u.Nom = ANom;
      u.FonctionsUtilisateur = AFonctions;
      AffecterLogin(u.SecretAuthentification, TypeLoginOffusque::Create(ANom));
    });
  }
  // Needs a pair: after LibererBase there is nothing to dereference.
  TBaseXiUTI& Base() { return *Gestion->GetBaseXiUTI(); }
  // Uses a genre and a code that the instantiator accepts. It does not check that the ident
  // exists, and tests rely on this for an unknown user.
  TPossede<TQui> Qui(uint32_t AIdent) {
    return Instanciateur->Instancier(gsClientExecutable, TypeIdSession(), nullptr, 0, AIdent, 0);
  }
  // The session of AIdent, filled.
  IPtr<TSessionUtilisateurEssai> Session(uint32_t AIdent) {
    // Flags 0 keep bit 0 clear, without which the filler would refuse the session.
    auto session = CreerReference<TSessionUtilisateurEssai>(Qui(AIdent), uint8_t{0});
    EXPECT_TRUE(Remplisseur->Accepte(*session));
    Remplisseur->Remplir(*session);
    return session;
  }

  // Handed by reference to the manager, which the instantiator and the filler receive in turn, so
  // the four must keep this order.
  TGestionnaireInvocateursMultiples Evenements{geiAbandonner};
  IPtr<TGestionBaseUtilisateurs> Gestion = CreerGestionBaseUtilisateursEssai(Evenements);
  IPtr<IInstanciateurQui> Instanciateur =
      CreerReference<IInstanciateurQui, TInstanciateurQuiAdministratif>(Gestion);
  IPtr<IRemplisseurSessionUtilisateur> Remplisseur =
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdministratifBaseUTI>(
          Gestion);
  uint32_t Super = 0;
  uint32_t AdminBase = 0;
  uint32_t Ordinaire = 0;
};

TEST_F(DroitsAdministratifsUTI, TheInstantiatorTakesAdministrativeClientsButTheReservedIdents) {
  const TypeIdSession id("{11111111-2222-3333-4444-555555555555}");
  for (TypeGenreSession genre : {gsApplicative, gsClientExecutable, gsClientHttp, gsApi})
    for (uint8_t code : {0, 1})
      for (uint32_t ident :
           {0u, kIdentSuper, kIdentAdministrateurAnonyme, kIdentSuperAdministrateurACreer}) {
        // The casts to int make the code print as a number; a uint8_t would print as a character.
        SCOPED_TRACE(testing::Message()
                     << "genre " << int(genre) << ", code " << int(code) << ", ident " << ident);
        // The expected answer is the rule itself, checked on 4 genres x 2 codes x 4 idents = 32
        // combinations. Code 1 must be refused whatever the rest.
        EXPECT_EQ(Instanciateur->Accepte(genre, id, nullptr, code, ident),
                  (genre == gsClientExecutable || genre == gsClientHttp) && code == 0 &&
                      ident != kIdentAdministrateurAnonyme &&
                      ident != kIdentSuperAdministrateurACreer);
      }
  TPossede<TQui> qui = Qui(kIdentSuper);
  ASSERT_NE(CommeQuiUTI(qui.get()), nullptr);
  EXPECT_EQ(qui->GetIdent(), kIdentSuper);
}

TEST_F(DroitsAdministratifsUTI, TheIdentityAnswersFromTheUserOfItsIdent) {
  TPossede<TQui> super = Qui(kIdentSuper);
  EXPECT_EQ(super->GetNumero(), Super);
  EXPECT_EQ(super->GetCategorie(), 0);
  EXPECT_EQ(super->GetLogin().GetLoginEnClair(), u"Durand");
  EXPECT_NE(super->GetNom(0).find(u"Durand"), String::npos);
  EXPECT_TRUE(super->EstSuperAdministrateur());
  EXPECT_FALSE(Qui(kIdentOrdinaire)->EstSuperAdministrateur());

  // An ident without a user still gives an identity: it answers with number 0 and an empty login,
  // and has no right.
  TPossede<TQui> inconnu = Qui(777);
  EXPECT_EQ(inconnu->GetNumero(), 0u);
  EXPECT_EQ(inconnu->GetLogin().GetLoginEnClair(), u"");
  EXPECT_FALSE(inconnu->EstSuperAdministrateur());

  // super outlives the pair here, so its methods must cope with a manager that has no base.
  Gestion->LibererBase();
  EXPECT_EQ(super->GetNumero(), 0u);
  EXPECT_EQ(super->GetNom(0), u"");
  EXPECT_FALSE(super->EstSuperAdministrateur());
  EXPECT_FALSE(CommeQuiUTI(super.get())->EstAdministrateurServeurUnique());
  EXPECT_EQ(CommeQuiUTI(super.get())->GetIdentifiantCAS(), u"");
}

TEST_F(DroitsAdministratifsUTI, IdentityAndRightsFollowARebuiltPairWithoutAReset) {
  const auto session = Session(kIdentOrdinaire);
  TQui* qui = session->GetQui();
  // Taken before the rebuild and asked after it: a right that kept a pointer or a number from the
  // old pair would fail below.
  const auto droit = session->Extensions.Get<IDroitGestionNotifsApplicatives>(true);
  EXPECT_EQ(qui->GetNumero(), Ordinaire);
  // The new pair holds the same users at other numbers; the old one is freed.
  const uint32_t avant = Ordinaire;
  Reconstruire(3);
  // Two more users now come first, which moves Ordinaire. Were the number unchanged, the checks
  // below would prove nothing, so the test stops.
  ASSERT_NE(Ordinaire, avant);
  EXPECT_EQ(qui->GetNumero(), Ordinaire);
  EXPECT_TRUE(droit->EstUtilisateurConnecte(Ordinaire));
  EXPECT_TRUE(droit->PeutGererNotification({Ordinaire}, 0));
}

TEST_F(DroitsAdministratifsUTI, TheFillerWaitsForALoadedCurrentReplica) {
  EXPECT_TRUE(Remplisseur->EstActif());
  Base().RepliqueNonAJour = true;
  EXPECT_FALSE(Remplisseur->EstActif());
  // Restored so that the loading state of 0 is the sole cause of the next refusal.
  Base().RepliqueNonAJour = false;
  Base().SetEtatChargement(0);
  EXPECT_FALSE(Remplisseur->EstActif());
  Gestion->LibererBase();
  EXPECT_FALSE(Remplisseur->EstActif());
}

TEST_F(DroitsAdministratifsUTI, TheFillerTakesUserIdentitiesWhileFlag0IsClear) {
  // 0x02 is accepted while 0x01 and 0xFF are refused: bit 0 decides alone.
  for (uint8_t drapeaux : {0x00, 0x02, 0x01, 0xFF}) {
    const auto session = CreerReference<TSessionUtilisateurEssai>(Qui(kIdentSuper), drapeaux);
    EXPECT_EQ(Remplisseur->Accepte(*session), (drapeaux & 1) == 0) << int(drapeaux);
  }
  // Same ident but another identity class: the filler goes by the class, not by the number.
  const auto autre = CreerReference<TSessionUtilisateurEssai>(
      CreerPossede<TQuiAdminServeur>(kIdentSuper), uint8_t{0});
  EXPECT_FALSE(Remplisseur->Accepte(*autre));
}

TEST_F(DroitsAdministratifsUTI, OnlyTheSuperAdministratorGetsTheServerAdministrationRight) {
  for (uint32_t ident : {kIdentSuper, kIdentAdminBase, kIdentOrdinaire}) {
    SCOPED_TRACE(ident);
    const auto session = Session(ident);
    // The server right is absent from the other sessions, whereas IDroitsAdministration is present
    // in all three and answers false for the other users.
    EXPECT_EQ(session->Extensions.Connait(IDroitAdministrationServeur::IID), ident == kIdentSuper);
    EXPECT_TRUE(session->Extensions.Connait(IDroitBEE::IID));
    EXPECT_TRUE(session->Extensions.Connait(IDroitGestionNotifsApplicatives::IID));
    const auto administration = session->Extensions.Get<IDroitsAdministration>(true);
    EXPECT_EQ(administration->AdministrationAutorisee(), ident == kIdentSuper);
  }
  // The right is kept without its session, and must still notice that the pair has gone.
  const auto administration = Session(kIdentSuper)->Extensions.Get<IDroitsAdministration>(true);
  Gestion->LibererBase();
  EXPECT_FALSE(administration->AdministrationAutorisee());
}

TEST_F(DroitsAdministratifsUTI, NotificationsAreManagedByBaseAdministratorsOrForOneself) {
  const auto admin =
      Session(kIdentAdminBase)->Extensions.Get<IDroitGestionNotifsApplicatives>(true);
  const auto ordinaire =
      Session(kIdentOrdinaire)->Extensions.Get<IDroitGestionNotifsApplicatives>(true);
  // An ordinary user is granted one row out of four: its own number with Toutes at 0. Its own
  // number with 1 is refused, and so is another user with 0.
  struct TCas {
    uint32_t Cible;
    int64_t Toutes;
    bool Admin;
    bool Ordinaire;
  };
  for (const TCas& cas : {TCas{Ordinaire, 0, true, true}, TCas{Ordinaire, 1, true, false},
                          TCas{AdminBase, 0, true, false}, TCas{0, -1, true, false}}) {
    SCOPED_TRACE(testing::Message() << cas.Cible << " " << cas.Toutes);
    EXPECT_EQ(admin->PeutGererNotification({cas.Cible}, cas.Toutes), cas.Admin);
    EXPECT_EQ(ordinaire->PeutGererNotification({cas.Cible}, cas.Toutes), cas.Ordinaire);
  }
  EXPECT_TRUE(admin->PeutGererToutesNotifications());
  EXPECT_FALSE(ordinaire->PeutGererToutesNotifications());
  // Administering the base does not extend to the server's notifications.
  EXPECT_FALSE(admin->PeutGererNotificationsServeur());
  EXPECT_TRUE(ordinaire->EstUtilisateurConnecte(Ordinaire));
  EXPECT_FALSE(ordinaire->EstUtilisateurConnecte(AdminBase));

  Gestion->LibererBase();
  EXPECT_FALSE(admin->PeutGererNotification({0}, 0));
  EXPECT_FALSE(admin->PeutGererToutesNotifications());
}

TEST_F(DroitsAdministratifsUTI, SingleServerAdministrationIsOnlyAskedInSingleServerMode) {
  TPossede<TQui> qui = Qui(kIdentSuper);
  TQuiUTI& super = *CommeQuiUTI(qui.get());
  // Outside single-server mode the question raises an exception instead of answering false, so
  // callers must test the mode first.
  Base().ServeurDonnees->GestionMonoServeur = false;
  EXPECT_RAISES_MESSAGE(super.EstAdministrateurServeurUnique(), Exception, u"Test non pertinent");
  Base().ServeurDonnees->GestionMonoServeur = true;
  Base().ServeurDonnees->NumeroServeurMonoServeur =
      AjouterUTI(Base().ServeurDonnees, [](TypeServeurDonnees& s) { s.NomSysteme = u"Mono"; });
  EXPECT_FALSE(super.EstAdministrateurServeurUnique());
  // The mode and the server number alone were not enough: the user must also be the supervisor.
  Base().Utilisateur->SetSuperviseur(Super);
  EXPECT_TRUE(super.EstAdministrateurServeurUnique());
}

TEST_F(DroitsAdministratifsUTI, TheCasIdentifierIsTheClearOneOfItsSource) {
  TPossede<TQui> qui = Qui(kIdentOrdinaire);
  TQuiUTI& ordinaire = *CommeQuiUTI(qui.get());
  const auto identifiant = [&](uint32_t AUtilisateur, TypeSrcIdentifiant ASource,
                               const char16_t* ATexte) {
    AjouterUTI(Base().IdSourceIdentifiant, [&](TypeIdSourceIdentifiant& i) {
      i.NumeroUtilisateur = AUtilisateur;
      i.SourceIdentifiant = ASource;
      i.Identifiant = TypeLoginOffusque::Create(ATexte);
    });
  };
  // Two near misses come first, the right user with another source and the right source with
  // another user. A lookup that tested one criterion alone would return one of them.
  identifiant(Ordinaire, SI_LDap, u"ldap-petit");
  identifiant(Super, SI_Cas, u"cas-durand");
  EXPECT_EQ(ordinaire.GetIdentifiantCAS(), u"");
  identifiant(Ordinaire, SI_Cas, u"cas-petit");
  // Stored as a TypeLoginOffusque, the identifier comes back in clear.
  EXPECT_EQ(ordinaire.GetIdentifiantCAS(), u"cas-petit");
}

}  // namespace
