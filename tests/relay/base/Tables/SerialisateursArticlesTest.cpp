/*
 * Checks how an article number is carried between two databases that number their articles
 * independently. The writer replaces the number by the article's Ident, and the reader looks that
 * Ident up in its own table to get the local number, with 0 passing through unchanged. The first
 * test binds the serialiser to a table; the second binds it to a class and lets the formatter's
 * context supply the database. In both, a value that cannot be mapped raises
 * EExceptionArticleInexistant.
 */
#include "relay/base/Tables/SerialisateursArticles.h"

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "CommunProduits/Xi/SerialisateurNumeroArticleDeClasse.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

class SerialisateursArticles : public TEssaiNetBase {};

TEST_F(SerialisateursArticles, AnArticleNumberTravelsAsItsIdentAndZeroAsZero) {
  const auto ecrite = CreerBaseXiEssai();
  const uint32_t numero = ecrite->Parent->AjouterArticle(TypeParentEssai{40, u"a"});
  const auto ecrivain = CreerReference<TSerialisateurNumeroArticle>(ecrite->Parent);
  TConteneurParametre* conteneur = ecrivain->CreerConteneur(u"ANumero");
  auto formateurEcriture = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& sortie = *formateurEcriture;
  // The container holds a raw uint32_t reached by address, so one container serves for each value
  // in turn.
  for (const uint32_t valeur : {numero, 0u}) {
    *static_cast<uint32_t*>(conteneur->AdresseValeur()) = valeur;
    ecrivain->Serialiser(*conteneur, sortie, TFSTout::Classe(), false);
  }
  *static_cast<uint32_t*>(conteneur->AdresseValeur()) = numero + 1;
  // No article has numero + 1. The refused write must leave no bytes either, which the eight
  // expected below confirm.
  EXPECT_THROW(ecrivain->Serialiser(*conteneur, sortie, TFSTout::Classe(), false),
               EExceptionArticleInexistant);
  ecrivain->LibererConteneur(conteneur, true);
  const TBytes octets = static_cast<TFluxMemoire&>(sortie.GetFlux()).Octets();
  // Ident 40 is 0x28, written as four bytes with the lowest first, followed by four zero bytes for
  // the value 0.
  EXPECT_EQ(EnHexa(octets), "28 00 00 00 00 00 00 00");

  const auto lue = CreerBaseXiEssai();
  // This extra article makes Ident 40 the second article here while it is the first in the writing
  // base, so the test does not rest on equal positions.
  lue->Parent->AjouterArticle(TypeParentEssai{7, u"x"});
  const uint32_t numeroLu = lue->Parent->AjouterArticle(TypeParentEssai{40, u"a"});
  const auto lecteur = CreerReference<TSerialisateurNumeroArticle>(lue->Parent);
  conteneur = lecteur->CreerConteneur(u"ANumero");
  TBytes avecInconnu = octets;
  // Appends Ident 9 in the same byte order. The table read into has only 7 and 40, so the third
  // read must fail.
  avecInconnu.insert(avecInconnu.end(), {9, 0, 0, 0});
  auto formateurLecture = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(), std::make_unique<TFluxMemoire>(avecInconnu));
  IBinaryFormatter& entree = *formateurLecture;
  for (const uint32_t attendu : {numeroLu, 0u}) {
    lecteur->Deserialiser(*conteneur, entree, TFSTout::Classe(), false);
    EXPECT_EQ(*static_cast<uint32_t*>(conteneur->AdresseValeur()), attendu);
  }
  EXPECT_THROW(lecteur->Deserialiser(*conteneur, entree, TFSTout::Classe(), false),
               EExceptionArticleInexistant);
  lecteur->LibererConteneur(conteneur, true);
}

// The form made once for every database finds the table in the database of the formatter's
// context; a peer without that database (the console reading the description) passes only 0.
TEST_F(SerialisateursArticles, AnArticleNumberOfAClassIsMappedByTheDatabaseOfTheContext) {
  const auto ecrite = CreerBaseXiEssai();
  const uint32_t numero = ecrite->Parent->AjouterArticle(TypeParentEssai{40, u"a"});
  const auto lue = CreerBaseXiEssai();
  lue->Parent->AjouterArticle(TypeParentEssai{7, u"x"});
  const uint32_t numeroLu = lue->Parent->AjouterArticle(TypeParentEssai{40, u"a"});
  const auto serialisateur =
      CreerReference<TSerialisateurNumeroArticleDeClasse>(TXiParent::Classe());
  // TObject is not the class of a table, so this serialiser finds nothing to map with even when
  // the context holds a database.
  const auto sansTable = CreerReference<TSerialisateurNumeroArticleDeClasse>(TObject::Classe());
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"ANumero");
  // The reference points into the container, so it sees each value read and must not be used after
  // LibererConteneur.
  uint32_t& valeur = *static_cast<uint32_t*>(conteneur->AdresseValeur());
  // A null base gives a context without the BaseXi entry, which stands for the peer that lacks the
  // database.
  const auto Contexte = [](TBaseXi* ABase) {
    auto contexte = CreerReference<IContexteSerialisation, TContexteSerialisation>(nullptr);
    if (ABase) contexte->SetObjet(u"BaseXi", ABase);
    return contexte;
  };

  auto formateurEcriture = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& sortie = *formateurEcriture;
  sortie.SetContexte(Contexte(ecrite.get()));
  for (const uint32_t ecrit : {numero, 0u}) {
    valeur = ecrit;
    serialisateur->Serialiser(*conteneur, sortie, TFSTout::Classe(), false);
  }
  valeur = numero;
  EXPECT_THROW(sansTable->Serialiser(*conteneur, sortie, TFSTout::Classe(), false),
               EExceptionArticleInexistant);
  sortie.SetContexte(Contexte(nullptr));
  EXPECT_THROW(serialisateur->Serialiser(*conteneur, sortie, TFSTout::Classe(), false),
               EExceptionArticleInexistant);
  // Without a database 0 still passes, since it needs no lookup.
  valeur = 0;
  serialisateur->Serialiser(*conteneur, sortie, TFSTout::Classe(), false);
  const TBytes octets = static_cast<TFluxMemoire&>(sortie.GetFlux()).Octets();
  // Three values of four bytes: 40, 0 and the 0 written without a database. The two refused writes
  // added nothing.
  EXPECT_EQ(EnHexa(octets), "28 00 00 00 00 00 00 00 00 00 00 00");

  TBytes relus = octets;
  // Another 40 is appended for the read without a database: the Ident that was mapped a moment
  // before must then be refused.
  relus.insert(relus.end(), {40, 0, 0, 0});
  auto formateurLecture =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(relus));
  IBinaryFormatter& entree = *formateurLecture;
  entree.SetContexte(Contexte(lue.get()));
  for (const uint32_t attendu : {numeroLu, 0u, 0u}) {
    serialisateur->Deserialiser(*conteneur, entree, TFSTout::Classe(), false);
    EXPECT_EQ(valeur, attendu);
  }
  entree.SetContexte(Contexte(nullptr));
  EXPECT_THROW(serialisateur->Deserialiser(*conteneur, entree, TFSTout::Classe(), false),
               EExceptionArticleInexistant);
  // The container goes back to serialisateur, which created it, although sansTable used it too.
  serialisateur->LibererConteneur(conteneur, true);
}

}  // namespace
