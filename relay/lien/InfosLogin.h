#pragma once

// How the relay logs in to the product's main server: the base asked for, the mode, the method,
// the credentials and the status asked for. The login-manager registry chooses its manager by the
// interface the information offers. Application thread.

#include <cstdint>

#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "CommunProduits/Securite/Droits/ModeDeLogin.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

class IInfosLogin : public IInterface {
 public:
  static constexpr TGUID IID{"{205A16A1-158F-42CA-95FC-B45E72DAD9EE}"};
  using Parent = IInterface;

  virtual String GetGUIDService() = 0;
  virtual void SetGUIDService(StringView AValeur) = 0;
  virtual TypeGenreBaseDemandee GetGenreBaseDemandee() = 0;
  virtual void SetGenreBaseDemandee(TypeGenreBaseDemandee AValeur) = 0;
  virtual String GetIdentifiantBase() = 0;
  virtual void SetIdentifiantBase(StringView AValeur) = 0;
  virtual TypeModeDeLogin GetModeLogin() = 0;
  virtual void SetModeLogin(TypeModeDeLogin AValeur) = 0;
  virtual TypeMethodeDeLogin GetMethodeLogin() = 0;
  virtual void SetMethodeLogin(TypeMethodeDeLogin AValeur) = 0;
  virtual TypeStatutConnexion GetStatutDemande() = 0;
  virtual void SetStatutDemande(TypeStatutConnexion AValeur) = 0;
  virtual TypeDemandeJeton GetDemanderJeton() = 0;
  virtual void SetDemanderJeton(TypeDemandeJeton AValeur) = 0;
  // The text of traces; never holds a secret.
  virtual String EnChaine() = 0;
  // The context that the login sends to the main server.
  virtual String GetContexte() = 0;
};

class IInfosLoginVesk : public IInfosLogin {
 public:
  static constexpr TGUID IID{"{9BF929FC-D9EC-48C1-8530-E370E162E9E9}"};
  using Parent = IInfosLogin;

  virtual TypeLoginOffusque GetLogin() = 0;
  virtual void SetLogin(const TypeLoginOffusque& AValeur) = 0;
  virtual TypeMotDePasseOffusque GetMotDePasse() = 0;
  virtual void SetMotDePasse(const TypeMotDePasseOffusque& AValeur) = 0;
  // The digest of the password with the user's salt; it takes precedence at login.
  virtual TypeMotDePasseOffusque GetEmpreinteMotDePasse() = 0;
  // Also empties the password: an information holds one or the other.
  virtual void SetEmpreinteMotDePasse(const TypeMotDePasseOffusque& AValeur) = 0;
  virtual bool GetDrapeau() = 0;
  virtual uint8_t GetGenreUtilisateur() = 0;
  virtual uint32_t GetIdentUtilisateur() = 0;
  virtual void SetUtilisateur(uint8_t AGenre, uint32_t AIdent) = 0;
};

class IInfosLoginParToken : public IInfosLogin {
 public:
  static constexpr TGUID IID{"{C52B14BE-BCEF-43BA-9C1D-BA0CBD4EA3FC}"};
  using Parent = IInfosLogin;

  // 0 SAV, 1 Mobile, 2 SSO, 3 SAVAppli, 4 Relogin.
  virtual uint8_t GetGenreToken() = 0;
  virtual uint8_t GetDrapeauToken() = 0;
  virtual TypeMotDePasseOffusque GetToken() = 0;
};

// The fields every login information shares, under the interface I (IInfosLogin or one derived).
template <class I>
class TInfosLoginDe : public TImplemente<TObjetInterfacable, I> {
 public:
  KZ_CLASSE(TInfosLoginDe, TObjetInterfacable)

  TInfosLoginDe(StringView AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
                StringView AIdentifiantBase, TypeModeDeLogin AModeLogin,
                TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                TypeDemandeJeton ADemanderJeton)
      : TImplemente<TObjetInterfacable, I>(true),
        FGUIDService(AGUIDService),
        FGenreBaseDemandee(AGenreBaseDemandee),
        FIdentifiantBase(AIdentifiantBase),
        FModeLogin(AModeLogin),
        FMethodeLogin(AMethodeLogin),
        FStatutDemande(AStatutDemande),
        FDemanderJeton(ADemanderJeton) {}

  String GetGUIDService() override { return FGUIDService; }
  void SetGUIDService(StringView AValeur) override { FGUIDService = AValeur; }
  TypeGenreBaseDemandee GetGenreBaseDemandee() override { return FGenreBaseDemandee; }
  void SetGenreBaseDemandee(TypeGenreBaseDemandee AValeur) override {
    FGenreBaseDemandee = AValeur;
  }
  String GetIdentifiantBase() override { return FIdentifiantBase; }
  void SetIdentifiantBase(StringView AValeur) override { FIdentifiantBase = AValeur; }
  TypeModeDeLogin GetModeLogin() override { return FModeLogin; }
  void SetModeLogin(TypeModeDeLogin AValeur) override { FModeLogin = AValeur; }
  TypeMethodeDeLogin GetMethodeLogin() override { return FMethodeLogin; }
  void SetMethodeLogin(TypeMethodeDeLogin AValeur) override { FMethodeLogin = AValeur; }
  TypeStatutConnexion GetStatutDemande() override { return FStatutDemande; }
  void SetStatutDemande(TypeStatutConnexion AValeur) override { FStatutDemande = AValeur; }
  TypeDemandeJeton GetDemanderJeton() override { return FDemanderJeton; }
  void SetDemanderJeton(TypeDemandeJeton AValeur) override { FDemanderJeton = AValeur; }
  // "<class name> ()".
  String EnChaine() override { return this->ClassName() + u" ()"; }
  String GetContexte() override { return String(); }

