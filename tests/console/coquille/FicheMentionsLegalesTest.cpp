#include "console/coquille/FicheMentionsLegales.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "tests/Support/BureauEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

class FicheMentionsLegales : public TFichesConsoleEssai {
 protected:
  // The form is created without an owner, so nothing else frees it: the caller must pass it to
  // Detruire.
  TFicheMentionsLegales* Fiche(uint8_t AGroupes, StringView ANom) {
    auto* fiche = CreerComposant<TFicheMentionsLegales>(nullptr);
    fiche->Preparer(AGroupes, ANom);
    return fiche;
  }
};

// Both signs are needed: a label with a handler but no hand cursor, or the reverse, does not count
// as a link.
bool EstLien(const TKzLabel& ALabel) {
  return static_cast<bool>(ALabel.OnClick) && ALabel.Cursor == crHandPoint;
}

}  // namespace

TEST_F(FicheMentionsLegales, EachGroupShowsItsRowsInTableOrder) {
  const struct {
    // A bit mask matched against the mask of each table row. The three single groups give 11 + 19
    // + 20 = 50 rows while all groups together give 30, because a row may belong to several
    // groups; the memory manager's row closes all three lists.
    uint8_t Groupes;
    size_t Lignes;
    const char16_t* Premiere;
    const char16_t* Derniere;
  } cas[] = {
      {kGroupeCredits1, 11, u"ICU", u"Gestionnaire de mémoire de l'environnement d'exécution"},
      {kGroupeCredits2, 19, u"Chromium Embedded Framework",
       u"Gestionnaire de mémoire de l'environnement d'exécution"},
      {kGroupeCredits4, 20, u"TinyMCE", u"Gestionnaire de mémoire de l'environnement d'exécution"},
      {kTousGroupesCredits, 30, u"Chromium Embedded Framework",
       u"Gestionnaire de mémoire de l'environnement d'exécution"},
      {0, 0, nullptr, nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Groupes);
    TFicheMentionsLegales* fiche = Fiche(c.Groupes, u"");
    const auto& credits = fiche->GetCredits();
    ASSERT_EQ(credits.size(), c.Lignes);
    std::cout << "Groupes {" << int{c.Groupes} << "} : " << credits.size() << " lignes\n";
    // First table row not matched yet. Matches at rows 0 and 3 move it to 1, then to 4.
    size_t precedente = 0;
    for (size_t i = 0; i < credits.size(); ++i) {
      const TypeCredit& credit = credits[i];
      std::cout << "  " << EnUtf8(credit.StrLabel) << " " << EnUtf8(credit.StrInfo) << " "
                << EnUtf8(credit.StrLabelLien) << "\n";
      // The table row it came from: later than the previous one, in the groups asked.
      size_t rang = precedente;
      while (rang < TableCredits().size() && TableCredits()[rang].Nom != credit.StrLabel) ++rang;
      // A name that stands only before the last match is not found again: the search runs to the
      // end of the table and fails here, before the table is indexed with rang.
      ASSERT_LT(rang, TableCredits().size()) << "out of order: " << EnUtf8(credit.StrLabel);
      EXPECT_NE(TableCredits()[rang].Groupes & c.Groupes, 0);
      // Both labels of a row carry its index among the rows shown, which differs from its index in
      // the table as soon as a group is left out.
      EXPECT_EQ(credit.FLabel->Tag, static_cast<intptr_t>(i));
      EXPECT_EQ(credit.FLabelInfo->Tag, static_cast<intptr_t>(i));
      precedente = rang + 1;
    }
    // The mask 0 gives an empty list, on which front and back are undefined, and its expected
    // names are null.
    if (c.Lignes) {
      EXPECT_EQ(credits.front().StrLabel, c.Premiere);
      EXPECT_EQ(credits.back().StrLabel, c.Derniere);
    }
    EXPECT_FALSE(fiche->LabelModele->GetVisible());
    EXPECT_FALSE(fiche->LabelInfoModele->GetVisible());
    Detruire(fiche);
  }
}

TEST_F(FicheMentionsLegales, OnlyRowsWithAnAddressAreLinksAndEveryAddressIsAPublicHttpsPage) {
  TFicheMentionsLegales* fiche = Fiche(kTousGroupesCredits, u"");
  for (const TypeCredit& credit : fiche->GetCredits()) {
    SCOPED_TRACE(EnUtf8(credit.StrLabel));
    // The name and the licence of a row have separate addresses, so one can be a link while the
    // other is plain text.
    for (const String* adresse : {&credit.StrLabelLien, &credit.StrInfoLien})
      if (!adresse->empty()) EXPECT_TRUE(adresse->starts_with(u"https://"));
    EXPECT_EQ(EstLien(*credit.FLabel), !credit.StrLabelLien.empty());
    EXPECT_EQ(EstLien(*credit.FLabelInfo), !credit.StrInfoLien.empty());
    if (credit.StrInfoLien.empty()) {
      EXPECT_EQ(credit.FLabelInfo->GetFont()->GetColor(), clBlack);
      EXPECT_EQ(credit.FLabelInfo->GetFont()->GetStyle() & fsUnderline, 0);
    }
  }
  // The indexes count from 0 and the messages from 1, so credits[1] is row 2. They hold because
  // all groups are asked for; a row added to the table or moved in it shifts them.
  const auto& credits = fiche->GetCredits();
  EXPECT_TRUE(credits[1].StrLabelLien.empty()) << "row 2 has no counterpart here";
  EXPECT_TRUE(credits[29].StrLabelLien.empty()) << "row 30 has no counterpart here";
  EXPECT_TRUE(credits[29].StrInfoLien.empty());
  EXPECT_EQ(credits[21].StrLabel, u"zxing-cpp");
  EXPECT_EQ(credits[24].StrLabel, u"libxml2");
  EXPECT_TRUE(credits[24].StrInfo.empty()) << "row 25 shows an empty licence label";
  // Compared for equality: the link adds the underline and must keep the bold, with no other
  // style.
  EXPECT_EQ(credits[0].FLabel->GetFont()->GetStyle(), fsBold | fsUnderline);
  Detruire(fiche);
}

