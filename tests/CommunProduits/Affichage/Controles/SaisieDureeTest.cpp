/*
 * Types durations into the edit laid over a panel and checks the value returned, the first text
 * shown and the messages raised. SaisirDureeDynamique returns only once the edit has ended, so the
 * key strokes are queued as steps before the call and run inside it. Messages are recorded rather
 * than shown, and they add up over the edits of one test. The last test compares the field with
 * TSaisieHoraire::ValiderSaisie, the reader of the same texts.
 */
#include "CommunProduits/Affichage/Controles/SaisieDuree.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

using enum TypeOptionSaisieDuree;

// A panel edit on a form; each edit typed in steps, Escape ending it when a refused text left it
// running.
class SaisieDureeTest : public TEtapesModalesEssai {
 protected:
  SaisieDureeTest() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 400, 300);
    FFiche->Show();
    FPanneau = CreerComposant<TKzPanelEdit>(FFiche);
    FPanneau->SetParent(FFiche);
    FPanneau->SetBounds(10, 10, 150, 20);
  }

  // Valid only while an edit is running: the result of the cast is dereferenced unchecked. Hence
  // the calls from inside the steps, and the EstEnSaisie test before the Escape.
  static TCustomEdit& Champ() {
    return *dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
  }
  // ATexte typed over the first text (kept when null) and Enter; Escape when still running.
  bool Saisir(const char* ATexte, double& ADuree, double AMin, double AMax,
              TypeOptionsSaisieDuree AOptions, double ASequence = 0) {
    // This step runs later, inside SaisirDureeDynamique. The first text must be read before
    // anything is typed over it.
    Plus([this, ATexte] {
      FPremierTexte = EnUtf8(Champ().GetText());
      if (ATexte) {
        Champ().SelectAll();
        // Typing an empty text would send no key and leave the selected text in place, so Delete
        // empties the field instead.
        if (*ATexte)
          Taper(Champ(), QString::fromUtf8(ATexte));
        else
          EnvoyerTouche(Champ(), Qt::Key_Delete);
      }
      EnvoyerTouche(Champ(), Qt::Key_Return);
    });
    // A refused text leaves the edit open after Enter; without this second step
    // SaisirDureeDynamique would never return.
    Plus([] {
      if (TSingletonGestionSaisies::EstEnSaisie()) EnvoyerTouche(Champ(), Qt::Key_Escape);
    });
    TypeToucheDeValidation touche = tvAucune;
    const bool resultat = SaisirDureeDynamique(FPanneau, FPanneau->RectEdition(0), AMin, AMax,
                                               ASequence, touche, ADuree, AOptions);
    // The Escape step, when the edit ended before it, runs here and does nothing.
    Application()->ProcessMessages();
    // A step left over would run in the next edit and type into the wrong field.
    EXPECT_TRUE(EtapesFinies());
    return resultat;
  }

  TForm* FFiche = nullptr;
  TKzPanelEdit* FPanneau = nullptr;
  TEnregistrementMessagesEssai FMessages;
  std::string FPremierTexte;
};

// Durations are counted in days, so one hour is 1/24.
constexpr double kHeure = 1.0 / 24;

TEST_F(SaisieDureeTest, UneDureeInchangeeRevientTelleQuelle) {
  // 0.0625 day is 1.5 hours, shown as 1h30. It is also 1/16, exact in binary, so the strict
  // equality below is fair.
  double duree = 0.0625;
  EXPECT_TRUE(Saisir(nullptr, duree, 0, 1, {}));
  EXPECT_EQ(FPremierTexte, "1h30");
  EXPECT_EQ(duree, 0.0625);
  EXPECT_TRUE(FMessages.Messages().empty());
}

TEST_F(SaisieDureeTest, LeMaximumEstExcluEtLesBornesSontDites) {
  // 2h00 is the maximum itself and is refused just like 3h00. A refused edit ended by Escape gives
  // 0, not the duration it started from.
  for (const char* texte : {"2h00", "3h00"}) {
    double duree = kHeure;
    EXPECT_FALSE(Saisir(texte, duree, kHeure, 2 * kHeure, {})) << texte;
    EXPECT_EQ(duree, 0.0);
  }
  EXPECT_EQ(FMessages.Messages(),
            (std::vector<std::string>{"|La durée doit être comprise entre 1h00 et 2h00.",
                                      "|La durée doit être comprise entre 1h00 et 2h00."}));
  // The minimum, unlike the maximum, is accepted. The comparison is a near one because 1/24 has no
  // exact binary form.
  double duree = 1.5 * kHeure;
  EXPECT_TRUE(Saisir("1h00", duree, kHeure, 2 * kHeure, {}));
  EXPECT_NEAR(duree, kHeure, 1e-9);
}

