// The demo's input page grabbed at rest and during its inline edits (the captures CI keeps), its
// edits, rights and vetoed activation driven as a user would.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Glisser.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/SourisEssai.h"
#include "tools/affichage/page-saisies.h"

namespace {

// An inline edit or a drag keeps control until it ends, so each test queues its steps with Plus
// first and then makes the call that starts the edit or drag. EtapesFinies tells afterwards
// whether the queued steps were all played.
class PageSaisies : public TEtapesModalesEssai {
 protected:
  PageSaisies() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 640, 480);
    FFiche->Show();
    // The page reports each action as a line of text, kept in order in FLignes. The callback holds
    // this, so the page must not report once the fixture is gone.
    CreerPageSaisies(*FFiche, [this](const std::string& ALigne) { FLignes.push_back(ALigne); });
  }
  // Finds the control of type T at rank ARang among the form's direct children, null when there
  // are fewer. ARang drops only on a match: with 1, the first T lowers it to 0 and the second is
  // returned. The cast also counts classes derived from T, so adding a control to the page can
  // shift the ranks.
  template <class T>
  T* Controle(int32_t ARang = 0) {
    for (int32_t i = 0; i < FFiche->GetControlCount(); ++i)
      if (auto* controle = dynamic_cast<T*>(FFiche->GetControls(i)); controle && ARang-- == 0)
        return controle;
    return nullptr;
  }
  // The loop ends because Controle gives null past the last box. Callers dereference the result,
  // so the caption must match the page's exactly.
  TCheckBox* Case(StringView ALegende) {
    for (int32_t i = 0;; ++i) {
      TCheckBox* cases = Controle<TCheckBox>(i);
      if (!cases || cases->GetCaption() == ALegende) return cases;
    }
  }
  void Capturer(const std::string& ANom) {
    for (int i = 0; i < 5; ++i) Application()->ProcessMessages();
    const std::filesystem::path chemin = DossierCaptures() / ANom;
    EXPECT_TRUE(EnregistrerCapturePng(*FFiche, String(chemin.u16string())));
  }
  // During the running inline edit: a grab, then the text typed and Enter.
  void SaisirPendantLEdition(const std::string& ACapture, const QString& ATexte) {
    // The name and the text are captured by value, as the step runs after this method has
    // returned.
    Plus([this, ACapture, ATexte] {
      // Looked up when the step runs, because the editor exists only while the edit is going on.
      auto* champ = dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
      ASSERT_NE(champ, nullptr);
      Capturer(ACapture);
      // Selecting everything makes the typed text replace the old one: "1h30" becomes "0h45"
      // instead of being extended.
      champ->SelectAll();
      Taper(*champ, ATexte);
      EnvoyerTouche(*champ, Qt::Key_Return);
    });
  }
  // Queued mouse events to the names list's window, as the toolkit gives them while the button
  // is held; AEtape runs after the event.
  void Souris(QEvent::Type AType, TControl& AControle, QPoint APoint,
              std::function<void()> AEtape = nullptr) {
    // The point is turned into screen coordinates when the event is queued, so AControle must not
    // move before it is played.
    const TPoint ecran = AControle.ClientToScreen({APoint.x(), APoint.y()});
    Plus([this, AType, ecran, AEtape] {
      // Sent to the names list even when the point lies over another control, as a window that
      // holds the mouse keeps receiving its events.
      EnvoyerSourisBoutonGauche(*Controle<TListBox>(0)->Hote(), AType, ecran);
      if (AEtape) AEtape();
    });
  }
  // The first name pressed and dragged onto ACible; the drag image saved on the way.
  void Glisser(TControl& ACible, const std::string& ACapture, QPoint APression) {
    TListBox& noms = *Controle<TListBox>(0);
    Souris(QEvent::MouseMove, noms, {40, 12});
    Souris(QEvent::MouseMove, noms, {50, 14});
    Souris(QEvent::MouseMove, ACible, {30, 30});
    Souris(QEvent::MouseMove, ACible, {35, 35});
    // The image is saved in the step of the last move, while the button is still held; after the
    // release there would be no drag left to save.
    Souris(QEvent::MouseMove, ACible, {40, 40}, [ACapture] {
      const std::filesystem::path chemin = DossierCaptures() / ACapture;
      EXPECT_TRUE(EnregistrerImageGlissePng(String(chemin.u16string())));
    });
    Souris(QEvent::MouseButtonRelease, ACible, {40, 40});
    // The press comes last in the code but first in the drag: it is sent at once and starts it,
    // and the moves and the release queued above are then played. Queued after the press, they
    // would come too late.
    EnvoyerSourisBoutonGauche(*noms.Hote(), QEvent::MouseButtonPress,
                              noms.ClientToScreen({APression.x(), APression.y()}));
    EXPECT_TRUE(EtapesFinies());
  }
  std::vector<std::string> Arbre() {
    std::vector<std::string> lignes;
    // The third list box of the page is the tree; ranks 0 and 1 are the names and the list they
    // are dropped on.
    TListBox& arbre = *Controle<TListBox>(2);
    for (int32_t i = 0; i < arbre.GetCount(); ++i) lignes.push_back(EnUtf8(arbre.TexteElement(i)));
    return lignes;
  }

  TForm* FFiche = nullptr;
  std::vector<std::string> FLignes;
};

