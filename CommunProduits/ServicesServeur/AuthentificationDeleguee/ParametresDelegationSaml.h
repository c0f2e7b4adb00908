/*
 * Gives the SAML settings as an interface, the class that holds them and the factory that creates
 * them. Callers set the switches, the identifying attribute and the metadata address; the login
 * address, claims, signature certificates and contact status have getters only, because the class
 * fills them itself. It is also the target of the update manager's notifications, which it
 * receives through FLien. The factory returns settings already typed as the common delegation
 * interface, so its callers need not know the SAML class.
 */
#pragma once

#include <vector>

#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/AlimentationMetadata.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/GestionnaireMiseAJourFichiers.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurMetadataSaml.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationAuthentification.h"

// The settings of a delegation to a SAML 2.0 identity provider: its metadata address, what the
// local copy of the metadata taught, the identifying attribute and the login page's switches.

class IParametresDelegationAuthentificationSaml : public IParametresDelegationAuthentification {
 public:
  static constexpr TGUID IID{"{E41191BE-AC9F-4FDC-92BB-326E464729C6}"};
  using Parent = IParametresDelegationAuthentification;

  // This getter and the next three have no matching setter: a holder of the interface can read
  // what was learned but cannot replace it.
  virtual std::vector<IPtr<ICertificat>> GetCertificatsSignature() = 0;
  virtual TypeStatutContactServeur GetStatutContactServeur() = 0;
  virtual String GetUrlLogin() = 0;
  virtual std::vector<TypeClaim> GetClaims() = 0;
  virtual bool GetLoginDirect() = 0;
  virtual void SetLoginDirect(bool AValeur) = 0;
  virtual bool GetLoginDirectToutLeTemps() = 0;
  virtual void SetLoginDirectToutLeTemps(bool AValeur) = 0;
  virtual bool GetLoginDirectPasDeReponse() = 0;
  virtual void SetLoginDirectPasDeReponse(bool AValeur) = 0;
  virtual String GetIdentifiantUnique() = 0;
  virtual void SetIdentifiantUnique(StringView AValeur) = 0;
  virtual String GetUrlMetadataServeur() = 0;
  virtual void SetUrlMetadataServeur(StringView AUrl) = 0;
};

// The notification target is a private base, so code that holds the settings cannot convert them
// to it and send them a false notification; only the class itself can hand out that view.
class TParametresDelegationSaml
    : public TParametresDelegationDe<IParametresDelegationAuthentificationSaml,
                                     IAlimentationMetadata>,
      private TCibleNotificationsMiseAJour {
 public:
  KZ_CLASSE(TParametresDelegationSaml, TParametresDelegationAuthentification)

  TParametresDelegationSaml(const TGUID& AIdParametres, StringView ANom,
                            const TGUID& AIdSourceIdentifiant,
                            IPtr<IAccesseurEspacesModesDeLogin> AAccesseurEspaces,
                            IPtr<IDossierSpecial> ADossiersSpeciaux,
                            IPtr<IGestionnaireMiseAjourFichiers> AGestionnaire,
                            IPtr<IFournisseurUrlsServeur> AFournisseurUrls);

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;
  static void RecenserInstanciateurs(IMetaInfoClasse& AMetaInfo);

  // The caller receives its own vector, so adding or removing entries leaves FCertificatsSignature
  // alone, but the elements are counted references to the same certificate objects.
  std::vector<IPtr<ICertificat>> GetCertificatsSignature() override {
    return FCertificatsSignature;
  }
  TypeStatutContactServeur GetStatutContactServeur() override { return FStatutContactServeur; }
  String GetUrlLogin() override { return FUrlLogin; }
  std::vector<TypeClaim> GetClaims() override { return FClaims; }
  bool GetLoginDirect() override { return FLoginDirect; }
  // The three direct login switches are stored independently, with no check between them:
  // FLoginDirectToutLeTemps can be true while FLoginDirect is false, and a reader has to combine
  // them.
  void SetLoginDirect(bool AValeur) override { FLoginDirect = AValeur; }
  bool GetLoginDirectToutLeTemps() override { return FLoginDirectToutLeTemps; }
  void SetLoginDirectToutLeTemps(bool AValeur) override { FLoginDirectToutLeTemps = AValeur; }
  bool GetLoginDirectPasDeReponse() override { return FLoginDirectPasDeReponse; }
  void SetLoginDirectPasDeReponse(bool AValeur) override { FLoginDirectPasDeReponse = AValeur; }
  String GetIdentifiantUnique() override { return FIdentifiantUnique; }
  // The view is copied into an owned String, so the caller's buffer may disappear as soon as the
  // call returns.
  void SetIdentifiantUnique(StringView AValeur) override { FIdentifiantUnique = String(AValeur); }
  String GetUrlMetadataServeur() override { return FUrlMetadataServeur; }
  // Defined out of line, unlike the other setters of this class, which only store their value.
  void SetUrlMetadataServeur(StringView AUrl) override;

  void AlimenterMetadata(TNoeudXml ANoeudPere, const IPtr<ICertificat>& ACertificat) override;

  bool GetAccesInviteSansDelegation() override { return FAccesInvite; }
  void SetAccesInviteSansDelegation(bool AValeur) override { FAccesInvite = AValeur; }
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void EcrireXml(TNoeudXml ANoeud, bool AComplet) override;
  void LireXml(TNoeudXml ANoeud, int32_t AVersion) override;
  void ReprendreEntityIdForce(IParametresDelegationAuthentification* AAutre) override;

 private:
  // Stays private although it overrides a virtual method: the call arrives through the
  // TCibleNotificationsMiseAJour base, not through the settings' own interface.
  void SurReponseMiseAJour(const TGUID& AIdentifiant, bool AAMettreAJour) override;
  void Interpreter();

  String FUrlLogin;
  String FCheminMetadata;
  String FIdentifiantUnique;
  String FUrlMetadataServeur;
  // Unknown until something has been learned about the server, which keeps new settings distinct
  // from ones whose server was contacted.
  TypeStatutContactServeur FStatutContactServeur = scs_Inconnu;
  std::vector<TypeClaim> FClaims;
  std::vector<IPtr<ICertificat>> FCertificatsSignature;
  // All the switches start off, guest access included, so settings that nobody has filled in open
  // no shortcut at login.
  bool FLoginDirect = false;
  bool FLoginDirectToutLeTemps = false;
  bool FLoginDirectPasDeReponse = false;
  bool FAccesInvite = false;
  IPtr<IFournisseurUrlsServeur> FFournisseurUrls;
  // C++ destroys members in reverse order of declaration, so a new member that SurReponseMiseAJour
  // or Interpreter uses belongs above this line.
  TLienGestionnaireMiseAJour FLien;  // last: unsubscribes before the members go
};

class TInstanciateurParametresDelegationSaml : public TInstanciateurParametresDelegation {
 public:
  KZ_CLASSE(TInstanciateurParametresDelegationSaml, TInstanciateurParametresDelegation)
  using TInstanciateurParametresDelegation::TInstanciateurParametresDelegation;

  TObject* Instancier() override;
  // Returns a counted reference, whereas Instancier returns a bare TObject pointer; the
  // identifiers and the name are supplied here by the caller.
  IPtr<IParametresDelegationAuthentification> InstancierParametres(
      const TGUID& AIdParametres, StringView ANom, const TGUID& AIdSourceIdentifiant) override;

 protected:
  // Further addresses of the server; none here.
  virtual IPtr<IFournisseurUrlsServeur> GetFournisseurUrls() { return nullptr; }
};
