/*
 * Checks the console's about box: the pictures chosen for a product and a kind, the layout when
 * some are missing, the credits link and the address labels. Some tests build the box without
 * showing it and read its controls. The others show it with Afficher: they first queue steps with
 * Plus, which act on the open forms and end by clicking the close button. Those steps must be
 * queued before Afficher is called, and EtapesFinies then confirms that they all ran.
 */
#include "console/application/FicheAProposDe.h"

#include <gtest/gtest.h>

#include "console/coquille/FicheMentionsLegales.h"
#include "tests/Support/BureauEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

using G = TypeGenreApplicationVesk;
using P = TypeProduitMorvane;

// Name, version and platform are fixed; only the product, the kind and the country change what the
// box shows in these tests.
IPtr<IInformationApplication> Information(
    P AProduit, G AGenre, TypePaysDistribution APays = TypePaysDistribution::FRANCE) {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"Vevezo", AProduit, AGenre, TypeVersion{2026, 1, 3, 0}, TypePlateforme::win64, APays,
      kSourceEnvironnementAucune);
}

class FicheAProposDe : public TFichesConsoleEssai {
 protected:
  // Builds and fills the box without showing it; the caller frees it with Detruire.
  TFicheAProposDeBrimex* Fiche(const IPtr<IInformationApplication>& AInformation) {
    auto* fiche = CreerComposant<TFicheAProposDeBrimex>(Application());
    // The 2 has no effect checked here other than being read back through GetDrapeau.
    fiche->Initialiser(AInformation, 2);
    return fiche;
  }
};

}  // namespace

// The picture depends on the product alone, the icon on the product and the kind. PKW_VORNET and
// PKW_VORNETPRIM, for instance, share "AProposVRT" but have different icons, and one product can
// have an icon for some kinds and none for others.
TEST_F(FicheAProposDe, TheFamilysPictureAndIconByProductAndKind) {
  const struct {
    P Produit;
    G Genre;
    const char16_t* Image;
    const char16_t* Icone;
  } cas[] = {
      {P::PKW_QOV, G::GAI_Vevezo, u"AProposQOV", u"IconeVevezoQOV"},
      {P::PKW_QOV, G::GAI_AdminVevezo, u"AProposQOV", u"IconeVevezoQOV"},
      {P::PKW_QOV, G::GAI_Monoposte, u"AProposQOV", u"IconeMonoposteQOV"},
      {P::PKW_QOV, G::GAI_Client, u"AProposQOV", u"IconeClientQOV"},
      {P::PKW_QOV, G::GAI_AdminServeurDonnees, u"AProposQOV", u"IconeServeurQOV"},
      {P::PKW_QOV, G::GAI_ServeurHttp, u"AProposQOV", u""},
      {P::PKW_VORNET, G::GAI_AdminServeurHttp, u"AProposVRT", u"IconeVTNet"},
      {P::PKW_VORNET, G::GAI_Vevezo, u"AProposVRT", u"IconeVevezoVT"},
      {P::PKW_VORNETPRIM, G::GAI_ServeurDonnees, u"AProposVRT", u"IconeServeurVTPrim"},
      {P::PKW_VORNETPRIM, G::GAI_Monoposte, u"AProposVRT", u""},
      {P::PKW_ZX, G::GAI_Client, u"", u""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(NomImageAProposBrimex(c.Produit), c.Image);
    EXPECT_EQ(NomIconeAProposBrimex(c.Produit, c.Genre), c.Icone)
        << static_cast<int>(c.Produit) << " " << static_cast<int>(c.Genre);
  }
}

TEST_F(FicheAProposDe, TheRelaysBoxShowsItsPicturesAndAMissingOneHidesItsImage) {
  const struct {
    const char* Cas;
    P Produit;
    G Genre;
    TypePaysDistribution Pays;
    // Whether each of the three images is expected to be visible; they are hidden independently of
    // one another.
    bool Image, Drapeau, Icone;
  } cas[] = {
      {"the relay", P::PKW_QOV, G::GAI_Vevezo, TypePaysDistribution::FRANCE, true, true, true},
      {"a country out of range", P::PKW_QOV, G::GAI_Vevezo, static_cast<TypePaysDistribution>(200),
       true, false, true},
      // Not among the console's resources: hidden, the box still opens.
      {"pictures missing", P::PKW_VORNET, G::GAI_Client, TypePaysDistribution::SUISSE, false, true,
       false},
      {"no picture for the family", P::PKW_ZX, G::GAI_Client, TypePaysDistribution::USA, false,
       true, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // The value 200 in the second row names no country: the flag is hidden, while the picture and
    // the icon, which do not depend on the country, stay.
    TFicheAProposDeBrimex* fiche = Fiche(Information(c.Produit, c.Genre, c.Pays));
    EXPECT_EQ(fiche->GetCaption(), u"A propos");
    EXPECT_EQ(fiche->BtnFermer->GetCaption(), u"Fermer");
    EXPECT_EQ(fiche->Image1->GetVisible(), c.Image);
    EXPECT_EQ(fiche->ImageFlagPays->GetVisible(), c.Drapeau);
    EXPECT_EQ(fiche->ImageIconeProduit->GetVisible(), c.Icone);
    EXPECT_EQ(fiche->LabelWebML->GetCaption(), u"Crédits aux composants");
    EXPECT_TRUE(fiche->LabelWebML->EstLien());
    EXPECT_EQ(fiche->LabelNomApplication->GetFont()->GetStyle(), fsBold);
    EXPECT_TRUE(fiche->Copyright->GetCaption().starts_with(u"\u00A9 "));
    EXPECT_EQ(fiche->GetDrapeau(), 2);
    // Nothing overlaps and the button stays inside the form.
    EXPECT_LE(fiche->PanelCopyRight->GetTop() + fiche->PanelCopyRight->GetHeight(),
              fiche->PanelFermer->GetTop());
    EXPECT_LE(fiche->PanelFermer->GetTop() + fiche->PanelFermer->GetHeight(),
              fiche->GetClientHeight());
    // 391 + 2 * 10 = 411 in every row: hiding a picture must not make the box narrower.
    EXPECT_EQ(fiche->GetClientWidth(), 391 + 2 * 10);
    // The flag is placed on the picture, so its position is checked only when both are shown.
    if (c.Image && c.Drapeau) {
      // DestRect is where the picture is really drawn inside its control, which may be narrower
      // than the control. The flag ends 2 pixels before that edge: with the control at 10 and a
      // drawn right edge of 300, its right side is at 10 + 300 - 2 = 308.
      const TRect image = fiche->Image1->DestRect();
      EXPECT_EQ(fiche->ImageFlagPays->GetLeft() + fiche->ImageFlagPays->GetWidth(),
                fiche->Image1->GetLeft() + image.Right - 2);
      EXPECT_EQ(fiche->ImageFlagPays->GetTop(), fiche->Image1->GetTop() + 2);
    }
    if (c.Icone)
      EXPECT_LT(fiche->ImageIconeProduit->GetLeft() + fiche->ImageIconeProduit->GetWidth(),
                fiche->LabelNomApplication->GetLeft());
    Detruire(fiche);
  }
}

TEST_F(FicheAProposDe, TheCreditsOpenTheLegalNoticesOfAllGroupsWithTheProductsName) {
  // This click opens the legal notices over the box; the next step works on that second form, and
  // the last one returns to the box to close it.
  Plus([] { FicheOuverte<TFicheAProposDeBrimex>()->LabelWebML->Click(); });
  Plus([] {
    auto* mentions = FicheOuverte<TFicheMentionsLegales>();
    ASSERT_NE(mentions, nullptr);
    // An exact count, so adding or removing a credit in one of the groups means changing this
    // number.
    EXPECT_EQ(mentions->GetCredits().size(), 30u) << "all three groups";
    EXPECT_TRUE(mentions->LabelExplication->GetCaption().starts_with(u"Dans "));
    mentions->BtnFermer->Click();
  });
  Plus([] { FicheOuverte<TFicheAProposDeBrimex>()->BtnFermer->Click(); });
  TFicheAProposDeBrimex::Afficher(nullptr, Information(P::PKW_QOV, G::GAI_Vevezo));
  // Without this check a step that never ran would go unnoticed, along with the expectations
  // inside it.
  EXPECT_TRUE(EtapesFinies());
  // Closing must leave neither form open; both are looked up by type.
  EXPECT_EQ(FicheOuverte<TFicheAProposDeBrimex>(), nullptr);
  EXPECT_EQ(FicheOuverte<TFicheMentionsLegales>(), nullptr);
}

TEST_F(FicheAProposDe, TheRelaysBoxIsGrabbedAtBothScales) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    // Capturing by reference is enough because Afficher is called, and the step consumed, within
    // the same turn of the loop, while dpi still exists.
    Plus([&] {
      auto* fiche = FicheOuverte<TFicheAProposDeBrimex>();
      ASSERT_NE(fiche, nullptr);
      Capturer(*fiche, "apropos", dpi);
      fiche->BtnFermer->Click();
    });
    TFicheAProposDeBrimex::Afficher(nullptr, Information(P::PKW_QOV, G::GAI_Vevezo));
    EXPECT_TRUE(EtapesFinies());
  }
  // Without the flag's country: hidden, the rest in place.
  Plus([&] {
    Capturer(*FicheOuverte<TFicheAProposDeBrimex>(), "apropos-sans-drapeau", 96);
    FicheOuverte<TFicheAProposDeBrimex>()->BtnFermer->Click();
  });
  TFicheAProposDeBrimex::Afficher(
      nullptr, Information(P::PKW_QOV, G::GAI_Vevezo, static_cast<TypePaysDistribution>(200)));
}

