#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/DrawTextEnregistre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

using Lignes = std::vector<std::string>;

// A menu built from a pattern, and a window that runs a step once the menu is open (a message
// posted before Popup), then closes what is left open.
class MenuSurgissantDessineTest : public TBoucleFichesEssai {
 protected:
  MenuSurgissantDessineTest() {
    FMenu = CreerComposant<TKzPopupMenu>(FProprietaire);
    FMenu->OnInitBeforePopup = TNotifyEvent(this, &MenuSurgissantDessineTest::AvantPopup);
    FMenu->OnPopupClosed = TNotifyEvent(this, &MenuSurgissantDessineTest::ApresPopup);
    // Popup does not return while its menu is open, so this handler must leave no popup behind.
    // The loop is needed because sub-menus are popups of their own, and closing one can uncover
    // another. If the step has already closed the menu, for instance by choosing an entry, the
    // loop has nothing to do.
    FEtape = AllocateHWnd([this](TMessage& AMessage) {
      if (AMessage.Msg != WM_USER) return;
      FJournal.push_back(QApplication::activePopupWidget() ? "menu ouvert" : "pas de menu");
      if (FPendantMenu) FPendantMenu();
      while (QWidget* reste = QApplication::activePopupWidget()) reste->close();
    });
  }
  // The window goes first, because its handler captures this object. Destroying the owner then
  // disposes of the menu and of the items created with it as owner, so none is destroyed one by
  // one.
  ~MenuSurgissantDessineTest() override {
    DeallocateHWnd(FEtape);
    Detruire(FProprietaire);
  }

  // c: a clickable leaf; t: a title (no handler); h: a hidden clickable leaf; -: a separator;
  // [ ... ]: a sub-menu; { ... }: a hidden sub-menu.
  void Construire(const std::string& AMotif) {
    // A stack of the menus being filled: the root at the bottom, the innermost open sub-menu at
    // the back. Brackets in the pattern must balance, since a surplus closing one would remove the
    // root and leave back() without an element.
    std::vector<TMenuItem*> parents{FMenu->GetItems()};
    int numero = 0;
    for (const char c : AMotif) {
      if (c == ']' || c == '}') {
        parents.pop_back();
        continue;
      }
      auto* item = CreerComposant<TMenuItem>(FProprietaire);
      // Numbers go to titles, hidden items and sub-menus as well as leaves; a separator takes
      // none. "tcc-[cc]" thus gives 1, 2 and 3, the line, 4 for the sub-menu, then 5 and 6 inside
      // it. Numbering restarts at 1 with each call.
      item->Caption = c == '-' ? String(u"-") : Format(u"Entrée %d", {++numero});
      if (c == 'c' || c == 'h') item->OnClick = SurClic();
      item->Visible = c != 'h' && c != '{';
      parents.back()->Add(item);
      if (c == '[' || c == '{') parents.push_back(item);
    }
  }

  // The message has to be queued before Popup, which blocks. ProcessMessages afterwards delivers
  // what is still waiting: the click of a chosen entry, or the step's message itself when no menu
  // was shown. An omitted step clears the one left by an earlier call.
  void Ouvrir(std::function<void()> AEtape = {}, TPoint APoint = {200, 150}) {
    FPendantMenu = std::move(AEtape);
    PostMessage(FEtape, WM_USER, 0, 0);
    FMenu->Popup(APoint.X, APoint.Y);
    FJournal.push_back("Popup rendu");
    Application()->ProcessMessages();
  }

  // Looks at the root's direct children and adds each comparison as 0 or 1, so a search entry
  // doubled by a second opening would show up as 2.
  int NombreRecherches() const {
    int nombre = 0;
    for (int32_t i = 0; i < FMenu->GetItems()->GetCount(); ++i)
      nombre += FMenu->GetItems()->GetItems(i)->Tag == kTagItemRecherche;
    return nombre;
  }

  void AvantPopup(TObject* ASender) {
    EXPECT_EQ(ASender, FMenu);
    FJournal.push_back("avant");
    // Builds the items inside the event, as a program that fills its menu on demand would. As long
    // as the pattern is set, a further opening would add the same items again.
    if (FRemplir) Construire(FRemplir);
  }
  void ApresPopup(TObject* ASender) {
    EXPECT_EQ(ASender, FMenu);
    FJournal.push_back("après");
  }
  void Clic(TObject* ASender) {
    // The cast relies on this handler being attached to menu items and nothing else.
    FJournal.push_back("clic " + EnUtf8(static_cast<TMenuItem*>(ASender)->Caption));
  }
  TNotifyEvent SurClic() { return TNotifyEvent(this, &MenuSurgissantDessineTest::Clic); }

