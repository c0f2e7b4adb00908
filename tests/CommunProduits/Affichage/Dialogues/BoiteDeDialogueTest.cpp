/*
 * Exercises the general dialog box: the order and results of its buttons, its size around the
 * control it holds, and the search for the dialog that contains a child control. The tests build
 * an owner form, a content control and a box through the fixture's helpers. A modal test registers
 * its steps with Plus before it calls ShowModal, because that call blocks and the steps run inside
 * its loop in the order registered. The layout tests need no loop and read the sizes after
 * construction or after Show.
 */
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

class BoiteDeDialogue : public TEtapesModalesEssai {
 protected:
  // A form at the left of the 96 dpi screen or on the 144 dpi one, which the dialog centres on.
  TForm* Proprietaire(int32_t ADpi) {
    TForm* fiche = CreerComposant<TForm>(Application(), CreateNew);
    fiche->SetBounds(ADpi == 96 ? 100 : 2100, 100, 600, 400);
    fiche->Show();
    return fiche;
  }
  TPanel* Contenu(TComponent* AOwner) {
    auto* panneau = CreerComposant<TPanel>(AOwner);
    panneau->SetBounds(0, 0, 200, 60);
    return panneau;
  }
  TKzBoiteDeDialogueGenerale* Boite(TComponent* AOwner, TKzBDBoutons ABoutons,
                                    TControl* AControle) {
    return CreerComposant<TKzBoiteDeDialogueGenerale>(AOwner, ABoutons, u"Essai", AControle);
  }
  // The shown buttons' captions from left to right.
  static std::vector<String> Legendes(TKzCustomBoiteDeDialogue& ABoite) {
    // GetBouton gives null for a button the dialog does not have, so scanning the enumeration from
    // KzBYes to KzBInfo keeps just those present.
    std::vector<TKzButton*> boutons;
    for (int32_t i = KzBYes; i <= KzBInfo; ++i)
      if (TKzButton* bouton = ABoite.GetBouton(static_cast<TKzBDBouton>(i)))
        boutons.push_back(bouton);
    // Sorting by left edge makes the result depend on the layout on screen; without it the
    // captions would come out in enumeration order and the order check would prove nothing.
    std::sort(boutons.begin(), boutons.end(),
              [](TKzButton* A, TKzButton* B) { return A->GetLeft() < B->GetLeft(); });
    std::vector<String> legendes;
    for (TKzButton* bouton : boutons) legendes.push_back(bouton->GetCaption());
    return legendes;
  }
};

// Records the sender of a click notification, so a test can check both which button fired and how
// many times.
struct TClics {
  void Clic(TObject* ASender) { Emetteurs.push_back(ASender); }
  std::vector<TObject*> Emetteurs;
};

struct TCasBoutons {
  TKzBDBoutons Boutons;
  std::vector<String> Legendes;
  // What ShowModal returns after Escape. In the table it is the cancel or no result when the set
  // has such a button, and mrOk otherwise.
  TModalResult Echap;
  TKzBDBouton Clic;
  // mrNone here still means that the click ended ShowModal, as for KzBCreer and KzBInterrompre;
  // the result alone does not tell such a click from the close box.
  TModalResult ResultatClic;
};