TEST_F(FicheAProposDe, AddressLabelsOpenHttpsPagesAndMailOnly) {
  const TBureauEssai bureau;
  TFicheAProposDeBrimex* fiche = Fiche(Information(P::PKW_QOV, G::GAI_Vevezo));
  // One label serves for every row: the handlers work from the caption of the label they are
  // given, so setting it is all a case needs.
  TKzLabel* label = CreerComposant<TKzLabel>(fiche);
  const struct {
    const char16_t* Caption;
    bool Mail;
    const char* Ouvert;  // null: nothing opened
  } cas[] = {
      {u"https://www.morvane.invalid/", false, "https://www.morvane.invalid/"},
      {u"assistance@morvane.invalid", true, "mailto:assistance@morvane.invalid"},
      {u"/etc/passwd", false, nullptr},
      {u"file:///etc/passwd", false, nullptr},
      {u"http://www.morvane.invalid/", false, nullptr},
      {u"javascript:alert(1)", true, nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Caption));
    label->SetCaption(c.Caption);
    // The handler and not the text decides how the caption is read: the mail one adds "mailto:" to
    // an address, the other passes an https page on unchanged.
    if (c.Mail)
      fiche->LabelMailClick(label);
    else
      fiche->LabelUrlClick(label);
    // A refused one is followed by a known page, so that the opener's file says which came.
    if (!c.Ouvert) fiche->LabelUrlClick((label->SetCaption(u"https://suivant.invalid/"), label));
    EXPECT_EQ(TBureauEssai::ArgumentsRecus(),
              std::vector<std::string>{c.Ouvert ? c.Ouvert : "https://suivant.invalid/"});
  }
  // The label was created with the box as its owner, so it is not freed separately.
  Detruire(fiche);
}
