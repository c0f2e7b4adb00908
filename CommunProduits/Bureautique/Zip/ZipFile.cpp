/*
 * Reads, extracts and extends zip archives over a stream, holding the central directory in memory
 * as a list of headers. Opening finds the end record near the stream's end, loads the directory
 * and checks that the entries lie apart and before it. Reading seeks to an entry's local header,
 * then checks the unpacked size and CRC. Adding writes at FFinDonnees, over the old directory, and
 * Close writes the new one after the last entry. Sizes and offsets too large for their 32-bit
 * fields live in the extra field, so they go through LireZip64 and EcrireZip64.
 */
#include "CommunProduits/Bureautique/Zip/ZipFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Bureautique/Zip/OctetsZip.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

using namespace OctetsZip;

namespace {

constexpr uint16_t kTagZip64 = 0x0001;
// Both limits double as markers: a field holding one may mean that the true value sits in a zip64
// record.
constexpr uint32_t kMax32 = 0xFFFFFFFF;
constexpr uint16_t kMax16 = 0xFFFF;
// 4 bytes of signature, the 38 that LireChampsEnTete reads, and 4 of local header offset.
constexpr size_t kTailleEnTeteCentral = 46;
constexpr size_t kTailleFin = 22;
constexpr size_t kTailleFin64 = 56;
constexpr size_t kTailleLocalisateur64 = 20;
// The end record, its comment of at most 65,535 bytes, and nothing further.
constexpr uint64_t kRechercheFin = kTailleFin + 65535;
// Ceiling of the transfer buffers, so memory does not grow with an entry's size and block lengths
// fit zlib's 32-bit counters.
constexpr size_t kBloc = 1 << 20;

// Indexed by the byte minus 0x80: byte 0x82 gives entry 2, 0xE9. EncoderNom searches the same
// table in the other direction.
constexpr char16_t kCp437[128] = {
    0xC7,   0xFC,   0xE9,   0xE2,   0xE4,   0xE0,   0xE5,   0xE7,   0xEA,   0xEB,   0xE8,   0xEF,
    0xEE,   0xEC,   0xC4,   0xC5,   0xC9,   0xE6,   0xC6,   0xF4,   0xF6,   0xF2,   0xFB,   0xF9,
    0xFF,   0xD6,   0xDC,   0xA2,   0xA3,   0xA5,   0x20A7, 0x192,  0xE1,   0xED,   0xF3,   0xFA,
    0xF1,   0xD1,   0xAA,   0xBA,   0xBF,   0x2310, 0xAC,   0xBD,   0xBC,   0xA1,   0xAB,   0xBB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x3B1,  0xDF,   0x393,  0x3C0,  0x3A3,  0x3C3,  0xB5,   0x3C4,  0x3A6,  0x398,  0x3A9,  0x3B4,
    0x221E, 0x3C6,  0x3B5,  0x2229, 0x2261, 0xB1,   0x2265, 0x2264, 0x2320, 0x2321, 0xF7,   0x2248,
    0xB0,   0x2219, 0xB7,   0x221A, 0x207F, 0xB2,   0x25A0, 0xA0,
};

[[noreturn]] void ErreurLecture() { throw EZipException(kErreurLectureZip); }

// Little-endian writer into a byte array.
class TEcrivain {
 public:
  TBytes Octets;
  void E16(uint16_t A) {
    Octets.push_back(static_cast<uint8_t>(A));
    Octets.push_back(static_cast<uint8_t>(A >> 8));
  }
  void E32(uint32_t A) {
    E16(static_cast<uint16_t>(A));
    E16(static_cast<uint16_t>(A >> 16));
  }
  void E64(uint64_t A) {
    E32(static_cast<uint32_t>(A));
    E32(static_cast<uint32_t>(A >> 32));
  }
  void Ajouter(const TBytes& A) { Octets.insert(Octets.end(), A.begin(), A.end()); }
};

// The zip64 block's values, each present when its 32-bit field reads 0xFFFFFFFF.
struct TValeursZip64 {
  uint64_t NonCompressee = 0;
  uint64_t Compressee = 0;
  uint64_t Position = 0;
};

// The block's data, or null; ATaille its size.
const uint8_t* TrouverBloc(const TBytes& AExtra, uint16_t ATag, size_t& ATaille) {
  // The field is a chain of blocks: tag (2 bytes), data size (2 bytes), data. A block that claims
  // to run past the field ends the search as if the tag were absent, and fewer than 4 trailing
  // bytes are ignored.
  for (size_t i = 0; i + 4 <= AExtra.size();) {
    const uint16_t tag = Lire16(&AExtra[i]);
    const size_t taille = Lire16(&AExtra[i + 2]);
    if (i + 4 + taille > AExtra.size()) return nullptr;
    if (tag == ATag) {
      ATaille = taille;
      return &AExtra[i + 4];
    }
    i += 4 + taille;
  }
  return nullptr;
}

// The block holds just the values whose 32-bit field carries the marker, packed in the order size,
// compressed size, offset. With the offset alone marked, its 8 bytes are therefore the first of
// the block, not the third group.
TValeursZip64 LireZip64(const TZipHeader& A) {
  TValeursZip64 valeurs{A.UncompressedSize, A.CompressedSize, A.LocalHeaderOffset};
  if (A.UncompressedSize != kMax32 && A.CompressedSize != kMax32 && A.LocalHeaderOffset != kMax32)
    return valeurs;
  size_t taille = 0;
  const uint8_t* bloc = TrouverBloc(A.ExtraField, kTagZip64, taille);
  size_t lu = 0;
  for (uint64_t* valeur : {&valeurs.NonCompressee, &valeurs.Compressee, &valeurs.Position}) {
    if (*valeur != kMax32) continue;
    // A marker without its 8 bytes leaves the value unknown, so the header is rejected rather than
    // read as 4 GiB less one.
    if (!bloc || lu + 8 > taille) ErreurLecture();
    *valeur = Lire64(bloc + lu);
    lu += 8;
  }
  return valeurs;
}

// Inverse of LireZip64: it rebuilds the block from all three values. An entry of 5 GiB stored at
// offset 100 gets two 8-byte sizes, a 20-byte block with its tag and length, while the offset
// stays in its 32-bit field.
void EcrireZip64(TZipHeader& A, const TValeursZip64& AValeurs) {
  // The former block goes first; otherwise it would remain beside the new one, or survive when the
  // values now fit in 32 bits.
  SupprimerBlocExtra(A.ExtraField, kTagZip64);
  TEcrivain bloc;
  const auto champ = [&](uint32_t& AChamp, uint64_t AValeur) {
    // The comparison includes 0xFFFFFFFF itself, since that value in the field would read back as
    // the marker.
    if (AValeur >= kMax32) {
      AChamp = kMax32;
      bloc.E64(AValeur);
    } else {
      AChamp = static_cast<uint32_t>(AValeur);
    }
  };
  // The order of these three calls is the order of the values in the block, which LireZip64 relies
  // on.
  champ(A.UncompressedSize, AValeurs.NonCompressee);
  champ(A.CompressedSize, AValeurs.Compressee);
  champ(A.LocalHeaderOffset, AValeurs.Position);
  if (!bloc.Octets.empty()) {
    TEcrivain entete;
    entete.E16(kTagZip64);
    entete.E16(static_cast<uint16_t>(bloc.Octets.size()));
    entete.Ajouter(bloc.Octets);
    // At the front, TrouverBloc reaches it before any other block, even one whose length is wrong.
    A.ExtraField.insert(A.ExtraField.begin(), entete.Octets.begin(), entete.Octets.end());
    A.RequiredVersion = std::max<uint16_t>(A.RequiredVersion, 45);
  }
  A.ExtraFieldLength = static_cast<uint16_t>(A.ExtraField.size());
}

String Remplacer(StringView ATexte, char16_t ADe, char16_t AVers) {
  String resultat(ATexte);
  std::replace(resultat.begin(), resultat.end(), ADe, AVers);
  return resultat;
}

// The name's parts, once it is known to stay below the destination.
std::vector<String> PartiesSures(StringView ANom) {
  const String nom = Remplacer(ANom, u'\\', u'/');
  const auto refuser = [&] {
    throw EZipException(Format(u"Nom d'entrée non autorisé dans le fichier zip : %s", {ANom}));
  };
  // A null character would cut the name at c_str(), and the file created would not be the one
  // checked here.
  if (nom.empty() || nom[0] == u'/' || nom.find(u':') != String::npos ||
      nom.find(u'\0') != String::npos)
    refuser();
  std::vector<String> parties;
  for (size_t debut = 0; debut <= nom.size();) {
    size_t fin = nom.find(u'/', debut);
    if (fin == String::npos) fin = nom.size();
    const String partie = nom.substr(debut, fin - debut);
    if (partie == u"." || partie == u"..") refuser();
    // Doubled or trailing slashes produce empty parts, which are dropped.
    if (!partie.empty()) parties.push_back(partie);
    debut = fin + 1;
  }
  // Extract takes the last part without testing, so the list returned must hold at least one.
  if (parties.empty()) refuser();
  return parties;
}

// The error number is an argument so that it is read before the formatting can change errno.
[[noreturn]] void ErreurDisque(StringView AChemin, int AErrno) {
  throw EZipException(Format(u"Impossible d'écrire %s : %s",
                             {AChemin, DepuisUtf8(std::strerror(AErrno))}));
}

// Owns one descriptor and closes it on scope exit, exceptions included. A negative value, from a
// failed open, is held but not closed; copying is barred because two owners would close the same
// number twice.
class TDescripteur {
 public:
  explicit TDescripteur(int AFd) : FFd(AFd) {}
  ~TDescripteur() {
    if (FFd >= 0) close(FFd);
  }
  TDescripteur(const TDescripteur&) = delete;
  TDescripteur& operator=(const TDescripteur&) = delete;
  int Fd() const { return FFd; }
  // Takes over AFd and closes the previous one. Extract opens the next folder relative to the old
  // descriptor, so the opening has to come before this call.
  void Remplacer(int AFd) {
    if (FFd >= 0) close(FFd);
    FFd = AFd;
  }

