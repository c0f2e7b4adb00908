/*
 * Drives a smart search box on a shown form with keys, mouse clicks and elapsed time, and checks
 * its drop-down, text, choice and events. Text typed or set starts a search once a delay has gone
 * by without another change; the search fills the drop-down, and a key or a click then takes a
 * row. The fixture builds the form, the box and five candidates, and links the box's events to a
 * journal whose lines the tests compare. Where the journal is cleared first, only the events of
 * the action under test remain.
 */
#include "CommunProduits/Affichage/Widgets/RechercheIntelligente.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Affichage/SourisEssai.h"

namespace {

// The box's events in order.
struct TJournalRecherche {
  // Has to be set before an event fires, since Selection reads the choice from the box and not
  // from its argument.
  TKzSmartSearch* Boite = nullptr;
  std::vector<std::string> Lignes;
  size_t ResultatsRecus = 0;

  void Selection(TObject*) {
    // The object is written as a number and never followed, because the tests' objects are not
    // real instances.
    Lignes.push_back("selected '" + EnUtf8(Boite->SelectedText()) + "' " +
                     std::to_string(reinterpret_cast<intptr_t>(Boite->SelectedObject())));
  }
  void Fin(TKzSmartSearch*, const String& ATexte, const TSearchResults& AResultats) {
    Lignes.push_back("done '" + EnUtf8(ATexte) + "'");
    ResultatsRecus = AResultats.size();
  }
  void ListeVidee(TKzSmartSearch*, const String& ATexte, TObject* AObjet, TObject*, int32_t&) {
    Lignes.push_back("dropdownchange '" + EnUtf8(ATexte) + "' " + (AObjet ? "obj" : "nil"));
  }
};

// The pointer only carries an index, so nothing may dereference it. It lets a line such as
// "selected 'Fête' 3" tell which candidate was taken.
TObject* Objet(intptr_t ANumero) { return reinterpret_cast<TObject*>(ANumero); }

class RechercheIntelligente : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  RechercheIntelligente() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 400, 300);
    FFiche->Show();
    FBoite = CreerComposant<TKzSmartSearch>(FFiche);
    FBoite->SetParent(FFiche);
    FBoite->SetBounds(10, 10, 200, 20);
    FJournal.Boite = FBoite;
    FBoite->OnItemSelected = TNotifyEvent(&FJournal, &TJournalRecherche::Selection);
    FBoite->OnSearchDone = TSearchDoneEvent(&FJournal, &TJournalRecherche::Fin);
    FBoite->OnDropDownChange = TDropDownChangeEvent(&FJournal, &TJournalRecherche::ListeVidee);
    Candidats({u"Été", u"ETE", u"Fête", u"Salle des fêtes", u"Jean Dupont"});
    FBoite->SetFocus();
    Application()->ProcessMessages();
  }
  // The box was created with the form as its owner, so only the form is destroyed here.
  ~RechercheIntelligente() override { Detruire(FFiche); }

  // The objects are 1, 2, 3... in order.
  void Candidats(const std::vector<String>& ATextes) {
    FBoite->BeginUpdate();
    FBoite->Clear();
    for (size_t i = 0; i < ATextes.size(); ++i)
      FBoite->AddItem(ATextes[i], Objet(static_cast<intptr_t>(i + 1)));
    FBoite->EndUpdate();
  }
  // The text typed, then the search's delay gone by.
  void Chercher(const QString& ATexte) {
    Taper(*FBoite, ATexte);
    Attendre(kDelaiRechercheIntelligente);
  }
  void Touche(int ACle) {
    EnvoyerTouche(*FBoite, ACle);
    Application()->ProcessMessages();
  }
  std::vector<std::string> Lignes() {
    std::vector<std::string> lignes;
    TListeRechercheIntelligente* liste = FBoite->DropDownWindow()->ListBox();
    for (int32_t i = 0; i < liste->GetCount(); ++i)
      lignes.push_back(EnUtf8(liste->TexteElement(i)));
    return lignes;
  }
  int32_t Highlight() { return FBoite->DropDownWindow()->Highlight(); }

  TForm* FFiche = nullptr;
  TKzSmartSearch* FBoite = nullptr;
  TJournalRecherche FJournal;
};

