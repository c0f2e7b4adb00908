/*
 * Covers the debugging aids: a dictionary of texts by kind, small text formatters, a command list,
 * and an HTML report of the images a control paints. For the report, painting is what feeds the
 * traces: the test control calls the trace functions in its Paint, and the report repaints the
 * control and its descendants, then writes one table section per kind of image. The trace option
 * and the icon name table are shared by the whole program, so tests put them back when done.
 */
#include "CommunProduits/Affichage/Widgets/InfosDebug.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/CacheImagesEssai.h"

namespace {

// Texts of one kind are joined by a br tag in the order added. Merging an empty pointer changes
// nothing; merging a real one appends its texts, adds its new kinds, and leaves the caller's
// pointer null.
TEST(InfosDebug, DeuxTextesDUnGenreSeJoignentEtLaFusionLibereLAutre) {
  TypeDicoDebug infos;
  infos.Ajouter(dgInfos, u"a");
  infos.Ajouter(dgInfos, u"b");
  EXPECT_EQ(infos.at(dgInfos), u"a<br>b");
  std::unique_ptr<TypeDicoDebug> rien;
  infos.Fusionner(rien);
  EXPECT_EQ(infos.size(), 1u);
  auto autre = std::make_unique<TypeDicoDebug>();
  autre->Ajouter(dgInfos, u"c");
  autre->Ajouter(dgErreur, u"e");
  infos.Fusionner(autre);
  EXPECT_EQ(autre, nullptr);
  EXPECT_EQ(infos.at(dgInfos), u"a<br>b<br>c");
  EXPECT_EQ(infos.at(dgErreur), u"e");
}

TEST(InfosDebug, FormesDesTextes) {
  EXPECT_EQ(FormaterErreurDebug(u"x"), u"<div style=\"color: red; font-weight: bold;\">x</div>");
  EXPECT_EQ(RectVersTexteDebug(TRect{1, 2, 3, 4}), u"(1,2) (3,4)");
  // A code with a name gives "#E001: name"; one missing from the table gives just the code and a
  // colon.
  TDebuggerListeImage::DefinirTableNomsCaracteresIcones({{0xE001, u"C_icon_balance"}});
  EXPECT_EQ(DescriptionCaracterePicto(0xE001), u"#E001: C_icon_balance");
  EXPECT_EQ(DescriptionCaracterePicto(0xE002), u"#E002:");
  // Empties the shared table again: the report test further down expects blank name cells.
  TDebuggerListeImage::DefinirTableNomsCaracteresIcones({});
}

TEST(InfosDebug, LesCommandesGardentLeurOrdre) {
  TDbgCommandList commandes;
  int tag = -1;
  commandes.AjouterCommande(
      u"Un", [&tag](const TDbgCommand& ACmd) { tag = ACmd.Tag; }, 7);
  commandes.AjouterCommandeClasse(u"Deux", u"TKzSkinPanel");
  ASSERT_EQ(commandes.size(), 2u);
  // The command is handed to its own callback, which is how the callback reads the tag 7.
  commandes[0].Execute(commandes[0]);
  EXPECT_EQ(tag, 7);
  EXPECT_EQ(commandes[1].ClassName, u"TKzSkinPanel");
  // A command made from a class name has no callback, so callers have to test Execute before
  // running it.
  EXPECT_FALSE(commandes[1].Execute);
}

// A control painting what the traces record: an icon-font text, a resource image and a raw text.
class TControleTrace final : public TCustomControl {
 public:
  KZ_CLASSE(TControleTrace, TCustomControl)
  using TCustomControl::TCustomControl;
  // Off, the control paints without leaving any trace, which stands for a control without images.
  bool Trace = true;

 protected:
  void Paint() override {
    if (!Trace) return;
    TDebuggerListeImage::TracePlimFontChar(u"\uE001\uE002\uE003");
    TDebuggerListeImage::TraceImgRessource(u"CocheVerte");
    TDebuggerListeImage::TraceTexteBrut(u"brut");
  }
};

class RapportImages : public TBoucleFichesEssai {
 protected:
  RapportImages() {
    // Switched on before the controls exist, so that no painting of theirs escapes the traces.
    OptionsLibrairies().EspionStructureVesk = true;
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 300, 200);
    FFiche->Show();
    FParent = CreerComposant<TPanel>(FFiche);
    FParent->SetParent(FFiche);
    FParent->SetBounds(0, 0, 200, 100);
    // Owned by the panel, itself owned by the form, so destroying the form frees all three.
    FControle = CreerComposant<TControleTrace>(FParent);
    FControle->SetParent(FParent);
    FControle->SetBounds(0, 0, 50, 50);
  }
  // Turns the option off and clears the traces before destroying the form, so that nothing
  // recorded here reaches another test.
  ~RapportImages() override {
    OptionsLibrairies().EspionStructureVesk = false;
    TDebuggerListeImage::Reset();
    Detruire(FFiche);
  }
  TForm* FFiche = nullptr;
  TPanel* FParent = nullptr;
  TControleTrace* FControle = nullptr;
};

TEST_F(RapportImages, UnControleSansImageTraceeDonneUnRapportVide) {
  FControle->Trace = false;
  EXPECT_EQ(RapportImagesControle(*FParent, false), u"");
}

TEST_F(RapportImages, LesDescendantsSontRepeintsEtChaqueGenreASaLigne) {
  TCacheEssai* cache = Creer<TCacheEssai>();
  IPtr<IGestionCacheImages> reference(cache);
  TCacheEnregistre enregistre(cache);
  // The report is asked for the panel, which traces nothing itself: what it contains comes from
  // the child control being repainted.
  const String rapport = RapportImagesControle(*FParent, false);
  ASSERT_TRUE(rapport.starts_with(u"<table border=\"1\"><tr><th>PlimFont</th></tr><tr>"));
  EXPECT_TRUE(rapport.ends_with(u"</table>"));
  // Three characters give three pairs of code and name cells, then a single picture cell for the
  // whole text. The names are blank because the table is empty.
  const String caracteres =
      u"<tr><td>#E001</td><td></td><td>#E002</td><td></td><td>#E003</td><td></td><td>";
  EXPECT_NE(rapport.find(caracteres), String::npos) << "six code and name cells, one picture";
  EXPECT_NE(rapport.find(u"<tr><th>PngImage</th></tr><tr><td>CocheVerte</td><td>CocheVerte|||0"),
            String::npos);
  EXPECT_NE(rapport.find(u"<tr><th>Texte brut</th></tr><tr><td>brut</td></tr>"), String::npos);
}

// No cache is registered here, unlike in the test above, and the report still has to give a size
// for the image, 20 x 20.
TEST_F(RapportImages, UneImageQueLeCacheNeDonnePlusALaTailleDuCarreRouge) {
  const String rapport = RapportImagesControle(*FParent, true);
  EXPECT_NE(rapport.find(u"<td style=\"text-align: right;\">&nbsp;20</td>"
                         u"<td style=\"text-align: center;\">x</td><td>20&nbsp;</td>"),
            String::npos);
}

}  // namespace
