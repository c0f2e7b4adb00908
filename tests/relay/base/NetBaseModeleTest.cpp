// Random changes, transactions, saves, reopenings and stream round trips of a transactional
// database, compared after each reopening with a model of what was committed and saved.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "relay/base/NetBaseTrans.h"
#include "tests/Support/OptionsRestaurees.h"
#include "tests/relay/base/DossierFichiersEssai.h"
#include "tests/relay/base/NetBaseEssai.h"

namespace {

using TModele = std::map<uint32_t, String>;  // Ident -> name

// A transactional database over its own tables, reopened as a whole.
struct TBaseModele {
  // Each instance has its own tables and customisation, so two of them can exist side by side and
  // share nothing but the files or streams they read.
  TBaseModele()
      : Base(CreerNetBase<TNetBaseTransEssai>(
            0u, Xi.get(), 0u, IPtr<IPersonnalisationNetBase>(Personnalisation.get()),
            InformationApplicationEssai())) {}

  // Keyed by Ident rather than article number, so contents can be compared between databases that
  // number their articles differently.
  TModele Contenu() const {
    TModele contenu;
    for (const uint32_t numero : Xi->Parent->NumerosParIdent()) {
      const auto* parent = static_cast<TypeParentEssai*>(Xi->Parent->ContenuNumero(numero));
      contenu[parent->Ident] = parent->Nom;
    }
    return contenu;
  }

  TPossede<TBaseXiEssai> Xi = CreerBaseXiEssai();
  IPtr<TPersonnalisationEssai> Personnalisation = CreerReference<TPersonnalisationEssai>();
  TPossede<TNetBaseTransEssai> Base;
};

class NetBaseModele : public TEssaiDossierFichiers {
 protected:
  // Builds a fresh database before dropping the previous one, which must therefore be closed
  // already. The old object is gone by the time the files are read. A null result means the
  // reading succeeded.
  void Ouvrir() {
    FBase = std::make_unique<TBaseModele>();
    ASSERT_EQ(FBase->Base->LireBaseDepuisFichiers(Chemin("modele.dat"), {}, nullptr, {}, false,
                                                  nullptr, nullptr),
              nullptr);
  }

