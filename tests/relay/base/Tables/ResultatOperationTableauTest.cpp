/*
 * Checks the results that gather successes, failures and cancellations of operations on table
 * articles, and their transfer to another base. Failures are kept as article numbers, or as
 * positions in the variant made for a batch of creations. As numbers differ between bases,
 * articles travel as a table name and an Ident, which the reading side resolves through its own
 * context. Each transfer test therefore builds two bases, fills them in a different order, writes
 * from the first and reads into the second.
 */
#include "relay/base/Tables/ResultatOperationTableau.h"

#include <gtest/gtest.h>

#include <vector>

#include "relay/base/Tables/NetXi.h"
#include "relay/base/Tables/ResultatsTables.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

// A base whose parents table is persisted as "Parents" and known by that name to readers.
struct TBaseResultats {
  // Table is built from Infos and Base, so both must be declared before it. The context is filled
  // in the body, once every member exists.
  TBaseResultats()
      : Table(CreerReference<TNetXi>(Infos.get(), Base->Parent, u"Parents",
                                     ChoisirSerialisateur<TypeParentEssai>(nullptr), nullptr, false,
                                     TypeSensibiliteDonnees::SD_Normale)) {
    Contexte->SetObjet(u"Parents", Table.get());
  }
  // Returns the number the table gave the article, not AIdent. The tests need that number because
  // the results record numbers.
  uint32_t Ajouter(uint32_t AIdent) {
    return Base->Parent->AjouterArticle(TypeParentEssai{AIdent, u""});
  }

  IPtr<TInfosNetBaseEssai> Infos = CreerReference<TInfosNetBaseEssai>();
  TPossede<TBaseXiEssai> Base = CreerBaseXiEssai();
  IPtr<TNetXi> Table;
  IPtr<TContexteSerialisation> Contexte = CreerReference<TContexteSerialisation>(nullptr);
};

// The operation results count this kind of result as a cancellation, unlike the plain TErreur used
// elsewhere in these tests.
IPtr<IResultat> Annulation() {
  const auto annulation = CreerReference<TResultatBaseCreationImpossible>(nullptr);
  annulation->SetDetail(u"refus");
  return IPtr<IResultat>(static_cast<TResultat*>(annulation.get()));
}

class ResultatOperationTableau : public TEssaiNetBase {};

TEST_F(ResultatOperationTableau, SuccessesFailuresAndCancellationsAreCountedAndNoted) {
  const auto resultat = CreerReference<TResultatOperationTableau>();
  // An empty result is no error when asked about 0, but it is one when asked about 2.
  EXPECT_EQ(resultat->ResultatSiErreur(0), nullptr);
  EXPECT_NE(resultat->ResultatSiErreur(2), nullptr);
  EXPECT_TRUE(resultat->Ajouter(nullptr, 1, false));
  EXPECT_EQ(resultat->NombreSucces(), 1);

  const auto annulations = CreerReference<TResultatOperationTableau>();
  EXPECT_FALSE(annulations->Ajouter(Annulation().get(), 4, true));
  // A cancellation is noted in both lists, so code that adds the two counts would count it twice.
  EXPECT_EQ(annulations->NumerosAnnulations(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(annulations->NumerosEchecs(), (std::vector<uint32_t>{4}));
  EXPECT_TRUE(annulations->EstAnnulation());
  EXPECT_TRUE(annulations->EstErreur());
  EXPECT_NE(annulations->ResultatSiErreur(0), nullptr);

  const auto erreur = CreerReference<IErreur, TErreur>(u"non");
  // With false as last argument an error raises EResultat, but only after 5 has been noted, as the
  // next check shows. That one real error is also enough for the whole to stop being a
  // cancellation.
  EXPECT_THROW(annulations->Ajouter(erreur.get(), 5, false), EResultat);
  EXPECT_EQ(annulations->NumerosEchecs(), (std::vector<uint32_t>{4, 5}));
  EXPECT_FALSE(annulations->EstAnnulation());

  EAbort abandon(u"abandon");
  EXPECT_TRUE(resultat->AjouterException(abandon, 6, true));
  // The exception is the first sub-result because the earlier success, added with a null result,
  // left none.
  EXPECT_EQ(resultat->GetSousResultats().at(0)->GetMessage(), u"abandon");
}

// The receiving base numbers its articles otherwise: they are found again by Ident.
TEST_F(ResultatOperationTableau, FailuresTravelByTableAndIdentToAnotherBase) {
  TBaseResultats a;
  a.Ajouter(1);
  const uint32_t sept = a.Ajouter(7);
  const uint32_t neuf = a.Ajouter(9);
  const auto resultat = CreerReference<TResultatOperationTableau>();
  // Failures are tied to the current table when they are added, so it has to be set before the
  // first one.
  resultat->SetTableCourante(a.Base->Parent);
  resultat->Ajouter(CreerReference<IErreur, TErreur>(u"non").get(), sept, true);
  resultat->Ajouter(Annulation().get(), neuf, true);
  // A null result counts as a success, and 0 is enough as its number since successes are only
  // counted here.
  resultat->Ajouter(nullptr, 0, true);

  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& ecriture = *ecrivain;
  ecriture.EcrireObjetInterface(static_cast<IResultat*>(resultat.get()), TFSTout::Classe());

  TBaseResultats b;
  // Ident 9 is added before 7 and Ident 1 is left out, so the numbers don't follow those of the
  // first base. The lists read back must still follow the order in which the failures were added:
  // 7, then 9.
  const uint32_t neufB = b.Ajouter(9);
  const uint32_t septB = b.Ajouter(7);
  auto lecteur = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(),
      std::make_unique<TFluxMemoire>(static_cast<TFluxMemoire&>(ecriture.GetFlux()).Octets()));
  IBinaryFormatter& lecture = *lecteur;
  lecture.SetContexte(b.Contexte);
  const IPtr<IInterface> objet = lecture.LireObjetInterface(TFSTout::Classe());
  auto* lu = dynamic_cast<TResultatOperationTableau*>(
      static_cast<IResultat*>(Supports<IResultat>(objet).get()));
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->NombreSucces(), 1);
  EXPECT_EQ(lu->NumerosEchecs(), (std::vector<uint32_t>{septB, neufB}));
  EXPECT_EQ(lu->NumerosAnnulations(), (std::vector<uint32_t>{neufB}));
  EXPECT_EQ(lu->TablesEchecs(), (std::vector<TXiClientServeur_*>{b.Base->Parent, b.Base->Parent}));

  // A gone article stops the writing, unless tolerated: then it travels as Ident 0.
  a.Base->Parent->SupprimerArticle(sept);
  // Each attempt gets its own formatter, so that what a failed writing left in the stream can't
  // reach the next one.
  auto encore = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& ecriture2 = *encore;
  EXPECT_THROW(
      ecriture2.EcrireObjetInterface(static_cast<IResultat*>(resultat.get()), TFSTout::Classe()),
      EExceptionArticleInexistant);
  resultat->SetToleranceArticlesInexistants(true);
  auto tolere = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& ecriture3 = *tolere;
  EXPECT_NO_THROW(
      ecriture3.EcrireObjetInterface(static_cast<IResultat*>(resultat.get()), TFSTout::Classe()));
}

