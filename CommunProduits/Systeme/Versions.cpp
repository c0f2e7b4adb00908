#include "CommunProduits/Systeme/Versions.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Serialisation/Formateur.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

KZ_CHAINE_RESSOURCE(Versions, NumerosInvalides, u"Numéros de version invalides.");
KZ_CHAINE_RESSOURCE(Versions, EntierIncorrect, u"'%s' n'est pas une valeur entière correcte");
KZ_CHAINE_RESSOURCE(Versions, LectureImpossible,
                    u"Impossible de lire les informations de version du fichier %s\r\n%s (%d)");

TypeVersion::TypeVersion(const TypeVersion& AVersion, int32_t ANombreNumeros,
                         bool AAgrandirSiNecessaire) {
  const size_t nombre = static_cast<size_t>(std::max(ANombreNumeros, 0));
  Numeros.assign(AVersion.Numeros.begin(),
                 AVersion.Numeros.begin() + std::min(nombre, AVersion.Numeros.size()));
  if (AAgrandirSiNecessaire) Numeros.resize(nombre, 0);
}

int TypeVersion::Comparer(const TypeVersion& AGauche, const TypeVersion& ADroite) {
  const size_t commun = std::min(AGauche.Numeros.size(), ADroite.Numeros.size());
  for (size_t i = 0; i < commun; ++i) {
    if (AGauche.Numeros[i] != ADroite.Numeros[i])
      return AGauche.Numeros[i] < ADroite.Numeros[i] ? -1 : 1;
  }
  if (AGauche.Numeros.size() == ADroite.Numeros.size()) return 0;
  return AGauche.Numeros.size() < ADroite.Numeros.size() ? -1 : 1;
}

uint32_t TypeVersion::GetNumeroOuZero(int32_t AIndex) const {
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= Numeros.size()) return 0;
  return Numeros[static_cast<size_t>(AIndex)];
}

void TypeVersion::EnleverZerosALaFin() {
  while (!Numeros.empty() && Numeros.back() == 0) Numeros.pop_back();
}

String TypeVersion::EnChaine(StringView ASeparateur, int32_t ACommencerA) const {
  String resultat;
  for (size_t i = static_cast<size_t>(std::max(ACommencerA, 0)); i < Numeros.size(); ++i) {
    if (!resultat.empty()) resultat += ASeparateur;
    resultat += DepuisUtf8(std::to_string(Numeros[i]));
  }
  return resultat;
}

bool TypeVersion::TryDepuisChaine(StringView AChaine, TypeVersion& AVersion) {
  AVersion.Numeros.clear();
  size_t i = 0;
  while (i < AChaine.size()) {
    if (AChaine[i] < u'0' || AChaine[i] > u'9') {
      ++i;
      continue;
    }
    uint32_t nombre = 0;
    int chiffres = 0;
    for (; i < AChaine.size() && AChaine[i] >= u'0' && AChaine[i] <= u'9'; ++i) {
      if (++chiffres > 9) {
        AVersion.Numeros.clear();
        return false;
      }
      nombre = nombre * 10 + static_cast<uint32_t>(AChaine[i] - u'0');
    }
    AVersion.Numeros.push_back(nombre);
  }
  return true;
}

TBytes TypeVersion::EnOctets() const {
  TBytes octets;
  if (Numeros.empty()) return octets;
  const bool marque =
      Numeros[0] >= 255 || std::any_of(Numeros.begin() + 1, Numeros.end(),
                                       [](uint32_t ANumero) { return ANumero > 255; });
  if (!marque) {
    for (uint32_t numero : Numeros) octets.push_back(static_cast<uint8_t>(numero));
    return octets;
  }
  octets.reserve(1 + 4 * Numeros.size());
  octets.push_back(255);
  for (uint32_t numero : Numeros) {
    for (int decalage = 24; decalage >= 0; decalage -= 8)
      octets.push_back(static_cast<uint8_t>(numero >> decalage));
  }
  return octets;
}

