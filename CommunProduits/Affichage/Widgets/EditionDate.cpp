/*
 * Implements a masked date edit and the month calendar that drops down from it. Typed text passes
 * through Change to SurModificationTexte, which accepts the date, clears it or shows why it is
 * refused; dates set by code or picked in the calendar enter through SetDate, which applies the
 * same bounds and forbidden days. FEnChangement marks text written by the edit itself, so that it
 * is not read again as an entry. FOuvert tells whether the calendar is open: closing only hides
 * it, and a posted message destroys it later.
 */
#include "CommunProduits/Affichage/Widgets/EditionDate.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"
#include "CommunProduits/Base/EntiersDecimaux.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Temps/FormatDate.h"

namespace {

// Posted to the edit once its pop-up is hidden: the pop-up is freed outside its own handlers.
constexpr UINT WM_LIBERER_POPUP = 0x3400;
// Lowest year at which a typed year counts as complete.
constexpr int32_t kAnneeMinSaisie = 1900;

}  // namespace

TKzPopupMonthCalendar::TKzPopupMonthCalendar(TCleComposant ACle, TComponent* AOwner,
                                             TKzEditDateCalendar* AEdition)
    : TKzMonthCalendar(ACle, AOwner), FEdition(AEdition) {
  SetVisible(false);
}

void TKzPopupMonthCalendar::ToucheValidation(bool AValider) {
  FEdition->FermerCalendrier(AValider);
}

void TKzPopupMonthCalendar::FermerEtPrendre(TObject*) { FEdition->FermerCalendrier(true); }

// Makes the calendar a pop-up window instead of a child, so the edit's form does not clip it. The
// tool window style keeps it off the taskbar.
void TKzPopupMonthCalendar::CreateParams(TCreateParams& AParams) {
  TKzMonthCalendar::CreateParams(AParams);
  AParams.WndParent = FEdition->GetHandle();
  AParams.Style = (AParams.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  AParams.ExStyle |= WS_EX_TOOLWINDOW;
}

void TKzPopupMonthCalendar::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CN_KEYDOWN:
      // The key goes no further: whichever it is, it closes the calendar without taking its date.
      AMessage.Result = 1;
      FEdition->FermerCalendrier(false);
      return;
    case WM_ACTIVATE:
      if (LOWORD(AMessage.WParam) == WA_INACTIVE) FEdition->FermerCalendrier(false);
      break;
    // One loss of activation can bring both this message and WM_ACTIVATE; the second call finds
    // FOuvert false and does nothing.
    case WM_NCACTIVATE:
      if (AMessage.WParam == 0) FEdition->FermerCalendrier(false);
      break;
    case WM_CONTEXTMENU:
      return;
    default:
      break;
  }
  TKzMonthCalendar::WndProc(AMessage);
}

