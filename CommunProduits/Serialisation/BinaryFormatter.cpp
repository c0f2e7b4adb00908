#include "CommunProduits/Serialisation/BinaryFormatter.h"

#include <algorithm>
#include <cstring>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

namespace {

// The characters a string object holds without allocating.
const size_t kCaracteresDansLaChaine = String().capacity();

void EffacerHorsBornes(uint8_t* AOctets, uint32_t ATaille, const TTypeInfo& AElement) {
  const int64_t base = AElement.Min - AElement.Min % 8;
  for (uint32_t j = 0; j < ATaille; ++j)
    for (int b = 0; b < 8; ++b) {
      const int64_t ordinal = base + 8 * int64_t(j) + b;
      if (ordinal < AElement.Min || ordinal > AElement.Max)
        AOctets[j] = static_cast<uint8_t>(AOctets[j] & ~(1u << b));
    }
}

// Byte arrays, the blocks most calls carry, go as one area each way instead of a call per byte
// (the same bytes: each element is one raw byte).
bool EstTableauOctets(const TTypeInfo& AType) {
  return AType.Tableau == &TOperationsVecteur<uint8_t>::Operations;
}

}  // namespace

void TBinaryFormatter::EcrireDateHeure(TDateTime AValeur, bool AEstUTC) {
  (void)AEstUTC;
  EcrireFixe(static_cast<double>(AValeur));
}

TDateTime TBinaryFormatter::LireDateHeure(bool AEstUTC) {
  (void)AEstUTC;
  return TDateTime(LireFixe<double>());
}

uint32_t TBinaryFormatter::LireNombreOctets() {
  const int32_t nombre = LireFixe<int32_t>();
  // A message's stream answers without the two virtual calls of the general check.
  const bool dansLeFlux = FMemoire && nombre >= 0 &&
                          FMemoire->TFluxMemoire::Position() <= FMemoire->TFluxMemoire::Taille() &&
                          static_cast<uint64_t>(nombre) <=
                              FMemoire->TFluxMemoire::Taille() - FMemoire->TFluxMemoire::Position();
  if (!dansLeFlux) VerifierNombreElements(nombre, 1);
  return static_cast<uint32_t>(nombre);
}

void TBinaryFormatter::EcrireChaine(StringView AValeur) {
  // The count and the encoded bytes go to the stream in one write.
  const size_t taille = sizeof(int32_t) + TEncodage::TailleMaximale(AValeur.size());
  if (FTampon.size() < taille) FTampon.resize(taille);
  const size_t longueur = GetEncodage().Encoder(AValeur, FTampon.data() + sizeof(int32_t));
  if (longueur > INT32_MAX) ErreurTailleElements(2);
  const auto nombre = static_cast<int32_t>(longueur);
  std::memcpy(FTampon.data(), &nombre, sizeof nombre);
  const size_t total = sizeof nombre + longueur;
  if (EcrireFlux(FTampon.data(), total) != total) ErreurEcritureFlux();
}

String TBinaryFormatter::LireChaine() {
  const uint32_t longueur = LireNombreOctets();
  // Each byte decodes to at most one character; the buffer grows to the longest string. One
  // count for both.
  const uint64_t caracteres =
      longueur > kCaracteresDansLaChaine ? (uint64_t{longueur} + 1) * sizeof(char16_t) : 0;
  const uint64_t croissance = FTampon.size() < longueur ? longueur - FTampon.size() : 0;
  if (caracteres + croissance > 0) TCustomFormateur::ImputerAllocation(caracteres + croissance);
  if (croissance > 0) FTampon.resize(longueur);
  if (LireFlux(FTampon.data(), longueur) != longueur) ErreurLectureFlux();
  return GetEncodage().Decoder(std::span<const uint8_t>(FTampon.data(), longueur));
}

void TBinaryFormatter::EcrireGuid(const TGUID& AValeur) { EcrireFixe(AValeur.Octets()); }

TGUID TBinaryFormatter::LireGuid() {
  return TGUID::DepuisOctets(LireFixe<std::array<uint8_t, 16>>().data());
}

void TBinaryFormatter::EcrireOctets(std::span<const uint8_t> AValeur) {
  if (AValeur.size() > INT32_MAX) ErreurTailleElements(2);
  EcrireFixe(static_cast<int32_t>(AValeur.size()));
  EcrireTampon(AValeur.data(), AValeur.size());
}

TBytes TBinaryFormatter::LireOctets() {
  const uint32_t longueur = LireNombreOctets();
  TCustomFormateur::ImputerAllocation(longueur);
  if (const uint8_t* enPlace = LireSurPlace(longueur)) return TBytes(enPlace, enPlace + longueur);
  TBytes octets;
  LireOctetsDans(octets, longueur);
  return octets;
}

