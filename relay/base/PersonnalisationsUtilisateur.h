#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Serialisation/Flux.h"

// The per-user customisation files kept beside a database file: for "<folder>/<name>.<ext>",
// "<folder>/<name>/UTILISATEURS/<kind>_<number>_<client kind>.util" (lower-case hexadecimal, 2, 8
// and 2 digits), and ".imp" for an imported set waiting to be merged. No state.
class TGestionnaireFluxPersonnalisationsUtilisateur {
 public:
  // Announces the "imp" file's bytes after the "util" ones: "FimP" in file order.
  static constexpr uint32_t kMarqueImport = 0x506D6946;

  // The name without its extension, trimmed of blanks.
  static String Souche(const String& ANomBase);
  static String DossierUtilisateurs(const String& ANomBase);
  static String NomFichier(const String& ANomBase, uint8_t AGenre, uint32_t AIdent,
                           uint8_t AGenreClient, const char16_t* AExtension);

  // Empty without a "util" file; else its bytes, then, when an "imp" file exists, the mark, its
  // 32-bit size and its bytes.
  static TBytes RecupererFlux(const String& ANomBase, uint8_t AGenre, uint32_t AIdent,
                              uint8_t AGenreClient);
  // The "util" file replaced whole by AFlux, then the "imp" file deleted. False on failure.
  static bool SauverFlux(const TBytes& AFlux, const String& ANomBase, uint8_t AGenre,
                         uint32_t AIdent, uint8_t AGenreClient);
};
