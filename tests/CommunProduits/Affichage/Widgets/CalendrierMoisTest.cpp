/*
 * Checks a month calendar through the HTML it builds for its grid, the dates it accepts, and the
 * mouse messages sent to its grid zone. The fixture replaces the clock and the regional settings,
 * so that today's date and the names of days and months are fixed, and tests create their
 * calendars on its form. A cell is identified by the whole-day number of its date, both in the
 * HTML text and in the laid-out document. The last test compares a capture of the control with a
 * reference picture.
 */
#include "CommunProduits/Affichage/Widgets/CalendrierMois.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

// 12 March 2025 at noon UTC, a Wednesday: "today" for every test.
class Calendrier : public TBoucleFichesEssai {
 protected:
  Calendrier() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 400, 320);
    FFiche->Show();
  }
  ~Calendrier() override { Detruire(FFiche); }

  TKzMonthCalendar* Creer(TDateTime ADate) {
    auto* calendrier = CreerComposant<TKzMonthCalendar>(FFiche);
    calendrier->SetTodayDefault(false);
    calendrier->SetBounds(10, 10, 200, 200);
    calendrier->SetParent(FFiche);
    // The window is made before the date is set and the queue pumped, so callers get a calendar
    // ready to be painted and to take messages.
    calendrier->HandleNeeded();
    calendrier->SetDate(ADate);
    Application()->ProcessMessages();
    return calendrier;
  }

  // The style attribute of the cell of ADate in the month's table.
  static std::string StyleCase(TKzCustomMonthCalendar& ACalendrier, TDateTime ADate) {
    const std::string html = EnUtf8(ACalendrier.ConstruireHtmlMois());
    // The id is the whole part of the date. The closing quote belongs to the pattern so that a
    // number cannot match the beginning of a longer one.
    const std::string debut = "<td id=\"" + std::to_string(static_cast<int32_t>(ADate)) + "\"";
    const size_t position = html.find(debut);
    // A date outside the grid gives the word "absent", which tests compare with directly.
    if (position == std::string::npos) return "absent";
    const size_t fin = html.find("</td>", position);
    // The result runs from the opening tag to just before the closing one, so it holds the day's
    // text as well as its style.
    return html.substr(position, fin - position);
  }

  // The centre of the cell of ADate in the grid zone's coordinates, once painted.
  static TPoint CentreCase(TKzCustomMonthCalendar& ACalendrier, TDateTime ADate) {
    // The nodes get their rectangles from painting, so the zone is repainted before they are
    // searched.
    ACalendrier.ZoneGrille()->Repaint();
    const String id = Format(u"%d", {static_cast<int32_t>(ADate)});
    for (THtmlContent* noeud : ACalendrier.Document().FlatChildNodes())
      if (TestBlockType(noeud, TypeHtmlsBlock{hbTd}) && noeud->GetId() == id &&
          !noeud->Rects().empty()) {
        const TRect r = noeud->Rects().front();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
      }
    // This records a failure without stopping the test; the caller goes on with an empty point.
    ADD_FAILURE() << "no cell " << EnUtf8(id);
    return {};
  }

  // Members are built in this order and before the constructor's body: the clock must precede the
  // substitution that refers to it, and both are in force when the form is created. They are
  // destroyed after the destructor's body, so the form also goes while they still hold.
  THorlogeManuelle FHorloge{5000000, Iso8601EnUTCMs(u"2025-03-12T12:00:00.000Z")};
  TSubstitutionHorloge FSubstitution{FHorloge};
  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
  TForm* FFiche = nullptr;
};