TEST_F(RechercheIntelligente, LaRechercheAttend150MsApresLeDernierChangement) {
  Taper(*FBoite, "et");
  Attendre(100);
  Taper(*FBoite, "e");
  // The second change restarts the delay. Counted from the first change, 150 ms would end 50 ms
  // into this wait and the journal would not be empty.
  Attendre(149);
  EXPECT_TRUE(FJournal.Lignes.empty()) << "not at 149 ms after the last change";
  EXPECT_FALSE(FBoite->IsDroppedDown());
  Attendre(1);
  EXPECT_EQ(FJournal.Lignes, std::vector<std::string>{"done 'ete'"});
  // The order is that of the match and not of insertion: equal texts first, then the one holding
  // "ete" at position 2, then at position 12.
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"ETE", "Été", "Fête", "Salle des fêtes"}));
  EXPECT_EQ(FBoite->Results().size(), 4u);
  EXPECT_TRUE(FBoite->IsDroppedDown());
  EXPECT_EQ(Highlight(), 0) << "no row equals the text: the first";
  EXPECT_TRUE(FBoite->Focused()) << "the drop-down never takes the focus";
  EXPECT_EQ(FBoite->GetText(), u"ete");
}

TEST_F(RechercheIntelligente, MaxResultsBorneLesLignesPasLesResultats) {
  std::vector<String> textes;
  for (int i = 0; i < 20; ++i) textes.push_back(u"Salle " + DepuisUtf8(std::to_string(i)));
  Candidats(textes);
  Chercher("salle");
  // Eight rows are the box's limit when MaxResults is left alone; the event still receives all 20
  // results.
  EXPECT_EQ(FBoite->DropDownWindow()->ListBox()->GetCount(), 8);
  EXPECT_EQ(FJournal.ResultatsRecus, 20u);

  // One character under MinSearchLength 2: the list hides and keeps its rows.
  for (int i = 0; i < 4; ++i) EnvoyerTouche(*FBoite, Qt::Key_Backspace, {}, QString(QChar(0x08)));
  Attendre(kDelaiRechercheIntelligente);
  EXPECT_EQ(FBoite->GetText(), u"s");
  EXPECT_FALSE(FBoite->IsDroppedDown());
  EXPECT_EQ(FBoite->DropDownWindow()->ListBox()->GetCount(), 8);

  // Emptied: the rows go, the choice is cleared and told.
  FJournal.Lignes.clear();
  // The fifth backspace removes the last letter. An empty text is not treated like one that is too
  // short, whose rows stay.
  EnvoyerTouche(*FBoite, Qt::Key_Backspace, {}, QString(QChar(0x08)));
  Attendre(kDelaiRechercheIntelligente);
  EXPECT_EQ(FBoite->DropDownWindow()->ListBox()->GetCount(), 0);
  EXPECT_EQ(FJournal.Lignes,
            (std::vector<std::string>{"done ''", "dropdownchange '' nil", "selected '' 0"}));
}

