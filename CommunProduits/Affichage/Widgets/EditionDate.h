#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/EditionMasque.h"
#include "CommunProduits/Affichage/Widgets/CalendrierMois.h"

// A masked edit for one date, ordered like the locale's short date format, with a button that
// drops a month calendar down in a pop-up window. Dates outside the bounds, on forbidden weekdays
// or in the forbidden set are refused with the reason in the edit's tip. Main thread.

class TKzEditDateCalendar;

using TOnDateChanging = TDelegue<void(TObject* ASender, TDateTime AOldDate, TDateTime& ANewDate)>;

// The calendar of the date edit, in a top-level pop-up window beside it.
class TKzPopupMonthCalendar : public TKzMonthCalendar {
 public:
  KZ_CLASSE(TKzPopupMonthCalendar, TKzMonthCalendar)
  TKzPopupMonthCalendar(TCleComposant ACle, TComponent* AOwner, TKzEditDateCalendar* AEdition);
  void ToucheValidation(bool AValider) override;
  // A day chosen in the grid.
  void FermerEtPrendre(TObject* ASender);

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& AMessage) override;

 private:
  TKzEditDateCalendar* FEdition;
};

class TKzEditDateCalendar : public TImplemente<TKzCustomMaskEdit, IGestionCalendrier> {
 public:
  KZ_CLASSE(TKzEditDateCalendar, TKzCustomMaskEdit)
  TKzEditDateCalendar(TCleComposant ACle, TComponent* AOwner);
  ~TKzEditDateCalendar() override;

  // Why a date is refused.
  enum TypeRaisonRefus : uint8_t {
    rrAucune,
    rrHorsBornes,
    rrJourInterdit,
    rrDateInterdite,
    rrFormat
  };

  TbsDaysOfWeek FirstDayOfWeek = Mon;
  TbsDaysOfWeeks JoursInterdits;
  TDatesInterdites DatesInterdites;
  TypeModeAffichageMois ModeAffichageMois = MAM_AnneeCivile;
  IPtr<IPersonnalisationCalendrier> PersonnalisationCalendrier;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnCancel;
  TNotifyEvent OnDateChange;
  TOnDateChanging OnDateChanging;
  // May keep the focus in the edit when it is left, with its message.
  TValidateEvent OnValidate;

  // 0: no date.
  TDateTime GetDate() const { return FDate; }
  void SetDate(TDateTime ADate);
  bool GetTodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool AValeur);
  TDateTime GetDateMin() const { return FDateMin; }
  TDateTime GetDateMax() const { return FDateMax; }
  const String& FormatAffichage() const { return FFormatAffichage; }
  const String& TexteVide() const { return FTexteVide; }
  // The last reason shown, empty when none.
  const String& MessageErreur() const { return FMessageErreur; }
  TKzPopupMonthCalendar* Popup() const { return FPopup; }
  bool CalendrierOuvert() const { return FOuvert; }

  void AjouterDateInterdite(TDateTime ADate) override;
  void AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) override;
  void AjouterDatesInterdites(const std::vector<TDateTime>& ADates) override;
  void SetDateMin(TDateTime ADate) override;
  void SetDateMax(TDateTime ADate) override;
  void SetModeAffichageMois(TypeModeAffichageMois AMode) override;
  void AjouterJourInterdit(TbsDaysOfWeek AJour) override;

  void SetDateSansEvenement(TDateTime ADate);
  // The allowed date nearest ADate and why ADate itself is refused.
  TDateTime DateAutoriseeLaPlusProche(TDateTime ADate, TypeRaisonRefus& ARaison) const;
  bool DateAutorisee(TDateTime ADate) const;
  bool TexteDateValide(StringView ATexte) const;
  void OuvrirCalendrier();
  virtual void FermerCalendrier(bool APrendreDate);
  void AnnulerCalendrier();
  void ValidateEdit() override;

 protected:
  void WndProc(TMessage& AMessage) override;
  void Change() override;
  void DoButtonDown() override;
  void DoExit() override;

 private:
  void SurModificationTexte();
  void EffacerDate();
  void AfficherRaison(TypeRaisonRefus ARaison, TDateTime ADate);
  // False when the text is not a possible date.
  bool LireDate(StringView ATexte, TDateTime& ADate) const;
  bool AnneeComplete(StringView ATexte) const;
  bool TexteSansDate(StringView ATexte) const;
  void PlacerPopup();

  bool FTodayDefault = false;
  String FTexteVide;
  String FFormatAffichage;
  TKzPopupMonthCalendar* FPopup = nullptr;
  TDateTime FDate;
  TDateTime FDateLue;
  bool FEnChangement = false;
  TDateTime FDateMin;
  TDateTime FDateMax;
  bool FOuvert = false;
  String FMessageErreur;
};
