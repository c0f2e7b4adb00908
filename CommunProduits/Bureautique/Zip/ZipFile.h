#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Serialisation/Flux.h"
#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

// Zip archives over zlib: stored and deflated entries, zip64, names in UTF-8 (flag 0x800) or,
// without the flag, in code page 437. Archives come from outside (users, mail attachments): every
// count, size and offset is checked against the archive before anything is allocated or read, and
// an entry's data is inflated up to its declared size only, then checked against its CRC-32.
//
// Thread: one at a time.

KZ_DECLARER_EXCEPTION(EZipException, Exception);

enum class TZipMode : uint8_t { zmClosed, zmRead, zmReadWrite, zmWrite };

inline constexpr uint16_t kZipStocke = 0;
inline constexpr uint16_t kZipDeflate = 8;
inline constexpr uint16_t kZipDrapeauUtf8 = 0x800;
inline constexpr uint32_t kZipAttributDossier = 0x10;

inline constexpr char16_t kErreurLectureZip[] = u"Erreur de lecture du fichier zip";
inline constexpr char16_t kErreurEcritureZip[] = u"Erreur d'écriture du fichier zip";
inline constexpr char16_t kZipPasEnEcriture[] = u"Le fichier doit être ouvert en écriture";
inline constexpr char16_t kZipPasEnLecture[] = u"Le fichier doit être ouvert en lecture";

// A central-directory header, its fields as the zip format has them. The 32-bit sizes and offset
// read 0xFFFFFFFF when the zip64 block (tag 0x0001) of the extra field holds them: read them
// through TZipFile's zip64-aware functions.
struct TZipHeader {
  uint16_t MadeByVersion = 20;
  uint16_t RequiredVersion = 20;
  uint16_t Flag = 0;
  uint16_t CompressionMethod = 0;
  uint32_t ModifiedDateTime = 0;  // MS-DOS date (high half) and time
  uint32_t CRC32 = 0;
  uint32_t CompressedSize = 0;
  uint32_t UncompressedSize = 0;
  uint16_t FileNameLength = 0;
  uint16_t ExtraFieldLength = 0;
  uint16_t FileCommentLength = 0;
  uint16_t DiskNumberStart = 0;
  uint16_t InternalAttributes = 0;
  uint32_t ExternalAttributes = 0;
  uint32_t LocalHeaderOffset = 0;
  TBytes FileName;
  TBytes ExtraField;
  TBytes FileComment;
  int32_t NextItemIndex = -1;  // the name index's chain (TKzZipFile)
};

// The header's fields from "version made by" to "external attributes" (38 bytes), laid out as in a
// central header after its signature; the lengths written are those of the three byte fields.
inline constexpr size_t kTailleChampsEnTete = 38;
void LireChampsEnTete(const uint8_t* AChamps, TZipHeader& AEnTete);
void PoserChampsEnTete(uint8_t* AChamps, const TZipHeader& AEnTete);
// The 30-byte local file header of the entry, its signature first; the name and the extra field
// follow it in the archive.
inline constexpr size_t kTailleEnTeteLocal = 30;
void PoserEnTeteLocal(uint8_t* ALocal, const TZipHeader& AEnTete);

// The extra field's blocks: 2 bytes tag, 2 bytes size, the data.
// Removes the first block of the tag; false when there is none.
bool SupprimerBlocExtra(TBytes& AExtra, uint16_t ATag);

// MS-DOS date-time of a time_t, in local time, and back (-1 for an impossible value).
uint32_t DateHeureDos(int64_t ATemps);
int64_t TempsDepuisDateHeureDos(uint32_t ADateHeure);

class TZipFile {
 public:
  // Called with the entry's name, its header and the bytes done so far.
  using TypeProgression =
      std::function<void(StringView ANomFichier, const TZipHeader& AEnTete, uint64_t APosition)>;

  TZipFile() = default;
  virtual ~TZipFile();
  TZipFile(const TZipFile&) = delete;
  TZipFile& operator=(const TZipFile&) = delete;

  // A file: read and read-write open an existing archive (read-write appends), write creates or
  // truncates one. Raises EZipException, or the platform's opening errors.
  void Open(StringView AChemin, TZipMode AMode);
  // A stream, not owned, from its position 0. Write starts a new archive there.
  void Open(TFlux& AFlux, TZipMode AMode);
  // Writes the central directory in the write modes (see AvantFermeture), then forgets the entries.
  void Close();

