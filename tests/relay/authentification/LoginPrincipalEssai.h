/*
 * Stands in for the main server's login service in tests of the relay. A test sets Jeton to choose
 * the outcome, lets the relay call GetJetonLogin, then reads in Demandes what was asked. The other
 * methods return fixed or empty results and leave their output parameters untouched. DeclarerProxy
 * publishes the interface through a generic proxy, so the object can be called as an invocable
 * service.
 */
#pragma once

#include <string>
#include <vector>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

// The main server's login service as far as the relay asks it: GetJetonLogin answers Jeton, or
// raises without one; the rest is never called here.
class TLoginPrincipalEssai final : public TImplemente<TServiceInvocable, IServiceLoginVesk> {
 public:
  KZ_CLASSE(TLoginPrincipalEssai, TServiceInvocable)
  using TImplemente::TImplemente;

  TBytes InitialiserLogin(TypeGenreApplicationVesk, TypeProduitMorvane, TypeModeDeLogin,
                          TypeMethodeDeLogin, const String&, TypeGenreBaseDemandee, const String&,
                          uint32_t, const String&) override {
    return {};
  }
  TypeReponseIdentificationUtilisateurLoginVesk IdentifierUtilisateur(TBytes&,
                                                                      const TBytes&) override {
    return {};
  }
  TBytes AuthentifierUtilisateur(TBytes&, const TBytes&) override { return {}; }
  TypeResultatReponseLogin SeLoguer(TypeStatutConnexion, TypeDemandeJeton,
                                    const TypeMotDePasseOffusque&, const TypeMotDePasseOffusque&,
                                    const std::vector<TypeMotDePasseOffusque>&,
                                    const TypeMotDePasseOffusque&, const TBytes&,
                                    TypeMotDePasseOffusque&, TypeStatutConnexion&, bool&, TGUID&,
                                    TypeInfosIHMSecurisationCompte&) override {
    return RRL_LoginOk;
  }
  void SeDeloguer(const TGUID&) override {}
  // The unnamed parameters are neither recorded nor checked, so a test cannot see a wrong product,
  // version or protocol here.
  void GetJetonLogin(TypeGenreSession AGenreSession, TypeProduitMorvane, TypeGenreApplicationVesk,
                     const TypeVersion&, TypeStatutConnexion AStatutDemande,
                     TypeStatutConnexion AStatut, uint8_t, uint32_t AIdentUtilisateur,
                     TypeProtocoleLogin, TypeModeDeLogin AModeLogin, bool AAttribuerNouveauJeton,
                     bool ACreerSession, const String&, const String&, TGUID& AJeton) override {
    // Fields are separated by spaces except the two final flags, which are joined: a new token
    // without a session ends in "10". Recording comes before the check below, so requests that
    // fail are listed too.
    Demandes.push_back(std::to_string(AGenreSession) + " " +
                       std::to_string(uint8_t(AStatutDemande)) + " " +
                       std::to_string(uint8_t(AStatut)) + " " + std::to_string(AIdentUtilisateur) +
                       " " + std::to_string(AModeLogin) + " " +
                       std::to_string(AAttribuerNouveauJeton) + std::to_string(ACreerSession));
    // AJeton is left as the caller passed it when this raises.
    if (Jeton.EstVide()) throw Exception(u"serveur principal indisponible");
    AJeton = Jeton;
  }
  TGUID RetrouverJetonLogin(uint32_t, TypeProduitMorvane, TypeGenreApplicationVesk,
                            TypeStatutConnexion, uint8_t, uint32_t) override {
    return {};
  }
  void MemoriserInfosLoginService(const String&, const TypeLoginOffusque&,
                                  const TypeMotDePasseOffusque&) override {}

  // Must be set before the call that should succeed; while it is empty, the main server counts as
  // unavailable.
  TGUID Jeton;
  // One line for each GetJetonLogin call, in call order.
  std::vector<std::string> Demandes;

 protected:
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceLoginVesk>(
        DescriptionServiceLoginVesk(), kTypeClientTous, false));
  }
};