TEST_F(FicheMentionsLegales, AClickHandsTheRowsAddressToTheDesktopAndANonLinkOpensNothing) {
  // Declared before the form and alive until the end of the test, so the clicks below reach it.
  const TBureauEssai bureau;
  TFicheMentionsLegales* fiche = Fiche(kGroupeCredits1, u"");
  const auto& credits = fiche->GetCredits();
  credits[0].FLabel->Click();
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{"https://icu.unicode.org/"});
  credits[0].FLabelInfo->Click();
  // This list holds the licence page alone: the address read just before is not reported again.
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(),
            std::vector<std::string>{"https://www.unicode.org/license.txt"});
  // The memory manager's row, last: neither label opens anything.
  credits.back().FLabel->Click();
  credits.back().FLabelInfo->Click();
  // The two clicks before should leave nothing to read, so a real link is clicked after them. The
  // list must then hold exactly its address.
  credits[0].FLabel->Click();
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{"https://icu.unicode.org/"})
      << "the rows without address opened something before";
  Detruire(fiche);
}

// The group with 20 rows takes the plural, and the mask 0, which gives no row, the singular. An
// empty name selects the wording about the applications in general, any other name is quoted at
// the start.
TEST_F(FicheMentionsLegales, TheExplanationSaysOneOrSeveralAndTheApplication) {
  const struct {
    uint8_t Groupes;
    const char16_t* Nom;
    const char16_t* Texte;
  } cas[] = {
      {kGroupeCredits4, u"", u"MORVANE utilise les composants suivants dans ses applications :"},
      {kGroupeCredits4, u"Vevezo QOV",
       u"Dans Vevezo QOV, MORVANE utilise les composants suivants :"},
      {0, u"", u"MORVANE utilise le composant suivant dans ses applications :"},
      {0, u"Vevezo QOV", u"Dans Vevezo QOV, MORVANE utilise le composant suivant :"},
  };
  for (const auto& c : cas) {
    TFicheMentionsLegales* fiche = Fiche(c.Groupes, c.Nom);
    EXPECT_EQ(fiche->LabelExplication->GetCaption(), c.Texte);
    Detruire(fiche);
  }
}

TEST_F(FicheMentionsLegales, TheFormFollowsTheLongestLineAndTheNumberOfRows) {
  TFicheMentionsLegales* peu = Fiche(kGroupeCredits1, u"Vevezo QOV");
  TFicheMentionsLegales* tous = Fiche(kTousGroupesCredits, u"Vevezo QOV");
  for (TFicheMentionsLegales* fiche : {peu, tous}) {
    // These forms are not shown, so the layout is asked for explicitly before any position is
    // read.
    fiche->Disposer();
    int32_t droite = 0;
    for (const TypeCredit& credit : fiche->GetCredits()) {
      EXPECT_EQ(credit.FLabelInfo->GetTop(), credit.FLabel->GetTop());
      // Strictly greater, so at least one pixel separates the name from its licence.
      EXPECT_GT(credit.FLabelInfo->GetLeft(), credit.FLabel->GetLeft() + credit.FLabel->GetWidth())
          << "the licence overlaps the name";
      // Keeps the right edge of the widest row, to be compared with the client width after the
      // loop.
      droite = std::max(droite, credit.FLabelInfo->GetLeft() + credit.FLabelInfo->GetWidth());
    }
    EXPECT_LE(droite, fiche->GetClientWidth()) << "a line is cut";
    EXPECT_LE(fiche->GetCredits().back().FLabel->GetTop() +
                  fiche->GetCredits().back().FLabel->GetHeight(),
              fiche->PanelFermer->GetTop())
        << "the last row runs under the button";
    // The button keeps a margin of 10 pixels to the right edge of its panel, whatever width the
    // rows gave the form.
    EXPECT_EQ(fiche->BtnFermer->GetLeft() + fiche->BtnFermer->GetWidth() + 10,
              fiche->PanelFermer->GetWidth());
  }
  // All groups show 30 rows against 11, thus 19 more. The check asks for more than 15 * 18 = 270
  // extra pixels, which leaves room for small differences in row height.
  EXPECT_GT(tous->GetClientHeight(), peu->GetClientHeight() + 15 * 18);
  Detruire(peu);
  Detruire(tous);
}

TEST_F(FicheMentionsLegales, ShownModallyItClosesOnFermerAndIsGrabbedAtBothScales) {
  for (const int32_t dpi : {96, 144}) {
    // Queued anew for each scale, before the blocking call. One step is enough, as no focus is
    // read here.
    Plus([&] {
      auto* fiche = FicheOuverte<TFicheMentionsLegales>();
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(fiche->GetCaption(), u"Mentions légales");
      EXPECT_EQ(fiche->GetCredits().size(), 30u);
      Capturer(*fiche, "mentions-legales", dpi);
      // Ends the modal loop, which lets Afficher return; by then the form must be gone from the
      // screen's list.
      fiche->BtnFermer->Click();
    });
    TFicheMentionsLegales::Afficher(kTousGroupesCredits, u"Vevezo QOV");
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(FicheOuverte<TFicheMentionsLegales>(), nullptr);
  }
}
