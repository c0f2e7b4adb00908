/*
 * Checks nested transactions on objects that save their state on the first change in a level, then
 * the options object that carries verification reports. The first test drives one object through
 * short strings of steps and compares its value, its open levels and a journal of released copies.
 * The others cover destruction with levels still open, a list that passes each step to its
 * objects, and report lookup by name. The journals live outside the objects and are shared by raw
 * pointer, so they must outlive them.
 */
#include "relay/base/Tables/ObjetsTransactionnels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relay/base/Tables/OptionsVerification.h"
#include "tests/Support/Support.h"

namespace {

struct TypeEtatEssai {
  int32_t Valeur = 0;
  String Texte;
};

// A transactional object that records what happens to its copies.
class TCompteurTransactionnel : public TObjetTransactionnelAvecEtat<TypeEtatEssai> {
 public:
  explicit TCompteurTransactionnel(std::vector<std::string>* AJournal)
      : TObjetTransactionnelAvecEtat(false), FJournal(AJournal) {}

  // Both fields come from AValeur, so 5 gives "v5" as text, and a rollback that restored only one
  // of them would be caught. The change goes through EtatAModifier, which is where an open level
  // takes its copy, so the call has to come before the first write.
  void Changer(int32_t AValeur) {
    TypeEtatEssai& etat = EtatAModifier();
    etat.Valeur = AValeur;
    etat.Texte = u"v" + DepuisLatin1(std::to_string(AValeur));
  }
  void AnnulerHorsTransaction() override { FJournal->push_back("hors transaction"); }

 protected:
  // The copy still holds the saved value at this point, not the current one: an object changed
  // from 1 to 5 inside a level logs "copie 1", on commit as well as on rollback.
  void AvantLiberationCopie(TCopie& ACopie) override {
    FJournal->push_back("copie " + std::to_string(static_cast<TCopieEtat&>(ACopie).Etat.Valeur));
  }

