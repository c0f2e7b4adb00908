/*
 * Writes and reads the byte blocks of four messages: request, response, channel key and channel
 * closing. Integers go low byte first, and each block of variable size has its length in a fixed
 * header. The readers check the header's size, then the lengths, then that the total matches
 * exactly, before they take any block. The LireVue functions return spans over the caller's bytes,
 * while the other readers return values of their own.
 */
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"

#include <limits>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

namespace {

KZ_CHAINE_RESSOURCE(MessagesInterlocuteur, RequeteIncorrecte, u"La requête a un format incorrect.");
KZ_CHAINE_RESSOURCE(MessagesInterlocuteur, ReponseIncorrecte, u"La réponse a un format incorrect.");

// Writes the ATaille low bytes, lowest first, whatever the machine's own order: 0x1234 on 2 bytes
// gives 34 then 12.
void AjouterEntier(TBytes& AOctets, uint32_t AValeur, int ATaille) {
  for (int i = 0; i < ATaille; ++i) AOctets.push_back(static_cast<uint8_t>(AValeur >> (8 * i)));
}

// Checks no bounds: the callers compare the size with the fixed header first. Each byte is widened
// to uint32_t before the shift, since a shift by 24 could overflow a signed int.
uint32_t LireEntier(std::span<const uint8_t> AOctets, size_t APosition, int ATaille) {
  uint32_t valeur = 0;
  for (int i = 0; i < ATaille; ++i) valeur |= uint32_t{AOctets[APosition + i]} << (8 * i);
  return valeur;
}

// Takes 16 bytes: D1, D2 and D3 low byte first, then the bytes of D4 in their order. LireGuid must
// keep the same layout.
void AjouterGuid(TBytes& AOctets, const TGUID& AGuid) {
  AjouterEntier(AOctets, AGuid.D1, 4);
  AjouterEntier(AOctets, AGuid.D2, 2);
  AjouterEntier(AOctets, AGuid.D3, 2);
  AOctets.insert(AOctets.end(), AGuid.D4.begin(), AGuid.D4.end());
}

TGUID LireGuid(std::span<const uint8_t> AOctets, size_t APosition) {
  TGUID guid;
  guid.D1 = LireEntier(AOctets, APosition, 4);
  guid.D2 = static_cast<uint16_t>(LireEntier(AOctets, APosition + 4, 2));
  guid.D3 = static_cast<uint16_t>(LireEntier(AOctets, APosition + 6, 2));
  for (size_t i = 0; i < guid.D4.size(); ++i) guid.D4[i] = AOctets[APosition + 8 + i];
  return guid;
}

// Lengths are signed on the wire: a negative one, or a block too long for the format, is refused
// rather than split at a wrong place.
int32_t Longueur(size_t ATaille) {
  if (ATaille > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw ERangeError(u"Bloc trop long pour un message");
  return static_cast<int32_t>(ATaille);
}

// AErreur is loaded only on failure: messages are read at every call.
int32_t LireLongueur(std::span<const uint8_t> AOctets, size_t APosition,
                     const TChaineRessource& AErreur) {
  // The four bytes FF FF FF FF, for instance, read as -1 and are refused.
  const auto longueur = static_cast<int32_t>(LireEntier(AOctets, APosition, 4));
  if (longueur < 0) throw EExceptionSerialisable(ChargerChaine(AErreur));
  return longueur;
}

TBytes Copie(std::span<const uint8_t> AOctets) { return TBytes(AOctets.begin(), AOctets.end()); }

}  // namespace

// Layout: GUID at 0, method index at 16, length of the parameters at 20, length of the annex data
// at 24, then the two blocks from 28. With 3 bytes of parameters and 2 of annex data the message
// takes 33 bytes.
TBytes EcrireMessageRequete(const TGUID& AGuidService, int32_t AIndiceMethode,
                            std::span<const uint8_t> AParametres,
                            std::span<const uint8_t> ADonneesAnnexes) {
  const int32_t p = Longueur(AParametres.size());
  const int32_t a = Longueur(ADonneesAnnexes.size());
  TBytes octets;
  octets.reserve(28 + AParametres.size() + ADonneesAnnexes.size());
  AjouterGuid(octets, AGuidService);
  AjouterEntier(octets, static_cast<uint32_t>(AIndiceMethode), 4);
  AjouterEntier(octets, static_cast<uint32_t>(p), 4);
  AjouterEntier(octets, static_cast<uint32_t>(a), 4);
  octets.insert(octets.end(), AParametres.begin(), AParametres.end());
  octets.insert(octets.end(), ADonneesAnnexes.begin(), ADonneesAnnexes.end());
  return octets;
}

// The spans returned point into AOctets, which must outlive them.
TypeVueMessageRequete LireVueMessageRequete(std::span<const uint8_t> AOctets) {
  if (AOctets.size() < 28)
    throw EExceptionSerialisable(ChargerChaine(MessagesInterlocuteur_RS_RequeteIncorrecte));
  const int32_t p = LireLongueur(AOctets, 20, MessagesInterlocuteur_RS_RequeteIncorrecte);
  const int32_t a = LireLongueur(AOctets, 24, MessagesInterlocuteur_RS_RequeteIncorrecte);
  // Added in 64 bits: two lengths of 2147483647 plus 28 would wrap round to 26 in 32 bits and
  // could match a short message. The match is exact, so with lengths 3 and 2 both 32 and 34 bytes
  // are refused, and the spans below stay within the block.
  if (AOctets.size() != 28 + uint64_t{static_cast<uint32_t>(p)} + static_cast<uint32_t>(a))
    throw EExceptionSerialisable(ChargerChaine(MessagesInterlocuteur_RS_RequeteIncorrecte));
  return {LireGuid(AOctets, 0), static_cast<int32_t>(LireEntier(AOctets, 16, 4)),
          AOctets.subspan(28, static_cast<size_t>(p)),
          AOctets.subspan(28 + static_cast<size_t>(p), static_cast<size_t>(a))};
}

// Copies both blocks, so the result may outlive AOctets.
TypeMessageRequete LireMessageRequete(std::span<const uint8_t> AOctets) {
  const TypeVueMessageRequete vue = LireVueMessageRequete(AOctets);
  return {vue.GuidService, vue.IndiceMethode, Copie(vue.Parametres), Copie(vue.DonneesAnnexes)};
}

// Layout: status at 0, length at 1, data from 5. The status is carried as it is, without a check
// on either side.
TBytes EcrireMessageReponse(uint8_t AStatut, std::span<const uint8_t> ADonnees) {
  const int32_t n = Longueur(ADonnees.size());
  TBytes octets;
  octets.reserve(5 + ADonnees.size());
  octets.push_back(AStatut);
  AjouterEntier(octets, static_cast<uint32_t>(n), 4);
  octets.insert(octets.end(), ADonnees.begin(), ADonnees.end());
  return octets;
}

// A response without data is valid: 5 bytes with a length of 0 give an empty span. As in the
// request, the span lives no longer than AOctets.
TypeVueMessageReponse LireVueMessageReponse(std::span<const uint8_t> AOctets) {
  if (AOctets.size() < 5)
    throw EExceptionSerialisable(ChargerChaine(MessagesInterlocuteur_RS_ReponseIncorrecte));
  const int32_t n = LireLongueur(AOctets, 1, MessagesInterlocuteur_RS_ReponseIncorrecte);
  if (AOctets.size() != 5 + uint64_t{static_cast<uint32_t>(n)})
    throw EExceptionSerialisable(ChargerChaine(MessagesInterlocuteur_RS_ReponseIncorrecte));
  // The rest after the header is exactly n bytes, by the check above.
  return {AOctets[0], AOctets.subspan(5)};
}

TypeMessageReponse LireMessageReponse(std::span<const uint8_t> AOctets) {
  const TypeVueMessageReponse vue = LireVueMessageReponse(AOctets);
  return {vue.Statut, Copie(vue.Donnees)};
}

// Layout: owner's GUID at 0, key length at 16, key from 20, so a key of 32 bytes gives 52 bytes.
TBytes EcrireMessageCleCanal(const TGUID& AIdProprietaire, std::span<const uint8_t> ACle) {
  const int32_t k = Longueur(ACle.size());
  TBytes octets;
  octets.reserve(20 + ACle.size());
  AjouterGuid(octets, AIdProprietaire);
  AjouterEntier(octets, static_cast<uint32_t>(k), 4);
  octets.insert(octets.end(), ACle.begin(), ACle.end());
  return octets;
}

// Returns a copy of the key, independent of AOctets. A bad format raises the same text as a bad
// response.
TypeMessageCleCanal LireMessageCleCanal(std::span<const uint8_t> AOctets) {
  if (AOctets.size() < 20)
    throw EExceptionSerialisable(ChargerChaine(MessagesInterlocuteur_RS_ReponseIncorrecte));
  const int32_t k = LireLongueur(AOctets, 16, MessagesInterlocuteur_RS_ReponseIncorrecte);
  if (AOctets.size() != 20 + uint64_t{static_cast<uint32_t>(k)})
    throw EExceptionSerialisable(ChargerChaine(MessagesInterlocuteur_RS_ReponseIncorrecte));
  return {LireGuid(AOctets, 0), Copie(AOctets.subspan(20, static_cast<size_t>(k)))};
}

// The GUID alone, without a length, since its size is fixed.
TBytes EcrireMessageFermetureCanal(const TGUID& AIdProprietaire) {
  TBytes octets;
  octets.reserve(16);
  AjouterGuid(octets, AIdProprietaire);
  return octets;
}

// Any size other than 16 is refused, longer ones included.
TGUID LireMessageFermetureCanal(std::span<const uint8_t> AOctets) {
  if (AOctets.size() != 16)
    throw EExceptionSerialisable(ChargerChaine(MessagesInterlocuteur_RS_ReponseIncorrecte));
  return LireGuid(AOctets, 0);
}
