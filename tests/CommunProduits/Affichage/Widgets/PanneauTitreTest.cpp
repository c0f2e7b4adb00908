/*
 * Checks a title bar panel that lays out a caption, standard and extra buttons and two groups of
 * added controls. The fixture makes forms, title panels and sized controls; a test sets the panel
 * up, changes its width or moves its form, calls Rearranger and reads the resulting bounds. The
 * rest covers separators, hints for cut titles, the course toggle and the control a panel can
 * expand or collapse. Screen position matters: a form moved far to the right lands on a 144 dpi
 * screen.
 */
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

class PanneauTitre : public TBoucleFichesEssai {
 protected:
  PanneauTitre() { FFiche = Fiche(100, 600); }
  ~PanneauTitre() override { Detruire(FFiche); }

  // The left position also picks the screen: forms start at 100, on the 96 dpi one, and are moved
  // to 2100 by tests that need 144 dpi.
  static TForm* Fiche(int32_t AGauche, int32_t ALargeur) {
    auto* fiche = CreerComposant<TForm>(nullptr);
    fiche->SetBounds(AGauche, 100, ALargeur, 300);
    fiche->Show();
    return fiche;
  }
  // Placed by its bounds, so that the tests set its width.
  static TKzPanelTitre* Titre(TForm& AFiche, StringView ACaption, int32_t AHaut = 0) {
    auto* titre = CreerComposant<TKzPanelTitre>(&AFiche);
    titre->SetParent(&AFiche);
    // A height of 0 is passed because the panel sets its own, from its title level and the dpi.
    titre->SetBounds(0, AHaut, AFiche.GetClientWidth(), 0);
    titre->SetCaption(ACaption);
    return titre;
  }
  // Makes a control of a known width, 20 pixels high, with the form as its first parent; the
  // caller then hands it to a title panel.
  template <class T>
  static T* Controle(TForm& AFiche, int32_t ALargeur) {
    auto* controle = CreerComposant<T>(&AFiche);
    controle->SetParent(&AFiche);
    // An automatic size would override the width asked for, so it is turned off on flat image
    // buttons, the type among those used here that has it.
    if constexpr (std::is_base_of_v<TKzFlatBoutonImage, T>) controle->SetAutosize(false);
    controle->SetBounds(0, 0, ALargeur, 20);
    return controle;
  }
  // The right edge is exclusive: a control at left 10 with width 20 gives 30, the left of one that
  // touches it.
  static int32_t Droite(const TControl& AControle) {
    return AControle.GetLeft() + AControle.GetWidth();
  }

  TForm* FFiche = nullptr;
};

TEST_F(PanneauTitre, TheQuitButtonIsRightmostAndHelpOneMarginToItsLeft) {
  TKzPanelTitre* titre = Titre(*FFiche, u"Serveurs");
  titre->SetAnchors(akLeft | akTop | akRight);
  titre->SetBouton(TKzPanelTitre::BoutonAide, true);
  titre->SetBouton(TKzPanelTitre::BoutonQuitter, true);
  // From 96 to 144 dpi sizes grow by half: 26 gives 39, and the margin of 5 gives 7.5, cut to 7.
  // The last case returns to the first screen and must find the original values, with no rounding
  // drift.
  const struct {
    int32_t Gauche, Hauteur, Marge;
  } cas[] = {{100, 26, 5}, {2100, 39, 7}, {100, 26, 5}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Gauche);
    FFiche->SetLeft(c.Gauche);
    // The dpi change that follows the move is handled through messages, so they run before the
    // layout is asked for.
    Application()->ProcessMessages();
    titre->Rearranger();
    const TKzBoutonTitre& quitter = *titre->BoutonStandard(TKzPanelTitre::BoutonQuitter);
    const TKzBoutonTitre& aide = *titre->BoutonStandard(TKzPanelTitre::BoutonAide);
    EXPECT_EQ(titre->GetHeight(), c.Hauteur);
    EXPECT_EQ(titre->GetMarge(), c.Marge);
    EXPECT_EQ(quitter.GetHeight(), c.Hauteur);
    EXPECT_EQ(Droite(quitter), titre->GetWidth() - c.Marge);
    EXPECT_EQ(Droite(aide), quitter.GetLeft() - c.Marge);
  }
  EXPECT_EQ(titre->BoutonStandard(TKzPanelTitre::BoutonAide)->GetHint(), u"Aide");
  titre->SetBouton(TKzPanelTitre::BoutonAide, false);
  EXPECT_FALSE(titre->GetBouton(TKzPanelTitre::BoutonAide));
  // Turning a standard button off removes it: the accessor gives null, so a pointer obtained
  // earlier must not be kept.
  EXPECT_EQ(titre->BoutonStandard(TKzPanelTitre::BoutonAide), nullptr);
}

