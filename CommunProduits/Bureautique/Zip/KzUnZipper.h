/*
 * Declares the unzipper, an IUnZipper built around one TKzZipFile. Questions about the archive are
 * passed to FZip, while the destination, options, selection and progress handler are kept here and
 * survive the opening of another archive. The "Bis" methods give the same result as the methods
 * they call.
 */
#pragma once

#include "CommunProduits/Bureautique/Zip/KzZipFile.h"
#include "CommunProduits/Bureautique/Zip/Zipper.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

class TKzUnZipper : public TImplemente<TObjetInterfacable, IUnZipper> {
 public:
  KZ_CLASSE(TKzUnZipper, TObjetInterfacable)
  TKzUnZipper() : TImplemente(true) {}

  void OuvrirFichier(StringView AZipFileName) override;
  void OuvrirFlux(TFlux& AZipFileStream) override;
  void OuvrirFluxBis(TFlux& AZipFileStream) override { OuvrirFlux(AZipFileStream); }
  void Fermer() override;
  void ExtraireTout() override;
  void ExtraireSelonMasque(StringView AMasques) override;
  void ExtraireFichierNomme(StringView AFileName) override;
  void ExtraireFichier(int32_t AIndex) override;
  void LireFichierNommeDansFlux(StringView AFileName, TFlux& AStream) override;
  void LireFichierDansFlux(int32_t AIndex, TFlux& AStream) override;
  void ExtraireSousNom(int32_t AIndex, StringView ANomFichierRelatifImpose) override;
  std::unique_ptr<TFluxMemoire> RecupererFluxCompresse(int32_t AIndex) override;
  void Selectionner(StringView AMasques, bool AMasqueUnique) override;
  void ViderSelection() override;
  int32_t NombreFichiers() override { return FZip.FileCount(); }
  int32_t IndexOf(StringView AFileName) override { return FZip.IndexOf(AFileName); }
  String NomFichier(int32_t AIndex) override;
  String NomFichierBis(int32_t AIndex) override { return NomFichier(AIndex); }
  bool EstSelectionne(int32_t AIndex) override;
  bool EstOuvert() override { return FZip.Mode() != TZipMode::zmClosed; }
  // Returns a copy, so a later Selectionner or ViderSelection does not alter the list the caller
  // holds.
  std::vector<int32_t> IndicesSelectionnes() override { return FIndicesSelectionnes; }
  String GetDossierDestination() override { return FDossierDestination; }
  void SetDossierDestination(StringView ADossier) override { FDossierDestination = ADossier; }
  void SetOptions(uint8_t AOptions) override { FOptions = AOptions; }
  TypeProgressionZip GetSurProgression() override { return FSurProgression; }
  void SetSurProgression(TypeProgressionZip AHandler) override;
  // The two further handlers carry no behaviour.
  TypeProgressionZip GetEvenementSupplementaire1() override { return {}; }
  void SetEvenementSupplementaire1(TypeProgressionZip AHandler) override { (void)AHandler; }
  TypeProgressionZip GetEvenementSupplementaire2() override { return {}; }
  void SetEvenementSupplementaire2(TypeProgressionZip AHandler) override { (void)AHandler; }

  // The percent of APosition bytes of an entry of ATaille bytes.
  static int32_t Pourcentage(uint64_t APosition, uint64_t ATaille);

 private:
  // Bit 1 of FOptions, apart from bit 0, which ExtraireSelonMasque reads for folders. The value 3
  // turns both on.
  bool AvecChemins() const { return FOptions & 2; }
  // Shared route of the methods that write an entry to disk. AImpose is empty except when the call
  // comes from ExtraireSousNom.
  String Extraire(int32_t AIndex, StringView AImpose);

  TKzZipFile FZip;
  String FDossierDestination;
  uint8_t FOptions = 0;
  std::vector<TZipHeader> FEnTetesSelectionnes;
  // Indices in order of selection, filled and cleared together with the headers above. They refer
  // to the archive open at that time, and opening another does not reset them, so call
  // ViderSelection before reusing the object.
  std::vector<int32_t> FIndicesSelectionnes;
  // Set by both ways of opening, and read by Fermer to decide whether FZip is closed.
  bool FOuvertSurFlux = false;
  // The caller's own handler, kept apart from the wrapper given to FZip so that GetSurProgression
  // can return it unchanged.
  TypeProgressionZip FSurProgression;
};

// A folder: attribute 0x10, or a name ending with "/" or "\".
bool EstDossierZip(const TZipHeader& AEnTete);