TEST_F(Calendrier, PremiereEtDerniereCaseSelonLePremierJour) {
  struct TCas {
    TJourCalendrier Date;
    TbsDaysOfWeek Premier;
    TJourCalendrier PremiereCase;
  };
  const TCas cas[] = {
      {{2025, 9, 15}, Mon, {2025, 9, 1}},   // the 1st on a Monday: first cell
      {{2025, 6, 10}, Mon, {2025, 5, 26}},  // on a Sunday: six days before
      {{2025, 6, 10}, Sun, {2025, 6, 1}},   // in the first column
      {{2024, 2, 29}, Sun, {2024, 1, 28}},  // leap February
      {{2024, 2, 29}, Mon, {2024, 1, 29}}, {{2026, 3, 1}, Sat, {2026, 2, 28}},
  };
  for (const TCas& c : cas) {
    auto* calendrier = Creer(EncoderDate(c.Date.Annee, c.Date.Mois, c.Date.Jour));
    // The first day is changed once the calendar exists, so the offset of the first cell has to
    // follow the new setting.
    calendrier->SetFirstDayOfWeek(c.Premier);
    const TDateTime premiere = calendrier->DateDeCase(calendrier->DecalagePremiereCase());
    const TDateTime attendue =
        EncoderDate(c.PremiereCase.Annee, c.PremiereCase.Mois, c.PremiereCase.Jour);
    EXPECT_EQ(premiere, attendue) << c.Date.Annee << "-" << c.Date.Mois << " " << c.Premier;
    EXPECT_EQ(JourSemaine(premiere), c.Premier);
    // The grid has six weeks of seven days, offsets 0 to 41. When it starts on 1 September 2025,
    // its last cell is 12 October and 13 October is absent.
    EXPECT_NE(StyleCase(*calendrier, premiere + 41), "absent");
    EXPECT_EQ(StyleCase(*calendrier, premiere + 42), "absent");
  }
}

TEST_F(Calendrier, EtatsEtCouleursDesCases) {
  auto* calendrier = Creer(EncoderDate(2025, 3, 20));
  calendrier->SetJoursInterdits({Sat, Sun});
  // The added half day checks that the time is dropped: the cell of 25 March is looked up by its
  // whole-day number.
  calendrier->AjouterDateInterdite(EncoderDate(2025, 3, 25) + 0.5);
  calendrier->SetDateMax(EncoderDate(2025, 3, 28));
  const std::string interdit = "color: #E2E2E2;";
  struct TCas {
    TJourCalendrier Jour;
    const char* Contient;
  };
  // The days are picked so that one cause explains the grey: the 25th is a Tuesday and the 31st a
  // Monday, so neither could be grey as a weekend day.
  const TCas cas[] = {
      {{2025, 3, 20}, "background-color:#0175E4;"},   // the date
      {{2025, 3, 22}, "color: #E2E2E2;"},             // Saturday
      {{2025, 3, 25}, "color: #E2E2E2;"},             // a forbidden date
      {{2025, 3, 31}, "color: #E2E2E2;"},             // after DateMax
      {{2025, 3, 12}, "border: 1px #6B6E77 solid;"},  // today's frame
      {{2025, 2, 28}, "font-style:italic;"},          // the previous month
      {{2025, 3, 13}, "font-style: normal;"},
  };
  for (const TCas& c : cas)
    EXPECT_NE(StyleCase(*calendrier, EncoderDate(c.Jour.Annee, c.Jour.Mois, c.Jour.Jour))
                  .find(c.Contient),
              std::string::npos)
        << c.Jour.Jour << "/" << c.Jour.Mois << ": "
        << StyleCase(*calendrier, EncoderDate(c.Jour.Annee, c.Jour.Mois, c.Jour.Jour));
  const std::string html = EnUtf8(calendrier->ConstruireHtmlMois());
  // The header writes its colour as a decimal number: 14869218 is 0xE2E2E2, the same grey as the
  // forbidden cells.
  EXPECT_NE(html.find("<td style=\"color: 14869218;\">sam.</td>"), std::string::npos);
  EXPECT_NE(html.find("<td style=\"color: black;\">lun.</td>"), std::string::npos);
  EXPECT_LT(html.find("lun."), html.find("mar."));

  // Past days greyed: today too, and it loses its frame.
  calendrier->GriserJoursPasses = true;
  const std::string aujourdhui = StyleCase(*calendrier, EncoderDate(2025, 3, 12));
  EXPECT_NE(aujourdhui.find("background-color:#F8F8F8;"), std::string::npos) << aujourdhui;
  EXPECT_EQ(aujourdhui.find("#6B6E77"), std::string::npos) << aujourdhui;
}

