/*
 * Checks the frame that DessinerCadreConception paints over a control: the caption it writes and
 * the outline it leaves. The fixture routes text drawing to a function that stores each string in
 * a global list, so captions are compared as words, not pixels.
 */
#include "CommunProduits/Affichage/Controles/CadreConception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

std::vector<std::string> GTextes;

int DrawTextEnregistre(HDC, StringView ATexte, TRect&, uint32_t AFormat) {
  // DT_CALCRECT calls only measure; storing them would count a measured caption as a drawn one.
  if (!(AFormat & DT_CALCRECT)) GTextes.push_back(EnUtf8(ATexte));
  return 12;
}

class CadreConceptionTest : public TBoucleFichesEssai {
 protected:
  CadreConceptionTest() {
    Application()->CreateForm(FFiche);
    FPanneau = CreerComposant<TPanel>(FFiche);
    FPanneau->SetName(u"Panel1");
    FPanneau->SetParent(FFiche);
    FPanneau->SetBounds(10, 20, 100, 50);
    FImage.SetSize(100, 50);
    // The list is global and outlives a test, so each test starts by emptying it.
    GTextes.clear();
    DefinirDrawTextDessin(&DrawTextEnregistre);
  }
  ~CadreConceptionTest() override { DefinirDrawTextDessin(nullptr); }

  TForm* FFiche = nullptr;
  TPanel* FPanneau = nullptr;
  TBitmap FImage;
};

TEST_F(CadreConceptionTest, NomClasseEtLimites) {
  DessinerCadreConception(*FImage.GetCanvas(), *FPanneau, 3, 2, 2);
  EXPECT_EQ(GTextes,
            std::vector<std::string>{"Panel1: TPanel, Left: 10, Top: 20, Width: 100, Height: 50"});
  EXPECT_EQ(FImage.GetCanvas()->GetFont()->GetColor(), clGrayText);
}

TEST_F(CadreConceptionTest, LeContourSeulSansDrapeauOuAvecDesEnfants) {
  DessinerCadreConception(*FImage.GetCanvas(), *FPanneau, 0, 2, 2);
  // The first call passes 0; the second passes 4 | 3 = 7 but the panel now has a child. Neither
  // may write a caption.
  auto* enfant = CreerComposant<TPanel>(FPanneau);
  enfant->SetParent(FPanneau);
  DessinerCadreConception(*FImage.GetCanvas(), *FPanneau, 4 | 3, 2, 2);
  EXPECT_TRUE(GTextes.empty());
  // The dotted frame's corner.
  EXPECT_EQ(ColorToRGB(FImage.GetCanvas()->GetPixel(0, 0)), ColorToRGB(clGrayText));
}

}  // namespace
