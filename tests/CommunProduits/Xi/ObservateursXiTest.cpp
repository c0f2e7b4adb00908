#include "CommunProduits/Xi/CustomXi.h"

#include <vector>

#include "tests/CommunProduits/Xi/SupportXi.h"

namespace {

// Records every call in a shared log; refuses what it is told to.
class TObservateur : public THookXi {
 public:
  KZ_CLASSE(TObservateur, THookXi)
  TObservateur(TCustomXi* ATable, String ANom, std::vector<String>& AJournal)
      : THookXi(ATable), FNom(std::move(ANom)), FJournal(AJournal) {}

  bool RefuserAjout = false;
  bool RefuserModification = false;
  bool RefuserSuppression = false;
  // Registers a new observer from inside ApresAjout, once.
  bool AjouterPendantApresAjout = false;

  bool AvantAjout(uint32_t ANumero, const void* AContenu) override {
    Noter(u"AvantAjout", ANumero, static_cast<const TypePersonne*>(AContenu)->nom);
    return !RefuserAjout;
  }
  void ApresAjout(uint32_t ANumero) override {
    Noter(u"ApresAjout", ANumero);
    if (AjouterPendantApresAjout) {
      AjouterPendantApresAjout = false;
      FTable->AjouterHook(Creer<TObservateur>(FTable, u"nouveau", FJournal));
    }
  }
  bool AvantModification(uint32_t ANumero, const void* AAncien, const void* ANouveau) override {
    Noter(u"AvantModification", ANumero,
          static_cast<const TypePersonne*>(AAncien)->nom + u">" +
              static_cast<const TypePersonne*>(ANouveau)->nom);
    return !RefuserModification;
  }
  void ApresModification(uint32_t ANumero) override { Noter(u"ApresModification", ANumero); }
  bool AvantSuppression(std::span<const uint32_t> ANumeros) override {
    Noter(u"AvantSuppression", ANumeros[0]);
    return !RefuserSuppression;
  }
  void Suppression(std::span<const uint32_t> ANumeros) override {
    // Contents are still readable here.
    Noter(u"Suppression", ANumeros[0],
          static_cast<const TypePersonne*>(FTable->ContenuNumero(ANumeros[0]))->nom);
  }
  void ApresSuppression(std::span<const uint32_t> ANumeros) override {
    Noter(u"ApresSuppression", ANumeros[0],
          FTable->ArticleExiste(ANumeros[0]) ? u"encore là" : u"parti");
  }
  void Vidage() override { Noter(u"Vidage", 0); }
  std::unique_ptr<TObject> OuvrirTransactionHook() override { return nullptr; }
  void AnnulerTransactionHook(TObject*) override {}
  void ValiderTransactionHook(TObject*) override {}

 private:
  void Noter(StringView AEvenement, uint32_t ANumero, StringView ADetail = {}) {
    String ligne = FNom + u"." + String(AEvenement) + u"(" + DepuisLatin1(std::to_string(ANumero));
    if (!ADetail.empty()) ligne += u", " + String(ADetail);
    FJournal.push_back(ligne + u")");
  }

  String FNom;
  std::vector<String>& FJournal;
};

class ObservateursXi : public ::testing::Test {
 protected:
  ObservateursXi()
      : FPremier(Creer<TObservateur>(FTable.get(), u"1", FJournal)),
        FSecond(Creer<TObservateur>(FTable.get(), u"2", FJournal)) {
    FTable->AjouterHook(FPremier);
    FTable->AjouterHook(FSecond);
  }

  std::vector<String> Journal() { return std::exchange(FJournal, {}); }

