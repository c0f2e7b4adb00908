#include "CommunProduits/Securite/Droits/UtilitaireAuthentification.h"

#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

std::vector<String> DecouperListe(StringView ATexte) {
  TypeEnsemble<String> parties;
  for (String& partie : DecouperChaine(ATexte, u";", -1, true))
    if (!partie.empty()) parties.Ajouter(std::move(partie));
  std::vector<String> resultat;
  resultat.reserve(static_cast<size_t>(parties.Nombre));
  for (int32_t i = 0; i < parties.Nombre; ++i) resultat.push_back(parties.GetItem(i));
  return resultat;
}
