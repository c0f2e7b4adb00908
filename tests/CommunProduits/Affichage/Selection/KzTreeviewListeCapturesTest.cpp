// The example tree grabbed on both screens in both themes (the captures CI keeps): check counts,
// then child counts; and the path of its title row, whose ancestors a narrow tree shortens while
// the selected caption stays whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tools/affichage/page-arbre.h"

namespace {

// The texts of the title cells painted.
class TProceduresTitres final : public TProceduresPeinture {
 public:
  // Grows at each repaint and is not cleared, so the tests read the last entry, which belongs to
  // the latest painting.
  std::vector<std::string> Titres;
  TRect DrawTitleExt(TVeskListe& AGrille, const TRect& ARect, StringView ATexte, TColor ACadre,
                     TAlignment AAlignement, TVerticalAlignment AVertical, bool ACouleursPropres,
                     TColor APolice, TColor AFond, TFontStyles AStyle) override {
    // The text is noted as it was passed in, then painted by the base class, so the captures look
    // the same as without the recorder.
    Titres.push_back(EnUtf8(ATexte));
    return TProceduresPeinture::DrawTitleExt(AGrille, ARect, ATexte, ACadre, AAlignement, AVertical,
                                             ACouleursPropres, APolice, AFond, AStyle);
  }
};

// Builds the example tree in a form on the screen of the wanted density; FFiche holds one form at
// a time.
class KzTreeviewListeCaptures : public TBoucleFichesEssai {
 protected:
  // ALargeur is taken as already scaled, while the heights are scaled here: at 144 dpi, 440
  // becomes 660 and 380 becomes 570. The left position picks the screen, 20 or 2000.
  TKzTreeviewListe* Arbre(int32_t ADpi, int32_t ALargeur) {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(ADpi == 96 ? 20 : 2000, 100, ALargeur + 40, 440 * ADpi / 96);
    FFiche->Show();
    auto* arbre = CreerComposant<TKzTreeviewListe>(FFiche);
    arbre->SetParent(FFiche);
    arbre->SetBounds(0, 0, ALargeur, 380 * ADpi / 96);
    arbre->SetShowNodePath(true);
    RemplirArbreExemple(*arbre);
    return arbre;
  }
  // Returns the first node with this caption, or 0 when there is none.
  static uint32_t NoeudNomme(TKzTreeviewListe& AArbre, StringView ACaption) {
    for (const uint32_t numero : AArbre.GetNumeros())
      if (AArbre.Noeud(numero).Caption == ACaption) return numero;
    return 0;
  }
  // Positions are adjusted before the grid is invalidated, so the repaint uses the new layout; the
  // messages then let it happen.
  static void Peindre(TKzTreeviewListe& AArbre) {
    AArbre.AjusterPositions();
    AArbre.GetListe()->Invalidate();
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  }

  TForm* FFiche = nullptr;
};

TEST_F(KzTreeviewListeCaptures, TheExampleTreeIsGrabbedWithCheckAndChildCountsOnBothScreens) {
  for (const int32_t dpi : {96, 144})
    for (const bool sombre : {false, true}) {
      // Declared before the tree is built and destroyed at the end of the pass, after the form, so
      // the whole life of the form runs under one theme.
      const TThemeEssai theme(sombre);
      TKzTreeviewListe* arbre = Arbre(dpi, 420 * dpi / 96);
      arbre->SelectionnerNoeud(NoeudNomme(*arbre, u"Installation"));
      const std::string nom = "arbre-" + std::to_string(dpi) + (sombre ? "-sombre" : "-clair");
      for (const auto& [comptes, suffixe] :
           {std::pair{true, "-coches"}, std::pair{false, "-enfants"}}) {
        // The two counts are switched as opposites, so each picture shows one kind.
        arbre->SetShowCheckCount(comptes);
        arbre->SetShowChildCount(!comptes);
        Peindre(*arbre);
        EXPECT_TRUE(EnregistrerCapturePng(
            *FFiche, String((DossierCaptures() / (nom + suffixe + ".png")).u16string())))
            << nom << suffixe;
      }
      EXPECT_EQ(arbre->GetNiveauMax(), 4);
      Detruire(FFiche);
      FFiche = nullptr;
    }
}

TEST_F(KzTreeviewListeCaptures, ANarrowTreeShortensTheAncestorsOfThePathButNotTheSelectedCaption) {
  for (const auto& [largeur, attendu] :
       {std::pair{420, " \\Documentation\\Guides\\Configuration"},
        std::pair{150, " \\Documenta...\\Guides\\Configuration"}}) {
    TKzTreeviewListe* arbre = Arbre(96, largeur);
    auto procedures = std::make_unique<TProceduresTitres>();
    // The reference is taken before the pointer is moved away. It stays usable while the grid
    // keeps the object, hence no reading of it after Detruire.
    TProceduresTitres& titres = *procedures;
    arbre->GetListe()->SetProceduresPeinture(std::move(procedures));
    Peindre(*arbre);
    // An empty record and an empty last title both pass: either way no path was painted.
    EXPECT_EQ(titres.Titres.empty() ? "" : titres.Titres.back(), "") << "nothing selected";
    arbre->SelectionnerNoeud(NoeudNomme(*arbre, u"Configuration"));
    Peindre(*arbre);
    ASSERT_FALSE(titres.Titres.empty());
    // At 150 pixels Documentation is cut to "Documenta..." while Guides still fits, and
    // Configuration, the selected node, is whole at both widths.
    EXPECT_EQ(titres.Titres.back(), attendu) << largeur;
    if (largeur == 150)
      EXPECT_TRUE(EnregistrerCapturePng(
          *FFiche, String((DossierCaptures() / "arbre-chemin-etroit.png").u16string())));
    Detruire(FFiche);
    FFiche = nullptr;
  }
}

}  // namespace
