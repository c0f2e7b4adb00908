/*
 * Checks the login records: one built from a password or a digest, one derived from it for a login
 * by token, and the plain base record. The tests compare what a record says of itself in its
 * context and trace, then what setting a digest does to the password. The last ones follow which
 * values a token record takes over from its source and which interfaces a record answers to.
 */
#include "relay/lien/InfosLogin.h"

#include <gtest/gtest.h>

namespace {

// Builds a record from a clear password in which only the method and the requested status vary, so
// that a difference between two results comes from those two.
IPtr<IInfosLoginVesk> InfosVesk(TypeMethodeDeLogin AMethode, TypeStatutConnexion ADemande) {
  return TInfosLoginVesk::CreerAvecMotDePasse(
      u"{SERVICE}", GBD_BasePubliee, u"", TypeLoginOffusque::Create(u"relais"),
      TypeMotDePasseOffusque::Create(u"secret"), ML_ModeAdministratif, AMethode, ADemande, DJ_Non);
}

}  // namespace

TEST(InfosLogin, TheContextFollowsTheMethodOrTheTokenKind) {
  EXPECT_EQ(InfosVesk(ML_Standard, TypeStatutConnexion::DemandeInvite)->GetContexte(), u"Standard");
  EXPECT_EQ(InfosVesk(ML_ServiceAuto, TypeStatutConnexion::DemandeInvite)->GetContexte(),
            u"ServiceWindows");
  EXPECT_EQ(InfosVesk(ML_ReloginAuto, TypeStatutConnexion::DemandeInvite)->GetContexte(),
            u"RelogAuto");
  EXPECT_EQ(InfosVesk(static_cast<TypeMethodeDeLogin>(7), TypeStatutConnexion::DemandeInvite)
                ->GetContexte(),
            u"???");
  const IPtr<IInfosLoginVesk> source = InfosVesk(ML_Standard, TypeStatutConnexion::DemandeInvite);
  TInfosLoginParToken token(*source, TypeStatutConnexion::AutoriseModif,
                            TypeMotDePasseOffusque::Create(u"jeton"));
  // The source was made with ML_Standard, yet the context is not "Standard": for a token record
  // the kind of token decides.
  EXPECT_EQ(token.GetContexte(), u"Relogin");
  const auto simple =
      CreerReference<IInfosLogin, TInfosLogin>(u"", GBD_Nul, u"", ML_ModeAdministratif, ML_Standard,
                                               TypeStatutConnexion::DemandeInvite, DJ_Non);
  EXPECT_EQ(simple->GetContexte(), u"");
  EXPECT_EQ(simple->EnChaine(), u"TInfosLogin ()");
}

TEST(InfosLogin, TracesNameTheClassAndMaskTheToken) {
  const IPtr<IInfosLoginVesk> source = InfosVesk(ML_Standard, TypeStatutConnexion::DemandeInvite);
  EXPECT_EQ(source->EnChaine(), u"TInfosLoginVesk ()");
  const auto token = CreerReference<IInfosLogin, TInfosLoginParToken>(
      *source, TypeStatutConnexion::AutoriseModif, TypeMotDePasseOffusque::Create(u"jeton-secret"));
  // Eight asterisks stand for a token of twelve characters, so the trace shows neither its text
  // nor its length.
  EXPECT_EQ(token->EnChaine(), u"TInfosLoginParToken (token = ********)");
}

TEST(InfosLogin, TheDigestReplacesThePassword) {
  const IPtr<IInfosLoginVesk> infos = InfosVesk(ML_Standard, TypeStatutConnexion::DemandeInvite);
  EXPECT_EQ(infos->GetMotDePasse().GetMotDePasseEnClair(), u"secret");
  EXPECT_TRUE(infos->GetEmpreinteMotDePasse().ValeurOffusquee.empty());
  // Setting the digest empties the password, so after this call the record no longer holds both.
  infos->SetEmpreinteMotDePasse(TypeMotDePasseOffusque::Create(u"empreinte"));
  EXPECT_TRUE(infos->GetMotDePasse().ValeurOffusquee.empty());
  EXPECT_EQ(infos->GetEmpreinteMotDePasse().GetMotDePasseEnClair(), u"empreinte");
  EXPECT_EQ(infos->GetGenreUtilisateur(), 0);
  EXPECT_EQ(infos->GetIdentUtilisateur(), 0u);
  infos->SetUtilisateur(2, 77);
  EXPECT_EQ(infos->GetGenreUtilisateur(), 2);
  EXPECT_EQ(infos->GetIdentUtilisateur(), 77u);
  EXPECT_FALSE(infos->GetDrapeau());
}

TEST(InfosLogin, TheReloginDemandFollowsTheObtainedStatus) {
  using S = TypeStatutConnexion;
  // An automatic request is narrowed to what was obtained: AutoriseModif gives DemandeModif. A
  // restricted modification right leaves it automatic, and an explicit request such as
  // DemandeInvite stays as it was whatever was obtained.
  const struct {
    S Demande, Obtenu, Attendu;
  } cas[] = {
      {S::DemandeAutomatique, S::AutoriseModif, S::DemandeModif},
      {S::DemandeAutomatique, S::AutoriseConsult, S::DemandeConsult},
      {S::DemandeAutomatique, S::AutoriseModifRestreinte, S::DemandeAutomatique},
      {S::DemandeInvite, S::AutoriseModif, S::DemandeInvite},
  };
  for (const auto& c : cas) {
    const IPtr<IInfosLoginVesk> source = TInfosLoginVesk::CreerAvecEmpreinte(
        u"{SERVICE}", GBD_BaseArchive, u"base", TypeLoginOffusque::Create(u"relais"),
        TypeMotDePasseOffusque::Create(u"empreinte"), ML_ModeEnseignant, ML_ServiceAuto, c.Demande,
        DJ_Forcee);
    TInfosLoginParToken token(*source, c.Obtenu, TypeMotDePasseOffusque::Create(u"jeton"));
    EXPECT_EQ(token.GetStatutDemande(), c.Attendu);
    // The method and the service GUID are not taken from the source, which has ML_ServiceAuto and
    // "{SERVICE}". The base, the mode and the token demand below are carried over.
    EXPECT_EQ(token.GetMethodeLogin(), ML_ReloginAuto);
    EXPECT_EQ(token.GetGUIDService(), u"");
    EXPECT_EQ(token.GetGenreBaseDemandee(), GBD_BaseArchive);
    EXPECT_EQ(token.GetIdentifiantBase(), u"base");
    EXPECT_EQ(token.GetModeLogin(), ML_ModeEnseignant);
    EXPECT_EQ(token.GetDemanderJeton(), DJ_Forcee);
    EXPECT_EQ(token.GetGenreToken(), kGenreTokenRelogin);
    EXPECT_EQ(token.GetDrapeauToken(), 0);
    EXPECT_EQ(token.GetToken().GetMotDePasseEnClair(), u"jeton");
  }
}

TEST(InfosLogin, TheInterfacesOfBothLevelsAnswer) {
  const IPtr<IInfosLogin> infos = InfosVesk(ML_Standard, TypeStatutConnexion::DemandeInvite);
  // The record is held through the base interface, so the query has to find the derived one on the
  // object itself.
  EXPECT_TRUE(Supports<IInfosLoginVesk>(infos));
  EXPECT_FALSE(Supports<IInfosLoginParToken>(infos));
  EXPECT_EQ(Supports<IInfosLogin>(infos)->GetGUIDService(), u"{SERVICE}");
}
