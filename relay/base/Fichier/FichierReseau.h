#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"

class TFluxFichier;

// How a database file is open, and what other openers may do meanwhile.
enum class TypeModeOuvertureFichier : uint8_t {
  GOF_Aucun,
  GOF_LectureSeule,
  GOF_LectureEcriture,
  GOF_LectureEcritureExclusive,
  GOF_LectureSeuleExclusive
};

inline bool ModeAvecEcriture(TypeModeOuvertureFichier AMode) {
  return AMode == TypeModeOuvertureFichier::GOF_LectureEcriture ||
         AMode == TypeModeOuvertureFichier::GOF_LectureEcritureExclusive;
}

inline constexpr char16_t kMessageCreationFichier[] = u"Impossible de créer le fichier %s";

// One open database file, or a stream in memory, behind a binary formatter (UTF-8 strings).
//
// Sharing between openers is a non-blocking flock on two lock files beside the file,
// "<file>.lock-r" and "<file>.lock-w", never deleted, so that the locks stay with the open file
// while its content is replaced by a rename:
//   GOF_LectureSeule                        shared r
//   GOF_LectureSeuleExclusive, GOF_Aucun    shared r, shared w
//   GOF_LectureEcriture                     shared r, exclusive w
//   GOF_LectureEcritureExclusive            exclusive r, exclusive w
// A replacement of an existing file by anyone but its writer needs every other opener gone: it
// holds both locks exclusive while it replaces. A reader that cannot create the lock files reads
// without them. A folder others may write is refused (access denied).
//
// Contents are never rewritten in place: a new content replaces the file whole (Remplacer), so
// that a crash leaves the old content or the new one. One thread at a time.
class TFichierReseau {
 public:
  // Over a stream (owned or borrowed).
  explicit TFichierReseau(TFluxFormateur AFlux);
  // Over a file. A missing file without ACreerSiAbsent, or one that cannot be created or
  // replaced, raises EFCreateError "Impossible de créer le fichier %s"; a created or replaced
  // file is empty. A file that cannot be opened or locked raises EFOpenError; with AReessayer,
  // after 3 further attempts 200 ms apart.
  TFichierReseau(StringView AChemin, TypeModeOuvertureFichier AMode, bool ACreerSiAbsent,
                 bool ARemplacer, bool AReessayer);
  // A file created, or replaced, with the whole content of ASource, then open in AMode.
  TFichierReseau(StringView AChemin, TypeModeOuvertureFichier AMode, TFichierReseau& ASource);
  ~TFichierReseau();
  TFichierReseau(const TFichierReseau&) = delete;
  TFichierReseau& operator=(const TFichierReseau&) = delete;

  IBinaryFormatter& Formateur() { return *FFormateur; }
  TFlux& Flux() { return FFormateur->GetFlux(); }
  bool EstFichier() const { return FFluxFichier != nullptr; }
  const String& Chemin() const { return FChemin; }
  TypeModeOuvertureFichier Mode() const { return FMode; }

  // A file whose descriptor is open and whose path still names it.
  bool Valide();
  // fsync: 0 or the Windows code; 0 for a stream.
  uint32_t Synchroniser();
  // The whole content, from its start.
  TBytes Contenu();

  // Replaces the file's content by AOctets (the lock holder's save) and goes on over the new
  // file; hidden files a killed save left are removed first. 0, or the Windows code of the
  // failure, the old file then being intact and still open. A read-only mode gives access denied.
  uint32_t Remplacer(std::span<const uint8_t> AOctets);

 private:
  // One attempt: locks, creation or replacement, open. 0 or the Windows code, with ACreation
  // telling which of the two errors it is; nothing changed on failure.
  uint32_t Ouvrir(bool ACreerSiAbsent, bool ARemplacer, const TBytes* AContenu, bool& ACreation);
  uint32_t Verrouiller(bool AExclusifR, bool AExclusifW, bool AAvecW);
  void OuvrirAvecEssais(bool ACreerSiAbsent, bool ARemplacer, const TBytes* AContenu,
                        bool AReessayer);
  uint32_t OuvrirDescripteur();

  String FChemin;
  TypeModeOuvertureFichier FMode = TypeModeOuvertureFichier::GOF_Aucun;
  std::unique_ptr<TVerrouFichier> FVerrouLecture;
  std::unique_ptr<TVerrouFichier> FVerrouEcriture;
  TFluxFichier* FFluxFichier = nullptr;  // the formatter's stream, for a file
  TPossede<TBinaryFormatter> FFormateur;
};