 private:
  int FFd;
};

}  // namespace

// Reads the 38 bytes after a central header's signature. The offset of the local header, which
// follows them, is left to the caller, as are the variable-length fields whose lengths are read
// here.
void LireChampsEnTete(const uint8_t* AChamps, TZipHeader& AEnTete) {
  AEnTete.MadeByVersion = Lire16(AChamps);
  AEnTete.RequiredVersion = Lire16(AChamps + 2);
  AEnTete.Flag = Lire16(AChamps + 4);
  AEnTete.CompressionMethod = Lire16(AChamps + 6);
  AEnTete.ModifiedDateTime = Lire32(AChamps + 8);
  AEnTete.CRC32 = Lire32(AChamps + 12);
  AEnTete.CompressedSize = Lire32(AChamps + 16);
  AEnTete.UncompressedSize = Lire32(AChamps + 20);
  AEnTete.FileNameLength = Lire16(AChamps + 24);
  AEnTete.ExtraFieldLength = Lire16(AChamps + 26);
  AEnTete.FileCommentLength = Lire16(AChamps + 28);
  AEnTete.DiskNumberStart = Lire16(AChamps + 30);
  AEnTete.InternalAttributes = Lire16(AChamps + 32);
  AEnTete.ExternalAttributes = Lire32(AChamps + 34);
}

void PoserChampsEnTete(uint8_t* AChamps, const TZipHeader& AEnTete) {
  Poser16(AChamps, AEnTete.MadeByVersion);
  Poser16(AChamps + 2, AEnTete.RequiredVersion);
  Poser16(AChamps + 4, AEnTete.Flag);
  Poser16(AChamps + 6, AEnTete.CompressionMethod);
  Poser32(AChamps + 8, AEnTete.ModifiedDateTime);
  Poser32(AChamps + 12, AEnTete.CRC32);
  Poser32(AChamps + 16, AEnTete.CompressedSize);
  Poser32(AChamps + 20, AEnTete.UncompressedSize);
  // The lengths come from the arrays, not from the header's length members, so they agree with the
  // bytes EcrireRepertoire appends next.
  Poser16(AChamps + 24, static_cast<uint16_t>(AEnTete.FileName.size()));
  Poser16(AChamps + 26, static_cast<uint16_t>(AEnTete.ExtraField.size()));
  Poser16(AChamps + 28, static_cast<uint16_t>(AEnTete.FileComment.size()));
  Poser16(AChamps + 30, AEnTete.DiskNumberStart);
  Poser16(AChamps + 32, AEnTete.InternalAttributes);
  Poser32(AChamps + 34, AEnTete.ExternalAttributes);
}