// One position per requested creation; what counts as created is read from the table as it
// stands, on either side.
TEST_F(ResultatOperationTableau, ABatchOfCreationsCountsOnlyTheArticlesStillThere) {
  TBaseResultats a;
  const uint32_t cinq = a.Ajouter(5);
  const uint32_t six = a.Ajouter(6);
  // The four positions run from 0 to 3. Ajouter takes the position first and the article number
  // after it, with 0 where nothing was created.
  const auto resultat = CreerReference<TResultatOperationTableauAvecIndices>(a.Base->Parent, 4);
  EXPECT_TRUE(resultat->Ajouter(nullptr, 0, cinq, true));
  EXPECT_TRUE(resultat->Ajouter(nullptr, 1, six, true));
  EXPECT_FALSE(resultat->Ajouter(Annulation().get(), 2, 0, true));
  EXPECT_FALSE(resultat->Ajouter(CreerReference<IErreur, TErreur>(u"non").get(), 3, 0, true));
  resultat->NoterSucces(9, 1);  // past the last position: ignored
  EXPECT_EQ(resultat->NombreSucces(), 2);
  // These are positions in the batch, not article numbers, since a creation that failed has no
  // article to name.
  EXPECT_EQ(resultat->NumerosEchecs(), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(resultat->NombreEchecs(), 2);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_FALSE(resultat->EstAnnulation());
  // From here position 1 points to a deleted article. It no longer counts as a success, yet it
  // doesn't become a failure, and the writing below goes through without any tolerance being set.
  a.Base->Parent->SupprimerArticle(six);
  EXPECT_EQ(resultat->NombreSucces(), 1);
  uint32_t numero = 0;
  EXPECT_TRUE(resultat->NumeroCree(0, numero));
  EXPECT_EQ(numero, cinq);
  EXPECT_FALSE(resultat->NumeroCree(2, numero));

  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& ecriture = *ecrivain;
  ecriture.EcrireObjetInterface(static_cast<IResultat*>(resultat.get()), TFSTout::Classe());
  TBaseResultats b;
  // This article comes first so that Ident 5 is the second one added here, while it was the first
  // in the other base.
  b.Ajouter(1);
  const uint32_t cinqB = b.Ajouter(5);
  auto lecteur = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(),
      std::make_unique<TFluxMemoire>(static_cast<TFluxMemoire&>(ecriture.GetFlux()).Octets()));
  IBinaryFormatter& lecture = *lecteur;
  lecture.SetContexte(b.Contexte);
  const IPtr<IResultat> objet = Supports<IResultat>(lecture.LireObjetInterface(TFSTout::Classe()));
  auto* lu = dynamic_cast<TResultatOperationTableauAvecIndices*>(objet.get());
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->NombreSucces(), 1);
  EXPECT_TRUE(lu->NumeroCree(0, numero));
  // The variable still held the number from the first base, so this also shows that the call wrote
  // the new one.
  EXPECT_EQ(numero, cinqB);
  EXPECT_EQ(lu->NumerosEchecs(), (std::vector<uint32_t>{2, 3}));
}

}  // namespace