TEST_F(PageSaisies, LibelleEtDureeModifiesSurPlace) {
  Capturer("saisies-repos.png");
  TKzLabel& libelle = *Controle<TKzLabel>();
  SaisirPendantLEdition("saisies-libelle-en-saisie.png", "abc");
  // The call returns once the queued step has typed the text and pressed Enter, so the caption can
  // be read right after it.
  libelle.OnClick(&libelle);
  EXPECT_EQ(EnUtf8(libelle.GetCaption()), "abc");
  TKzPanelEdit& duree = *Controle<TKzPanelEdit>();
  EXPECT_EQ(EnUtf8(duree.GetCaption()), "1h30");
  SaisirPendantLEdition("saisies-duree-en-saisie.png", "0h45");
  duree.OnClick(&duree);
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(FLignes, (std::vector<std::string>{"libelle abc", "duree 0h45"}));
  EXPECT_EQ(EnUtf8(duree.GetCaption()), "0h45");
}

TEST_F(PageSaisies, UnNomGlisseVersLAutreListePuisLaCorbeille) {
  TListBox& noms = *Controle<TListBox>(0);
  TListBox& autre = *Controle<TListBox>(1);
  Glisser(autre, "saisies-glisse-liste.png", {20, 8});
  // Away from the first press: no double click.
  Glisser(*Controle<TPanel>(1), "saisies-glisse-corbeille.png", {60, 6});
  // The first drag takes Dupont Marie out, which moves Martin Léo up to the first row, where the
  // second press finds him.
  EXPECT_EQ(FLignes, (std::vector<std::string>{"deplace Dupont Marie", "supprime Martin Léo"}));
  EXPECT_EQ(autre.GetCount(), 1);
  EXPECT_EQ(noms.GetCount(), 2);
}

TEST_F(PageSaisies, LesOngletsSuiventLesDroitsEtUneActivationEstRefusee) {
  EXPECT_EQ(Arbre(),
            (std::vector<std::string>{"  Pédagogie", "        Notes", "        Agenda",
                                      "  Vie scolaire", "        Absences", "        Punitions"}));
  Cliquer(*Case(u"Droit Notes"));
  Cliquer(*Case(u"Droit Absences"));
  Cliquer(*Case(u"Droit Punitions"));
  // Vie scolaire has lost both its tabs, so its heading goes too; Pédagogie keeps its heading for
  // Agenda alone.
  EXPECT_EQ(Arbre(), (std::vector<std::string>{"  Pédagogie", "        Agenda"}));
  Cliquer(*Case(u"Droit Punitions"));
  TListBox& arbre = *Controle<TListBox>(2);
  // With Punitions back, the rows are Pédagogie 0, Agenda 1, Vie scolaire 2 and Punitions 3, hence
  // the indexes 1 and 3 used here.
  arbre.SetItemIndex(1);
  arbre.OnClick(&arbre);
  Cliquer(*Case(u"Refuser l'activation de Vie scolaire"));
  arbre.SetItemIndex(3);
  arbre.OnClick(&arbre);
  EXPECT_EQ(FLignes, (std::vector<std::string>{"active Agenda", "refuse Punitions"}));
  // The refused activation leaves the markers on Agenda and its heading. A marker takes the place
  // of the last two spaces of the indent, so the text keeps its width.
  EXPECT_EQ(Arbre()[0], "> Pédagogie");
  EXPECT_EQ(Arbre()[1], "      > Agenda");
  Capturer("saisies-droits.png");
}

}  // namespace