  // Created by its member initializer, thus before the constructor body uses it as owner of the
  // menu.
  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  TKzPopupMenu* FMenu = nullptr;
  HWND FEtape = 0;
  std::function<void()> FPendantMenu;
  const char* FRemplir = nullptr;
  Lignes FJournal;
};

TEST_F(MenuSurgissantDessineTest, CompteLesFeuillesCliquablesVisibles) {
  // Separators, titles, sub-menu heads and hidden items count for nothing, nor does what a hidden
  // sub-menu holds. Ten leaves plus three nested two levels down give 13. Counting stops just past
  // the limit: thirty leaves still give 16, enough to know that a search is needed.
  const struct {
    const char* Motif;
    int32_t Compte;
  } kCas[] = {
      {"ccccccccccccccc", 15},
      {"cccccccccccccccc", 16},
      {"ccccccccccccccchh", 15},
      {"ccccccccccccccc{cc}", 15},
      {"cccccccccccccc[ct]", 15},
      {"ccccccccccccccc[c]", 16},
      {"cccccccccc-ttttt[[ccc]]", 13},
      {"cccccccccccccccccccccccccccccc", 16},
  };
  for (const auto& cas : kCas) {
    // Without this the items of the previous case would stay in the root and be counted again.
    FMenu->GetItems()->Clear();
    Construire(cas.Motif);
    EXPECT_EQ(CompterEntreesCliquables(*FMenu->GetItems(), kMaxEntreesSansRecherche), cas.Compte)
        << cas.Motif;
  }
}

TEST_F(MenuSurgissantDessineTest, QuinzeEntreesSOuvrentSansRecherche) {
  Construire("ccccccccccccccc");
  Ouvrir();
  EXPECT_EQ(FMenu->ItemRecherche(), nullptr);
  EXPECT_EQ(FMenu->GetItems()->GetCount(), 15);
  // The closing event comes before Popup returns, so it is raised from within the call.
  EXPECT_EQ(FJournal, (Lignes{"avant", "menu ouvert", "après", "Popup rendu"}));
}

TEST_F(MenuSurgissantDessineTest, SeizeEntreesMettentLaRechercheEnTeteUneSeuleFois) {
  Construire("cccccccccccccccc");
  Ouvrir();
  TMenuItem* racine = FMenu->GetItems();
  // Sixteen entries, the search and its separator make 18.
  ASSERT_EQ(racine->GetCount(), 18);
  TDrawMenuItem* recherche = FMenu->ItemRecherche();
  ASSERT_EQ(racine->GetItems(0), recherche);
  EXPECT_EQ(recherche->Caption, u"Chercher dans ce menu...");
  EXPECT_EQ(recherche->Tag, kTagItemRecherche);
  EXPECT_EQ(recherche->StylePolice, fsItalic);
  EXPECT_EQ(recherche->InfoChar.FCodeChar, 0xF002u);
  EXPECT_EQ(recherche->AutoHotkeys, maManual);
  EXPECT_TRUE(racine->GetItems(1)->IsLine());
  EXPECT_TRUE(racine->GetItems(1)->Visible);

  // The second opening must find the search already in place: a fresh insertion would bring the
  // count to 20.
  Ouvrir();
  EXPECT_EQ(racine->GetCount(), 18);
  EXPECT_EQ(NombreRecherches(), 1);
}

TEST_F(MenuSurgissantDessineTest, UneRechercheEgareePlusBasEstRetireeAvecSonSeparateur) {
  Construire("cccccccccccccccc");
  Ouvrir();
  // The new entry takes index 0 and pushes the search and its line down by one. Reopening must
  // move both back to the top, leaving 16 entries, the new one, the search and one line: 19.
  FMenu->AjouterItem(u"Nouvelle", SurClic(), 0);
  Ouvrir();
  TMenuItem* racine = FMenu->GetItems();
  EXPECT_EQ(NombreRecherches(), 1);
  EXPECT_EQ(racine->GetItems(0), FMenu->ItemRecherche());
  EXPECT_TRUE(racine->GetItems(1)->IsLine());
  EXPECT_EQ(racine->GetItems(2)->Caption, u"Nouvelle");
  EXPECT_EQ(racine->GetItems(3)->Caption, u"Entrée 1");
  EXPECT_EQ(racine->GetCount(), 19);
}

