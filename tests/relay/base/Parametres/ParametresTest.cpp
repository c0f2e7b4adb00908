/*
 * Checks the typed parameters, each a name, a flag and a value, in three written forms: complete,
 * trace and value only. A table runs the same steps over every kind listed: compare with known
 * bytes, read back, then try each truncated length. The helpers choose the form through the format
 * class passed in, and reading must use up all its input. Other tests cover rebuilding from a
 * stream, copying between kinds, string comparison and the links between parameter classes and
 * value types.
 */
#include "relay/base/Parametres/Parametres.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

template <class T>
bool ValeursEgales(const T& A, const T& B) {
  return A == B;
}
// Domains are compared on their stored value; this overload is preferred to the template, which
// would need an equality operator.
bool ValeursEgales(const TypeDomaine& A, const TypeDomaine& B) { return A.Valeur == B.Valeur; }

// The mark is set after the cycles. It is kept in the value and makes the serialised form 32 bytes
// instead of 8, as the table below shows.
TypeDomaine Domaine(std::initializer_list<int32_t> ACycles, bool AMarqueEtendue) {
  TypeDomaine domaine;
  for (const int32_t cycle : ACycles) domaine.InclureCycle(cycle);
  domaine.SetMarqueEtendue(AMarqueEtendue);
  return domaine;
}

class Parametres : public TEssaiNetBase {
 protected:
  // The bytes of one form of AParametre.
  static TBytes Ecrire(TCustomParametre& AParametre, TypeClasseFormatSerialisation AFormat) {
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    // The trace form is called on the parameter directly, while the other forms go through the
    // format class, which selects the matching method of the interface.
    if (AFormat == TFSPourTrace::Classe())
      AParametre.SerialiserPourTrace(formateur, AFormat);
    else
      AFormat->Serialiser(static_cast<ICustomParametre*>(&AParametre), formateur);
    return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  }
  static void Lire(TCustomParametre& AParametre, TypeClasseFormatSerialisation AFormat,
                   const TBytes& AOctets) {
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
    IBinaryFormatter& formateur = *lecteur;
    AFormat->Deserialiser(static_cast<ICustomParametre*>(&AParametre), formateur);
    EXPECT_EQ(formateur.GetFlux().OctetsRestants(), 0u);
  }
  template <class TMethodes>
  static IPtr<TParametre<TMethodes>> Parametre(StringView ANom,
                                               const typename TMethodes::TypeValeur& AValeur) {
    auto parametre = CreerReference<TParametre<TMethodes>>();
    parametre->SetNom(String(ANom));
    parametre->SetValeur(AValeur);
    return parametre;
  }
};

// In the complete form, 01 00 00 00 is the name's length, 78 is "x", 00 is the unset LibererValeur
// flag and the last four bytes are the 5. The trace form is identical with this binary formatter.
TEST_F(Parametres, AnIntegerHasItsGoldenBytesInEachForm) {
  const auto parametre = Parametre<TMethodesInteger>(u"x", 5);
  EXPECT_EQ(EnHexa(Ecrire(*parametre, TFSTout::Classe())), "01 00 00 00 78 00 05 00 00 00");
  EXPECT_EQ(EnHexa(Ecrire(*parametre, TFSPourTrace::Classe())), "01 00 00 00 78 00 05 00 00 00");
  EXPECT_EQ(EnHexa(Ecrire(*parametre, TFSElements::Classe())), "05 00 00 00");
  // The value-only form holds no name.
  const auto relu = CreerReference<TParametreInteger>();
  Lire(*relu, TFSElements::Classe(), OctetsHexa("07 00 00 00"));
  EXPECT_EQ(relu->GetValeur(), 7);
  EXPECT_EQ(relu->GetNom(), u"");
}

