/*
 * Checks the translation dictionary against sources held in memory: CHAINES texts per language and
 * DRC texts that supply French where CHAINES has none. Most tests build a dictionary directly,
 * then change the preferred languages and look up the same strings again, since the language is
 * chosen at lookup and not at creation. The others go through the process-wide singleton, which is
 * created on the main thread and then serves lookups from other threads. Sources must be filled
 * before a dictionary is created from it.
 */
#include "CommunProduits/Application/Traduction/Traduction.h"

#include <gtest/gtest.h>

#include <thread>

#include "CommunProduits/Application/Traduction/HooksTraduction.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "tests/CommunProduits/Application/Traduction/LanguesEssai.h"
#include "tests/CommunProduits/Application/Traduction/SourcesTraductionsEssai.h"
#include "tests/Support/Support.h"

namespace {

class Dictionnaire : public LanguesPrefereesInjectees {
 protected:
  Dictionnaire() {
    // The "C" locale leaves the user without preferred languages, so lookups give French until a
    // test sets a list.
    Environnement(nullptr, "C");
    // TexteDrc numbers the strings from 65535 down, which gives the identifiers that Textes asks
    // for.
    Sources.Drc = {TexteDrc({{u"Unite_RS_A", u"\\x00e9t\\x00e9 drc"},
                             {u"Unite_RS_B", u"b drc"},
                             {u"CodeLangueCourante_RS_SP_IdLangue", u"12"}})};
  }
  // Resets the singleton while Sources still exists: members are destroyed after this body, and
  // some tests give the singleton the address of Sources.
  ~Dictionnaire() override { TSingletonDictionnaireTraductions::Reinitialiser(nullptr); }

  IPtr<IDictionnaireTraductions> Creer() {
    return CreerReference<IDictionnaireTraductions, TDictionnaireTraductions>(Sources);
  }
  // The texts of the three strings, by identifier.
  static std::vector<String> Textes(IDictionnaireTraductions& ADictionnaire) {
    std::vector<String> textes;
    for (int32_t id : {65535, 65534, 65533})
      textes.push_back(ADictionnaire.GetTraductionParRessource(kHandleModuleProgramme, id));
    return textes;
  }