  TZipMode Mode() const { return FMode; }
  int32_t FileCount() const { return static_cast<int32_t>(FEnTetes.size()); }
  // Index outside the list: EZipException "Index de liste hors limites (%d)".
  const TZipHeader& FileInfo(int32_t AIndex) const;
  // The name decoded, "/" as stored.
  String FileName(int32_t AIndex) const;
  int32_t IndexOf(StringView ANom) { return IndexDuNom(ANom); }

  // A new entry, deflated (or stored), named with "\" as "/".
  void Add(std::span<const uint8_t> AOctets, StringView ANom, uint16_t AMethode = kZipDeflate);
  // From the stream's position to its end.
  void Add(TFlux& AFlux, StringView ANom, uint16_t AMethode = kZipDeflate);
  void AddFile(StringView AChemin, StringView ANom, uint16_t AMethode = kZipDeflate);

  // Writes the entry under ADossier: its whole relative name with AAvecChemins, else its file
  // name only; AImpose, when given, replaces the relative name. A name that could leave the
  // folder raises "Nom d'entrée non autorisé dans le fichier zip : %s" and nothing is written;
  // no symbolic link is followed below ADossier; files get 0666 and folders 0777 less the umask.
  // The path written, or empty for a folder entry.
  String Extract(int32_t AIndex, StringView ADossier, bool AAvecChemins, StringView AImpose = {});
  // The entry's content appended to AFlux.
  void Read(int32_t AIndex, TFlux& AFlux);

  // Where the entry data ends: the next entry's local header goes there.
  uint64_t Size() const { return FFinDonnees; }

  TypeProgression OnProgress;

  static uint64_t TailleCompressee(const TZipHeader& AEnTete);
  static uint64_t TailleNonCompressee(const TZipHeader& AEnTete);
  static uint64_t PositionEnTeteLocal(const TZipHeader& AEnTete);
  // Sets the offset, moving it and the sizes into a zip64 block as needed.
  static void DefinirPositionEnTeteLocal(TZipHeader& AEnTete, uint64_t APosition);
  static String DecoderNom(const TZipHeader& AEnTete);
  // UTF-8 with the flag, code page 437 without (characters it lacks become "?").
  static TBytes EncoderNom(StringView ANom, const TZipHeader& AEnTete);
  static bool EstUtf8(const TZipHeader& AEnTete) { return AEnTete.Flag & kZipDrapeauUtf8; }

 protected:
  // On opening and closing: forgets the entries.
  virtual void ViderEntrees();
  // Appends the header at AIndex: AModification false while the central directory is read, true
  // when an entry is added.
  virtual void AjouterEnTete(TZipHeader AEnTete, int32_t AIndex, bool AModification);
  virtual bool NomExiste(StringView ANom) { return IndexDuNom(ANom) >= 0; }
  // Before closing. A write mode left here writes the central directory.
  virtual void AvantFermeture() {}
  virtual int32_t IndexDuNom(StringView ANom);

  std::vector<TZipHeader>& EnTetes() { return FEnTetes; }
  TZipHeader& EnTeteModifiable(int32_t AIndex);
  void SetMode(TZipMode AMode) { FMode = AMode; }
  TFlux& FluxArchive() { return *FFlux; }
  void SetFinDonnees(uint64_t AFin) { FFinDonnees = AFin; }
  // Whether this opening created the archive.
  bool Nouvelle() const { return FNouvelle; }

  void LireExactement(void* ATampon, size_t ATaille);
  void EcrireExactement(const void* ATampon, size_t ATaille);
  // Copies ATaille bytes from the stream's position to ADestination's, in 1 MiB blocks.
  static void Copier(TFlux& ASource, TFlux& ADestination, uint64_t ATaille);

 private:
  void Ouvrir(TZipMode AMode);
  void LireRepertoire();
  void EcrireRepertoire();
  // The first byte of the entry's data, its local header checked.
  uint64_t DebutDonnees(const TZipHeader& AEnTete);
  using TypeSortie = std::function<void(const uint8_t*, size_t)>;
  void Decompresser(int32_t AIndex, const TypeSortie& ASortie);
  using TypeLecteur = std::function<size_t(uint8_t*, size_t)>;
  void Ajouter(const TypeLecteur& ALecteur, uint64_t ATaille, StringView ANom, uint32_t ADate,
               uint16_t AMethode);
  void VerifierLecture() const;
  void VerifierEcriture() const;

  TZipMode FMode = TZipMode::zmClosed;
  std::unique_ptr<TFluxFichier> FFluxPossede;
  TFlux* FFlux = nullptr;
  std::vector<TZipHeader> FEnTetes;
  uint64_t FFinDonnees = 0;
  bool FNouvelle = false;
};
