#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/TypeInfo/Attributs.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

namespace {

enum class TypeLettre : uint8_t { A, B, C, D };
KZ_DECRIRE_ENUMERATION(TypeLettre, A, B, C, D)

struct TypePoint {
  int32_t X = 0;
  String Nom;
  std::vector<TypeLettre> Lettres;
};
KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(TypePoint, (DeclNomOptions(u"Points")), KZ_CHAMP(X),
                                    KZ_CHAMP(Nom, DeclOption(u"le nom")), KZ_CHAMP(Lettres))

struct TypeVide {};
KZ_DECRIRE_ENREGISTREMENT(TypeVide)

// Descriptions are constants: what the registries and formatters need is checked at compile time.
static_assert(KTypeInfo<TypeLettre>.Genre == TypeGenre::tkEnumeration);
static_assert(KTypeInfo<TypeLettre>.Taille == 1 && KTypeInfo<TypeLettre>.Max == 3);
static_assert(KTypeInfo<bool>.NomsValeurs[1] == u"True" && KTypeInfo<bool>.Taille == 1);
static_assert(KTypeInfo<uint64_t>.Genre == TypeGenre::tkInt64 && KTypeInfo<uint64_t>.Min == 0);
static_assert(KTypeInfo<int64_t>.Min != 0);
static_assert(KTypeInfo<std::vector<int32_t>>.Nom == u"TArray<Integer>");
static_assert(KTypeInfo<TEnsembleDe<TypeLettre>>.Nom == u"set of TypeLettre");
static_assert(KTypeInfo<TIntervalle<3, 5>>.Nom == u"3..5");
static_assert(KTypeInfo<TIntervalle<-300, 5>>.Nom == u"-300..5" &&
              KTypeInfo<TIntervalle<-300, 5>>.Taille == 2 && KTypeInfo<TIntervalle<-300, 5>>.Signe);
static_assert(KTypeInfo<TDateTime>.Nom == u"TDateTime" && KTypeInfo<double>.Nom == u"Double");
static_assert(KTypeInfo<TypePoint>.Champs.size() == 3 &&
              KTypeInfo<TypePoint>.Champs[1].Nom == u"Nom");

TEST(TypeInfo, DescriptorsAreOnePerTypeAndNameTheirKinds) {
  EXPECT_EQ(&TypeInfoDe<int32_t>(), &TypeInfoDe<const int32_t>());
  EXPECT_NE(&TypeInfoDe<int32_t>(), &TypeInfoDe<uint32_t>());
  EXPECT_NE(&TypeInfoDe<TDateTime>(), &TypeInfoDe<double>());
  EXPECT_EQ(TypeInfoDe<int32_t>().Nom, u"Integer");
  EXPECT_EQ(NomGenre(TypeGenre::tkRecord), u"tkRecord");
  EXPECT_EQ(NomGenre(TypeGenre::tkInterface), u"tkInterface");
  EXPECT_EQ(&TypeInfoDe<std::vector<TypeLettre>>().Element(), &TypeInfoDe<TypeLettre>());
}

TEST(TypeInfo, RecordFieldsReachTheirMembersAndAttributes) {
  TypePoint point;
  const TTypeInfo& info = TypeInfoDe<TypePoint>();
  *static_cast<int32_t*>(info.Champs[0].Adresse(&point)) = 7;
  EXPECT_EQ(point.X, 7);
  EXPECT_EQ(&info.Champs[2].Type(), &TypeInfoDe<std::vector<TypeLettre>>());

  ASSERT_NE(ChercherAttribut<DeclNomOptions>(info), nullptr);
  EXPECT_EQ(ChercherAttribut<DeclNomOptions>(info)->Description(), u"Points");
  EXPECT_EQ(ChercherAttribut<DeclOption>(info), ChercherAttribut<DeclNomOptions>(info))
      << "an attribute is found through its base class";
  EXPECT_EQ(info.Champs[0].Attributs, nullptr);
  EXPECT_EQ(ChercherAttribut<DeclOption>(info.Champs[1].Attributs())->Description(), u"le nom");
  EXPECT_TRUE(TypeInfoDe<TypeVide>().ListeAttributs().empty());
}

TEST(TypeInfo, DynamicArraysAreResizedAndIndexedThroughTheirDescriptor) {
  std::vector<int32_t> tableau;
  const TOperationsTableau& operations = *TypeInfoDe<std::vector<int32_t>>().Tableau;
  operations.Redimensionner(&tableau, 3);
  *static_cast<int32_t*>(operations.Element(&tableau, 2)) = 9;
  EXPECT_EQ(operations.Longueur(&tableau), 3u);
  EXPECT_EQ(tableau, (std::vector<int32_t>{0, 0, 9}));
}

}  // namespace