TEST_F(BoiteDeDialogue, ButtonsReadInEnumerationOrderAndEscapeAndClicksGiveTheirResults) {
  // Some sets are written against their reading order on purpose: {KzBOK, KzBCancel} must read
  // Annuler then Valider, so the position comes from the enumeration and not from the order given.
  const TCasBoutons cas[] = {
      {{KzBYes, KzBNo}, {u"&Oui", u"&Non"}, mrNo, KzBYes, mrYes},
      {{KzBOK, KzBCancel}, {u"&Annuler", u"&Valider"}, mrCancel, KzBOK, mrOk},
      {{KzBFermer}, {u"&Fermer"}, mrOk, KzBFermer, mrOk},
      {{KzBNoToAll, KzBYesToAll},
       {u"Oui pour tous", u"Non pour tous"},
       mrNoToAll,
       KzBYesToAll,
       mrYesToAll},
      {{KzBCreer, KzBSuppression},
       {u"&Créer", u"&Confirmer la suppression"},
       mrOk,
       KzBCreer,
       mrNone},
      {{KzBInterrompre, KzBRetry}, {u"&Réessayer", u"&Interrompre"}, mrOk, KzBInterrompre, mrNone},
  };
  for (const int32_t dpi : {96, 144}) {
    TForm* proprietaire = Proprietaire(dpi);
    for (const TCasBoutons& c : cas) {
      SCOPED_TRACE(EnUtf8(c.Legendes.front()) + " at " + std::to_string(dpi));
      auto* boite = Boite(proprietaire, c.Boutons, Contenu(proprietaire));
      Plus([&] {
        EXPECT_EQ(boite->GetCurrentPPI(), dpi);
        EXPECT_EQ(Legendes(*boite), c.Legendes);
        // Right-aligned, 6 pixels apart, tab order left to right.
        const int32_t ecart = ValeurSelonDPI(6, dpi);
        // The walk goes from the last enumerator to the first, thus from right to left. Each
        // button found must end at droite, which then moves to that button's left edge less the
        // gap. Tab orders must fall along the way; -1 marks that no button has been met yet.
        int32_t droite = boite->GetPanneauBoutons()->GetClientWidth() - ecart;
        int32_t ordre = -1;
        for (int32_t i = KzBInfo; i >= KzBYes; --i) {
          TKzButton* bouton = boite->GetBouton(static_cast<TKzBDBouton>(i));
          if (!bouton) continue;
          EXPECT_EQ(bouton->GetLeft() + bouton->GetWidth(), droite) << EnUtf8(bouton->GetCaption());
          droite = bouton->GetLeft() - ecart;
          EXPECT_TRUE(ordre == -1 || bouton->GetTabOrder() < ordre);
          ordre = bouton->GetTabOrder();
        }
        EnvoyerTouche(*boite->GetPanneauBoutons(), Qt::Key_Escape);
      });
      EXPECT_EQ(boite->ShowModal(), c.Echap);
      // The same box is shown a second time, so this also checks that the Escape result of the
      // first showing does not linger.
      Plus([&] { Cliquer(*boite->GetBouton(c.Clic)); });
      EXPECT_EQ(boite->ShowModal(), c.ResultatClic);
      EXPECT_TRUE(EtapesFinies());
      Detruire(boite);
    }
    Detruire(proprietaire);
  }
}