// Scripted key timelines: the highlight after each key, then the box's text, choice and events.
TEST_F(RechercheIntelligente, TouchesDeLaListe) {
  struct TCas {
    const char* Nom;
    bool AutoComplete;
    std::vector<int> Touches;
    std::vector<int32_t> Highlights;  // after each key; -9: the list closed
    const char16_t* Texte;
    std::vector<std::string> Evenements;
  };
  // The search for "ete" lists ETE, Été, Fête and Salle des fêtes, whose objects are 2, 1, 3 and
  // 4. Without AutoComplete row 0 is highlighted from the start, so two Downs reach row 2, Fête.
  // With AutoComplete the first Down lands on row 0, and each move announces the row's object
  // while the typed text stays.
  const TCas cas[] = {
      {"Enter picks the row",
       false,
       {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
       {1, 2, -9},
       u"Fête",
       {"selected 'Fête' 3"}},
      {"Down stops on the last row",
       false,
       {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_PageUp},
       {3, 3, 0},
       u"ete",
       {}},
      {"Up on the first row closes", false, {Qt::Key_Up}, {-9}, u"ete", {}},
      {"Escape closes", false, {Qt::Key_Down, Qt::Key_Escape}, {1, -9}, u"ete", {}},
      {"AutoComplete: keys apply the object, not the text",
       true,
       {Qt::Key_Down, Qt::Key_Down},
       {0, 1},
       u"ete",
       {"selected 'ete' 2", "selected 'ete' 1"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FBoite->AutoComplete = c.AutoComplete;
    // Typed text is added to what the box holds, and the last case may have left Fête there, so
    // the box is emptied first. The wait lets that empty search finish before the next one.
    FBoite->SetText(u"");
    Attendre(kDelaiRechercheIntelligente);
    Chercher("ete");
    Application()->ProcessMessages();
    ASSERT_TRUE(FBoite->IsDroppedDown());
    // Emptying the box and searching wrote lines of their own; only the events of the keys are
    // compared.
    FJournal.Lignes.clear();
    std::vector<int32_t> highlights;
    for (int touche : c.Touches) {
      Touche(touche);
      highlights.push_back(FBoite->IsDroppedDown() ? Highlight() : -9);
    }
    EXPECT_EQ(highlights, c.Highlights);
    EXPECT_EQ(FBoite->GetText(), c.Texte);
    EXPECT_EQ(FJournal.Lignes, c.Evenements);
    // The caret ends after the last character, whether a row's text was copied or the typed text
    // was kept.
    EXPECT_EQ(FBoite->GetSelStart(), static_cast<int32_t>(FBoite->GetText().size()));
  }
}

TEST_F(RechercheIntelligente, UnClicSurUneLignePrendCetteLigneSansPrendreLeFocus) {
  Chercher("ete");
  ASSERT_TRUE(FBoite->IsDroppedDown());
  FJournal.Lignes.clear();
  TListeRechercheIntelligente* liste = FBoite->DropDownWindow()->ListBox();
  const TRect ligne = liste->ItemRect(2);
  const TPoint point = liste->ClientToScreen({ligne.Left + 5, ligne.Top + ligne.Height() / 2});
  EnvoyerSourisBoutonGauche(*liste->Hote(), QEvent::MouseButtonPress, point);
  Application()->ProcessMessages();
  // Checked between press and release, because the press is when a click could move the focus to
  // the list.
  EXPECT_TRUE(FBoite->Focused());
  EnvoyerSourisBoutonGauche(*liste->Hote(), QEvent::MouseButtonRelease, point);
  Application()->ProcessMessages();
  EXPECT_FALSE(FBoite->IsDroppedDown());
  EXPECT_EQ(FBoite->GetText(), u"Fête");
  EXPECT_EQ(FJournal.Lignes, std::vector<std::string>{"selected 'Fête' 3"});
  Attendre(kDelaiRechercheIntelligente);
  EXPECT_FALSE(FBoite->IsDroppedDown()) << "the chosen text starts no search";
}

// The indicative text hides the box's text widget: a click still gives the box the focus.
TEST_F(RechercheIntelligente, UnClicSurLeTexteIndicatifDonneLeFocus) {
  FBoite->SetTexteIndicatif(u"Recherche");
  auto* autre = CreerComposant<TEdit>(FFiche);
  autre->SetParent(FFiche);
  autre->SetBounds(10, 200, 100, 24);
  // The fixture left the focus in the box; it has to go elsewhere first, or the check after the
  // click would prove nothing.
  autre->SetFocus();
  Application()->ProcessMessages();
  const TPoint point = FBoite->ClientToScreen({20, FBoite->GetHeight() / 2});
  EnvoyerSourisBoutonGauche(*FBoite->Hote(), QEvent::MouseButtonPress, point);
  EnvoyerSourisBoutonGauche(*FBoite->Hote(), QEvent::MouseButtonRelease, point);
  Application()->ProcessMessages();
  EXPECT_TRUE(FBoite->Focused());
  Taper(*FBoite, "sal");
  EXPECT_EQ(FBoite->GetText(), u"sal");
}

TEST_F(RechercheIntelligente, EntreeEnAutoCompleteAjouteUnBlancEtRelanceLaRecherche) {
  FBoite->AutoComplete = true;
  Candidats({u"Jean Dupont", u"Jean Martin"});
  Chercher("jean");
  ASSERT_TRUE(FBoite->IsDroppedDown());
  FJournal.Lignes.clear();
  // Here Enter adds a blank to the typed text, ready for another word, and empties the list at
  // once; the new search still waits for the usual delay.
  Touche(Qt::Key_Return);
  EXPECT_EQ(FBoite->GetText(), u"jean ");
  EXPECT_EQ(FBoite->DropDownWindow()->ListBox()->GetCount(), 0);
  Attendre(kDelaiRechercheIntelligente);
  EXPECT_EQ(FJournal.Lignes.back(), "done 'jean '");
  EXPECT_EQ(FBoite->GetText(), u"jean ") << "the row's text is never copied";
}

TEST_F(RechercheIntelligente, DesCandidatsChangesVidentLesLignesAussitot) {
  Chercher("ete");
  ASSERT_EQ(FBoite->DropDownWindow()->ListBox()->GetCount(), 4);
  // The owner frees the objects and refills: no row may still point at them.
  FBoite->Clear();
  EXPECT_EQ(FBoite->DropDownWindow()->ListBox()->GetCount(), 0);
  // Rows and results go without any wait: a delayed clearing would leave a moment when Enter could
  // choose a candidate that is gone.
  EXPECT_TRUE(FBoite->Results().empty());
  Touche(Qt::Key_Return);
  EXPECT_EQ(FBoite->SelectedObject(), nullptr);
}

TEST_F(RechercheIntelligente, PresDuBasDeLEcranLaListeSOuvreAuDessus) {
  // Ecran96 is 1080 high: the box ends 60 pixels above its bottom.
  FFiche->SetBounds(20, 1080 - 100, 400, 100);
  Application()->ProcessMessages();
  FBoite->SetBounds(10, 20, 200, 20);
  std::vector<String> textes;
  for (int i = 0; i < 8; ++i) textes.push_back(u"Salle " + DepuisUtf8(std::to_string(i)));
  Candidats(textes);
  Chercher("salle");
  ASSERT_TRUE(FBoite->IsDroppedDown());
  const TPoint origine = FBoite->GetClientOrigin();
  const TRect place = FBoite->DropDownWindow()->GetBoundsRect();
  // 8 rows of 16 pixels and 2 pixels more make 130, which does not fit in the 60 pixels under the
  // box.
  EXPECT_EQ(place.Height(), 8 * 16 + 2);
  EXPECT_EQ(place.Top, origine.Y - place.Height()) << "above the box";
  EXPECT_EQ(place.Left, origine.X - 2);

  // More rows than the room above: never taller than the larger room.
  FBoite->MaxResults = 100;
  textes.clear();
  for (int i = 0; i < 80; ++i) textes.push_back(u"Salle " + DepuisUtf8(std::to_string(i)));
  Candidats(textes);
  // Text set by code starts the same delayed search as typing. The 80 rows would need 80 * 16 + 2
  // = 1282 pixels, more than the whole screen.
  FBoite->SetText(u"sall");
  Attendre(kDelaiRechercheIntelligente);
  const TRect haute = FBoite->DropDownWindow()->GetBoundsRect();
  // The list takes the larger of the rooms above and below the box. Here that is the upper one,
  // hence a top at 0.
  EXPECT_EQ(haute.Height(), std::max(origine.Y, 1080 - (origine.Y + FBoite->GetHeight() - 1)));
  EXPECT_EQ(haute.Top, 0);
}

TEST_F(RechercheIntelligente, BoutonDeRemiseAZero) {
  EXPECT_FALSE(FBoite->ResetButtonVisible()) << "empty text";
  FBoite->SetText(u"abc");
  EXPECT_TRUE(FBoite->ResetButtonVisible());
  EXPECT_TRUE(FBoite->ZoneExiste());
  FBoite->SetAlwaysShowButton(false);
  EXPECT_FALSE(FBoite->ZoneExiste()) << "whatever ShowResetButton says";
  FBoite->SetShowResetButton(true);
  FBoite->SetText(u"");
  FBoite->SetAlwaysShowButton(true);
  // With both settings on, the button shows on an empty text, unlike at the start of the test.
  EXPECT_TRUE(FBoite->ResetButtonVisible()) << "also while empty";
}

// A picture on the first row, a glyph on the second, the default drawing on the others.
struct TDecorations {
  TKzPngImage* Image = nullptr;
  // AImage and AGlyphe are outputs; a row for which neither is set keeps its default drawing.
  void Dessiner(TKzSmartSearch*, TCanvas*, int32_t AIndex, const String&, TObject*, const TRect&,
                TOwnerDrawState, TKzPngImage*& AImage, TypeInfoChar& AGlyphe, bool&) {
    if (AIndex == 0) AImage = Image;
    if (AIndex == 1) AGlyphe = TypeInfoChar::CreateBasic(C_icon_search, clNone, efsNormal, rNormal);
  }
};

TEST_F(RechercheIntelligente, CapturesA96Et144Dpi) {
  // The decorations point to an image obtained from this cache, so the cache is declared first and
  // outlives them.
  IPtr<TGestionCacheImages> cache{Creer<TGestionCacheImages>(uint8_t{0}, false)};
  TDecorations decorations{cache->GetImage(u"CocheVerte")};
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    // Destroying the form takes its box with it, so FBoite and the journal's pointer are both set
    // again below.
    Detruire(FFiche);
    // Built at 96 dpi, then moved to its screen, as the console's forms are.
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(100, 100, 400, 300);
    FFiche->Show();
    FBoite = CreerComposant<TKzSmartSearch>(FFiche);
    FBoite->SetParent(FFiche);
    FBoite->SetBounds(10, 10, 200, 20);
    FBoite->OnDropDownDrawItem = TDropDownDrawItemEvent(&decorations, &TDecorations::Dessiner);
    FJournal.Boite = FBoite;
    Candidats(
        {u"Salle des fêtes", u"Fête de la salle", u"Salle Fête", u"Salles fêtes", u"Vestiaire"});
    // The first screen is at 96 dpi and the one holding x = 2100 is at 144, so the move makes the
    // form rescale; a row then goes from 16 to 16 * 144 / 96 = 24 pixels.
    FFiche->SetLeft(dpi == 96 ? 100 : 2100);
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    ASSERT_EQ(FFiche->GetCurrentPPI(), dpi);
    FBoite->SetFocus();
    Chercher("salle fete");
    Touche(Qt::Key_Down);
    Touche(Qt::Key_Down);
    ASSERT_TRUE(FBoite->IsDroppedDown());
    EXPECT_EQ(Highlight(), 2);
    TKzListBoxForm* liste = FBoite->DropDownWindow();
    EXPECT_EQ(liste->ListBox()->GetItemHeight(), 16 * dpi / 96);
    const std::string nom = "recherche-intelligente-" + std::to_string(dpi) + ".png";
    // This checks that the picture is written, not what it shows. The dpi in the name keeps the
    // two captures apart.
    EXPECT_TRUE(EnregistrerCapturePng(*liste, String((DossierCaptures() / nom).u16string())));
  }
}

}  // namespace
