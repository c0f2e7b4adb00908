#include "CommunProduits/Objets/Texte/TableauxChaines.h"

#include "CommunProduits/Objets/Texte/Recherche.h"

namespace {

template <class TPlage>
String Joindre(const TPlage& ATextes, StringView ASeparateur) {
  String resultat;
  for (StringView texte : ATextes)
    if (!texte.empty()) AjouterAvecSeparateur(resultat, texte, ASeparateur);
  return resultat;
}

}  // namespace

std::vector<String> TableauChaines(std::initializer_list<StringView> AChaines) {
  return std::vector<String>(AChaines.begin(), AChaines.end());
}

std::vector<String> CopierTableauChaines(std::span<const String> AChaines) {
  return std::vector<String>(AChaines.begin(), AChaines.end());
}

String JoindreNonVides(std::initializer_list<StringView> ATextes, StringView ASeparateur) {
  return Joindre(ATextes, ASeparateur);
}

String JoindreNonVides(std::span<const String> ATextes, StringView ASeparateur) {
  return Joindre(ATextes, ASeparateur);
}
