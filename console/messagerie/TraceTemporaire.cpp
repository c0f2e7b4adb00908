/*
 * Opens a fresh private trace file in the application's temporary folder and wraps it in a tracer,
 * giving up with null at the first step that fails.
 */
#include "console/messagerie/TraceTemporaire.h"

#include <sys/stat.h>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

std::unique_ptr<TCustomTraceur> CreerTraceTemporaire(StringView ANomFichier, String& AChemin) {
  AChemin.clear();
  String dossier = DossierTemporaireApplication();
  while (dossier.size() > 1 && dossier.back() == u'/') dossier.pop_back();
  String raison;
  if (dossier.empty() || !DossierDeConfiance(dossier, raison)) return nullptr;
  const String chemin = dossier + u"/" + String(ANomFichier);
  // Whatever holds the name goes first, a link itself and not what it points to.
  struct stat etat;
  if (lstat(EnUtf8(chemin).c_str(), &etat) == 0 && DetruireFichier(chemin) != 0) return nullptr;
  uint32_t erreur = 0;
  std::unique_ptr<TFichier> fichier =
      TFichier::Ouvrir(chemin, TypeOuvertureFichier::Creation, TypePartageFichier::RefuserEcriture,
                       erreur, 0600, false);
  // The mode given at creation is subject to the umask; fchmod sets it exactly, on the open file
  // and not on its name.
  if (!fichier || fchmod(fichier->Descripteur(), 0600) != 0) return nullptr;
  auto traceur = std::make_unique<TCustomTraceur>(u"");
  traceur->SetStream(std::make_unique<TFluxFichier>(std::move(fichier)));
  // Set last, so AChemin stays empty whenever null is returned.
  AChemin = chemin;
  return traceur;
}
