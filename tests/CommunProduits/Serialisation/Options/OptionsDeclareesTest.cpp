#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"

#include "CommunProduits/Base/ParametresRegionaux.h"

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/Xml/SauvegardeurXML.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/Support/Support.h"

namespace {

int32_t Indice(const TOptionsWrapper& AOptions, StringView AChemin) {
  for (int32_t i = 0; i < AOptions.NbOptions(); ++i)
    if (AOptions.CheminOption(i) == AChemin) return i;
  ADD_FAILURE() << "option absente : " << EnUtf8(AChemin);
  return 0;
}

String Xml(TOptionsWrapper& AOptions) {
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
  AOptions.EcrireXML(document->Racine());
  return DepuisUtf8(document->EnTexteUtf8());
}

class TEditeur : public TImplemente<TObjetInterfacable, IOptionSaisiesDiverses> {
 public:
  KZ_CLASSE(TEditeur, TObjetInterfacable)
  TEditeur() : TImplemente(true) {}
  bool SaisirValeur(TypeValeurProp& AValeur, StringView ACaption, TObject*,
                    const TypeListe<String>& AListeEnum, int32_t AMinEnum) override {
    Titre = ACaption;
    Noms = AListeEnum.Nombre;
    Minimum = AMinEnum;
    AValeur = TypeValeurProp(u"édité");
    return true;
  }
  String Titre;
  int32_t Noms = -1;
  int32_t Minimum = -1;
};

class OptionsDeclarees : public ::testing::Test {
 protected:
  void SetUp() override {
    FLibrairies = OptionsLibrairies();
    FParametres = ParametresRegionaux();
    OptionsLibrairies() = TypeOptionsLibrairies();
    OptionsTest() = TypeTestOptionsParametrables();
  }
  void TearDown() override {
    OptionsLibrairies() = FLibrairies;
    DefinirParametresRegionaux(FParametres);
  }
  TypeOptionsLibrairies FLibrairies;
  TParametresRegionaux FParametres;
};

TEST_F(OptionsDeclarees, TheLibraryListsItsFiftyThreeOptionsInTreeOrderAtTheirDefaults) {
  TOptionsWrapperLibrairies options;
  EXPECT_EQ(options.Nom(), u"Options Librairies");
  options.Reinitialiser();
  ASSERT_EQ(options.NbOptions(), 53);
  EXPECT_EQ(options.CheminOption(0), u"AffichagesToujoursVisibles");
  EXPECT_EQ(options.CheminOption(52), u"xi.verifximodifie");
  for (int32_t i = 0; i < 53; ++i)
    EXPECT_TRUE(options.EstValeurParDefaut(i)) << EnUtf8(options.CheminOption(i));
  const int32_t decalage = Indice(options, u"xi.decalagenumeros");
  EXPECT_EQ(options.TypeOption(decalage), u"TypeOptionDecalage");
  EXPECT_EQ(options.ValeurOptionEnTexte(decalage), u"cDecalageAucun");
  EXPECT_EQ(options.DescriptionOption(decalage),
            u"décalage numéros articles des xi (désactivez pour cacher les bugs)");
  EXPECT_EQ(options.TypeOption(Indice(options, u"GestionThemesVCL.fichier")), u"STRING");
  EXPECT_EQ(options.TypeOption(Indice(options, u"trace.tracerblocs")), u"Cardinal");
  EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, u"Interlocuteur.DelaiAttenteMax")),
            u"300000");
  EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, u"Interlocuteur.TailleMaxFileEcriture")),
            u"8388608");
  EXPECT_EQ(
      options.ValeurOptionEnTexte(Indice(options, u"Interlocuteur.InterlocuteursParCanalMax")),
      u"4096");
}

TEST_F(OptionsDeclarees, ChangedOptionsReachTheLiveRecordOnlyWhenRedeclared) {
  TOptionsWrapperLibrairies options;
  options.Reinitialiser();
  const int32_t debug = Indice(options, u"debug");
  EXPECT_TRUE(options.ModifierOption(debug, nullptr));
  EXPECT_FALSE(options.EstValeurParDefaut(debug));
  EXPECT_FALSE(OptionsLibrairies().debug);
  options.RedeclarerOptions();
  EXPECT_TRUE(OptionsLibrairies().debug);
  EXPECT_TRUE(options.RestaurerDefaut(debug));
  EXPECT_TRUE(options.EstValeurParDefaut(debug));
}