// Fills the 30 fixed bytes, which the caller must have allocated; the name and the extra field
// follow in that order. Ajouter later patches the 12 bytes from offset 14: CRC, compressed size,
// size.
void PoserEnTeteLocal(uint8_t* ALocal, const TZipHeader& AEnTete) {
  Poser32(ALocal, kSignatureLocale);
  Poser16(ALocal + 4, AEnTete.RequiredVersion);
  Poser16(ALocal + 6, AEnTete.Flag);
  Poser16(ALocal + 8, AEnTete.CompressionMethod);
  Poser32(ALocal + 10, AEnTete.ModifiedDateTime);
  Poser32(ALocal + 14, AEnTete.CRC32);
  Poser32(ALocal + 18, AEnTete.CompressedSize);
  Poser32(ALocal + 22, AEnTete.UncompressedSize);
  Poser16(ALocal + 26, static_cast<uint16_t>(AEnTete.FileName.size()));
  Poser16(ALocal + 28, static_cast<uint16_t>(AEnTete.ExtraField.size()));
}

// Removes the first block with this tag, header included, and closes the gap. It returns false and
// leaves the field untouched when the tag is absent or a block before it overruns the field.
bool SupprimerBlocExtra(TBytes& AExtra, uint16_t ATag) {
  for (size_t i = 0; i + 4 <= AExtra.size();) {
    const size_t taille = Lire16(&AExtra[i + 2]);
    if (i + 4 + taille > AExtra.size()) return false;
    if (Lire16(&AExtra[i]) == ATag) {
      AExtra.erase(AExtra.begin() + static_cast<ptrdiff_t>(i),
                   AExtra.begin() + static_cast<ptrdiff_t>(i + 4 + taille));
      return true;
    }
    i += 4 + taille;
  }
  return false;
}

// Packs local time into 32 bits: years since 1980 from bit 25, month from 21, day from 16, hour
// from 11, minute from 5, then half seconds. An odd second is lost: 43 is kept as 21 and reads
// back as 42.
uint32_t DateHeureDos(int64_t ATemps) {
  const time_t temps = static_cast<time_t>(ATemps);
  tm local{};
  // A year before 1980 would be negative, so it becomes 1 January 1980, midnight; month and day
  // count from 1 and cannot be left at zero.
  if (!localtime_r(&temps, &local) || local.tm_year < 80) return (1 << 21) | (1 << 16);
  return (static_cast<uint32_t>(local.tm_year - 80) << 25) |
         (static_cast<uint32_t>(local.tm_mon + 1) << 21) |
         (static_cast<uint32_t>(local.tm_mday) << 16) |
         (static_cast<uint32_t>(local.tm_hour) << 11) |
         (static_cast<uint32_t>(local.tm_min) << 5) | (static_cast<uint32_t>(local.tm_sec) / 2);
}

// Reads the fields as local time, so the same bits stand for different instants in different time
// zones. mktime normalises out-of-range fields: month 0 becomes December of the year before.
int64_t TempsDepuisDateHeureDos(uint32_t ADateHeure) {
  tm local{};
  local.tm_year = static_cast<int>(ADateHeure >> 25) + 80;
  local.tm_mon = static_cast<int>((ADateHeure >> 21) & 0xF) - 1;
  local.tm_mday = static_cast<int>((ADateHeure >> 16) & 0x1F);
  local.tm_hour = static_cast<int>((ADateHeure >> 11) & 0x1F);
  local.tm_min = static_cast<int>((ADateHeure >> 5) & 0x3F);
  local.tm_sec = static_cast<int>(ADateHeure & 0x1F) * 2;
  // The format does not record daylight saving; -1 asks mktime to work it out for that date.
  local.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&local));
}

// Destroying a writable archive still writes its directory; a caller who must know whether that
// succeeded calls Close first.
TZipFile::~TZipFile() {
  // A failed close of a destroyed archive has nobody to tell.
  try {
    Close();
  } catch (const std::exception&) {
  }
}

uint64_t TZipFile::TailleCompressee(const TZipHeader& AEnTete) {
  return LireZip64(AEnTete).Compressee;
}
uint64_t TZipFile::TailleNonCompressee(const TZipHeader& AEnTete) {
  return LireZip64(AEnTete).NonCompressee;
}
uint64_t TZipFile::PositionEnTeteLocal(const TZipHeader& AEnTete) {
  return LireZip64(AEnTete).Position;
}

void TZipFile::DefinirPositionEnTeteLocal(TZipHeader& AEnTete, uint64_t APosition) {
  // The current sizes are read first because EcrireZip64 rebuilds the whole block, and sizes held
  // there would otherwise be lost. An offset that crosses 0xFFFFFFFF changes the length of the
  // extra field.
  TValeursZip64 valeurs = LireZip64(AEnTete);
  valeurs.Position = APosition;
  EcrireZip64(AEnTete, valeurs);
}