TypeVersion TypeVersion::DepuisOctets(const TBytes& AOctets) {
  TypeVersion version;
  if (AOctets.empty()) return version;
  if (AOctets[0] != 255) {
    version.Numeros.assign(AOctets.begin(), AOctets.end());
    return version;
  }
  if ((AOctets.size() - 1) % 4 != 0) throw Exception(ChargerChaine(Versions_RS_NumerosInvalides));
  for (size_t i = 1; i < AOctets.size(); i += 4) {
    version.Numeros.push_back(static_cast<uint32_t>(AOctets[i]) << 24 |
                              static_cast<uint32_t>(AOctets[i + 1]) << 16 |
                              static_cast<uint32_t>(AOctets[i + 2]) << 8 | AOctets[i + 3]);
  }
  return version;
}

void TypeVersion::Serialiser(IFormatter& AFormateur) const {
  AFormateur.EcrireEntier(static_cast<int32_t>(Numeros.size()));
  for (uint32_t numero : Numeros) AFormateur.EcrireCardinal(numero);
}

void TypeVersion::Deserialiser(IFormatter& AFormateur) {
  // No reservation from the count read: each number read proves its bytes are there.
  const int32_t nombre = AFormateur.LireEntier();
  Numeros.clear();
  for (int32_t i = 0; i < nombre; ++i) Numeros.push_back(AFormateur.LireCardinal());
}

TNoeudXml TypeVersion::SerialiserDansXml(TNoeudXml ANoeud) const {
  if (TNoeudXml ancien = ANoeud.SelectionnerPremier(u"TypeVersion")) ANoeud.SupprimerFils(ancien);
  TNoeudXml noeud = ANoeud.AjouterElement(u"TypeVersion");
  for (uint32_t numero : Numeros)
    noeud.AjouterElement(u"Numero").AjouterTexte(DepuisUtf8(std::to_string(numero)));
  return noeud;
}

void TypeVersion::DeserialiserDepuisXml(const TNoeudXml& ANoeud) {
  Numeros.clear();
  TNoeudXml noeud = ANoeud.SelectionnerPremier(u"TypeVersion");
  if (!noeud) return;
  for (const TNoeudXml& texte : noeud.Selectionner(u"Numero/text()")) {
    const String valeur = texte.Valeur();
    uint64_t numero = 0;
    if (!TryTexteEnNaturel64(valeur, numero) || numero > std::numeric_limits<uint32_t>::max())
      throw EConvertError(Format(ChargerChaine(Versions_RS_EntierIncorrect), {valeur}));
    Numeros.push_back(static_cast<uint32_t>(numero));
  }
}

bool TypeVersion::EstVersionPreliminaire() const { return Numeros.size() == 4 && Numeros[3] > 127; }

TypeVersion TypeVersion::VersionMillesime() const {
  return TypeVersion{GetNumeroOuZero(0), GetNumeroOuZero(1) / 256};
}

IPtr<IComparateurNonType> TComparerVersion::GetComparateur() const {
  return CreerReference<IComparateurNonType, TComparateurNonTypeFoncComparaison>(
      [](const void* A, const void* B) {
        return ComparerVersion(*static_cast<const TypeVersion*>(A),
                               *static_cast<const TypeVersion*>(B));
      });
}

namespace {

[[noreturn]] void LeverErreurVersion(StringView AFichier, int AErrno) {
  const uint32_t code = CodeErreurDepuisErrno(AErrno);
  throw Exception(Format(ChargerChaine(Versions_RS_LectureImpossible),
                         {AFichier, MessageErreurSysteme(code), static_cast<int64_t>(code)}));
}

class TFichierElf {
 public:
  explicit TFichierElf(int ADescripteur) : FDescripteur(ADescripteur) {}
  ~TFichierElf() { close(FDescripteur); }
  TFichierElf(const TFichierElf&) = delete;
  TFichierElf& operator=(const TFichierElf&) = delete;

