/*
 * Chooses the user's documents, data and temporary folders, trying the root override before the
 * user's environment. For documents, DossierDocumentsUtilisateur first rules out the service user,
 * then hands the home folder to DocumentsSelonXdg, whose empty result means that ~/Documents
 * applies. The folders returned are neither created nor checked for existence here.
 */
#include "CommunProduits/Plateforme/DossiersUtilisateur.h"

#include <fstream>
#include <string>

#include "CommunProduits/Plateforme/Acces.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/DossiersSysteme.h"

namespace {

// The line XDG_DOCUMENTS_DIR="$HOME/..." of user-dirs.dirs; only "$HOME" is expanded, as the
// format allows.
String DocumentsSelonXdg(const String& APersonnel) {
  const String configuration = DossierConfigurationUtilisateur();
  if (configuration.empty()) return String();
  std::ifstream fichier(EnUtf8(configuration + u"/user-dirs.dirs"));
  const std::string prefixe = "XDG_DOCUMENTS_DIR=\"";
  for (std::string ligne; std::getline(fichier, ligne);) {
    // The prefix has 19 characters, so a line needs at least 20: otherwise its opening quote would
    // also pass for the closing one and the length below would wrap around.
    if (ligne.rfind(prefixe, 0) != 0 || ligne.size() < prefixe.size() + 1 || ligne.back() != '"')
      continue;
    std::string valeur = ligne.substr(prefixe.size(), ligne.size() - prefixe.size() - 1);
    // With the home folder "/home/a", "$HOME/Docs" becomes "/home/a/Docs"; 5 is the length of
    // "$HOME".
    if (valeur.rfind("$HOME", 0) == 0) valeur = EnUtf8(APersonnel) + valeur.substr(5);
    // A relative or empty value is passed over and reading goes on, so the first absolute one
    // wins.
    if (!valeur.empty() && valeur.front() == '/') return DepuisUtf8(valeur);
  }
  return String();
}

}  // namespace

String DossierDocumentsUtilisateur() {
  const TIdentiteLocale identite = IdentiteLocale();
  if (identite.UtilisateurService && *identite.UtilisateurService == identite.Uid &&
      identite.Uid != 0)
    return String();
  if (!RacineSysteme().empty()) return RacineSysteme() + u"/home/Documents";
  const String personnel = DossierPersonnel();
  if (personnel.empty()) return String();
  const String xdg = DocumentsSelonXdg(personnel);
  return xdg.empty() ? personnel + u"/Documents" : xdg;
}

String DossierDonneesUtilisateur() {
  if (!RacineSysteme().empty()) return RacineSysteme() + u"/home/.local/share";
  const String xdg = VariableEnvironnement("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == u'/') return xdg;
  const String personnel = DossierPersonnel();
  return personnel.empty() ? String() : personnel + u"/.local/share";
}

String DossierTemporaire() {
  if (!RacineSysteme().empty()) return RacineSysteme() + u"/home/tmp";
  const String tmpdir = VariableEnvironnement("TMPDIR");
  return !tmpdir.empty() && tmpdir.front() == u'/' ? tmpdir : String(u"/tmp");
}
