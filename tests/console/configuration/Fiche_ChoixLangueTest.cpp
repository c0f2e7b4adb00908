#include "console/configuration/Fiche_ChoixLangue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/ParametresFrancais.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/coquille/MessagesRepondusEssai.h"

namespace {

// A program of its own folder under the test root, with its ".lng" offering French and English
// (French by default, unless ALangueParDefaut says another), read as the next start would read
// it; the language choice's source is that program's languages, French and English loaded.
class ProgrammeChoixLangue {
 public:
  explicit ProgrammeChoixLangue(const char* ALangueParDefaut = "1036") {
    static int numero = 0;
    FDossier = RacineTests() / ("choix-langue-" + std::to_string(++numero));
    std::filesystem::create_directories(FDossier);
    std::ofstream(FDossier / "Console.lng")
        << "[Module_Console]\nFichier=Console.ressources\nLangues=1036,1033\nLangueParDefaut="
        << ALangueParDefaut << "\n";
    std::ofstream(FDossier / "Console.ressources");
  }

  String Programme() const { return DepuisUtf8((FDossier / "Console").string()); }
  TEmplacementProgramme Emplacement() const {
    return {DepuisUtf8(FDossier.string()), Programme(), {2026, 2, 6}};
  }
  // The languages of the program as it starts now.
  TypeLanguesProgramme Langues() const {
    TChangementDeLangue changement(Emplacement());
    changement.ConstruireDefinitionsLangues({12, 9});
    return {changement.DefinitionsLangues(), Programme()};
  }
  TypeLangue LangueAuDemarrage() const {
    return TChangementDeLangue(Emplacement()).LangueDemarrage();
  }

 private:
  std::filesystem::path FDossier;
};

class ChoixLangue : public TFichesConsoleEssai {
 protected:
  ChoixLangue() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IInformationApplication::IID,
        CreerReference<IInformationApplication, TInformationApplication>(
            u"AdminVevezoQov", TypeProduitMorvane::PKW_QOV,
            TypeGenreApplicationVesk::GAI_AdminVevezo, TypeVersion{2026, 2, 6},
            TypePlateforme::win64, TypePaysDistribution::FRANCE, kSourceEnvironnementAucune));
  }
  ~ChoixLangue() override {
    // Reading a program's start-up language makes it the process's preferred one.
    DefinirLanguesPreferees({});
    DefinirSourceLanguesProgramme(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }

  // What a step saw of the form.
  struct TVu {
    String Selection;
    bool ValiderActif = false;
    bool OuverteApresValider = false;
  };

  // The form opened over AProgramme's languages; a step reads it, picks AChoix (none: keeps the
  // selection) and presses "Valider", then "Annuler" when the form is still open.
  TVu Choisir(const ProgrammeChoixLangue& AProgramme, std::optional<String> AChoix) {
    const TypeLanguesProgramme langues = AProgramme.Langues();
    DefinirSourceLanguesProgramme([langues] { return langues; });
    TVu vu;
    Plus([] {});
    Plus([&] {
      auto* fiche = FicheOuverte<TFicheChoixLangue>();
      ASSERT_NE(fiche, nullptr);
      vu.Selection = fiche->CBLangues->GetText();
      vu.ValiderActif = fiche->BtnValider->GetEnabled();
      if (AChoix) {
        fiche->CBLangues->SetItemIndex(fiche->CBLangues->GetItems()->IndexOf(*AChoix));
        fiche->CBLanguesChange(fiche->CBLangues);
      }
      fiche->BtnValider->Click();
      vu.OuverteApresValider = fiche->ModalResult == mrNone;
      if (vu.OuverteApresValider) fiche->BtnAnnuler->Click();
    });
    TFicheChoixLangue::Afficher();
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(FicheOuverte<TFicheChoixLangue>(), nullptr);
    return vu;
  }

  // No language of the user's own beside the program's.
  TParametresRegionauxInjectes FParametres{TParametresRegionaux::Invariants()};
  TEnregistrementMessagesRepondus FMessages;
};

}  // namespace

TEST_F(ChoixLangue, TheChoiceIsTheProgramsLanguageAtItsNextStartEachProgramItsOwn) {
  const ProgrammeChoixLangue premier;
  const ProgrammeChoixLangue second;
  ASSERT_EQ(premier.Langues().Definitions.size(), 2u);

  TVu vu = Choisir(premier, u"English");
  EXPECT_EQ(vu.Selection, u"Français") << "the active language preselected";
  EXPECT_TRUE(vu.ValiderActif);
  EXPECT_FALSE(vu.OuverteApresValider);
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{"!La langue \"English\" sera prise en compte au prochain "
                                     "démarrage de l'application."});
  EXPECT_EQ(premier.LangueAuDemarrage(), 1033);
  EXPECT_EQ(second.LangueAuDemarrage(), 1036) << "another program's language is its own";

  // The active language chosen again is still stored and confirmed.
  FMessages.Service->Messages.clear();
  vu = Choisir(second, std::nullopt);
  EXPECT_EQ(vu.Selection, u"Français");
  EXPECT_EQ(FMessages.Service->Messages.size(), 1u);
  TypeLangue stockee = 0;
  EXPECT_TRUE(LireLangueDemarrage(false, second.Programme(), stockee));
  EXPECT_EQ(stockee, 1036);
  EXPECT_EQ(premier.LangueAuDemarrage(), 1033);

  vu = Choisir(premier, std::nullopt);
  EXPECT_EQ(vu.Selection, u"English") << "the language the program now starts in";
}

TEST_F(ChoixLangue, WithoutAnActiveLanguageValiderWaitsForAChoice) {
  // German is no language of the module: nothing is active.
  const ProgrammeChoixLangue programme("1031");
  TVu vu = Choisir(programme, std::nullopt);
  EXPECT_TRUE(vu.Selection.empty());
  EXPECT_FALSE(vu.ValiderActif);
  EXPECT_TRUE(vu.OuverteApresValider) << "Valider without a language keeps the form open";
  EXPECT_TRUE(FMessages.Service->Messages.empty());
  TypeLangue stockee = 0;
  EXPECT_FALSE(LireLangueDemarrage(false, programme.Programme(), stockee));

  vu = Choisir(programme, u"English");
  EXPECT_FALSE(vu.OuverteApresValider);
  EXPECT_EQ(programme.LangueAuDemarrage(), 1033);
}

TEST_F(ChoixLangue, GrabbedAt96And144Dpi) {
  const ProgrammeChoixLangue programme;
  for (const int32_t dpi : {96, 144}) {
    auto* fiche = CreerComposant<TFicheChoixLangue>(nullptr, programme.Langues());
    EXPECT_EQ(fiche->LabelExplication->GetCaption(),
              u"Choisissez la langue dans laquelle vous souhaitez exécuter AdminVevezoQov");
    EXPECT_EQ(fiche->GetCaption(), u"Choix de la langue de l'application");
    Capturer(*fiche, "choix-langue", dpi);
    EXPECT_GE(fiche->GetClientHeight(),
              fiche->PanelFermer->GetTop() + fiche->PanelFermer->GetHeight())
        << "the buttons inside the form";
    fiche->Hide();
    Detruire(fiche);
  }
}
