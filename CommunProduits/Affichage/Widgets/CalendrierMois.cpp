/*
 * Shows a month as a grid of days below a month list and a year editor, and lets the user pick a
 * day. FDate is the state the rest follows: SetDate clamps it, asks for the marked dates again
 * and, once the window exists, brings the list, the editor and the grid back in line. The grid is
 * an HTML table rebuilt from that state, and each day cell carries its day number as id, which
 * turns a mouse position back into a date. The list and the editor report changes through handlers
 * that end in SetDate, so the refresh and the handlers are written to stop after one round.
 */
#include "CommunProduits/Affichage/Widgets/CalendrierMois.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/CouleursHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Base/EntiersDecimaux.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/ParametresRegionaux.h"

namespace {

using TDoc = THtmlDocument;

constexpr TColor kGrisEntete = 0x776E6B;
constexpr TColor kGrisInactif = 0xE2E2E2;
constexpr TColor kGrisPasse = 0xF8F8F8;
constexpr TColor kGrisCadre = 0xC5C5C5;
constexpr TColor kBleuChoix = 0xE47501;
constexpr int32_t kAnneeMinSpin = 1761;
constexpr int32_t kAnneeMaxSpin = 9999;

// Shared by the measuring in Arranger and the drawing in DessinerGrille, so that the size measured
// is the size drawn.
constexpr TDoc::TypeDrawOptions kOptionsGrille =
    TDoc::Option(TDoc::doForceFontSize) | TDoc::Option(TDoc::doDoNotEraseBkg);

int32_t Annee(TDateTime ADate) { return DecoderDate(ADate).Annee; }

// The ordinal of a month, to compare months across years.
int32_t RangMois(int32_t AAnnee, int32_t AMois) { return AAnnee * 12 + AMois - 1; }
// March 2024 gives 2024 * 12 + 2 = 24290; dividing by 12 gives back 2024, and the remainder plus 1
// gives back month 3.
int32_t RangMois(TDateTime ADate) {
  const TJourCalendrier jour = DecoderDate(ADate);
  return RangMois(jour.Annee, jour.Mois);
}

}  // namespace

TypeStyleDateMarquees StyleDateMarqueeDefaut() { return {0, kGrisEntete, kGrisCadre, 1}; }

void AjouterJoursInterdits(TDatesInterdites& ADates, TDateTime ADebut, TDateTime AFin) {
  // Whole days with both ends included: from 45000.7 to 45002.3 it adds 45000, 45001 and 45002. An
  // end day before the start day adds nothing.
  for (double jour = JourEntier(ADebut); jour <= AFin; ++jour) ADates.Ajouter(jour);
}

TComboCalendar::TComboCalendar(TCleComposant ACle, TComponent* AOwner,
                               TKzCustomMonthCalendar* ACalendrier)
    : TKzComboBox(ACle, AOwner), FCalendrier(ACalendrier) {}

void TComboCalendar::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == CN_KEYDOWN) {
    switch (AMessage.WParam) {
      case VK_TAB:
        // Setting the result and returning without the base class keeps it from handling Tab,
        // Return and Escape its own way.
        AMessage.Result = 1;
        FCalendrier->FocusSuivant(this);
        return;
      case VK_RETURN:
      case VK_ESCAPE:
        AMessage.Result = 1;
        FCalendrier->ToucheValidation(AMessage.WParam == VK_RETURN);
        return;
      default:
        break;
    }
  }
  TKzComboBox::WndProc(AMessage);
}

TSpinEditCalendar::TSpinEditCalendar(TCleComposant ACle, TComponent* AOwner,
                                     TKzCustomMonthCalendar* ACalendrier)
    : TKzSpinEdit(ACle, AOwner), FCalendrier(ACalendrier) {}

void TSpinEditCalendar::ToucheNeutre(uint16_t AKey) {
  if (AKey == VK_TAB)
    FCalendrier->FocusSuivant(this);
  else
    FCalendrier->ToucheValidation(AKey == VK_RETURN);
}

TZoneGrilleCalendrier::TZoneGrilleCalendrier(TCleComposant ACle, TComponent* AOwner,
                                             TKzCustomMonthCalendar* ACalendrier)
    : TKzDrawingZone(ACle, AOwner), FCalendrier(ACalendrier) {}