// Left group: a flat button (24) and an edit (100); right group: an edit (80); spacing 4 each;
// the quit button. 216 pixels asked for; the room is the width less 31 (margin, button, margin).
TEST_F(PanneauTitre, ShrinkingGroupsShareOneRatioFlatButtonsKeepTheirWidth) {
  TKzPanelTitre* titre = Titre(*FFiche, u"Titre");
  titre->SetBouton(TKzPanelTitre::BoutonQuitter, true);
  auto* bouton = Controle<TKzFlatBoutonImage>(*FFiche, 24);
  auto* gauche = Controle<TEdit>(*FFiche, 100);
  auto* droite = Controle<TEdit>(*FFiche, 80);
  // The result is the position within the group, so the first control of the right group gets 0
  // again. A control already held, a null one or an unknown group gives -1 and adds nothing.
  EXPECT_EQ(titre->AjouterControle(bouton, 0, 4), 0);
  EXPECT_EQ(titre->AjouterControle(gauche, 0, 4), 1);
  EXPECT_EQ(titre->AjouterControle(droite, 1, 4), 0);
  EXPECT_EQ(titre->AjouterControle(droite, 0, 4), -1) << "held already";
  EXPECT_EQ(titre->AjouterControle(nullptr, 0, 4), -1);
  EXPECT_EQ(titre->AjouterControle(Controle<TEdit>(*FFiche, 10), 3, 4), -1);
  // At 250 the room is 219, enough for the 216 once the title is given up. At 200 it is 169: the
  // ratio 169/216 turns 100 into 78 and 80 into 62, rounded down. At 150, 119/216 gives 55 and 44.
  // At 30 no room is left and all widths fall to 0. The final 600 shows that the wanted widths are
  // remembered, not computed from the shrunken ones.
  const struct {
    int32_t Largeur;
    bool Titre;
    int32_t Bouton, Gauche, Droite;
  } cas[] = {
      {600, true, 24, 100, 80}, {400, true, 24, 100, 80}, {250, false, 24, 100, 80},
      {200, false, 24, 78, 62}, {150, false, 24, 55, 44}, {30, false, 0, 0, 0},
      {600, true, 24, 100, 80},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Largeur);
    titre->SetWidth(c.Largeur);
    titre->Rearranger();
    EXPECT_EQ(!IsRectEmpty(titre->GetRectTitre()), c.Titre);
    EXPECT_EQ(bouton->GetWidth(), c.Bouton);
    EXPECT_EQ(gauche->GetWidth(), c.Gauche);
    EXPECT_EQ(droite->GetWidth(), c.Droite);
    // With everything at zero width, the positions mean nothing.
    if (c.Largeur < 100) continue;
    EXPECT_GE(bouton->GetLeft(), titre->GetRectTitre().Right + 4);
    EXPECT_EQ(gauche->GetLeft(), Droite(*bouton) + 4);
    // The flat button kept its width: the right group yields to the left one, never overlaps.
    EXPECT_LE(Droite(*gauche), droite->GetLeft());
    // Only when the title still fits is the right group sure to end exactly one spacing before the
    // quit button.
    if (c.Titre)
      EXPECT_EQ(Droite(*droite) + 4,
                titre->BoutonStandard(TKzPanelTitre::BoutonQuitter)->GetLeft());
    EXPECT_EQ(gauche->GetTop(), (titre->GetHeight() - gauche->GetHeight()) / 2);
  }
  // At the application-commands level nothing shrinks.
  titre->SetNiveauTitre(TT_CommandesApplication);
  titre->SetWidth(150);
  titre->Rearranger();
  EXPECT_EQ(gauche->GetWidth(), 100);
  EXPECT_EQ(droite->GetWidth(), 80);
}

