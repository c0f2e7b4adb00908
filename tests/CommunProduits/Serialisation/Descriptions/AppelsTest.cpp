/*
 * Drives calls from a proxy through marshalling, dispatch and back, and pins both the values the
 * caller sees and the bytes of the two blocks in between. A test calls a method on the loop's
 * proxy, then reads the blocks the loop kept from that last call. Later tests hand chosen bytes
 * straight to the serving side, or replace the answer before the caller reads it. The service's
 * call counter tells whether a request got as far as the implementation.
 */
#include "CommunProduits/Serialisation/Descriptions/Marshalling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "tests/CommunProduits/Serialisation/Descriptions/BoucleAppels.h"
#include "tests/CommunProduits/Serialisation/Descriptions/OutilsDescriptions.h"
#include "tests/Support/Support.h"

namespace {

using namespace InterfacesTest;

// Fixture around one loop without authorisation bits. The loop is built before SetUp and destroyed
// after TearDown, so the counts compared there cover the test body and its calls.
class Appels : public TTestDescriptions {
 protected:
  void SetUp() override {
    // Objects travel under a class name, such as "TOBJETTEST" in the blocks below, so the classes
    // exchanged are declared before a call has to rebuild one.
    TObjetSerialisable::DeclarerMetaInfoClasse<TObjetTest>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TRappelTest>();
    EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurServiceTest>();
    // A baseline instead of an assumed zero: an object left over by one test does not make the
    // next one fail.
    FSondes = TObjetTest::Vivantes;
    FRappels = TRappelTest::Vivants;
  }
  void TearDown() override {
    EXPECT_EQ(TObjetTest::Vivantes, FSondes) << "an object outlived its call";
    EXPECT_EQ(TRappelTest::Vivants, FRappels) << "an interface outlived its call";
  }

  static std::string Hexa(const TBytes& AOctets) { return EnHexa(AOctets); }

  TBoucleAppels FBoucle;