void TZoneGrilleCalendrier::WndProc(TMessage& AMessage) {
  TKzDrawingZone::WndProc(AMessage);
  // Computed for each message, but meaningful only for the two mouse messages tested below.
  const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
  if (AMessage.Msg == WM_MOUSEMOVE) FCalendrier->SurSurvolGrille(point);
  if (AMessage.Msg == WM_LBUTTONUP) FCalendrier->SurClicGrille(point);
}

TKzCustomMonthCalendar::TKzCustomMonthCalendar(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner),
      FDate(Maintenant()),
      FDateMin(EncoderDate(1900, 12, 31)),
      FDateMax(EncoderDate(2099, 12, 28)) {
  SetColor(kGrisEntete);
  FComboMois = CreerComposant<TComboCalendar>(this, this);
  FComboMois->SetParent(this);
  FComboMois->SetStyle(csDropDownList);
  FComboMois->SetTabOrder(0);
  FComboMois->OnSelect = TNotifyEvent(this, &TKzCustomMonthCalendar::SurChangementMois);
  FSpinAnnee = CreerComposant<TSpinEditCalendar>(this, this);
  FSpinAnnee->SetParent(this);
  FSpinAnnee->SetValueType(TypeValueType(0));
  FSpinAnnee->SetTabOrder(1);
  FSpinAnnee->OnChange = TNotifyEvent(this, &TKzCustomMonthCalendar::SurChangementAnnee);
  FZoneGrille = CreerComposant<TZoneGrilleCalendrier>(this, this);
  FZoneGrille->SetParent(this);
  FZoneGrille->SetParentColor(false);
  FZoneGrille->SetColor(GetCouleurBlanche());
  FZoneGrille->OnCustomDraw = TKzCustomDrawEvent(
      [this](TKzDrawingZone* ASender, TCanvas& ACanvas, TDrawContexts AContextes) {
        DessinerGrille(ASender, ACanvas, AContextes);
      });
  FDocument.SetColorBack(GetCouleurBlanche());
}

TKzCustomMonthCalendar::~TKzCustomMonthCalendar() = default;

int32_t TKzCustomMonthCalendar::Ppi() const { return PPIControle(this); }

void TKzCustomMonthCalendar::SetTodayDefault(bool AValeur) {
  FTodayDefault = AValeur;
  if (AValeur) SetDate(Maintenant());
}

void TKzCustomMonthCalendar::SetDate(TDateTime ADate) {
  // A bound of 0 means no bound. The time of day counts in the comparison: with a maximum of
  // 45000, the date 45000.5 comes back to 45000.
  if (FDateMin != 0 && ADate < FDateMin) ADate = FDateMin;
  if (FDateMax != 0 && ADate > FDateMax) ADate = FDateMax;
  FDate = ADate;
  if (FPersonnalisation) {
    // The marks cover only the 42 cells on display, so they are asked for again after FDate is
    // set, from the first cell to 41 days later.
    FDatesMarquees.clear();
    const TDateTime premier = DateDeCase(DecalagePremiereCase());
    FPersonnalisation->RemplirDatesMarquees(premier, premier + 41, FDatesMarquees,
                                            StyleDateMarqueeDefaut());
  }
  Actualiser();
}

void TKzCustomMonthCalendar::SetFirstDayOfWeek(TbsDaysOfWeek AJour) {
  FFirstDayOfWeek = AJour;
  Actualiser();
}

void TKzCustomMonthCalendar::SetBoldDays(bool AValeur) {
  FBoldDays = AValeur;
  Actualiser();
}

void TKzCustomMonthCalendar::SetJoursInterdits(TbsDaysOfWeeks AJours) {
  FJoursInterdits = AJours;
  Actualiser();
}

void TKzCustomMonthCalendar::SetDatesInterdites(const TDatesInterdites& ADates) {
  FDatesInterdites = ADates;
  Actualiser();
}

void TKzCustomMonthCalendar::SetPersonnalisationCalendrier(
    IPersonnalisationCalendrier* AFournisseur) {
  // Null drops the provider. The marked dates are asked for in SetDate, not here.
  FPersonnalisation = IPtr<IPersonnalisationCalendrier>(AFournisseur);
  if (!FPersonnalisation) return;
  FPersonnalisation->DefinirGestionCalendrier(this);
  FPersonnalisation->LireOptionsAffichage(RatioLargeur, EncadrerJours, GriserJoursPasses);
}