void TBinaryFormatter::LireOctetsDans(TBytes& AOctets, uint32_t ALongueur) {
  if (const uint8_t* enPlace = LireSurPlace(ALongueur)) {
    AOctets.assign(enPlace, enPlace + ALongueur);
    return;
  }
  AOctets.resize(ALongueur);
  LireTampon(AOctets.data(), ALongueur);
}

void TBinaryFormatter::EcrireTampon(const void* AAdresse, size_t ATaille) {
  if (ATaille > 0 && EcrireFlux(AAdresse, ATaille) != ATaille) ErreurEcritureFlux();
}

void TBinaryFormatter::LireTampon(void* AAdresse, size_t ATaille) {
  if (ATaille > 0 && LireFlux(AAdresse, ATaille) != ATaille) ErreurLectureFlux();
}

void TBinaryFormatter::EcrireContenuFlux(TFlux& ASource) {
  const uint64_t taille = ASource.Taille();
  if (taille > UINT32_MAX) ErreurTailleElements(4);
  EcrireFixe(static_cast<uint32_t>(taille));
  ASource.SetPosition(0);
  TBytes morceau(std::min<uint64_t>(taille, kTailleMorceauCopie));
  for (uint64_t reste = taille; reste > 0;) {
    const size_t n = std::min<uint64_t>(reste, kTailleMorceauCopie);
    if (ASource.Lire(morceau.data(), n) != n) ErreurEcritureFlux();
    if (Flux().Ecrire(morceau.data(), n) != n) ErreurEcritureFlux();
    reste -= n;
  }
}

void TBinaryFormatter::LireContenuFlux(TFlux& ACible) {
  const uint32_t taille = LireFixe<uint32_t>();
  // A count beyond the bytes left fails before the target is touched.
  if (taille > Flux().OctetsRestants()) ErreurLectureFlux();
  TCustomFormateur::ImputerAllocation(taille);
  TBytes morceau(std::min<uint64_t>(taille, kTailleMorceauCopie));
  for (uint64_t reste = taille; reste > 0;) {
    const size_t n = std::min<uint64_t>(reste, kTailleMorceauCopie);
    if (Flux().Lire(morceau.data(), n) != n) ErreurLectureFlux();
    if (ACible.Ecrire(morceau.data(), n) != n) ErreurLectureFlux();
    reste -= n;
  }
}

bool TBinaryFormatter::TesterOctets(std::span<const uint8_t> AAttendu) {
  TFlux& flux = Flux();
  const uint64_t position = flux.Position();
  int32_t nombre = 0;
  bool egal = flux.Lire(&nombre, sizeof nombre) == sizeof nombre &&
              static_cast<uint64_t>(nombre) == AAttendu.size();
  if (egal && nombre != 0) {
    // Only as many bytes as expected are read, whatever the count says.
    if (FTampon.size() < AAttendu.size()) FTampon.resize(AAttendu.size());
    egal = flux.Lire(FTampon.data(), AAttendu.size()) == AAttendu.size() &&
           std::memcmp(FTampon.data(), AAttendu.data(), AAttendu.size()) == 0;
  }
  if (!egal) flux.SetPosition(position);
  return egal;
}

bool TBinaryFormatter::TesterChaine(StringView AAttendu) {
  TBytes attendu(TEncodage::TailleMaximale(AAttendu.size()));
  attendu.resize(GetEncodage().Encoder(AAttendu, attendu.data()));
  return TesterOctets(attendu);
}

bool TBinaryFormatter::TesterEntier(int32_t AAttendu) {
  TFlux& flux = Flux();
  const uint64_t position = flux.Position();
  int32_t valeur = 0;
  if (flux.Lire(&valeur, sizeof valeur) == sizeof valeur && valeur == AAttendu) return true;
  flux.SetPosition(position);
  return false;
}

std::optional<uint64_t> TBinaryFormatter::TailleMinimale(const TTypeInfo& AType,
                                                         OptionsValeur AOptions) {
  switch (AType.Genre) {
    case TypeGenre::tkInteger:
      if (AType.Taille == 1 || AType.Taille == 2 || AType.Taille == 4) return AType.Taille;
      return std::nullopt;
    case TypeGenre::tkFloat:
      if (AType.Taille == 4 || AType.Taille == 8) return AType.Taille;
      return std::nullopt;
    case TypeGenre::tkInt64:
      return 8;
    case TypeGenre::tkSet:
      if (!Contient(AOptions, OptionsValeur::ParNom))
        return TailleEnsemble(AType.Element().Min, AType.Element().Max);
      return sizeof(int32_t);
    case TypeGenre::tkEnumeration:
    case TypeGenre::tkClassRef:
    case TypeGenre::tkUString:
    case TypeGenre::tkDynArray:
      return sizeof(int32_t);
    default:
      return std::nullopt;
  }
}

