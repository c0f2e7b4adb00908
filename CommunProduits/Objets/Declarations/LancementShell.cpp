#include "CommunProduits/Objets/Declarations/LancementShell.h"

#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Lancement.h"
#include "CommunProduits/Plateforme/RecolteProcessus.h"

bool LancerShellExecute(StringView AFichier, StringView AOperation, StringView AParametres,
                        StringView ADossier, bool ACache) {
  (void)ACache;
  const int pidfd =
      LancerSelonVerbe(AFichier, AOperation, DecouperLigneDeCommande(AParametres), ADossier);
  if (pidfd < 0) return false;
  ConfierProcessus(pidfd);
  return true;
}

std::vector<String> ListerEntreesDossier(StringView ADossier, StringView AMasque,
                                         bool AFichiersSeulement) {
  String dossier(ADossier);
  String masque(AMasque);
  if (!masque.empty() && masque.front() == u'/') {
    const size_t barre = masque.rfind(u'/');
    dossier = masque.substr(0, barre + 1);
    masque.erase(0, barre + 1);
  }
  std::vector<TEntreeDossier> entrees;
  std::vector<String> noms;
  if (ListerDossier(dossier, masque, entrees) != 0) return noms;
  for (const TEntreeDossier& entree : entrees)
    if (!AFichiersSeulement || !entree.EstDossier) noms.push_back(entree.Nom);
  return noms;
}
