/*
 * Plays the enumeration dialog from opening to closing, then questions its content alone about the
 * place of images and the ideal width. Saisir queues a step, opens the dialog and gets control
 * back once the step has closed the form, so a step must end by closing it. Checks on the live
 * frame belong inside the step; the lines and the modal result are compared after the return. The
 * contents tested alone are built directly from their labels, images and glyphs, without a form.
 */
#include "CommunProduits/Affichage/Selection/DialogueEnumeration.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "tests/CommunProduits/Affichage/Selection/ContenuSelecEssai.h"
#include "tests/CommunProduits/Affichage/Selection/FicheSelecEssai.h"

namespace {

using TLignes = std::vector<int32_t>;

// Only the code varies; clNone in both colours leaves the glyph without a colour of its own.
TypeInfoChar GlypheEnumeration(TypeCodeChar ACode) {
  TypeInfoChar glyphe;
  glyphe.FCodeChar = ACode;
  glyphe.FontColor = clNone;
  glyphe.BkgColor = clNone;
  return glyphe;
}

class DialogueEnumerationTest : public TFicheSelecEssai {
 protected:
  DialogueEnumerationTest() {
    // Two distinct objects loaded from the same resource: the tests compare pointers, not
    // pictures.
    for (int i = 0; i < 2; ++i)
      FImages.emplace_back(std::make_unique<TKzPngImage>())
          ->LoadFromResourceNameNoDPI(u"BouclierElevation");
  }

  // The dialog over ALabels, AEtapes run inside its loop with the shown form.
  TLignes Saisir(std::vector<String> ALabels, const std::function<void(TKzSelec&)>& AEtape,
                 int32_t& AModalResult, TypeOptionsSelec AOptions = {},
                 StringView ATitreCol = u"Catégories", std::vector<TGraphic*> AImages = {},
                 std::vector<TypeInfoChar> AGlyphes = {}) {
    // Queued before the dialog opens, since the call below does not return until the form is
    // closed. Capturing AEtape by reference is sound for the same reason: Saisir is still running
    // when the step is played.
    Plus([&] {
      TKzSelec* fiche = SelecAffichee();
      ASSERT_NE(fiche, nullptr);
      AEtape(*fiche);
    });
    // One hint for any number of labels: the list of hints may be shorter than that of the labels.
    const std::vector<String> hints{u"Premier"};
    TLignes lignes = TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
        u"Journal", ALabels, hints, AImages, AGlyphes, {1}, Bounds(400, 300, 100, 20), AOptions,
        {cSelecAvecCheck}, ATitreCol, nullptr, AModalResult);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(SelecAffichee(), nullptr) << "the form is freed";
    return lignes;
  }

  // The tests hand out raw pointers to these images, so they have to outlive the dialogs and
  // contents using them. Held through unique_ptr, an image keeps its address when the vector
  // grows.
  std::vector<std::unique_ptr<TKzPngImage>> FImages;
};