TEST_F(PanneauTitre, AControlResizedByCodeKeepsItsNewWidth) {
  TKzPanelTitre* titre = Titre(*FFiche, u"Titre");
  auto* edition = Controle<TEdit>(*FFiche, 100);
  titre->AjouterControle(edition, 0, 4);
  titre->Rearranger();
  // A width set from outside replaces the one recorded when the control was added, so the later
  // layouts come back to 140 and not to 100.
  edition->SetWidth(140);
  titre->SetWidth(200);
  titre->Rearranger();
  titre->SetWidth(600);
  titre->Rearranger();
  EXPECT_EQ(edition->GetWidth(), 140);
}

// The order is separator, edit, separator, separator, hidden edit, edit, separator. Of the
// separators at 0, 2, 3 and 6, only 2 stays: 0 has nothing before it, 3 follows another one and 6
// ends the group.
TEST_F(PanneauTitre, ASeparatorEndingAGroupOrFollowingAnotherIsHidden) {
  TKzPanelTitre* titre = Titre(*FFiche, u"Titre");
  titre->AjouterSeparateur(0);
  titre->AjouterControle(Controle<TEdit>(*FFiche, 50), 0, 4);
  titre->AjouterSeparateur(0);
  titre->AjouterSeparateur(0);
  auto* cachee = Controle<TEdit>(*FFiche, 50);
  cachee->SetVisible(false);
  titre->AjouterControle(cachee, 0, 4);
  titre->AjouterControle(Controle<TEdit>(*FFiche, 50), 0, 4);
  titre->AjouterSeparateur(0);
  titre->Rearranger();
  const bool attendus[] = {false, false, true, false, false, false, false};
  const auto& groupe = titre->Groupe(0);
  ASSERT_EQ(groupe.size(), std::size(attendus));
  for (size_t i = 0; i < groupe.size(); ++i) {
    SCOPED_TRACE(i);
    // Only separators are compared; the entries of the table that stand for edits are placeholders
    // to keep the indexes aligned.
    if (!groupe[i]->TitleSep) continue;
    EXPECT_EQ(groupe[i]->FCtrl->GetVisible(), attendus[i]);
  }
  EXPECT_EQ(groupe[2]->FCtrl->GetName(), u"Sep2");
  EXPECT_EQ(groupe[2]->FCtrl->GetHeight(), titre->GetHeight() - 2);
  // The control after a kept separator is spaced by the separator's 8 pixels.
  EXPECT_EQ(groupe[5]->GetCtrlSpace(), 8);
}

TEST_F(PanneauTitre, ACaptionEqualToTheNameShowsNoTitle) {
  TKzPanelTitre* titre = Titre(*FFiche, u"");
  titre->SetName(u"Titre1");
  // The caption is treated as a default left by the name, so the panel behaves as if it had none.
  titre->SetCaption(u"Titre1");
  titre->Rearranger();
  EXPECT_FALSE(titre->TitreVisible());
  EXPECT_TRUE(IsRectEmpty(titre->GetRectTitre()));
}

// A title cut short tells itself whole, escaped and bold, in an HTML hint over its rectangle.
TEST_F(PanneauTitre, ATitleCutShortGivesItsWholeTextAsHint) {
  TKzPanelTitre* titre = Titre(*FFiche, u"Un titre assez long <b>");
  titre->AjouterControle(Controle<TEdit>(*FFiche, 100), 0, 4);
  // Asks for the hint as the application would: the message carries the address of the structure,
  // and the panel fills in its text. The pointer is placed one pixel inside the title, at
  // mid-height.
  const auto indication = [titre] {
    THintInfo info;
    info.CursorPos = {titre->GetRectTitre().Left + 1, titre->GetHeight() / 2};
    titre->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info.HintStr;
  };
  titre->Rearranger();
  EXPECT_EQ(indication(), u"") << "shown whole";
  titre->SetWidth(200);
  titre->Rearranger();
  // At 200 the title must be cut but still present; with an empty rectangle the simulated pointer
  // would be over no title.
  ASSERT_FALSE(IsRectEmpty(titre->GetRectTitre()));
  EXPECT_EQ(indication(), MarquerTexteHtml(u"<div style=\"font-weight: bold\">Un titre assez long "
                                           u"&lt;b&gt;</div>",
                                           0));
}

