/*
 * Lets one object answer two interfaces: the delegation settings, and the view of an authorisation
 * server that a client reads. GetIssuer, GetUrlWellKnown and GetJwksUri have the same signature in
 * both, so a single override serves each pair. The getters hand out fields that can change when an
 * address is set, settings are loaded or an update answer arrives. Those answers come through the
 * privately inherited notification target, which keeps them out of the public surface.
 */
#pragma once

#include <vector>

#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/GestionnaireMiseAJourFichiers.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurOidc.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationAuthentification.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ReconnaissancePremiereConnexion.h"

// The settings of a delegation to an OpenID Connect provider: its discovery address, the login
// page's switches, the first-connection rules, and what the local copies of the provider's
// discovery document and key set taught.

// The view of an authorisation server that an OpenID Connect client of the product reads.
class IConfigurationServeurAutorisationsOIDC : public IInterface {
 public:
  static constexpr TGUID IID{"{2EDAA129-149A-49B4-8E30-A3D9C9B7E61E}"};
  using Parent = IInterface;

  virtual String GetIssuer() = 0;
  virtual String GetUrlWellKnown() = 0;
  virtual bool GetAvecDecouverte() = 0;
  virtual String GetIdClient() = 0;
  virtual String GetUrlRedirection() = 0;
  virtual TypeMotDePasseOffusque GetSecretClient() = 0;
  virtual String GetPortee() = 0;
  virtual String GetJwksUri() = 0;
  virtual bool GetVerifierSignature() = 0;
  virtual String GetIdentifiantConfiguration() = 0;
  virtual void SansEffet1() = 0;
  virtual void SansEffet2() = 0;
};

// Offers both what is configured and what was learned; the learned values, such as issuer, claims
// and keys, have no setter.
class IParametresDelegationAuthentificationOidc : public IParametresDelegationAuthentification {
 public:
  static constexpr TGUID IID{"{6C005EAD-928E-459C-A0AF-26AAB59995AB}"};
  using Parent = IParametresDelegationAuthentification;

  virtual std::vector<TypeClaim> GetClaims() = 0;
  virtual String GetNomClaimIdentifiant() = 0;
  virtual String GetIssuer() = 0;
  virtual std::vector<IPtr<IJwk>> GetCles() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual String GetJwksUri() = 0;
  virtual String GetUrlLogout() = 0;
  virtual String GetUrlWellKnown() = 0;
  virtual void SetUrlWellKnown(StringView AUrl) = 0;
  virtual String GetUserInfoEndPoint() = 0;
  virtual int32_t GetIDModeleConfig() = 0;
  virtual void SetIDModeleConfig(int32_t AValeur) = 0;
  // The object itself, not a copy.
  virtual IPtr<IReconnaissancePremiereConnexion> GetReconnaissancePremiereConnexion() = 0;
  // AValeur has to be a real object: the XML methods call through the stored pointer without
  // testing it.
  virtual void SetReconnaissancePremiereConnexion(
      IPtr<IReconnaissancePremiereConnexion> AValeur) = 0;
  virtual bool GetLoginDirect() = 0;
  virtual void SetLoginDirect(bool AValeur) = 0;
  virtual bool GetLoginDirectToutLeTemps() = 0;
  virtual void SetLoginDirectToutLeTemps(bool AValeur) = 0;
  virtual bool GetLoginDirectPasDeReponse() = 0;
  virtual void SetLoginDirectPasDeReponse(bool AValeur) = 0;
};