// The entry's own flag decides the encoding: UTF-8 when it is set, otherwise one character per
// byte, with the upper half taken from kCp437.
String TZipFile::DecoderNom(const TZipHeader& AEnTete) {
  const TBytes& octets = AEnTete.FileName;
  if (EstUtf8(AEnTete))
    return DepuisUtf8(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  String nom;
  nom.reserve(octets.size());
  for (const uint8_t octet : octets) nom += octet < 0x80 ? char16_t(octet) : kCp437[octet - 0x80];
  return nom;
}

TBytes TZipFile::EncoderNom(StringView ANom, const TZipHeader& AEnTete) {
  if (EstUtf8(AEnTete)) {
    const std::string utf8 = EnUtf8(ANom);
    return TBytes(utf8.begin(), utf8.end());
  }
  TBytes octets;
  for (const char16_t c : ANom) {
    if (c < 0x80) {
      octets.push_back(static_cast<uint8_t>(c));
      continue;
    }
    const char16_t* trouve = std::find(std::begin(kCp437), std::end(kCp437), c);
    octets.push_back(trouve == std::end(kCp437)
                         ? uint8_t{'?'}
                         : static_cast<uint8_t>(0x80 + (trouve - std::begin(kCp437))));
  }
  return octets;
}

void TZipFile::Open(StringView AChemin, TZipMode AMode) {
  // The previous archive is finished first. If writing its directory fails, the exception leaves
  // before the new file is touched.
  Close();
  TypeOuvertureFichier ouverture = TypeOuvertureFichier::Lecture;
  TypePartageFichier partage = TypePartageFichier::RefuserEcriture;
  if (AMode == TZipMode::zmReadWrite) ouverture = TypeOuvertureFichier::LectureEcriture;
  if (AMode == TZipMode::zmWrite) ouverture = TypeOuvertureFichier::Creation;
  // Modes that write want the file to themselves, since the directory on disk is out of step with
  // the data until Close.
  if (AMode != TZipMode::zmRead) partage = TypePartageFichier::Exclusif;
  FFluxPossede = std::make_unique<TFluxFichier>(AChemin, ouverture, partage);
  FFlux = FFluxPossede.get();
  Ouvrir(AMode);
}

// The stream remains the caller's and must live until Close, which still writes the directory to
// it.
void TZipFile::Open(TFlux& AFlux, TZipMode AMode) {
  Close();
  FFlux = &AFlux;
  Ouvrir(AMode);
}

// Common end of both Open methods, with FFlux already set. A new archive starts empty at offset 0;
// the others load their directory.
void TZipFile::Ouvrir(TZipMode AMode) {
  ViderEntrees();
  FFinDonnees = 0;
  FNouvelle = AMode == TZipMode::zmWrite;
  try {
    if (AMode == TZipMode::zmClosed) throw EZipException(u"Mode d'ouverture du fichier zip invalide");
    if (!FNouvelle) LireRepertoire();
    // Set last, so a failed opening leaves the object closed and a later Close returns at once
    // instead of writing a directory over the file.
    FMode = AMode;
  } catch (...) {
    ViderEntrees();
    FFluxPossede.reset();
    FFlux = nullptr;
    throw;
  }
}

// A short read counts as damage: the lengths asked for were derived from the archive itself.
void TZipFile::LireExactement(void* ATampon, size_t ATaille) {
  if (FFlux->Lire(ATampon, ATaille) != ATaille) ErreurLecture();
}

void TZipFile::EcrireExactement(const void* ATampon, size_t ATaille) {
  if (FFlux->Ecrire(ATampon, ATaille) != ATaille) throw EZipException(kErreurEcritureZip);
}

void TZipFile::LireRepertoire() {
  const uint64_t taille = FFlux->Taille();
  if (taille < kTailleFin) ErreurLecture();
  // The tail read is at most 22 + 65,535 = 65,557 bytes, as the end record cannot start further
  // back.
  const uint64_t debutRecherche = taille > kRechercheFin ? taille - kRechercheFin : 0;
  TBytes fin(static_cast<size_t>(taille - debutRecherche));
  FFlux->SetPosition(debutRecherche);
  LireExactement(fin.data(), fin.size());
  // One past the last place the record can start, because the loop decrements before it tests.
  // With 100 bytes read, i is 79 and the first offset tried is 78.
  size_t i = fin.size() - kTailleFin + 1;
  bool trouve = false;
  // Going backwards prefers the match nearest the end. A match counts when the comment length it
  // announces fits in the bytes left after it.
  while (i-- > 0)
    if (Lire32(&fin[i]) == kSignatureFin && i + kTailleFin + Lire16(&fin[i + 20]) <= fin.size()) {
      trouve = true;
      break;
    }
  if (!trouve) ErreurLecture();
  const uint8_t* e = &fin[i];
  const uint64_t positionFin = debutRecherche + i;
  uint64_t nombre = Lire16(e + 10);
  uint64_t tailleRepertoire = Lire32(e + 12);
  uint64_t debutRepertoire = Lire32(e + 16);
  // The directory must end at or before this point: the end record or, when there is one, the
  // zip64 end record.
  uint64_t limite = positionFin;
  if (nombre == kMax16 || tailleRepertoire == kMax32 || debutRepertoire == kMax32) {
    if (positionFin < kTailleLocalisateur64) ErreurLecture();
    uint8_t localisateur[kTailleLocalisateur64];
    FFlux->SetPosition(positionFin - kTailleLocalisateur64);
    LireExactement(localisateur, sizeof localisateur);
    // An ordinary archive may hold exactly 65,535 entries, so a missing locator is no error and
    // the values already read stand.
    if (Lire32(localisateur) == kSignatureLocalisateur64) {
      const uint64_t position64 = Lire64(localisateur + 8);
      if (position64 > positionFin - kTailleLocalisateur64 - kTailleFin64) ErreurLecture();
      uint8_t fin64[kTailleFin64];
      FFlux->SetPosition(position64);
      LireExactement(fin64, sizeof fin64);
      if (Lire32(fin64) != kSignatureFin64) ErreurLecture();
      nombre = Lire64(fin64 + 32);
      tailleRepertoire = Lire64(fin64 + 40);
      debutRepertoire = Lire64(fin64 + 48);
      limite = position64;
    }
  }
  // Subtracting from the limit avoids a sum that could wrap. The division bounds the count before
  // memory is reserved for it: a directory of 1,000 bytes cannot announce more than 21 entries.
  if (debutRepertoire > limite || tailleRepertoire > limite - debutRepertoire ||
      nombre > tailleRepertoire / kTailleEnTeteCentral)
    ErreurLecture();

  TBytes repertoire(static_cast<size_t>(tailleRepertoire));
  FFlux->SetPosition(debutRepertoire);
  LireExactement(repertoire.data(), repertoire.size());
  // The bytes an entry occupies at the least, end excluded: 30 of local header and the compressed
  // data. The local name and extra field are not counted, as their lengths are known only from the
  // local header.
  struct TEtendue {
    uint64_t Debut;
    uint64_t Fin;
  };
  std::vector<TEtendue> etendues;
  etendues.reserve(static_cast<size_t>(nombre));
  size_t p = 0;
  for (uint64_t n = 0; n < nombre; ++n) {
    // p stays at or below the size throughout, so this subtraction cannot wrap.
    if (repertoire.size() - p < kTailleEnTeteCentral) ErreurLecture();
    const uint8_t* c = &repertoire[p];
    if (Lire32(c) != kSignatureCentrale) ErreurLecture();
    TZipHeader h;
    LireChampsEnTete(c + 4, h);
    h.LocalHeaderOffset = Lire32(c + 42);
    p += kTailleEnTeteCentral;
    const size_t variable = size_t{h.FileNameLength} + h.ExtraFieldLength + h.FileCommentLength;
    if (repertoire.size() - p < variable) ErreurLecture();
    // Copies the next ATaille bytes and moves p past them. The three calls below must keep the
    // order name, extra field, comment, in which the directory stores them.
    const auto prendre = [&](TBytes& AChamp, size_t ATaille) {
      AChamp.assign(repertoire.begin() + static_cast<ptrdiff_t>(p),
                    repertoire.begin() + static_cast<ptrdiff_t>(p + ATaille));
      p += ATaille;
    };
    prendre(h.FileName, h.FileNameLength);
    prendre(h.ExtraField, h.ExtraFieldLength);
    prendre(h.FileComment, h.FileCommentLength);
    const TValeursZip64 valeurs = LireZip64(h);
    // Checks that offset + compressed size + 30 does not pass the directory's start, one
    // subtraction at a time because the sum of 64-bit values could wrap.
    if (valeurs.Position > debutRepertoire ||
        valeurs.Compressee > debutRepertoire - valeurs.Position ||
        debutRepertoire - valeurs.Position - valeurs.Compressee < kTailleEnTeteLocal)
      ErreurLecture();
    etendues.push_back({valeurs.Position, valeurs.Position + kTailleEnTeteLocal + valeurs.Compressee});
    AjouterEnTete(std::move(h), static_cast<int32_t>(n), false);
  }
  // Two entries over the same bytes are a trap (one small archive inflating many times).
  std::sort(etendues.begin(), etendues.end(),
            [](const TEtendue& A, const TEtendue& B) { return A.Debut < B.Debut; });
  // Once sorted by start, comparing neighbours is enough: if no range begins before its
  // predecessor ends, no two overlap. Ranges 0 to 130 and 100 to 200 are refused.
  for (size_t k = 1; k < etendues.size(); ++k)
    if (etendues[k].Debut < etendues[k - 1].Fin) ErreurLecture();
  // New entries go where the directory begins, and DebutDonnees takes this as the upper bound of
  // entry data.
  FFinDonnees = debutRepertoire;
}

// Does nothing on a closed archive, so repeated calls and the destructor are harmless after it.
void TZipFile::Close() {
  if (FMode == TZipMode::zmClosed) return;
  // Runs while the mode still says open, before any of the state is taken down.
  if (FMode != TZipMode::zmRead) AvantFermeture();
  const bool ecrire = FMode == TZipMode::zmWrite || FMode == TZipMode::zmReadWrite;
  // Marked closed before writing, so a failure below is not followed by a second attempt from the
  // destructor.
  FMode = TZipMode::zmClosed;
  // The local owner keeps the file open while FFlux still points to it, then closes it on return
  // or exception.
  std::unique_ptr<TFluxFichier> flux = std::move(FFluxPossede);
  if (ecrire) {
    try {
      EcrireRepertoire();
    } catch (...) {
      ViderEntrees();
      FFlux = nullptr;
      throw;
    }
    // EcrireRepertoire leaves the position just past the end record. A directory shorter than the
    // former one would otherwise be followed by old bytes.
    if (flux && flux->Fichier().Tronquer(flux->Position()) != 0)
      throw EZipException(kErreurEcritureZip);
  }
  ViderEntrees();
  FFlux = nullptr;
}

// Builds the directory and its end records in memory, then writes them in one piece at
// FFinDonnees. The entries' data is not touched.
void TZipFile::EcrireRepertoire() {
  TEcrivain repertoire;
  for (const TZipHeader& h : FEnTetes) {
    repertoire.E32(kSignatureCentrale);
    uint8_t champs[kTailleChampsEnTete];
    PoserChampsEnTete(champs, h);
    repertoire.Octets.insert(repertoire.Octets.end(), std::begin(champs), std::end(champs));
    repertoire.E32(h.LocalHeaderOffset);
    repertoire.Ajouter(h.FileName);
    repertoire.Ajouter(h.ExtraField);
    repertoire.Ajouter(h.FileComment);
  }
  const uint64_t debut = FFinDonnees;
  const uint64_t taille = repertoire.Octets.size();
  const uint64_t nombre = FEnTetes.size();
  TEcrivain fin;
  // One value at its marker or above is enough to need the zip64 records, which then carry all of
  // them.
  if (nombre >= kMax16 || debut >= kMax32 || taille >= kMax32) {
    fin.E32(kSignatureFin64);
    // This size leaves out the signature and the size field itself: 56 - 12 = 44.
    fin.E64(kTailleFin64 - 12);
    fin.E16(45);
    fin.E16(45);
    fin.E32(0);
    fin.E32(0);
    fin.E64(nombre);
    fin.E64(nombre);
    fin.E64(taille);
    fin.E64(debut);
    fin.E32(kSignatureLocalisateur64);
    fin.E32(0);
    // The zip64 end record directly follows the directory: with 200 bytes of directory at 1,000,
    // it is at 1,200.
    fin.E64(debut + taille);
    fin.E32(1);
  }
  fin.E32(kSignatureFin);
  fin.E16(0);
  fin.E16(0);
  // Values that do not fit are capped at the marker: 70,000 entries are written as 65,535, which
  // sends LireRepertoire to the zip64 record.
  fin.E16(static_cast<uint16_t>(std::min<uint64_t>(nombre, kMax16)));
  fin.E16(static_cast<uint16_t>(std::min<uint64_t>(nombre, kMax16)));
  fin.E32(static_cast<uint32_t>(std::min<uint64_t>(taille, kMax32)));
  fin.E32(static_cast<uint32_t>(std::min<uint64_t>(debut, kMax32)));
  fin.E16(0);
  repertoire.Ajouter(fin.Octets);
  FFlux->SetPosition(debut);
  EcrireExactement(repertoire.Octets.data(), repertoire.Octets.size());
}

void TZipFile::ViderEntrees() { FEnTetes.clear(); }

void TZipFile::AjouterEnTete(TZipHeader AEnTete, int32_t AIndex, bool AModification) {
  (void)AIndex;
  (void)AModification;
  FEnTetes.push_back(std::move(AEnTete));
}

// Compares whole names with "\" and "/" taken as equal and case respected. With duplicates the
// first wins, and -1 means not found. Each call decodes names again, so the cost grows with the
// list.
int32_t TZipFile::IndexDuNom(StringView ANom) {
  const String cherche = Remplacer(ANom, u'\\', u'/');
  for (int32_t i = 0; i < FileCount(); ++i)
    if (Remplacer(DecoderNom(FEnTetes[static_cast<size_t>(i)]), u'\\', u'/') == cherche) return i;
  return -1;
}

// The reference points into FEnTetes, which Close empties, so it must not be kept beyond that.
const TZipHeader& TZipFile::FileInfo(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FileCount())
    throw EZipException(Format(u"Index de liste hors limites (%d)", {AIndex}));
  return FEnTetes[static_cast<size_t>(AIndex)];
}

