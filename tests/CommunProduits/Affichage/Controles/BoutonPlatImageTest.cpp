/*
 * Checks the flat picture button's behaviour: states, clicks, groups, hints, automatic repetition,
 * resource pictures and deferred destruction. Input is written as strings of letters that Suite
 * feeds one by one to Pas, which sends the matching message or call. The handlers and the test
 * menu append to one journal, so a test can compare both the events and their order. The
 * repetition tests advance time with Attendre.
 */
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Base/Format.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

using Lignes = std::vector<std::string>;

// A menu that records where it would drop instead of showing itself.
class TMenuEssai final : public TKzPopupMenu {
 public:
  KZ_CLASSE(TMenuEssai, TKzPopupMenu)
  using TKzPopupMenu::TKzPopupMenu;
  // Must be set before the menu can drop: Popup uses it without a null check.
  Lignes* Journal = nullptr;
  void Popup(int32_t AX, int32_t AY) override {
    Journal->push_back("menu " + std::to_string(AX) + "," + std::to_string(AY));
  }
};

// A shown form holding glyph buttons with a caption below, their events journalled.
class BoutonPlatImageTest : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  BoutonPlatImageTest() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 400, 300);
    FFiche->Show();
    FBouton = Bouton(10, 10);
  }
  // Moves the pointer away from the button, so that its position does not carry over to the next
  // test.
  ~BoutonPlatImageTest() override { SetCursorPos(0, 0); }

  TKzFlatBoutonImage* Bouton(int32_t AX, int32_t AY) {
    auto* bouton = CreerComposant<TKzFlatBoutonImage>(FFiche);
    bouton->SetParent(FFiche);
    bouton->SetGlyphe(C_icon_search, clNone);
    bouton->SetCaption(u"Chercher");
    bouton->SetBounds(AX, AY, 80, 60);
    bouton->OnClick = TNotifyEvent(this, &BoutonPlatImageTest::SurClic);
    bouton->OnImageClick = TNotifyEvent(this, &BoutonPlatImageTest::SurImage);
    return bouton;
  }
  void SurClic(TObject* ASender) {
    // Only the fixture's own button is logged as "clic"; this is how the group test sees which
    // button was clicked.
    FJournal.push_back(ASender == FBouton ? "clic" : "clic autre");
  }
  void SurImage(TObject*) { FJournal.push_back("image"); }

  // One step of input: the pointer is put where the step says first.
  void Pas(TKzFlatBoutonImage& ABouton, char APas) {
    const TRect image = ABouton.RectImage();
    const TPoint surImage{(image.Left + image.Right) / 2, (image.Top + image.Bottom) / 2};
    // The caption lies below the picture, so a point 4 pixels above the bottom edge is on it: (40,
    // 56) for a button of 80 by 60.
    const TPoint surLegende{ABouton.GetWidth() / 2, ABouton.GetHeight() - 4};
    // Records the point in the button's coordinates for later presses and releases, and moves the
    // real cursor to the same place on screen, for code that asks where the cursor is.
    const auto poser = [&](TPoint APoint) {
      FPointeur = APoint;
      const TPoint ecran = ABouton.ClientToScreen(APoint);
      SetCursorPos(ecran.X, ecran.Y);
    };
    // Worked out before the switch, so it is where an earlier step left the pointer. That suits a
    // press or a release, but the moves below must build their own value after poser has changed
    // FPointeur.
    const LPARAM position = MAKELPARAM(FPointeur.X, FPointeur.Y);
    switch (APas) {
      case 'E':
        ABouton.Perform(CM_MOUSEENTER);
        break;
      case 'I':
      case 'C':
        poser(APas == 'I' ? surImage : surLegende);
        ABouton.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(FPointeur.X, FPointeur.Y));
        break;
      case 'P':
        ABouton.Perform(WM_LBUTTONDOWN, MK_LBUTTON, position);
        break;
      case 'R':
        ABouton.Perform(WM_LBUTTONUP, 0, position);
        break;
      case 'L':
        poser({-50, -50});
        ABouton.Perform(CM_MOUSELEAVE);
        break;
      case 'K':
        ABouton.Perform(WM_KEYDOWN, VK_RETURN);
        break;
      case 'S':
        ABouton.Perform(WM_KEYDOWN, VK_SPACE);
        break;
      case 'D':
        ABouton.SetEnabled(false);
        break;
      case 'A':
        ABouton.SetEnabled(true);
        break;
      case 'B':
        ABouton.SetDown(true);
        break;
      case 'X':
        ABouton.DebutCommande();
        break;
      case 'Y':
        ABouton.FinCommande();
        break;
      case 'F':
        ABouton.SetFocus();
        break;
      default:
        // An unknown letter fails the test instead of being ignored, so a typing mistake in a
        // sequence shows up.
        FAIL() << APas;
    }
  }
  void Suite(TKzFlatBoutonImage& ABouton, const std::string& APas) {
    for (const char pas : APas) Pas(ABouton, pas);
  }

  TForm* FFiche = nullptr;
  TKzFlatBoutonImage* FBouton = nullptr;
  TPoint FPointeur{-50, -50};
  Lignes FJournal;
};

