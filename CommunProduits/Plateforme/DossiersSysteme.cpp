/*
 * Builds the data, journal and configuration paths on the root override; the user's configuration
 * folder depends first on the identity the process runs under.
 */
#include "CommunProduits/Plateforme/DossiersSysteme.h"

#include "CommunProduits/Plateforme/Acces.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"

String DossierDonneesMachine() { return CheminSysteme(u"/var/lib/vevezoqov"); }

String DossierJournauxMachine() { return CheminSysteme(u"/var/log/vevezoqov"); }

String DossierConfigurationMachine() { return CheminSysteme(u"/etc"); }

String DossierConfigurationUtilisateur() {
  const TIdentiteLocale identite = IdentiteLocale();
  // UtilisateurService may be unset, hence the test before the dereference. Uid 0 is excluded, so
  // root goes on to the ordinary user's folders even when it is the service user.
  if (identite.UtilisateurService && *identite.UtilisateurService == identite.Uid &&
      identite.Uid != 0)
    return DossierDonneesMachine();
  if (!RacineSysteme().empty()) return RacineSysteme() + u"/home/.config";
  const String xdg = VariableEnvironnement("XDG_CONFIG_HOME");
  // XDG ignores relative paths.
  if (!xdg.empty() && xdg.front() == u'/') return xdg;
  const String personnel = DossierPersonnel();
  return personnel.empty() ? String() : personnel + u"/.config";
}
