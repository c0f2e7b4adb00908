/*
 * Opens an auto-closing list box through its linker on a real form, then checks where it lands,
 * how large it is and what chooses an item or closes it. The fixture builds the form and the
 * linker, and two counters receive the linker's events for choices and for closings. Tests open
 * the list with a given number of items, send window messages to its handle and read the state
 * back from the linker. Some closings come from a posted message, so the queue has to be pumped
 * before their result can be read.
 */
#include "CommunProduits/Affichage/Widgets/BoiteListe.h"

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/CrochetsStyle.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

struct TCompteur {
  void Compter(TObject*) { ++Nombre; }
  int Nombre = 0;
};

// A form with a panel standing for the control that opens the list, and the list through its
// linker, every choice and closing counted.
class BoiteListe : public TBoucleFichesEssai {
 protected:
  BoiteListe() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(100, 100, 400, 300);
    FFiche->Show();
    FLieur.reset(TAutoCloseListBoxAbstractLinker::CreateControl(FFiche));
    FListe = FLieur->GetListBox();
    FLieur->SetOnCloseAccept(TNotifyEvent(&FChoix, &TCompteur::Compter));
    FLieur->SetOnHide(TNotifyEvent(&FFermetures, &TCompteur::Compter));
    Application()->ProcessMessages();
  }
  // Members are destroyed only after this body has run, so without the explicit reset the linker
  // would outlive the form it was created with.
  ~BoiteListe() override {
    FLieur.reset();
    Detruire(FFiche);
  }

  // Items are named from consecutive letters: 12 of them run from "Element A" to "Element L". The
  // 22 given to DropDown is the height of the reference, which the position tests add to its top.
  void Ouvrir(int32_t ANombre, TPoint APosition = {10, 20}, int32_t ALargeurReference = 20) {
    TStringList items;
    for (int32_t i = 0; i < ANombre; ++i) items.Add(u"Element " + String(1, char16_t(u'A' + i)));
    FLieur->DropDown(APosition, &items, ALargeurReference, 22, 0);
    Application()->ProcessMessages();
  }
  int32_t Marge() const { return ValeurSelonDPI(4, PPIControle(FFiche)); }
  // TextHeight measures with whatever font the canvas holds, so the list's own font is copied to
  // it first.
  int32_t HauteurZero() {
    FListe->GetCanvas()->GetFont()->Assign(*FListe->GetFont());
    return FListe->GetCanvas()->TextHeight(u"0");
  }
  void Message(UINT AMessage, WPARAM AWParam = 0, LPARAM ALParam = 0) {
    SendMessage(FListe->GetHandle(), AMessage, AWParam, ALParam);
  }

  TForm* FFiche = nullptr;
  // A unique_ptr would call delete by default; this deleter sends the linker through Detruire, as
  // the fixture does for its form.
  struct TDetruireLieur {
    void operator()(TAutoCloseListBoxAbstractLinker* ALieur) const { Detruire(ALieur); }
  };
  std::unique_ptr<TAutoCloseListBoxAbstractLinker, TDetruireLieur> FLieur;
  TAutoCloseListBox* FListe = nullptr;
  TCompteur FChoix;
  TCompteur FFermetures;
};

TEST_F(BoiteListe, UneListeVideSOuvreSurCinqZerosOuLaLargeurDeReference) {
  Ouvrir(0);
  ASSERT_TRUE(FLieur->DroppedDown());
  const TRect rectangle = FListe->GetBoundsRectEcran();
  // With no item to measure, the larger of two widths is expected: five zero heights against a
  // reference of 20 here, and the reference of 500 further down.
  EXPECT_EQ(rectangle.Width(), 5 * HauteurZero());
  EXPECT_EQ(rectangle.Height(), Marge());
  const TPoint origine = FFiche->GetClientOrigin();
  EXPECT_EQ(rectangle.Left, origine.X + 10);
  // The list starts one pixel under the reference: its top at 20, its height of 22, then 1.
  EXPECT_EQ(rectangle.Top, origine.Y + 20 + 22 + 1);
  FLieur->Hide();
  Ouvrir(0, {10, 20}, 500);
  EXPECT_EQ(FListe->GetBoundsRectEcran().Width(), 500);
}

TEST_F(BoiteListe, AuDelaDeDropDownCountLaHauteurSArreteEtLaBarreSAjouteALaLargeur) {
  Ouvrir(12);
  const int32_t item = HauteurZero() + Marge();
  // Twelve items are given but only eight count for the height. With a margin of 4 and a zero 14
  // high, for example, an item takes 18 and the list 4 + 8 * 18 = 148.
  EXPECT_EQ(FListe->GetBoundsRectEcran().Height(), Marge() + 8 * item);
  EXPECT_EQ(FListe->GetItemHeight(), item);
  // Measured while 12 items exceed the limit of 8, so this value still includes the scroll bar.
  const int32_t sansBarre = FListe->LargeurNecessaire();
  FListe->DropDownCount = 12;
  EXPECT_EQ(sansBarre - FListe->LargeurNecessaire(),
            GetSystemMetricsForDpi(SM_CXVSCROLL, PPIControle(FListe)));
  // The new limit changes the needed width only; the window already open keeps the width it was
  // given.
  EXPECT_EQ(FListe->GetBoundsRectEcran().Width(), sansBarre);
}