TKzEditDateCalendar::TKzEditDateCalendar(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {
  DefinirZoneTexte(String(1, static_cast<char16_t>(0xF073)), clNone);
  // The display format, the blank text and the mask come from one source and must agree. They have
  // to be in place before SetDate, which writes the text with that format.
  const TMasquesSaisieDate masques = MasquesSaisieDate();
  FFormatAffichage = masques.Format;
  FTexteVide = masques.TexteVide;
  SetEditMask(masques.Masque);
  SetDate(Maintenant());
  FDateMax = EncoderDate(2100, 12, 31);
  InitialiserPoliceGras(GetFont(), GetCouleurTexte(true));
}

TKzEditDateCalendar::~TKzEditDateCalendar() = default;

// ADate is written on success alone. Digits that decode but form no real day, such as 31 February,
// fail at DateValide.
bool TKzEditDateCalendar::LireDate(StringView ATexte, TDateTime& ADate) const {
  int32_t annee = 0, mois = 0, jour = 0;
  if (!DecoderDateSaisie(ATexte, annee, mois, jour) || !DateValide(annee, mois, jour)) return false;
  ADate = EncoderDate(annee, mois, jour);
  return true;
}

// The year's place in the display format is used as its place in the text, so the two must line
// up. With "dd/mm/yyyy" the year starts at 6 and the text needs 10 characters; a year still
// reading 0202 gives 202, below 1900, and is not complete.
bool TKzEditDateCalendar::AnneeComplete(StringView ATexte) const {
  const size_t position = FFormatAffichage.find(u'y');
  if (position == String::npos || position + 4 > ATexte.size()) return false;
  int64_t annee = 0;
  return LireEntierDecimal(ATexte.substr(position, 4), 9999, annee) && annee >= kAnneeMinSaisie;
}

bool TKzEditDateCalendar::TexteSansDate(StringView ATexte) const {
  int32_t annee = 0, mois = 0, jour = 0;
  return ATexte.empty() || ATexte == FTexteVide || !DecoderDateSaisie(ATexte, annee, mois, jour);
}

// The bounds come first, and a bound of 0 is not applied. Past a bound the answer is that bound;
// for a forbidden weekday or date it is the edit's present date, which is 0 when the edit is
// empty.
TDateTime TKzEditDateCalendar::DateAutoriseeLaPlusProche(TDateTime ADate,
                                                         TypeRaisonRefus& ARaison) const {
  ARaison = rrAucune;
  if (FDateMin != 0 && ADate < FDateMin) {
    ARaison = rrHorsBornes;
    return FDateMin;
  }
  if (FDateMax != 0 && ADate > FDateMax) {
    ARaison = rrHorsBornes;
    return FDateMax;
  }
  if (JoursInterdits.Contient(JourSemaine(ADate))) {
    ARaison = rrJourInterdit;
    return FDate;
  }
  if (DatesInterdites.Contient(JourEntier(ADate))) {
    ARaison = rrDateInterdite;
    return FDate;
  }
  return ADate;
}

bool TKzEditDateCalendar::DateAutorisee(TDateTime ADate) const {
  const TJourCalendrier jour = DecoderDate(ADate);
  TypeRaisonRefus raison;
  DateAutoriseeLaPlusProche(ADate, raison);
  return DateValide(jour.Annee, jour.Mois, jour.Jour) && raison == rrAucune;
}

bool TKzEditDateCalendar::TexteDateValide(StringView ATexte) const {
  TDateTime date;
  return LireDate(ATexte, date) && DateAutorisee(date);
}

void TKzEditDateCalendar::SetDate(TDateTime ADate) {
  if (ADate == 0) return EffacerDate();
  if (!DateAutorisee(ADate)) {
    TypeRaisonRefus raison;
    ADate = DateAutoriseeLaPlusProche(ADate, raison);
  }
  FDate = ADate;
  if (FDateLue != ADate) FDateLue = ADate;
  // FDate can be 0 here, when a forbidden day was refused while the edit held no date; the text is
  // then left as it is.
  if (FDate != 0) SetEditText(FormatDateTime(FFormatAffichage, FDate));
}

void TKzEditDateCalendar::SetTodayDefault(bool AValeur) {
  FTodayDefault = AValeur;
  TypeRaisonRefus raison;
  if (AValeur) SetDate(DateAutoriseeLaPlusProche(Maintenant(), raison));
}

// Mutes OnDateChange for the call and puts the handler back even when SetDate throws.
// OnDateChanging is not muted.
void TKzEditDateCalendar::SetDateSansEvenement(TDateTime ADate) {
  const TNotifyEvent evenement = OnDateChange;
  OnDateChange = {};
  try {
    SetDate(ADate);
  } catch (...) {
    OnDateChange = evenement;
    throw;
  }
  OnDateChange = evenement;
}

void TKzEditDateCalendar::AjouterDateInterdite(TDateTime ADate) {
  AjouterJoursInterdits(DatesInterdites, ADate, ADate);
}

void TKzEditDateCalendar::AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) {
  AjouterJoursInterdits(DatesInterdites, ADebut, AFin);
}

void TKzEditDateCalendar::AjouterDatesInterdites(const std::vector<TDateTime>& ADates) {
  for (TDateTime date : ADates) AjouterJoursInterdits(DatesInterdites, date, date);
}

void TKzEditDateCalendar::SetDateMin(TDateTime ADate) {
  FDateMin = JourEntier(ADate);
  // The other bound follows, so the range never turns over: with 10 to 20, a minimum of 25 gives
  // 25 to 25. OuvrirCalendrier needs this order for its std::clamp.
  if (FDateMin > FDateMax) FDateMax = FDateMin;
  if (FDate != 0 && FDate < FDateMin) SetDateSansEvenement(FDateMin);
}

