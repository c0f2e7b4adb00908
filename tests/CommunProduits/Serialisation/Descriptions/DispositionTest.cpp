/*
 * Checks what descriptions work out before a call is made: where each parameter sits, how it is
 * passed, how methods are numbered and how records and fixed arrays are laid out. Some tests build
 * a method by hand and have its layout calculated; others read the description generated from a
 * declared interface. Two sets of modes are kept apart: the a-priori ones given by the
 * declaration, and the final ones that the layout step derives from them and from the serialiser.
 */
#include "CommunProduits/Serialisation/Descriptions/InfoMethode.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/Serialisation/Descriptions/InterfacesTest.h"
#include "tests/CommunProduits/Serialisation/Descriptions/OutilsDescriptions.h"
#include "tests/Support/Support.h"

namespace {

using namespace InterfacesTest;

// A method from (a-priori modes, serialiser) pairs, the result first when AFonction.
TPossede<TInfoMethodeServiceInvocable> Methode(
    bool AFonction,
    std::initializer_list<std::pair<TypeModesParametre, IPtr<ISerialisateurParametre>>> AParams) {
  auto methode = CreerPossede<TInfoMethodeServiceInvocable>();
  methode->SetAvecValeurRetour(AFonction);
  int32_t i = methode->CreerInfoParametres(static_cast<int32_t>(AParams.size()));
  for (const auto& [modes, serialisateur] : AParams) {
    methode->GetParametre(i).SetModesAPriori(modes);
    methode->GetParametre(i++).SetSerialisateur(serialisateur);
  }
  // Has to come last: offsets, final modes, stack size and register mask are derived from the
  // modes and serialisers set above.
  methode->CalculerDisposition();
  return methode;
}

// By value, const by reference, and result. These are a-priori modes; the layout step may still
// drop the reference.
const TypeModesParametre E{mpEntrant};
const TypeModesParametre ER{mpEntrant, mpParReference};
const TypeModesParametre SR{mpSortant, mpParReference};

// Expected values written from the platform's rules, never recomputed here.
TEST(CalculerDisposition, OffsetsModesStackSizeAndSseMaskFollowThePlatformsRules) {
  // Offsets advance in 8-byte slots. The interface holds slot 0 at 24, so the first parameter that
  // needs a slot is at 32, the next at 40, then 48.
  struct TCas {
    const char* Nom;
    TPossede<TInfoMethodeServiceInvocable> Methode;
    // One per parameter, the result included. A result returned in a register, such as the 64-bit
    // integer or the double, uses no slot: it has 0 and the next parameter takes 32. A string
    // result does occupy 32. An open array takes two slots, so the double after it is at 48 and
    // not 40.
    std::vector<int32_t> Offsets;
    // Final modes. A const 64-bit value asked for by reference ends as {E}, a const 16-byte one
    // keeps {E,R}, and a 3-byte record by value gains R unless mpRegles32En64 is set.
    std::vector<std::string> Modes;
    // Never below 32, the four register slots that are reserved even when unused. Beyond them it
    // grows with the slots: the interface and five parameters make 6 * 8 = 48.
    int32_t TaillePile;
    // Bit n is set when slot n, among the first four, holds a floating-point value. Double,
    // integer, double fill slots 1 to 3 and give 0x02 + 0x08 = 0x0A; the double in slot 5 of the
    // last case is on the stack and sets nothing.
    uint8_t MasqueSse;
  };
  TCas cas[] = {
      {"4 then 16 bytes by value",
       Methode(false, {{E, SerialisateurDe<int32_t>()}, {E, SerialisateurDe<TGUID>()}}),
       {32, 40},
       {"{E}", "{E}"},
       32,
       0},
      {"8-byte unmanaged result",
       Methode(true, {{SR, SerialisateurDe<int64_t>()}, {E, SerialisateurDe<int32_t>()}}),
       {0, 32},
       {"{S}", "{E}"},
       32,
       0},
      {"string result",
       Methode(true, {{SR, SerialisateurDe<String>()}, {E, SerialisateurDe<int32_t>()}}),
       {32, 40},
       {"{S,R}", "{E}"},
       32,
       0},
      {"3-byte record",
       Methode(false, {{E, SerialisateurDe<TypeTrois>()}}),
       {32},
       {"{E,R}"},
       32,
       0},
      {"3-byte fixed array",
       Methode(false, {{E, SerialisateurDe<TypeOctets3>()}}),
       {32},
       {"{E,R}"},
       32,
       0},
      {"3-byte record, 32-bit rules",
       Methode(false, {{{mpEntrant, mpRegles32En64}, SerialisateurDe<TypeTrois>()}}),
       {32},
       {"{E}"},
       32,
       0},
      {"const 8-byte record",
       Methode(false, {{ER, SerialisateurDe<int64_t>()}}),
       {32},
       {"{E}"},
       32,
       0},
      {"const string", Methode(false, {{ER, SerialisateurDe<String>()}}), {32}, {"{E}"}, 32, 0},
      {"const 16-byte record",
       Methode(false, {{ER, SerialisateurDe<TGUID>()}}),
       {32},
       {"{E,R}"},
       32,
       0},
      {"no parameter", Methode(false, {}), {}, {}, 32, 0},
      {"double, integer, double",
       Methode(false, {{E, SerialisateurDe<double>()},
                       {E, SerialisateurDe<int32_t>()},
                       {E, SerialisateurDe<double>()}}),
       {32, 40, 48},
       {"{E}", "{E}", "{E}"},
       32,
       0x0A},
      {"open array, double",
       Methode(false, {{E, SerialisateurDe<std::span<int32_t>>()}, {E, SerialisateurDe<double>()}}),
       {32, 48},
       {"{E}", "{E}"},
       32,
       0x08},
      {"double result in a register, then doubles",
       Methode(true, {{SR, SerialisateurDe<double>()},
                      {E, SerialisateurDe<double>()},
                      {ER, SerialisateurDe<String>()},
                      {E, SerialisateurDe<float>()}}),
       {0, 32, 40, 48},
       {"{S}", "{E}", "{E}", "{E}"},
       32,
       0x0A},
      {"five 8-byte values",
       Methode(false, {{E, SerialisateurDe<int64_t>()},
                       {E, SerialisateurDe<int64_t>()},
                       {E, SerialisateurDe<int64_t>()},
                       {E, SerialisateurDe<int64_t>()},
                       {E, SerialisateurDe<double>()}}),
       {32, 40, 48, 56, 64},
       {"{E}", "{E}", "{E}", "{E}", "{E}"},
       48,
       0},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TInfoMethodeServiceInvocable& methode = *c.Methode;
    // Ends the test on a mismatch, since the loop below indexes Offsets and Modes by parameter
    // number.
    ASSERT_EQ(methode.NombreParametres(), static_cast<int32_t>(c.Offsets.size()));
    for (int32_t i = 0; i < methode.NombreParametres(); ++i) {
      EXPECT_EQ(methode.GetParametre(i).Offset(), c.Offsets[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(Modes(methode.GetParametre(i).Modes()), c.Modes[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(methode.TaillePile(), c.TaillePile);
    EXPECT_EQ(methode.MasqueSse(), c.MasqueSse);
    EXPECT_EQ(methode.OffsetInterface(), 24);
  }
}

TEST(InfoServiceInvocableAuto, TheThreeMethodsOfIInterfaceComeFirstWithoutParameters) {
  const IPtr<IInfoServiceInvocable> description = DescriptionDe<IServiceTest>(0x40);
  EXPECT_EQ(description->GetNomService(), u"IServiceTest");
  EXPECT_EQ(description->GetGuidService(), IServiceTest::IID);
  EXPECT_EQ(description->GetAutorisationsSpeciales(), 0x40);
  ASSERT_EQ(description->NombreMethodes(), 3 + KzDeclarationDe<IServiceTest>::NombreMethodes);
  const char16_t* noms[] = {u"QueryInterface", u"_AddRef", u"_Release", u"Vider", u"Melanger"};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(description->GetMethode(i)->Nom(), noms[i]);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(description->GetMethode(i)->NombreParametres(), 0);
}

TEST(InfoServiceInvocableAuto, AFunctionGetsResultFirstAndEachPassingItsAPrioriModes) {
  const IPtr<IInfoServiceInvocable> description = DescriptionDe<IServiceTest>();
  // Modes before any layout rule: a const reference is {E,R}, a var parameter {E,S,R}, an out
  // parameter or a result {S,R}. Objects and interfaces by value are {E,S} because their content
  // comes back in place.
  struct TCas {
    const char16_t* Methode;
    const char16_t* Parametre;
    const char* ModesAPriori;
  } cas[] = {
      {u"Melanger", u"Result", "{S,R}"},
      {u"Melanger", u"A", "{E}"},
      {u"Melanger", u"B", "{E,S,R}"},
      {u"Chaines", u"AModifie", "{E,S,R}"},
      {u"Melanger", u"C", "{S,R}"},
      {u"Scalaires", u"ADate", "{E}"},
      {u"Chaines", u"ATexte", "{E,R}"},
      {u"Objets", u"AEnPlace", "{E,S}"},
      {u"Objets", u"AConstante", "{E,R}"},
      {u"Interfaces", u"AEnPlace", "{E,S}"},
      {u"Scalaires", u"ACouleurs", "{E,R32}"},
      {u"Ouverts", u"AValeurs", "{E}"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Parametre));
    TInfoMethodeServiceInvocable* methode = description->ChercherMethode(c.Methode);
    ASSERT_NE(methode, nullptr);
    // The first element of the path is the parameter's index; it is checked not to be negative
    // before it is used as one.
    const std::vector<int32_t> chemin = methode->Parametres().GetCheminParametre(c.Parametre);
    ASSERT_GE(chemin[0], 0);
    EXPECT_EQ(Modes(methode->GetParametre(chemin[0]).ModesAPriori()), c.ModesAPriori);
  }
  TInfoMethodeServiceInvocable* melanger = description->ChercherMethode(u"Melanger");
  EXPECT_TRUE(melanger->AvecValeurRetour());
  // Result, A, B and C: the result counts as a parameter and has index 0.
  EXPECT_EQ(melanger->NombreParametres(), 4);
  EXPECT_EQ(melanger->GetParametre(0).Nom(), u"Result");
  EXPECT_FALSE(description->ChercherMethode(u"Vider")->AvecValeurRetour());
}

TEST(InfoServiceInvocableAuto, InheritedMethodsComeFirstSoAnExtensionOfThreeNumbersItsOwnFromSix) {
  const IPtr<IInfoServiceInvocable> description = DescriptionDe<IDerivee>();
  // 3 of IInterface + 3 inherited + 1 of its own = 7, so the inherited ones are numbered 3 to 5
  // and Quatre is 6.
  ASSERT_EQ(description->NombreMethodes(), 7);
  EXPECT_EQ(description->GetMethode(3)->Nom(), u"Un");
  EXPECT_EQ(description->GetMethode(6)->Nom(), u"Quatre");
  EXPECT_EQ(description->GetNomService(), u"IDerivee");
}

// Declared below as 7 bytes, while the fields end at 5 and padding for int32_t makes 8.
struct TypeMauvaiseTaille {
  int32_t A = 0;
  int8_t B = 0;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeMauvaiseTaille, 7, (A, 0), (B, 4))

struct TypeMauvaisDecalage {
  int8_t A = 0;
  int32_t B = 0;
};
// The size of 8 is right, so it is the offset that gets refused: B is at 4 naturally or at 1 when
// packed, not at 2.
KZ_ENREGISTREMENT_INVOCABLE(TypeMauvaisDecalage, 8, (A, 0), (B, 2))

struct TypeCompact {
  int8_t A = 0;
  int64_t B = 0;
};
// Declares a packed layout, 1 + 8 = 9 bytes with B at 1, although the struct itself pads B to 8.
// The serialiser reports the declared numbers.
KZ_ENREGISTREMENT_INVOCABLE(TypeCompact, 9, (A, 0), (B, 1))

struct TypeNaturel {
  int8_t A = 0;
  int64_t B = 0;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeNaturel, 16, (A, 0), (B, 8))

struct TypeVariante {
  union {
    int32_t I;
    float F;
  };
};
KZ_ENREGISTREMENT_INVOCABLE(TypeVariante, 4, (I, 0), (F, 0))

struct TypeVide {};
// Declared as 0 bytes, though sizeof is at least 1 for an empty struct in C++.
KZ_ENREGISTREMENT_INVOCABLE(TypeVide, 0)

TEST(Enregistrements, NaturalPackedOverlappingAndEmptyLayoutsMatchTheirDeclarations) {
  // Holds a reference for as long as the plain pointer taken from it is in use.
  const IPtr<ISerialisateurParametre> gardeNaturel = SerialisateurDe<TypeNaturel>();
  auto* naturel = static_cast<TSerialisateurParametreRecord*>(gardeNaturel.get());
  EXPECT_FALSE(naturel->Compacte());
  EXPECT_EQ(naturel->InfoChamps()[1].Offset(), 8);
  EXPECT_EQ(naturel->Taille(), 16);
  EXPECT_EQ(naturel->Alignement(), 8);

  const IPtr<ISerialisateurParametre> compact = SerialisateurDe<TypeCompact>();
  auto& record = static_cast<TSerialisateurParametreRecord&>(*compact);
  EXPECT_TRUE(record.Compacte());
  EXPECT_EQ(record.InfoChamps()[0].Offset(), 0);
  EXPECT_EQ(record.InfoChamps()[1].Offset(), 1);
  EXPECT_EQ(compact->Taille(), 9);
  EXPECT_EQ(compact->Alignement(), 1);

  const IPtr<ISerialisateurParametre> variante = SerialisateurDe<TypeVariante>();
  // Fields that share their bytes are not walked one by one: the type gets the raw serialiser.
  // Classes are compared by address.
  EXPECT_EQ(&variante->ClasseSerialisateur(), &TSerialisateurParametreRaw::Classe());
  EXPECT_EQ(variante->Taille(), 4);
  EXPECT_EQ(variante->Alignement(), 4);

  const IPtr<ISerialisateurParametre> vide = SerialisateurDe<TypeVide>();
  EXPECT_EQ(vide->Taille(), 0);
  EXPECT_EQ(vide->Alignement(), 1);

  const IPtr<ISerialisateurParametre> guid = SerialisateurDe<TGUID>();
  EXPECT_EQ(guid->Taille(), 16);
  // The widest field of a GUID is a 32-bit integer, hence 4 despite the 16 bytes.
  EXPECT_EQ(guid->Alignement(), 4);
}

TEST(Enregistrements, AWrongDeclaredSizeOrOffsetFailsWhenTheDescriptionIsBuilt) {
  // A wrong declaration compiles; it is refused at run time, when the serialiser is asked for.
  EXPECT_RAISES_MESSAGE(SerialisateurDe<TypeMauvaiseTaille>(), Exception,
                        u"La taille du type enregisrement TypeMauvaiseTaille n'a pas la valeur "
                        u"attendue.");
  EXPECT_RAISES_MESSAGE(SerialisateurDe<TypeMauvaisDecalage>(), Exception,
                        u"Le décalage du champ TypeMauvaisDecalage.B n'a pas la valeur attendue.");
}

// Proposes a raw serialiser of 3 useful bytes (4 in all) for the 3-byte record.
class TFournisseurTrois : public IFournisseurSerialisateurs {
 public:
  IPtr<ISerialisateurParametre> SerialisateurPour(const TTypeParametre& AType) override {
    // Types are compared by the address of their description. Null means no proposal, so the array
    // type itself is handled in the usual way and the proposal applies to its element.
    if (&AType != &TypeParametreDe<TypeTrois>()) return nullptr;
    return CreerReference<TSerialisateurParametreRaw>(3, -1, KOperationsValeur<uint32_t>);
  }
};

using TypeDeuxTrois = std::array<TypeTrois, 2>;

TEST(TableauxFixes, AnElementSerialiserOfAnotherSizeThanDeclaredIsRefused) {
  TFournisseurTrois fournisseur;
  // Two elements of 4 bytes make 8, but the array type has 2 * 3 = 6. Without a provider the
  // element takes 3 bytes and the sizes agree.
  EXPECT_RAISES_MESSAGE(ChoisirSerialisateur<TypeDeuxTrois>(&fournisseur), Exception,
                        u"Erreur dans le calcul de la taille d'un tableau de taille fixe");
  EXPECT_EQ(ChoisirSerialisateur<TypeDeuxTrois>(nullptr)->Taille(), 6);
}

}  // namespace

namespace {

TEST(InfoServiceInvocableAuto, AServiceWithoutOutputsIsOneWhereNoParameterComesBack) {
  EXPECT_TRUE(DescriptionDe<InterfacesTest::IBaseTrois>()->SansParametreSortant(true));
  EXPECT_FALSE(DescriptionDe<InterfacesTest::IDerivee>()->SansParametreSortant(true));
  // False even in the tolerant form, because the result of GetValeur is an output.
  EXPECT_FALSE(DescriptionDe<InterfacesTest::IRappel>()->SansParametreSortant(false));
  // Objects by value come back in place: tolerated unless every output counts.
  TInfoServiceInvocable service(0);
  // Four methods, so that index 3, the first after those of IInterface, can be filled in by hand.
  service.SetNombreMethodes(4);
  TInfoMethodeServiceInvocable& methode = *service.GetMethode(3);
  methode.CreerInfoParametres(1);
  methode.GetParametre(0).SetModesAPriori({mpEntrant, mpSortant});
  methode.GetParametre(0).SetSerialisateur(SerialisateurDe<InterfacesTest::TObjetTest*>());
  methode.CalculerDisposition();
  EXPECT_TRUE(service.SansParametreSortant(false));
  EXPECT_FALSE(service.SansParametreSortant(true));
}

}  // namespace