// Every way out of the dialog frees the form and the content (the sanitiser checks the rest):
// cancel gives nothing, validation and abort the checked lines ascending.
TEST_F(DialogueEnumerationTest, ChaqueFinRendSesLignesEtLibereTout) {
  const std::vector<String> labels{u"Erreurs", u"Avertissements", u"Informations", u"Traces"};
  const struct {
    const char* Cas;
    TypeOptionsSelec Options;
    std::function<void(TKzSelec&)> Fin;
    int32_t Resultat;
    TLignes Lignes;
  } cas[] = {
      {"validé", {}, [](TKzSelec& F) { F.BoutonValiderClick(nullptr); }, 1, {0, 1, 3}},
      {"annulé", {}, [](TKzSelec& F) { F.BoutonFermerClick(nullptr); }, 2, {}},
      {"abandonné", {}, [](TKzSelec& F) { F.Fermer(mrAbort); }, 3, {0, 1, 3}},
      {"modal validé", {cSelecModale}, [](TKzSelec& F) { F.BoutonValiderClick(nullptr); }, 1,
       {0, 1, 3}},
      {"autodétruit, attend quand même", {cSelecAutodetruire, cSelecDetruireContenu},
       [](TKzSelec& F) { F.BoutonValiderClick(nullptr); }, 1, {0, 1, 3}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // None of the expected results is -1, so a call that forgot to write the result would show.
    int32_t resultat = -1;
    const TLignes lignes = Saisir(
        labels,
        [&](TKzSelec& AFiche) {
          TListeSelec& cadre = *AFiche.GetListeSelection();
          EXPECT_EQ(cadre.GetLignesCochees(), TLignes{1}) << "the selection given";
          cadre.SetLignesCochees({3, 0, 1});
          // Closes the form, so it comes last: nothing may touch AFiche or its frame afterwards.
          c.Fin(AFiche);
        },
        resultat, c.Options);
    EXPECT_EQ(resultat, c.Resultat);
    EXPECT_EQ(lignes, c.Lignes);
  }
}

TEST_F(DialogueEnumerationTest, LaCaseDeTitreDecocheToutQuandToutEstCoche) {
  int32_t resultat = 0;
  Saisir(
      {u"a", u"b", u"c"},
      [](TKzSelec& AFiche) {
        TListeSelec& cadre = *AFiche.GetListeSelection();
        EXPECT_EQ(cadre.GetNombreLignesFixes(), 1);
        EXPECT_EQ(cadre.GetEtatCoche(-1), cEtatMixte);
        cadre.CliquerCocheTitre();
        EXPECT_EQ(cadre.GetLignesCochees(), (TLignes{0, 1, 2})) << "mixed: all checked";
        EXPECT_EQ(cadre.GetEtatCoche(-1), cEtatCoche);
        cadre.CliquerCocheTitre();
        EXPECT_TRUE(cadre.GetLignesCochees().empty()) << "all checked: none";
        EXPECT_EQ(cadre.GetEtatCoche(-1), cEtatDecoche);
        cadre.CliquerCocheTitre();
        EXPECT_EQ(cadre.GetLignesCochees(), (TLignes{0, 1, 2})) << "none: all checked";
        // Cancelling discards the lines, which does not matter here: the checks were read while
        // the form was open.
        AFiche.BoutonFermerClick(nullptr);
      },
      resultat);
  // Without a column title, no title row.
  Saisir(
      {u"a", u"b"},
      [](TKzSelec& AFiche) {
        EXPECT_EQ(AFiche.GetListeSelection()->GetNombreLignesFixes(), 0);
        AFiche.BoutonFermerClick(nullptr);
      },
      resultat, {}, u"");
}

// Images and glyphs at the right edge while some line has neither, else at the left; labels
// only put nothing beside them.
TEST_F(DialogueEnumerationTest, ImagesEtGlyphesAuBordDroitQuandUneLigneNEnAPas) {
  TGraphic* rouge = FImages[0].get();
  const std::vector<String> labels{u"a", u"b", u"c"};
  const struct {
    const char* Cas;
    std::vector<TGraphic*> Images;
    std::vector<TypeInfoChar> Glyphes;
    bool ADroite;
  } cas[] = {
      {"des images pour certaines lignes", {rouge, nullptr}, {}, true},
      {"image ou glyphe partout", {rouge, nullptr, rouge}, {{}, GlypheEnumeration(0xF071)}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TPossedeEssai<TContenuSelecEnum> contenu =
        PossederEssai<TContenuSelecEnum>(labels, std::vector<String>{}, c.Images, c.Glyphes, u"");
    EXPECT_EQ(contenu->GetImagesADroite(), c.ADroite);
    TypeOptionsAffichageImageCellule options;
    // No frame is needed: the answer comes from the lists given to the constructor.
    EXPECT_EQ(contenu->GetImageCellule(nullptr, 0, 0, options), rouge);
    EXPECT_EQ(options.HAlign, c.ADroite ? taRightJustify : taLeftJustify);
  }
  TPossedeEssai<TContenuSelecEnum> libelles = PossederEssai<TContenuSelecEnum>(
      labels, std::vector<String>{}, std::vector<TGraphic*>{}, std::vector<TypeInfoChar>{}, u"");
  TypeOptionsAffichageImageCellule options;
  EXPECT_EQ(libelles->GetImageCellule(nullptr, 0, 1, options), nullptr);
  EXPECT_EQ(libelles->GetCaractereCellule(nullptr, 0, 1, options).FCodeChar, 0u);
  EXPECT_EQ(libelles->GetTexteCellule(nullptr, 0, 7), u"") << "beyond the labels";
}

TEST_F(DialogueEnumerationTest, UnLibelleDeDeuxLignesALaLargeurDeLaPlusLongue) {
  auto* hote = CreerComposant<TForm>(Application());
  auto* cadre = CreerComposant<TListeSelec>(hote, nullptr);
  // Widths are compared with one another, never with fixed numbers, so the result does not hang on
  // the font. A new content is built for each measure while the frame stays the same.
  const auto largeur = [&](std::vector<String> ALabels) {
    TPossedeEssai<TContenuSelecEnum> contenu = PossederEssai<TContenuSelecEnum>(
        ALabels, std::vector<String>{}, std::vector<TGraphic*>{}, std::vector<TypeInfoChar>{},
        u"");
    return contenu->CalculerLargeurIdeale(cadre);
  };
  const int32_t longue = largeur({u"une ligne nettement plus longue"});
  // The long line is tried in second place, then in first: neither position may decide, and the
  // two lines must not be added up.
  EXPECT_EQ(largeur({u"courte\r\nune ligne nettement plus longue"}), longue);
  EXPECT_EQ(largeur({u"une ligne nettement plus longue\r\ncourte"}), longue);
  EXPECT_LT(largeur({u"courte"}), longue);
}

TEST_F(DialogueEnumerationTest, CaptureAvecImagesEtGlyphes) {
  int32_t resultat = 0;
  const std::vector<TGraphic*> images{FImages[0].get(), nullptr, FImages[1].get()};
  const std::vector<TypeInfoChar> glyphes{{}, GlypheEnumeration(0xF071)};
  Saisir(
      {u"Erreurs", u"Avertissements\r\nsur deux lignes", u"Informations", u"Traces"},
      [](TKzSelec& AFiche) {
        AFiche.GetListeSelection()->SetLignesCochees({0, 2});
        // Taken before the validation, while the form is still on screen.
        Capturer(AFiche, "enumeration-images-glyphes");
        AFiche.BoutonValiderClick(nullptr);
      },
      resultat, {}, u"Catégories", images, glyphes);
  EXPECT_EQ(resultat, 1);
}

}  // namespace
