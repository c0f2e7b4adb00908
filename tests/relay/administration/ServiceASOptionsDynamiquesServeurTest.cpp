/*
 * Tests reading and writing running options as one XML flux. The service owns two wrappers, each
 * bound by reference to an integer of the fixture, so applying a flux shows up directly in FA and
 * FB. SetFluxXML also takes two lists of names that decide whether a wrapper's options file is
 * saved or deleted. The fixture removes those files before and after each test, because they lie
 * on disk outside the objects under test.
 */
#include "relay/administration/ServiceASOptionsDynamiquesServeur.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/administration/SessionAdministrationEssai.h"

namespace {

namespace fs = std::filesystem;

// One integer option, bound to a variable of the test.
class TOptionsWrapperEntier final : public TOptionsWrapper {
 public:
  // Keeps a reference to the variable, which must therefore outlive the wrapper.
  TOptionsWrapperEntier(StringView ANom, int32_t& AValeur) : FValeur(AValeur) { FNom = ANom; }
  void DeclarerOptions(bool ARedeclaration) override {
    DeclarerInteger(u"Valeur", FValeur, 7, u"une valeur", ARedeclaration);
  }

 private:
  int32_t& FValeur;
};

class ServiceASOptionsDynamiquesServeur : public TSessionAdministrationEssai {
 protected:
  // The session is open from the start, so a test about missing rights has to close it first.
  ServiceASOptionsDynamiquesServeur() {
    OuvrirSession(kDroitsSuperAdministrateur);
    SupprimerFichiers();
  }
  ~ServiceASOptionsDynamiquesServeur() override { SupprimerFichiers(); }

  static TypeWrappersOptions Wrappers(int32_t& A, int32_t& B) {
    TypeWrappersOptions wrappers;
    wrappers.push_back(std::make_unique<TOptionsWrapperEntier>(u"Options A", A));
    wrappers.push_back(std::make_unique<TOptionsWrapperEntier>(u"Options B", B));
    return wrappers;
  }
  // Asks a throwaway wrapper for its file name, so the tests follow the naming rule of
  // TOptionsWrapper instead of repeating it.
  static fs::path Fichier(StringView ANom) {
    int32_t valeur = 0;
    return EnUtf8(TOptionsWrapperEntier(ANom, valeur).NomFichier());
  }
  static void SupprimerFichiers() {
    fs::remove(Fichier(u"Options A"));
    fs::remove(Fichier(u"Options B"));
  }
  // The flux of one wrapper named ANom whose option is AValeur.
  static String Flux(const char* ANom, int32_t AValeur) {
    // The wrapper is bound to the parameter itself, which is enough because the text is produced
    // before the function returns.
    TOptionsWrapperEntier wrapper(DepuisUtf8(ANom), AValeur);
    TOptionsWrapper* wrappers[] = {&wrapper};
    return OptionsDynamiquesEnXml(wrappers, true);
  }

  // FA and FB precede FService because its wrappers bind to them during construction.
  int32_t FA = 1;
  int32_t FB = 2;
  const IPtr<TServiceASOptionsDynamiquesServeur> FService =
      CreerServiceInvocable<TServiceASOptionsDynamiquesServeur>(FListe, FAccesseur,
                                                                Wrappers(FA, FB));
};

}  // namespace

TEST_F(ServiceASOptionsDynamiquesServeur, BothMethodsNeedThePermissionToAdministerTheApplication) {
  const std::vector<std::pair<const char*, std::function<void()>>> appels = {
      {"GetFluxXML", [&] { FService->GetFluxXML(); }},
      {"SetFluxXML", [&] { FService->SetFluxXML(Flux("Options A", 9), {}, {}); }},
  };
  FermerSession();
  AttendreRefus(appels);
  OuvrirSession(kDroitPeutConfigurerCommunication);
  AttendreRefus(appels);
  // The refused flux carried 9, so the unchanged 1 shows that the right is checked before any
  // option is applied.
  EXPECT_EQ(FA, 1);
}

TEST_F(ServiceASOptionsDynamiquesServeur, TheFluxHoldsEachWrapperInOrderAndRoundTrips) {
  const String flux = FService->GetFluxXML();
  const std::string utf8 = EnUtf8(flux);
  // The span merely views the bytes, so they are kept in a named string that outlives the parsing.
  const IDocumentXml document =
      TDocumentXml::Charger(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Racine().Nom(), u"root");
  const std::vector<TNoeudXml> fils = document->Racine().Fils();
  ASSERT_EQ(fils.size(), 2u);
  EXPECT_EQ(fils[0].Nom(), u"optionsdyn");
  EXPECT_EQ(fils[0].Attribut(u"nom"), u"Options A");
  EXPECT_EQ(fils[1].Attribut(u"nom"), u"Options B");

  // Moves both variables away from the captured values; applying the flux must bring 40 and 50
  // back to 1 and 2.
  FA = 40;
  FB = 50;
  FService->SetFluxXML(flux, {}, {});
  EXPECT_EQ(FA, 1);
  EXPECT_EQ(FB, 2);
  EXPECT_EQ(FService->GetFluxXML(), flux);
}

// Each flux sets the option to 9. A matching wrapper takes the value whatever the lists say; the
// lists affect just the file. When a name stands in both, saving wins over deleting. Names are
// compared with their case, so "options a" finds no wrapper: FA stays at 1 and no file appears.
TEST_F(ServiceASOptionsDynamiquesServeur, TheListsDecideWhatIsSavedOrDeleted) {
  const struct {
    const char* Cas;
    const char* Nom;
    std::vector<String> ASauvegarder;
    std::vector<String> ASupprimer;
    bool FichierPresentAvant;
    int32_t ValeurAttendue;
    bool FichierAttendu;
  } cas[] = {
      {"in neither list: running options only", "Options A", {}, {}, false, 9, false},
      {"in both lists: saved", "Options A", {u"Options A"}, {u"Options A"}, false, 9, true},
      {"to delete", "Options A", {}, {u"Options A"}, true, 9, false},
      {"another letter case: no wrapper", "options a", {u"options a"}, {}, false, 1, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // The fixture is built once for the whole loop, so the value and the files are reset before
    // each row.
    FA = 1;
    SupprimerFichiers();
    if (c.FichierPresentAvant) {
      // Gives the deletion case a file to remove. The test looks at its existence, not its
      // content.
      fs::create_directories(Fichier(u"Options A").parent_path());
      std::ofstream(Fichier(u"Options A")) << "<Options/>";
    }
    FService->SetFluxXML(Flux(c.Nom, 9), c.ASauvegarder, c.ASupprimer);
    EXPECT_EQ(FA, c.ValeurAttendue);
    EXPECT_EQ(fs::exists(Fichier(u"Options A")), c.FichierAttendu);
    // The flux names no "Options B", so that wrapper keeps its value and gets no file.
    EXPECT_FALSE(fs::exists(Fichier(u"Options B")));
    EXPECT_EQ(FB, 2);
  }
}

TEST_F(ServiceASOptionsDynamiquesServeur, AFluxThatDoesNotParseChangesNothing) {
  // The unclosed element names a real wrapper, so its refusal shows that nothing is applied from a
  // partly readable document.
  for (const char16_t* flux : {u"", u"<root><optionsdyn nom=\"Options A\">", u"pas du XML"}) {
    try {
      FService->SetFluxXML(flux, {u"Options A"}, {});
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"XML mal formé");
    }
  }
  EXPECT_EQ(FA, 1);
  // The call asked for "Options A" to be saved; the absent file shows that parsing fails before
  // the save list is acted on.
  EXPECT_FALSE(fs::exists(Fichier(u"Options A")));
}