  TSourcesTraductionsEssai Sources;
};

// The key is in lower case here and in mixed case in the DRC, yet both must reach the same entry.
// Unite_RS_B is left out on purpose, so its text has to come from the DRC.
constexpr char kFrancais[] =
    "<chaine numero=\"1\" cle=\"unite_rs_a\">été chaînes</chaine>"
    "<chaine numero=\"3\" cle=\"CodeLangueCourante_RS_SP_IdLangue\">12</chaine>";
constexpr char kAnglais[] =
    "<chaine numero=\"1\" cle=\"Unite_RS_A\">summer</chaine>"
    "<chaine numero=\"3\" cle=\"CodeLangueCourante_RS_SP_IdLangue\">1033</chaine>";

TEST_F(Dictionnaire, FrenchComesFromChainesBeforeTheDrcLiteral) {
  Sources.ChainesParLangue = {{12, kFrancais}, {9, kAnglais}};
  IPtr<IDictionnaireTraductions> d = Creer();
  EXPECT_EQ(d->GetLangues(), (TypeListeLangues{12, 9}));
  EXPECT_EQ(Sources.Chargees, (TypeListeLangues{12, 9}));
  EXPECT_EQ(Textes(*d), (std::vector<String>{u"été chaînes", u"b drc", u"12"}));
  EXPECT_TRUE(d->EstCharge());
}

TEST_F(Dictionnaire, WithoutFrenchChainesTwelveIsAppendedAndTheDrcGivesFrench) {
  Sources.ChainesParLangue = {{0x0409, kAnglais}};
  IPtr<IDictionnaireTraductions> d = Creer();
  EXPECT_EQ(d->GetLangues(), (TypeListeLangues{0x0409, 12}));
  EXPECT_EQ(d->GetLanguesEvaluees(), (TypeListeLangues{12}));
  EXPECT_EQ(Textes(*d), (std::vector<String>{u"été drc", u"b drc", u"12"}));
  DefinirLanguesPreferees({0x0409, 0x040C});
  // 0x040C is not a loaded language, so it is served by its neutral, 12.
  EXPECT_EQ(d->GetLanguesEvaluees(), (TypeListeLangues{0x0409, 12}));
  EXPECT_EQ(Textes(*d), (std::vector<String>{u"summer", u"b drc", u"1033"}))
      << "English where the entry has it, else French";
  // An unknown identifier or an unknown module gives an empty text, not an error.
  EXPECT_EQ(d->GetTraductionParRessource(kHandleModuleProgramme, 1), u"");
  EXPECT_EQ(d->GetTraductionParRessource(kHandleModuleProgramme + 1, 65535), u"");
}

TEST_F(Dictionnaire, NumberingPrefixesAllButLanguageIdentityKeysAndNeverOneLanguage) {
  Sources.Ligne = u"/bin/programme -x-NumerosClesTraduction";
  Sources.ChainesParLangue = {{12, std::string(kFrancais) + "<chaine numero=\"7\" cle=\"A\"/>"},
                              {9, kAnglais}};
  IPtr<IDictionnaireTraductions> d = Creer();
  // The first text takes its number 1 as a prefix. "b drc" has no CHAINES entry and so no number,
  // and the language identifier must stay a plain number.
  EXPECT_EQ(Textes(*d), (std::vector<String>{u"1 été chaînes", u"b drc", u"12"}));
  // An entry without text still shows its number, followed by the separating space.
  EXPECT_EQ(d->GetTraductionParCle(u"a"), u"7 ");
  Sources.ChainesParLangue = {{12, kFrancais}};
  // With French alone the option is still on the command line, but no prefix appears.
  d = Creer();
  EXPECT_EQ(Textes(*d), (std::vector<String>{u"été chaînes", u"b drc", u"12"}));
}

TEST_F(Dictionnaire, AnUnknownKeyGivesEmptyAndAddsAnEntryButNoLanguage) {
  Sources.ChainesParLangue = {{12, kFrancais}, {9, kAnglais}};
  IPtr<IDictionnaireTraductions> d = Creer();
  EXPECT_EQ(d->GetTraductionParCle(u"Inconnue_RS_X"), u"");
  // Keys are found whatever their case, and one known just from the DRC can be looked up too.
  EXPECT_EQ(d->GetTraductionParCle(u"UNITE_RS_B"), u"b drc");
  EXPECT_EQ(d->GetLangues(), (TypeListeLangues{12, 9}));
}

class AjoutPoint final : public TImplemente<TObjetInterfacable, IPersonnalisationTraductions> {
 public:
  KZ_CLASSE(AjoutPoint, TObjetInterfacable)
  AjoutPoint() : TImplemente(true) {}
  // Appending makes a repeated customisation visible: applied to its own result, it would give
  // "!!".
  void Personnaliser(String& ATexte, TypeLangue) override { ATexte += u"!"; }
};

TEST_F(Dictionnaire, CustomisingTwiceStartsFromTheLoadedText) {
  Sources.ChainesParLangue = {{12, kFrancais}, {0x0409, kAnglais}};
  IPtr<IDictionnaireTraductions> d = Creer();
  IPtr<IPersonnalisationTraductions> ajout =
      CreerReference<IPersonnalisationTraductions, AjoutPoint>();
  // 0x040C customises the texts loaded under 12, including those taken from the DRC.
  d->PersonnaliserTraductions(ajout.get(), 0x040C);
  d->PersonnaliserTraductions(ajout.get(), 0x040C);
  EXPECT_EQ(Textes(*d), (std::vector<String>{u"été chaînes!", u"b drc!", u"12!"}));
  DefinirLanguesPreferees({0x0409});
  EXPECT_EQ(Textes(*d)[0], u"summer") << "only the customised language changes";
}

TEST_F(Dictionnaire, ANameDefinedTwiceFailsTheCreationAndTheStartUpCheck) {
  Sources.ChainesParLangue = {{12, kFrancais}};
  // The name differs from Unite_RS_A just in case, which is enough to count as a duplicate.
  Sources.Drc.push_back(TexteDrc({{u"UNITE_RS_A", u"encore"}}));
  EXPECT_RAISES_MESSAGE(Creer(), Exception, u"La clé de traduction UNITE_RS_A est en doublon.");
  TSingletonDictionnaireTraductions::Reinitialiser(&Sources);
  // The singleton turns the failed creation into a null dictionary, and the start-up check then
  // raises its own error.
  EXPECT_FALSE(TSingletonDictionnaireTraductions::GetDictionnaire());
  EXPECT_RAISES_MESSAGE(
      VerifierDictionnaireAuDemarrage(), Exception,
      u"Installation incorrecte : impossible de charger le module de ressources.");
  // The duplicate is gone, yet the result stays null: the failure is remembered until the next
  // Reinitialiser.
  Sources.Drc.pop_back();
  EXPECT_FALSE(TSingletonDictionnaireTraductions::GetDictionnaire()) << "never retried";
}

TEST_F(Dictionnaire, TheSingletonIsMadeOnTheMainThreadAndServesEveryThread) {
  Sources.ChainesParLangue = {{12, kFrancais}, {0x0409, kAnglais}};
  TSingletonDictionnaireTraductions::Reinitialiser(&Sources);
  static const TChaineRessource chaine{u"Unite_RS_A", u"compilé"};
  String ouvrier;
  // This must run before any main-thread lookup: with no dictionary yet, the worker gets the
  // compiled text and does not trigger the creation.
  std::thread([&] {
    ouvrier = ChargerChaineRessource(chaine, kHandleModuleProgramme, 65535);
  }).join();
  EXPECT_EQ(ouvrier, u"compilé") << "no creation on another thread";
  EXPECT_NO_THROW(VerifierDictionnaireAuDemarrage());
  EXPECT_EQ(ChargerChaineRessource(chaine, kHandleModuleProgramme, 65535), u"été chaînes");
  EXPECT_EQ(ChargerChaineRessource(chaine, kHandleModuleProgramme, 1), u"")
      << "nothing falls back to the compiled text";

  // Lookups from two threads at once, each in its caller's languages.
  std::vector<String> anglais, francais;
  // The list set here belongs to this thread, so the other one, which sets none, keeps getting
  // French. Each thread fills its own vector, read after the joins.
  std::thread a([&] {
    DefinirLanguesPrefereesThread({0x0409});
    for (int i = 0; i < 200; ++i)
      anglais.push_back(ChargerChaineRessource(chaine, kHandleModuleProgramme, 65535));
  });
  std::thread f([&] {
    for (int i = 0; i < 200; ++i)
      francais.push_back(ChargerChaineRessource(chaine, kHandleModuleProgramme, 65535));
  });
  a.join();
  f.join();
  EXPECT_EQ(anglais, std::vector<String>(200, u"summer"));
  EXPECT_EQ(francais, std::vector<String>(200, u"été chaînes"));
}

TEST(HooksTraduction, AModuleNameInAnotherCaseHasNoResourceModule) {
  // The path is compared with its case, so the upper-case form finds no module and gives 0.
  EXPECT_EQ(ChercherModuleDeRessources(MajusculesInvariantes(CheminExecutable())), 0u);
  EXPECT_FALSE(LireComposantRessource(u"TForme", kHandleModuleProgramme, nullptr));
}

}  // namespace
