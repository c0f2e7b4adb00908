#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"

// Files and folders on Linux. Nothing here raises: failures are Windows codes (ErreursSysteme.h),
// 0 for success.

// ERROR_SHARING_VIOLATION: another process holds the file in a mode that excludes this one.
inline constexpr uint32_t kErreurPartage = 32;

// The system's text of a code of this module (the sharing conflict has no errno twin).
String TexteErreurFichier(uint32_t ACode);

enum class TypeOuvertureFichier : uint8_t {
  Lecture,
  Ecriture,
  LectureEcriture,
  Creation,  // created or truncated, then read and written
  Ajout,     // created when missing, written at its end only
};

// What other openers may do while the file is open. Sharing is an advisory lock (flock) on the
// file taken without waiting: a writer that refuses writers takes it exclusive, a reader that
// refuses writers takes it shared, so readers go together and a writer excludes everyone.
enum class TypePartageFichier : uint8_t { Tout, RefuserEcriture, Exclusif };

// An open file, closed with the object. One thread at a time.
class TFichier {
 public:
  // Null on failure, with the Windows code. AModeCreation is the mode of a created file (the
  // process's umask applies). Without ASuivreLien a symbolic link is refused (ERROR_CANT_RESOLVE_
  // FILENAME, 1921).
  static std::unique_ptr<TFichier> Ouvrir(StringView AChemin, TypeOuvertureFichier AOuverture,
                                          TypePartageFichier APartage, uint32_t& AErreur,
                                          uint32_t AModeCreation = 0666, bool ASuivreLien = true);
  ~TFichier();
  TFichier(const TFichier&) = delete;
  TFichier& operator=(const TFichier&) = delete;

  // The bytes moved; fewer at the end of the file or on failure.
  size_t Lire(void* ATampon, size_t ATaille);
  size_t Ecrire(const void* ATampon, size_t ATaille);
  uint64_t Position() const { return FPosition; }
  void SetPosition(uint64_t APosition) { FPosition = APosition; }
  uint64_t Taille() const;
  uint32_t Tronquer(uint64_t ATaille);
  int Descripteur() const { return FFd; }
  static constexpr uint32_t kErreurLienRefuse = 1921;

 private:
  explicit TFichier(int AFd) : FFd(AFd) {}

  int FFd;
  uint64_t FPosition = 0;
};

// Writes a whole file by name so that readers see the old content or the new one, never a part:
// a temporary file in the same folder, flushed to disk, given AMode, then renamed over the old one.
uint32_t EcrireFichierAtomique(StringView AChemin, std::span<const uint8_t> AOctets,
                               uint32_t AMode);

// Reads a whole file; a file larger than ATailleMax bytes is refused (ERROR_NOT_ENOUGH_MEMORY).
uint32_t LireFichierEntier(StringView AChemin, std::vector<uint8_t>& AOctets, uint64_t ATailleMax);

// Creates the folder and its missing parents with AMode (the umask applies); 0 when it exists.
uint32_t CreerDossiers(StringView AChemin, uint32_t AMode);
// The same for folders that every administrator's program adds to: each folder created is given
// to the administrators' group, setgid, 02770 (0750 when that group does not exist). Never
// writable by others.
uint32_t CreerDossiersPartages(StringView AChemin);

// Whether an open file may be trusted as configuration: owned by root, by the service user or by
// this process's user, and writable by no one but its owner. ARaison says why not.
bool FichierDeConfiance(const TFichier& AFichier, String& ARaison);
// The same rule for a folder, opened without following a link.
bool DossierDeConfiance(StringView AChemin, String& ARaison);

bool FichierExiste(StringView AChemin);
// Removes a file (a link itself, not its target); 0 or the Windows code.
uint32_t DetruireFichier(StringView AChemin);
bool DossierExiste(StringView AChemin);

// A lock shared by the processes that use one file: an flock on a lock file beside it, held while
// the object lives. The lock file is created when missing, with AMode, and never deleted, so that
// every process locks the same inode; its descriptor is closed on exec, so that a child never
// keeps the lock. Two locks on one lock file block each other also within one process: never nest
// them.
class TVerrouFichier {
 public:
  // Blocks until held. A process that may not write in the folder opens an existing lock file
  // read-only, which flock accepts. Null when the file can be neither created nor opened, with
  // the Windows code.
  static std::unique_ptr<TVerrouFichier> Prendre(StringView AChemin, uint32_t AMode,
                                                 uint32_t& AErreur);
  // Without waiting, shared or exclusive: null with kErreurPartage while another holder excludes
  // it.
  static std::unique_ptr<TVerrouFichier> EssayerPrendre(StringView AChemin, uint32_t AMode,
                                                        bool AExclusif, uint32_t& AErreur);
  // Turns the lock shared or exclusive without waiting: 0, or kErreurPartage. The system does
  // not convert atomically: a refused change leaves no lock held.
  uint32_t Changer(bool AExclusif);
  ~TVerrouFichier();
  TVerrouFichier(const TVerrouFichier&) = delete;
  TVerrouFichier& operator=(const TVerrouFichier&) = delete;

 private:
  explicit TVerrouFichier(int AFd) : FFd(AFd) {}
  int FFd;
};

// An entry of a folder, as found (links are not followed).
struct TEntreeDossier {
  String Nom;
  bool EstDossier = false;  // a real folder, not a link to one
};

// The entries of AChemin whose name matches AMasque, "." and ".." excepted. "*.*" and "*" match
// every name; any other mask is a shell pattern matched ignoring case.
uint32_t ListerDossier(StringView AChemin, StringView AMasque,
                       std::vector<TEntreeDossier>& AEntrees);
bool CorrespondAuMasque(StringView ANom, StringView AMasque);