TEST_F(BoiteListe, PresDuBasDeLEcranElleSOuvreAuDessusCoupeeALaPlusGrandePlace) {
  // Ecran96 is 1080 high: the reference ends 30 pixels above its bottom.
  FFiche->SetBounds(100, 700, 400, 400);
  Application()->ProcessMessages();
  // The reference's top is at 1080 - 30 - 22 = 1028 on the screen; taking away the client origin
  // gives the form coordinate that DropDown expects.
  const int32_t hautReference = 1080 - 30 - 22 - FFiche->GetClientOrigin().Y;
  Ouvrir(12, {10, hautReference});
  const int32_t hautEcran = FFiche->GetClientOrigin().Y + hautReference;
  const TRect rectangle = FListe->GetBoundsRectEcran();
  EXPECT_EQ(rectangle.Bottom, hautEcran);
  EXPECT_EQ(rectangle.Height(), Marge() + 8 * (HauteurZero() + Marge()));

  // More items than fit above: cut to the room above the list's usual top.
  FLieur->Hide();
  FListe->DropDownCount = 200;
  Ouvrir(120, {10, hautReference});
  // With the reference's top at 1028, the height is cut to 1028 + 22 + 1 = 1051 and the top is
  // 1028 - 1051 = -23, so the bottom still touches the reference.
  EXPECT_EQ(FListe->GetBoundsRectEcran().Height(), hautEcran + 22 + 1);
  EXPECT_EQ(FListe->GetBoundsRectEcran().Top, hautEcran - (hautEcran + 22 + 1));
}

TEST_F(BoiteListe, UnClicSurUnElementChoisitMaisPasUnRelacherApresLaBarre) {
  Ouvrir(12);
  // A press on the scroll bar belongs to the non-client area, yet its release may reach the client
  // area. A release without a client press before it must choose nothing.
  Message(WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTVSCROLL), 0);
  Message(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(FChoix.Nombre, 0);
  EXPECT_TRUE(FLieur->DroppedDown());

  Message(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, FListe->ItemRect(2).Top + 2));
  Message(WM_LBUTTONUP, 0, MAKELPARAM(5, FListe->ItemRect(2).Top + 2));
  EXPECT_EQ(FChoix.Nombre, 1);
  EXPECT_EQ(FLieur->GetItemIndex(), 2);
  EXPECT_FALSE(FLieur->DroppedDown());
  EXPECT_EQ(FFermetures.Nombre, 2);  // CloseAccept's Hide, then its own
}

TEST_F(BoiteListe, LeSurvolEncadreLElementSousLaSouris) {
  Ouvrir(5);
  const TRect element = FListe->ItemRect(2);
  Message(WM_MOUSEMOVE, 0, MAKELPARAM(5, element.Top + 2));
  Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerFenetrePng(
      *FListe, String((DossierCaptures() / "boite-liste-survol-96.png").u16string())));
}

TEST_F(BoiteListe, EntreeChoisitEchapFermeSansChoisir) {
  Ouvrir(3);
  ASSERT_TRUE(FListe->Focused());
  // The release of the key is enough, with no key down before it. Escape closes once, where an
  // accepted choice counts two closings.
  Message(WM_KEYUP, VK_ESCAPE);
  EXPECT_EQ(FChoix.Nombre, 0);
  EXPECT_EQ(FFermetures.Nombre, 1);
  EXPECT_FALSE(FLieur->DroppedDown());
  Ouvrir(3);
  FListe->DeplacerSelection(true);
  ASSERT_TRUE(FLieur->DroppedDown());
  Message(WM_KEYUP, VK_RETURN);
  EXPECT_EQ(FChoix.Nombre, 1);
  EXPECT_EQ(FLieur->GetItemIndex(), 1);
}

TEST_F(BoiteListe, UnChangementDActivationDuProgrammeLaFermeSansChoisir) {
  // The program is made active first so that the later call is a real change, and again at the end
  // because this state outlives the test.
  DefinirActivationProgramme(true);
  Ouvrir(3);
  ASSERT_TRUE(FLieur->DroppedDown());
  DefinirActivationProgramme(false);
  EXPECT_FALSE(FLieur->DroppedDown());
  EXPECT_EQ(FChoix.Nombre, 0);
  EXPECT_EQ(FFermetures.Nombre, 1);
  DefinirActivationProgramme(true);
}

TEST_F(BoiteListe, LaPerteDuFocusFermeSaufVersLeRectangleDuCombo) {
  Ouvrir(3);
  TPoint curseur;
  GetCursorPos(&curseur);
  const TPoint client = FFiche->ScreenToClient(curseur);
  // A square of 10 by 10 around the cursor's present place makes the test independent of where the
  // mouse happens to be.
  FLieur->SetComboRect({client.X - 5, client.Y - 5, client.X + 5, client.Y + 5});
  FFiche->SetFocus();
  Application()->ProcessMessages();
  EXPECT_TRUE(FLieur->DroppedDown());
  EXPECT_TRUE(FFiche->Focused());

  // The list takes the focus back so that the next SetFocus is a loss again, this time with an
  // empty rectangle that excuses nothing.
  FListe->Focaliser();
  FLieur->SetComboRect({});
  FFiche->SetFocus();
  EXPECT_TRUE(FLieur->DroppedDown());  // closed from the posted message
  Application()->ProcessMessages();
  EXPECT_FALSE(FLieur->DroppedDown());
  EXPECT_EQ(FChoix.Nombre, 0);
}

TEST_F(BoiteListe, LeCrochetDeStyleDesListesEstEnregistre) {
  const auto crochets = TStyleManager::Engine()->StyleHooks(TKzListBox::Classe());
  ASSERT_EQ(crochets.size(), 1u);
  EXPECT_EQ(crochets[0], &TListBoxStyleHook::Classe());
}

}  // namespace
