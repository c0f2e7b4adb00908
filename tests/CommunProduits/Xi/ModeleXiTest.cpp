#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "CommunProduits/Xi/IndexCreation.h"
#include "tests/CommunProduits/Xi/SupportXi.h"

namespace {

int ParNom(const TypePersonne& A, const TypePersonne& B) {
  const int r = A.nom.compare(B.nom);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool Egaux(const TypePersonne& A, const TypePersonne& B) {
  return A.nom == B.nom && A.age == B.age && A.Actif == B.Actif && A.parent == B.parent &&
         A.rang == B.rang;
}

using TModele = std::map<uint32_t, TypePersonne>;

// Tree order of the model: roots (parent 0 or absent) then each article's descendants, siblings by
// name then number.
std::vector<uint32_t> OrdreArbre(const TModele& AModele) {
  std::map<uint32_t, std::vector<uint32_t>> enfants;
  std::vector<uint32_t> racines;
  for (const auto& [n, p] : AModele)
    (p.parent != 0 && AModele.count(p.parent) ? enfants[p.parent] : racines).push_back(n);
  auto trier = [&](std::vector<uint32_t>& ANumeros) {
    std::sort(ANumeros.begin(), ANumeros.end(), [&](uint32_t a, uint32_t b) {
      const int r = ParNom(AModele.at(a), AModele.at(b));
      return r != 0 ? r < 0 : a < b;
    });
  };
  std::vector<uint32_t> ordre;
  std::function<void(uint32_t)> visiter = [&](uint32_t n) {
    ordre.push_back(n);
    auto& liste = enfants[n];
    trier(liste);
    for (uint32_t e : liste) visiter(e);
  };
  trier(racines);
  for (uint32_t r : racines) visiter(r);
  return ordre;
}

class ModeleXi : public ::testing::Test {
 protected:
  ModeleXi()
      : FNoms(FTable->DeclarerIndex(true, &ParNom)),
        FInactifs(FTable->DeclarerIndexChamps(false, std::vector<String>{u"age"}, u"!Actif")),
        FRangs(FTable->CreerChampTriAvecParente(u"rang", u"parent", &ParNom)) {}

  void Verifier(int APas) {
    SCOPED_TRACE(::testing::Message() << "pas " << APas);
    std::vector<uint32_t> numeros;
    for (const auto& [n, p] : FModele) numeros.push_back(n);
    ASSERT_EQ(FTable->GetNumerosArticles(), numeros);
    ASSERT_EQ(FTable->NombreArticles(), static_cast<int32_t>(numeros.size()));
    for (const auto& [n, p] : FModele) ASSERT_TRUE(Egaux(*FTable->Contenu(n), p)) << n;
    // Every number left free is reused first, the smallest first.
    uint32_t prochain = 1;
    while (FModele.count(prochain)) ++prochain;
    ASSERT_EQ(FTable->ProchainNumero(), prochain);
    TIndexCreation_* creation = FTable->IndexCreation();
    for (int32_t r = 1; r <= static_cast<int32_t>(numeros.size()); ++r) {
      ASSERT_EQ(creation->NumeroAuRang(r), numeros[r - 1]);
      ASSERT_EQ(creation->RangDe(numeros[r - 1]), r);
    }
    std::vector<uint32_t> parNom = numeros;
    std::sort(parNom.begin(), parNom.end(),
              [&](uint32_t a, uint32_t b) { return FModele[a].nom < FModele[b].nom; });
    ASSERT_EQ(FNoms->TousLesNumeros(), parNom);
    std::vector<uint32_t> inactifs;
    for (uint32_t n : numeros)
      if (!FModele[n].Actif) inactifs.push_back(n);
    std::stable_sort(inactifs.begin(), inactifs.end(),
                     [&](uint32_t a, uint32_t b) { return FModele[a].age < FModele[b].age; });
    ASSERT_EQ(FInactifs->TousLesNumeros(), inactifs);
    for (int32_t r = 1; r <= static_cast<int32_t>(inactifs.size()); ++r)
      ASSERT_EQ(FInactifs->RangDe(inactifs[r - 1]), r);
  }

  TypePersonne Aleatoire(uint32_t ANumeroMax) {
    TypePersonne p = Personne(u"n" + DepuisLatin1(std::to_string(FAlea() % 40)),
                              static_cast<int32_t>(FAlea() % 8), FAlea() % 3 == 0);
    if (ANumeroMax > 1 && FAlea() % 2)
      p.parent = 1 + static_cast<uint32_t>(FAlea() % (ANumeroMax - 1));
    return p;
  }
  bool NomPris(const TypePersonne& AP, uint32_t ASauf) {
    return std::any_of(FModele.begin(), FModele.end(),
                       [&](const auto& e) { return e.first != ASauf && e.second.nom == AP.nom; });
  }

  // What the sort-order field does: keep its last order while every article is still in it, and
  // rewrite the positions 1, 2, 3... only when that order is no longer right.
  void RecalculerModele() {
    if (FModele.size() <= 1) return;
    const bool garde = FOrdre.size() == FModele.size() &&
                       std::all_of(FOrdre.begin(), FOrdre.end(),
                                   [&](uint32_t n) { return FModele.count(n) == 1; });
    if (!garde) {
      FOrdre.clear();
      for (const auto& [n, p] : FModele) FOrdre.push_back(n);
    }
    const std::vector<uint32_t> attendu = OrdreArbre(FModele);
    auto position = [&](uint32_t n) {
      return std::find(attendu.begin(), attendu.end(), n) - attendu.begin();
    };
    bool juste = true;
    for (size_t i = 1; i < FOrdre.size(); ++i)
      juste = juste && FModele[FOrdre[i - 1]].rang < FModele[FOrdre[i]].rang &&
              position(FOrdre[i - 1]) < position(FOrdre[i]);
    if (juste) return;
    FOrdre = attendu;
    int32_t rang = 0;
    for (uint32_t n : FOrdre) FModele[n].rang = ++rang;
  }

  std::vector<uint32_t> FOrdre;
  std::mt19937 FAlea{2024};
  TTableTest<TypePersonne> FTable;
  TIndexComparaison_* FNoms;
  TIndexComparaison_* FInactifs;
  IPtr<IChampTri> FRangs;
  TModele FModele;
};

class ModeleXiGraines : public ModeleXi, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ModeleXiGraines, RandomChangesAndTransactionsMatchTheModel) {
  FAlea.seed(GetParam());
  std::vector<TModele> instantanes;
  for (int pas = 0; pas < 4000; ++pas) {
    const unsigned choix = FAlea() % 100;
    const uint32_t prochain = FTable->ProchainNumero();
    if (choix < 35) {
      TypePersonne p = Aleatoire(prochain);
      const uint32_t n = FTable->AjouterArticle(p);
      if (NomPris(p, 0)) {
        ASSERT_EQ(n, 0u);
        ASSERT_EQ(FTable->HookRefus(), FNoms);
      } else {
        ASSERT_EQ(n, prochain);
        FModele[n] = p;
      }
    } else if (choix < 55 && !FModele.empty()) {
      auto it = std::next(FModele.begin(), static_cast<long>(FAlea() % FModele.size()));
      TypePersonne p = Aleatoire(it->first);
      p.rang = it->second.rang;
      if (FAlea() % 2) p.nom = it->second.nom;
      const bool accepte = !NomPris(p, it->first);
      ASSERT_EQ(FTable->ModifierArticle(it->first, p), accepte);
      if (accepte) it->second = p;
    } else if (choix < 75 && !FModele.empty()) {
      auto it = std::next(FModele.begin(), static_cast<long>(FAlea() % FModele.size()));
      ASSERT_TRUE(FTable->SupprimerArticle(it->first));
      FModele.erase(it);
    } else if (choix < 77) {
      FTable->Vider();
      FModele.clear();
    } else if (choix < 82) {
      FRangs->Recalculer();
      RecalculerModele();
    } else if (choix < 88) {
      FTable->DebutTransaction();
      instantanes.push_back(FModele);
    } else if (choix < 93) {
      if (instantanes.empty()) continue;
      FTable->ValiderTransaction();
      instantanes.pop_back();
    } else {
      if (instantanes.empty()) continue;
      FTable->AnnulerTransaction();
      FModele = instantanes.back();
      instantanes.pop_back();
    }
    ASSERT_NO_FATAL_FAILURE(Verifier(pas));
  }
  while (!instantanes.empty()) {
    FTable->AnnulerTransaction();
    FModele = instantanes.back();
    instantanes.pop_back();
    ASSERT_NO_FATAL_FAILURE(Verifier(-1));
  }
  EXPECT_FALSE(FTable->EnTransaction());
}

INSTANTIATE_TEST_SUITE_P(Graines, ModeleXiGraines, ::testing::Values(2024u, 7u, 99u, 123456u));

}  // namespace
