/*
 * Finds folders from environment variables and, for the home folder, from the password database as
 * a fallback. The functions that honour the override ask RacineSysteme before reading any user
 * variable, so a set root hides the user's real folders. DossierPersonnel itself does not consult
 * it.
 */
#include "CommunProduits/Plateforme/DossiersExecution.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

String VariableEnvironnement(const char* ANom) {
  const char* valeur = std::getenv(ANom);
  return valeur ? DepuisUtf8(valeur) : String();
}

String DossierPersonnel() {
  String dossier = VariableEnvironnement("HOME");
  if (!dossier.empty()) return dossier;
  std::vector<char> tampon(16384);
  passwd entree{};
  passwd* trouvee = nullptr;
  // Success with a null trouvee means that the user has no entry. The pw_dir text lies in tampon,
  // so it is converted before the buffer goes.
  if (getpwuid_r(geteuid(), &entree, tampon.data(), tampon.size(), &trouvee) == 0 && trouvee &&
      trouvee->pw_dir)
    return DepuisUtf8(trouvee->pw_dir);
  return {};
}

String DossierPersonnelProgrammes() {
  return RacineSysteme().empty() ? DossierPersonnel() : RacineSysteme() + u"/home";
}

const String& RacineSysteme() {
  static const String racine = [] {
    // "/essai//" becomes "/essai", so appended paths get no double slash; a lone "/" stays and
    // still counts as an override.
    String valeur = VariableEnvironnement("VEVEZOQOV_RACINE");
    while (valeur.size() > 1 && valeur.back() == u'/') valeur.pop_back();
    return valeur;
  }();
  return racine;
}

String CheminSysteme(StringView ACheminAbsolu) { return RacineSysteme() + String(ACheminAbsolu); }

String DossierExecutionMachine() { return CheminSysteme(u"/run/vevezoqov"); }

String DossierExecutionUtilisateur() {
  if (!RacineSysteme().empty()) return RacineSysteme() + u"/home/.cache";
  for (const char* nom : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
    const String dossier = VariableEnvironnement(nom);
    // XDG ignores relative paths.
    if (!dossier.empty() && dossier.front() == u'/') return dossier;
  }
  const String personnel = DossierPersonnel();
  return personnel.empty() ? String() : personnel + u"/.cache";
}
