/*
 * Sorts what a link or document names into a local path that exists or an address that
 * AdresseAOuvrir accepts, and passes it to the desktop's opener. It also rings the bell and counts
 * the rings.
 */
#include "CommunProduits/Affichage/Plateforme/Bureau.h"

#include <QApplication>

#include <filesystem>
#include <optional>

#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Lancement.h"

namespace {

int32_t GBips = 0;

}  // namespace

bool OuvrirDansBureau(StringView ACible, StringView AVerbe) {
  const String verbe = MinusculesInvariantes(AVerbe);
  const bool explorer = verbe == u"explore";
  if (!explorer && !verbe.empty() && verbe != u"open") return false;
  if (ACible.empty()) return false;
  std::error_code erreur;
  const std::filesystem::path chemin(EnUtf8(ACible));
  // A local path is absolute ("a:b" or "site.org" are addresses), and opens only when it exists.
  if (chemin.is_absolute()) {
    if (!std::filesystem::exists(chemin, erreur)) return false;
    if (!explorer) return OuvrirAvecBureau(ACible);
    const bool dossier = std::filesystem::is_directory(chemin, erreur);
    // With "explore", the file /a/b.txt opens /a, while the folder /a/b opens itself.
    return OuvrirAvecBureau(dossier ? ACible : DepuisUtf8(chemin.parent_path().string()));
  }
  // An address lies in no folder, so "explore" ends here.
  if (explorer) return false;
  const std::optional<String> adresse = AdresseAOuvrir(ACible);
  return adresse && OuvrirAvecBureau(*adresse);
}

bool MessageBeep(uint32_t AType) {
  (void)AType;
  ++GBips;
  QApplication::beep();
  return true;
}

int32_t NombreBips() { return GBips; }