void TBinaryFormatter::EcrireValeur(const void* AValeur, OptionsValeur AOptions,
                                    const TTypeInfo& AType) {
  const bool parNom = Contient(AOptions, OptionsValeur::ParNom);
  switch (AType.Genre) {
    case TypeGenre::tkEnumeration:
      if (parNom) break;
      {
        const int64_t ordinal = LireOrdinal(AValeur, AType.Taille);
        if (ordinal < AType.Min || ordinal > AType.Max)
          throw ERangeError(u"Erreur d'écriture dans le flux");
        return EcrireEntier(static_cast<int32_t>(ordinal));
      }
    case TypeGenre::tkSet:
      if (parNom) break;
      {
        const TTypeInfo& element = AType.Element();
        const uint32_t taille = TailleEnsemble(element.Min, element.Max);
        const auto* octets = static_cast<const uint8_t*>(AValeur);
        if (EnsembleHorsBornes(octets, taille, element))
          throw ERangeError(u"Erreur d'écriture dans le flux");
        return EcrireTampon(octets, taille);
      }
    case TypeGenre::tkDynArray: {
      if (!AType.Element)
        throw Exception(Format(
            u"Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution",
            {AType.Nom}));
      const TTypeInfo& element = AType.Element();
      const size_t longueur = AType.Tableau->Longueur(AValeur);
      if (longueur > INT32_MAX) ErreurTailleElements(2);
      EcrireEntier(static_cast<int32_t>(longueur));
      if (EstTableauOctets(AType))
        return EcrireTampon(static_cast<const TBytes*>(AValeur)->data(), longueur);
      // Element only hands out addresses: the array itself is not changed.
      void* tableau = const_cast<void*>(AValeur);
      for (size_t i = 0; i < longueur; ++i)
        EcrireValeur(AType.Tableau->Element(tableau, i), AOptions, element);
      return;
    }
    default:
      break;
  }
  TCustomFormateur::EcrireValeur(AValeur, AOptions, AType);
}

void TBinaryFormatter::LireValeur(void* AValeur, OptionsValeur AOptions, const TTypeInfo& AType) {
  const bool parNom = Contient(AOptions, OptionsValeur::ParNom);
  const bool tolerant = Contient(AOptions, OptionsValeur::Tolerant);
  switch (AType.Genre) {
    case TypeGenre::tkEnumeration:
      if (parNom) break;
      {
        int64_t ordinal = LireEntier();
        if (ordinal < AType.Min || ordinal > AType.Max) {
          if (!tolerant) throw ERangeError(u"Erreur de lecture du flux");
          ordinal = AType.Min;
        }
        return EcrireOrdinal(AValeur, AType.Taille, ordinal);
      }
    case TypeGenre::tkSet:
      if (parNom) break;
      {
        const TTypeInfo& element = AType.Element();
        const uint32_t taille = TailleEnsemble(element.Min, element.Max);
        auto* octets = static_cast<uint8_t*>(AValeur);
        LireTampon(octets, taille);
        if (AType.Taille > taille) std::memset(octets + taille, 0, AType.Taille - taille);
        if (EnsembleHorsBornes(octets, taille, element)) {
          if (!tolerant) throw ERangeError(u"Erreur de lecture du flux");
          EffacerHorsBornes(octets, taille, element);
        }
        return;
      }
    case TypeGenre::tkDynArray: {
      if (!AType.Element)
        throw Exception(Format(
            u"Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution",
            {AType.Nom}));
      const TTypeInfo& element = AType.Element();
      const int32_t longueur = LireEntier();
      const std::optional<uint64_t> tailleMinimale = TailleMinimale(element, AOptions);
      VerifierNombreElements(longueur, tailleMinimale.value_or(0));
      // An element this form cannot read fails as the first element would, before any sizing.
      if (!tailleMinimale && longueur > 0) ErreurLectureGenre(element);
      TCustomFormateur::ImputerAllocation(uint64_t(longueur) * element.Taille);
      if (EstTableauOctets(AType))
        return LireOctetsDans(*static_cast<TBytes*>(AValeur), static_cast<uint32_t>(longueur));
      AType.Tableau->Redimensionner(AValeur, static_cast<size_t>(longueur));
      for (int32_t i = 0; i < longueur; ++i)
        LireValeur(AType.Tableau->Element(AValeur, static_cast<size_t>(i)), AOptions, element);
      return;
    }
    default:
      break;
  }
  TCustomFormateur::LireValeur(AValeur, AOptions, AType);
}