TZipHeader& TZipFile::EnTeteModifiable(int32_t AIndex) {
  // Casting const away is sound because this method runs on a non-const object; going through
  // FileInfo keeps the bounds check.
  return const_cast<TZipHeader&>(FileInfo(AIndex));
}

String TZipFile::FileName(int32_t AIndex) const { return DecoderNom(FileInfo(AIndex)); }

void TZipFile::VerifierLecture() const {
  if (FMode != TZipMode::zmRead && FMode != TZipMode::zmReadWrite)
    throw EZipException(kZipPasEnLecture);
}

void TZipFile::VerifierEcriture() const {
  if (FMode != TZipMode::zmWrite && FMode != TZipMode::zmReadWrite)
    throw EZipException(kZipPasEnEcriture);
}

// Copies from the source's current position to the destination's. The buffer is allocated only if
// the source cannot lend its bytes in place.
void TZipFile::Copier(TFlux& ASource, TFlux& ADestination, uint64_t ATaille) {
  TBytes tampon;
  while (ATaille > 0) {
    const size_t bloc = static_cast<size_t>(std::min<uint64_t>(ATaille, kBloc));
    const uint8_t* octets = ASource.LireSurPlace(bloc);
    if (!octets) {
      tampon.resize(bloc);
      if (ASource.Lire(tampon.data(), bloc) != bloc) ErreurLecture();
      octets = tampon.data();
    }
    if (ADestination.Ecrire(octets, bloc) != bloc) throw EZipException(kErreurEcritureZip);
    ATaille -= bloc;
  }
}

