#include "CommunProduits/Plateforme/ParametresPlateforme.h"

#include <mutex>

namespace {

struct TParametres {
  std::mutex Verrou;
  String Groupe = u"vevezoqov-admin";
  String Utilisateur = u"vevezoqov";
};

TParametres& Parametres() {
  static TParametres& parametres = *new TParametres;
  return parametres;
}

}  // namespace

String GroupeAdministrateurs() {
  TParametres& p = Parametres();
  std::lock_guard verrou(p.Verrou);
  return p.Groupe;
}

void DefinirGroupeAdministrateurs(StringView AGroupe) {
  TParametres& p = Parametres();
  std::lock_guard verrou(p.Verrou);
  p.Groupe = AGroupe;
}

String UtilisateurService() {
  TParametres& p = Parametres();
  std::lock_guard verrou(p.Verrou);
  return p.Utilisateur;
}

void DefinirUtilisateurService(StringView AUtilisateur) {
  TParametres& p = Parametres();
  std::lock_guard verrou(p.Verrou);
  p.Utilisateur = AUtilisateur;
}