  // Declared before FBase, so it is destroyed after the database.
  TOptionsRestaurees FOptions;
  std::unique_ptr<TBaseModele> FBase;
};

TEST_F(NetBaseModele, RandomHistoriesReadBackAsTheirModel) {
  // Set before any database exists, so they all run under the same option.
  OptionsLibrairies().xi.decalagenumeros = TypeOptionDecalage::cDecalageFixe;
  {
    TBaseModele nouvelle;
    nouvelle.Base->NouvelleBase(nullptr, true);
    // The name has no extension here, while Ouvrir asks for "modele.dat": the customisation
    // supplies the ".dat".
    nouvelle.Base->CreerFichiersBase(Chemin("modele"), {}, nullptr, nullptr, {});
  }
  Ouvrir();
  // The fixed seed replays the same draws on each run, and the trace names the step that failed.
  std::mt19937 hasard(20261214);
  // The model and the highest Ident given, as they stand, were saved, and were before each open
  // transaction: a rollback or a reopening gives back the Idents given since.
  struct TEtat {
    TModele Modele;
    uint32_t IdentMax = 0;
  };
  // Both start empty with IdentMax 0, which matches the new file just created.
  TEtat etat, enregistre;
  // These refer into etat, and assigning a whole state to etat later keeps them valid while
  // changing what they show.
  TModele& courant = etat.Modele;
  uint32_t& identMax = etat.IdentMax;
  // Runs in step with the open transactions: entry i is the state just before transaction i began,
  // so both lists are pushed and popped together.
  std::vector<TEtat> avantTransactions;
  std::vector<IPtr<ITransactionBase>> transactions;
  int reouvertures = 0, fluxLus = 0;
  for (int pas = 0; pas < 400; ++pas) {
    SCOPED_TRACE(pas);
    // Fetched again at each step, because a reopening replaces the database and its tables.
    TNetXiTrans& table = *FBase->Base->Parents;
    // Out of ten draws, three create, two modify and one deletes; the others handle transactions,
    // saving, and reopening or streaming.
    switch (hasard() % 10) {
      case 0:
      case 1:
      case 2: {
        // The parent is passed with Ident 0 and the Ident it was given is read back through its
        // article number. It must exceed the highest one, even if that parent was deleted since.
        TypeParentEssai parent{0, u"p" + DepuisUtf8(std::to_string(pas))};
        const uint32_t numero = table.CreerArticle(&parent);
        const uint32_t ident = FBase->Xi->Parent->IdentParNumeroArticle(numero);
        EXPECT_GT(ident, identMax) << "an Ident is not given twice";
        identMax = std::max(identMax, ident);
        courant[ident] = parent.Nom;
        break;
      }
      case 3:
      case 4:
        if (!courant.empty()) {
          auto it = std::next(courant.begin(), long(hasard() % courant.size()));
          // Keeps the Ident and adds an apostrophe, so p12 becomes p12' and then p12'', and a lost
          // change shows in the name.
          TypeParentEssai parent{it->first, it->second + u"'"};
          ASSERT_TRUE(table.ModifierArticle(FBase->Xi->Parent->NumeroArticleParIdent(it->first),
                                            &parent));
          it->second = parent.Nom;
        }
        break;
      case 5:
        if (!courant.empty()) {
          auto it = std::next(courant.begin(), long(hasard() % courant.size()));
          // The number is looked up before the model entry is erased, since the iterator supplies
          // the Ident.
          const uint32_t numero = FBase->Xi->Parent->NumeroArticleParIdent(it->first);
          ASSERT_TRUE(table.SupprimerArticles({&numero, 1}));
          courant.erase(it);
        }
        break;
      case 6:
        // Up to three transactions nest. With three open, this draw commits the innermost: its
        // changes stay in the model and its earlier state is dropped unused.
        if (transactions.size() < 3) {
          IPtr<ITransactionBase> transaction;
          FBase->Base->DemarrerTransaction(transaction, false);
          transactions.push_back(transaction);
          avantTransactions.push_back(etat);
        } else {
          transactions.back()->Commit();
          transactions.pop_back();
          avantTransactions.pop_back();
        }
        break;
      case 7:
        if (!transactions.empty()) {
          transactions.back()->Rollback();
          transactions.pop_back();
          // The highest Ident goes back too: if it was 5 at the start and 6 and 7 were given
          // since, 6 may be given again.
          etat = avantTransactions.back();
          avantTransactions.pop_back();
        }
        break;
      case 8:
        // Saving waits until no transaction is open, so the saved state never holds changes that
        // could still be rolled back.
        if (transactions.empty()) {
          FBase->Base->Enregistrer({}, nullptr, 0, 0, 0);
          enregistre = etat;
        }
        break;
      default:
        // Every open transaction commits first.
        for (; !transactions.empty(); transactions.pop_back(), avantTransactions.pop_back())
          transactions.back()->Commit();
        if (hasard() % 2) {
          FBase->Base->Fermer(false, {}, nullptr);
          EXPECT_TRUE(FBase->Contenu().empty());
          Ouvrir();
          // Changes made since the last save are lost on closing, commits included, so the model
          // returns to the saved state and not to the current one.
          etat = enregistre;
          ++reouvertures;
        } else {
          TFichierReseau image(TFluxFormateur(std::make_unique<TFluxMemoire>()));
          // The stream carries the database as it stands, unsaved changes included, so the copy is
          // compared with the current model. The stream is rewound before it is read, and FBase
          // carries on unchanged.
          FBase->Base->Ecrire(&image, kEcritureVersFlux, 0, TDateTime{}, nullptr);
          image.Flux().SetPosition(0);
          TBaseModele lue;
          EXPECT_EQ(lue.Base->LireBaseDepuisStream(image.Formateur(), nullptr, nullptr, 0,
                                                   nullptr, nullptr),
                    nullptr);
          EXPECT_EQ(lue.Contenu(), courant);
          // The contents alone would not show a lost counter, for instance when the parent with
          // the highest Ident has been deleted.
          EXPECT_EQ(lue.Xi->Parent->DernierIdent(), FBase->Xi->Parent->DernierIdent());
          ++fluxLus;
        }
        break;
    }
    // Compared after every step, so a difference is caught at the operation that caused it.
    ASSERT_EQ(FBase->Contenu(), courant);
  }
  // Guards against a run that passes without having done enough: each kind of round trip must have
  // happened at least four times.
  EXPECT_GT(reouvertures, 3);
  EXPECT_GT(fluxLus, 3);
}

}  // namespace
