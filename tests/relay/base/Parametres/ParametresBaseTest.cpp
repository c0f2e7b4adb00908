/*
 * Tests the named parameter dictionary and the set of base parameters. The dictionary is checked
 * alone for exact names, refusal of duplicates and a stable order. The set stores nothing itself
 * in these tests: it hands reading and writing to a persistence object, which must be attached
 * first and must support the right interface.
 */
#include "relay/base/Parametres/ParametresBase.h"

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

// Goes through IParametreInteger so that the conversion to the common parameter interface starts
// from one definite base.
IPtr<ICustomParametre> ParametreEntier(int32_t AValeur) {
  auto parametre = CreerReference<TParametreInteger>();
  parametre->SetValeur(AValeur);
  return IPtr<ICustomParametre>(static_cast<IParametreInteger*>(parametre.get()));
}

TEST(DictionnaireParametres, NamesAreExactAndADuplicateChangesNothing) {
  TDictionnaireParametres dictionnaire;
  dictionnaire.Ajouter(u"b", ParametreEntier(1));
  dictionnaire.Ajouter(u"B", ParametreEntier(2));
  dictionnaire.Ajouter(u"a", ParametreEntier(3));
  // The refused addition must leave the first value in place: three entries remain and "b" still
  // holds 1, not 4.
  EXPECT_RAISES_MESSAGE(dictionnaire.Ajouter(u"b", ParametreEntier(4)), EListError,
                        u"Doublons non autorisés");
  EXPECT_EQ(dictionnaire.Nombre(), 3);
  IPtr<ICustomParametre> trouve;
  ASSERT_TRUE(dictionnaire.TryGetValue(u"b", trouve));
  EXPECT_EQ(Supports<IParametreInteger>(trouve)->GetValeur(), 1);
  // Code-unit order: the same bytes every time it is written.
  std::vector<String> noms;
  for (const auto& [nom, parametre] : dictionnaire) noms.push_back(nom);
  // Upper case sorts before lower case by code unit, so B comes first although it was added
  // second.
  EXPECT_EQ(noms, (std::vector<String>{u"B", u"a", u"b"}));
  EXPECT_TRUE(dictionnaire.Retirer(u"B"));
  EXPECT_FALSE(dictionnaire.TryGetValue(u"B", trouve));
  // A failed lookup also clears the output, which held the parameter found earlier.
  EXPECT_FALSE(trouve);
}

// The persistence of base parameters for the test: it writes and reads one integer.
class TPersistanceEssai
    : public TImplemente<TObjetInterfacable, IEnAttendantPassageDeTousLesParametresSousCrc> {
 public:
  TPersistanceEssai() : TImplemente(true) {}
  void LireParametres(IFormatter& AFormateur) override { Valeur = AFormateur.LireEntier32(); }
  void EcrireParametres(IFormatter& AFormateur) override { AFormateur.EcrireEntier32(Valeur); }

  int32_t Valeur = 0;
};

class TParametresEssai : public TParametresBase {
 public:
  KZ_CLASSE(TParametresEssai, TParametresBase)
};

class ParametresBase : public TEssaiNetBase {};

// Written in the rollback form and read in the elements form, which works because the former holds
// values only: here one integer, with no name or header before it.
TEST_F(ParametresBase, ASetWrittenForARollbackReadsBackAsValuesOnly) {
  const auto persistance = CreerReference<TPersistanceEssai>();
  persistance->Valeur = 42;
  auto parametres = CreerPossede<TParametresEssai>();
  parametres->SetPersistance(IPtr<IInterface>(
      static_cast<IEnAttendantPassageDeTousLesParametresSousCrc*>(persistance.get())));
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  TFSRollbackTransaction::Classe()->Serialiser(
      static_cast<IFSRollbackTransaction*>(parametres.get()), formateur);
  // Cleared so that the 42 checked below can only come from the stream.
  persistance->Valeur = 0;
  auto lecteur = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(),
      std::make_unique<TFluxMemoire>(static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets()));
  IBinaryFormatter& relu = *lecteur;
  TFSElements::Classe()->Deserialiser(static_cast<IFSRollbackTransaction*>(parametres.get()), relu);
  EXPECT_EQ(persistance->Valeur, 42);
  EXPECT_EQ(relu.GetFlux().OctetsRestants(), 0u);
}

// The set fails in the same way with no persistence at all and with one of the wrong kind, here an
// ordinary integer parameter. The first case is tried by writing, the second by reading.
TEST_F(ParametresBase, WithoutAPersistenceThatPassesTheParametersEveryFormFails) {
  auto parametres = CreerPossede<TParametresEssai>();
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  EXPECT_THROW(parametres->Ecrire(formateur), EIntfCastError);
  const auto autre = CreerReference<IFSElements, TParametreInteger>();
  parametres->SetPersistance(IPtr<IInterface>(autre.get()));
  EXPECT_THROW(parametres->LirePersistance(formateur), EIntfCastError);
}

}  // namespace