// Combines states into the bit mask that GetEtats returns, so that expected values can be listed
// by name.
constexpr TEtatsBouton Etats(std::initializer_list<EnumFBITypeImage> AEtats) {
  TEtatsBouton etats = 0;
  for (const EnumFBITypeImage etat : AEtats) etats |= BitEtat(etat);
  return etats;
}

TEST_F(BoutonPlatImageTest, UnNouveauBoutonASesValeursParDefaut) {
  // Made directly and not through Bouton, which would already have changed the picture, the
  // caption and the size.
  auto* bouton = CreerComposant<TKzFlatBoutonImage>(FFiche);
  EXPECT_EQ(bouton->GetWidth(), 20);
  EXPECT_EQ(bouton->GetHeight(), 20);
  EXPECT_EQ(bouton->GetButtonStates(), bs6Etats);
  EXPECT_EQ(bouton->GetCaptionLayout(), ftlBottom);
  EXPECT_EQ(bouton->GetCaptionLineCount(), 2);
  EXPECT_EQ(bouton->GetFaceColor(), clNone);
  EXPECT_TRUE(bouton->GetTabStop());
  EXPECT_EQ(bouton->Cursor, crCurseurClic);
  EXPECT_EQ(bouton->GetEtats(), BitEtat(FBITI_Normal));
  EXPECT_EQ(bouton->GetTypeImage(), kImagePng);
}

TEST_F(BoutonPlatImageTest, SuitesDEntreesEtatsEtEvenements) {
  auto* menu = CreerComposant<TMenuEssai>(FFiche);
  menu->Journal = &FJournal;
  // The menu is expected at the button's bottom left corner, in screen coordinates.
  const TPoint coin = FBouton->ClientToScreen({0, FBouton->GetHeight()});
  const std::string menuAttendu = "menu " + std::to_string(coin.X) + "," + std::to_string(coin.Y);
  // A row gives the steps, whether a menu is attached, then the states, displayed state and events
  // expected. "EIPR" enters, moves onto the picture, presses and releases: the click comes first,
  // then the picture's event, then the menu. "ECPR" does the same on the caption and only clicks.
  // "XECPRYPR" clicks once, because the first press falls inside the command and the second comes
  // after its end.
  const struct {
    const char* Suite;
    bool AvecMenu;
    TEtatsBouton Etats;
    EnumFBITypeImage EtatImage;
    Lignes Evenements;
  } kCas[] = {
      {"EIPR", true, Etats({FBITI_Normal, FBITI_MouseOn, FBITI_DownMouseOn}), FBITI_MouseOn,
       {"clic", "image", menuAttendu}},
      {"ECPR", true, Etats({FBITI_Normal, FBITI_MouseOn}), FBITI_MouseOn, {"clic"}},
      {"EIPL", false, Etats({FBITI_Normal, FBITI_Click}), FBITI_Click, {}},
      {"EIP", false, Etats({FBITI_Normal, FBITI_Click, FBITI_DownMouseOn}), FBITI_Click, {}},
      {"FK", false, Etats({FBITI_Normal}), FBITI_Normal, {"clic"}},
      {"FS", false, Etats({FBITI_Normal}), FBITI_Normal, {"clic"}},
      {"FDKS", false, Etats({FBITI_Disabled}), FBITI_Disabled, {}},
      {"DA", false, Etats({FBITI_Normal}), FBITI_Normal, {}},
      {"XECPR", false, Etats({FBITI_Normal, FBITI_MouseOn}), FBITI_MouseOn, {}},
      {"XECPRYPR", false, Etats({FBITI_Normal, FBITI_MouseOn}), FBITI_MouseOn, {"clic"}},
      {"BECPR", false, Etats({FBITI_Normal, FBITI_MouseOn}), FBITI_MouseOn, {"clic"}},
  };
  for (const auto& cas : kCas) {
    FJournal.clear();
    // A null pointer detaches the menu left by an earlier row.
    FBouton->SetMenuDeroulant(cas.AvecMenu ? menu : nullptr);
    Suite(*FBouton, cas.Suite);
    EXPECT_EQ(FBouton->GetEtats(), cas.Etats) << cas.Suite;
    // Several states can be set together; this checks which one is displayed. After "EIP", for
    // instance, it is FBITI_Click, ahead of FBITI_DownMouseOn.
    EXPECT_EQ(FBouton->GetEtatImage(), cas.EtatImage) << cas.Suite;
    EXPECT_EQ(FJournal, cas.Evenements) << cas.Suite;
    // Back to rest for the next row.
    FBouton->FinCommande();
    // Disabling then enabling clears what a row left behind, such as the FBITI_Click of "EIP", and
    // the last step takes the pointer off the button. Without this, "FK" would not find
    // FBITI_Normal alone.
    Suite(*FBouton, "DAL");
  }
}