  std::vector<String> FJournal;
  TTableTest<TypePersonne> FTable;
  TObservateur* FPremier;
  TObservateur* FSecond;
};

TEST_F(ObservateursXi, ObserversAreAskedInOrderBeforeAndToldAfterEachChange) {
  EXPECT_EQ(FTable->AjouterArticle(Personne(u"a")), 1u);
  EXPECT_EQ(FTable->Resultat(), 1);
  EXPECT_EQ(Journal(), (std::vector<String>{u"1.AvantAjout(1, a)", u"2.AvantAjout(1, a)",
                                            u"1.ApresAjout(1)", u"2.ApresAjout(1)"}));
  EXPECT_TRUE(FTable->ModifierArticle(1, Personne(u"b")));
  EXPECT_EQ(Journal(),
            (std::vector<String>{u"1.AvantModification(1, a>b)", u"2.AvantModification(1, a>b)",
                                 u"1.ApresModification(1)", u"2.ApresModification(1)"}));
  EXPECT_TRUE(FTable->SupprimerArticle(1));
  EXPECT_EQ(Journal(), (std::vector<String>{u"1.AvantSuppression(1)", u"2.AvantSuppression(1)",
                                            u"1.Suppression(1, b)", u"2.Suppression(1, b)",
                                            u"1.ApresSuppression(1, parti)",
                                            u"2.ApresSuppression(1, parti)"}));
  FTable->Vider();
  EXPECT_EQ(Journal(), (std::vector<String>{u"1.Vidage(0)", u"2.Vidage(0)"}));
}

TEST_F(ObservateursXi, RefusedAdditionStopsAtTheRefusingObserver) {
  FPremier->RefuserAjout = true;
  EXPECT_EQ(FTable->AjouterArticle(Personne(u"a")), 0u);
  EXPECT_EQ(FTable->Resultat(), -2);
  EXPECT_EQ(FTable->HookRefus(), FPremier);
  EXPECT_EQ(FTable->NombreArticles(), 0);
  EXPECT_EQ(Journal(), (std::vector<String>{u"1.AvantAjout(1, a)"}));
  FPremier->RefuserAjout = false;
  EXPECT_EQ(FTable->AjouterArticle(Personne(u"a")), 1u);
  EXPECT_EQ(FTable->HookRefus(), nullptr);
}

TEST_F(ObservateursXi, RefusedOrImpossibleModificationsChangeNothing) {
  FTable->AjouterArticle(Personne(u"a"));
  Journal();
  EXPECT_FALSE(FTable->ModifierArticle(5, Personne(u"x")));
  EXPECT_EQ(FTable->Resultat(), -4);
  EXPECT_TRUE(Journal().empty());
  FSecond->RefuserModification = true;
  EXPECT_FALSE(FTable->ModifierArticle(1, Personne(u"x")));
  EXPECT_EQ(FTable->Resultat(), -5);
  EXPECT_EQ(FTable->HookRefus(), FSecond);
  EXPECT_EQ(FTable->Contenu(1)->nom, u"a");
}

TEST_F(ObservateursXi, DeletionOfAnAbsentNumberDeletesNothing) {
  for (int i = 0; i < 3; ++i) FTable->AjouterArticle(Personne(u"a"));
  Journal();
  EXPECT_FALSE(FTable->SupprimerArticles(Numeros({3, 99})));
  EXPECT_EQ(FTable->Resultat(), -3);
  EXPECT_FALSE(FTable->SupprimerArticles(Numeros({2, 2})));
  EXPECT_EQ(FTable->NombreArticles(), 3);
  EXPECT_TRUE(Journal().empty());
}

// A refused deletion did not happen: it is reported as failed, with the refusing observer.
TEST_F(ObservateursXi, RefusedDeletionAnswersFalseWithTheRefusingObserver) {
  FTable->AjouterArticle(Personne(u"a"));
  FTable->ModifierArticle(1, Personne(u"b"));
  FSecond->RefuserSuppression = true;
  EXPECT_FALSE(FTable->SupprimerArticle(1));
  EXPECT_EQ(FTable->HookRefus(), FSecond);
  EXPECT_EQ(FTable->Resultat(), 0);
  EXPECT_TRUE(FTable->ArticleExiste(1));
}

TEST_F(ObservateursXi, ObserverAddedDuringAPassHearsOnlyOfTheNextChange) {
  FPremier->AjouterPendantApresAjout = true;
  FTable->AjouterArticle(Personne(u"a"));
  EXPECT_EQ(Journal(), (std::vector<String>{u"1.AvantAjout(1, a)", u"2.AvantAjout(1, a)",
                                            u"1.ApresAjout(1)", u"2.ApresAjout(1)"}));
  FTable->AjouterArticle(Personne(u"b"));
  EXPECT_EQ(Journal(), (std::vector<String>{u"1.AvantAjout(2, b)", u"2.AvantAjout(2, b)",
                                            u"nouveau.AvantAjout(2, b)", u"1.ApresAjout(2)",
                                            u"2.ApresAjout(2)", u"nouveau.ApresAjout(2)"}));
  EXPECT_EQ(FTable->Hooks().Nombre, 3);
}

TEST_F(ObservateursXi, RemovedObserverIsNoLongerAsked) {
  FTable->RetirerHook(FPremier);
  FTable->AjouterArticle(Personne(u"a"));
  EXPECT_EQ(Journal(), (std::vector<String>{u"2.AvantAjout(1, a)", u"2.ApresAjout(1)"}));
  FPremier->Liberer();
}

}  // namespace
