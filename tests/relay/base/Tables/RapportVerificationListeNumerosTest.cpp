/*
 * Checks reports that list article numbers, and the step that files verification findings at the
 * end of a read. Numbers belong to one table only, so a report is written with Idents and turned
 * back into numbers through the table that the reader's context gives. The fixture fills tables
 * with the same four Idents, and the tests take the numbers from the tables instead of assuming
 * them. The last test uses a small verifier that records the options it is handed.
 */
#include "relay/base/Tables/RapportVerificationListeNumeros.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "relay/base/Tables/NetXi.h"
#include "relay/base/Tables/PersistanceIdentsAuto.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

class RapportVerificationListeNumeros : public TEssaiNetBase {
 protected:
  // A table of articles with Idents 10 to 13, persisted under "Parents".
  TXiParent& Table(TBaseXiEssai& ABase) {
    TXiParent& table = *ABase.Parent;
    table.SetPersistanceXi(CreerReference<IPersistanceXi, TPersistanceBidonPourIdentsAuto>(&table));
    for (uint32_t ident = 10; ident <= 13; ++ident)
      table.AjouterArticle(TypeParentEssai{ident, u"p"});
    return table;
  }

  TPossede<TBaseXiEssai> FEcrite = CreerBaseXiEssai();
};

TEST_F(RapportVerificationListeNumeros, CleaningKeepsExistingNumbersOnceInOrder) {
  TXiParent& table = Table(*FEcrite);
  const uint32_t supprime = table.NumeroArticleParIdent(12);
  TRapportVerificationListeNumeros rapport(u"r", &table);
  const uint32_t trois = table.NumeroArticleParIdent(10);
  const uint32_t cinq = table.NumeroArticleParIdent(11);
  // The list is out of order, holds one number twice and another whose article is deleted next.
  // Actualiser has to mend all three, so the deletion must come before it.
  rapport.Numeros() = {cinq, trois, cinq, supprime};
  table.SupprimerArticle(supprime);
  rapport.Actualiser();
  EXPECT_EQ(rapport.Numeros(),
            (std::vector<uint32_t>{std::min(trois, cinq), std::max(trois, cinq)}));
}

TEST_F(RapportVerificationListeNumeros, NumbersTravelAsIdentsAndComeBackAsTheReadersNumbers) {
  TXiParent& ecrite = Table(*FEcrite);
  TRapportVerificationListeNumeros rapport(u"r", &ecrite);
  // The 0 stands for no article: it must travel as it is and keep its place between the two
  // others.
  rapport.Numeros() = {ecrite.NumeroArticleParIdent(11), 0, ecrite.NumeroArticleParIdent(13)};
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  rapport.Serialiser(formateur, TFSTout::Classe());
  const TBytes octets = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();

  // The reading side's table holds the same Idents under other numbers.
  const auto lue = CreerBaseXiEssai();
  TXiParent& table = *lue->Parent;
  // This extra article takes a number first, so Idents 10 to 13 get other numbers than on the
  // writing side. Without it, numbers copied unchanged would pass the test.
  table.AjouterArticle(TypeParentEssai{99, u"x"});
  Table(*lue);
  const auto netXi = CreerReference<TNetXi>(nullptr, &table, u"TXiParent_tmp",
                                            ChoisirSerialisateur<TypeParentEssai>(nullptr), nullptr,
                                            false, TypeSensibiliteDonnees::SD_Normale);
  // Each call reads from a new stream over the same bytes, so the second reading starts at the
  // beginning again. The copy is built with neither name nor table, and the data read supplies
  // them.
  const auto lire = [&](IPtr<IContexteSerialisation> AContexte) {
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(octets));
    IBinaryFormatter& relu = *lecteur;
    relu.SetContexte(std::move(AContexte));
    TRapportVerificationListeNumeros copie{TCreationVirtuelle{true}};
    copie.Deserialiser(relu, TFSTout::Classe());
    return copie.Numeros();
  };
  const auto contexte = CreerReference<IContexteSerialisation, TContexteSerialisation>(nullptr);
  contexte->SetObjet(u"TXiParent_tmp", netXi.get());
  EXPECT_EQ(lire(contexte), (std::vector<uint32_t>{table.NumeroArticleParIdent(11), 0,
                                                   table.NumeroArticleParIdent(13)}));
  // With no table registered under the expected name the Idents can't be turned into numbers, so
  // reading raises instead of returning a list.
  EXPECT_THROW(lire(CreerReference<IContexteSerialisation, TContexteSerialisation>(nullptr)),
               Exception);
}

class TVerificateurEssai : public TImplemente<TObjetInterfacable, IVerificateurNetBase> {
 public:
  KZ_CLASSE(TVerificateurEssai, TObjetInterfacable)
  TVerificateurEssai() : TImplemente(true) {}

  bool Actif = true;
  std::vector<uint8_t> Options;

  bool EstActif() override { return Actif; }
  // Returns an error on every call, so the number of findings equals the number of times the
  // verifier ran.
  IPtr<IResultat> Verifier(IOptionsVerification& AOptions) override {
    Options.push_back(AOptions.GetOptions());
    return CreerReference<IErreur, TErreur>(u"article 3 sans parent");
  }
};

TEST_F(RapportVerificationListeNumeros, TheEndOfReadVerificationFilesItsFindingsUnderItsHeading) {
  const auto verificateur = CreerReference<TVerificateurEssai>();
  IPtr<IResultat> resultat;
  verificateur->Actif = false;
  RapportFinLecture(*verificateur, resultat);
  EXPECT_FALSE(resultat);
  verificateur->Actif = true;
  RapportFinLecture(*verificateur, resultat);
  DefinirEtatToucheControle([] { return true; });
  RapportFinLecture(*verificateur, resultat);
  // The hook is cleared before the checks, because a failed ASSERT leaves the test at once and
  // would keep the lambda installed for later tests.
  DefinirEtatToucheControle(nullptr);
  // Two entries show that the inactive verifier was never called. The options are 4 | 32, which is
  // 0x24, and the held control key adds 1, giving 0x25.
  EXPECT_EQ(verificateur->Options, (std::vector<uint8_t>{0x24, 0x25}));
  ASSERT_TRUE(resultat);
  EXPECT_EQ(resultat->GetMessage(), kTitreVerificationsFinLecture);
  // Both active passes file their finding in the same result, under one heading.
  EXPECT_EQ(resultat->NombreSousResultats(), 2);
}

}  // namespace
