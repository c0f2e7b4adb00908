#pragma once

#include <optional>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/Certificat.h"
#include "CommunProduits/Securite/Crypto/PointeursOpenSsl.h"

// Certificate stores. A store is a folder of PEM files, "<SHA-1 thumbprint in upper-case hex>.pem"
// (the certificate in OpenSSL's auxiliary form, whose alias is the friendly name) and, with a
// private key, "<same>.key" (PKCS#8, mode 0600):
//   machine stores  <DossierConfigurationMachine>/Morvane/Certificats/<NAME>/
//   user stores     <DossierConfigurationUtilisateur>/Morvane/Certificats/<NAME>/
// NAME is the store's name upper-cased. A folder or file that fails the trust rule of
// configuration files is not read (one trace line): no other account may plant a trust anchor.
// The machine "ROOT" store also lists the system's bundle of roots after its folder, never
// writing to it; a user "ROOT" store lists its folder then the machine's "ROOT".
// One thread at a time per object.
class IMagasinCertificats : public IInterface {
 public:
  static constexpr TGUID IID{"{EFB255D9-8E5D-4655-94E5-687C46936CA1}"};
  using Parent = IInterface;

  // The store's folder.
  virtual String GetHandle() = 0;
  // In file-name order.
  virtual std::vector<IPtr<ICertificat>> GetCertificats() = 0;
  // Writes the certificate (replacing a present copy; a present key is kept when the certificate
  // brings none) and returns the stored copy. A non-empty SDDL text is checked; the key file is
  // 0600 whatever it says. Failure raises "Échec de l'ajout d'un certificat dans un magasin de
  // certificats [0x%0:.8x] : %1:s".
  virtual IPtr<ICertificat> Ajouter(ICertificat& ACertificat, StringView ASddl) = 0;
  // Detaches the certificate's handle and removes its files; failure raises "Échec de la
  // suppression d'un certificat d'un magasin de certificats [0x%0:.8x] : %1:s".
  virtual void Supprimer(ICertificat& ACertificat) = 0;
  // 16 bytes MD5, 20 SHA-1, 32 SHA-256; another length raises kMessageTailleHachage.
  virtual IPtr<ICertificat> TrouverParEmpreinte(const TBytes& AEmpreinte) = 0;
  // The first whose subject contains the text, ignoring case.
  virtual IPtr<ICertificat> TrouverParSujet(StringView ATexte) = 0;
  // The first issued by that name with that serial (CorrespondA's rule); when none, the name's
  // text is read again in reverse order.
  virtual IPtr<ICertificat> TrouverParEmetteurEtNumero(StringView AEmetteur,
                                                       const TBytes& ANumeroSerie) = 0;
};

// "MY", "ROOT" and "CA" always open; another name only when its folder exists, else "Impossible
// d'ouvrir le magasin de certificats "%0:s" [0x%1:.8x] : %2:s" with code 2 (123 for a name that
// is not one plain path component).
IPtr<IMagasinCertificats> OuvrirMagasinSysteme(StringView ANom, bool AMachineLocale);

// None without a thumbprint, or when the certificate found lacks one of the required usages.
IPtr<ICertificat> TrouverCertificatDansMagasin(StringView ANom,
                                               const std::optional<TBytes>& AEmpreinte,
                                               TypeUsagesCle AUsagesRequis, bool AMachineLocale);

// The machine's trust anchors (its "ROOT" store) for OpenSSL's verifications; the TLS clients
// trust these. The files are read at each call, parsed again only when they changed; the store is
// shared, read-only. Any thread.
TPtrMagasinX509 MagasinConfianceMachine();

// The certificates of the machine's store ANom as OpenSSL objects, for chains.
TPtrPileX509 CertificatsMagasinMachine(StringView ANom);