// Leaves the stream at the entry's first data byte and returns that offset. The lengths come from
// the local header because its extra field may differ from the directory's: Ajouter can write a
// zip64 block there and none in the directory. A header at 1,000 with an 8-byte name and 20 extra
// bytes puts the data at 1,058.
uint64_t TZipFile::DebutDonnees(const TZipHeader& AEnTete) {
  const TValeursZip64 valeurs = LireZip64(AEnTete);
  uint8_t local[kTailleEnTeteLocal];
  if (valeurs.Position > FFinDonnees || FFinDonnees - valeurs.Position < sizeof local)
    ErreurLecture();
  FFlux->SetPosition(valeurs.Position);
  LireExactement(local, sizeof local);
  if (Lire32(local) != kSignatureLocale) ErreurLecture();
  const uint64_t debut = valeurs.Position + sizeof local + Lire16(local + 26) + Lire16(local + 28);
  if (debut > FFinDonnees || valeurs.Compressee > FFinDonnees - debut) ErreurLecture();
  FFlux->SetPosition(debut);
  return debut;
}

// Hands the content to ASortie block by block. Size and CRC can be judged only at the end, so when
// this throws, ASortie may already have received data.
void TZipFile::Decompresser(int32_t AIndex, const TypeSortie& ASortie) {
  VerifierLecture();
  const TZipHeader& h = FileInfo(AIndex);
  if (h.Flag & 1) throw EZipException(u"Les entrées chiffrées ne sont pas gérées");
  if (h.CompressionMethod != kZipStocke && h.CompressionMethod != kZipDeflate)
    throw EZipException(Format(u"Méthode de compression %d non gérée", {h.CompressionMethod}));
  const String nom = DecoderNom(h);
  const uint64_t attendue = TailleNonCompressee(h);
  uint64_t restante = TailleCompressee(h);
  // Called for its seek: the loop below reads on from there, so neither ASortie nor OnProgress may
  // move the archive's stream.
  DebutDonnees(h);
  TBytes entree(static_cast<size_t>(std::min<uint64_t>(restante, kBloc)));
  // At least 64 bytes, so inflate has room to work even when the entry declares a size of 0.
  TBytes sortie(h.CompressionMethod == kZipDeflate
                    ? static_cast<size_t>(std::clamp<uint64_t>(attendue, 64, kBloc))
                    : 0);
  uLong crc = crc32(0, nullptr, 0);
  uint64_t produite = 0;
  const auto emettre = [&](const uint8_t* AOctets, size_t ATaille) {
    // Refuses excess before it reaches ASortie, which bounds the output by the declared size. It
    // also keeps produite at or below attendue, so the subtraction cannot wrap.
    if (ATaille > attendue - produite) ErreurLecture();
    crc = crc32_z(crc, AOctets, ATaille);
    produite += ATaille;
    ASortie(AOctets, ATaille);
    if (OnProgress) OnProgress(nom, h, produite);
  };
  if (OnProgress) OnProgress(nom, h, 0);
  z_stream z{};
  const bool deflate = h.CompressionMethod == kZipDeflate;
  // Negative window bits select raw deflate: zip entries carry no zlib header or checksum.
  if (deflate && inflateInit2(&z, -MAX_WBITS) != Z_OK) throw EZipException(kErreurLectureZip);
  try {
    int etat = Z_OK;
    while (restante > 0 && etat != Z_STREAM_END) {
      const size_t bloc = static_cast<size_t>(std::min<uint64_t>(restante, kBloc));
      LireExactement(entree.data(), bloc);
      restante -= bloc;
      if (!deflate) {
        emettre(entree.data(), bloc);
        continue;
      }
      z.next_in = entree.data();
      z.avail_in = static_cast<uInt>(bloc);
      // Goes on while the output came back full, as inflate may hold more, or while input remains.
      // Z_BUF_ERROR merely says that no progress was possible, as when a full buffer turned out to
      // be the last.
      do {
        z.next_out = sortie.data();
        z.avail_out = static_cast<uInt>(sortie.size());
        etat = inflate(&z, Z_NO_FLUSH);
        if (etat != Z_OK && etat != Z_STREAM_END && etat != Z_BUF_ERROR) ErreurLecture();
        emettre(sortie.data(), sortie.size() - z.avail_out);
      } while (etat != Z_STREAM_END && (z.avail_out == 0 || z.avail_in > 0));
    }
    if (deflate) inflateEnd(&z);
  } catch (...) {
    // ASortie and OnProgress may throw as well as the decoder, and zlib's state has to be released
    // on that path too.
    if (deflate) inflateEnd(&z);
    throw;
  }
  // emettre refuses only an excess; output that falls short, as from data ending early, is caught
  // here.
  if (produite != attendue || crc != h.CRC32) ErreurLecture();
}

