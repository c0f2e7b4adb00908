/*
 * Drives a date edit with its drop-down calendar under a fixed clock and French settings. The
 * fixture shows the edit on a form and connects its events to a journal, which notes the date
 * visible at each moment. The tests then type texts, set dates and bounds or click a day, and
 * compare the date, the error message and the order of the journal lines.
 */
#include "CommunProduits/Affichage/Widgets/EditionDate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

// The events of the edit, in order, with the date each one saw.
struct TJournalEvenements {
  // Changement and Fermeture read the date through this pointer, so it has to be set before either
  // is connected.
  TKzEditDateCalendar* Edition = nullptr;
  std::vector<std::string> Lignes;

  void Changement(TObject*) { Lignes.push_back("change " + Jour(Edition->GetDate())); }
  void Fermeture(TObject*) { Lignes.push_back("closeup " + Jour(Edition->GetDate())); }
  // The new date comes by reference, so a handler could alter it; this one only records it beside
  // the old one.
  void Avant(TObject*, TDateTime AAncienne, TDateTime& ANouvelle) {
    Lignes.push_back("changing " + Jour(AAncienne) + " " + Jour(ANouvelle));
  }
  static std::string Jour(TDateTime ADate) {
    // A zero date means that no date is set, so it is logged as 0 and not as a calendar day.
    return ADate == 0 ? "0" : EnUtf8(FormatDateTime(u"dd/mm/yyyy", ADate));
  }
};

// 12 March 2025 at noon UTC, French settings.
class EditionDate : public TBoucleFichesEssai {
 protected:
  EditionDate() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 400, 300);
    FFiche->Show();
    FEdition = CreerComposant<TKzEditDateCalendar>(FFiche);
    FEdition->SetBounds(10, 10, 120, 20);
    FEdition->SetParent(FFiche);
    // Set before the events are connected, so the journal starts empty; EffacerEtBornes compares
    // it whole without clearing it first.
    FEdition->SetDate(EncoderDate(2025, 3, 20));
    FJournal.Edition = FEdition;
    FEdition->OnDateChange = TNotifyEvent(&FJournal, &TJournalEvenements::Changement);
    FEdition->OnCloseUp = TNotifyEvent(&FJournal, &TJournalEvenements::Fermeture);
    FEdition->OnDateChanging = TOnDateChanging(&FJournal, &TJournalEvenements::Avant);
    Application()->ProcessMessages();
  }
  // The form goes while the journal, the settings and the clock still exist, because members are
  // destroyed after this body.
  ~EditionDate() override { Detruire(FFiche); }

  // The substitution refers to this clock, so the clock must be declared first. Members are built
  // before the constructor body, so the form and the edit are created at the fixed time.
  THorlogeManuelle FHorloge{5000000, Iso8601EnUTCMs(u"2025-03-12T12:00:00.000Z")};
  TSubstitutionHorloge FSubstitution{FHorloge};
  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
  TForm* FFiche = nullptr;
  TKzEditDateCalendar* FEdition = nullptr;
  TJournalEvenements FJournal;
};

TEST_F(EditionDate, MasqueFrancais) {
  EXPECT_EQ(FEdition->FormatAffichage(), u"dd/mm/yyyy");
  EXPECT_EQ(FEdition->TexteVide(), u"00/00/0000");
  EXPECT_EQ(FEdition->GetEditText(), u"20/03/2025");
}

TEST_F(EditionDate, SaisiesEtRaisons) {
  FEdition->JoursInterdits = {Sun};
  FEdition->AjouterDateInterdite(EncoderDate(2025, 3, 25));
  FEdition->SetDateMin(EncoderDate(2025, 1, 1));
  FEdition->SetDateMax(EncoderDate(2025, 12, 31));
  struct TCas {
    const char16_t* Texte;
    TJourCalendrier Date;  // expected afterwards
    const char16_t* Message;
    std::vector<std::string> Evenements;
  };
  // Each refusal has its own cause: 31/02/2024 is no day at all, 29/02/2024 exists in a leap year
  // but lies before the minimum, 16/03/2025 is a Sunday and 25/03/2025 is on the forbidden list.
  const TCas cas[] = {
      {u"21/03/2025", {2025, 3, 21}, u"", {"changing 20/03/2025 21/03/2025", "change 21/03/2025"}},
      {u"31/02/2024", {2025, 3, 20}, u"Ce format de date n'est pas valide", {}},
      {u"29/02/2024",
       {2025, 3, 20},
       u"La date doit être comprise entre 01/01/2025 et 31/12/2025",
       {}},
      {u"16/03/2025", {2025, 3, 20}, u"Ce jour de la semaine (dimanche) n'est pas autorisé", {}},
      {u"25/03/2025", {2025, 3, 20}, u"Cette date ne fait pas partie des dates autorisées", {}},
  };
  for (const TCas& c : cas) {
    // Puts the start date back without events, so a refused text must leave 20 March and an empty
    // journal.
    FEdition->SetDateSansEvenement(EncoderDate(2025, 3, 20));
    FJournal.Lignes.clear();
    FEdition->SetEditText(c.Texte);
    EXPECT_EQ(FEdition->GetDate(), EncoderDate(c.Date.Annee, c.Date.Mois, c.Date.Jour))
        << EnUtf8(c.Texte);
    EXPECT_EQ(FEdition->MessageErreur(), c.Message) << EnUtf8(c.Texte);
    EXPECT_EQ(FJournal.Lignes, c.Evenements) << EnUtf8(c.Texte);
  }
  // A refused text is put back from the date when the edit validates it.
  FEdition->SetEditText(u"31/02/2024");
  FEdition->ValidateEdit();
  EXPECT_EQ(FEdition->GetEditText(), u"20/03/2025");
  // SetDate of a Sunday keeps the date.
  FEdition->SetDate(EncoderDate(2025, 3, 16));
  EXPECT_EQ(FEdition->GetDate(), EncoderDate(2025, 3, 20));
}

