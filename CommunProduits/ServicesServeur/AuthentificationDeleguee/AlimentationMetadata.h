#pragma once

#include <vector>

#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Securite/Crypto/Certificat.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationAuthentification.h"

// The part of the product's own metadata that a delegation writes when the server publishes it.

class IAlimentationMetadata : public IInterface {
 public:
  static constexpr TGUID IID{"{95790E88-8988-4D33-9A19-89BA1295CBE9}"};
  using Parent = IInterface;

  // Writes this delegation's description into the product's EntityDescriptor; ACertificat may be
  // null.
  virtual void AlimenterMetadata(TNoeudXml ANoeudPere, const IPtr<ICertificat>& ACertificat) = 0;
};

// The decoration by which a product gives a delegation the address of its server.
class IDecorationUrlServeur : public IDecorationParametresDelegationAuthentification {
 public:
  static constexpr TGUID IID{"{0EC6ABB1-AE45-4AC1-8534-7987916F9B6F}"};
  using Parent = IDecorationParametresDelegationAuthentification;

  virtual String GetUrlServeur() = 0;
};

// Further addresses of the server, from a product.
class IFournisseurUrlsServeur : public IInterface {
 public:
  static constexpr TGUID IID{"{AB487B4D-1FCF-4490-87C4-DD8FF7F358B7}"};
  using Parent = IInterface;

  virtual std::vector<String> GetUrls() = 0;
};

// The server's addresses: the decoration's, when the settings answer it, then the provider's.
std::vector<String> UrlsServeur(IParametresDelegationAuthentification& AParametres,
                                IFournisseurUrlsServeur* AFournisseur);

// A "KeyDescriptor" for encryption holding the certificate's DER bytes in Base64 lines of 76
// characters.
void AjouterDescripteurCleChiffrement(TNoeudXml ANoeudPere, ICertificat& ACertificat);
