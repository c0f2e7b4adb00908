#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/CommunProduits/Serialisation/Descriptions/InterfacesTest.h"
#include "tests/CommunProduits/Serialisation/Descriptions/OutilsDescriptions.h"
#include "tests/Support/Support.h"

namespace {

using namespace InterfacesTest;

// A container of a serialiser for one test, released at the end.
class TConteneurTest {
 public:
  explicit TConteneurTest(IPtr<ISerialisateurParametre> ASerialisateur)
      : FSerialisateur(std::move(ASerialisateur)),
        FConteneur(FSerialisateur->CreerConteneur(u"P")) {}
  ~TConteneurTest() { FSerialisateur->LibererConteneur(FConteneur, true); }

  template <class T>
  T& Valeur() {
    return *static_cast<T*>(FConteneur->AdresseValeur());
  }
  std::string Ecrire(bool AEnPlace = false) {
    return HexaEcrit([&](IFormatter& AFormateur) {
      FSerialisateur->Serialiser(*FConteneur, AFormateur, TFSTout::Classe(), AEnPlace);
    });
  }
  void Lire(const std::string& AHexa, bool AEnPlace = false) {
    TPossede<TBinaryFormatter> formateur = FormateurSur(OctetsHexa(AHexa));
    FSerialisateur->Deserialiser(*FConteneur, Binaire(formateur), TFSTout::Classe(), AEnPlace);
  }

 private:
  IPtr<ISerialisateurParametre> FSerialisateur;
  TConteneurParametre* FConteneur;
};

class Serialisateurs : public TTestDescriptions {};

TEST_F(Serialisateurs, ARawValueOfThreeUsefulBytesIsStoredInFourAndReadIntoThreeThenZeroed) {
  const auto raw = CreerReference<ISerialisateurParametre, TSerialisateurParametreRaw>(
      3, -1, KOperationsValeur<uint32_t>);
  EXPECT_EQ(raw->Taille(), 4);
  EXPECT_EQ(raw->Alignement(), 3);
  TConteneurTest conteneur(raw);
  conteneur.Valeur<uint32_t>() = 0xFFFFFFFF;
  conteneur.Lire("01 02 03");
  EXPECT_EQ(conteneur.Valeur<uint32_t>(), 0x00030201u);
  EXPECT_EQ(conteneur.Ecrire(), "01 02 03");
}

TEST_F(Serialisateurs, EmptyArraysAndNullInterfacesHaveTheirOwnForms) {
  TConteneurTest dynamique(SerialisateurDe<std::vector<int32_t>>());
  EXPECT_EQ(dynamique.Ecrire(), "00 00 00 00");
  dynamique.Valeur<std::vector<int32_t>>() = {4, 5};
  dynamique.Lire("00 00 00 00");
  EXPECT_TRUE(dynamique.Valeur<std::vector<int32_t>>().empty());

  TConteneurTest ouvert(SerialisateurDe<std::span<int32_t>>());
  EXPECT_EQ(ouvert.Ecrire(), "FF FF FF FF");
  ouvert.Lire("FF FF FF FF");
  EXPECT_EQ(ouvert.Valeur<std::span<int32_t>>().size(), 0u);

  TConteneurTest interface(SerialisateurDe<IPtr<IRappel>>());
  EXPECT_EQ(interface.Ecrire(), "03 00 00 00 4E 49 4C");
  EXPECT_EQ(interface.Ecrire(true), "");
  interface.Valeur<IPtr<IRappel>>() = CreerReference<TRappelTest>(1);
  interface.Lire("03 00 00 00 4E 49 4C");
  EXPECT_FALSE(interface.Valeur<IPtr<IRappel>>());
}

TEST_F(Serialisateurs, AnInterfaceReadThatDoesNotAnswerTheGuidBecomesNull) {
  TObjetSerialisable::DeclarerMetaInfoClasse<TObjetTest>();
  TConteneurTest interface(SerialisateurDe<IPtr<IRappel>>());
  const int vivantes = TObjetTest::Vivantes;
  interface.Lire("0A 00 00 00 54 4F 42 4A 45 54 54 45 53 54 07 00 00 00");
  EXPECT_FALSE(interface.Valeur<IPtr<IRappel>>());
  EXPECT_EQ(TObjetTest::Vivantes, vivantes);
}

TEST_F(Serialisateurs, CompatibilityIsTheSameSizeAndAlignmentOrForInterfacesTheSameGuid) {
  EXPECT_TRUE(SerialisateurDe<int32_t>()->EstCompatible(SerialisateurDe<uint32_t>().get()));
  EXPECT_TRUE(SerialisateurDe<int32_t>()->EstCompatible(SerialisateurDe<TypeCouleurs>().get()) ==
              false);
  EXPECT_FALSE(
      SerialisateurDe<IPtr<IRappel>>()->EstCompatible(SerialisateurDe<IPtr<IServiceTest>>().get()));
  EXPECT_TRUE(
      SerialisateurDe<IPtr<IRappel>>()->EstCompatible(SerialisateurDe<IPtr<IRappel>>().get()));
  EXPECT_FALSE(SerialisateurDe<IPtr<IRappel>>()->EstCompatible(SerialisateurDe<String>().get()));
}

TEST_F(Serialisateurs, AByteArrayIsReadWholeInPlaceOfWhatItHeld) {
  TConteneurTest octets(SerialisateurDe<TBytes>());
  octets.Valeur<TBytes>() = {9, 9, 9, 9, 9};
  octets.Lire("03 00 00 00 01 FF 00");
  EXPECT_EQ(octets.Valeur<TBytes>(), (TBytes{1, 0xFF, 0}));
  EXPECT_EQ(octets.Ecrire(), "03 00 00 00 01 FF 00");
  EXPECT_RAISES_MESSAGE(octets.Lire("03 00 00 00 01 FF"), Exception, u"Erreur de lecture du flux");
}

TEST_F(Serialisateurs, CopyingAndFinalisingFollowTheValuesType) {
  const IPtr<ISerialisateurParametre> fiche = SerialisateurDe<TypeFiche>();
  TypeFiche source{u"N", u"P", 1, 2, 3};
  TypeFiche destination;
  fiche->Copier(&source, &destination, true);
  EXPECT_EQ(destination.Prenom, u"P");
  EXPECT_EQ(destination.Poids, 3);
  fiche->Finaliser(&destination, true);
  EXPECT_EQ(destination.Nom, u"");
  EXPECT_EQ(destination.Age, 0);
}

TEST_F(Serialisateurs, SerialisersReadFromPeersOnlyDescribe) {
  const IPtr<ISerialisateurParametre> local = SerialisateurDe<std::vector<TypeFiche>>();
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  Binaire(ecrivain).EcrireObjetInterface(local.get(), TFSTout::Classe());
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  const IPtr<ISerialisateurParametre> recu =
      Supports<ISerialisateurParametre>(Binaire(lecteur).LireObjetInterface(TFSTout::Classe()));
  ASSERT_TRUE(recu);
  EXPECT_FALSE(static_cast<TSerialisateurParametre*>(recu.get())->AvecTypeCpp());
  EXPECT_EQ(recu->Difference(*local), u"");
  EXPECT_EQ(recu->Taille(), 8);
}

}  // namespace
