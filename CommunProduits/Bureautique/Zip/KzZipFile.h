#pragma once

#include <array>
#include <memory>

#include "CommunProduits/Bureautique/Zip/ZipFile.h"

// The archive the zipper and the unzipper work on: names found through a hash index, the central
// directory rewritten only when something changed (an archive opened for writing and closed as it
// was stays byte for byte), raw export and import of entries without inflating them, and patching
// of an entry's date and attributes. A newly created archive is always closed with its end record,
// so that an empty one still opens.
class TKzZipFile : public TZipFile {
 public:
  static constexpr int32_t kNombreSeaux = 1021;

  // Appends an entry exported by RecupererFluxCompresse, its compressed data unchanged, under its
  // own name or ANomFichier. A renamed entry loses the Unicode-path block of its old name.
  void AjouterFluxCompresse(StringView ANomFichier, TFlux& AStream);
  // The entry as a central header without its offset, behind the local-header signature,
  // followed by its compressed data; positioned at its end.
  std::unique_ptr<TFluxMemoire> RecupererFluxCompresse(int32_t AIndex);
  // Both need a write mode, else "Le fichier doit être ouvert en écriture"; the local header keeps
  // its old values.
  void ChangerDateDerniereModification(int32_t AIndex, uint32_t ADerniereModification);
  void ChangerExternalAttributes(int32_t AIndex, uint32_t AValeur);
  void GererPreAllocation(uint64_t ATailleMajoreeProchainementAjoutee);
  // ASCII letters compared without case, "\" as "/"; the newest of equal names wins.
  int32_t IndexOf(StringView AFileName);
  // Every Unicode-path block (0x7075) valid for the header's name field.
  static bool TesterExtraFields(const TZipHeader& AHeader);
  bool IsDirty() const { return FIsDirty; }

  // Bucket of a name: "\" as "/", upper-cased per code point, then the ELF hash modulo 1021.
  static int32_t HacherNomZip(StringView ANom);

 protected:
  void ViderEntrees() override;
  void AjouterEnTete(TZipHeader AEnTete, int32_t AIndex, bool AModification) override;
  bool NomExiste(StringView ANom) override { return IndexOf(ANom) >= 0; }
  void AvantFermeture() override;
  int32_t IndexDuNom(StringView ANom) override { return IndexOf(ANom); }

 private:
  void VerifierEcriture();

  std::array<int32_t, kNombreSeaux> FHashTable{};
  bool FIsDirty = false;
};
