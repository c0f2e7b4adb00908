/*
 * Tests the search entry that a popup menu gains once the component services are set: it opens a
 * modal window whose smart search box lists the menu's clickable entries by path, and clicks the
 * one chosen. The window blocks its caller, so the tests that open it first queue steps with Plus,
 * which run inside the modal loop. Garde queues a last step that closes a window left open. FClics
 * keeps the captions of the clicked entries.
 */
#include "CommunProduits/Affichage/Widgets/RechercheMenu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Widgets/ServicesComposantsWidgets.h"
#include "CommunProduits/Base/Format.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// A menu of 16 clickable entries, two of them in a sub-menu, beside entries the search skips;
// the component-services makers of the widgets set for the test.
class RechercheMenu : public TEtapesModalesEssai, public THorlogeBoucleEssai {
 protected:
  RechercheMenu() {
    FMenu = CreerComposant<TKzPopupMenu>(FProprietaire);
    // The 16 entries are these thirteen, A&&B and the two under &Fichier; &Fichier itself has no
    // handler and does not count.
    for (int i = 1; i <= 13; ++i) FMenu->AjouterItem(Format(u"Entrée %d", {i}), SurClic());
    FMenu->AjouterItem(u"A&&B", SurClic());
    FFichier = FMenu->AjouterItem(u"&Fichier", {});
    for (const char16_t* libelle : {u"&Ouvrir", u"Fermer"}) {
      auto* item = CreerComposant<TMenuItem>(FProprietaire);
      item->Caption = libelle;
      item->OnClick = SurClic();
      FFichier->Add(item);
    }
    FMenu->AjouterItem(u"Inactive", SurClic())->Enabled = false;
    FMenu->AjouterItem(u"Cachée", SurClic())->Visible = false;
    FMenu->AjouterItem(u"-", SurClic());
    FMenu->AjouterItem(u"Titre", {});
    DefinirInstanciateursServicesComposants(
        IPtr<IInstanciateursServicesComposants>(FServices.get()));
    // Shown once, so that the menu adds its search entry.
    Plus([] {
      while (QWidget* reste = QApplication::activePopupWidget()) reste->close();
    });
    // The step that closes the popup runs while the menu is up, so it has to be queued before this
    // call.
    FMenu->Popup(300, 200);
    Application()->ProcessMessages();
  }
  ~RechercheMenu() override {
    // The services are registered outside the fixture, so they are withdrawn here, before the
    // owner is destroyed with its menu.
    DefinirInstanciateursServicesComposants(nullptr);
    Detruire(FProprietaire);
  }

  void Clic(TObject* ASender) {
    // The caption is kept raw, so the expected clicks read "&Ouvrir" and "A&&B" where the search
    // shows Ouvrir and A&B.
    FClics.push_back(EnUtf8(static_cast<TMenuItem*>(ASender)->Caption));
  }
  TNotifyEvent SurClic() { return TNotifyEvent(this, &RechercheMenu::Clic); }
  // Finds the window among the screen's forms, since the modal call does not hand it to the steps;
  // null when none is open.
  static TFicheRechercheMenu* Fenetre() {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* fiche = dynamic_cast<TFicheRechercheMenu*>(Screen()->GetForms(i))) return fiche;
    return nullptr;
  }
  // A window the steps left open is closed, so that a failing test ends.
  void Garde() {
    // Has to be queued after the test's own steps, because it aborts the window that is open when
    // its turn comes.
    Plus([] {
      if (TFicheRechercheMenu* fenetre = Fenetre()) fenetre->ModalResult = mrAbort;
    });
  }
  // The search entry clicked, the steps run in the window's modal loop; what the search answered.
  bool Rechercher() {
    EXPECT_NE(FMenu->ItemRecherche(), nullptr);
    Garde();
    // True when an entry was clicked, false when the window was closed or the chosen entry no
    // longer exists.
    return FServices->GetInstanciateurSearchPopupMenuItem()->Chercher(FMenu);
  }

  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  TKzPopupMenu* FMenu = nullptr;
  TMenuItem* FFichier = nullptr;
  IPtr<TServicesComposantsWidgets> FServices{Creer<TServicesComposantsWidgets>()};
  std::vector<std::string> FClics;
};

