/*
 * Helpers for the two ends of the login exchange. ChiffreurDefiAuthentification turns the typed
 * credentials and the identification answer into the challenge cipher; the reading and writing
 * functions convert the authentication answer from and to bytes, and must agree on its layout. The
 * channel secret is wiped with its record and traced by length only.
 */
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Securite/Crypto/ChiffreurLoginMotDePasse.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"

// Wiped before the vector releases its buffer, which would otherwise leave the bytes in freed
// memory.
TypeReponseAuthentificationASUtilisateur::~TypeReponseAuthentificationASUtilisateur() {
  Effacer(SecretChiffrement);
}

String TypeReponseAuthentificationASUtilisateur::TexteTrace() const {
  return Format(
      u"IdentUtilisateur=%d NecessiteCreationSuperAdministrateur=%s "
      u"SecretChiffrement=(%d octets)",
      {static_cast<int64_t>(IdentUtilisateur),
       String(NecessiteCreationSuperAdministrateur ? u"True" : u"False"),
       static_cast<int64_t>(SecretChiffrement.size())});
}

IPtr<IChiffreur> ChiffreurDefiAuthentification(
    const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse,
    const TypeReponseIdentificationASUtilisateur& AIdentification) {
  // The password is digested first, since the digest, not the typed password, enters the key.
  // Normalisation is requested only when the comparison options are not empty.
  const TypeMotDePasseOffusque empreinte =
      HacherMotDePasse(AMotDePasse, AIdentification.AleaPourEmpreinteMotDePasse,
                       !AIdentification.ModeComparaisonMotDePasse.EstVide());
  return ChiffreurDepuisLoginEtMotDePasse(ALogin, AIdentification.ModeComparaisonLogin, empreinte);
}

bool LireReponseAuthentification(std::span<const uint8_t> AOctets,
                                 TypeReponseAuthentificationASUtilisateur& AReponse) {
  // Wiped before clear, which only resets the size and leaves the old bytes in the buffer.
  Effacer(AReponse.SecretChiffrement);
  AReponse.SecretChiffrement.clear();
  AReponse.IdentUtilisateur = 0;
  AReponse.NecessiteCreationSuperAdministrateur = false;
  // Exactly 5 bytes are accepted and give an empty secret.
  if (AOctets.size() < kTailleEnTeteReponseAuthentification) return false;
  // Bytes 01 02 00 00 give 1 + 2 * 256 = 513. Widening before the shift keeps a high last byte out
  // of the sign bit of an int.
  AReponse.IdentUtilisateur =
      static_cast<uint32_t>(AOctets[0]) | static_cast<uint32_t>(AOctets[1]) << 8 |
      static_cast<uint32_t>(AOctets[2]) << 16 | static_cast<uint32_t>(AOctets[3]) << 24;
  AReponse.NecessiteCreationSuperAdministrateur = AOctets[4] != 0;
  AReponse.SecretChiffrement.assign(AOctets.begin() + kTailleEnTeteReponseAuthentification,
                                    AOctets.end());
  return true;
}

TBytes ReponseAuthentificationEnOctets(const TypeReponseAuthentificationASUtilisateur& AReponse) {
  TBytes octets;
  octets.reserve(kTailleEnTeteReponseAuthentification + AReponse.SecretChiffrement.size());
  // Lowest byte first, as the reader expects: 513 becomes 01 02 00 00.
  for (int decalage = 0; decalage < 32; decalage += 8)
    octets.push_back(static_cast<uint8_t>(AReponse.IdentUtilisateur >> decalage));
  octets.push_back(AReponse.NecessiteCreationSuperAdministrateur ? 1 : 0);
  octets.insert(octets.end(), AReponse.SecretChiffrement.begin(), AReponse.SecretChiffrement.end());
  return octets;
}

ESAEchecAuthentification::ESAEchecAuthentification(String AMessage)
    : EExceptionSerialisable(AMessage.empty() ? String(u"Identifiant ou mot de passe incorrect")
                                              : std::move(AMessage)) {}

ESANonAutorise::ESANonAutorise() : EExceptionSerialisable(u"Vos droits sont insuffisants.") {}

void EnregistrerExceptionsAuthentification() {
  EExceptionSerialisable::DeclarerMetaInfoClasse<ESAEchecAuthentification>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<ESANonAutorise>();
}