// Changes the set without a refresh, as do the two methods below; SetDatesInterdites refreshes at
// once when the window exists.
void TKzCustomMonthCalendar::AjouterDateInterdite(TDateTime ADate) {
  AjouterJoursInterdits(FDatesInterdites, ADate, ADate);
}

void TKzCustomMonthCalendar::AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) {
  AjouterJoursInterdits(FDatesInterdites, ADebut, AFin);
}

void TKzCustomMonthCalendar::AjouterDatesInterdites(const std::vector<TDateTime>& ADates) {
  for (TDateTime date : ADates) AjouterJoursInterdits(FDatesInterdites, date, date);
}

void TKzCustomMonthCalendar::SetDateMin(TDateTime ADate) {
  if (ADate == FDateMin) return;
  FDateMin = ADate;
  if (FDateMin != 0 && FDate < FDateMin) SetDate(FDateMin);
  FSpinAnnee->SetMinValue(FDateMin != 0 ? Annee(FDateMin) : 0);
  Actualiser();
}

void TKzCustomMonthCalendar::SetDateMax(TDateTime ADate) {
  if (ADate == FDateMax) return;
  FDateMax = ADate;
  if (FDateMax != 0 && FDate > FDateMax) SetDate(FDateMax);
  if (FDateMax != 0) FSpinAnnee->SetMaxValue(Annee(FDateMax));
  Actualiser();
}

void TKzCustomMonthCalendar::SetModeAffichageMois(TypeModeAffichageMois AMode) {
  if (AMode == FModeAffichageMois) return;
  FModeAffichageMois = AMode;
  // Forces the list to be rebuilt even when its months are the same. With bounds from January to
  // December 2024 both modes list the same twelve dates, but only one of them writes the year in
  // the texts.
  FModeChange = true;
  if (FFenetreCreee) {
    Arranger();
    Rafraichir();
  }
}

void TKzCustomMonthCalendar::AjouterJourInterdit(TbsDaysOfWeek AJour) {
  if (AJour > Sat) return;
  FJoursInterdits.Inclure(AJour);
}

// AA and AB may come in either order. Both bounds are stored before SetDate runs, because it
// clamps against them; setting them one after the other could clamp the date against an old bound.
// Ordering them also meets the need of std::clamp for a low bound not above the high one.
void TKzCustomMonthCalendar::DefinirPlage(TDateTime AA, TDateTime AB, TDateTime ADate) {
  FDateMin = JourEntier(std::min(AA, AB));
  FDateMax = JourEntier(std::max(AA, AB));
  SetDate(std::clamp<double>(ADate, FDateMin, FDateMax));
  FSpinAnnee->SetMinValue(Annee(FDateMin));
  FSpinAnnee->SetMaxValue(Annee(FDateMax));
  Actualiser();
}

// Decides what the grid greys out and what hover and clicks ignore. SetDate applies only the two
// bounds, so FDate itself can fall on a forbidden day.
bool TKzCustomMonthCalendar::DateInactive(TDateTime ADate) const {
  if (FDateMin != 0 && ADate < FDateMin) return true;
  if (FDateMax != 0 && ADate > FDateMax) return true;
  return FJoursInterdits.Contient(JourSemaine(ADate)) ||
         FDatesInterdites.Contient(JourEntier(ADate));
}

// The number of the first cell, where 1 is the first of the month, 0 the day before and so on, so
// the result lies between -5 and 1. If the week starts on day 1 and the month on day 3, w is 4, b
// is 3 and the result is -1, which puts the first of the month in the third column. When it falls
// in the last column b is 0, and the result must be -5 rather than 2, or the month would lose its
// first day.
int32_t TKzCustomMonthCalendar::DecalagePremiereCase() const {
  const TJourCalendrier jour = DecoderDate(FDate);
  const int32_t w = JourSemaine(EncoderDate(jour.Annee, jour.Mois, 1)) + 1;
  const int32_t b = (w - FFirstDayOfWeek + 7) % 7;
  return b == 0 ? -5 : 2 - b;
}

// Numbers below 1 reach into the previous month and numbers past the month's end into the next
// one.
TDateTime TKzCustomMonthCalendar::DateDeCase(int32_t ANumero) const {
  const TJourCalendrier jour = DecoderDate(FDate);
  return EncoderDate(jour.Annee, jour.Mois, 1) + (ANumero - 1);
}

