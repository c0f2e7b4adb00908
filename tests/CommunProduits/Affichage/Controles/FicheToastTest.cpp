/*
 * Checks how skinned forms pick up their skin data and how toast forms look, place themselves and
 * die. The fixture registers a skin service, then opens a main form that serves as owner and
 * anchor. Toasts come mostly from TInstanciateurToast as an IToast, and are cast to TKzToastForm
 * when a test needs the window behind the interface. Dropping the last such reference frees the
 * toast, although the main form owns it as a component.
 */
#include "CommunProduits/Affichage/Controles/FicheToast.h"

#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/GestionSkinEssai.h"

namespace {

// A skinned window whose description journals the skin data it is given.
class TFicheSkinEssai final : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheSkinEssai, TKzSkinForm)
  using TKzSkinForm::TKzSkinForm;
  // Keeps the senders in order, so a test sees both which data arrived and how many times.
  void Recevoir(TObject* ASender) { Recues.push_back(ASender); }
  std::vector<TObject*> Recues;
};

class FicheToast : public TBoucleFichesEssai {
 protected:
  // The skin service is registered before a form is made, because skinned forms ask for their data
  // while they are being constructed.
  FicheToast() {
    EnregistrerDescription<TFicheSkinEssai>([](TFicheSkinEssai& AFiche) {
      AFiche.OnPostInitSkinData = TNotifyEvent(&AFiche, &TFicheSkinEssai::Recevoir);
    });
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID,
                                                       IPtr<IGestionSkin>(FSkins.get()));
    Application()->CreateForm(FPrincipale);
    FPrincipale->SetBounds(100, 100, 800, 600);
    FPrincipale->Show();
  }
  ~FicheToast() override {
    // Forms are destroyed while the skin service is still registered. The description is withdrawn
    // last, when no TFicheSkinEssai remains.
    Application()->DestroyComponents();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
    RetirerDescription(TFicheSkinEssai::Classe());
  }

  IPtr<TGestionSkinEssai> FSkins{Creer<TGestionSkinEssai>()};
  TForm* FPrincipale = nullptr;
};

TEST_F(FicheToast, UneFicheSkinneePrendLesDonneesDeSonNumero) {
  auto* zero = CreerComposant<TFicheSkinEssai>(Application(), 0);
  EXPECT_EQ(zero->GetKzSkinData(), FSkins->Skins[0]);
  // The event has fired exactly once by the end of construction, and its sender is the skin data
  // itself rather than the form.
  EXPECT_EQ(zero->Recues, std::vector<TObject*>{FSkins->Skins[0]});
  // Without a number the form takes skin 1, so an explicit 0 is not the same as leaving it out.
  auto* parDefaut = CreerComposant<TFicheSkinEssai>(Application());
  EXPECT_EQ(parDefaut->GetKzSkinData(), FSkins->Skins[1]);
  auto* enCode = CreerComposant<TKzSkinForm>(Application(), CreateNew, u"Fenêtre", 0);
  EXPECT_EQ(enCode->GetCaption(), u"Fenêtre");
  EXPECT_EQ(enCode->GetKzSkinData(), FSkins->Skins[0]);
  // Built by CreateNew without a number, a form has no skin at all, unlike the normal constructor.
  EXPECT_EQ(CreerComposant<TKzSkinForm>(Application(), CreateNew)->GetKzSkinData(), nullptr);
}

