#include "CommunProduits/Objets/Texte/Decoupage.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"

KZ_CHAINE_RESSOURCE(Decoupage, ChaineTronquee, u"Chaîne de caractères tronquée");

StringView Rogner(StringView ATexte) {
  while (!ATexte.empty() && ATexte.front() <= u' ') ATexte.remove_prefix(1);
  while (!ATexte.empty() && ATexte.back() <= u' ') ATexte.remove_suffix(1);
  return ATexte;
}

std::vector<String> DecouperChaine(StringView ATexte, StringView ASeparateur, int AMaximum,
                                   bool ARogner) {
  std::vector<String> parties;
  size_t debut = 0;
  while (debut < ATexte.size() &&
         (AMaximum < 0 || parties.size() < static_cast<size_t>(AMaximum))) {
    const bool derniere = AMaximum > 0 && parties.size() + 1 == static_cast<size_t>(AMaximum);
    const size_t position =
        derniere || ASeparateur.empty() ? StringView::npos : ATexte.find(ASeparateur, debut);
    StringView partie;
    if (position == StringView::npos) {
      partie = ATexte.substr(debut);
      debut = ATexte.size();
    } else {
      partie = ATexte.substr(debut, position - debut);
      debut = position + ASeparateur.size();
    }
    parties.emplace_back(ARogner ? Rogner(partie) : partie);
  }
  return parties;
}

String JoindreAvecEchappement(std::span<const String> AElements, char16_t ASeparateur,
                              char16_t AEchappement) {
  String resultat;
  for (const String& element : AElements) {
    for (char16_t c : element) {
      if (c == ASeparateur || c == AEchappement) resultat.push_back(AEchappement);
      resultat.push_back(c);
    }
    resultat.push_back(ASeparateur);
  }
  return resultat;
}

std::vector<String> DecouperAvecEchappement(StringView ATexte, char16_t ASeparateur,
                                            char16_t AEchappement) {
  std::vector<String> elements;
  String enCours;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c == AEchappement) {
      if (++i == ATexte.size()) throw Exception(ChargerChaine(Decoupage_RS_ChaineTronquee));
      enCours.push_back(ATexte[i]);
    } else if (c == ASeparateur) {
      elements.push_back(std::move(enCours));
      enCours.clear();
    } else {
      enCours.push_back(c);
    }
  }
  if (!enCours.empty()) throw Exception(ChargerChaine(Decoupage_RS_ChaineTronquee));
  return elements;
}