String TKzCustomMonthCalendar::ConstruireHtmlMois() {
  const TParametresRegionaux& locale = ParametresRegionaux();
  String entete = u"<tr>";
  for (int32_t i = 0; i < 7; ++i) {
    const auto jour = static_cast<TbsDaysOfWeek>((FFirstDayOfWeek + i) % 7);
    const String& nom = locale.NomsJoursCourts[jour];
    entete += FJoursInterdits.Contient(jour)
                  ? Format(u"<td style=\"color: %d;\">%s</td>",
                           {static_cast<int32_t>(kGrisInactif), EchapperHtml(nom)})
                  : Format(u"<td style=\"color: black;\">%s</td>", {EchapperHtml(nom)});
  }
  entete += u"</tr>";

  const TJourCalendrier courant = DecoderDate(FDate);
  const int32_t joursDuMois = JoursDuMois(courant.Annee, courant.Mois);
  const double aujourdhui = JourEntier(Maintenant());
  const double maintenant = Maintenant();
  String lignes;
  int32_t numero = DecalagePremiereCase();
  // Six rows hold the longest case, 6 cells before the first and 31 days, or 37 of the 42 cells.
  // The fixed count gives each month the same number of rows.
  for (int32_t ligne = 0; ligne < 6; ++ligne) {
    lignes += u"<tr>";
    for (int32_t colonne = 0; colonne < 7; ++colonne, ++numero) {
      const TDateTime date = DateDeCase(numero);
      const bool dansMois = numero >= 1 && numero <= joursDuMois;
      const bool inactive = DateInactive(date);
      const auto marque = FDatesMarquees.find(JourEntier(date));
      const bool marquee = marque != FDatesMarquees.end();
      TColor texte = clNone, fond = clNone, cadre = clNone, interieur = clNone;
      TFontStyles style = 0;
      int32_t bordure = 0;
      if (GriserJoursPasses && date < maintenant)
        interieur = kGrisPasse;
      else if (EncadrerJours)
        cadre = kGrisInactif;
      if (marquee && !inactive) {
        cadre = marque->second.CouleurCadre;
        bordure = marque->second.Bordure;
      }
      // The order sets the priority: chosen, inactive, marked, then outside the month. An inactive
      // day does not get the chosen look even when FDate falls on it, while a chosen day that is
      // marked keeps the frame set just above.
      if (JourEntier(date) == JourEntier(FDate) && !inactive) {
        texte = clHighlightText;
        interieur = kBleuChoix;
      } else if (inactive) {
        texte = kGrisInactif;
      } else if (marquee) {
        texte = marque->second.CouleurTexte;
        style = marque->second.StylePolice;
        if (!dansMois) style |= fsItalic;
      } else if (!dansMois) {
        texte = kGrisEntete;
        style = fsItalic;
      }
      // Comes last so that today's frame replaces the colour of a mark or of the plain day frame;
      // the border width of a mark is kept.
      if (!GriserJoursPasses && JourEntier(date) == aujourdhui) cadre = kGrisEntete;
      const String nombre = Format(u"%d", {DecoderDate(date).Jour});
      const String contenu =
          interieur == clNone ? Format(u"<div style=\"margin: 1px;\">%s</div>", {nombre})
                              : Format(u"<div style=\"margin: 1px; background-color:%s;\">%s</div>",
                                       {CouleurVersHtml(interieur), nombre});
      // The id is the whole day number, such as 45292 for 1 January 2024. CelluleSous parses it
      // back, so it must stay a plain decimal integer.
      lignes += Format(u"<td id=\"%d\" border=\"%d\" style=\"%s %s\">%s</td>",
                       {static_cast<int32_t>(JourEntier(date)), bordure,
                        StyleCouleursCss({fond, texte, cadre}), StylePoliceCss(style), contenu});
    }
    lignes += u"</tr>";
  }
  return u"<table style=\"width: 100%; text-align: center;\">" + entete + lignes + u"</table>";
}

// Rebuilt at each measuring and each drawing, so setters need only store their value and ask for a
// refresh.
void TKzCustomMonthCalendar::PreparerDocument() {
  FDocument.SetDefaultFont(GetFont()->GetName(), GetFont()->GetSize(), 0);
  FDocument.SetHTMLString(ConstruireHtmlMois());
  FDocument.SetColorBack(GetCouleurBlanche());
}

int32_t TKzCustomMonthCalendar::HauteurEntete() const {
  // The null test covers a call made before the constructor has created the month list. The result
  // is truncated: a scaled input height of 25 gives 37.
  return FComboMois ? static_cast<int32_t>(ValeurSelonDPI(kHauteurSaisie, Ppi()) * 1.5) : 0;
}