TEST_F(BoiteDeDialogue, TheCloseBoxGivesNoneAndTheInfoButtonLeavesTheDialogOpen) {
  TForm* proprietaire = Proprietaire(96);
  auto* boite = Boite(proprietaire, {KzBInfo, KzBFermer}, Contenu(proprietaire));
  // SC_CLOSE is the system command that a window's close box sends.
  Plus([&] { SendMessage(boite->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
  EXPECT_EQ(boite->ShowModal(), mrNone);
  EXPECT_EQ(boite->BoutonPresse, KzBAucun);

  TClics clics;
  boite->SetClicBouton(KzBInfo, TNotifyEvent(&clics, &TClics::Clic));
  Plus([&] { Cliquer(*boite->GetBouton(KzBInfo)); });
  // This step can run only if the click on the info button left the modal loop going; the
  // KzBFermer click then ends it with mrOk.
  Plus([&] {
    EXPECT_TRUE(boite->GetVisible());
    EXPECT_EQ(boite->BoutonPresse, KzBAucun);
    Cliquer(*boite->GetBouton(KzBFermer));
  });
  EXPECT_EQ(boite->ShowModal(), mrOk);
  EXPECT_EQ(clics.Emetteurs, std::vector<TObject*>{boite->GetBouton(KzBInfo)});
}

TEST_F(BoiteDeDialogue, SizesItselfAroundTheControlWithItsMargins) {
  TForm* proprietaire = Proprietaire(96);
  TPanel* contenu = Contenu(proprietaire);
  auto* boite = Boite(proprietaire, {KzBOK, KzBCancel}, contenu);
  // With no border the client area is the control plus its margins: 5 + 400 + 5 = 410 wide and 10
  // + 200 + 5 = 215 high, to which the button band adds 36, giving 251.
  boite->SetBorderWidth(0);
  boite->SetTailleControle(400, 200);
  const int32_t bande = 32 + 4;
  EXPECT_EQ(boite->GetClientWidth(), 410);
  EXPECT_EQ(boite->GetClientHeight(), 215 + bande);
  EXPECT_EQ(contenu->GetBoundsRect(), Bounds(5, 10, 400, 200));
  // Without skin data each button counts 15 pixels more.
  boite->Show();
  const int32_t boutons =
      boite->GetBouton(KzBOK)->GetWidth() + boite->GetBouton(KzBCancel)->GetWidth();
  EXPECT_EQ(boite->GetConstraints().MinWidth,
            1 + boutons + 2 * 15 + boite->GetMargins().Left + boite->GetMargins().Right);
  boite->Hide();

  // With an empty button set the panel is hidden, so the height stays at 215 without the band and
  // no minimum width is imposed.
  auto* sansBoutons = Boite(proprietaire, {}, Contenu(proprietaire));
  sansBoutons->SetBorderWidth(0);
  sansBoutons->SetTailleControle(400, 200);
  sansBoutons->Show();
  EXPECT_FALSE(sansBoutons->GetPanneauBoutons()->GetVisible());
  EXPECT_EQ(sansBoutons->GetClientHeight(), 215);
  EXPECT_EQ(sansBoutons->GetConstraints().MinWidth, 0);

  // A null control is accepted: the box falls back to a width of 300 plus both borders and a
  // height of 100 + 36 = 136.
  auto* vide = Boite(proprietaire, {KzBFermer}, nullptr);
  EXPECT_EQ(vide->GetClientWidth(), 2 * vide->GetBorderWidth() + 300);
  EXPECT_EQ(vide->GetClientHeight(), 100 + bande);
}

TEST_F(BoiteDeDialogue, FitsAFrameToItsContentAndFindsItsDialogFromAChild) {
  TForm* proprietaire = Proprietaire(96);
  auto* cadre = CreerComposant<TKzSkinFrame>(proprietaire);
  cadre->SetBounds(0, 0, 50, 20);
  auto* libelle = CreerComposant<TKzLabel>(cadre);
  libelle->SetParent(cadre);
  libelle->SetBounds(8, 8, 250, 90);
  auto* boite = Boite(proprietaire, {KzBOK}, cadre);
  // The frame started at 50 by 20 and must grow to reach the label's far corner: 8 + 250 = 258
  // across and 8 + 90 = 98 down.
  EXPECT_GE(cadre->GetWidth(), 258);
  EXPECT_GE(cadre->GetHeight(), 98);
  // The label sits two levels down, in the frame that the box holds, so the search has to climb
  // through its parents. A form outside any dialog gives null.
  EXPECT_EQ(GetBoiteDeDialogueParente(libelle), boite);
  EXPECT_EQ(GetBoiteDeDialogueParente(proprietaire), nullptr);
  boite->AjusterTaille(true);
  EXPECT_GE(cadre->GetWidth(), 450);
}

// A general dialog with [Valider, Annuler] around a frame, light and dark, at both dpi.
TEST_F(BoiteDeDialogue, Grabs) {
  for (const int32_t dpi : {96, 144}) {
    for (const bool sombre : {false, true}) {
      const TThemeEssai theme(sombre);
      TForm* proprietaire = Proprietaire(dpi);
      auto* cadre = CreerComposant<TKzSkinFrame>(proprietaire);
      auto* libelle = CreerComposant<TKzLabel>(cadre);
      libelle->SetParent(cadre);
      libelle->SetCaption(u"Enregistrer les modifications du relais ?");
      libelle->SetBounds(0, 0, 260, 40);
      auto* boite = Boite(proprietaire, {KzBOK, KzBCancel}, cadre);
      boite->Show();
      ASSERT_EQ(boite->GetCurrentPPI(), dpi);
      TBitmap image;
      image.SetSize(boite->GetWidth(), boite->GetHeight());
      boite->PaintTo(image.GetCanvas(), 0, 0);
      Capturer(image, std::string("dialogue-general") + (sombre ? "-sombre-" : "-clair-") +
                          std::to_string(dpi) + ".png");
      EXPECT_FALSE(IsRectEmpty(BornesEncre(image, image.GetCanvas()->GetPixel(1, 1))));
      // The box, the frame and, through it, the label are owned by this form, so they go with it
      // while the pass's theme is still in force.
      Detruire(proprietaire);
    }
  }
}

}  // namespace