TEST_F(Parametres, EveryKindRoundTripsInEachFormAndRefusesTruncatedBytes) {
  struct TCas {
    // One kind of parameter. Creer gives the filled one, Vide a new empty one on each call, and
    // Egaux compares the values of two parameters of that kind.
    const char* Nom;
    std::function<IPtr<TCustomParametre>()> Creer;
    std::function<IPtr<TCustomParametre>()> Vide;
    std::string ValeurHexa;
    std::function<bool(TCustomParametre&, TCustomParametre&)> Egaux;
  };
  // Deduces the concrete class T from the pointer it receives, so that Vide and Egaux work on the
  // right type behind the common base. The casts in Egaux hold only because both parameters
  // compared come from the same row.
  const auto cas_ = [](const char* ANom, auto AParametre, std::string AHexa) {
    using T = std::remove_reference_t<decltype(*AParametre.get())>;
    return TCas{ANom, [AParametre] { return IPtr<TCustomParametre>(AParametre); },
                [] { return IPtr<TCustomParametre>(CreerReference<T>()); }, std::move(AHexa),
                [](TCustomParametre& A, TCustomParametre& B) {
                  return ValeursEgales(static_cast<T&>(A).GetValeur(), static_cast<T&>(B).GetValeur());
                }};
  };
  // Integers are stored least significant byte first, and a byte still takes four. In the simple
  // domain, cycle 3 is bit 3, hence 08. In the extended one the mark takes bit 0 and cycle 1 bit
  // 1, giving 03, while cycle 100 is bit 4 of byte 12 (12 * 8 + 4), giving 10. A string's count is
  // in UTF-8 bytes, so "é" counts 2.
  const TCas cas[] = {
      cas_("Booleen", Parametre<TMethodesBooleen>(u"b", true), "01"),
      cas_("Byte", Parametre<TMethodesByte>(u"b", 200), "C8 00 00 00"),
      cas_("Bytes", Parametre<TMethodesBytes>(u"b", TBytes{1, 2}), "02 00 00 00 01 02"),
      cas_("Cardinal", Parametre<TMethodesCardinal>(u"b", 0xFFFFFFFEu), "FE FF FF FF"),
      cas_("DateTime", Parametre<TMethodesDateTime>(u"b", TDateTime(2.5)),
           "00 00 00 00 00 00 04 40"),
      cas_("Domaine", Parametre<TMethodesDomaine_>(u"b", Domaine({3}, false)), "08 00 00 00 00 00 00 00"),
      cas_("DomaineEtendu", Parametre<TMethodesDomaine_>(u"b", Domaine({1, 100}, true)),
           "03 00 00 00 00 00 00 00 00 00 00 00 10 00 00 00 "
           "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
      cas_("Double", Parametre<TMethodesDouble>(u"b", -1.0), "00 00 00 00 00 00 F0 BF"),
      cas_("Int64", Parametre<TMethodesInt64>(u"b", -2), "FE FF FF FF FF FF FF FF"),
      cas_("Integer", Parametre<TMethodesInteger>(u"b", -3), "FD FF FF FF"),
      cas_("IntegerDynArray", Parametre<TMethodesIntegerDynArray>(u"b", {1, -1}),
           "02 00 00 00 01 00 00 00 FF FF FF FF"),
      cas_("String", Parametre<TMethodesString>(u"b", u"é"), "02 00 00 00 C3 A9"),
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const IPtr<TCustomParametre> parametre = c.Creer();
    // Set to differ from a new parameter's flag, so the check after reading proves that the flag
    // was carried.
    parametre->SetLibererValeur(true);
    const TBytes valeur = Ecrire(*parametre, TFSElements::Classe());
    EXPECT_EQ(EnHexa(valeur), c.ValeurHexa);
    const TBytes tout = Ecrire(*parametre, TFSTout::Classe());
    // The header shared by all rows: length 1, "b" (62), then the flag at 01. The complete form is
    // this header followed directly by the value-only bytes.
    TBytes attendu = OctetsHexa("01 00 00 00 62 01");
    attendu.insert(attendu.end(), valeur.begin(), valeur.end());
    EXPECT_EQ(tout, attendu);
    EXPECT_EQ(Ecrire(*parametre, TFSPourTrace::Classe()), tout);

    const IPtr<TCustomParametre> relu = c.Vide();
    Lire(*relu, TFSTout::Classe(), tout);
    EXPECT_EQ(relu->GetNom(), u"b");
    EXPECT_TRUE(relu->GetLibererValeur());
    EXPECT_TRUE(c.Egaux(*relu, *parametre));
    const IPtr<TCustomParametre> valeurSeule = c.Vide();
    Lire(*valeurSeule, TFSElements::Classe(), valeur);
    EXPECT_TRUE(c.Egaux(*valeurSeule, *parametre));

    // Every strict prefix must throw, from the empty stream to one byte short. For an integer that
    // means lengths 0 to 9 out of 10. For the extended domain it includes length 14, where the
    // eight bytes present would be enough for a simple domain.
    for (size_t longueur = 0; longueur < tout.size(); ++longueur) {
      const IPtr<TCustomParametre> tronque = c.Vide();
      auto lecteur = CreerPossede<TBinaryFormatter>(
          TEncodage::UTF8(),
          std::make_unique<TFluxMemoire>(TBytes(tout.begin(), tout.begin() + long(longueur))));
      IBinaryFormatter& formateur = *lecteur;
      EXPECT_THROW(tronque->Deserialiser(formateur, TFSTout::Classe()), Exception) << longueur;
    }
  }
}

// 2C 01 00 00 is 300; keeping the low eight bits gives 300 - 256 = 44. The excess is dropped
// without an error.
TEST_F(Parametres, AByteIsReadBackToItsLowEightBits) {
  const auto octet = CreerReference<TParametreByte>();
  Lire(*octet, TFSElements::Classe(), OctetsHexa("2C 01 00 00"));
  EXPECT_EQ(octet->GetValeur(), 44);
}

TEST_F(Parametres, ARebuiltParameterComesBackAsItsOwnClass) {
  const auto parametre = Parametre<TMethodesString>(u"nom", u"valeur");
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  formateur.EcrireObjetInterface(static_cast<IParametreString*>(parametre.get()),
                                 TFSTout::Classe());
  auto lecteur = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(),
      std::make_unique<TFluxMemoire>(static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets()));
  IBinaryFormatter& relu = *lecteur;
  // The reader isn't told which class to expect; asking the result for the string interface shows
  // that the right one was created.
  const IPtr<IParametreString> chaine =
      Supports<IParametreString>(relu.LireObjetInterface(TFSTout::Classe()));
  ASSERT_TRUE(chaine);
  EXPECT_EQ(chaine->GetNom(), u"nom");
  EXPECT_EQ(chaine->GetValeur(), u"valeur");
}