void TKzEditDateCalendar::SetDateMax(TDateTime ADate) {
  FDateMax = JourEntier(ADate);
  if (FDateMax < FDateMin) FDateMin = FDateMax;
  if (FDate != 0 && FDate > FDateMax) SetDateSansEvenement(FDateMax);
}

void TKzEditDateCalendar::SetModeAffichageMois(TypeModeAffichageMois AMode) {
  ModeAffichageMois = AMode;
}

void TKzEditDateCalendar::AjouterJourInterdit(TbsDaysOfWeek AJour) {
  // A value beyond Sat is ignored.
  if (AJour <= Sat) JoursInterdits.Inclure(AJour);
}

void TKzEditDateCalendar::Change() {
  TImplemente::Change();
  if (!FEnChangement) SurModificationTexte();
}

void TKzEditDateCalendar::SurModificationTexte() {
  const String texte = GetEditText();
  if (TexteDateValide(texte)) {
    FMessageErreur.clear();
    AfficherInfo(u"");
    // The text is a permitted date but its year may still be in the middle of typing; FDate waits
    // and no event is raised.
    if (!AnneeComplete(texte)) return;
    TDateTime nouvelle;
    LireDate(texte, nouvelle);
    // The handler gets the old date and the new one, before FDate changes.
    if (OnDateChanging) OnDateChanging(this, FDate, nouvelle);
    FEnChangement = true;
    FDate = nouvelle;
    // Rewrites the text in the display format; FEnChangement keeps that writing from coming back
    // here as a new entry.
    SetDate(nouvelle);
    FEnChangement = false;
    if (OnDateChange) OnDateChange(this);
    return;
  }
  if (TexteSansDate(texte)) return EffacerDate();
  TDateTime date;
  // Stays rrFormat when the text gives no real date. AfficherRaison does not use the date in that
  // case.
  TypeRaisonRefus raison = rrFormat;
  if (LireDate(texte, date)) DateAutoriseeLaPlusProche(date, raison);
  AfficherRaison(raison, date);
}

void TKzEditDateCalendar::AfficherRaison(TypeRaisonRefus ARaison, TDateTime ADate) {
  switch (ARaison) {
    case rrHorsBornes:
      FMessageErreur = Format(
          u"La date doit être comprise entre %s et %s",
          {FormatDateTime(FFormatAffichage, FDateMin), FormatDateTime(FFormatAffichage, FDateMax)});
      break;
    case rrJourInterdit:
      FMessageErreur = Format(u"Ce jour de la semaine (%s) n'est pas autorisé",
                              {ParametresRegionaux().NomsJoursLongs[JourSemaine(ADate)]});
      break;
    case rrDateInterdite:
      FMessageErreur = u"Cette date ne fait pas partie des dates autorisées";
      break;
    default:
      FMessageErreur = u"Ce format de date n'est pas valide";
      break;
  }
  AfficherInfo(FMessageErreur);
}

void TKzEditDateCalendar::EffacerDate() {
  FEnChangement = true;
  TDateTime remplacement = 0;
  // The handler may put a date in place of the empty value: remplacement is 0 on the way in, and
  // any other value on return is shown and kept.
  if (OnDateChanging) OnDateChanging(this, FDate, remplacement);
  if (remplacement != 0)
    SetEditText(FormatDateTime(FFormatAffichage, remplacement));
  else
    SetEditText(u"");
  FDate = remplacement;
  FEnChangement = false;
  if (OnDateChange) OnDateChange(this);
}

// Raises no error for a text that is not a permitted date: the last accepted date is put back, or
// the edit is emptied if there is none.
void TKzEditDateCalendar::ValidateEdit() {
  if (TexteDateValide(GetEditText())) return;
  if (FDate != 0)
    SetDate(FDate);
  else
    EffacerDate();
}

void TKzEditDateCalendar::DoExit() {
  TImplemente::DoExit();
  if (!OnValidate) return;
  // Valid unless the handler says otherwise. A refusal brings the focus back and shows the
  // handler's message.
  bool valide = true;
  String message;
  OnValidate(this, valide, message);
  if (valide) return;
  if (CanFocus()) SetFocus();
  FMessageErreur = message;
  AfficherInfo(message);
}

void TKzEditDateCalendar::DoButtonDown() {
  TImplemente::DoButtonDown();
  if ((GetComponentState() & csDesigning) || FOuvert) return;
  OuvrirCalendrier();
}