  // False when the file ends before the range: a damaged or foreign file has no note.
  bool Lire(void* ADestination, size_t ATaille, uint64_t APosition) const {
    if (APosition > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
    auto* destination = static_cast<char*>(ADestination);
    while (ATaille > 0) {
      const ssize_t lus = pread(FDescripteur, destination, ATaille, static_cast<off_t>(APosition));
      if (lus < 0 && errno == EINTR) continue;
      if (lus <= 0) return false;
      destination += lus;
      ATaille -= static_cast<size_t>(lus);
      APosition += static_cast<uint64_t>(lus);
    }
    return true;
  }

 private:
  int FDescripteur;
};

constexpr char KProprietaireNote[] = "Morvane";
constexpr uint32_t KTypeNoteVersion = 1;
// Notes sections are small; a larger one is not ours and is not read into memory.
constexpr uint64_t KTailleMaxSectionNotes = 1 << 20;

bool ChercherNoteVersion(const std::vector<uint8_t>& ANotes, uint32_t (&ANumeros)[4]) {
  size_t position = 0;
  auto aligner = [](uint64_t ATaille) { return (ATaille + 3) & ~uint64_t{3}; };
  while (ANotes.size() - position >= sizeof(Elf64_Nhdr)) {
    Elf64_Nhdr entete;
    std::memcpy(&entete, ANotes.data() + position, sizeof entete);
    position += sizeof entete;
    const uint64_t nom = aligner(entete.n_namesz), contenu = aligner(entete.n_descsz);
    if (nom > ANotes.size() - position || contenu > ANotes.size() - position - nom) return false;
    if (entete.n_namesz == sizeof KProprietaireNote && entete.n_type == KTypeNoteVersion &&
        entete.n_descsz == sizeof ANumeros &&
        std::memcmp(ANotes.data() + position, KProprietaireNote, sizeof KProprietaireNote) == 0) {
      std::memcpy(ANumeros, ANotes.data() + position + nom, sizeof ANumeros);
      return true;
    }
    position += nom + contenu;
  }
  return false;
}

}  // namespace

TypeVersion VersionFichier(StringView AFichier) {
  const int descripteur = open(EnUtf8(AFichier).c_str(), O_RDONLY | O_CLOEXEC);
  if (descripteur < 0) LeverErreurVersion(AFichier, errno);
  const TFichierElf fichier(descripteur);
  Elf64_Ehdr entete;
  if (!fichier.Lire(&entete, sizeof entete, 0) ||
      std::memcmp(entete.e_ident, ELFMAG, SELFMAG) != 0 || entete.e_ident[EI_CLASS] != ELFCLASS64 ||
      entete.e_ident[EI_DATA] != ELFDATA2LSB || entete.e_shentsize < sizeof(Elf64_Shdr))
    LeverErreurVersion(AFichier, ENODATA);
  for (uint32_t i = 0; i < entete.e_shnum; ++i) {
    Elf64_Shdr section;
    if (!fichier.Lire(&section, sizeof section, entete.e_shoff + uint64_t{i} * entete.e_shentsize))
      break;
    if (section.sh_type != SHT_NOTE || section.sh_size > KTailleMaxSectionNotes) continue;
    std::vector<uint8_t> notes(section.sh_size);
    uint32_t numeros[4];
    if (fichier.Lire(notes.data(), notes.size(), section.sh_offset) &&
        ChercherNoteVersion(notes, numeros)) {
      TypeVersion version{numeros[0], numeros[1], numeros[2], numeros[3]};
      version.EnleverZerosALaFin();
      return version;
    }
  }
  LeverErreurVersion(AFichier, ENODATA);
}

const TypeVersion& VersionExecutable() {
  static const TypeVersion version = [] {
    TypeVersion resultat{KZ_VERSION_1, KZ_VERSION_2, KZ_VERSION_3, KZ_VERSION_4};
    resultat.EnleverZerosALaFin();
    return resultat;
  }();
  return version;
}

TypePlateforme PlateformeExecutable() { return TypePlateforme::win64; }

int32_t OrdinalPlateformeExecutable() { return static_cast<int32_t>(PlateformeExecutable()); }