TEST_F(MenuSurgissantDessineTest, UnSeparateurCacheEnTeteDevientCeluiDeLaRecherche) {
  Construire("-cccccccccccccccc");
  FMenu->GetItems()->GetItems(0)->Visible = false;
  Ouvrir();
  TMenuItem* racine = FMenu->GetItems();
  // One separator, 16 entries and the search make 18: no second line was added, and the hidden one
  // was made visible at index 1.
  EXPECT_EQ(racine->GetCount(), 18);
  EXPECT_TRUE(racine->GetItems(1)->IsLine());
  EXPECT_TRUE(racine->GetItems(1)->Visible);
}

TEST_F(MenuSurgissantDessineTest, LaFermetureEstAnnonceeAvantLeClicChoisi) {
  Construire("ccc");
  Ouvrir([] {
    QWidget* menu = QApplication::activePopupWidget();
    // A failed ASSERT leaves this lambda only; the handler then still closes the menu and the test
    // goes on.
    ASSERT_NE(menu, nullptr);
    // The first Down selects the first entry and the second Down the next one, so Return chooses
    // "Entrée 2".
    for (const int touche : {int(Qt::Key_Down), int(Qt::Key_Down), int(Qt::Key_Return)}) {
      QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
      QCoreApplication::sendEvent(QApplication::activePopupWidget(), &appui);
    }
  });
  // The click is delivered by the ProcessMessages call in Ouvrir, after Popup has returned. Code
  // in the closing event therefore cannot count on the chosen entry's handler having run.
  EXPECT_EQ(FJournal,
            (Lignes{"avant", "menu ouvert", "après", "Popup rendu", "clic Entrée 2"}));
}

TEST_F(MenuSurgissantDessineTest, UnMenuVideNeSAffichePasMaisSesEvenementsPassent) {
  Ouvrir();
  // With nothing to show, Popup returns at once and the posted message is handled only afterwards,
  // when no popup is active.
  EXPECT_EQ(FJournal, (Lignes{"avant", "après", "Popup rendu", "pas de menu"}));
  FJournal.clear();
  // Items added by the event appear in that same opening, so whether the menu is empty is judged
  // after the event, not before.
  FRemplir = "cc";
  Ouvrir();
  EXPECT_EQ(FJournal, (Lignes{"avant", "menu ouvert", "après", "Popup rendu"}));
}

TEST_F(MenuSurgissantDessineTest, MenuEnHtml) {
  EXPECT_EQ(TKzPopupMenu::MenuEnHtml(*FMenu), u"");
  Construire("tcc-[cc]");
  TMenuItem* racine = FMenu->GetItems();
  // The doubled ampersand stands for a literal one and is exported as an entity, whereas the
  // single one in the next caption marks the access key and disappears.
  racine->GetItems(0)->Caption = u"Titre && co";
  racine->GetItems(1)->Caption = u"&Ouvrir <vite>";
  racine->GetItems(1)->ShortCut = TextToShortCut(u"Ctrl+O");
  // A hidden entry is still exported, in red; the disabled leaf below comes out gray.
  racine->GetItems(2)->Visible = false;
  racine->GetItems(4)->Caption = u"Plus";
  racine->GetItems(4)->GetItems(1)->Enabled = false;
  const String bord = u"border-color: gray; padding-left: 5px; padding-right: 5px;";
  const String ligne = bord + u" border-width: 0 1 0 1px;";
  // The last row of a level closes its box with a bottom border: "Plus" for the root and "Entrée
  // 6" for the sub-menu.
  const String fin = bord + u" border-width: 0 1 1 1px;";
  // Title and separator rows are bold and centred, but the sub-menu head is not, although it has
  // no handler either. Its leaves follow it directly, indented by 20px. The shortcut is compared
  // through ShortCutToText, so the expectation follows the layer's own wording of the key.
  const String attendu =
      u"<table cellpadding=\"0\">"
      u"<tr><td style=\"padding-left: 0px; text-align: center; font-weight: bold; border-top: 1px;\">"
      u"<div style=\"" + ligne + u"\">Titre &amp; co</div></td></tr>"
      u"<tr><td style=\"padding-left: 0px;\"><div style=\"" + ligne +
      u"\">Ouvrir &lt;vite&gt;</div></td><td>" + ShortCutToText(TextToShortCut(u"Ctrl+O")) +
      u"</td></tr>"
      u"<tr><td style=\"padding-left: 0px; color: red;\"><div style=\"" + ligne +
      u"\">Entrée 3</div></td></tr>"
      u"<tr><td style=\"padding-left: 0px; text-align: center; font-weight: bold;\"><div style=\"" +
      ligne + u"\">-----------------</div></td></tr>"
      u"<tr><td style=\"padding-left: 0px;\"><div style=\"" + fin + u"\">Plus</div></td></tr>"
      u"<tr><td style=\"padding-left: 20px;\"><div style=\"" + ligne +
      u"\">Entrée 5</div></td></tr>"
      u"<tr><td style=\"padding-left: 20px; color: gray;\"><div style=\"" + fin +
      u"\">Entrée 6</div></td></tr>"
      u"</table>";
  EXPECT_EQ(TKzPopupMenu::MenuEnHtml(*FMenu), attendu);
}