TEST_F(EditionDate, EffacerEtBornes) {
  FEdition->SetDate(0);
  EXPECT_EQ(FEdition->GetDate(), 0);
  EXPECT_EQ(FEdition->GetEditText(), u"00/00/0000");
  EXPECT_EQ(FJournal.Lignes, (std::vector<std::string>{"changing 20/03/2025 0", "change 0"}));

  FEdition->SetDate(EncoderDate(2025, 3, 20));
  FJournal.Lignes.clear();
  // The new minimum lies after the current date, so 20 March is moved up to 2 April.
  FEdition->SetDateMin(EncoderDate(2025, 4, 2));
  EXPECT_EQ(FEdition->GetDate(), EncoderDate(2025, 4, 2));
  // The trailing blank in the prefix matters: "changing ..." lines are tolerated here, "change
  // ..." lines are not.
  for (const std::string& ligne : FJournal.Lignes)
    EXPECT_EQ(ligne.rfind("change ", 0), std::string::npos) << "no OnDateChange: " << ligne;
}

TEST_F(EditionDate, LeCalendrierDepliePresDuCoinDeLEcranPasseAuDessus) {
  // The bottom-right corner of "Ecran144": x 1920 to 3200, y 0 to 800.
  FFiche->SetBounds(3200 - 300, 800 - 120, 280, 100);
  Application()->ProcessMessages();
  // The top of the edit is at least at 680 + 60 = 740 and its bottom at 760, which leaves 40
  // pixels or fewer down to 800, too little for the calendar.
  FEdition->SetBounds(140, 60, 120, 20);
  FEdition->OuvrirCalendrier();
  TKzPopupMonthCalendar* popup = FEdition->Popup();
  ASSERT_NE(popup, nullptr);
  const TPoint origine = FEdition->GetClientOrigin();
  const TRect place = popup->GetBoundsRect();
  EXPECT_EQ(place.Bottom, origine.Y - 2) << "above the edit";
  EXPECT_EQ(place.Right, origine.X - 2 + FEdition->GetWidth()) << "right-aligned with it";
  EXPECT_TRUE(popup->GetVisible());
  FEdition->FermerCalendrier(false);
}

TEST_F(EditionDate, UnJourChoisiFermePuisPrendLaDate) {
  FEdition->OuvrirCalendrier();
  TKzPopupMonthCalendar* popup = FEdition->Popup();
  ASSERT_NE(popup, nullptr);
  for (int i = 0; i < 5; ++i) Application()->ProcessMessages();
  const std::filesystem::path chemin = DossierCaptures() / "edition-date-depliee.png";
  EXPECT_TRUE(EnregistrerCapturePng(*popup, String(chemin.u16string())));
  FJournal.Lignes.clear();
  TZoneGrilleCalendrier& zone = *popup->ZoneGrille();
  zone.Repaint();
  // A day's cell has the whole number of its date as id, which is how 27 March is found in the
  // grid. Without a match the click would miss the day and the date check below would fail.
  const String id = Format(u"%d", {static_cast<int32_t>(EncoderDate(2025, 3, 27))});
  TPoint centre;
  for (THtmlContent* noeud : popup->Document().FlatChildNodes())
    if (TestBlockType(noeud, TypeHtmlsBlock{hbTd}) && noeud->GetId() == id)
      centre = {(noeud->Rects().front().Left + noeud->Rects().front().Right) / 2,
                (noeud->Rects().front().Top + noeud->Rects().front().Bottom) / 2};
  zone.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.X, centre.Y));
  zone.Perform(WM_LBUTTONUP, 0, MAKELPARAM(centre.X, centre.Y));
  EXPECT_FALSE(FEdition->CalendrierOuvert());
  EXPECT_EQ(FEdition->GetDate(), EncoderDate(2025, 3, 27));
  ASSERT_FALSE(FJournal.Lignes.empty());
  // Closing comes before the date is taken, so OnCloseUp still sees 20 March.
  EXPECT_EQ(FJournal.Lignes.front(), "closeup 20/03/2025");
  EXPECT_EQ(FJournal.Lignes.back(), "change 27/03/2025");
  // The click was handled inside the popup, which therefore outlives it until this pump. Neither
  // popup nor zone may be used afterwards.
  Application()->ProcessMessages();
  EXPECT_EQ(FEdition->Popup(), nullptr) << "freed by the posted message";
}

}  // namespace
