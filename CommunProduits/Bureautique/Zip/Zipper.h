#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Serialisation/Flux.h"

// Zip archives for the rest of the console, behind two counted interfaces: IUnZipper reads an
// archive (extraction, selections by masks, progress), IZipper writes one. Streams given to the
// openers are not owned: they must outlive the archive's use. Errors raise EZipException
// (ZipFile.h).

// Called with the entry's name and the percent done.
using TypeProgressionZip = std::function<void(StringView ANomFichier, int32_t APourcentage)>;

class IUnZipper : public IInterface {
 public:
  static constexpr TGUID IID{"{EE55BE8A-5E21-4504-A39C-CDE5B2E7267E}"};
  using Parent = IInterface;

  virtual void OuvrirFichier(StringView AZipFileName) = 0;
  virtual void OuvrirFlux(TFlux& AZipFileStream) = 0;
  virtual void OuvrirFluxBis(TFlux& AZipFileStream) = 0;
  // Closes an archive opened from a file; one opened on a stream stays open until the release.
  virtual void Fermer() = 0;
  // Every entry but folders, into the destination folder.
  virtual void ExtraireTout() = 0;
  virtual void ExtraireSelonMasque(StringView AMasques) = 0;
  virtual void ExtraireFichierNomme(StringView AFileName) = 0;
  // Extracts the entry and gives the file its date.
  virtual void ExtraireFichier(int32_t AIndex) = 0;
  virtual void LireFichierNommeDansFlux(StringView AFileName, TFlux& AStream) = 0;
  virtual void LireFichierDansFlux(int32_t AIndex, TFlux& AStream) = 0;
  virtual void ExtraireSousNom(int32_t AIndex, StringView ANomFichierRelatifImpose) = 0;
  virtual std::unique_ptr<TFluxMemoire> RecupererFluxCompresse(int32_t AIndex) = 0;
  // Appends the matching entries to the selection: the whole text as one mask with
  // AMasqueUnique, else a ";"-separated list.
  virtual void Selectionner(StringView AMasques, bool AMasqueUnique) = 0;
  virtual void ViderSelection() = 0;
  virtual int32_t NombreFichiers() = 0;
  virtual int32_t IndexOf(StringView AFileName) = 0;
  // With "\" for "/".
  virtual String NomFichier(int32_t AIndex) = 0;
  virtual String NomFichierBis(int32_t AIndex) = 0;
  virtual bool EstSelectionne(int32_t AIndex) = 0;
  virtual bool EstOuvert() = 0;
  virtual std::vector<int32_t> IndicesSelectionnes() = 0;
  virtual String GetDossierDestination() = 0;
  virtual void SetDossierDestination(StringView ADossier) = 0;
  // Bit 0: ExtraireSelonMasque also extracts folder entries; bit 1: entries keep their folders.
  virtual void SetOptions(uint8_t AOptions) = 0;
  virtual TypeProgressionZip GetSurProgression() = 0;
  // An empty handler unhooks the progress.
  virtual void SetSurProgression(TypeProgressionZip AHandler) = 0;
  virtual TypeProgressionZip GetEvenementSupplementaire1() = 0;
  virtual void SetEvenementSupplementaire1(TypeProgressionZip AHandler) = 0;
  virtual TypeProgressionZip GetEvenementSupplementaire2() = 0;
  virtual void SetEvenementSupplementaire2(TypeProgressionZip AHandler) = 0;
};

class IZipper : public IInterface {
 public:
  static constexpr TGUID IID{"{BA95AF3F-7D94-4025-A271-4D36E9081E2E}"};
  using Parent = IInterface;

  // An existing archive is opened for appending, a missing one created.
  virtual void OuvrirFichier(StringView AFileName) = 0;
  virtual void OuvrirFlux(TFlux& AZipFileStream) = 0;
  virtual void OuvrirFluxBis(TFlux& AZipFileStream) = 0;
  virtual void Fermer() = 0;
  virtual void AjouterOctets(StringView ANomArchive, std::span<const uint8_t> AOctets) = 0;
  virtual void AjouterFlux(StringView ANomArchive, TFlux& AStream) = 0;
  virtual void AjouterFichier(StringView ANomFichierDisque, StringView ANomArchive) = 0;
  virtual void GererPreAllocation(uint64_t ATailleMajoreeProchainementAjoutee) = 0;
  virtual void AjouterFluxCompresse(StringView ANomFichier, TFlux& AStream) = 0;
  virtual void ActionNeutre1() = 0;
  virtual std::unique_ptr<TFluxMemoire> RecupererFluxCompresse(int32_t AIndex) = 0;
  virtual uint64_t Taille() = 0;
  virtual int32_t NombreFichiers() = 0;
  virtual int32_t IndexOf(StringView AFileName) = 0;
  virtual uint32_t Crc32Fichier(int32_t AIndex) = 0;
  // The header's 32-bit field as it stands.
  virtual uint32_t PositionEnTeteLocal(int32_t AIndex) = 0;
  virtual bool EstDisponible() = 0;
  virtual bool EstOuvert() = 0;
  virtual void ChangerDateDerniereModification(int32_t AIndex, uint32_t ADerniereModification) = 0;
  virtual void ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur) = 0;
  virtual void ActionNeutre2() = 0;
};

IPtr<IUnZipper> CreerUnZipper();
IPtr<IZipper> CreerZipper();