 private:
  String FGUIDService;
  TypeGenreBaseDemandee FGenreBaseDemandee;
  String FIdentifiantBase;
  TypeModeDeLogin FModeLogin;
  TypeMethodeDeLogin FMethodeLogin;
  TypeStatutConnexion FStatutDemande;
  TypeDemandeJeton FDemanderJeton;
};

class TInfosLogin final : public TInfosLoginDe<IInfosLogin> {
 public:
  KZ_CLASSE(TInfosLogin, TInfosLoginDe<IInfosLogin>)
  using TInfosLoginDe::TInfosLoginDe;
};

// The relay's login with a login and a password or its digest.
class TInfosLoginVesk final : public TInfosLoginDe<IInfosLoginVesk> {
 public:
  KZ_CLASSE(TInfosLoginVesk, TInfosLoginDe<IInfosLoginVesk>)

  // With a clear password; the digest is empty.
  static IPtr<IInfosLoginVesk> CreerAvecMotDePasse(
      StringView AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
      StringView AIdentifiantBase, const TypeLoginOffusque& ALogin,
      const TypeMotDePasseOffusque& AMotDePasse, TypeModeDeLogin AModeLogin,
      TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
      TypeDemandeJeton ADemanderJeton);
  // With the password's digest; the password is empty.
  static IPtr<IInfosLoginVesk> CreerAvecEmpreinte(
      StringView AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
      StringView AIdentifiantBase, const TypeLoginOffusque& ALogin,
      const TypeMotDePasseOffusque& AEmpreinte, TypeModeDeLogin AModeLogin,
      TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
      TypeDemandeJeton ADemanderJeton);

  TInfosLoginVesk(StringView AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
                  StringView AIdentifiantBase, const TypeLoginOffusque& ALogin,
                  const TypeMotDePasseOffusque& AMotDePasse,
                  const TypeMotDePasseOffusque& AEmpreinte, TypeModeDeLogin AModeLogin,
                  TypeMethodeDeLogin AMethodeLogin, TypeStatutConnexion AStatutDemande,
                  TypeDemandeJeton ADemanderJeton);

  // "Standard", "ServiceWindows", "RelogAuto"; "???" for any other method.
  String GetContexte() override;

  TypeLoginOffusque GetLogin() override { return FLogin; }
  void SetLogin(const TypeLoginOffusque& AValeur) override { FLogin = AValeur; }
  TypeMotDePasseOffusque GetMotDePasse() override { return FMotDePasse; }
  void SetMotDePasse(const TypeMotDePasseOffusque& AValeur) override { FMotDePasse = AValeur; }
  TypeMotDePasseOffusque GetEmpreinteMotDePasse() override { return FEmpreinteMotDePasse; }
  void SetEmpreinteMotDePasse(const TypeMotDePasseOffusque& AValeur) override;
  bool GetDrapeau() override { return FDrapeau; }
  uint8_t GetGenreUtilisateur() override { return FGenreUtilisateur; }
  uint32_t GetIdentUtilisateur() override { return FIdentUtilisateur; }
  void SetUtilisateur(uint8_t AGenre, uint32_t AIdent) override {
    FGenreUtilisateur = AGenre;
    FIdentUtilisateur = AIdent;
  }

 private:
  TypeLoginOffusque FLogin;
  TypeMotDePasseOffusque FMotDePasse;
  TypeMotDePasseOffusque FEmpreinteMotDePasse;
  bool FDrapeau = false;
  uint8_t FGenreUtilisateur = 0;
  uint32_t FIdentUtilisateur = 0;
};

inline constexpr uint8_t kGenreTokenRelogin = 4;

// A login again with the reconnection token of a login that obtained an authorised status.
class TInfosLoginParToken final : public TInfosLoginDe<IInfosLoginParToken> {
 public:
  KZ_CLASSE(TInfosLoginParToken, TInfosLoginDe<IInfosLoginParToken>)

  // Method ML_ReloginAuto, no service; an automatic demand becomes the one the obtained status
  // allows (modification or consultation; a restricted modification keeps it automatic).
  TInfosLoginParToken(IInfosLogin& ASource, TypeStatutConnexion AStatutObtenu,
                      const TypeMotDePasseOffusque& AToken);

  // "<class name> (token = ********)": the token is a credential, never written out.
  String EnChaine() override;
  // "SAV", "Mobile", "SSO", "SAVAppli", "Relogin"; "???" for any other kind.
  String GetContexte() override;

  uint8_t GetGenreToken() override { return FGenreToken; }
  uint8_t GetDrapeauToken() override { return FDrapeauToken; }
  TypeMotDePasseOffusque GetToken() override { return FToken; }

 private:
  uint8_t FGenreToken = kGenreTokenRelogin;
  uint8_t FDrapeauToken = 0;
  TypeMotDePasseOffusque FToken;
};

// Whether the status is one of the three a login obtains when it is allowed in.
bool EstStatutAutorise(TypeStatutConnexion AStatut);