bool TKzCustomMonthCalendar::ModeMoisAnnee() const {
  // Both bounds are needed because the list runs from one to the other. If either is missing, the
  // calendar falls back to the months of one year with the year editor.
  return FModeAffichageMois == MAM_TousEntreMinEtMax && FDateMin != 0 && FDateMax != 0;
}

TRect TKzCustomMonthCalendar::RectangleGrille() const {
  TRect r = GetClientRect();
  r.Top = HauteurEntete();
  return r;
}

// Measures the table, sizes the control to it, then places the children. The order matters, since
// RectangleGrille reads the client area that SetBounds has just changed.
void TKzCustomMonthCalendar::Arranger() {
  PreparerDocument();
  // Measured on the canvas the grid is drawn on, so that both lay the text out alike.
  TCanvas& canvas = *FZoneGrille->GetCanvasDessin();
  canvas.GetFont()->Assign(*FZoneGrille->GetFont());
  // The table fills the width it is given, so seven times a long day name sets the column width
  // although the headings use the short names.
  const int32_t largeurMesure = 7 * canvas.TextWidth(ParametresRegionaux().NomsJoursLongs[Sun]);
  TDoc::TypeDrawErrors erreurs = 0;
  const TRect mesuree = FDocument.Draw(canvas, {0, 0, largeurMesure, 65535},
                                       kOptionsGrille | TDoc::Option(TDoc::doCalcSize), erreurs);
  SetBounds(GetLeft(), GetTop(), static_cast<int32_t>(mesuree.Width() * RatioLargeur),
            mesuree.Height() + HauteurEntete());

  const TRect grille = RectangleGrille();
  const int32_t w = grille.Width();
  const int32_t hauteur = HauteurEntete();
  const bool moisAnnee = ModeMoisAnnee();
  FSpinAnnee->SetVisible(!moisAnnee);
  const auto centrerV = [hauteur](TControl& AControle) {
    return (hauteur - AControle.GetHeight()) / 2;
  };
  if (!moisAnnee) {
    const int32_t largeurCombo = static_cast<int32_t>(w * 0.6);
    const int32_t largeurSpin = static_cast<int32_t>(w * 0.3);
    const int32_t g = static_cast<int32_t>(w * 0.1);
    // With w = 300 the list takes 180, the editor 90 and g / 4 is 7, so l = (300 - 180 - 90 - 7) /
    // 2 = 11. The list spans 11 to 191 and the editor 199 to 289, with equal side margins.
    const int32_t l = (w - largeurCombo - largeurSpin - g / 4) / 2;
    FComboMois->SetBounds(l, centrerV(*FComboMois), largeurCombo, FComboMois->GetHeight());
    FSpinAnnee->SetBounds(w - l - largeurSpin, centrerV(*FSpinAnnee), largeurSpin,
                          FSpinAnnee->GetHeight());
  } else {
    const int32_t largeurCombo = static_cast<int32_t>(w * 0.8);
    FComboMois->SetBounds((w - largeurCombo) / 2, centrerV(*FComboMois), largeurCombo,
                          FComboMois->GetHeight());
  }
  FZoneGrille->SetBoundsRect(grille);
}

void TKzCustomMonthCalendar::Actualiser() {
  // Until the window exists setters only store their value; ApresCreationFenetre then does the
  // first layout and fill.
  if (FFenetreCreee) Rafraichir();
}

void TKzCustomMonthCalendar::Rafraichir() {
  // Unhooked while the limits and the value are set, since a change event here would make
  // SurChangementAnnee move the date in the middle of the refresh.
  FSpinAnnee->OnChange = {};
  FSpinAnnee->SetMinValue(FDateMin != 0 ? Annee(FDateMin) : 0);
  if (FDateMax != 0) FSpinAnnee->SetMaxValue(Annee(FDateMax));
  FSpinAnnee->SetValue(Annee(FDate));
  FSpinAnnee->OnChange = TNotifyEvent(this, &TKzCustomMonthCalendar::SurChangementAnnee);
  const bool change = RemplirListeMois(FDate);
  const TJourCalendrier jour = DecoderDate(FDate);
  const int32_t position = PositionMois(jour.Annee, jour.Mois);
  const int32_t nombre = static_cast<int32_t>(FListeMois.size());
  // A month before the list selects its first entry and a month after it the last.
  FComboMois->SetItemIndex(position == -1 ? 0 : position == -2 ? nombre - 1 : position);
  // When the date's month is not in the rebuilt list, this moves FDate to the entry just selected.
  // Otherwise the handler finds the same month and returns. The refresh it may start finds the
  // list unchanged, which ends the round.
  if (change) SurChangementMois(FComboMois);
  if (HandleAllocated()) FZoneGrille->InvaliderTampon();
}

