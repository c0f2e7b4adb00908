#pragma once

// How the relay, as a client of the product's main server, reaches and logs in to it: node
// "PARAMETRESSERVICENT" (VERSION "1") of the relay's settings file, which is 0600 since it holds the
// service login and its fingerprint, obfuscated:
//
//   <PARAMETRESSERVICENT VERSION="1">
//     <IDENTSERVEURDONNEES>0</...> <IDENTSERVEURSECONDAIRE>0</...>
//     <ADRESSEIPSERVEUR>serveur.lycee.fr</...> <PORTTCPSERVEUR>49500</...>
//     <LOGIN>hexadecimal form</LOGIN> <EMPREINTENUMERIQUE>hexadecimal form</...>
//     <METHODELOGIN>0 to 2</METHODELOGIN>
//
// Read once at creation; then the held values are authoritative and every change writes the whole
// node. Application thread.

#include <cstdint>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "relay/connexions/FournisseurIdentServiceBrx.h"

class IParametresConnexionServiceNTClient : public IInterface {
 public:
  static constexpr TGUID IID{"{64F55B2A-88BB-4672-A5B4-29E7EBE6E107}"};
  using Parent = IInterface;

  // Clears the login, the fingerprint, the method, the service identifier and both server
  // identifiers, then writes; the address and port stay.
  virtual void Reinitialiser() = 0;
  virtual bool LoginAbsent() = 0;
  virtual bool ParametresComplets() = 0;
  // The address cleared, the default port; nothing written.
  virtual void EffacerServeur() = 0;
  // Asked of the identifier provider once, then kept.
  virtual String GetIdentService() = 0;
  virtual String GetAdresseIPServeur() = 0;
  virtual void SetAdresseIPServeur(StringView AValeur) = 0;
  virtual uint16_t GetPortTCPServeur() = 0;
  virtual void SetPortTCPServeur(uint16_t AValeur) = 0;
  virtual TypeLoginOffusque GetLogin() = 0;
  // These three write only when the value changes.
  virtual void SetLogin(const TypeLoginOffusque& AValeur) = 0;
  virtual TypeMotDePasseOffusque GetEmpreinteNumerique() = 0;
  virtual void SetEmpreinteNumerique(const TypeMotDePasseOffusque& AValeur) = 0;
  virtual uint8_t GetMethodeLogin() = 0;
  virtual void SetMethodeLogin(uint8_t AValeur) = 0;
  // The three together in one write, so the file never holds a login without its fingerprint
  // and method. A failed write raises and leaves the file as it was; the held values are the new
  // ones all the same, as the caller's main server already knows them.
  virtual void SetLoginService(const TypeLoginOffusque& ALogin,
                               const TypeMotDePasseOffusque& AEmpreinteNumerique,
                               uint8_t AMethodeLogin) = 0;
  // Writes the node into AFichier with the held identifiers, address and port and the given
  // credentials; the held values do not change.
  virtual void EcrireDans(IPersistanceParametresApplicatif& AFichier,
                          const TypeLoginOffusque& ALogin,
                          const TypeMotDePasseOffusque& AEmpreinteNumerique,
                          uint8_t AMethodeLogin) = 0;
};

class TParametresConnexionServiceNTClient final
    : public TImplemente<TObjetInterfacable, IParametresConnexionServiceNTClient> {
 public:
  KZ_CLASSE(TParametresConnexionServiceNTClient, TObjetInterfacable)

  static constexpr uint8_t kMethodeLoginMax = 2;

  // Reads the node; a damaged LOGIN or EMPREINTENUMERIQUE raises "Valeur héxadécimale incorrecte".
  TParametresConnexionServiceNTClient(IPtr<IPersistanceParametresApplicatif> AFichier,
                                      uint16_t APortParDefaut,
                                      IPtr<IFournisseurIdentService> AFournisseurIdent);

  void Reinitialiser() override;
  bool LoginAbsent() override;
  bool ParametresComplets() override;
  void EffacerServeur() override;
  String GetIdentService() override;
  String GetAdresseIPServeur() override { return FAdresseIPServeur; }
  void SetAdresseIPServeur(StringView AValeur) override;
  uint16_t GetPortTCPServeur() override { return FPortTCPServeur; }
  void SetPortTCPServeur(uint16_t AValeur) override;
  TypeLoginOffusque GetLogin() override { return FLogin; }
  void SetLogin(const TypeLoginOffusque& AValeur) override;
  TypeMotDePasseOffusque GetEmpreinteNumerique() override { return FEmpreinteNumerique; }
  void SetEmpreinteNumerique(const TypeMotDePasseOffusque& AValeur) override;
  uint8_t GetMethodeLogin() override { return FMethodeLogin; }
  void SetMethodeLogin(uint8_t AValeur) override;
  void SetLoginService(const TypeLoginOffusque& ALogin,
                       const TypeMotDePasseOffusque& AEmpreinteNumerique,
                       uint8_t AMethodeLogin) override;
  void EcrireDans(IPersistanceParametresApplicatif& AFichier, const TypeLoginOffusque& ALogin,
                  const TypeMotDePasseOffusque& AEmpreinteNumerique,
                  uint8_t AMethodeLogin) override;

  int32_t GetIdentServeurDonnees() const { return FIdentServeurDonnees; }
  int32_t GetIdentServeurSecondaire() const { return FIdentServeurSecondaire; }

 private:
  void Lire();
  void Ecrire() { EcrireDans(*FFichier, FLogin, FEmpreinteNumerique, FMethodeLogin); }

  const IPtr<IPersistanceParametresApplicatif> FFichier;
  const uint16_t FPortParDefaut;
  const IPtr<IFournisseurIdentService> FFournisseurIdent;
  String FIdentService;
  int32_t FIdentServeurDonnees = 0;
  int32_t FIdentServeurSecondaire = 0;
  String FAdresseIPServeur;
  uint16_t FPortTCPServeur;
  TypeLoginOffusque FLogin;
  TypeMotDePasseOffusque FEmpreinteNumerique;
  uint8_t FMethodeLogin = 0;
};
