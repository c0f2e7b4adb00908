#pragma once

#include <openssl/types.h>

#include <cstdint>
#include <span>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/Certificat.h"

// TLS over byte queues, without a socket: the caller hands in what it received, takes out what it
// must send, hands in application data to protect and takes out the data deciphered. On OpenSSL:
// one SSL object over two memory BIOs. One thread at a time per context and identification.

// Request flags kept as given; only this one has a meaning here: answer a certificate request
// with the identification's certificate or with none, never looking for one.
inline constexpr uint32_t ISC_REQ_USE_SUPPLIED_CREDS = 0x80;

// States of a context.
inline constexpr uint8_t kEtatTLSNouveau = 0;
inline constexpr uint8_t kEtatTLSNegociation = 1;
inline constexpr uint8_t kEtatTLSEtabli = 2;
inline constexpr uint8_t kEtatTLSFermeture = 3;
inline constexpr uint8_t kEtatTLSFerme = 4;
inline constexpr uint8_t kEtatTLSEchec = 5;

// One side's credentials: an SSL_CTX with its protocols (TLS 1.2 and 1.3, from TLS 1.0 with
// OpenSSL's security level 0 when older versions are accepted), its certificate and, for a
// client, the machine's trust anchors and the server's name, always verified.
class IInfoIdentificationTLS : public IInterface {
 public:
  static constexpr TGUID IID{"{881813CB-1752-49AD-9869-CC61351C9A28}"};
  using Parent = IInterface;

  // A new session of these credentials (the server's name set for a client).
  virtual SSL* CreerSession() = 0;
  // One handshake step of the session: SSL_do_handshake's result.
  virtual int PoursuivreEchange(SSL* ASession) = 0;
  // The identification to go on with when the server asks the session for a client certificate:
  // one with a fitting certificate of the user's "MY" store, else one that answers without
  // certificate. Raises when this one already answered (a second request), and on a server.
  virtual IPtr<IInfoIdentificationTLS> IdentificationPourCertificatClient(SSL* ASession) = 0;
  virtual bool EstClient() = 0;
  // The certificate given to the peer, or none.
  virtual IPtr<ICertificat> GetCertificat() = 0;
};

class IContexteSecuriteTLS : public IInterface {
 public:
  static constexpr TGUID IID{"{72A36F29-B556-4376-A3E3-9ABFB50C8C1F}"};
  using Parent = IInterface;

  virtual uint8_t GetEtat() = 0;
  // From state 0 or 4: state 1; a client queues its first message.
  virtual void Demarrer() = 0;
  // In state 2: queues close_notify and ends in state 4; in 0, 3, 4 and 5 nothing.
  virtual void Terminer() = 0;
  // State 5, queues emptied.
  virtual void Abandonner() = 0;
  // In state 2: the records of the data, appended to the bytes to send.
  virtual void Chiffrer(std::span<const uint8_t> AOctets) = 0;
  virtual TBytes ExtraireDonneesRecues() = 0;
  // Processes the bytes: handshake, records, the peer's close (state 4). False when a record is
  // still incomplete and nothing came of the bytes. In state 4 bytes are ignored.
  virtual bool RecevoirDonnees(std::span<const uint8_t> AOctets) = 0;
  virtual TBytes ExtraireDonneesAEmettre() = 0;
  // "TLS 1.2, <IANA suite> (0x<4 hex digits>)"; AVersionAncienne for TLS 1.0 and 1.1.
  virtual String DecrireConnexion(bool& AVersionAncienne) = 0;
};

// Failures raise "Impossible de sécuriser l'échange avec TLS (0x%0:8x - %1:s)", with ": " and the
// verification's text when the peer's certificate was refused. A client needs the server's name
// (or address) to check its certificate against; a server certificate must have its private key.
IPtr<IInfoIdentificationTLS> CreerIdentificationTLSClient(StringView ANomServeur,
                                                          bool AVersionsAnciennes,
                                                          const IPtr<ICertificat>& ACertificat,
                                                          uint32_t ADrapeaux);
IPtr<IInfoIdentificationTLS> CreerIdentificationTLSServeur(const IPtr<ICertificat>& ACertificat,
                                                           bool AVersionsAnciennes,
                                                           uint32_t ADrapeaux);
// In state 0.
IPtr<IContexteSecuriteTLS> CreerContexteSecuriteTLS(IPtr<IInfoIdentificationTLS> AIdentification);