TEST_F(OptionsDeclarees, OtherKindsGoThroughTheEditorWithTheirCaption) {
  TOptionsWrapperTest options;
  options.Reinitialiser();
  auto editeur = CreerReference<TEditeur>();
  options.SetSaisie(IPtr<IOptionSaisiesDiverses>(editeur));
  const int32_t chaine = Indice(options, u"MesOptions.MaChaine");
  options.ModifierOption(chaine, nullptr);
  EXPECT_EQ(editeur->Titre, u"Modification de MesOptions.MaChaine (STRING)");
  EXPECT_EQ(options.ValeurOptionEnTexte(chaine), u"édité");
  options.ModifierOption(Indice(options, u"MesOptions.MonEnum"), nullptr);
  EXPECT_EQ(editeur->Titre, u"Modification de MesOptions.MonEnum (TypeEnumPourTest)");
  EXPECT_EQ(editeur->Noms, 7);
  EXPECT_EQ(editeur->Minimum, 0);
}

TEST_F(OptionsDeclarees, TheConsoleOptionsWriteTheirBooleans) {
  TOptionsWrapperAdminServeur options;
  TOptionsWrapper* liste[] = {&options};
  EXPECT_EQ(OptionsDynamiquesEnXml(liste, true),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><optionsdyn nom=\"Options Admin "
            u"Serveur\"><Boolean nom=\"debug\" val=\"0\"/><Boolean nom=\"ForcerVisibiliteBarre\" "
            u"val=\"0\"/></optionsdyn></root>\n");
}

TEST_F(OptionsDeclarees, TheSampleSetWritesEveryKind) {
  TOptionsWrapperTest options;
  options.Reinitialiser();
  EXPECT_EQ(options.NbOptions(), 11);
  const String xml = Xml(options);
  for (const String& attendu :
       {u"<Set nom=\"MesSemaines\">FEFFFFFFFFFF1F" + String(50, u'0') + u"</Set>",
        u"<Set nom=\"TonSetOfType\">09" + String(62, u'0') + u"</Set>",
        String(u"<Double nom=\"UnDouble\" val=\"3.14159265358979\"/>"),
        String(u"<TDateTime nom=\"UneDate\" val=\"37200\"/>"),
        String(u"<Int64 nom=\"UnInt64\" val=\"99999999999\"/>"),
        String(u"<Integer nom=\"MonEnum\" val=\"1\"/>")})
    EXPECT_NE(xml.find(attendu), String::npos) << EnUtf8(attendu);
  EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, u"TesOptions.TonSetOfType")),
            u"[Un, Quatre]");
  EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, u"TesOptions.TonSetOfNonType")),
            u"[1..3,8..9]");
  EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, u"MesOptions.MonEnum")), u"Deux");
  EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, u"NotreBool")), u"FALSE");
  EXPECT_EQ(options.TypeOption(Indice(options, u"MesOptions.MesSemaines")), u"Set");
  DefinirParametresRegionaux(TParametresRegionaux::DepuisLocale("fr_FR"));
  EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, u"MesOptions.UnDouble")),
            u"3,14159265358979");
  EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, u"TesOptions.UneDate")), u"05/11/2001");
}

TEST_F(OptionsDeclarees, AnotherProcesssOptionsAreShownWithoutTouchingOurs) {
  TOptionsWrapperLibrairies source;
  source.Reinitialiser();
  source.Props().Affecter(u"xi.SeuilSuppressionMultiple", 77);
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
  source.EcrireXML(document->Racine());
  TOptionsWrapperLibrairiesAS copie;
  EXPECT_EQ(copie.Options().xi.SeuilSuppressionMultiple, 0);
  EXPECT_FALSE(copie.Options().ComparaisonsParIcu);
  copie.Reinitialiser();
  copie.LireXML(document->Racine());
  EXPECT_EQ(copie.Options().xi.SeuilSuppressionMultiple, 77);
  EXPECT_TRUE(copie.Options().ComparaisonsParIcu);
  EXPECT_EQ(OptionsLibrairies().xi.SeuilSuppressionMultiple, 20);
}

TEST_F(OptionsDeclarees, AnEnumerationShowsTheNameOfItsValue) {
  TOptionsWrapperTest options;
  options.Reinitialiser();
  options.Props().Affecter(u"MesOptions.MonEnum", 2);
  EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, u"MesOptions.MonEnum")), u"Trois");
  options.Props().Affecter(u"MesOptions.MonEnum", 9);
  EXPECT_EQ(options.ValeurOptionEnTexte(Indice(options, u"MesOptions.MonEnum")), u"9");
}

}  // namespace