TEST_F(BoutonPlatImageTest, UnePressionSansPouvoirPrendreLeFocusNeCliquePas) {
  // An edit that keeps the focus when asked to give it up.
  class TEditionTenace final : public TEdit {
   public:
    KZ_CLASSE(TEditionTenace, TEdit)
    using TEdit::TEdit;

   protected:
    // The base class first handles the loss of focus, then the edit takes the focus back, so the
    // button's attempt to get it fails.
    void WndProc(TMessage& AMessage) override {
      TEdit::WndProc(AMessage);
      if (AMessage.Msg == WM_KILLFOCUS) ::SetFocus(GetHandle());
    }
  };
  auto* edition = CreerComposant<TEditionTenace>(FFiche);
  edition->SetParent(FFiche);
  edition->SetBounds(200, 10, 100, 24);
  edition->SetFocus();
  Suite(*FBouton, "ECPR");
  // A press counts only once the button has the focus: otherwise there is neither a click on
  // release nor a pressed state.
  EXPECT_EQ(FJournal, Lignes{});
  EXPECT_EQ(FBouton->GetEtats() & BitEtat(FBITI_Click), 0);
}

TEST_F(BoutonPlatImageTest, SansGroupeLeBoutonResteLeve) {
  // GroupIndex is left at its default, so there is no group: the request to go down is ignored,
  // and a click does not toggle the button either.
  FBouton->SetDown(true);
  EXPECT_FALSE(FBouton->GetDown());
  Suite(*FBouton, "ECPR");
  EXPECT_FALSE(FBouton->GetDown());
}

TEST_F(BoutonPlatImageTest, UnGroupeGardeAuPlusUnBoutonEnfonceEtPartageAllowAllUp) {
  TKzFlatBoutonImage* boutons[] = {FBouton, Bouton(100, 10), Bouton(190, 10)};
  // The shared GroupIndex is what links the buttons; from here on, pressing one raises the others.
  for (TKzFlatBoutonImage* bouton : boutons) bouton->GroupIndex = 1;
  Suite(*boutons[0], "ECPRL");
  EXPECT_TRUE(boutons[0]->GetDown());
  Suite(*boutons[1], "ECPRL");
  EXPECT_FALSE(boutons[0]->GetDown());
  EXPECT_TRUE(boutons[1]->GetDown());
  EXPECT_EQ(boutons[1]->GetEtatImage(), FBITI_Down);
  // Clicking the button that is already down leaves it down, as the group does not yet allow all
  // its buttons to be up. The click is still reported.
  Suite(*boutons[1], "ECPRL");
  EXPECT_TRUE(boutons[1]->GetDown());

  // Set on one button, the permission reaches the whole group, and the next click on the pressed
  // button can raise it.
  boutons[2]->SetAllowAllUp(true);
  EXPECT_TRUE(boutons[0]->GetAllowAllUp());
  EXPECT_TRUE(boutons[1]->GetAllowAllUp());
  Suite(*boutons[1], "ECPRL");
  EXPECT_FALSE(boutons[1]->GetDown());

  boutons[2]->SetDown(true);
  // Putting a button down from code raises the others just as a click does.
  boutons[0]->SetDownSansClic(true);
  EXPECT_FALSE(boutons[2]->GetDown());
  EXPECT_TRUE(boutons[0]->GetDown());
  // Four entries for four clicks, one on the first button and three on the second: neither SetDown
  // nor SetDownSansClic reports a click.
  EXPECT_EQ(FJournal, (Lignes{"clic", "clic autre", "clic autre", "clic autre"}));

  // A press during a running command drops the click, but the group button still toggles.
  FJournal.clear();
  boutons[1]->DebutCommande();
  Suite(*boutons[1], "ECPRL");
  EXPECT_TRUE(boutons[1]->GetDown());
  EXPECT_FALSE(boutons[0]->GetDown());
  EXPECT_EQ(FJournal, Lignes{});
}

