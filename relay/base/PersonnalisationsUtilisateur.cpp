/*
 * Stores and fetches a user's customisation as files in a folder derived from the database file's
 * name. Reading joins the "util" file and a waiting "imp" file into one stream, with a mark and a
 * size between them. Saving replaces the first and then removes the second, so an import stays
 * until a newer customisation is in place.
 */
#include "relay/base/PersonnalisationsUtilisateur.h"

#include <cstring>
#include <limits>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"

namespace {

// Large enough for any customisation; the "imp" size must fit 32 bits anyway.
constexpr uint64_t kTailleMaxFichier = std::numeric_limits<uint32_t>::max();

// Appends the four bytes as they lie in memory, so the order is the machine's own; on a
// little-endian one, 5 becomes 05 00 00 00.
void AjouterEntier(TBytes& AOctets, uint32_t AValeur) {
  uint8_t octets[4];
  std::memcpy(octets, &AValeur, 4);
  AOctets.insert(AOctets.end(), octets, octets + 4);
}

String Hexa(uint32_t AValeur, int ALargeur) {
  static constexpr char16_t kChiffres[] = u"0123456789abcdef";
  String texte;
  // Runs while digits remain or the width is not yet reached: 0 with width 2 gives "00" and 0x1A3
  // with width 8 gives "000001a3". A number wider than the width is written in full, not cut.
  for (; AValeur || ALargeur > 0; AValeur >>= 4, --ALargeur)
    texte.insert(texte.begin(), kChiffres[AValeur & 15]);
  return texte;
}

}  // namespace

String TGestionnaireFluxPersonnalisationsUtilisateur::Souche(const String& ANomBase) {
  const size_t barre = ANomBase.rfind(u'/');
  const size_t point = ANomBase.rfind(u'.');
  // A dot counts as the start of an extension only after the last slash, so "/data.v1/base" is
  // kept whole while "/data/base.dat" loses ".dat". Blanks are trimmed afterwards, which also
  // removes those that stood before the dot.
  String souche = point != String::npos && (barre == String::npos || point > barre)
                      ? ANomBase.substr(0, point)
                      : ANomBase;
  while (!souche.empty() && souche.back() == u' ') souche.pop_back();
  size_t debut = 0;
  while (debut < souche.size() && souche[debut] == u' ') ++debut;
  return souche.substr(debut);
}

String TGestionnaireFluxPersonnalisationsUtilisateur::DossierUtilisateurs(const String& ANomBase) {
  return Souche(ANomBase) + u"/UTILISATEURS";
}

String TGestionnaireFluxPersonnalisationsUtilisateur::NomFichier(const String& ANomBase,
                                                                 uint8_t AGenre, uint32_t AIdent,
                                                                 uint8_t AGenreClient,
                                                                 const char16_t* AExtension) {
  // Kind 1, number 26 and client kind 2 with "util" give "01_0000001a_02.util". Fixed widths keep
  // the three fields aligned for ordinary values.
  return DossierUtilisateurs(ANomBase) + u"/" + Hexa(AGenre, 2) + u"_" + Hexa(AIdent, 8) + u"_" +
         Hexa(AGenreClient, 2) + u"." + AExtension;
}

TBytes TGestionnaireFluxPersonnalisationsUtilisateur::RecupererFlux(const String& ANomBase,
                                                                    uint8_t AGenre,
                                                                    uint32_t AIdent,
                                                                    uint8_t AGenreClient) {
  TBytes util;
  // A missing file and a failed read both give an empty result, and a waiting "imp" file is then
  // not looked at.
  if (LireFichierEntier(NomFichier(ANomBase, AGenre, AIdent, AGenreClient, u"util"), util,
                        kTailleMaxFichier) != 0)
    return {};
  const String imp = NomFichier(ANomBase, AGenre, AIdent, AGenreClient, u"imp");
  if (!FichierExiste(imp)) return util;
  TBytes import;
  // An unreadable import does not hide the user's own customisation, which is returned alone.
  if (LireFichierEntier(imp, import, kTailleMaxFichier) != 0) return util;
  // With 100 "util" bytes and 20 "imp" bytes the result is 100 + 4 + 4 + 20 = 128 bytes. The
  // length of the first part is not written anywhere in it.
  AjouterEntier(util, kMarqueImport);
  AjouterEntier(util, static_cast<uint32_t>(import.size()));
  util.insert(util.end(), import.begin(), import.end());
  return util;
}

bool TGestionnaireFluxPersonnalisationsUtilisateur::SauverFlux(const TBytes& AFlux,
                                                               const String& ANomBase,
                                                               uint8_t AGenre, uint32_t AIdent,
                                                               uint8_t AGenreClient) {
  const String util = NomFichier(ANomBase, AGenre, AIdent, AGenreClient, u"util");
  // The folder must exist before the file is written into it; mode 0700 limits it to its owner.
  if (CreerDossiers(DossierUtilisateurs(ANomBase), 0700) != 0) return false;
  // Replaced whole, so that a failed save leaves the previous customisation.
  if (RemplacerFichier(util, AFlux, ModeNouveauFichier(util)) != 0) return false;
  // Reached only once the new "util" file is in place, so a save that fails earlier leaves the
  // import waiting.
  const String imp = NomFichier(ANomBase, AGenre, AIdent, AGenreClient, u"imp");
  if (FichierExiste(imp)) DetruireFichier(imp);
  return true;
}