TEST_F(MenuSurgissantDessineTest, UnMenuDeGlyphesSaisiOuvertA96Et144) {
  const TypeCodeChar glyphes[] = {C_icon_search, C_icon_user, C_icon_cog, C_icon_trash,
                                  C_icon_print, C_icon_envelope, C_icon_lock, C_icon_star};
  // Sixteen entries, plus two leaves in the sub-menu, exceed the fifteen that open without a
  // search, hence the search expected at index 0 below.
  for (int i = 0; i < 16; ++i) {
    TDrawMenuItem* item = FMenu->AjouterItemPicto(
        Format(u"Élément &%d", {i + 1}),
        TypeInfoChar::CreateBasic(glyphes[i % 8], i % 3 ? clNone : clBlue, efsNormal, rNormal),
        SurClic());
    if (i == 2) item->ShortCut = TextToShortCut(u"Ctrl+P");
    if (i == 4) item->Enabled = false;
  }
  TDrawMenuItem* sousMenu = FMenu->AjouterItemPicto(
      u"Sous-menu", TypeInfoChar::CreateBasic(C_icon_folder_open, clNone, efsNormal, rNormal), {});
  for (const char16_t* legende : {u"Premier", u"Second"}) {
    auto* feuille = CreerComposant<TDrawMenuItem>(FProprietaire);
    feuille->Caption = legende;
    feuille->OnClick = SurClic();
    sousMenu->Add(feuille);
  }
  int largeurs[2] = {};
  for (const int ecran : {0, 1}) {
    // Capturing by reference works because Ouvrir runs the step before it returns.
    Ouvrir(
        [&] {
          QWidget* menu = QApplication::activePopupWidget();
          ASSERT_NE(menu, nullptr);
          const QImage image = menu->grab().toImage();
          largeurs[ecran] = image.width();
          const std::string nom = ecran ? "menu-glyphes-144.png" : "menu-glyphes-96.png";
          EXPECT_TRUE(image.save(QString::fromStdString((DossierCaptures() / nom).string())));
        },
        ecran ? TPoint{2100, 100} : TPoint{200, 150});
  }
  EXPECT_EQ(FMenu->GetItems()->GetItems(0), FMenu->ItemRecherche());
  // Exact scaling from 96 to 144 dpi would give a ratio of 3/2. Asking for more than 5/4 leaves
  // room for widths that do not scale exactly: 200 pixels must become more than 250, not precisely
  // 300.
  EXPECT_GT(largeurs[1], largeurs[0] * 5 / 4);
}

// The makers of component services, of which the test needs the menu search only.
class TServicesEssai final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesComposants,
                         IInstanciateurSearchPopupMenuItem> {
 public:
  TServicesEssai() : TImplemente(true) {}
  IPtr<IInstanciateurToast> GetInstanciateurToast() override { return nullptr; }
  IPtr<IInstanciateurSpellRichEditDialog> GetInstanciateurSpellRichEditDialog() override {
    return nullptr;
  }
  IPtr<IInstanciateurMemoDebugger> GetInstanciateurMemoDebugger() override { return nullptr; }
  IPtr<IInstanciateurTVDebugger> GetInstanciateurTVDebugger() override { return nullptr; }
  IPtr<IInstanciateurSearchPopupMenuItem> GetInstanciateurSearchPopupMenuItem() override {
    // The object is its own search maker, so the menu's request ends in Chercher below.
    return IPtr<IInstanciateurSearchPopupMenuItem>(this);
  }
  bool Chercher(TPopupMenu* AMenu) override {
    // Stores the pointer without owning the menu, which must outlive the comparison.
    Menus.push_back(AMenu);
    return false;
  }
  std::vector<TPopupMenu*> Menus;
};