// Returns whether the combo box was refilled. Without years in the list, the months are cut to the
// bounds: a minimum of 15 March 2024 gives March to December for 2024 and all twelve months for
// 2025.
bool TKzCustomMonthCalendar::RemplirListeMois(TDateTime ADate) {
  const TParametresRegionaux& locale = ParametresRegionaux();
  std::vector<TDateTime> mois;
  std::vector<String> textes;
  if (ModeMoisAnnee()) {
    for (int32_t rang = RangMois(FDateMin); rang <= RangMois(FDateMax); ++rang) {
      mois.push_back(EncoderDate(rang / 12, rang % 12 + 1, 1));
      textes.push_back(locale.NomsMoisLongs[rang % 12] + u" " + Format(u"%d", {rang / 12}));
    }
  } else {
    const int32_t annee = Annee(ADate);
    const int32_t premier =
        FDateMin != 0 && Annee(FDateMin) == annee ? DecoderDate(FDateMin).Mois : 1;
    const int32_t dernier =
        FDateMax != 0 && Annee(FDateMax) == annee ? DecoderDate(FDateMax).Mois : 12;
    for (int32_t m = premier; m <= dernier; ++m) {
      mois.push_back(EncoderDate(annee, m, 1));
      textes.push_back(locale.NomsMoisLongs[m - 1]);
    }
  }
  // The item count is compared as well, to catch a combo box whose items no longer match
  // FListeMois.
  const bool change = mois != FListeMois || FModeChange ||
                      FComboMois->GetItems()->GetCount() != static_cast<int32_t>(textes.size());
  FListeMois = std::move(mois);
  if (!change) return false;
  TStrings& items = *FComboMois->GetItems();
  items.BeginUpdate();
  items.Clear();
  for (const String& texte : textes) items.Add(texte);
  items.EndUpdate();
  FModeChange = false;
  return true;
}

// Returns an index, -1 for a month before the list or an empty list, or -2 for one after it. For a
// list from March to December 2024, January 2024 gives -1 and January 2025 gives -2. The last
// return relies on the list having no gaps.
int32_t TKzCustomMonthCalendar::PositionMois(int32_t AAnnee, int32_t AMois) const {
  const int32_t rang = RangMois(AAnnee, AMois);
  for (size_t i = 0; i < FListeMois.size(); ++i)
    if (RangMois(FListeMois[i]) == rang) return static_cast<int32_t>(i);
  if (FListeMois.empty() || rang < RangMois(FListeMois.front())) return -1;
  return -2;
}

void TKzCustomMonthCalendar::SurChangementMois(TObject*) {
  const int32_t index = FComboMois->GetItemIndex();
  if (index < 0 || index >= static_cast<int32_t>(FListeMois.size())) return;
  const TJourCalendrier choisi = DecoderDate(FListeMois[index]);
  const TJourCalendrier jour = DecoderDate(FDate);
  // Stops here when the list merely reflects FDate, which is the usual case when Rafraichir calls
  // this handler.
  if (choisi.Mois == jour.Mois && choisi.Annee == jour.Annee) return;
  // The month difference may be negative: from November 2024 to February 2025 it is -9 months,
  // back to February 2024, and then +1 year.
  DeplacerDate(choisi.Mois - jour.Mois, choisi.Annee - jour.Annee);
  FZoneGrille->InvaliderTampon();
}

void TKzCustomMonthCalendar::SurChangementAnnee(TObject*) {
  const double valeur = FSpinAnnee->GetValue();
  // A half-typed year such as 202 is ignored instead of moving the date.
  if (valeur < kAnneeMinSpin || valeur > kAnneeMaxSpin) return;
  const auto annee = static_cast<int32_t>(std::lround(valeur));
  if (annee == Annee(FDate)) return;
  DeplacerDate(0, annee - Annee(FDate));
  Invalidate();
  FSpinAnnee->Invalidate();
}

