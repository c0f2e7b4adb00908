/*
 * Extracts the entries of a zip archive to a destination folder or into streams, and keeps a
 * selection of entries chosen by mask. An archive is opened first, by name or on a stream.
 * Extraction to disk goes through Extraire, which hands FZip the destination folder and the path
 * option as they stand at that moment, so both must be set beforehand.
 */
#include "CommunProduits/Bureautique/Zip/KzUnZipper.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "CommunProduits/Bureautique/Zip/MasquesZip.h"

bool EstDossierZip(const TZipHeader& AEnTete) {
  if (AEnTete.ExternalAttributes & kZipAttributDossier) return true;
  const TBytes& nom = AEnTete.FileName;
  return !nom.empty() && (nom.back() == '/' || nom.back() == '\\');
}

IPtr<IUnZipper> CreerUnZipper() { return CreerReference<IUnZipper, TKzUnZipper>(); }

// The first test also avoids a division by zero, and a position past the size is held at 100. 50
// bytes of 200 give 5000 / 200 = 25.
int32_t TKzUnZipper::Pourcentage(uint64_t APosition, uint64_t ATaille) {
  if (ATaille == 0 || APosition == 0) return 0;
  if (APosition < ATaille) return static_cast<int32_t>(APosition * 100 / ATaille);
  return 100;
}

void TKzUnZipper::OuvrirFichier(StringView AZipFileName) {
  FOuvertSurFlux = false;
  FZip.Open(AZipFileName, TZipMode::zmRead);
}

void TKzUnZipper::OuvrirFlux(TFlux& AZipFileStream) {
  AZipFileStream.SetPosition(0);
  FOuvertSurFlux = true;
  FZip.Open(AZipFileStream, TZipMode::zmRead);
}

// Closes an archive opened by name. After OuvrirFlux it does nothing, so EstOuvert still answers
// true.
void TKzUnZipper::Fermer() {
  if (!FOuvertSurFlux) FZip.Close();
}

String TKzUnZipper::Extraire(int32_t AIndex, StringView AImpose) {
  return FZip.Extract(AIndex, FDossierDestination, AvecChemins(), AImpose);
}

void TKzUnZipper::ExtraireTout() {
  if (FZip.Mode() != TZipMode::zmRead && FZip.Mode() != TZipMode::zmReadWrite)
    throw EZipException(kZipPasEnLecture);
  for (int32_t i = 0; i < FZip.FileCount(); ++i) {
    // NomFichier has already turned "/" into "\", so one test skips folder names of both
    // spellings.
    const String nom = NomFichier(i);
    if (nom.empty() || nom.back() != u'\\') Extraire(i, {});
  }
}

void TKzUnZipper::ExtraireSelonMasque(StringView AMasques) {
  for (int32_t i = 0; i < FZip.FileCount(); ++i) {
    const bool dossier = EstDossierZip(FZip.FileInfo(i));
    // A matching folder also needs bit 0 of FOptions; a matching file does not.
    if (CorrespondAuxMasques(FZip.FileName(i), dossier, AMasques) && (!dossier || (FOptions & 1)))
      Extraire(i, {});
  }
}

void TKzUnZipper::ExtraireFichierNomme(StringView AFileName) {
  ExtraireFichier(FZip.IndexOf(AFileName));
}

void TKzUnZipper::ExtraireFichier(int32_t AIndex) {
  const String chemin = Extraire(AIndex, {});
  if (chemin.empty()) return;
  const int64_t temps = TempsDepuisDateHeureDos(FZip.FileInfo(AIndex).ModifiedDateTime);
  if (temps == -1) return;
  // The first slot is the access time, left alone by UTIME_OMIT; the second is the modification
  // time. AT_SYMLINK_NOFOLLOW dates a link itself and not its target.
  const timespec dates[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(temps), 0}};
  utimensat(AT_FDCWD, EnUtf8(chemin).c_str(), dates, AT_SYMLINK_NOFOLLOW);
}

void TKzUnZipper::LireFichierNommeDansFlux(StringView AFileName, TFlux& AStream) {
  FZip.Read(FZip.IndexOf(AFileName), AStream);
}

void TKzUnZipper::LireFichierDansFlux(int32_t AIndex, TFlux& AStream) { FZip.Read(AIndex, AStream); }

void TKzUnZipper::ExtraireSousNom(int32_t AIndex, StringView ANomFichierRelatifImpose) {
  Extraire(AIndex, ANomFichierRelatifImpose);
}

std::unique_ptr<TFluxMemoire> TKzUnZipper::RecupererFluxCompresse(int32_t AIndex) {
  return FZip.RecupererFluxCompresse(AIndex);
}

// Adds to the current selection without clearing it: an entry matched by two calls is held twice.
// ViderSelection must come first for a fresh selection.
void TKzUnZipper::Selectionner(StringView AMasques, bool AMasqueUnique) {
  for (int32_t i = 0; i < FZip.FileCount(); ++i) {
    const TZipHeader& h = FZip.FileInfo(i);
    const String nom = FZip.FileName(i);
    const bool dossier = EstDossierZip(h);
    if (AMasqueUnique ? CorrespondAuMasque(nom, dossier, AMasques)
                      : CorrespondAuxMasques(nom, dossier, AMasques)) {
      FEnTetesSelectionnes.push_back(h);
      FIndicesSelectionnes.push_back(i);
    }
  }
}

void TKzUnZipper::ViderSelection() {
  FEnTetesSelectionnes.clear();
  FIndicesSelectionnes.clear();
}

String TKzUnZipper::NomFichier(int32_t AIndex) {
  String nom = FZip.FileName(AIndex);
  std::replace(nom.begin(), nom.end(), u'/', u'\\');
  return nom;
}

bool TKzUnZipper::EstSelectionne(int32_t AIndex) {
  return std::find(FIndicesSelectionnes.begin(), FIndicesSelectionnes.end(), AIndex) !=
         FIndicesSelectionnes.end();
}

void TKzUnZipper::SetSurProgression(TypeProgressionZip AHandler) {
  FSurProgression = std::move(AHandler);
  // An empty handler also removes the wrapper from FZip, which would otherwise call an empty
  // function.
  if (!FSurProgression) {
    FZip.OnProgress = nullptr;
    return;
  }
  // FZip reports bytes while the caller expects a percentage. Capturing this holds because FZip is
  // a member and the object outlives it.
  FZip.OnProgress = [this](StringView ANom, const TZipHeader& AEnTete, uint64_t APosition) {
    FSurProgression(ANom, Pourcentage(APosition, TZipFile::TailleNonCompressee(AEnTete)));
  };
}
