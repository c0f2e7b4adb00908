/*
 * Writes and reads the byte layouts of frames, of the clear blocks inside them and of the older
 * message form. Integers are 32-bit little-endian on any host. Writers refuse sizes that do not
 * fit a signed 32-bit length, and readers check each length against the bytes present before using
 * it. Splitting a frame or reading a block returns views into the caller's buffer, which must
 * outlive them, whereas the body conversions return new buffers.
 */
#include "CommunProduits/Communication/Intermediaires/FormatTrames.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "CommunProduits/Base/Exception.h"

namespace {

[[noreturn]] void LeverFormatIncorrect() { throw Exception(kMessageFormatIncorrect); }

// Writes the low byte first, so 0x100 becomes 00 01 00 00, and returns the position just after,
// which lets callers chain fields. The destination must have four bytes of room.
uint8_t* PoserEntier(uint8_t* ADestination, int32_t AValeur) {
  const auto valeur = static_cast<uint32_t>(AValeur);
  for (int i = 0; i < 4; ++i) ADestination[i] = static_cast<uint8_t>(valeur >> (8 * i));
  return ADestination + 4;
}

uint8_t* PoserGuid(uint8_t* ADestination, const TGUID& AGuid) {
  const std::array<uint8_t, 16> octets = AGuid.Octets();
  return std::copy(octets.begin(), octets.end(), ADestination);
}

void AjouterEntier(TBytes& AOctets, int32_t AValeur) {
  uint8_t octets[4];
  PoserEntier(octets, AValeur);
  AOctets.insert(AOctets.end(), std::begin(octets), std::end(octets));
}

// Lengths travel as signed 32-bit integers; a larger size raises here instead of wrapping to a
// negative one.
int32_t Longueur(size_t ATaille) {
  if (ATaille > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw ERangeError(u"Bloc trop long pour un message");
  return static_cast<int32_t>(ATaille);
}

}  // namespace

// Does not check bounds: the caller first makes sure that four bytes exist at APosition.
int32_t LireEntierTrame(std::span<const uint8_t> AOctets, size_t APosition) {
  uint32_t valeur = 0;
  for (int i = 0; i < 4; ++i) valeur |= uint32_t{AOctets[APosition + i]} << (8 * i);
  return static_cast<int32_t>(valeur);
}

TBytes ConstruireTrame(int32_t AVersion, std::vector<TypeSousMessage> ASousMessages) {
  // A lone sub-message that kept room in front of its ciphered bytes gets the headers written
  // there, and its buffer becomes the frame without a copy.
  if (ASousMessages.size() == 1 && ASousMessages[0].Debut == kPlaceEnTeteSousMessage) {
    TypeSousMessage& seul = ASousMessages[0];
    uint8_t* position = PoserEntier(seul.Chiffre.data(), AVersion);
    position = PoserEntier(position, 1);
    // The length counts the flags' four bytes but not itself: a 116-byte buffer with Debut 16
    // gives 104.
    position = PoserEntier(position, Longueur(seul.Chiffre.size() - seul.Debut + 4));
    PoserEntier(position, seul.Autorisations);
    return std::move(seul.Chiffre);
  }
  size_t taille = kTailleEnTeteTrame;
  // Each sub-message adds 8 bytes, its length and its flags; bytes before Debut are not sent.
  for (const TypeSousMessage& sousMessage : ASousMessages)
    taille += 8 + sousMessage.Chiffre.size() - sousMessage.Debut;
  TBytes trame;
  trame.reserve(taille);
  AjouterEntier(trame, AVersion);
  AjouterEntier(trame, Longueur(ASousMessages.size()));
  for (const TypeSousMessage& sousMessage : ASousMessages) {
    const auto chiffre =
        sousMessage.Chiffre.begin() + static_cast<std::ptrdiff_t>(sousMessage.Debut);
    AjouterEntier(trame, Longueur(static_cast<size_t>(sousMessage.Chiffre.end() - chiffre) + 4));
    AjouterEntier(trame, sousMessage.Autorisations);
    trame.insert(trame.end(), chiffre, sousMessage.Chiffre.end());
  }
  return trame;
}

namespace {

// One template serves read-only and writable frames, so both go through the same checks.
template <class TOctet>
std::vector<std::span<TOctet>> Decouper(std::span<TOctet> ATrame) {
  if (ATrame.size() < kTailleEnTeteTrame) LeverFormatIncorrect();
  size_t reste = ATrame.size() - kTailleEnTeteTrame;
  const int32_t nombre = LireEntierTrame(ATrame, 4);
  // Each sub-message takes its length and at least the smallest sub-message: no more views are
  // reserved than the frame can hold.
  if (nombre < 0 || static_cast<size_t>(nombre) > reste / (4 + kTailleMinSousMessage))
    LeverFormatIncorrect();
  std::vector<std::span<TOctet>> sousMessages;
  sousMessages.reserve(static_cast<size_t>(nombre));
  size_t position = kTailleEnTeteTrame;
  for (int32_t i = 0; i < nombre; ++i) {
    // The count check only proves room for the smallest sub-messages; a longer one may have used
    // up the bytes of the next.
    if (reste < 4) LeverFormatIncorrect();
    const int32_t longueur = LireEntierTrame(ATrame, position);
    position += 4;
    reste -= 4;
    // The signed comparison rejects a negative length before the cast to size_t.
    if (longueur < static_cast<int32_t>(kTailleMinSousMessage) ||
        static_cast<size_t>(longueur) > reste)
      LeverFormatIncorrect();
    sousMessages.push_back(ATrame.subspan(position, static_cast<size_t>(longueur)));
    position += static_cast<size_t>(longueur);
    reste -= static_cast<size_t>(longueur);
  }
  // Bytes after the last announced sub-message make the whole frame invalid.
  if (reste != 0) LeverFormatIncorrect();
  return sousMessages;
}

}  // namespace

std::vector<std::span<const uint8_t>> DecouperTrame(std::span<const uint8_t> ATrame) {
  return Decouper(ATrame);
}

std::vector<std::span<uint8_t>> DecouperTrameSurPlace(std::span<uint8_t> ATrame) {
  return Decouper(ATrame);
}

// The layout is flags at 0, source at 4, target at 20, exchange at 36 and data length at 40, 44
// bytes in all. Returned alone, the header can be ciphered as a piece in front of the data without
// joining them.
std::array<uint8_t, kTailleEnTeteBlocClair> EnTeteBlocClair(int32_t AAutorisations,
                                                            const TGUID& AIdSource,
                                                            const TGUID& AIdCible,
                                                            int32_t AIdEchange, size_t ALongueur) {
  std::array<uint8_t, kTailleEnTeteBlocClair> enTete;
  uint8_t* position = PoserEntier(enTete.data(), AAutorisations);
  position = PoserGuid(position, AIdSource);
  position = PoserGuid(position, AIdCible);
  position = PoserEntier(position, AIdEchange);
  PoserEntier(position, Longueur(ALongueur));
  return enTete;
}

TBytes EcrireBlocClair(int32_t AAutorisations, const TGUID& AIdSource, const TGUID& AIdCible,
                       int32_t AIdEchange, std::span<const uint8_t> ADonnees) {
  const auto enTete =
      EnTeteBlocClair(AAutorisations, AIdSource, AIdCible, AIdEchange, ADonnees.size());
  TBytes bloc;
  bloc.reserve(enTete.size() + ADonnees.size());
  bloc.insert(bloc.end(), enTete.begin(), enTete.end());
  bloc.insert(bloc.end(), ADonnees.begin(), ADonnees.end());
  return bloc;
}

TypeBlocClair LireBlocClair(std::span<const uint8_t> ABloc, int32_t AAutorisations) {
  // The flags inside the block must equal those the caller passes, so a block read under other
  // flags is refused.
  if (ABloc.size() < kTailleEnTeteBlocClair || LireEntierTrame(ABloc, 0) != AAutorisations)
    LeverFormatIncorrect();
  const int32_t longueur = LireEntierTrame(ABloc, 40);
  // The length must match exactly: a 54-byte block must announce 10, neither less nor more.
  if (longueur < 0 || static_cast<size_t>(longueur) != ABloc.size() - kTailleEnTeteBlocClair)
    LeverFormatIncorrect();
  // The data are a view into ABloc, while the offsets mirror the order written by EnTeteBlocClair.
  return {TGUID::DepuisOctets(ABloc.data() + 4), TGUID::DepuisOctets(ABloc.data() + 20),
          LireEntierTrame(ABloc, 36), ABloc.subspan(kTailleEnTeteBlocClair)};
}

// Appends to AMessage, so the body of ALongueur bytes can follow in the same buffer.
void EcrireEnTeteAncien(TBytes& AMessage, int32_t AAutorisations, int32_t AIdEchange,
                        uint8_t AGenre, size_t ALongueur) {
  // Zeroed first because the kind fills only byte 16; bytes 17 to 19 are padding before the GUID
  // at 20.
  uint8_t enTete[kTailleEnTeteAncien] = {};
  uint8_t* position = PoserEntier(enTete, kVersionAncienne);
  position = PoserEntier(position, AAutorisations);
  position = PoserEntier(position, AIdEchange);
  position = PoserEntier(position, Longueur(ALongueur));
  *position = AGenre;
  PoserGuid(enTete + 20, kGuidEnTeteAncien);
  AMessage.insert(AMessage.end(), std::begin(enTete), std::end(enTete));
}

TypeEnTeteAncien LireMessageAncien(std::span<const uint8_t> AMessage) {
  if (AMessage.size() < kTailleEnTeteAncien) LeverFormatIncorrect();
  const int32_t longueur = LireEntierTrame(AMessage, 12);
  // As for a clear block, the announced length must cover exactly what follows the header.
  if (longueur < 0 || static_cast<size_t>(longueur) != AMessage.size() - kTailleEnTeteAncien)
    LeverFormatIncorrect();
  return {LireEntierTrame(AMessage, 4), LireEntierTrame(AMessage, 8), AMessage[kOffsetGenreAncien],
          AMessage.subspan(kTailleEnTeteAncien)};
}

// The older form puts a fixed 16-byte GUID before the request.
TBytes CorpsRequeteAncien(std::span<const uint8_t> ARequete) {
  TBytes corps(16 + ARequete.size());
  std::copy(ARequete.begin(), ARequete.end(), PoserGuid(corps.data(), kGuidRequeteAncienne));
  return corps;
}

TBytes CorpsReponseAncien(std::span<const uint8_t> AReponse) {
  if (AReponse.size() < kTailleMinReponse) LeverFormatIncorrect();
  // The older body moves the first byte after the four that follow it, then pads to offset 8.
  // Seven bytes a b c d e f g become b c d e a, three padding bytes, f g: ten in all.
  TBytes corps(AReponse.size() + 3);
  std::copy(AReponse.begin() + 1, AReponse.begin() + 5, corps.begin());
  corps[4] = AReponse[0];
  std::copy(AReponse.begin() + 5, AReponse.end(), corps.begin() + 8);
  return corps;
}

// Drops the 16 bytes that CorpsRequeteAncien puts in front; a body of exactly 16 gives an empty
// request.
TBytes RequeteDepuisCorpsAncien(std::span<const uint8_t> ACorps) {
  if (ACorps.size() < 16) LeverFormatIncorrect();
  return TBytes(ACorps.begin() + 16, ACorps.end());
}

TBytes ReponseDepuisCorpsAncien(std::span<const uint8_t> ACorps) {
  if (ACorps.size() < kTailleMinReponse) LeverFormatIncorrect();
  // A body that ends inside the padding is accepted and gives a response without data; the min
  // keeps the start from passing the end.
  const size_t debutDonnees = std::min<size_t>(ACorps.size(), 8);
  TBytes reponse;
  reponse.reserve(5 + ACorps.size() - debutDonnees);
  // Puts the byte at offset 4 back in front, undoing CorpsReponseAncien: a ten-byte body gives 5 +
  // 2 = 7 bytes.
  reponse.push_back(ACorps[4]);
  reponse.insert(reponse.end(), ACorps.begin(), ACorps.begin() + 4);
  reponse.insert(reponse.end(), ACorps.begin() + static_cast<std::ptrdiff_t>(debutDonnees),
                 ACorps.end());
  return reponse;
}