TEST_F(Calendrier, LesBornesRamenentLaDate) {
  auto* calendrier = Creer(EncoderDate(2025, 3, 20));
  // Raising the minimum above the current date moves the date at once, from 20 March to 2 April. A
  // later SetDate below the bound ends on that same bound instead of being refused.
  calendrier->SetDateMin(EncoderDate(2025, 4, 2));
  EXPECT_EQ(calendrier->GetDate(), EncoderDate(2025, 4, 2));
  calendrier->SetDate(EncoderDate(2020, 1, 1));
  EXPECT_EQ(calendrier->GetDate(), EncoderDate(2025, 4, 2));
  calendrier->SetDateMin(0);
  calendrier->SetDate(EncoderDate(1850, 1, 1));
  EXPECT_EQ(calendrier->GetDate(), EncoderDate(1850, 1, 1)) << "0: no bound";
  // The bounds are given in the wrong order and one has a time. They are put in order and cut to
  // whole days, then the date 0, below the new minimum, is brought up to 10 January.
  calendrier->DefinirPlage(EncoderDate(2025, 5, 31) + 0.7, EncoderDate(2025, 1, 10), 0);
  EXPECT_EQ(calendrier->GetDateMin(), EncoderDate(2025, 1, 10));
  EXPECT_EQ(calendrier->GetDateMax(), EncoderDate(2025, 5, 31));
  EXPECT_EQ(calendrier->GetDate(), EncoderDate(2025, 1, 10));
  // The year control takes its minimum from the lower bound.
  EXPECT_EQ(calendrier->SpinAnnee()->GetMinValue(), 2025);
}

TEST_F(Calendrier, LeWeekEndInterditNeSeChoisitPas) {
  auto* calendrier = Creer(EncoderDate(2025, 3, 20));
  calendrier->SetJoursInterdits({Sat, Sun});
  int clics = 0;
  struct TCompteur {
    int* Clics;
    void Compter(TObject*) { ++*Clics; }
  } compteur{&clics};
  calendrier->OnNumberClick = TNotifyEvent(&compteur, &TCompteur::Compter);
  TZoneGrilleCalendrier& zone = *calendrier->ZoneGrille();
  // The point is read from the present layout just before the click, since the position of a cell
  // depends on the month shown.
  const TPoint samedi = CentreCase(*calendrier, EncoderDate(2025, 3, 22));
  zone.Perform(WM_MOUSEMOVE, 0, MAKELPARAM(samedi.X, samedi.Y));
  zone.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(samedi.X, samedi.Y));
  zone.Perform(WM_LBUTTONUP, 0, MAKELPARAM(samedi.X, samedi.Y));
  // A forbidden day must leave both traces of a choice untouched, the date and the event.
  EXPECT_EQ(calendrier->GetDate(), EncoderDate(2025, 3, 20));
  EXPECT_EQ(clics, 0);
  // The day just before the forbidden Saturday gives the counter-check: the same messages now
  // change the date and raise the event once.
  const TPoint vendredi = CentreCase(*calendrier, EncoderDate(2025, 3, 21));
  zone.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(vendredi.X, vendredi.Y));
  zone.Perform(WM_LBUTTONUP, 0, MAKELPARAM(vendredi.X, vendredi.Y));
  EXPECT_EQ(calendrier->GetDate(), EncoderDate(2025, 3, 21));
  EXPECT_EQ(clics, 1);
}