class TParametresDelegationOidc
    : public TParametresDelegationDe<IParametresDelegationAuthentificationOidc,
                                     IConfigurationServeurAutorisationsOIDC>,
      private TCibleNotificationsMiseAJour {
 public:
  KZ_CLASSE(TParametresDelegationOidc, TParametresDelegationAuthentification)

  TParametresDelegationOidc(const TGUID& AIdParametres, StringView ANom,
                            const TGUID& AIdSourceIdentifiant,
                            IPtr<IAccesseurEspacesModesDeLogin> AAccesseurEspaces,
                            IPtr<IGestionnaireMiseAjourFichiers> AGestionnaire,
                            IPtr<IDossierSpecial> ADossiersSpeciaux);

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;
  static void RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo);

  // The vector is returned by value, so a caller keeps a stable list even if a later answer
  // replaces the field.
  std::vector<TypeClaim> GetClaims() override { return FClaims; }
  // Fixed to the standard OpenID Connect subject claim, whatever claims the discovery document
  // lists.
  String GetNomClaimIdentifiant() override { return u"sub"; }
  String GetIssuer() override { return FIssuer; }
  std::vector<IPtr<IJwk>> GetCles() override { return FCles; }
  TypeStatutContactServeur GetStatutContactServeur() override { return FStatutContactServeur; }
  String GetJwksUri() override { return FJwksUri; }
  String GetUrlLogout() override { return FUrlLogout; }
  String GetUrlWellKnown() override { return FUrlWellKnown; }
  // More than a setter: it requests the copy, and on an empty address also drops the paths and
  // interprets again.
  void SetUrlWellKnown(StringView AUrl) override;
  String GetUserInfoEndPoint() override { return FUserInfoEndPoint; }
  int32_t GetIDModeleConfig() override { return FIDModeleConfig; }
  void SetIDModeleConfig(int32_t AValeur) override { FIDModeleConfig = AValeur; }
  IPtr<IReconnaissancePremiereConnexion> GetReconnaissancePremiereConnexion() override {
    return FReconnaissancePremiereConnexion;
  }
  void SetReconnaissancePremiereConnexion(IPtr<IReconnaissancePremiereConnexion> AValeur) override {
    FReconnaissancePremiereConnexion = std::move(AValeur);
  }
  bool GetLoginDirect() override { return FLoginDirect; }
  // The three switches are stored independently; setting one neither checks nor changes the
  // others.
  void SetLoginDirect(bool AValeur) override { FLoginDirect = AValeur; }
  bool GetLoginDirectToutLeTemps() override { return FLoginDirectToutLeTemps; }
  void SetLoginDirectToutLeTemps(bool AValeur) override { FLoginDirectToutLeTemps = AValeur; }
  bool GetLoginDirectPasDeReponse() override { return FLoginDirectPasDeReponse; }
  void SetLoginDirectPasDeReponse(bool AValeur) override { FLoginDirectPasDeReponse = AValeur; }

  bool GetAvecDecouverte() override { return true; }
  // These settings hold no client registration, so identifier, redirection, secret and scope are
  // given back empty.
  String GetIdClient() override { return String(); }
  String GetUrlRedirection() override { return String(); }
  TypeMotDePasseOffusque GetSecretClient() override { return TypeMotDePasseOffusque(); }
  String GetPortee() override { return String(); }
  // Constant, so a reader of this view is told in every case to verify signatures.
  bool GetVerifierSignature() override { return true; }
  // The text of the identity source's identifier, not that of the settings object itself, which is
  // FIdParametres.
  String GetIdentifiantConfiguration() override { return FIdSourceIdentifiant.Texte(); }
  void SansEffet1() override {}
  void SansEffet2() override {}

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  void LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  bool VerifierProtocole(IParametresDelegationAuthentification* AAutre) override;
  void ReprendreEntityIdForce(IParametresDelegationAuthentification* AAutre) override;

 private:
  // Reached through FLien, which was given this object as its target.
  void SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) override;
  void InscrireCopies();
  void InterpreterWellKnown();
  void InterpreterJwks();

  String FIssuer;
  String FJwksUri;
  String FUrlLogout;
  // Path of the local discovery copy, empty while none is known; FCheminJwks plays the same part
  // for the key set.
  String FCheminWellKnown;
  String FUrlWellKnown;
  String FCheminJwks;
  String FUserInfoEndPoint;
  // Goes to pending when an address is requested with a manager present, then to contacted or to
  // the interpreter's verdict once the answer is in.
  TypeStatutContactServeur FStatutContactServeur = scs_Inconnu;
  std::vector<TypeClaim> FClaims;
  std::vector<IPtr<IJwk>> FCles;
  // New for each object and never saved; it separates the key set's answers from those for
  // FIdParametres.
  TGUID FIdJwks;
  // Part of the protocol comparison: settings with different values do not match in
  // VerifierProtocole.
  int32_t FIDModeleConfig = 0;
  IPtr<IReconnaissancePremiereConnexion> FReconnaissancePremiereConnexion;
  bool FLoginDirect = false;
  bool FLoginDirectToutLeTemps = false;
  bool FLoginDirectPasDeReponse = false;
  TLienGestionnaireMiseAJour FLien;  // last: unsubscribes before the members go
};

// Adds no state and so inherits the base constructors. Both methods pass a null manager, so the
// objects they create have nothing to request copies from.
class TInstanciateurParametresDelegationOidc : public TInstanciateurParametresDelegation {
 public:
  KZ_CLASSE(TInstanciateurParametresDelegationOidc, TInstanciateurParametresDelegation)
  using TInstanciateurParametresDelegation::TInstanciateurParametresDelegation;

  TObject* Instancier() override;
  IPtr<IParametresDelegationAuthentification> InstancierParametres(
      const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant) override;
};