void TKzCustomMonthCalendar::DeplacerDate(int32_t AMois, int32_t AAnnees) {
  // Going through SetDate keeps the result within the bounds and refreshes the marks.
  SetDate(AjouterAnnees(AjouterMois(FDate, AMois), AAnnees));
}

void TKzCustomMonthCalendar::ApresCreationFenetre() {
  // Set before SetDate is called below, because Actualiser does nothing while it is false.
  FFenetreCreee = true;
  Arranger();
  if (FTodayDefault) SetDate(Maintenant());
  // Covers the case where SetDate was not called above: the list is filled here, then Rafraichir
  // selects the month and sets the year editor.
  if (FComboMois->GetItems()->GetCount() == 0 && RemplirListeMois(FDate)) Rafraichir();
}

void TKzCustomMonthCalendar::ChangeScale(int32_t AM, int32_t AD) {
  TKzSkinPanel::ChangeScale(AM, AD);
  // Runs after the base class has applied the scaling, as the layout is measured again from the
  // fonts and control heights.
  if (FFenetreCreee) Arranger();
}

void TKzCustomMonthCalendar::FocusSuivant(TWinControl* ADepuis) {
  // Tab goes back and forth between the list and the year editor, and stays on the list when the
  // editor is hidden.
  if (ADepuis == FComboMois && FSpinAnnee->GetVisible())
    FSpinAnnee->Edition()->SetFocus();
  else
    FComboMois->SetFocus();
}

void TKzCustomMonthCalendar::DessinerGrille(TKzDrawingZone* ASender, TCanvas& ACanvas,
                                            TDrawContexts) {
  PreparerDocument();
  TDoc::TypeDrawErrors erreurs = 0;
  FDocument.Draw(ACanvas, ASender->GetClientRect(), kOptionsGrille, erreurs);
  // The line under the weekday names.
  for (THtmlContent* noeud : FDocument.FlatChildNodes()) {
    // The first table cell found is the first weekday heading, so its bottom edge gives the height
    // of the line. The rectangles come from the Draw just above, and the loop stops after this one
    // cell.
    if (!TestBlockType(noeud, TypeHtmlsBlock{hbTd}) || noeud->Rects().empty()) continue;
    const int32_t y = noeud->Rects().front().Bottom;
    ACanvas.GetPen()->SetColor(kGrisEntete);
    ACanvas.MoveTo(0, y);
    ACanvas.LineTo(ASender->GetWidth(), y);
    break;
  }
}

bool TKzCustomMonthCalendar::CelluleSous(TPoint APoint, TDateTime& ADate, TRect& ARect) const {
  THtmlBlock* cellule = nullptr;
  if (!FDocument.HitTestBlock(APoint.X, APoint.Y, TypeHtmlsBlock{hbTd}, cellule) || !cellule ||
      cellule->Rects().empty())
    return false;
  int64_t numero = 0;
  // Weekday headings are table cells too but carry no id, so they are turned away here.
  if (!LireEntierDecimal(cellule->GetId(), 2958465, numero)) return false;
  ADate = static_cast<double>(numero);
  ARect = cellule->Rects().front();
  return true;
}

void TKzCustomMonthCalendar::SurSurvolGrille(TPoint APoint) {
  TDateTime date;
  TRect cellule;
  THtmlBlock* bloc = nullptr;
  if (!FDocument.HitTestBlock(APoint.X, APoint.Y, TypeHtmlsBlock{hbTd}, bloc)) return;
  // Copies the buffered grid back to wipe the previous hover frame. It comes before the test for
  // inactive days, so moving onto one of them clears the frame too.
  FZoneGrille->CopierTampon();
  if (!CelluleSous(APoint, date, cellule) || DateInactive(date)) return;
  // The frame goes on the zone's own canvas and not into the buffer, which is why the copy above
  // can erase it.
  TCanvas& canvas = *FZoneGrille->GetCanvas();
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.GetPen()->SetColor(kBleuChoix);
  canvas.Rectangle(cellule);
}

void TKzCustomMonthCalendar::SurClicGrille(TPoint APoint) {
  TDateTime date;
  TRect cellule;
  if (!CelluleSous(APoint, date, cellule) || DateInactive(date)) return;
  // The day comes from the cell id, so FDate loses its time of day. A click on a day of a
  // neighbouring month also turns the calendar to that month, and the handler called next already
  // sees the new date.
  SetDate(date);
  if (OnNumberClick) OnNumberClick(this);
}