TEST_F(SaisieDureeTest, VingtQuatreHeuresRefuseesPourUneHeure) {
  double heure = 0.5;
  // 24h00 is 1 day, the excluded maximum. With SD_TraitementHeure the start value 0.5 reads 12h00
  // and the message speaks of an hour, not of a duration.
  EXPECT_FALSE(Saisir("24h00", heure, 0, 1, {SD_TraitementHeure}));
  EXPECT_EQ(FPremierTexte, "12h00");
  ASSERT_EQ(FMessages.Messages().size(), 1u);
  // rfind from position 0 can only match at the very start, which makes it a prefix test; the
  // bounds that follow are left unchecked.
  EXPECT_EQ(FMessages.Messages()[0].rfind("|L'heure doit être comprise entre ", 0), 0u);
}

TEST_F(SaisieDureeTest, LeVideSelonLesOptions) {
  double duree = kHeure;
  // Without an option an empty text is a format error, not a zero duration.
  EXPECT_FALSE(Saisir("", duree, 0, 1, {}));
  EXPECT_EQ(FMessages.Messages(),
            std::vector<std::string>{"|La valeur saisie n'a pas le format attendu"});
  duree = kHeure;
  EXPECT_TRUE(Saisir("", duree, 0, 1, {SD_AutoriserValeurVide}));
  EXPECT_EQ(duree, 0.0);
  // The undefined duration shows as an empty text, and Enter on it gives the undefined duration
  // back.
  duree = DureeIndefinieSaisie();
  EXPECT_TRUE(Saisir(nullptr, duree, 0, 1, {SD_AutoriserValeurIndefinie}));
  EXPECT_EQ(FPremierTexte, "");
  // A NaN never equals itself, so EXPECT_EQ on the doubles would fail. Comparing the bits also
  // pins down which NaN is returned.
  EXPECT_EQ(std::bit_cast<uint64_t>(duree), UINT64_C(0xFFF8000000000000));
  // Still the one message of the first edit: the two accepted ones added none.
  EXPECT_EQ(FMessages.Messages().size(), 1u);
}

TEST_F(SaisieDureeTest, EchapDonneZeroOuLIndefini) {
  // Saisir is not used here because it presses Enter first; this edit must see Escape alone.
  Plus([] { EnvoyerTouche(Champ(), Qt::Key_Escape); });
  double duree = kHeure;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_FALSE(
      SaisirDureeDynamique(FPanneau, FPanneau->RectEdition(0), 0, 1, 0, touche, duree, {}));
  EXPECT_EQ(duree, 0.0);
  Plus([] { EnvoyerTouche(Champ(), Qt::Key_Escape); });
  EXPECT_FALSE(SaisirDureeDynamique(FPanneau, FPanneau->RectEdition(0), 0, 1, 0, touche, duree,
                                    {SD_AutoriserValeurIndefinie}));
  EXPECT_TRUE(std::isnan(duree));
}

TEST_F(SaisieDureeTest, UneBorneAuDelaDeVingtMilleJoursEstRamenee) {
  double duree = 0;
  // 600000 hours are 25000 days, below the 30000 asked for, yet they are refused: the bound is
  // brought down to 20000 days, which the message gives as 20000 * 24 = 480000h00.
  EXPECT_FALSE(Saisir("600000h00", duree, 0, 30000, {}));
  EXPECT_EQ(FMessages.Messages(),
            std::vector<std::string>{"|La durée doit être comprise entre 0h00 et 480000h00."});
}

// The field takes what the reader takes, in each option.
TEST_F(SaisieDureeTest, AccepteEtRefuseCommeLeLecteur) {
  const TypeOptionsSaisieDuree options[] = {{},
                                            {SD_EnCentieme},
                                            {SD_TraitementHeure},
                                            {SD_AutoriserValeurVide},
                                            {SD_AutoriserValeurIndefinie},
                                            {SD_EnSequence}};
  for (const TypeOptionsSaisieDuree option : options)
    for (const char* texte : {"1h30", "1,5", "abc", "3", "930", "-2"}) {
      // The reader gets the same bounds and the same quarter-hour sequence as the field, so its
      // verdict and its value are the expected ones for each pair of option and text. No expected
      // result is written by hand.
      double attendue = 0;
      const bool accepte =
          TSaisieHoraire::ValiderSaisie(DepuisUtf8(texte), option, 0, 1, kHeure / 4, attendue) ==
          TSaisieHoraire::esAucune;
      double duree = 0;
      EXPECT_EQ(Saisir(texte, duree, 0, 1, option, kHeure / 4), accepte) << texte;
      if (accepte) EXPECT_EQ(duree, attendue) << texte;
    }
}

}  // namespace
