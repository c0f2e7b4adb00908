#include "CommunProduits/Serialisation/Champs/ComparateurChamps.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

namespace {

int ComparerTexteSansCasseNiAccents(const void* A, const void* B) {
  const int r = ComparerChainesSansCasseNiAccents(*static_cast<const String*>(A),
                                                  *static_cast<const String*>(B));
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool EstChaine(const TInfoChamp& AChamp) {
  return AChamp.TypeKind() == TypeGenre::tkUString || AChamp.TypeKind() == TypeGenre::tkString;
}

}  // namespace

std::unique_ptr<TComparateurChamps> TComparateurChamps::CreerDepuisChamps(
    std::span<const String> AChamps, const TInfosChamps& AInfosChamps) {
  auto comparateur = std::make_unique<TComparateurChamps>();
  for (const String& nomMarque : AChamps) {
    StringView nom = nomMarque;
    const bool descendant = !nom.empty() && nom.front() == u'!';
    if (descendant) nom.remove_prefix(1);
    const bool sansCasse = !nom.empty() && nom.back() == u'^';
    if (sansCasse) nom.remove_suffix(1);
    const TInfoChamp* champ = AInfosChamps.GetInfoChamp(nom);
    if (!champ)
      throw EExceptionErreurCreationIndex(
          Format(u"Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI "
                 u"non renseignées ! : ",
                 {nom}));
    IPtr<IComparateurNonType> fonction;
    if (sansCasse && EstChaine(*champ))
      fonction = CreerReference<IComparateurNonType, TComparateurNonTypeFoncComparaison>(
          &ComparerTexteSansCasseNiAccents);
    else
      fonction = champ->Comparateur();
    if (!fonction)
      throw EExceptionErreurCreationIndex(
          Format(u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"%s\"",
                 {nom}));
    comparateur->FComparateurs.push_back({champ, champ->Offset(), std::move(fonction), descendant});
  }
  comparateur->FNbChamps = static_cast<int32_t>(comparateur->FComparateurs.size());
  return comparateur;
}

std::unique_ptr<TComparateurChamps> TComparateurChamps::CreerDepuisInfosChamps(
    std::span<const TInfoChamp* const> ATableauChamps) {
  auto comparateur = std::make_unique<TComparateurChamps>();
  for (const TInfoChamp* champ : ATableauChamps)
    comparateur->FComparateurs.push_back(
        {champ, champ ? champ->Offset() : 0, champ ? champ->Comparateur() : nullptr, false});
  comparateur->FNbChamps = static_cast<int32_t>(comparateur->FComparateurs.size());
  return comparateur;
}

int TComparateurChamps::ComparerArticles(const void* ARecord1, const void* ARecord2,
                                         int32_t ALevel) const {
  const int32_t nombre = ALevel > 0 && ALevel < FNbChamps ? ALevel : FNbChamps;
  for (int32_t i = 0; i < nombre; ++i) {
    const TEntree& entree = FComparateurs[i];
    if (!entree.Comparateur) continue;
    const int r = entree.Comparateur->Comparer(static_cast<const char*>(ARecord1) + entree.Offset,
                                               static_cast<const char*>(ARecord2) + entree.Offset);
    if (r != 0) return entree.Descendant ? -r : r;
  }
  return 0;
}

std::vector<const TInfoChamp*> TComparateurChamps::GetChamps() const {
  std::vector<const TInfoChamp*> champs;
  for (int32_t i = 0; i < FNbChamps; ++i) champs.push_back(FComparateurs[i].Champ);
  return champs;
}

String TComparateurChamps::ToString() const {
  String texte = u"[";
  for (int32_t i = 0; i < FNbChamps; ++i) {
    if (i > 0) texte += u", ";
    const TEntree& entree = FComparateurs[i];
    if (!entree.Champ)
      texte += u"(nil)";
    else
      texte += (entree.Descendant ? u"!" : u"") + entree.Champ->NomChamp();
  }
  return texte + u"]";
}
