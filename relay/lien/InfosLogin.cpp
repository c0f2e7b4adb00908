/*
 * Builds the credentials of a login, either a login name with a password or digest, or a
 * reconnection token, and gives the context text of each. Both factories of TInfosLoginVesk end in
 * its one constructor, with an empty value for the secret they lack. The token form is derived
 * from an earlier login: it copies the base, mode and token demand, and works out its requested
 * status from what that login asked for and obtained.
 */
#include "relay/lien/InfosLogin.h"

#include <initializer_list>

namespace {

// "???" for a value outside the table.
String TexteParValeur(uint32_t AValeur, std::initializer_list<StringView> ATextes) {
  if (AValeur >= ATextes.size()) return u"???";
  return String(ATextes.begin()[AValeur]);
}

// An explicit demand is repeated whatever was obtained. An automatic one is narrowed after
// AutoriseModif or AutoriseConsult; after any other status, a refusal included, it stays
// automatic.
TypeStatutConnexion StatutRelogin(TypeStatutConnexion ADemande, TypeStatutConnexion AObtenu) {
  if (ADemande != TypeStatutConnexion::DemandeAutomatique) return ADemande;
  if (AObtenu == TypeStatutConnexion::AutoriseModif) return TypeStatutConnexion::DemandeModif;
  if (AObtenu == TypeStatutConnexion::AutoriseConsult) return TypeStatutConnexion::DemandeConsult;
  return ADemande;
}

}  // namespace

bool EstStatutAutorise(TypeStatutConnexion AStatut) {
  return AStatut == TypeStatutConnexion::AutoriseModif ||
         AStatut == TypeStatutConnexion::AutoriseModifRestreinte ||
         AStatut == TypeStatutConnexion::AutoriseConsult;
}

// The password and the digest are neighbours of the same type: swapping them compiles, and would
// present one secret as the other.
TInfosLoginVesk::TInfosLoginVesk(StringView AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
                                 StringView AIdentifiantBase, const TypeLoginOffusque& ALogin,
                                 const TypeMotDePasseOffusque& AMotDePasse,
                                 const TypeMotDePasseOffusque& AEmpreinte,
                                 TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
                                 TypeStatutConnexion AStatutDemande,
                                 TypeDemandeJeton ADemanderJeton)
    : TInfosLoginDe(AGUIDService, AGenreBaseDemandee, AIdentifiantBase, AModeLogin, AMethodeLogin,
                    AStatutDemande, ADemanderJeton),
      FLogin(ALogin),
      FMotDePasse(AMotDePasse),
      FEmpreinteMotDePasse(AEmpreinte) {}

IPtr<IInfosLoginVesk> TInfosLoginVesk::CreerAvecMotDePasse(
    StringView AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee, StringView AIdentifiantBase,
    const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse,
    TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
    TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton) {
  return CreerReference<IInfosLoginVesk, TInfosLoginVesk>(
      AGUIDService, AGenreBaseDemandee, AIdentifiantBase, ALogin, AMotDePasse,
      TypeMotDePasseOffusque{}, AModeLogin, AMethodeLogin, AStatutDemande, ADemanderJeton);
}

IPtr<IInfosLoginVesk> TInfosLoginVesk::CreerAvecEmpreinte(
    StringView AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee, StringView AIdentifiantBase,
    const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AEmpreinte,
    TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
    TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton) {
  return CreerReference<IInfosLoginVesk, TInfosLoginVesk>(
      AGUIDService, AGenreBaseDemandee, AIdentifiantBase, ALogin, TypeMotDePasseOffusque{},
      AEmpreinte, AModeLogin, AMethodeLogin, AStatutDemande, ADemanderJeton);
}

String TInfosLoginVesk::GetContexte() {
  return TexteParValeur(GetMethodeLogin(), {u"Standard", u"ServiceWindows", u"RelogAuto"});
}

// An empty digest empties the password all the same, which leaves the information with neither.
void TInfosLoginVesk::SetEmpreinteMotDePasse(const TypeMotDePasseOffusque& AValeur) {
  FEmpreinteMotDePasse = AValeur;
  FMotDePasse = TypeMotDePasseOffusque{};
}

// The source is read during construction and not kept, so later changes to it have no effect here.
// Its service, login name and password are not carried over: the token stands in for them.
TInfosLoginParToken::TInfosLoginParToken(IInfosLogin& ASource, TypeStatutConnexion AStatutObtenu,
                                         const TypeMotDePasseOffusque& AToken)
    : TInfosLoginDe(u"", ASource.GetGenreBaseDemandee(), ASource.GetIdentifiantBase(),
                    ASource.GetModeLogin(), ML_ReloginAuto,
                    StatutRelogin(ASource.GetStatutDemande(), AStatutObtenu),
                    ASource.GetDemanderJeton()),
      FToken(AToken) {}

String TInfosLoginParToken::EnChaine() { return ClassName() + u" (token = ********)"; }

// The kind starts as kGenreTokenRelogin and the class has no setter for it, so the text here is
// "Relogin".
String TInfosLoginParToken::GetContexte() {
  return TexteParValeur(FGenreToken, {u"SAV", u"Mobile", u"SSO", u"SAVAppli", u"Relogin"});
}
