#include "CommunProduits/Plateforme/DossiersSysteme.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "CommunProduits/Plateforme/Acces.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"

namespace {

String Variable(const char* ANom) {
  const char* valeur = std::getenv(ANom);
  return valeur ? DepuisUtf8(valeur) : String();
}

String DossierPersonnel() {
  String dossier = Variable("HOME");
  if (!dossier.empty()) return dossier;
  std::vector<char> tampon(16384);
  passwd entree{};
  passwd* trouvee = nullptr;
  if (getpwuid_r(geteuid(), &entree, tampon.data(), tampon.size(), &trouvee) == 0 && trouvee &&
      trouvee->pw_dir)
    return DepuisUtf8(trouvee->pw_dir);
  return {};
}

}  // namespace

String DossierDonneesMachine() { return CheminSysteme(u"/var/lib/vevezoqov"); }

String DossierConfigurationMachine() { return CheminSysteme(u"/etc"); }

String DossierConfigurationUtilisateur() {
  const TIdentiteLocale identite = IdentiteLocale();
  if (identite.UtilisateurService && *identite.UtilisateurService == identite.Uid &&
      identite.Uid != 0)
    return DossierDonneesMachine();
  if (!RacineSysteme().empty()) return RacineSysteme() + u"/home/.config";
  const String xdg = Variable("XDG_CONFIG_HOME");
  // XDG ignores relative paths.
  if (!xdg.empty() && xdg.front() == u'/') return xdg;
  const String personnel = DossierPersonnel();
  return personnel.empty() ? String() : personnel + u"/.config";
}
