/*
 * Checks how the program picks its language module and its start language, and how it attaches the
 * module. Each test writes a Programme.lng and module files into its own folder, sets the command
 * line and builds a TChangementDeLangue, which reads the settings in its constructor. A new object
 * is therefore built after each change of file or switch. Loading attaches the module to the
 * program's module list, from which the form reader then takes its data.
 */
#include "CommunProduits/Application/Traduction/ChangementDeLangue.h"

#include <gtest/gtest.h>

#include "CommunProduits/Application/Traduction/HooksTraduction.h"
#include "tests/CommunProduits/Application/Traduction/ProgrammeEssai.h"
#include "tests/Support/Support.h"

namespace {

class ChangementDeLangue : public ProgrammeLangues {};

TEST_F(ChangementDeLangue, TheFirstModuleSectionWithAnExistingFileOrAnyWithAnUpdatePath) {
  EcrireModule("present.ressources", {});
  // The first section names a missing file. Just Module_C lists languages, so expecting 12 below
  // shows that its section is read, with the spaces around key and value and the CR ignored; the
  // file name alone would not tell it from module_B.
  const std::string sections =
      "[Module_A]\nFichier=absent.ressources\n[module_B]\nFichier=present.ressources\n"
      "[Module_C]\r\n fichier = present.ressources \r\nLangues=12\n";
  Ecrire("Programme.lng", "\xEF\xBB\xBF; comment\n" + sections);
  EXPECT_EQ(TChangementDeLangue(Emplacement()).NomFichierDll(),
            DepuisUtf8((FDossier / "present.ressources").string()));
  EXPECT_EQ(TChangementDeLangue(Emplacement()).LanguesLng(), (TypeListeLangues{12}));

  // With an update path the first section is taken although its file does not exist.
  Ecrire("Programme.lng", "[Configuration]\nCheminMiseAJour=https://exemple/\n" + sections);
  const TChangementDeLangue avecMiseAJour(Emplacement());
  EXPECT_EQ(avecMiseAJour.NomFichierDll(), DepuisUtf8((FDossier / "absent.ressources").string()));
  EXPECT_EQ(avecMiseAJour.CheminMiseAJour(), u"https://exemple/");
  // This switch empties the update path even though the file still defines one.
  Arguments({u"-MettreAJourDll", u"faux"});
  EXPECT_TRUE(TChangementDeLangue(Emplacement()).CheminMiseAJour().empty());
}

TEST_F(ChangementDeLangue, NoUsableSectionOrABadNumberRaises) {
  // No Programme.lng has been written yet, so this covers the missing file. The next case has a
  // section whose module does not exist.
  EXPECT_RAISES_MESSAGE(TChangementDeLangue{Emplacement()}, Exception,
                        u"Module de ressource introuvable");
  Ecrire("Programme.lng", "[Module_A]\nFichier=absent.ressources\n");
  EXPECT_RAISES_MESSAGE(TChangementDeLangue{Emplacement()}, Exception,
                        u"Module de ressource introuvable");
  EcrireModule("m.ressources", {});
  // One bad item makes the whole list fail; 12 is not kept on its own.
  Ecrire("Programme.lng", "[Module_A]\nFichier=m.ressources\nLangues=12,x\n");
  EXPECT_THROW(TChangementDeLangue{Emplacement()}, EConvertError);
  Ecrire("Programme.lng", "[Module_A]\nFichier=m.ressources\nLangueParDefaut=douze\n");
  EXPECT_THROW(TChangementDeLangue{Emplacement()}, EConvertError);
  // A file over 1 MiB reads as missing.
  Ecrire("Programme.lng", "[Module_A]\nFichier=m.ressources\n;" + std::string(1 << 20, 'x'));
  EXPECT_RAISES_MESSAGE(TChangementDeLangue{Emplacement()}, Exception,
                        u"Module de ressource introuvable");
}

// All four sources are set to different values and then removed from the strongest down: 1033 from
// the switch, 1031 for the user, 1040 for the machine, 3082 from the file. Each answer thus
// identifies its source.
TEST_F(ChangementDeLangue, TheSwitchWinsOverTheUserTheMachineAndTheFile) {
  EcrireModule("m.ressources", {});
  Ecrire("Programme.lng", "[Module_A]\nFichier=m.ressources\nLangueParDefaut=3082\n");
  EnregistrerLangueDemarrage(false, Programme(), 1031);
  EnregistrerLangueDemarrage(true, Programme(), 1040);
  Arguments({u"-Locale", u"1033"});
  EXPECT_EQ(TChangementDeLangue(Emplacement()).LangueDemarrage(), 1033);
  // 1033 is 0x0409. Its low ten bits, 0x0009, are the neutral language, which comes second as the
  // fallback.
  EXPECT_EQ(GetLanguesPreferees().front(), 0x0409);
  EXPECT_EQ(GetLanguesPreferees()[1], 0x0009);
  Arguments({});
  EXPECT_EQ(TChangementDeLangue(Emplacement()).LangueDemarrage(), 1031);
  SupprimerLangueDemarrage(false, Programme());
  EXPECT_EQ(TChangementDeLangue(Emplacement()).LangueDemarrage(), 1040);
  SupprimerLangueDemarrage(true, Programme());
  EXPECT_EQ(TChangementDeLangue(Emplacement()).LangueDemarrage(), 3082);
  // Removing the last value also removes the key, so opening it must fail.
  EXPECT_EQ(TMagasinCles::OuvrirCle(TypeRucheCles::HKCU, u"Software\\Morvane\\Locales"),
            CodesErreur::FichierIntrouvable);
}

TEST_F(ChangementDeLangue, TheModuleVersionMustMatchTheProgramsUnlessItIsOne) {
  struct Cas {
    TypeVersionModule Module;
    bool Faux;
    bool Charge;
  };
  const Cas cas[] = {{{1, 0, 0, 0}, false, true},
                     {{2026, 2, 6, 9}, false, true},
                     {{2026, 2, 5, 0}, false, false},
                     {{2026, 2, 5, 0}, true, true},
                     {{1, 0, 0, 1}, false, false}};
  Ecrire("Programme.lng", "[Module_A]\nFichier=m.ressources\n");
  for (const Cas& c : cas) {
    TContenuModuleLangue contenu;
    contenu.Version = c.Module;
    EcrireModule("m.ressources", contenu);
    Arguments(c.Faux ? std::vector<String>{u"-MettreAJourDll", u"faux"} : std::vector<String>{});
    TChangementDeLangue changement(Emplacement({2026, 2, 6, 0}));
    EXPECT_EQ(changement.ChargerModuleDeRessources(), c.Charge) << c.Module[2] << c.Faux;
    const THandleModule handle = ListeModules().front().HandleRessources;
    EXPECT_EQ(ModuleLangue(handle) != nullptr, c.Charge);
    // Detaches the module so that the next case does not find this one still attached.
    DetacherModules();
  }
  // Content that is not a complete module gives false, not an exception.
  Ecrire("m.ressources", "MORVLNG1 cut");
  EXPECT_FALSE(TChangementDeLangue(Emplacement()).ChargerModuleDeRessources());
}

TEST_F(ChangementDeLangue, DefinitionsNameEachLanguageInItselfWithTheRegionWhenNeeded) {
  EcrireModule("m.ressources", {});
  Ecrire("Programme.lng", "[Module_A]\nFichier=m.ressources\nLangues=1036,1033,2060,1031\n");
  TChangementDeLangue changement(Emplacement());
  // The file's languages are filtered by this list. 12 is a neutral language and lets through 1036
  // and 2060, whose low ten bits are 12; 1033 matches directly, and 1031 matches nothing. Both
  // French entries need their region in the name, English does not. The result follows the
  // descriptions, not the order in the file.
  changement.ConstruireDefinitionsLangues({12, 1033});
  ASSERT_EQ(changement.DefinitionsLangues().size(), 3u);
  std::vector<String> descriptions;
  for (const TypeDefinitionLangue& d : changement.DefinitionsLangues())
    descriptions.push_back(d.Description);
  EXPECT_EQ(descriptions,
            (std::vector<String>{u"English", u"Français (Belgique)", u"Français (France)"}));
  EXPECT_TRUE(changement.DefinitionsLangues()[0].SeuleLangueDeCetteLangueNeutre);
  EXPECT_EQ(changement.DefinitionsLangues()[2].IdLangueNeutre, 12);
}

TEST_F(ChangementDeLangue, PurgingRemovesValuesOfDeletedProgramsThenTheEmptyKey) {
  // An empty file is enough, since the purge depends on the program's existence. The "-efface"
  // path is not created, so its value must go at the first purge.
  Ecrire("Programme", "");
  EnregistrerLangueDemarrage(false, Programme(), 1036);
  EnregistrerLangueDemarrage(false, Programme() + u"-efface", 1033);
  PurgerLanguesDemarrage(false);
  TypeLangue langue = 0;
  EXPECT_TRUE(LireLangueDemarrage(false, Programme(), langue));
  EXPECT_FALSE(LireLangueDemarrage(false, Programme() + u"-efface", langue));
  std::filesystem::remove(FDossier / "Programme");
  PurgerLanguesDemarrage(false);
  EXPECT_EQ(TMagasinCles::OuvrirCle(TypeRucheCles::HKCU, u"Software\\Morvane\\Locales"),
            CodesErreur::FichierIntrouvable);
}

// The reader receives the component as an untyped pointer, so callers must pass the address of a
// std::string.
void LireTexte(std::span<const uint8_t> AOctets, void* AComposant) {
  *static_cast<std::string*>(AComposant) = std::string(AOctets.begin(), AOctets.end());
}

TEST_F(ChangementDeLangue, FormsAreReadFromTheAttachedModuleThroughTheGuiReader) {
  TContenuModuleLangue contenu;
  contenu.Donnees = {{u"TFormeChoixLangue", {'o', 'k'}}};
  EcrireModule("m.ressources", contenu);
  Ecrire("Programme.lng", "[Module_A]\nFichier=m.ressources\n");
  ASSERT_TRUE(TChangementDeLangue(Emplacement()).ChargerModuleDeRessources());
  // The initial value shows that a refused read leaves the component untouched, whether the reader
  // or the form is missing.
  std::string composant = "intact";
  EXPECT_FALSE(LireComposantRessource(u"TFormeChoixLangue", 0, &composant)) << "no reader";
  DefinirLecteurComposant(&LireTexte);
  EXPECT_FALSE(LireComposantRessource(u"TAutreForme", 0, &composant));
  EXPECT_EQ(composant, "intact");
  EXPECT_TRUE(LireComposantRessource(u"TFormeChoixLangue", 12345, &composant));
  EXPECT_EQ(composant, "ok");
  // The reader is registered outside the fixture. Left in place, it would make the "no reader"
  // check above fail on a repeated run.
  DefinirLecteurComposant(nullptr);
}

}  // namespace
