/*
 * Parses language modules from bytes, writes them, and keeps the loaded ones in a table of
 * handles. Analyser checks the header and each entry, then keeps the raw bytes with a table of
 * offsets into them; Chaines and Donnees search that table and return views, not copies.
 * EcrireModuleLangue produces the same layout. Parsed modules are not modified afterwards, so only
 * the handle table and its counter need the lock.
 */
#include "CommunProduits/Application/Traduction/ModuleLangue.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/TailleMaxMessage.h"

namespace {

// The caller must have checked that four bytes exist at APosition. Assembling them by shifts gives
// the same result on any host byte order: 01 02 00 00 reads as 0x0201. The casts before shifting
// keep a high top byte out of a signed int.
uint32_t Lire32(const std::vector<uint8_t>& AOctets, size_t APosition) {
  return static_cast<uint32_t>(AOctets[APosition]) |
         static_cast<uint32_t>(AOctets[APosition + 1]) << 8 |
         static_cast<uint32_t>(AOctets[APosition + 2]) << 16 |
         static_cast<uint32_t>(AOctets[APosition + 3]) << 24;
}

uint16_t Lire16(const std::vector<uint8_t>& AOctets, size_t APosition) {
  return static_cast<uint16_t>(AOctets[APosition] | AOctets[APosition + 1] << 8);
}

void Ajouter32(std::vector<uint8_t>& AOctets, uint32_t AValeur) {
  for (int i = 0; i < 4; ++i) AOctets.push_back(static_cast<uint8_t>(AValeur >> (8 * i)));
}

void Ajouter16(std::vector<uint8_t>& AOctets, uint16_t AValeur) {
  AOctets.push_back(static_cast<uint8_t>(AValeur));
  AOctets.push_back(static_cast<uint8_t>(AValeur >> 8));
}

std::mutex VerrouHandles;
std::map<THandleModule, std::shared_ptr<const TModuleLangue>> Handles;  // guarded
// Far from the program's own handle and from 0.
THandleModule DernierHandle = 0x10000;  // guarded

}  // namespace

std::unique_ptr<TModuleLangue> TModuleLangue::Analyser(std::vector<uint8_t> AOctets) {
  const uint64_t taille = AOctets.size();
  // The size test has to come first: the signature comparison and the header reads up to offset 31
  // rely on it.
  if (taille < kTailleEnTeteModuleLangue ||
      std::memcmp(AOctets.data(), kSignatureModuleLangue, sizeof kSignatureModuleLangue) != 0 ||
      Lire32(AOctets, 28) != 0)
    return nullptr;
  const uint64_t nombre = Lire32(AOctets, 24);
  // Computed in 64 bits, so even the largest 32-bit count cannot wrap. Two entries need 32 + 2 *
  // 16 = 64 bytes. Once this passes, the loop can read every entry without further size tests.
  if (kTailleEnTeteModuleLangue + nombre * kTailleEntreeModuleLangue > taille) return nullptr;
  auto module = std::unique_ptr<TModuleLangue>(new TModuleLangue);
  for (size_t i = 0; i < 4; ++i) module->FVersion[i] = Lire32(AOctets, 8 + 4 * i);
  for (uint64_t i = 0; i < nombre; ++i) {
    const size_t p = kTailleEnTeteModuleLangue + i * kTailleEntreeModuleLangue;
    const uint16_t genre = Lire16(AOctets, p);
    const TypeLangue langue = Lire16(AOctets, p + 2);
    const uint64_t debut = Lire32(AOctets, p + 4);
    const uint64_t longueur = Lire32(AOctets, p + 8);
    const uint64_t longueurNom = Lire32(AOctets, p + 12);
    const bool genreValide = (genre == kGenreChaines && longueurNom == 0) ||
                             (genre == kGenreDonneesNommees && langue == 0);
    // Both terms come from 32-bit fields and are added in 64 bits, so the sum cannot wrap past the
    // size test. One bad entry rejects the whole module.
    if (!genreValide || debut + longueur > taille || longueurNom > longueur) return nullptr;
    const auto nom = reinterpret_cast<const char*>(AOctets.data() + debut);
    // The name is copied out and the stored range starts after it: a blob at 64 of length 10 with
    // a 3-byte name is kept as start 67, length 7.
    module->FEntrees.push_back({genre, langue, std::string(nom, longueurNom), debut + longueurNom,
                                longueur - longueurNom});
  }
  // Moved only now because the loop still reads AOctets. The entries hold offsets, not pointers,
  // so they stay right in the new owner.
  module->FOctets = std::move(AOctets);
  return module;
}

std::unique_ptr<TModuleLangue> TModuleLangue::Lire(StringView AChemin) {
  std::vector<uint8_t> octets;
  if (LireFichierEntier(AChemin, octets, kTailleMaxMessageParDefaut) != 0) return nullptr;
  return Analyser(std::move(octets));
}

