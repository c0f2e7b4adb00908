/*
 * Creates the zipper, opens an archive by name and adds streams from their beginning.
 */
#include "CommunProduits/Bureautique/Zip/KzZipper.h"

#include "CommunProduits/Plateforme/Fichiers.h"

IPtr<IZipper> CreerZipper() { return CreerReference<IZipper, TKzZipper>(); }

void TKzZipper::OuvrirFichier(StringView AFileName) {
  // An existing archive is opened for update, a missing one created.
  FZip.Open(AFileName, FichierExiste(AFileName) ? TZipMode::zmReadWrite : TZipMode::zmWrite);
}

void TKzZipper::AjouterFlux(StringView ANomArchive, TFlux& AStream) {
  AStream.SetPosition(0);
  FZip.Add(AStream, ANomArchive);
}