TEST_F(FicheToast, UnToastAttentionSurSonRougeEtSaPlace) {
  const IPtr<IToast> toast = TInstanciateurToast().Creer(FPrincipale);
  auto* fiche = dynamic_cast<TKzToastForm*>(toast.get());
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->GetOwner(), FPrincipale);
  // The window is created first, so that the client size is read from a real window.
  fiche->HandleNeeded();
  EXPECT_EQ(fiche->GetClientWidth(), 240);
  EXPECT_EQ(fiche->GetClientHeight(), 50);
  toast->Afficher(3, u"Attention", 0);
  EXPECT_TRUE(toast->GetVisible());
  EXPECT_EQ(fiche->PlimFontImage->GetInfoChar().FCodeChar, 0xF071u);
  // A TColor holds red in its low byte, so this value is a pure red of level 181.
  EXPECT_EQ(fiche->GetCouleurGenre(), 0x000000B5);
  const TRect p = FPrincipale->GetBoundsRect();
  // Position 0 centres the toast on its anchor; the height is covered by a later test.
  EXPECT_EQ(fiche->GetLeft() + fiche->GetWidth() / 2, (p.Left + p.Right) / 2);

  TBitmap image;
  image.SetSize(fiche->GetWidth(), fiche->GetHeight());
  fiche->PaintTo(image.GetCanvas(), 0, 0);
  // This pixel near the top right corner lies away from the icon and shows the plain background.
  EXPECT_EQ(image.GetCanvas()->GetPixel(fiche->GetWidth() - 3, 2), 0x000000B5);
  Capturer(image, "toast-attention.png");
  // The white glyph stands on the icon.
  const TRect icone = fiche->PlimFontImage->GetBoundsRect();
  int blancs = 0;
  // Counts white pixels instead of comparing an image, which leaves room for differences in how
  // the font is rendered.
  for (int32_t y = icone.Top; y < icone.Bottom; ++y)
    for (int32_t x = icone.Left; x < icone.Right; ++x)
      blancs += image.GetCanvas()->GetPixel(x, y) == clWhite;
  EXPECT_GT(blancs, 20);

  // Position 3 keeps the last place; a click hides it.
  const TPoint avant{fiche->GetLeft(), fiche->GetTop()};
  toast->Afficher(1, u"Autre", 3);
  EXPECT_EQ((TPoint{fiche->GetLeft(), fiche->GetTop()}), avant);
  fiche->Click();
  EXPECT_FALSE(toast->GetVisible());
}

TEST_F(FicheToast, AuCoinDeLEcranLeToastResteDansLaZone) {
  // The main form touches the bottom right corner of the screen, and the button sits near its own
  // corner. A toast 240 wide placed beside it would run off the screen unless it were moved back.
  FPrincipale->SetBounds(1920 - 300, 1080 - 200, 300, 200);
  auto* bouton = CreerComposant<TKzFlatBoutonImage>(FPrincipale);
  bouton->SetParent(FPrincipale);
  bouton->SetGlyphe(C_icon_print, clNone);
  bouton->SetBounds(250, 150, 40, 40);
  const IPtr<IToast> toast = TInstanciateurToast().Creer(bouton);
  toast->Afficher(0, u"Imprimé", 2);
  auto* fiche = dynamic_cast<TKzToastForm*>(toast.get());
  EXPECT_LE(fiche->GetBoundsRect().Right, 1920);
  EXPECT_LE(fiche->GetBoundsRect().Bottom, 1080);
  toast->Afficher(0, u"Imprimé", 1);
  EXPECT_LE(fiche->GetBoundsRect().Bottom, 1080);
}

TEST_F(FicheToast, SansControleLeToastAppartientALaPrincipaleEtSeLibereALaDerniereReference) {
  // Created with an owner but no control, the toast takes the main form as its anchor.
  auto* fiche = CreerComposant<TKzToastForm>(FPrincipale, nullptr);
  EXPECT_EQ(fiche->GetAncre(), FPrincipale);
  fiche->Afficher(1, u"Info", 0);
  const TRect p = FPrincipale->GetBoundsRect();
  EXPECT_EQ(fiche->GetTop() + fiche->GetHeight() / 2, (p.Top + p.Bottom) / 2);

  // The factory, in contrast, gives no toast at all when it has no control.
  EXPECT_EQ(TInstanciateurToast().Creer(nullptr), nullptr);
  // Counting the owner's components before, inside and after the block shows that releasing the
  // interface destroys the form and removes it from its owner.
  const int32_t composants = FPrincipale->GetComponentCount();
  {
    const IPtr<IToast> toast = TInstanciateurToast().Creer(FPrincipale);
    EXPECT_EQ(FPrincipale->GetComponentCount(), composants + 1);
  }
  EXPECT_EQ(FPrincipale->GetComponentCount(), composants);
}

}  // namespace