// The copy isn't all or nothing. The name and the flag are taken before the value's interface is
// requested, so after the exception the target is called "source" but still holds 4. A caller that
// catches the error must expect this mixed state.
TEST_F(Parametres, CopyingAnotherKindTakesTheNameThenFails) {
  const auto source = Parametre<TMethodesString>(u"source", u"texte");
  source->SetLibererValeur(true);
  const auto cible = Parametre<TMethodesInteger>(u"cible", 4);
  EXPECT_THROW(cible->Affecter(static_cast<IParametreString*>(source.get())), EIntfCastError);
  EXPECT_EQ(cible->GetNom(), u"source");
  EXPECT_TRUE(cible->GetLibererValeur());
  EXPECT_EQ(cible->GetValeur(), 4);
  const auto copie = CreerReference<TParametreString>();
  copie->Affecter(static_cast<IParametreString*>(source.get()));
  EXPECT_EQ(copie->GetValeur(), u"texte");
}

// Mode 0 orders upwards, mode 1 reverses the result and mode 2 gives the same answer as 0 for this
// pair. Two empty strings are equal, and an empty string is the null value.
TEST_F(Parametres, StringsCompareInTheLocaleIgnoringCase) {
  EXPECT_EQ(TMethodesString::Comparer(u"", u"", 0), 0);
  EXPECT_EQ(TMethodesString::Comparer(u"abc", u"ABC", 0), 0);
  EXPECT_EQ(TMethodesString::Comparer(u"a", u"b", 0), -1);
  EXPECT_EQ(TMethodesString::Comparer(u"a", u"b", 1), 1);
  EXPECT_EQ(TMethodesString::Comparer(u"a", u"b", 2), -1);
  EXPECT_TRUE(TMethodesString::EstValeurNulle(u""));
}

// A second parameter class of the integer value type.
struct TMethodesIntegerBis : TMethodesInteger {
  static constexpr const char16_t* NomClasseParametre = u"TParametreIntegerBis";
};

// The checks depend on their order: the link from INTEGER to its parameter class is read once, the
// second class is declared, and the link is read again to show that the later declaration didn't
// replace it.
TEST_F(Parametres, KindsCarryTheirNamesAndTheFirstClassOfAValueTypeStaysLinked) {
  const IPtr<IMetaInfoClasse> classe = TParametreInteger::DeclarerMetaInfoClasse();
  // The name comes back in upper case, unlike the way the class is spelled in the code.
  EXPECT_EQ(classe->GetNom(), u"TPARAMETREINTEGER");
  const IPtr<IMetaInfo> typeDonnee =
      Supports<IAvecMetaInfoTypeDonnee>(classe)->GetMetaInfoTypeDonnee();
  ASSERT_TRUE(typeDonnee);
  EXPECT_EQ(typeDonnee->GetNom(), u"INTEGER");
  EXPECT_EQ(Supports<IAvecClasseParametre>(typeDonnee)->GetClasseParametre(), classe.get());
  TParametre<TMethodesIntegerBis>::DeclarerMetaInfoClasse();
  EXPECT_EQ(Supports<IAvecClasseParametre>(typeDonnee)->GetClasseParametre(), classe.get());
  // Two value types answer to "INTEGER": a lookup by that name finds none.
  EXPECT_FALSE(TSingletonMetaInfo::GetMetaInfoParNom(u"INTEGER"));
  EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(u"IParametreCardinal"));
  EXPECT_EQ(Supports<IAvecMetaInfoTypeDonnee>(TParametreCardinal::DeclarerMetaInfoClasse())
                ->GetMetaInfoTypeDonnee()
                ->GetNom(),
            u"CARDINAL");
}

}  // namespace