TEST_F(RechercheMenu, LesEntreesCherchablesEtLeursChemins) {
  std::vector<std::string> textes;
  for (const TEntreeRecherchable& entree : EntreesRecherchables(*FMenu->GetItems()))
    textes.push_back(EnUtf8(entree.Texte));
  ASSERT_EQ(textes.size(), 16u) << "the search entry, disabled, hidden, lines and titles left out";
  EXPECT_EQ(textes[13], "A&B");
  EXPECT_EQ(textes[14], "Fichier > Ouvrir");
  EXPECT_EQ(textes[15], "Fichier > Fermer");
}

TEST_F(RechercheMenu, EntreeCliqueLEntreeChoisie) {
  std::vector<std::string> lignes;
  Plus([&] {
    TFicheRechercheMenu* fenetre = Fenetre();
    // A failed ASSERT leaves this step only; the test goes on, and Garde's step still has to end
    // the modal loop.
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(fenetre->GetShowCaption(), u"Chercher dans ce menu");
    EXPECT_EQ(fenetre->GetClientWidth(), 20 * fenetre->Recherche()->GetHeight());
    // One letter is enough in this window, and Ouvrir is the only one of the 16 paths with an "o".
    Taper(*fenetre->Recherche(), "o");
    Attendre(kDelaiRechercheIntelligente);
    TListeRechercheIntelligente* liste = fenetre->Recherche()->DropDownWindow()->ListBox();
    for (int32_t i = 0; i < liste->GetCount(); ++i)
      lignes.push_back(EnUtf8(liste->TexteElement(i)));
    EnvoyerTouche(*fenetre->Recherche(), Qt::Key_Return);
  });
  Garde();
  FMenu->ItemRecherche()->Click();
  Application()->ProcessMessages();
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(lignes, std::vector<std::string>{"Fichier > Ouvrir"});
  EXPECT_EQ(FClics, std::vector<std::string>{"&Ouvrir"});
  EXPECT_EQ(Fenetre(), nullptr) << "freed";
}

TEST_F(RechercheMenu, UneEsperluetteDoubleEnGardeUne) {
  Plus([&] {
    Taper(*Fenetre()->Recherche(), "a&b");
    Attendre(kDelaiRechercheIntelligente);
    EnvoyerTouche(*Fenetre()->Recherche(), Qt::Key_Return);
  });
  EXPECT_TRUE(Rechercher());
  EXPECT_EQ(FClics, std::vector<std::string>{"A&&B"});
}

TEST_F(RechercheMenu, LeBoutonFermerNeCliqueRien) {
  Plus([&] {
    Taper(*Fenetre()->Recherche(), "entr");
    Attendre(kDelaiRechercheIntelligente);
    // Closing the window does not take a row, even though "entr" matches the thirteen Entrée
    // items.
    Cliquer(*Fenetre()->BoutonFermer());
  });
  EXPECT_FALSE(Rechercher());
  EXPECT_TRUE(FClics.empty());
}

TEST_F(RechercheMenu, UneEntreeLibereeAvantLeClicNEstPasCliquee) {
  Plus([&] {
    Taper(*Fenetre()->Recherche(), "fermer");
    Attendre(kDelaiRechercheIntelligente);
    ASSERT_TRUE(Fenetre()->Recherche()->IsDroppedDown());
    // The menu's owner frees the entry while the window is open.
    Detruire(FFichier->GetItems(1));
    // The list was filled before the entry was destroyed, so the choice has to find out that it is
    // gone instead of clicking it.
    EnvoyerTouche(*Fenetre()->Recherche(), Qt::Key_Return);
  });
  EXPECT_FALSE(Rechercher());
  EXPECT_TRUE(FClics.empty());
}

}  // namespace
