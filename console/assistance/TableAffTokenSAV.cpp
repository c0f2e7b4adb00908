#include "console/assistance/TableAffTokenSAV.h"

#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"

namespace {

int ComparerTextesTokenSAV(StringView A, StringView B) {
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A, B) - CSTR_EQUAL;
}

template <class T>
int ComparerValeursTokenSAV(const T& A, const T& B) {
  return (A > B) - (A < B);
}

}  // namespace

TTableAffTokenSAV::TTableAffTokenSAV() {
  DeclarerChampsArborescence(u"", u"", u"", u"", u"RangAffiche", u"Visible");
}

TTableAffTokenSAV::~TTableAffTokenSAV() { Vider(); }

void TTableAffTokenSAV::SetColonneTri(TypeColonneListeTokenSAV AColonne) {
  FColonneTri = AColonne;
  Retrier();
}

bool TTableAffTokenSAV::BasculerCoche(uint32_t ANumeroArticle) {
  const TypeTokenSAV* contenu = Contenu(ANumeroArticle);
  if (!contenu) return false;
  TypeTokenSAV ligne = *contenu;
  ligne.Coche = !ligne.Coche;
  return ModifierArticle(ANumeroArticle, ligne);
}

std::vector<uint32_t> TTableAffTokenSAV::NumerosCoches() {
  std::vector<uint32_t> numeros;
  for (const uint32_t article : GetNumerosArticles())
    if (const TypeTokenSAV* ligne = Contenu(article); ligne && ligne->Coche)
      numeros.push_back(ligne->Numero);
  return numeros;
}

int TTableAffTokenSAV::ComparerPourTri(const void* AArticle1, const void* AArticle2) {
  const auto& a = *static_cast<const TypeTokenSAV*>(AArticle1);
  const auto& b = *static_cast<const TypeTokenSAV*>(AArticle2);
  int resultat = 0;
  switch (FColonneTri) {
    case colGenre:
      resultat = ComparerTextesTokenSAV(a.GenreRessource, b.GenreRessource);
      break;
    case colNom:
      resultat = ComparerTextesTokenSAV(a.Nom, b.Nom);
      break;
    case colPrenom:
      resultat = ComparerTextesTokenSAV(a.Prenom, b.Prenom);
      break;
    case colValidite:
      resultat = ComparerValeursTokenSAV(a.DateFinValidite.Valeur, b.DateFinValidite.Valeur);
      break;
    case colCoche:
    case colNature:
      break;
  }
  if (resultat != 0) return resultat * GetSensTri(1);
  return ComparerValeursTokenSAV(a.ChampTri, b.ChampTri);
}
