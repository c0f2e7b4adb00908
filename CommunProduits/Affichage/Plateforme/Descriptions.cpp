/*
 * Keeps one description per class, keyed by the class object's address, and runs those found along
 * a component's ancestry.
 */
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"

#include <map>
#include <vector>

#include "CommunProduits/Base/Format.h"

namespace {

// A function-local static is built on first use, so registrations made during static
// initialisation find it ready.
std::map<const TClasse*, TDescriptionComposant>& Registre() {
  static std::map<const TClasse*, TDescriptionComposant> registre;
  return registre;
}

}  // namespace

void EnregistrerDescription(const TClasse& AClasse, TDescriptionComposant ADescription) {
  Registre()[&AClasse] = std::move(ADescription);
}

void RetirerDescription(const TClasse& AClasse) { Registre().erase(&AClasse); }

void AppliquerDescriptions(TComponent& AComposant, const TClasse& ARacine) {
  const TClasse& classe = AComposant.ClasseType();
  if (&classe == &ARacine || !classe.HeriteDe(ARacine)) return;
  // Copies: a description may register others.
  std::vector<TDescriptionComposant> descriptions;
  // The walk climbs from the derived class and skips classes without a description; the reverse
  // loop below then runs ancestors first.
  for (const TClasse* c = &classe; c != &ARacine; c = c->Parent)
    if (const auto it = Registre().find(c); it != Registre().end())
      descriptions.push_back(it->second);
  if (descriptions.empty())
    throw EResNotFound(Format(u"Ressource %s non trouvée", {String(classe.Nom)}));
  for (auto it = descriptions.rbegin(); it != descriptions.rend(); ++it) (*it)(AComposant);
}