TEST_F(Calendrier, ListeDesMoisEtAnnee) {
  auto* calendrier = Creer(EncoderDate(2025, 3, 20));
  // This refers to the combo's own list, so the checks below see its later refills without
  // fetching it again.
  TStrings& items = *calendrier->ComboMois()->GetItems();
  EXPECT_EQ(items.GetCount(), 12);
  EXPECT_EQ(items.Get(2), u"mars");
  EXPECT_EQ(calendrier->ComboMois()->GetItemIndex(), 2);
  EXPECT_TRUE(calendrier->SpinAnnee()->GetVisible());

  // Both ends of the range count: November 2024 to April 2025 makes six entries, with March 2025
  // at index 4.
  calendrier->DefinirPlage(EncoderDate(2024, 11, 5), EncoderDate(2025, 4, 1),
                           EncoderDate(2025, 3, 20));
  calendrier->SetModeAffichageMois(MAM_TousEntreMinEtMax);
  EXPECT_FALSE(calendrier->SpinAnnee()->GetVisible());
  ASSERT_EQ(items.GetCount(), 6);
  EXPECT_EQ(items.Get(0), u"novembre 2024");
  EXPECT_EQ(items.Get(4), u"mars 2025");
  EXPECT_EQ(calendrier->ComboMois()->GetItemIndex(), 4);
  // The two negative results tell the sides apart: -1 for a month before the range, -2 for one
  // after it.
  EXPECT_EQ(calendrier->PositionMois(2024, 10), -1);
  EXPECT_EQ(calendrier->PositionMois(2025, 5), -2);

  // Without both bounds, back to the civil year.
  calendrier->SetDateMax(0);
  calendrier->Actualiser();
  EXPECT_EQ(items.Get(0), u"janvier");
  EXPECT_EQ(items.GetCount(), 12);
  EXPECT_EQ(TParametresRegionaux::DepuisLocale("fr_FR").NomsMoisLongs[2], u"mars");
}

TEST_F(Calendrier, LeSpinHorsDePlageLaisseLaDate) {
  auto* calendrier = Creer(EncoderDate(2025, 3, 20));
  // Both bounds are lifted so that a refusal below can come only from the year itself.
  calendrier->SetDateMin(0);
  calendrier->SetDateMax(0);
  TKzSpinEdit& spin = *calendrier->SpinAnnee();
  // The control's own maximum is raised above 10000, so that this year reaches the calendar and is
  // turned down there, not cut by the control.
  spin.SetMaxValue(20000);
  for (const int32_t annee : {1760, 10000}) {
    spin.SetValue(annee);
    EXPECT_EQ(calendrier->GetDate(), EncoderDate(2025, 3, 20)) << annee;
  }
  // A valid year changes only the year; the day and the month stay at 20 March.
  spin.SetValue(2027);
  EXPECT_EQ(calendrier->GetDate(), EncoderDate(2027, 3, 20));
  calendrier->ComboMois()->SetItemIndex(1);
  // The handler is called by hand after the index is set, in place of a user's selection. Index 1
  // is February, as the list starts at 0.
  calendrier->ComboMois()->OnSelect(calendrier->ComboMois());
  EXPECT_EQ(calendrier->GetDate(), EncoderDate(2027, 2, 20));
}

TEST_F(Calendrier, ImageDuMoisAvecBornesEtJoursInterdits) {
  auto* calendrier = Creer(EncoderDate(2025, 3, 20));
  calendrier->SetJoursInterdits({Sat, Sun});
  calendrier->SetDateMin(EncoderDate(2025, 3, 5));
  calendrier->SetDateMax(EncoderDate(2025, 3, 27));
  // The 14th is a Friday inside the bounds, so its grey in the picture comes from this call alone.
  calendrier->AjouterDateInterdite(EncoderDate(2025, 3, 14));
  calendrier->Actualiser();
  for (int i = 0; i < 5; ++i) Application()->ProcessMessages();
  const std::filesystem::path chemin = DossierCaptures() / "calendrier-mois-96.png";
  // The test stops here if the capture fails, as the comparison would otherwise read no file or
  // one left by an earlier run.
  ASSERT_TRUE(EnregistrerCapturePng(*calendrier, String(chemin.u16string())));
  EXPECT_EQ(ComparerImageReference(chemin, "calendrier-mois-96.png", 2), "");
}

}  // namespace
