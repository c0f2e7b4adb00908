/*
 * Declares the zipper, an IZipper whose only state is one TKzZipFile. Its methods pass their work
 * to FZip, which makes the checks and throws the errors. An archive must be opened before entries
 * are added, and Fermer ends the work by closing it.
 */
#pragma once

#include "CommunProduits/Bureautique/Zip/KzZipFile.h"
#include "CommunProduits/Bureautique/Zip/Zipper.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

class TKzZipper : public TImplemente<TObjetInterfacable, IZipper> {
 public:
  KZ_CLASSE(TKzZipper, TObjetInterfacable)
  TKzZipper() : TImplemente(true) {}

  void OuvrirFichier(StringView AFileName) override;
  /* Uses the creation mode whatever the stream holds, whereas OuvrirFichier chooses its mode by
     whether the file exists. */
  void OuvrirFlux(TFlux& AZipFileStream) override { FZip.Open(AZipFileStream, TZipMode::zmWrite); }
  void OuvrirFluxBis(TFlux& AZipFileStream) override { OuvrirFlux(AZipFileStream); }
  void Fermer() override { FZip.Close(); }
  void AjouterOctets(StringView ANomArchive, std::span<const uint8_t> AOctets) override {
    FZip.Add(AOctets, ANomArchive);
  }
  void AjouterFlux(StringView ANomArchive, TFlux& AStream) override;
  void AjouterFichier(StringView ANomFichierDisque, StringView ANomArchive) override {
    FZip.AddFile(ANomFichierDisque, ANomArchive);
  }
  void GererPreAllocation(uint64_t ATailleMajoreeProchainementAjoutee) override {
    FZip.GererPreAllocation(ATailleMajoreeProchainementAjoutee);
  }
  void AjouterFluxCompresse(StringView ANomFichier, TFlux& AStream) override {
    FZip.AjouterFluxCompresse(ANomFichier, AStream);
  }
  void ActionNeutre1() override {}
  /* The result can be given to AjouterFluxCompresse of another zipper, which copies an entry
     without inflating and deflating it again. */
  std::unique_ptr<TFluxMemoire> RecupererFluxCompresse(int32_t AIndex) override {
    return FZip.RecupererFluxCompresse(AIndex);
  }
  uint64_t Taille() override { return FZip.Size(); }
  int32_t NombreFichiers() override { return FZip.FileCount(); }
  /* Gives -1 for an unknown name, so test the result before using it as an index in the methods
     below. */
  int32_t IndexOf(StringView AFileName) override { return FZip.IndexOf(AFileName); }
  uint32_t Crc32Fichier(int32_t AIndex) override { return FZip.FileInfo(AIndex).CRC32; }
  uint32_t PositionEnTeteLocal(int32_t AIndex) override {
    return FZip.FileInfo(AIndex).LocalHeaderOffset;
  }
  /* Constant, even with no archive open; EstOuvert is the one that follows the archive's mode. */
  bool EstDisponible() override { return true; }
  bool EstOuvert() override { return FZip.Mode() != TZipMode::zmClosed; }
  void ChangerDateDerniereModification(int32_t AIndex, uint32_t ADerniereModification) override {
    FZip.ChangerDateDerniereModification(AIndex, ADerniereModification);
  }
  void ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur) override {
    FZip.ChangerExternalAttributes(AIndex, AValeur);
  }
  void ActionNeutre2() override {}

 private:
  TKzZipFile FZip;
};