 private:
  int FSondes = 0;
  int FRappels = 0;
};

TEST_F(Appels, InputsGoInDeclarationOrderAndOutputsComeBackInReverseWithTheResultLast) {
  int32_t b = 7;
  // The incoming value of an out parameter is not sent: the parameter block below holds just 5 and
  // 7.
  String c = u"perdu";
  EXPECT_EQ(FBoucle.Proxy->Melanger(5, b, c), 80);
  EXPECT_EQ(b, 75);
  EXPECT_EQ(c, u"ok");
  EXPECT_EQ(Hexa(FBoucle.BlocParametres), "05 00 00 00 07 00 00 00");
  // C comes first as a byte count of 2 and "ok", then B as 4B = 7 * 10 + 5 = 75, then the result
  // as 50 = 5 + 75 = 80.
  EXPECT_EQ(Hexa(FBoucle.BlocReponse), "02 00 00 00 6F 6B 4B 00 00 00 50 00 00 00");
}

TEST_F(Appels, AProcedureWithoutParametersSendsAndReceivesEmptyBlocks) {
  FBoucle.Proxy->Vider();
  EXPECT_EQ(FBoucle.Service().Appels, 1);
  EXPECT_TRUE(FBoucle.BlocParametres.empty());
  EXPECT_TRUE(FBoucle.BlocReponse.empty());
}

TEST_F(Appels, ScalarsTravelAtTheirPlatformWidths) {
  const double resultat = FBoucle.Proxy->Scalaires(true, -2, 0x1234, u'é', Bleu, 0x0102030405060708,
                                                   1.5f, TDateTime(2.0), {Rouge, Vert});
  // Values follow each other without padding. -2 is FE, the character takes two bytes, the colour
  // one byte (Bleu is 2), the float four and the date eight, as a double. The set is one byte with
  // a bit per colour: Rouge gives 1 and Vert 2, hence 03.
  EXPECT_EQ(Hexa(FBoucle.BlocParametres),
            "01 FE 34 12 E9 00 02 08 07 06 05 04 03 02 01 00 00 C0 3F 00 00 00 00 00 00 00 40 03");
  EXPECT_EQ(resultat, 1 - 2 + 0x1234 + 0xE9 + 2 + 0x0102030405060708 % 1000 + 1.5 + 2.0 + 1000);
}

TEST_F(Appels, StringsAndDynamicArraysTravelAsCountedBlocks) {
  String modifie = u"ab";
  std::vector<int32_t> tableau{9};
  EXPECT_EQ(FBoucle.Proxy->Chaines(u"é", modifie, tableau), u"é!");
  EXPECT_EQ(modifie, u"abé");
  EXPECT_EQ(tableau, (std::vector<int32_t>{1, 2, 3}));
  // The count is in UTF-8 bytes, not characters: é is C3 A9, so 2. The caller's 9 is absent
  // because the array is an output.
  EXPECT_EQ(Hexa(FBoucle.BlocParametres), "02 00 00 00 C3 A9 02 00 00 00 61 62");
  EXPECT_EQ(Hexa(FBoucle.BlocReponse),
            "03 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 61 62 C3 A9 03 00 00 00 "
            "C3 A9 21");
}

TEST_F(Appels, RecordsTravelFieldByFieldAndFixedArraysWithoutCount) {
  TypeTrois trois{1, 2, 3};
  const TGUID guid("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  const TypeFiche fiche =
      FBoucle.Proxy->Enregistrements({u"A", u"B", 10, 20, 30}, trois, guid, {7, 8, 9});
  EXPECT_EQ(fiche.Nom, u"A*");
  EXPECT_EQ(fiche.Prenom, u"B");
  EXPECT_EQ(fiche.Age, 11);
  EXPECT_EQ(fiche.Poids, 30);
  EXPECT_EQ(trois.A, 2);
  EXPECT_EQ(trois.B, 0xFF);
  EXPECT_EQ(trois.C, 9);
  // Strings keep their byte counts inside the record, while the 3-byte record and the 3-byte array
  // are bare. The first three fields of the GUID are written low byte first, so 00112233 gives 33
  // 22 11 00; its last eight bytes keep their order.
  EXPECT_EQ(Hexa(FBoucle.BlocParametres),
            "01 00 00 00 41 01 00 00 00 42 0A 00 00 00 14 00 00 00 1E 00 00 00 "
            "01 02 03 "
            "33 22 11 00 55 44 77 66 88 99 AA BB CC DD EE FF "
            "07 08 09");
}

TEST_F(Appels, OpenArraysSendTheirHighestIndexAndAVarOneComesBackIntoTheCallersElements) {
  const int32_t valeurs[] = {1, 2, 3};
  String textes[] = {u"x", u"y"};
  EXPECT_EQ(FBoucle.Proxy->Ouverts(valeurs, textes), 6);
  EXPECT_EQ(textes[0], u"x+");
  EXPECT_EQ(textes[1], u"y+");
  EXPECT_EQ(Hexa(FBoucle.BlocParametres),
            "02 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 "
            "01 00 00 00 01 00 00 00 78 01 00 00 00 79");

  // An empty open array has a highest index of -1, hence FF FF FF FF for each of the two and no
  // element after it.
  FBoucle.Proxy->Ouverts({}, {});
  EXPECT_EQ(Hexa(FBoucle.BlocParametres), "FF FF FF FF FF FF FF FF");
}

TEST_F(Appels, ObjectsByValueComeBackInPlaceAndObjectsReadBelongToTheCaller) {
  TObjetTest enPlace(1);
  TObjetTest constante(5);
  auto modifie = CreerPossede<TObjetTest>(21);
  TPossede<TObjetTest> sortie;
  TPossede<TObjetTest> resultat = FBoucle.Proxy->Objets(&enPlace, &constante, modifie, sortie);
  EXPECT_EQ(enPlace.Valeur, 2);
  EXPECT_EQ(modifie->Valeur, 42);
  EXPECT_EQ(sortie->Valeur, 99);
  EXPECT_EQ(resultat->Valeur, 5);
  // Reverse order: the out object, the var one, the content only of the one by value, the result.
  EXPECT_EQ(Hexa(FBoucle.BlocReponse),
            "0A 00 00 00 54 4F 42 4A 45 54 54 45 53 54 63 00 00 00 0A 00 00 00 54 4F 42 4A 45 54 "
            "54 45 53 54 2A 00 00 00 "
            "02 00 00 00 0A 00 00 00 54 4F 42 4A 45 54 54 45 53 54 05 00 00 00");

  TPossede<TObjetTest> nul;
  TPossede<TObjetTest> sansObjet = FBoucle.Proxy->Objets(nullptr, nullptr, nul, sortie);
  EXPECT_FALSE(sansObjet);
  // The service takes a null var object as -1 and doubles it, so a caller who passed nothing
  // receives an object of -2.
  EXPECT_EQ(nul->Valeur, -2);
  // Null objects travel as "NIL" in the parameter block, which is never in place; the one by value
  // comes back in place, as nothing.
  EXPECT_EQ(Hexa(FBoucle.BlocParametres),
            "03 00 00 00 4E 49 4C 03 00 00 00 4E 49 4C 03 00 00 00 4E 49 4C");
  EXPECT_EQ(Hexa(FBoucle.BlocReponse),
            "0A 00 00 00 54 4F 42 4A 45 54 54 45 53 54 63 00 00 00 0A 00 00 00 54 4F 42 4A 45 54 "
            "54 45 53 54 FE FF FF FF "
            "03 00 00 00 4E 49 4C");
}

TEST_F(Appels, InterfacesTravelWithTheirMetaInformationOrAsNil) {
  auto enPlace = CreerReference<IRappel, TRappelTest>(1);
  IPtr<IRappel> sortie;
  IPtr<IRappel> resultat =
      FBoucle.Proxy->Interfaces(enPlace, CreerReference<TRappelTest>(7), sortie);
  EXPECT_EQ(enPlace->GetValeur(), 2);
  EXPECT_EQ(sortie->GetValeur(), 8);
  EXPECT_EQ(resultat->GetValeur(), 7);

  EXPECT_FALSE(FBoucle.Proxy->Interfaces(nullptr, nullptr, sortie));
  EXPECT_FALSE(sortie);
  // One NIL for the out interface and one for the result; the null one passed by value adds no
  // bytes between them.
  EXPECT_EQ(Hexa(FBoucle.BlocReponse), "03 00 00 00 4E 49 4C 03 00 00 00 4E 49 4C");
}

TEST_F(Appels, ArraysOfStringsAndRecordsAreWalkedElementByElement) {
  std::vector<String> textes{u"a"};
  std::vector<TypeFiche> fiches{{u"N", u"P", 1, 2, 3}, {u"M", u"Q", 4, 5, 6}};
  FBoucle.Proxy->Tableaux(textes, fiches);
  EXPECT_EQ(textes, (std::vector<String>{u"a", u"fin"}));
  EXPECT_EQ(fiches[1].Poids, 12);
  EXPECT_EQ(fiches[1].Nom, u"M");
}

TEST_F(Appels, AnImplementationsExceptionReachesTheCallerAsItsOwnClassAndFreesTheContainers) {
  EXPECT_RAISES_MESSAGE(FBoucle.Proxy->Lever(u"échec"), EErreurServiceTest, u"échec");
  TObjetTest enPlace(1);
  TObjetTest negatif(-7);
  auto modifie = CreerPossede<TObjetTest>(3);
  TPossede<TObjetTest> sortie;
  // Raised once the objects read and made are in the serving side's containers.
  EXPECT_RAISES_MESSAGE(FBoucle.Proxy->Objets(&enPlace, &negatif, modifie, sortie),
                        EErreurServiceTest, u"négatif");
  // The service had already replaced its own copy when it threw. The exception ends the call
  // before an answer is read, so the caller keeps 3 and gets no out object.
  EXPECT_EQ(modifie->Valeur, 3);
  EXPECT_FALSE(sortie);
  // Two bytes cannot hold the four-byte count that opens the answer, so reading fails although the
  // implementation ran normally.
  FBoucle.ReponseImposee = TBytes{1, 2};
  EXPECT_THROW(FBoucle.Proxy->Objets(&enPlace, &enPlace, modifie, sortie), Exception);
  EXPECT_EQ(modifie->Valeur, 3);
}

TEST_F(Appels, AuthorisationsMayDifferOnlyInTheBitsThatAreNotCompared) {
  TBoucleAppels boucle(0x00200004);
  // The bits of the service and of the method are combined: 0x00200004 with 0x100 is sent as
  // 0x00200104.
  boucle.Description->ChercherMethode(u"Vider")->SetAutorisationsSpeciales(0x100);
  boucle.Proxy->Vider();
  EXPECT_EQ(boucle.AutorisationsEnvoyees, 0x00200104);
  // Five bits flipped one at a time, then together as 0x181090. With the plain call above, that
  // makes the 7 calls counted below.
  for (int32_t ignores : {0x10, 0x80, 0x1000, 0x80000, 0x100000, 0x181090}) {
    boucle.AutorisationsImposees = 0x00200104 ^ ignores;
    boucle.Proxy->Vider();
  }
  EXPECT_EQ(boucle.Service().Appels, 7);
  // In turn: the method's 0x100 missing, an extra 0x1, the service's 0x4 missing, an extra
  // 0x40000000, and no bits at all.
  for (int32_t autre : {0x00200004, 0x00200105, 0x00200100, 0x40200104, 0}) {
    boucle.AutorisationsImposees = autre;
    EXPECT_RAISES_MESSAGE(boucle.Proxy->Vider(), EExceptionRendueSerialisable,
                          u"Accès refusé, les options de sécurité de communication n'ont pas les "
                          u"valeurs attendues.");
  }
  EXPECT_EQ(boucle.Service().Appels, 7);
}

// Requests and answers from outside.

class AppelsHostiles : public Appels {
 protected:
  // The serving side with these bytes as the request of method ANumero.
  TBytes Executer(int32_t ANumero, const std::string& AHexa) {
    // Authorisations of 0 match those of the fixture's loop, so a refusal comes from the bytes and
    // not from the authorisation check.
    return FBoucle.Executer(ANumero, OctetsHexa(AHexa), 0);
  }
  // Index of a method in the description, which is the number a request carries. The three methods
  // of IInterface count too, so Vider is 3 and Melanger 4; -1 means that no method has this name.
  static int32_t Numero(const char16_t* ANom) {
    const IPtr<IInfoServiceInvocable> description = DescriptionDe<IServiceTest>();
    for (int32_t i = 0; i < description->NombreMethodes(); ++i)
      if (description->GetMethode(i)->Nom() == ANom) return i;
    return -1;
  }
};

TEST_F(AppelsHostiles, EveryTruncationOfEachBlockIsRefusedWithoutCallingTheImplementation) {
  // One real call of each method with parameters, its blocks kept.
  std::vector<std::tuple<int32_t, TBytes, TBytes>> blocs;
  // Has to follow its call at once, since the next call through the proxy overwrites both blocks.
  auto garder = [&](const char16_t* ANom) {
    blocs.emplace_back(Numero(ANom), FBoucle.BlocParametres, FBoucle.BlocReponse);
  };
  int32_t b = 1;
  String c;
  FBoucle.Proxy->Melanger(2, b, c);
  garder(u"Melanger");
  FBoucle.Proxy->Scalaires(true, 1, 2, u'x', Vert, 3, 4.5f, TDateTime(6), {Bleu});
  garder(u"Scalaires");
  String texte = u"t";
  std::vector<int32_t> tableau;
  FBoucle.Proxy->Chaines(u"abc", texte, tableau);
  garder(u"Chaines");
  TypeTrois trois;
  FBoucle.Proxy->Enregistrements({u"N", u"P", 1, 2, 3}, trois, TGUID(), {1, 2, 3});
  garder(u"Enregistrements");
  const int32_t valeurs[] = {4, 5};
  String textes[] = {u"u"};
  FBoucle.Proxy->Ouverts(valeurs, textes);
  garder(u"Ouverts");
  TObjetTest enPlace(1);
  auto modifie = CreerPossede<TObjetTest>(3);
  TPossede<TObjetTest> sortie;
  FBoucle.Proxy->Objets(&enPlace, &enPlace, modifie, sortie);
  garder(u"Objets");
  auto rappel = CreerReference<IRappel, TRappelTest>(1);
  IPtr<IRappel> rappelSortie;
  FBoucle.Proxy->Interfaces(rappel, rappel, rappelSortie);
  garder(u"Interfaces");
  std::vector<String> chaines{u"a", u"b"};
  std::vector<TypeFiche> fiches{{u"N", u"P", 1, 2, 3}};
  FBoucle.Proxy->Tableaux(chaines, fiches);
  garder(u"Tableaux");
  const int appels = FBoucle.Service().Appels;

  for (const auto& [numero, parametres, reponse] : blocs) {
    SCOPED_TRACE(numero);
    // Stops one byte short of the full block, which would be accepted. Length 0 is the empty
    // request, refused as well because each of these methods has inputs.
    for (size_t longueur = 0; longueur < parametres.size(); ++longueur)
      EXPECT_THROW(
          FBoucle.Executer(numero, TBytes(parametres.begin(), parametres.begin() + longueur), 0),
          Exception)
          << longueur;
  }
  EXPECT_EQ(FBoucle.Service().Appels, appels);
}

TEST_F(AppelsHostiles, EveryTruncationOfAnAnswerIsRefusedAndLeavesTheCallersObjects) {
  TObjetTest enPlace(1);
  auto modifie = CreerPossede<TObjetTest>(3);
  TPossede<TObjetTest> sortie;
  FBoucle.Proxy->Objets(&enPlace, &enPlace, modifie, sortie);
  const TBytes reponse = FBoucle.BlocReponse;
  // The implementation runs normally in each round; its answer alone is cut. When the cut falls
  // after the out object has been read, that object still has to be freed, which the counts in
  // TearDown check.
  for (size_t longueur = 0; longueur < reponse.size(); ++longueur) {
    FBoucle.ReponseImposee = TBytes(reponse.begin(), reponse.begin() + longueur);
    EXPECT_THROW(FBoucle.Proxy->Objets(&enPlace, &enPlace, modifie, sortie), Exception);
  }
}

TEST_F(AppelsHostiles, CountsBeyondTheBytesLeftAreRefusedBeforeAnyAllocation) {
  const int32_t chaines = Numero(u"Chaines");
  const int32_t tableaux = Numero(u"Tableaux");
  const int32_t ouverts = Numero(u"Ouverts");
  // 1,000,000 four-byte elements announced in a 100-byte block.
  std::string cent = "40 42 0F 00";
  // 40 42 0F 00 is 0x000F4240 = 1,000,000, while the 96 bytes that follow hold 24 integers.
  for (int i = 0; i < 96; ++i) cent += " 00";
  EXPECT_RAISES_MESSAGE(Executer(ouverts, cent), Exception, u"Erreur de lecture du flux");
  // A negative count, an open array's highest index of -2, strings announced beyond the block.
  EXPECT_RAISES_MESSAGE(Executer(tableaux, "FF FF FF FF 00 00 00 00"), Exception,
                        u"Erreur de lecture du flux");
  // -1 would be a valid empty array, so -2 is the first value refused below it.
  EXPECT_RAISES_MESSAGE(Executer(ouverts, "FE FF FF FF FF FF FF FF"), Exception,
                        u"Erreur de lecture du flux");
  // Announces 16 strings with 8 bytes left. A string takes at least its four-byte count, so no
  // more than two could fit.
  EXPECT_RAISES_MESSAGE(Executer(tableaux, "10 00 00 00 00 00 00 00 00 00 00 00"), Exception,
                        u"Erreur de lecture du flux");
  EXPECT_RAISES_MESSAGE(Executer(tableaux, "FF FF FF 7F 00"), Exception,
                        u"Erreur de lecture du flux");
  EXPECT_THROW(Executer(chaines, "FF FF FF 7F 00"), Exception);
  EXPECT_EQ(FBoucle.Service().Appels, 0);
}

TEST_F(AppelsHostiles, AVarOpenArrayAnsweredWithAnotherLengthIsRefused) {
  const int32_t valeurs[] = {1};
  String textes[] = {u"x", u"y"};
  // Highest index 2 for two elements: three strings, then the result.
  FBoucle.ReponseImposee =
      OctetsHexa("02 00 00 00 01 00 00 00 61 01 00 00 00 62 01 00 00 00 63 00 00 00 00");
  EXPECT_RAISES_MESSAGE(FBoucle.Proxy->Ouverts(valeurs, textes), Exception,
                        u"Erreur de lecture du flux");
  // The caller lent two elements, which cannot become three. The length is refused before an
  // element is written, or this one would read "a".
  EXPECT_EQ(textes[0], u"x");
}

TEST_F(AppelsHostiles, AMethodNumberOutsideTheDescriptionIsARangeError) {
  // 0 and 2 are IInterface methods, described but not callable, and 3 + NombreMethodes is the
  // first number past the end. ExecuterAppel is called directly because the loop's Executer would
  // turn the exception into bytes and raise a rebuilt one.
  for (int32_t numero : {-1, 0, 2, 3 + KzDeclarationDe<IServiceTest>::NombreMethodes, 1 << 30})
    EXPECT_RAISES_MESSAGE(ExecuterAppel(*FBoucle.Description, FBoucle.Cible(), numero, TBytes(), 0,
                                        nullptr, TFSTout::Classe()),
                          ERangeError, u"Erreur de vérification d'étendue");
}

TEST_F(AppelsHostiles, ANonZeroBooleanByteReadsTrue) {
  const int32_t scalaires = Numero(u"Scalaires");
  // The other arguments are zero, Rouge included, so the sum is the boolean's share alone: 1 when
  // true, 0 when false.
  FBoucle.Proxy->Scalaires(false, 0, 0, 0, Rouge, 0, 0, TDateTime(0), {});
  TBytes bloc = FBoucle.BlocParametres;
  bloc[0] = 0x02;
  const TBytes reponse = FBoucle.Executer(scalaires, bloc, 0);
  double resultat;
  std::memcpy(&resultat, reponse.data(), sizeof resultat);
  EXPECT_EQ(resultat, 1.0);
}

}  // namespace
