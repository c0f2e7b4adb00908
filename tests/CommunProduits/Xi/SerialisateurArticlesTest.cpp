#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/Descriptions/ConteneurParametre.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/CommunProduits/Xi/SupportXi.h"

namespace {

// A table's article serialiser, built once from the content's description, writes each field in
// order from an article's content.
TEST(SerialisateurArticlesXi, WritesAnArticlesFieldsInOrderAndIsBuiltOnce) {
  TTableTest<TypePersonne> table;
  const uint32_t numero = table->AjouterArticle(TypePersonne{u"é", 7, true, 3, -1});
  const IPtr<ISerialisateurParametre> serialisateur = table->SerialisateurArticles();
  EXPECT_EQ(table->SerialisateurArticles().get(), serialisateur.get());

  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Article");
  serialisateur->Copier(table->ContenuNumero(numero), conteneur->AdresseValeur(), true);
  EXPECT_EQ(HexaEcrit([&](IFormatter& AFormateur) {
              serialisateur->Serialiser(*conteneur, AFormateur, TFSTout::Classe(), false);
            }),
            "02 00 00 00 C3 A9 07 00 00 00 01 03 00 00 00 FF FF FF FF");
  serialisateur->LibererConteneur(conteneur, true);
}

}  // namespace
