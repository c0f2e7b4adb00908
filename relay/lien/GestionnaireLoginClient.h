#pragma once

// What the login-manager registry asks of a client login manager, and the events of a login.

#include <cstdint>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "relay/lien/InfosLogin.h"

// Where a login comes from, as the main server's login asks it.
struct TypeIdentifiantsSourceConnexion {
  TypeGenreSourceConnexion FGenreSourceConnexion = GSC_ClientLourd;
  TypeMotDePasseOffusque FIdentifiantSysteme;
  std::vector<TypeMotDePasseOffusque> FAnciensIdentifiantsSysteme;
  TypeMotDePasseOffusque FLibelleSysteme;
  TypeMotDePasseOffusque FJetonReconnexionDoubleAuth;
};

// A login's answer: user genre, user ident, status asked, status obtained, demoted to consultation,
// result, message.
using TEvenementReponseLoginClient =
    TDelegue<void(uint8_t, uint32_t, TypeStatutConnexion, TypeStatutConnexion, bool,
                  TypeResultatReponseLogin, const String&)>;
using TEvenementAnnulationLoginClient = TDelegue<void()>;

class IGestionEvenementsLogin : public IInterface {
 public:
  static constexpr TGUID IID{"{A38E88B4-97A2-4EEC-BCBB-205FD9367877}"};
  using Parent = IInterface;

  // Publishers ask it for an event's invoker; subscribers add their delegate there.
  virtual TGestionnaireInvocateursMultiples& GetInvocateurs() = 0;
};

// The fan-out of login events; a subscriber's exception ends the invocation.
class TGestionEvenementsLogin final
    : public TImplemente<TObjetInterfacable, IGestionEvenementsLogin> {
 public:
  KZ_CLASSE(TGestionEvenementsLogin, TObjetInterfacable)
  TGestionEvenementsLogin() : TImplemente(true), FInvocateurs(geiAbandonner) {}

  TGestionnaireInvocateursMultiples& GetInvocateurs() override { return FInvocateurs; }

 private:
  TGestionnaireInvocateursMultiples FInvocateurs;
};

class IGestionnaireLoginClient : public IInterface {
 public:
  static constexpr TGUID IID{"{7A80BA53-1CEB-45BE-B8DB-EB199D9126A9}"};
  using Parent = IInterface;

  virtual void SetGestionEvenementsLogin(const IPtr<IGestionEvenementsLogin>& AEvenements) = 0;
  virtual void SetIdentifiantsSourceConnexion(
      const TypeIdentifiantsSourceConnexion& AIdentifiants) = 0;
  virtual TypeResultatReponseLogin SeLoguer(const IPtr<IInfosLogin>& AInfos,
                                            TypeStatutConnexion& AStatutObtenu,
                                            TypeMotDePasseOffusque& ATokenReconnexion) = 0;
  virtual TGUID RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitMorvane AProduit,
                                    TypeGenreApplicationVesk AGenreApplication,
                                    TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur,
                                    uint32_t AIdentUtilisateur) = 0;
  // Logs out the current session.
  virtual void SeDeloguer() = 0;
  virtual void RecupererBaseUtilisateurs() = 0;
};
