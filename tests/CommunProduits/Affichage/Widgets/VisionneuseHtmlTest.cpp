/*
 * Drives a viewer on a shown form with window messages and key presses, then checks layout,
 * scrolling, zoom, selection, links, form inputs and node events. Most tests load a document, take
 * the nodes from its flat list and aim the mouse at the middle of their rectangles, so layout must
 * have happened before a click. Delayed work is checked by letting time pass with Attendre and
 * comparing the count of layouts kept by the viewer subclass. Links are collected in a list by a
 * replacement opener instead of reaching a browser.
 */
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Widgets/OuvreurLiens.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// A viewer counting its layouts.
class TVisionneuseCompte final : public TKzHTMLViewer {
 public:
  KZ_CLASSE(TVisionneuseCompte, TKzHTMLViewer)
  using TKzHTMLViewer::TKzHTMLViewer;
  // Counts before delegating, so the tests can tell one grouped layout from several. They compare
  // with a count taken after loading, since loading lays out too.
  void MettreAJourAffichage(uint8_t AScroll) override {
    ++MisesEnPage;
    TKzHTMLViewer::MettreAJourAffichage(AScroll);
  }
  int MisesEnPage = 0;
};

// Builds paragraphs numbered from 1 to ANombre, each with its own link. Every paragraph is long
// enough to wrap, so a narrower viewer gives a taller document. A count of zero gives an empty
// string.
String TexteLong(int ANombre) {
  String html;
  for (int i = 1; i <= ANombre; ++i)
    html += u"<p>Paragraphe " + String(DepuisUtf8(std::to_string(i))) +
            u" : un texte assez long pour occuper la largeur et passer à la ligne suivante dans "
            u"la visionneuse, avec <a href=\"https://exemple.fr/" +
            String(DepuisUtf8(std::to_string(i))) + u"\">un lien</a>.</p>";
  return html;
}

// Each word has its own span and so becomes its own text run. Runs() then gives nine entries in
// reading order: index 1 is "deux", 4 is "cinq" and 7 is "huit".
const StringView kTroisLignes =
    u"<p><span>un</span> <span>deux</span> <span>trois</span></p>"
    u"<p><span>quatre</span> <span>cinq</span> <span>six</span></p>"
    u"<p><span>sept</span> <span>huit</span> <span>neuf</span></p>";

// Fixture with a 600 by 300 viewer on a shown form. It also inherits the loop clock, which
// provides the waits used for the viewer's timers.
class VisionneuseHtml : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  VisionneuseHtml() {
    // The opener is global and captures this fixture, so the destructor must remove it before
    // Ouvertes disappears.
    DefinirOuvreurUrlWidgets([this](StringView AUrl) { Ouvertes.push_back(String(AUrl)); });
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 700, 500);
    FFiche->Show();
    FVue = CreerComposant<TVisionneuseCompte>(FFiche);
    FVue->SetParent(FFiche);
    FVue->SetBounds(10, 10, 600, 300);
    Application()->ProcessMessages();
  }
  ~VisionneuseHtml() override {
    DefinirOuvreurUrlWidgets(nullptr);
    Detruire(FFiche);
  }

  // Sent to the surface, not to the viewer, so points are in document coordinates and match the
  // rectangles of the nodes.
  void Souris(UINT AMessage, TPoint APoint, WPARAM ATouches = 0) {
    FVue->Surface().Perform(AMessage, ATouches, MAKELPARAM(APoint.X, APoint.Y));
  }
  // The move comes first so that the viewer knows what is under the pointer before the press. The
  // button flag is set on the press and absent on the release, as in a real click.
  void Cliquer(TPoint APoint) {
    Souris(WM_MOUSEMOVE, APoint);
    Souris(WM_LBUTTONDOWN, APoint, MK_LBUTTON);
    Souris(WM_LBUTTONUP, APoint);
  }
  void Molette(int ADelta, bool ACtrl) {
    // The low word carries the key flags and the high word the signed step. Going through uint16_t
    // keeps a negative step inside its 16 bits: -120 becomes 0xFF88. Without it, sign extension
    // would also fill the upper half of a 64-bit WPARAM.
    const WPARAM touches =
        (ACtrl ? MK_CONTROL : 0) | (static_cast<WPARAM>(static_cast<uint16_t>(ADelta)) << 16);
    FVue->Perform(WM_MOUSEWHEEL, touches, 0);
  }
  // The nodes of the flat list of that kind, in document order.
  template <class Filtre>
  std::vector<THtmlInLine*> Noeuds(Filtre AFiltre) {
    std::vector<THtmlInLine*> noeuds;
    for (THtmlContent* noeud : FVue->Document().FlatChildNodes())
      if (auto* enLigne = dynamic_cast<THtmlInLine*>(noeud); enLigne && AFiltre(*enLigne))
        noeuds.push_back(enLigne);
    return noeuds;
  }
  // Keeps text nodes that have been laid out and hold more than spaces. The blanks between two
  // spans or links are therefore left out, and callers can take the first rectangle without
  // checking.
  std::vector<THtmlInLine*> Runs() {
    return Noeuds([](THtmlInLine& ANoeud) {
      return ANoeud.InLineType() == hiText && !ANoeud.Rects().empty() &&
             ANoeud.GetClearText().find_first_not_of(u' ') != String::npos;
    });
  }
  static TPoint Milieu(const TRect& ARect) {
    return {(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2};
  }
  void Capturer(const std::string& ANom) {
    // Several rounds let pending layout and painting finish before the picture is taken.
    for (int i = 0; i < 5; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(*FFiche, String((DossierCaptures() / ANom).u16string())));
  }

  TForm* FFiche = nullptr;
  TVisionneuseCompte* FVue = nullptr;
  std::vector<String> Ouvertes;
};