TypeVersion TModuleLangue::Version() const {
  TypeVersion version(std::vector<uint32_t>(FVersion.begin(), FVersion.end()));
  version.EnleverZerosALaFin();
  return version;
}

TypeListeLangues TModuleLangue::LanguesChaines() const {
  TypeListeLangues langues;
  for (const TEntree& entree : FEntrees)
    if (entree.Genre == kGenreChaines) langues.push_back(entree.Langue);
  return langues;
}

// The view points into FOctets and is valid only while the module lives. Analyser has already
// checked the range, so subspan stays inside the buffer.
std::span<const uint8_t> TModuleLangue::Plage(const TEntree& AEntree) const {
  return std::span(FOctets).subspan(AEntree.Debut, AEntree.Longueur);
}

std::optional<std::span<const uint8_t>> TModuleLangue::Chaines(TypeLangue ALangue) const {
  // If a language appears twice, the first entry in file order wins.
  for (const TEntree& entree : FEntrees)
    if (entree.Genre == kGenreChaines && entree.Langue == ALangue) return Plage(entree);
  return std::nullopt;
}

std::optional<std::span<const uint8_t>> TModuleLangue::Donnees(StringView ANom) const {
  // Names are stored as UTF-8, so the request is converted once and compared byte for byte, case
  // included.
  const std::string nom = EnUtf8(ANom);
  for (const TEntree& entree : FEntrees)
    if (entree.Genre == kGenreDonneesNommees && entree.Nom == nom) return Plage(entree);
  return std::nullopt;
}

// Builds the header with its entry table and the blobs in two buffers, joined at the end. The
// entry count fixes where the blobs start, so offsets are known while they are added: with two
// entries the first blob is at 64, and if it has 10 bytes the second is at 74.
std::vector<uint8_t> EcrireModuleLangue(const TContenuModuleLangue& AContenu) {
  const size_t nombre = AContenu.Chaines.size() + AContenu.Donnees.size();
  std::vector<uint8_t> entete(kSignatureModuleLangue,
                              kSignatureModuleLangue + sizeof kSignatureModuleLangue);
  for (const uint32_t numero : AContenu.Version) Ajouter32(entete, numero);
  Ajouter32(entete, static_cast<uint32_t>(nombre));
  Ajouter32(entete, 0);
  std::vector<uint8_t> corps;
  const size_t debutCorps = kTailleEnTeteModuleLangue + nombre * kTailleEntreeModuleLangue;
  auto entree = [&](uint16_t AGenre, TypeLangue ALangue, const std::string& ANom,
                    std::span<const uint8_t> AOctets) {
    Ajouter16(entete, AGenre);
    Ajouter16(entete, ALangue);
    // The offset is taken before the name and bytes are appended, while corps.size() is still the
    // start of this blob.
    Ajouter32(entete, static_cast<uint32_t>(debutCorps + corps.size()));
    Ajouter32(entete, static_cast<uint32_t>(ANom.size() + AOctets.size()));
    Ajouter32(entete, static_cast<uint32_t>(ANom.size()));
    corps.insert(corps.end(), ANom.begin(), ANom.end());
    corps.insert(corps.end(), AOctets.begin(), AOctets.end());
  };
  for (const auto& [langue, texte] : AContenu.Chaines)
    entree(kGenreChaines, langue, {},
           std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()));
  for (const auto& [nom, octets] : AContenu.Donnees)
    entree(kGenreDonneesNommees, 0, EnUtf8(nom), octets);
  // The header buffer now has exactly debutCorps bytes, 32 plus 16 per entry, which is what makes
  // the offsets written above true.
  entete.insert(entete.end(), corps.begin(), corps.end());
  return entete;
}

THandleModule ChargerModuleLangue(StringView AChemin) {
  // The file is read and parsed before the lock is taken, so a slow load does not hold up other
  // threads' lookups.
  std::shared_ptr<const TModuleLangue> module = TModuleLangue::Lire(AChemin);
  if (!module) return 0;
  std::lock_guard verrou(VerrouHandles);
  // The counter only goes up, so a freed handle is not given out again; the first one is 0x10001.
  Handles.emplace(++DernierHandle, std::move(module));
  return DernierHandle;
}

void LibererModuleLangue(THandleModule AHandle) {
  std::lock_guard verrou(VerrouHandles);
  // Erasing an unknown handle does nothing. A module still held through a shared pointer lives
  // until its last holder lets go.
  Handles.erase(AHandle);
}

std::shared_ptr<const TModuleLangue> ModuleLangue(THandleModule AHandle) {
  std::lock_guard verrou(VerrouHandles);
  const auto it = Handles.find(AHandle);
  return it == Handles.end() ? nullptr : it->second;
}