 private:
  std::vector<std::string>* FJournal;
};

struct TPas {
  char Action;  // D begin, V commit, A rollback, a digit: change to that value
};

// Each scenario: its steps, then the value, whether transactions remain open and the journal.
TEST(ObjetsTransactionnels, CopiesFollowTheNestedLevels) {
  struct TCas {
    const char* Nom;
    std::string Pas;
    int32_t Valeur;
    bool EnTransaction;
    std::vector<std::string> Journal;
  };
  // In "DD5VA" the 5 saves 1 at the inner level. The inner V must hand that copy to the outer
  // level instead of releasing it, or A would have nothing to restore; the single "copie 1" shows
  // it is released once. In "D5D7A" each level has its own copy, so one A goes back to 5 and
  // leaves the outer level open.
  const TCas cas[] = {
      {"no change", "DDVV", 1, false, {}},
      {"change, inner commit, outer rollback", "D5DVA", 1, false, {"copie 1"}},
      {"inner change, inner commit, outer rollback", "DD5VA", 1, false, {"copie 1"}},
      {"inner change, both committed", "DD5VV", 5, false, {"copie 1"}},
      {"a copy per changed level", "D5D7A", 5, true, {"copie 5"}},
      {"a second change in a level keeps the first copy", "D56A", 1, false, {"copie 1"}},
      {"rollback outside any level", "A", 1, false, {"hors transaction"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<std::string> journal;
    auto objet = CreerPossede<TCompteurTransactionnel>(&journal);
    // Made outside any transaction, this change takes no copy and gives each scenario its starting
    // value.
    objet->Changer(1);
    for (char pas : c.Pas) {
      if (pas == 'D')
        objet->DebutTransaction();
      else if (pas == 'V')
        objet->ValiderTransaction();
      else if (pas == 'A')
        objet->AnnulerTransaction();
      else
        objet->Changer(pas - '0');
    }
    EXPECT_EQ(objet->Etat().Valeur, c.Valeur);
    EXPECT_EQ(objet->Etat().Texte, u"v" + DepuisLatin1(std::to_string(c.Valeur)));
    EXPECT_EQ(objet->EnTransaction(), c.EnTransaction);
    EXPECT_EQ(journal, c.Journal);
  }
}

// A state that records each value taken back into the object.
struct TypeEtatJournalise {
  int32_t Valeur = 0;
  std::vector<int32_t>* Restaurations = nullptr;

  TypeEtatJournalise() = default;
  TypeEtatJournalise(const TypeEtatJournalise&) = default;
  // Only assignment is recorded. Saving a copy goes through the copy constructor and leaves no
  // trace, so the list shows restorations alone.
  TypeEtatJournalise& operator=(const TypeEtatJournalise& ASource) {
    Valeur = ASource.Valeur;
    Restaurations = ASource.Restaurations;
    if (Restaurations) Restaurations->push_back(Valeur);
    return *this;
  }
};

class TObjetJournalise : public TObjetTransactionnelAvecEtat<TypeEtatJournalise> {
 public:
  explicit TObjetJournalise(std::vector<int32_t>* ARestaurations)
      : TObjetTransactionnelAvecEtat(false) {
    EtatAModifier().Restaurations = ARestaurations;
  }
  void Changer(int32_t AValeur) { EtatAModifier().Valeur = AValeur; }
};

TEST(ObjetsTransactionnels, DestructionInsideTwoLevelsRestoresTheSavedState) {
  std::vector<int32_t> restaurations;
  {
    auto objet = CreerPossede<TObjetJournalise>(&restaurations);
    objet->Changer(1);
    objet->DebutTransaction();
    objet->Changer(2);
    objet->DebutTransaction();
  }
  // The 1 was saved when the value became 2, and the second level changed nothing, so it holds no
  // copy. Destruction therefore assigns exactly once.
  EXPECT_EQ(restaurations, (std::vector<int32_t>{1}));
}

TEST(ObjetsTransactionnels, TheListForwardsEachStepAndSkipsNullEntries) {
  std::vector<std::string> journal;
  auto a = CreerPossede<TCompteurTransactionnel>(&journal);
  auto b = CreerPossede<TCompteurTransactionnel>(&journal);
  TListeObjetsTransactionnels liste;
  liste.Ajouter(a.get());
  liste.Ajouter(nullptr);
  liste.Ajouter(b.get());
  liste.DebutTransaction();
  a->Changer(3);
  b->Changer(4);
  liste.AnnulerTransaction();
  EXPECT_EQ(a->Etat().Valeur, 0);
  EXPECT_EQ(b->Etat().Valeur, 0);
  // No level is open any more, so the second rollback reaches AnnulerHorsTransaction on both
  // objects instead of releasing copies.
  liste.AnnulerTransaction();
  EXPECT_EQ(journal, (std::vector<std::string>{"copie 0", "copie 0", "hors transaction",
                                               "hors transaction"}));
}

TEST(OptionsVerification, ReportsAreFoundByNameOnlyWhenAttached) {
  const IPtr<IOptionsVerification> sans = CreerOptionsVerification(4 | 32, {});
  EXPECT_EQ(sans->GetOptions(), 4 | 32);
  EXPECT_FALSE(sans->GetRapport(u"A"));
  EXPECT_FALSE(sans->GetIndicateur());
  sans->SetIndicateur(true);
  EXPECT_TRUE(sans->GetIndicateur());
  // The flag without reports: no dictionary, no failure.
  EXPECT_FALSE(CreerOptionsVerification(8, {})->GetRapport(u"A"));

  const auto rapport = CreerReference<TRapportVerification>(String(u"A"));
  const IPtr<IOptionsVerification> avec = CreerOptionsVerification(1, {rapport.get()});
  // Attaching a report adds the bit 8 to the options passed in, so 1 is read back as 9.
  EXPECT_EQ(avec->GetOptions(), 1 | 8);
  EXPECT_EQ(avec->GetRapport(u"A"), rapport.get());
  // Names are compared with their case. Once reports are attached an unknown name raises, whereas
  // without reports the same lookup gives null.
  EXPECT_RAISES_MESSAGE(avec->GetRapport(u"a"), EListError, u"Élément introuvable");
  EXPECT_EQ(avec->GetRapports(), (std::vector<TRapportVerification*>{rapport.get()}));

  const auto double_ = CreerReference<TRapportVerification>(String(u"A"));
  EXPECT_RAISES_MESSAGE(CreerOptionsVerification(0, {rapport.get(), double_.get()}), EListError,
                        u"Doublons non autorisés");
}

}  // namespace