TEST_F(VisionneuseHtml, LeDefilementEtLaLargeurDeLaMiseEnPage) {
  FVue->SetHtml(TexteLong(40));
  const int32_t barre = GetSystemMetricsForDpi(SM_CXVSCROLL, 96);
  EXPECT_TRUE(FVue->GetVertScrollBar()->IsScrollBarVisible());
  // The layout leaves room for the scroll bar, so the surface is narrower than the viewer by the
  // bar's width.
  EXPECT_EQ(FVue->Surface().GetWidth(), 600 - barre);
  EXPECT_GT(FVue->Surface().GetHeight(), 300);
  EXPECT_EQ(FVue->GetVertScrollBar()->GetRange(), FVue->Surface().GetHeight());
  FVue->SetPositionDefilement(100);
  // Scrolling moves the whole surface up inside the viewer, hence a negative top.
  EXPECT_EQ(FVue->Surface().GetTop(), -100);
  FVue->RemoveScroll = true;
  // RemoveScroll is followed by a reload here, so that the document is laid out again under the
  // new setting.
  FVue->Recharger();
  EXPECT_FALSE(FVue->GetVertScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(FVue->Surface().GetWidth(), 600) << "the full width, no bar";
  EXPECT_EQ(FVue->Surface().GetHeight(), 300) << "cut at the viewer's height";
  FVue->RemoveScroll = false;
  FVue->SetHtml(u"<p>Court</p>");
  EXPECT_FALSE(FVue->GetVertScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(FVue->GetVertScrollBar()->GetRange(), 0);
  EXPECT_EQ(FVue->Surface().GetWidth(), 600 - barre) << "room for a bar that is not shown";
}

TEST_F(VisionneuseHtml, FixerTailleMaxAjusteLaVisionneuseAuContenu) {
  const int32_t barre = GetSystemMetricsForDpi(SM_CXVSCROLL, 96);
  // The limits are set before the document, since loading is what sizes the viewer.
  FVue->FixerTailleMax(400, 300);
  FVue->SetHtml(u"<p>Un message court.</p>");
  TRect contenu;
  // Measures the content at the maximum width plus the bar. The viewer must end up as wide as that
  // content plus the bar and exactly as tall, not at the 400 by 300 limits.
  FVue->CalculerRectContenu(contenu, 400 + barre, nullptr, true);
  EXPECT_EQ(FVue->GetWidth(), contenu.Right + barre);
  EXPECT_EQ(FVue->GetHeight(), contenu.Bottom);
  FVue->SetHtml(TexteLong(20));
  // Twenty paragraphs exceed the maximum height, so the viewer stops at 300.
  EXPECT_EQ(FVue->GetHeight(), 300);
  EXPECT_TRUE(FVue->GetVertScrollBar()->IsScrollBarVisible()) << "a longer document scrolls";
}

TEST_F(VisionneuseHtml, LeZoomParLaMoletteEstMisEnPageUneFois) {
  FVue->SetHtml(TexteLong(3));
  int zooms = 0;
  FVue->OnPostZoom = [&zooms](TObject*) { ++zooms; };
  struct TCas {
    int Delta;
    float Zoom;
    StringView Etiquette;
  };
  const int avant = FVue->MisesEnPage;
  // The factor changes at each wheel step, but the 100 ms waits are shorter than the layout delay,
  // so nothing has been laid out when the loop ends.
  for (const TCas& c : {TCas{120, 2, u"X 2"}, TCas{120, 3, u"X 3"}, TCas{120, 4, u"X 4"}}) {
    Molette(c.Delta, true);
    EXPECT_EQ(FVue->Document().GetZoomFactor(), c.Zoom);
    EXPECT_EQ(FVue->EtiquetteZoom(), c.Etiquette);
    Attendre(100);
  }
  EXPECT_EQ(FVue->MisesEnPage, avant) << "not yet laid out";
  Attendre(500);
  EXPECT_EQ(FVue->MisesEnPage, avant + 1);
  // Three steps, one layout and one OnPostZoom.
  EXPECT_EQ(zooms, 1);
  // Focus goes to the form and back so that the viewer holds it when the key arrives.
  FFiche->SetFocus();
  FVue->SetFocus();
  EnvoyerTouche(*FVue, Qt::Key_0, Qt::ControlModifier, QStringLiteral("0"));
  EXPECT_EQ(FVue->Document().GetZoomFactor(), 1.0f);
  EXPECT_EQ(FVue->MisesEnPage, avant + 2) << "Ctrl+0 lays out at once";
  // Below 1 the factor halves: 1, 0.5, 0.25. Going up it doubles back to 1, then moves by whole
  // steps, so the three steps up give 0.5, 1 and 2. The label shows two decimals for a fraction
  // and none for a whole factor.
  Molette(-120, true);
  EXPECT_EQ(FVue->EtiquetteZoom(), u"X 0.50");
  Molette(-120, true);
  EXPECT_EQ(FVue->Document().GetZoomFactor(), 0.25f);
  Molette(120, true);
  Molette(120, true);
  Molette(120, true);
  Molette(-120, true);
  EXPECT_EQ(FVue->Document().GetZoomFactor(), 1.0f) << "from 2, down gives 1";
  Attendre(600);
  // The second burst of wheel steps accounts for the second event; Ctrl+0 laid out without raising
  // one.
  EXPECT_EQ(zooms, 2);
}

TEST_F(VisionneuseHtml, LesRedimensionnementsSontMisEnPageUneFois50msApresLeDernier) {
  FVue->SetHtml(TexteLong(20));
  const int avant = FVue->MisesEnPage;
  // Each resize restarts the delay. They happen at 0, 30 and 60 ms; at 100 ms only 40 have passed
  // since the last one, so there is no layout yet, and at 120 ms the single layout is done.
  FVue->SetBounds(10, 10, 500, 300);
  Attendre(30);
  FVue->SetBounds(10, 10, 400, 300);
  Attendre(30);
  FVue->SetBounds(10, 10, 300, 300);
  Attendre(40);
  EXPECT_EQ(FVue->MisesEnPage, avant);
  Attendre(20);
  EXPECT_EQ(FVue->MisesEnPage, avant + 1);
  // A longer wait shows that the earlier resizes left no layout behind.
  Attendre(200);
  EXPECT_EQ(FVue->MisesEnPage, avant + 1);
  EXPECT_LE(FVue->Surface().GetWidth(), 300);
}

TEST_F(VisionneuseHtml, UnGlisserPrendDesRunsEntiersEtCtrlCLesCopie) {
  FVue->SetHtml(kTroisLignes);
  FVue->Repaint();
  const std::vector<THtmlInLine*> runs = Runs();
  ASSERT_EQ(runs.size(), 9u);
  const TPoint depart = Milieu(runs[1]->Rects().front());
  const TPoint arrivee = Milieu(runs[7]->Rects().front());
  Souris(WM_LBUTTONDOWN, depart, MK_LBUTTON);
  // An intermediate move about halfway down makes the drag cross the middle line, as a hand would,
  // instead of jumping to the end.
  Souris(WM_MOUSEMOVE, {depart.X + 1, (depart.Y + arrivee.Y) / 2}, MK_LBUTTON);
  Souris(WM_MOUSEMOVE, arrivee, MK_LBUTTON);
  Souris(WM_LBUTTONUP, arrivee);
  std::vector<String> textes;
  for (const TRectTextInfo& run : FVue->RunsSelectionnes()) textes.push_back(run.FTxtInfo);
  // The first line is taken from the starting run to its end, the middle line whole, and the last
  // line up to the run under the pointer.
  EXPECT_EQ(textes,
            (std::vector<String>{u"deux", u"trois", u"quatre", u"cinq", u"six", u"sept", u"huit"}));
  FVue->SetFocus();
  EnvoyerTouche(*FVue, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
  // Runs of one line are joined without the spaces that separate them in the document, since those
  // are not among the selected runs. Lines are separated by CR LF.
  EXPECT_EQ(Clipboard()->GetAsText(), u"deuxtrois\r\nquatrecinqsix\r\nsepthuit");
  Capturer("visionneuse-selection-96.png");
  Cliquer(Milieu(runs[4]->Rects().front()));
  EXPECT_TRUE(FVue->RunsSelectionnes().empty()) << "a short click clears the selection";
  const TPoint a = Milieu(runs[3]->Rects().front());
  const TPoint b = Milieu(runs[4]->Rects().front());
  Souris(WM_LBUTTONDOWN, a, MK_LBUTTON);
  Souris(WM_MOUSEMOVE, b, MK_LBUTTON);
  Souris(WM_LBUTTONUP, b);
  ASSERT_EQ(FVue->RunsSelectionnes().size(), 2u) << "within one line, the runs the span meets";
  FVue->SelectText = false;
  // The earlier selection is cleared by hand, so that the empty list at the end shows the drag
  // itself selected nothing.
  FVue->EffacerSelection();
  Souris(WM_LBUTTONDOWN, depart, MK_LBUTTON);
  Souris(WM_MOUSEMOVE, arrivee, MK_LBUTTON);
  EXPECT_TRUE(FVue->RunsSelectionnes().empty());
}

TEST_F(VisionneuseHtml, LesCasesEtBoutonsRadioDuDocument) {
  FVue->SetHtml(
      u"<p><input type=\"radio\" name=\"g\" checked> A <input type=\"radio\" name=\"g\"> B "
      u"<input type=\"radio\" name=\"h\" checked> C <input type=\"checkbox\" checked> D</p>");
  FVue->Repaint();
  const std::vector<THtmlInLine*> saisies =
      Noeuds([](THtmlInLine& ANoeud) { return ANoeud.InLineType() == hiInput; });
  // In order: two radio buttons of group g, one of group h, then the checkbox.
  ASSERT_EQ(saisies.size(), 4u);
  std::vector<THtmlInLine*> changees;
  FVue->OnInlineChanged = [&changees](TObject*, THtmlInLine* ANoeud) {
    changees.push_back(ANoeud);
  };
  Cliquer(Milieu(saisies[1]->ZoneRect()));
  // Ticking a radio button unticks the other one of the same name.
  EXPECT_FALSE(saisies[0]->GetChecked());
  EXPECT_TRUE(saisies[1]->GetChecked());
  EXPECT_TRUE(saisies[2]->GetChecked()) << "another name stays";
  Cliquer(Milieu(saisies[1]->ZoneRect()));
  EXPECT_TRUE(saisies[1]->GetChecked()) << "a ticked radio button stays ticked";
  Cliquer(Milieu(saisies[3]->ZoneRect()));
  EXPECT_FALSE(saisies[3]->GetChecked());
  // The box is unticked at this point, so an accepted click would tick it; staying unticked proves
  // the refusal.
  FVue->OnCanCheck = [](TObject*, THtmlInLine*, bool& AAccept, bool) { AAccept = false; };
  Cliquer(Milieu(saisies[3]->ZoneRect()));
  EXPECT_FALSE(saisies[3]->GetChecked()) << "refused";
  // Four clicks so far, the last one refused, and three changes reported.
  EXPECT_EQ(changees.size(), 3u);
  FVue->SetEditable(false);
  // The refusing handler is removed so that the read-only state alone has to block the click.
  FVue->OnCanCheck = nullptr;
  Cliquer(Milieu(saisies[3]->ZoneRect()));
  EXPECT_FALSE(saisies[3]->GetChecked());
}

TEST_F(VisionneuseHtml, LesLiensPassentParOnBeforeBrowseEtLOuvreurSur) {
  FVue->SetHtml(
      u"<p><a href=\"https://exemple.fr/a\">sûr</a> <a href=\"file:///etc/passwd\">"
      u"local</a> <a href=\"www.exemple.fr\">nu</a></p>"
      u"<p><a class=\"over\" href=\"https://exemple.fr/survol\">souligné au survol</a></p>");
  FVue->Repaint();
  const std::vector<THtmlInLine*> liens = Runs();
  ASSERT_EQ(liens.size(), 4u);
  for (size_t i = 0; i < 3; ++i) Cliquer(Milieu(liens[i]->Rects().front()));
  EXPECT_EQ(Ouvertes, (std::vector<String>{u"https://exemple.fr/a", u"http://www.exemple.fr"}));
  Ouvertes.clear();
  std::vector<String> demandes;
  FVue->OnBeforeBrowse = [&demandes](TObject*, THtmlContent* ALien, bool& AExecute) {
    demandes.push_back(ALien->GetURL());
    // Clearing the flag cancels the opening, but the handler has still seen the link's address.
    AExecute = false;
  };
  Cliquer(Milieu(liens[0]->Rects().front()));
  EXPECT_TRUE(Ouvertes.empty());
  EXPECT_EQ(demandes, std::vector<String>{u"https://exemple.fr/a"});
  Souris(WM_MOUSEMOVE, Milieu(liens[3]->Rects().front()));
  EXPECT_NE(FVue->LienSurvole(), nullptr);
  EXPECT_EQ(FVue->Surface().Cursor, crHandPoint);
  Capturer("visionneuse-lien-survole-96.png");
}

TEST_F(VisionneuseHtml, LEditionEnPlace) {
  FVue->SetHtml(
      u"<p>Nom <input type=\"text\" value=\"Dupont\" maxlength=\"20\"></p>"
      u"<p><textarea maxlength=\"100\">ligne</textarea></p>"
      u"<p>Choix <select><option>premier</option><option>deuxième choix</option></select></p>");
  FVue->Repaint();
  const auto genre = [this](TypeHtmlInLine AGenre) {
    // at(0) throws when no such input exists, so the test fails there rather than on an invalid
    // pointer.
    return Noeuds([AGenre](THtmlInLine& ANoeud) { return ANoeud.InLineType() == AGenre; }).at(0);
  };
  THtmlInLine* texte = genre(hiInput);
  THtmlInLine* memo = genre(hiTextArea);
  THtmlInLine* choix = genre(hiSelect);
  // Both callbacks write to one journal, so their order is checked along with their texts.
  // OnCanEdit leaves its flag as received.
  std::vector<std::string> journal;
  FVue->OnCanEdit = [&journal](TObject*, THtmlInLine*, bool&, const String& ATexte) {
    journal.push_back("peut " + EnUtf8(ATexte));
  };
  FVue->OnInlineChanged = [&journal](TObject*, THtmlInLine* ANoeud) {
    journal.push_back("change " + EnUtf8(ANoeud->GetValue().empty() ? ANoeud->GetClearText()
                                                                    : ANoeud->GetValue()));
  };
  Cliquer(Milieu(texte->ZoneRect()));
  auto* edition = dynamic_cast<TEdit*>(FVue->EditeurActif());
  ASSERT_NE(edition, nullptr);
  EXPECT_EQ(edition->GetText(), u"Dupont");
  EnvoyerTouche(*edition, Qt::Key_Return);
  EXPECT_EQ(FVue->EditeurActif(), nullptr) << "Enter ends a text input's edit";
  EXPECT_EQ(journal, std::vector<std::string>{"change Dupont"})
      << "unchanged: no OnCanEdit, OnInlineChanged still";
  journal.clear();
  Cliquer(Milieu(memo->ZoneRect()));
  auto* zone = dynamic_cast<TMemo*>(FVue->EditeurActif());
  ASSERT_NE(zone, nullptr);
  zone->SetFocus();
  // Position 5 is the end of "ligne", so the line break lands after the word and the journal entry
  // can be checked by its beginning.
  zone->SetSelStart(5);
  EnvoyerTouche(*zone, Qt::Key_Return, {}, QStringLiteral("\r"));
  EXPECT_EQ(FVue->EditeurActif(), zone) << "Enter in a memo breaks the line";
  EXPECT_NE(zone->GetText().find(u'\n'), String::npos);
  EnvoyerTouche(*zone, Qt::Key_Escape);
  EXPECT_EQ(FVue->EditeurActif(), nullptr);
  // Escape ends the memo's edit and keeps the new text: OnCanEdit is asked first, then the change
  // is reported.
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0].rfind("peut ligne", 0), 0u);
  journal.clear();
  Cliquer(Milieu(texte->ZoneRect()));
  FFiche->SetFocus();
  // Losing focus does not end the edit within the event itself, so time must pass before checking.
  Attendre(60);
  EXPECT_EQ(FVue->EditeurActif(), nullptr) << "focus lost, ended at the next tick";
  EXPECT_EQ(journal, std::vector<std::string>{"change Dupont"});
  Cliquer(Milieu(choix->ZoneRect()));
  auto* liste = dynamic_cast<TListBox*>(FVue->EditeurActif());
  ASSERT_NE(liste, nullptr);
  EXPECT_EQ(liste->GetItems()->GetCount(), 2);
  // The list opens right under the drop-down's rectangle and stays two pixels clear of the right
  // edge.
  EXPECT_EQ(liste->GetTop(), choix->Rects().front().Bottom);
  EXPECT_LE(liste->GetBoundsRect().Right, FVue->GetClientWidth() - 2);
  FVue->SetBounds(10, 10, 500, 300);
  EXPECT_FALSE(liste->GetVisible()) << "a resize ends the edit";
  Cliquer(Milieu(texte->ZoneRect()));
  ASSERT_NE(FVue->EditeurActif(), nullptr);
  // Destroys the form while an editor is still open, to exercise that teardown. The fixture's
  // destructor destroys FFiche again, so a new form takes its place; FVue must not be used after
  // this.
  Detruire(FFiche);
  FFiche = CreerComposant<TForm>(nullptr);
}

TEST_F(VisionneuseHtml, LaListeDeroulanteResteADeuxPixelsDuBordDroit) {
  // Right alignment and a long option put the drop-down against the edge, where the list has no
  // room to extend to the right.
  FVue->SetHtml(
      u"<p style=\"text-align: right;\"><select><option>un choix d'une longueur "
      u"certaine</option><option>b</option></select></p>");
  FVue->Repaint();
  THtmlInLine* choix =
      Noeuds([](THtmlInLine& ANoeud) { return ANoeud.InLineType() == hiSelect; }).at(0);
  Cliquer(Milieu(choix->ZoneRect()));
  TWinControl* liste = FVue->EditeurActif();
  ASSERT_NE(liste, nullptr);
  EXPECT_EQ(liste->GetTop(), choix->Rects().front().Bottom);
  EXPECT_LE(liste->GetBoundsRect().Right, FVue->GetClientWidth() - 2);
}

TEST_F(VisionneuseHtml, UnLongTexteSaisiEnHautDefileEtRemisEnPage) {
  FVue->SetHtml(TexteLong(30));
  Capturer("visionneuse-haut-96.png");
  FVue->SetFocus();
  EnvoyerTouche(*FVue, Qt::Key_PageDown);
  // One page is exactly the height of the client area, starting from the top.
  EXPECT_EQ(FVue->GetPositionDefilement(), FVue->GetClientHeight());
  Capturer("visionneuse-defilee-96.png");
  EnvoyerTouche(*FVue, Qt::Key_End);
  EXPECT_GT(FVue->GetPositionDefilement(), FVue->GetClientHeight());
  EnvoyerTouche(*FVue, Qt::Key_Home);
  EXPECT_EQ(FVue->GetPositionDefilement(), 0);
  const int32_t hauteur = FVue->Surface().GetHeight();
  // Half the width wraps the same paragraphs onto more lines. The 60 ms wait passes the 50 ms
  // resize delay before the height is compared.
  FVue->SetBounds(10, 10, 300, 300);
  Attendre(60);
  EXPECT_GT(FVue->Surface().GetHeight(), hauteur);
  Capturer("visionneuse-300-96.png");
}

TEST_F(VisionneuseHtml, AjoutDefilementEtEvenementsDesNoeuds) {
  FVue->SetHtml(TexteLong(10));
  const int avant = FVue->MisesEnPage;
  EXPECT_TRUE(FVue->AjouterHtml(TexteLong(10)));
  EXPECT_TRUE(FVue->AjouterHtml(u"<p>Fin</p>"));
  Attendre(60);
  EXPECT_EQ(FVue->MisesEnPage, avant + 1) << "two appends, one layout";
  // Appending scrolls to the bottom: the last position is the range minus the visible height.
  EXPECT_EQ(FVue->GetPositionDefilement(),
            FVue->GetVertScrollBar()->GetRange() - FVue->GetClientHeight())
      << "at the end";
  int defilements = 0;
  FVue->OnPostScroll = [&defilements](TObject*) { ++defilements; };
  // The second step restarts the delay. When the first check is made, 600 ms have passed since the
  // first step but only 300 since the second, so no event is due; 200 ms later it fires once.
  Molette(-120, false);
  Attendre(300);
  Molette(120, false);
  Attendre(300);
  EXPECT_EQ(defilements, 0);
  Attendre(200);
  EXPECT_EQ(defilements, 1) << "once, 500 ms after the last step";

  // The handlers are on the paragraph while the pointer hits the text in a span, so the viewer has
  // to look them up among the parents.
  FVue->SetHtml(
      u"<p onclick=\"cliquer\" onmouseover=\"entrer\" onmouseout=\"sortir\">"
      u"<span>dedans</span></p><p>dehors</p>");
  FVue->Repaint();
  std::vector<std::string> journal;
  FVue->NodeOnMouseClick = [&journal](TObject*, TShiftState, const String& AProc, THtmlContent*) {
    journal.push_back("clic " + EnUtf8(AProc));
  };
  FVue->NodeOnMouseOver = [&journal](TObject*, TShiftState, const String& AProc, THtmlContent*,
                                     TypeNodeOverEffect& AEffet) {
    journal.push_back("sur " + EnUtf8(AProc));
    AEffet = Effet(noeSelection);
  };
  FVue->NodeOnMouseOut = [&journal](TObject*, TShiftState, const String& AProc, THtmlContent*) {
    journal.push_back("hors " + EnUtf8(AProc));
  };
  const std::vector<THtmlInLine*> runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  Cliquer(Milieu(runs[0]->Rects().front()));
  Souris(WM_MOUSEMOVE, Milieu(runs[1]->Rects().front()));
  // The click's own initial move enters the paragraph, which is why the "over" entry comes before
  // the click. Moving to the second paragraph gives the "out" entry.
  EXPECT_EQ(journal, (std::vector<std::string>{"sur entrer", "clic cliquer", "hors sortir"}));
  String bulle;
  FVue->OnHint = [](TObject*, const std::vector<THtmlContent*>& ANoeuds, String& AHint) {
    AHint = DepuisUtf8(std::to_string(ANoeuds.size()));
  };
  // The surface's hint handler is called directly, without waiting for a tooltip. OnHint writes
  // the number of nodes it received, so anything but "0" shows that nodes were found.
  FVue->Surface().OnHintZone(&FVue->Surface(), Milieu(runs[0]->Rects().front()).X,
                             Milieu(runs[0]->Rects().front()).Y, bulle);
  EXPECT_NE(bulle, u"0") << "the nodes under the point, for OnHint";
}

}  // namespace