// The toggle starts pressed even though the selection was turned off beforehand. The click turns
// the selection on first and raises the event after, so the handler already sees the new state;
// the button itself ends up released.
TEST_F(PanneauTitre, TheCourseToggleStartsDownAndTurnsTheSelectionOnBeforeItsEvent) {
  TKzPanelTitre* titre = Titre(*FFiche, u"Cours");
  titre->SetAfficherCoursSelection(false);
  titre->SetBouton(TKzPanelTitre::BoutonBasculeCours, true);
  TKzBoutonTitre& bouton = *titre->BoutonStandard(TKzPanelTitre::BoutonBasculeCours);
  EXPECT_TRUE(bouton.GetDown());
  bool vuAffiche = false;
  struct TTemoin {
    TKzPanelTitre* Titre;
    bool* Vu;
    // Records the state as it stands during the event, since a check after the click could not
    // tell which came first.
    void Clic(TObject*) { *Vu = Titre->GetAfficherCoursSelection(); }
  } temoin{titre, &vuAffiche};
  titre->OnBasculeCoursClick = TNotifyEvent(&temoin, &TTemoin::Clic);
  bouton.Click();
  EXPECT_TRUE(vuAffiche);
  EXPECT_FALSE(bouton.GetDown());
}

TEST_F(PanneauTitre, TheExpandControlBelongsToOnePanelAndCollapsesOnce) {
  TKzPanelTitre* premier = Titre(*FFiche, u"Volet");
  premier->SetAlign(alTop);
  TKzPanelTitre* second = Titre(*FFiche, u"Autre", 200);
  auto* volet = CreerComposant<TKzSkinPanel>(FFiche);
  volet->SetParent(FFiche);
  volet->SetBounds(0, 0, 600, 80);
  volet->SetColor(0x00EFD9C8);
  auto* ailleurs = CreerComposant<TKzSkinPanel>(FFiche);
  // This panel has the form as owner but was given no parent, so it is not a sibling of the title
  // and is refused without an error.
  premier->SetExpandControl(ailleurs);
  EXPECT_EQ(premier->GetExpandControl(), nullptr) << "another parent";
  // Once accepted, the control takes the title's top alignment and is placed directly beneath it.
  premier->SetExpandControl(volet);
  ASSERT_EQ(premier->GetExpandControl(), volet);
  EXPECT_TRUE(premier->GetExpanded());
  EXPECT_EQ(volet->GetAlign(), alTop);
  EXPECT_EQ(volet->GetTop(), premier->GetTop() + premier->GetHeight());
  // The control already belongs to the first title, so the second one stays without control and
  // without expansion button.
  second->SetExpandControl(volet);
  EXPECT_EQ(second->GetExpandControl(), nullptr);
  EXPECT_EQ(second->GetBoutonExpansion(), nullptr);

  int replis = 0;
  struct TCompteur {
    int* Nombre;
    void Compter(TObject*) { ++*Nombre; }
  } compteur{&replis};
  premier->OnCollapse = TNotifyEvent(&compteur, &TCompteur::Compter);
  premier->SetExpanded(false);
  EXPECT_FALSE(volet->GetVisible());
  // Already collapsed: the event is not raised again and the counter stays at 1.
  premier->SetExpanded(false);
  EXPECT_EQ(replis, 1);
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *FFiche, String((DossierCaptures() / "panneau-titre-volet-replie-96.png").u16string())));
  // Letting go of the control also removes the button that expanded it.
  premier->SetExpandControl(nullptr);
  EXPECT_EQ(premier->GetBoutonExpansion(), nullptr);
}

