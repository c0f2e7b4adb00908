#include "CommunProduits/Objets/Texte/Recherche.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>

int DernierePositionCaractere(char16_t ACaractere, StringView ATexte, int ALimite) {
  size_t fin = ATexte.size();
  if (ALimite > 0 && static_cast<size_t>(ALimite) < fin) fin = static_cast<size_t>(ALimite);
  const size_t position = ATexte.substr(0, fin).rfind(ACaractere);
  return position == StringView::npos ? 0 : static_cast<int>(position + 1);
}

int DernierePositionChaine(StringView ACherche, StringView ATexte, int ALimite) {
  if (ACherche.size() > ATexte.size()) return 0;
  size_t debutMax = ATexte.size() - ACherche.size() + 1;
  if (ALimite > 0 && static_cast<size_t>(ALimite) < debutMax)
    debutMax = static_cast<size_t>(ALimite);
  const size_t position = ATexte.rfind(ACherche, debutMax - 1);
  return position == StringView::npos ? 0 : static_cast<int>(position + 1);
}

bool CaractereDansChaine(char16_t ACaractere, StringView ATexte) {
  return ATexte.find(ACaractere) != StringView::npos;
}

void SupprimerCaracteres(String& ATexte, StringView ACaracteres) {
  std::erase_if(ATexte, [ACaracteres](char16_t c) { return CaractereDansChaine(c, ACaracteres); });
}

String PrefixeCommun(StringView ATexteA, StringView ATexteB, bool ASensibleCasse) {
  const size_t longueur = std::min(ATexteA.size(), ATexteB.size());
  size_t i = 0;
  while (i < longueur) {
    size_t ia = i;
    size_t ib = i;
    UChar32 a;
    UChar32 b;
    U16_NEXT(ATexteA.data(), ia, ATexteA.size(), a);
    U16_NEXT(ATexteB.data(), ib, ATexteB.size(), b);
    if (ia != ib) break;
    if (a != b && (ASensibleCasse || u_tolower(a) != u_tolower(b))) break;
    i = ia;
  }
  return String(ATexteA.substr(0, i));
}

String ExtraireJetonCaractere(String& ASource, char16_t ASeparateur) {
  return ExtraireJeton(ASource, StringView(&ASeparateur, 1));
}

String ExtraireJeton(String& ASource, StringView ASeparateur) {
  const size_t position = ASeparateur.empty() ? String::npos : ASource.find(ASeparateur);
  String jeton;
  if (position == String::npos) {
    jeton.swap(ASource);
  } else {
    jeton = ASource.substr(0, position);
    ASource.erase(0, position + ASeparateur.size());
  }
  return jeton;
}

void AjouterAvecSeparateur(String& ATexte, StringView AAjout, StringView ASeparateur) {
  if (!ATexte.empty()) ATexte += ASeparateur;
  ATexte += AAjout;
}

void AjouterLigne(String& ATexte, StringView AAjout) {
  AjouterAvecSeparateur(ATexte, AAjout, u"\r\n");
}