TEST_F(BoutonPlatImageTest, LesIndicationsSuiventLEtatSaufPendantUneCommande) {
  // In a group the button can stay down, which the test needs to reach HintDown.
  FBouton->GroupIndex = 1;
  FBouton->SetHint(u"Aide");
  FBouton->HintUp = u"Enfoncer";
  FBouton->HintDown = u"Relever";
  const auto indication = [&] {
    THintInfo info;
    info.HintStr = FBouton->GetHint();
    FBouton->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info.HintStr;
  };
  EXPECT_EQ(indication(), u"Enfoncer");
  FBouton->SetDown(true);
  EXPECT_EQ(indication(), u"Relever");
  FBouton->DebutCommande();
  // During a command the button does not replace the hint, so the general one comes back unchanged
  // although the button is still down.
  EXPECT_EQ(indication(), u"Aide");
}

TEST_F(BoutonPlatImageTest, LaRepetitionCliqueAuTroisiemeTopPuisToutesLes150ms) {
  FBouton->SetAutoRepeat(true);
  Suite(*FBouton, "EC");
  // The key's state is set separately from the press message, so that the mouse button reads as
  // held while time passes.
  DefinirEtatTouche(VK_LBUTTON, true);
  Pas(*FBouton, 'P');
  std::vector<int> instants;
  // Steps of 50 ms are finer than the 150 ms period, so each click is dated to the step in which
  // it happened.
  for (int instant = 50; instant <= 1000; instant += 50) {
    const size_t avant = FJournal.size();
    Attendre(50);
    if (FJournal.size() > avant) instants.push_back(instant);
  }
  DefinirEtatTouche(VK_LBUTTON, false);
  Pas(*FBouton, 'R');
  // The first two ticks, at 150 and 300 ms, do not click; the third does, at 450, and then each
  // following one.
  EXPECT_EQ(instants, (std::vector<int>{450, 600, 750, 900}));
  // Four clicks come from the repetition and the fifth from the release; the press itself gives
  // none.
  EXPECT_EQ(FJournal.size(), 5u);
}

TEST_F(BoutonPlatImageTest, SortirDuBoutonArreteLaRepetition) {
  FBouton->SetAutoRepeat(true);
  Suite(*FBouton, "EC");
  DefinirEtatTouche(VK_LBUTTON, true);
  Pas(*FBouton, 'P');
  // Three ticks of 150 ms bring the first repeated click, at 450 ms.
  for (int tic = 0; tic < 3; ++tic) Attendre(150);
  EXPECT_EQ(FJournal.size(), 1u);
  // Only the cursor moves: no leave message is sent, so the button has to notice by itself that
  // the pointer has gone. Four more ticks then add no click, and the hover state is dropped.
  SetCursorPos(0, 0);
  for (int tic = 0; tic < 4; ++tic) Attendre(150);
  DefinirEtatTouche(VK_LBUTTON, false);
  EXPECT_EQ(FJournal.size(), 1u);
  EXPECT_FALSE(FBouton->GetEtats() & BitEtat(FBITI_MouseOn));
}

TEST_F(BoutonPlatImageTest, ImageRessourceDejaMontreeOuAbsente) {
  FBouton->SetImageRessource(u"BouclierElevation");
  const TKzPngImage* png = FBouton->GetPng();
  ASSERT_NE(png, nullptr);
  EXPECT_GT(png->GetHeight(), 0);
  FBouton->SetGlyphe(C_icon_search, clNone);
  FBouton->SetImageRessource(u"BouclierElevation");
  // The same pointer comes back: asking again for the resource already loaded reuses its picture,
  // and only the display switches from the glyph back to the PNG.
  EXPECT_EQ(FBouton->GetPng(), png);
  EXPECT_EQ(FBouton->GetTypeImage(), kImagePng);
  EXPECT_FALSE(FBouton->GetInfoChar().Initialized());

  FBouton->SetImageRessource(u"ImageInconnue");
  // An unknown resource keeps its name and still gives a picture 20 pixels high, so callers do not
  // get a null pointer.
  EXPECT_EQ(FBouton->GetNomRessource(), u"ImageInconnue");
  ASSERT_NE(FBouton->GetPng(), nullptr);
  EXPECT_EQ(FBouton->GetPng()->GetHeight(), 20);
}

TEST_F(BoutonPlatImageTest, LeMessagePriveLibereLeBoutonASonTour) {
  bool detruit = false;
  struct TTemoin {
    bool& Detruit;
    void SurDestruction(TObject*) { Detruit = true; }
  } temoin{detruit};
  FBouton->SetOnDestruction(TNotifyEvent(&temoin, &TTemoin::SurDestruction));
  // Posted and not sent: the button stays alive until the queue is processed, so code still
  // running in it can finish first.
  PostMessage(FBouton->GetHandle(), WM_LIBERER_BOUTON, 0, 0);
  EXPECT_FALSE(detruit);
  Application()->ProcessMessages();
  EXPECT_TRUE(detruit);
  // FBouton points to a destroyed object from here on, so the check goes through the form.
  EXPECT_EQ(FFiche->GetControlCount(), 0);
}

}  // namespace