TEST_F(PanneauTitre, ExtraButtonsInsertAtTheirPosition) {
  TKzPanelTitre* titre = Titre(*FFiche, u"Titre");
  IPanelTitre& boutons = *titre;
  // A position out of range appends: "a" enters an empty list, "b" goes in front of it at 0, and 9
  // is past the end, so "c" comes last. The order is b, a, c.
  boutons.AjouterBouton(-1, u"a");
  boutons.AjouterBouton(0, u"b")->GroupIndex = 4;
  boutons.AjouterBouton(9, u"c");
  ASSERT_EQ(titre->BoutonsSupplementaires().size(), 3u);
  EXPECT_EQ(titre->BoutonsSupplementaires()[0]->Identifiant, u"b");
  EXPECT_EQ(titre->BoutonsSupplementaires()[2]->Identifiant, u"c");
  // The next group index is one above the highest in use: 4 gives 5. Once "b" is removed no button
  // has an index above 0, and the answer drops to 1.
  EXPECT_EQ(boutons.ProchainGroupIndex(), 5);
  boutons.SupprimerBouton(u"b");
  EXPECT_EQ(titre->BoutonsSupplementaires().size(), 2u);
  EXPECT_EQ(boutons.ProchainGroupIndex(), 1);
  titre->Rearranger();
  // There is no quit button here, so the first extra button takes the rightmost place, one margin
  // from the edge.
  EXPECT_EQ(Droite(*titre->BoutonsSupplementaires()[0]), titre->GetWidth() - titre->GetMarge());
}

// The five levels with a title, an icon, the quit and help buttons and two groups, at both dpi,
// light and dark (kept by CI in the capture folder).
TEST_F(PanneauTitre, Grabs) {
  const TypeTitre niveaux[] = {TT_Principal, TT_Secondaire, TT_SecondaireSkin, TT_PiedDePage,
                               TT_CommandesApplication};
  const char16_t* noms[] = {u"Principal", u"Secondaire", u"Secondaire skin", u"Pied de page",
                            u"Commandes de l'application"};
  for (const int32_t dpi : {96, 144}) {
    for (const bool sombre : {false, true}) {
      const TThemeEssai theme(sombre);
      // Built at 96 dpi, then moved to its screen, as the console's forms are.
      TForm* fiche = Fiche(100, 420);
      for (int i = 0, haut = 0; i < 5; ++i) {
        TKzPanelTitre* titre = Titre(*fiche, noms[i], haut);
        titre->SetNiveauTitre(niveaux[i]);
        titre->DefinirIcone(
            TypeInfoChar::CreateBasic(C_icon_info_sign, clNone, efsNormal, rNormal));
        titre->SetBouton(TKzPanelTitre::BoutonQuitter, true);
        titre->SetBouton(TKzPanelTitre::BoutonAide, true);
        // As wide as the title is high, which makes the button square.
        auto* bouton = Controle<TKzFlatBoutonImage>(*fiche, titre->GetHeight());
        bouton->SetGlyphe(C_icon_cog, clNone);
        titre->AjouterControle(bouton, 0, 4);
        auto* recherche = Controle<TEdit>(*fiche, 90);
        recherche->SetText(u"Recherche");
        titre->AjouterControle(recherche, 1, 4);
        titre->SetAnchors(akLeft | akTop | akRight);
        haut += titre->GetHeight() + 4;
      }
      fiche->SetLeft(dpi == 96 ? 100 : 2100);
      for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
      // Stops at once if the form did not reach the intended screen, since the heights below and
      // the capture's name depend on this dpi.
      ASSERT_EQ(fiche->GetCurrentPPI(), dpi);
      for (int i = 0; i < 5; ++i) {
        // The cast is unchecked: it relies on the form's first five children being the titles, the
        // buttons and edits having left the form for the title they were added to.
        const auto* titre = static_cast<const TKzPanelTitre*>(fiche->GetControls(i));
        // The principal level is 26 high and the four others 22; at 144 dpi that makes 39 and 33.
        EXPECT_EQ(titre->GetHeight(), (niveaux[i] == TT_Principal ? 26 : 22) * dpi / 96);
      }
      const std::string nom = std::string("panneaux-titre-") + (sombre ? "sombre-" : "clair-") +
                              std::to_string(dpi) + ".png";
      EXPECT_TRUE(EnregistrerCapturePng(*fiche, String((DossierCaptures() / nom).u16string())));
      // Each turn frees its own form; the fixture's one is untouched and goes with the destructor.
      Detruire(fiche);
    }
  }
}

}  // namespace