void TZipFile::Read(int32_t AIndex, TFlux& AFlux) {
  Decompresser(AIndex, [&](const uint8_t* AOctets, size_t ATaille) {
    if (AFlux.Ecrire(AOctets, ATaille) != ATaille) throw EZipException(kErreurEcritureZip);
  });
}

String TZipFile::Extract(int32_t AIndex, StringView ADossier, bool AAvecChemins,
                         StringView AImpose) {
  VerifierLecture();
  const TZipHeader& h = FileInfo(AIndex);
  const String nom = DecoderNom(h);
  // A name imposed by the caller replaces the entry's own but passes the same checks.
  std::vector<String> parties = PartiesSures(AImpose.empty() ? StringView(nom) : AImpose);
  // Some archives mark a folder by its attribute, others just by a trailing separator. The entry's
  // own name decides, even under an imposed one.
  const bool dossier = (h.ExternalAttributes & kZipAttributDossier) ||
                       (!nom.empty() && (nom.back() == u'/' || nom.back() == u'\\'));
  if (!AAvecChemins) parties.erase(parties.begin(), parties.end() - 1);
  const std::string base = EnUtf8(ADossier.empty() ? StringView(u".") : ADossier);
  if (mkdir(base.c_str(), 0777) != 0 && errno != EEXIST) ErreurDisque(ADossier, errno);
  TDescripteur courant(open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (courant.Fd() < 0) ErreurDisque(ADossier, errno);
  // This path serves messages and the result; below the base folder, files are reached through
  // descriptors.
  String chemin(ADossier);
  // For a file the last part is not a folder, so it is left out of the walk.
  const size_t dossiers = dossier ? parties.size() : parties.size() - 1;
  for (size_t i = 0; i < dossiers; ++i) {
    chemin += (chemin.empty() || chemin.back() == u'/' ? u"" : u"/") + parties[i];
    const std::string partie = EnUtf8(parties[i]);
    // A folder already there is fine. If something else bears the name, the openat below fails on
    // it.
    if (mkdirat(courant.Fd(), partie.c_str(), 0777) != 0 && errno != EEXIST)
      ErreurDisque(chemin, errno);
    // A symbolic link in this place makes the call fail instead of leading outside the base
    // folder. Opening from the parent's descriptor also avoids resolving the path again from the
    // top.
    const int suivant =
        openat(courant.Fd(), partie.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (suivant < 0) ErreurDisque(chemin, errno);
    courant.Remplacer(suivant);
  }
  if (dossier) return {};
  chemin += (chemin.empty() || chemin.back() == u'/' ? u"" : u"/") + parties.back();
  // An existing file is overwritten, but a symbolic link under the last name is refused, as for
  // the folders.
  TDescripteur fichier(openat(courant.Fd(), EnUtf8(parties.back()).c_str(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fichier.Fd() < 0) ErreurDisque(chemin, errno);
  Decompresser(AIndex, [&](const uint8_t* AOctets, size_t ATaille) {
    while (ATaille > 0) {
      // write may take fewer bytes than offered or be interrupted by a signal, so the loop resumes
      // after what was written.
      const ssize_t ecrits = write(fichier.Fd(), AOctets, ATaille);
      if (ecrits < 0 && errno == EINTR) continue;
      if (ecrits <= 0) ErreurDisque(chemin, errno);
      AOctets += ecrits;
      ATaille -= static_cast<size_t>(ecrits);
    }
  });
  return chemin;
}

// The lambda serves the bytes piece by piece and returns 0 once they are used up, which Ajouter
// takes as the end.
void TZipFile::Add(std::span<const uint8_t> AOctets, StringView ANom, uint16_t AMethode) {
  size_t lus = 0;
  Ajouter(
      [&](uint8_t* ATampon, size_t ATaille) {
        const size_t n = std::min(ATaille, AOctets.size() - lus);
        // An empty entry's bytes may have no storage at all.
        if (n != 0) std::memcpy(ATampon, AOctets.data() + lus, n);
        lus += n;
        return n;
      },
      AOctets.size(), ANom, DateHeureDos(time(nullptr)), AMethode);
}

// Takes the stream from its current position to its end; the remaining size serves as the
// announced size.
void TZipFile::Add(TFlux& AFlux, StringView ANom, uint16_t AMethode) {
  Ajouter([&](uint8_t* ATampon, size_t ATaille) { return AFlux.Lire(ATampon, ATaille); },
          AFlux.OctetsRestants(), ANom, DateHeureDos(time(nullptr)), AMethode);
}

void TZipFile::AddFile(StringView AChemin, StringView ANom, uint16_t AMethode) {
  TFluxFichier flux(AChemin, TypeOuvertureFichier::Lecture, TypePartageFichier::RefuserEcriture);
  struct stat etat {};
  // The date comes from the descriptor already open, so it belongs to the very file being read.
  // The current time stands in when fstat fails.
  const int64_t date = fstat(flux.Fichier().Descripteur(), &etat) == 0 ? etat.st_mtime : time(nullptr);
  Ajouter([&](uint8_t* ATampon, size_t ATaille) { return flux.Lire(ATampon, ATaille); },
          flux.Taille(), ANom, DateHeureDos(date), AMethode);
}

// Writes the local header, then the data, then returns to patch CRC and sizes. ATaille chooses
// buffers and header layout, while the sizes recorded are those counted. If it throws, FFinDonnees
// and the list are unchanged, so the next addition or Close writes over the partial entry.
void TZipFile::Ajouter(const TypeLecteur& ALecteur, uint64_t ATaille, StringView ANom,
                       uint32_t ADate, uint16_t AMethode) {
  VerifierEcriture();
  TZipHeader h;
  // Set before EncoderNom, which looks at this flag to choose the encoding.
  h.Flag = kZipDrapeauUtf8;
  h.CompressionMethod = AMethode;
  h.ModifiedDateTime = ADate;
  h.FileName = EncoderNom(Remplacer(ANom, u'\\', u'/'), h);
  h.FileNameLength = static_cast<uint16_t>(h.FileName.size());
  const uint64_t position = FFinDonnees;
  // Sizes unknown before the data is written go in a zip64 block whenever they might need it.
  const bool zip64Local =
      ATaille >= kMax32 || (AMethode == kZipDeflate && compressBound(ATaille) >= kMax32);
  // Sizes and CRC are patched once the data is written: zeros, or the zip64 block's.
  TZipHeader enTeteLocal = h;
  if (zip64Local) {
    enTeteLocal.RequiredVersion = 45;
    enTeteLocal.CompressedSize = enTeteLocal.UncompressedSize = kMax32;
    TEcrivain bloc;
    bloc.E16(kTagZip64);
    // Two 8-byte places for size and compressed size. The offset is absent, as a local header has
    // no such field.
    bloc.E16(16);
    bloc.E64(0);
    bloc.E64(0);
    enTeteLocal.ExtraField = bloc.Octets;
  }
  TEcrivain local;
  local.Octets.resize(kTailleEnTeteLocal);
  PoserEnTeteLocal(local.Octets.data(), enTeteLocal);
  local.Ajouter(enTeteLocal.FileName);
  local.Ajouter(enTeteLocal.ExtraField);
  // In an archive opened for reading and writing, this starts to overwrite the old directory,
  // which is now held in memory alone.
  FFlux->SetPosition(position);
  EcrireExactement(local.Octets.data(), local.Octets.size());

  // Small entries, the many of a mail's attachments, get small buffers.
  TBytes entree(static_cast<size_t>(std::clamp<uint64_t>(ATaille, 1, kBloc)));
  TBytes sortie(AMethode == kZipDeflate
                    ? static_cast<size_t>(std::clamp<uint64_t>(compressBound(ATaille), 64, kBloc))
                    : 0);
  uLong crc = crc32(0, nullptr, 0);
  uint64_t lue = 0;
  uint64_t ecrite = 0;
  z_stream z{};
  if (AMethode == kZipDeflate &&
      deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw EZipException(kErreurEcritureZip);
  try {
    // The reader's 0 triggers one more pass with no input, in which Z_FINISH makes deflate release
    // what it still holds.
    for (bool fin = false; !fin;) {
      const size_t n = ALecteur(entree.data(), entree.size());
      fin = n == 0;
      crc = crc32_z(crc, entree.data(), n);
      lue += n;
      if (AMethode != kZipDeflate) {
        EcrireExactement(entree.data(), n);
        ecrite += n;
        continue;
      }
      z.next_in = entree.data();
      z.avail_in = static_cast<uInt>(n);
      int etat;
      // A full output buffer means more may be waiting. On the last pass the loop also insists on
      // Z_STREAM_END, without which the deflate data would be incomplete.
      do {
        z.next_out = sortie.data();
        z.avail_out = static_cast<uInt>(sortie.size());
        etat = deflate(&z, fin ? Z_FINISH : Z_NO_FLUSH);
        const size_t produite = sortie.size() - z.avail_out;
        EcrireExactement(sortie.data(), produite);
        ecrite += produite;
      } while (z.avail_out == 0 || (fin && etat != Z_STREAM_END));
      if (OnProgress) OnProgress(ANom, h, lue);
    }
    if (AMethode == kZipDeflate) deflateEnd(&z);
  } catch (...) {
    if (AMethode == kZipDeflate) deflateEnd(&z);
    throw;
  }
  // The source gave more than announced, and the local header has no zip64 block to hold such
  // sizes.
  if (!zip64Local && (lue >= kMax32 || ecrite >= kMax32)) throw EZipException(kErreurEcritureZip);
  const uint64_t finDonnees = FFlux->Position();
  h.CRC32 = static_cast<uint32_t>(crc);
  TEcrivain correction;
  correction.E32(h.CRC32);
  correction.E32(zip64Local ? kMax32 : static_cast<uint32_t>(ecrite));
  correction.E32(zip64Local ? kMax32 : static_cast<uint32_t>(lue));
  // Offset 14 of the local header, where CRC, compressed size and size follow one another.
  FFlux->SetPosition(position + 14);
  EcrireExactement(correction.Octets.data(), correction.Octets.size());
  if (zip64Local) {
    TEcrivain tailles;
    // The zip64 block puts the uncompressed size first, the reverse of the 32-bit fields patched
    // above.
    tailles.E64(lue);
    tailles.E64(ecrite);
    // Past the fixed header, the name and the block's own tag and length: with a 10-byte name, 30
    // + 10 + 4 = 44 bytes after the header's start.
    FFlux->SetPosition(position + kTailleEnTeteLocal + h.FileNameLength + 4);
    EcrireExactement(tailles.Octets.data(), tailles.Octets.size());
  }
  FFlux->SetPosition(finDonnees);
  // The directory's header gets a zip64 block for real need only, judged on the final values, so
  // it may lack one where the local header has it.
  EcrireZip64(h, {lue, ecrite, position});
  if (zip64Local) h.RequiredVersion = 45;
  // Moved once everything is written, so the entry counts only when complete.
  FFinDonnees = finDonnees;
  AjouterEnTete(std::move(h), FileCount(), true);
}