void TKzEditDateCalendar::OuvrirCalendrier() {
  FOuvert = true;
  FPopup = CreerComposant<TKzPopupMonthCalendar>(this, this);
  FPopup->OnNumberClick = TNotifyEvent(FPopup, &TKzPopupMonthCalendar::FermerEtPrendre);
  FPopup->DefinirPlage(FDateMin, FDateMax, FDateLue);
  FPopup->SetJoursInterdits(JoursInterdits);
  FPopup->SetPersonnalisationCalendrier(PersonnalisationCalendrier.get());
  FPopup->SetDatesInterdites(DatesInterdites);
  FPopup->SetModeAffichageMois(ModeAffichageMois);
  FPopup->SetFirstDayOfWeek(FirstDayOfWeek);
  FPopup->GetFont()->SetSize(GetFont()->GetSize());
  FPopup->SetTodayDefault(FTodayDefault);
  if (!FTodayDefault)
    FPopup->SetDate(FDate != 0 && DateAutorisee(FDate)
                        ? FDate
                        : TDateTime(std::clamp<double>(Maintenant(), FDateMin, FDateMax)));
  FPopup->HandleNeeded();
  // The calendar must have its handle and its size before PlacerPopup, which reads its width and
  // height.
  FPopup->Arranger();
  PlacerPopup();
  FPopup->ZoneGrille()->InvaliderTampon();
  TDateTime lue;
  if (TexteDateValide(GetEditText()) && LireDate(GetEditText(), lue)) FDateLue = lue;
}

void TKzEditDateCalendar::PlacerPopup() {
  TPoint coin = GetClientOrigin();
  // The client origin lies inside the border, so the corner moves back by 2 pixels.
  if (GetBorderStyle() == bsSingle) coin = {coin.X - 2, coin.Y - 2};
  const TMonitor* moniteur = Screen()->MonitorFromPoint(coin);
  const TRect zone = moniteur ? moniteur->WorkareaRect() : Screen()->GetWorkAreaRect();
  const int32_t largeur = FPopup->GetWidth();
  const int32_t hauteur = FPopup->GetHeight();
  int32_t x = coin.X;
  // Past the right edge, the calendar lines up with the edit's right side: an edit at 1800, 100
  // wide, with a calendar of 250 on a work area ending at 1920, gives 1650 instead of 1800.
  if (x + largeur > zone.Right) x = coin.X + GetWidth() - largeur;
  int32_t y = coin.Y + GetHeight();
  // With no room below, the calendar goes above the edit.
  if (y + hauteur > zone.Bottom) y = coin.Y - hauteur;
  SetWindowPos(FPopup->GetHandle(), HWND_TOPMOST, x, y, 0, 0,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  FPopup->SetVisible(true);
}

void TKzEditDateCalendar::FermerCalendrier(bool APrendreDate) {
  if (!FOuvert || !FPopup) return;
  // Cleared before the hiding, which can deactivate the calendar and bring a second call here;
  // that call then returns at once.
  FOuvert = false;
  FPopup->SetVisible(false);
  if (OnCloseUp) OnCloseUp(this);
  if (APrendreDate) SetDate(FPopup->GetDate());
  // This method may be running inside one of the calendar's own handlers, so its destruction waits
  // for the message. The picked date has been read by then.
  PostMessage(GetHandle(), WM_LIBERER_POPUP, 0, 0);
  if (CanFocus()) SetFocus();
}

// Reached from a key pressed in the edit. The calendar's own closings call FermerCalendrier
// directly and do not raise OnCancel.
void TKzEditDateCalendar::AnnulerCalendrier() {
  if (OnCancel) OnCancel(this);
  FermerCalendrier(false);
}

void TKzEditDateCalendar::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CN_KEYDOWN:
      if (FOuvert) {
        AMessage.Result = 1;
        AnnulerCalendrier();
        return;
      }
      break;
    case WM_LIBERER_POPUP:
      // If the calendar was opened again before this message arrived, it stays. FPopup is emptied
      // before the destruction, so nothing can reach the dying calendar through it.
      if (FPopup && !FOuvert) {
        TKzPopupMonthCalendar* popup = FPopup;
        FPopup = nullptr;
        Detruire(popup);
      }
      return;
    default:
      break;
  }
  TImplemente::WndProc(AMessage);
}
