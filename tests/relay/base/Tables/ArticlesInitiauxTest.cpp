/*
 * Runs a base's passes over its managers of initial articles and checks what each manager is told.
 * A recording manager is attached to the parents table and writes every call into a journal held
 * by the fixture. The tests then run passes with or without creation and compare the journal and
 * the tables. Creation commands are checked last, against the notes taken while a pass adds
 * articles.
 */
#include "relay/base/Tables/ArticlesInitiaux.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

// Records its calls; creates a parent and, when asked, a node of another table, then fails.
class TGestionnaireEssai : public TGestionnaireArticlesInitiaux {
 public:
  TGestionnaireEssai(TBaseXiEssai& ABase, std::vector<std::string>& AJournal)
      : FBase(ABase), FJournal(AJournal) {}

  void PreparerArticlesInitiaux(bool ASansCreation) override {
    FJournal.push_back(ASansCreation ? "preparer sans creation" : "preparer");
  }
  void CreerArticlesInitiaux(bool ASansCreation) override {
    FJournal.push_back("creer");
    if (ASansCreation) return;
    // Articles are added before the failure below, so the test can see that they stay when the
    // exception is discarded.
    FBase.Parent->AjouterArticle(TypeParentEssai{FBase.Parent->IdentSuivant(), u"initial"});
    if (CreerNoeud) FBase.Noeud->AjouterArticle(TypeNoeudEssai{FBase.Noeud->IdentSuivant(), 0});
    if (Echouer) throw Exception(u"échec du gestionnaire");
  }
  void TerminerArticlesInitiaux(int32_t ANombreAvant) override {
    FJournal.push_back("terminer " + std::to_string(ANombreAvant));
  }
  // The journal tells a null provider from a real one.
  void SetFournisseur(const IPtr<IInterface>& AFournisseur) override {
    TGestionnaireArticlesInitiaux::SetFournisseur(AFournisseur);
    FJournal.push_back(AFournisseur ? "fournisseur" : "sans fournisseur");
  }

  bool CreerNoeud = false;
  bool Echouer = false;

 private:
  TBaseXiEssai& FBase;
  std::vector<std::string>& FJournal;
};

class ArticlesInitiaux : public TEssaiNetBase {
 protected:
  TGestionnaireEssai& Gestionnaire() {
    auto gestionnaire = CreerReference<TGestionnaireEssai>(*FBase, FJournal);
    TGestionnaireEssai& reference = *gestionnaire;
    // The base must keep the manager alive, since the local pointer ends here and the returned
    // reference is used afterwards.
    FBase->AjouterGestionnaireArticlesInitiaux(TXiParent::Classe(), gestionnaire);
    return reference;
  }

  TPossede<TBaseXiEssai> FBase = CreerBaseXiEssai();
  std::vector<std::string> FJournal;
};

TEST_F(ArticlesInitiaux, APassPreparesCreatesAndEndsWithTheCountBefore) {
  Gestionnaire();
  FBase->Parent->AjouterArticle(TypeParentEssai{FBase->Parent->IdentSuivant(), u"lu"});
  FBase->CreerArticlesInitiaux(&TXiParent::Classe(), false);
  // The manager got its provider on being added, null as none was set. "terminer 1" counts the
  // article "lu" alone, not the one the pass created.
  EXPECT_EQ(FJournal,
            (std::vector<std::string>{"sans fournisseur", "preparer", "creer", "terminer 1"}));
  FJournal.clear();
  FBase->CreerArticlesInitiaux(&TXiParent::Classe(), true);
  // Without creation there is no "terminer" call, and the table stays at its two articles, "lu"
  // and "initial".
  EXPECT_EQ(FJournal, (std::vector<std::string>{"preparer sans creation", "creer"}));
  EXPECT_EQ(FBase->Parent->NombreArticles(), 2);
  // No manager for the class, or no table: nothing.
  FJournal.clear();
  FBase->CreerArticlesInitiaux(&TXiNoeud::Classe(), false);
  FBase->CreerArticlesInitiaux(&TXiClientServeur_::Classe(), false);
  EXPECT_TRUE(FJournal.empty());
}

TEST_F(ArticlesInitiaux, TheProviderReachesEveryManagerNowAndLater) {
  // Set before any manager exists, so the base has to remember it for the one added next.
  FBase->SetFournisseurArticlesInitiaux(
      IPtr<IInterface>(CreerReference<IFournisseurChiffreurs, TChiffreurBase>()));
  Gestionnaire();
  FBase->SetFournisseurArticlesInitiaux(nullptr);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"fournisseur", "sans fournisseur"}));
  // A class takes one manager, and a second is refused.
  EXPECT_RAISES_MESSAGE(FBase->AjouterGestionnaireArticlesInitiaux(
                            TXiParent::Classe(), CreerReference<TGestionnaireArticlesInitiaux>()),
                        EListError, u"Doublons non autorisés");
}

TEST_F(ArticlesInitiaux, DuringAReadEveryTableThatGainedArticlesIsNoted) {
  TGestionnaireEssai& gestionnaire = Gestionnaire();
  gestionnaire.CreerNoeud = true;
  gestionnaire.Echouer = true;
  auto* notes = new TGestionArticlesInitiauxEtCommandes(*FBase);
  FBase->EnregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(), notes, true);
  // Every table, in order; the manager's failure is discarded, its articles stay.
  EXPECT_NO_THROW(FBase->CreerArticlesInitiaux(nullptr, false));
  EXPECT_EQ(FBase->Noeud->NombreArticles(), 1);
  // The parents' manager also added a node, so both tables count as having gained articles. The
  // children table gained none and still allows creation commands.
  EXPECT_FALSE(notes->CommandeCreationAutorisee(TXiParent::Classe()));
  EXPECT_FALSE(notes->CommandeCreationAutorisee(TXiNoeud::Classe()));
  EXPECT_TRUE(notes->CommandeCreationAutorisee(TXiEnfant::Classe()));
  // The exception ended the manager's turn before its "terminer" call.
  EXPECT_EQ(FJournal.back(), "creer");
  FBase->DeEnregistrerObjet(TGestionArticlesInitiauxEtCommandes::Classe(), true);
}

}  // namespace