TEST_F(MenuSurgissantDessineTest, LEntreeDeRechercheOuvreLaRechercheDuServiceQuandIlExiste) {
  Construire("cccccccccccccccc");
  Ouvrir();
  ASSERT_NE(FMenu->ItemRecherche(), nullptr);
  // No service is registered yet, and the click must simply get through.
  FMenu->ItemRecherche()->Click();
  IPtr<TServicesEssai> services(Creer<TServicesEssai>());
  DefinirInstanciateursServicesComposants(IPtr<IInstanciateursServicesComposants>(services.get()));
  FMenu->ItemRecherche()->Click();
  // Registration goes through a free function and would outlast the test. The local reference
  // keeps the service alive, so its list can still be read afterwards.
  DefinirInstanciateursServicesComposants(nullptr);
  EXPECT_EQ(services->Menus, std::vector<TPopupMenu*>{FMenu});
}

// The item painted on a bitmap at a dpi, as the menu's style hands it over (the font at that dpi).
struct TDessinItem {
  TColor Fond;
  TDrawTextEnregistre::TAppel Legende;
};

TDessinItem DessinerItem(TKzPopupMenu& AMenu, TMenuItem& AItem, TOwnerDrawState AEtat,
                         int32_t ADpi) {
  TBitmap image;
  image.SetSize(200, 40);
  TCanvas& canevas = *image.GetCanvas();
  // The font's dpi is what tells the painting which scale to use; the bitmap's size stays the
  // same.
  canevas.GetFont()->SetPixelsPerInch(ADpi);
  // Has to exist before the painting, whose text calls it collects.
  const TDrawTextEnregistre enregistre;
  AMenu.DessinerItem(&AItem, &canevas, TRect{0, 0, 200, 40}, AEtat);
  const uint8_t* pixel = image.ScanLine(1);
  // The bitmap stores blue, green, red, while TColor keeps red in the low byte. Bytes F7, C8, 91
  // thus give 0xF7C891, the background expected for a selected item.
  const TColor fond = pixel[2] | (pixel[1] << 8) | (pixel[0] << 16);
  const auto dessins = enregistre.Dessins();
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value; the
  // test for an empty list below then guards front().
  EXPECT_EQ(dessins.size(), 1u);
  return {fond, dessins.empty() ? TDrawTextEnregistre::TAppel{} : dessins.front()};
}

TEST_F(MenuSurgissantDessineTest, DessinDesItemsSelonLEtatEtLeDpi) {
  TDrawMenuItem* item = FMenu->AjouterItemPicto(
      u"&Copier", TypeInfoChar::CreateBasic(C_icon_search, clNone, efsNormal, rNormal),
      SurClic());
  // Being disabled changes the text colour as well as the selection's background. A selected item
  // in an inactive menu is painted just like a selected grayed one.
  const struct {
    TOwnerDrawState Etat;
    TColor Fond;
    TColor Texte;
  } kEtats[] = {
      {0, GetCouleurFondMenu(), clBlack},
      {odSelected, 0xF7C891, clBlack},
      {odDisabled | odGrayed, GetCouleurFondMenu(), clGrayText},
      {odSelected | odGrayed, 0xFBCB95, clGrayText},
      {odSelected | odInactive, 0xFBCB95, clGrayText},
  };
  for (const auto& etat : kEtats) {
    const TDessinItem dessin = DessinerItem(*FMenu, *item, etat.Etat, 96);
    EXPECT_EQ(dessin.Fond, etat.Fond) << etat.Etat;
    EXPECT_EQ(dessin.Legende.Couleur, etat.Texte) << etat.Etat;
    EXPECT_EQ(dessin.Legende.Texte, u"&Copier");
  }
  // The caption starts after margin, item height, margin: 2 + 22 + 2 at 96 dpi, 3 + 33 + 3 at 144.
  EXPECT_EQ(DessinerItem(*FMenu, *item, 0, 96).Legende.Rect.Left, 26);
  EXPECT_EQ(DessinerItem(*FMenu, *item, 0, 144).Legende.Rect.Left, 39);
}

}  // namespace
