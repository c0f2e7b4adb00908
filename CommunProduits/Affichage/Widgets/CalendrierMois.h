#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/ZoneDessin.h"
#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"

// The month calendar: a combo of months and a spin of years over a six-week grid that the HTML
// engine draws, each day cell with its own colours, frame and font style. Dates outside the
// bounds, on forbidden weekdays or in the forbidden set cannot be chosen; a provider may mark
// days with styles of its own. Main thread.

enum TypeModeAffichageMois : uint8_t { MAM_AnneeCivile, MAM_TousEntreMinEtMax };

struct TypeStyleDateMarquees {
  TFontStyles StylePolice = 0;
  TColor CouleurTexte = clNone;
  TColor CouleurCadre = clNone;
  int16_t Bordure = 0;
};
// Whole dates to their style.
using TDatesMarquees = std::map<double, TypeStyleDateMarquees>;
using TDatesInterdites = TypeEnsemble<double>;

class IGestionCalendrier : public IInterface {
 public:
  static constexpr TGUID IID{"{8ED1C7BE-EA83-47CD-B60F-952B7C235967}"};
  using Parent = IInterface;

  virtual void AjouterDateInterdite(TDateTime ADate) = 0;
  // Every whole day from that of ADebut up to AFin.
  virtual void AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) = 0;
  virtual void AjouterDatesInterdites(const std::vector<TDateTime>& ADates) = 0;
  virtual void SetDateMin(TDateTime ADate) = 0;
  virtual void SetDateMax(TDateTime ADate) = 0;
  virtual void SetModeAffichageMois(TypeModeAffichageMois AMode) = 0;
  // Values above Sat are ignored.
  virtual void AjouterJourInterdit(TbsDaysOfWeek AJour) = 0;
};

class IPersonnalisationCalendrier : public IInterface {
 public:
  static constexpr TGUID IID{"{1FA92DA2-BDFF-4448-9CE2-A1A3DE819E3C}"};
  using Parent = IInterface;

  virtual void DefinirGestionCalendrier(IGestionCalendrier* AGestion) = 0;
  // ADates was emptied; the provider adds the days it marks between the grid's first and last.
  virtual void RemplirDatesMarquees(TDateTime APremier, TDateTime ADernier, TDatesMarquees& ADates,
                                    const TypeStyleDateMarquees& AStyleDefaut) = 0;
  virtual void LireOptionsAffichage(double& ARatio, bool& AEncadrer, bool& AGriser) = 0;
};

// The default style the provider starts from.
TypeStyleDateMarquees StyleDateMarqueeDefaut();
// Every whole day from that of ADebut up to AFin, as the calendar and the date edit forbid them.
void AjouterJoursInterdits(TDatesInterdites& ADates, TDateTime ADebut, TDateTime AFin);

class TKzCustomMonthCalendar;

// Tab, Enter and Escape of the header go to the calendar (CalendrierMois.cpp).
class TComboCalendar : public TKzComboBox {
 public:
  KZ_CLASSE(TComboCalendar, TKzComboBox)
  TComboCalendar(TCleComposant ACle, TComponent* AOwner, TKzCustomMonthCalendar* ACalendrier);

 protected:
  void WndProc(TMessage& AMessage) override;

 private:
  TKzCustomMonthCalendar* FCalendrier;
};

class TSpinEditCalendar : public TKzSpinEdit {
 public:
  KZ_CLASSE(TSpinEditCalendar, TKzSpinEdit)
  TSpinEditCalendar(TCleComposant ACle, TComponent* AOwner, TKzCustomMonthCalendar* ACalendrier);
  void ToucheNeutre(uint16_t AKey) override;

 private:
  TKzCustomMonthCalendar* FCalendrier;
};

// The grid's paint surface; its pointer moves and releases go to the calendar.
class TZoneGrilleCalendrier : public TKzDrawingZone {
 public:
  KZ_CLASSE(TZoneGrilleCalendrier, TKzDrawingZone)
  TZoneGrilleCalendrier(TCleComposant ACle, TComponent* AOwner,
                        TKzCustomMonthCalendar* ACalendrier);
  using TKzDrawingZone::CopierTampon;

 protected:
  void WndProc(TMessage& AMessage) override;

 private:
  TKzCustomMonthCalendar* FCalendrier;
};

class TKzCustomMonthCalendar : public TImplemente<TKzSkinPanel, IGestionCalendrier> {
 public:
  KZ_CLASSE(TKzCustomMonthCalendar, TKzSkinPanel)
  TKzCustomMonthCalendar(TCleComposant ACle, TComponent* AOwner);
  ~TKzCustomMonthCalendar() override;

  double RatioLargeur = 1.5;
  TNotifyEvent OnNumberClick;
  bool EncadrerJours = false;
  bool GriserJoursPasses = false;

  bool GetTodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool AValeur);
  TDateTime GetDate() const { return FDate; }
  // Clamped into the bounds that are set; the provider marks the visible days.
  void SetDate(TDateTime ADate);
  TbsDaysOfWeek GetFirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TbsDaysOfWeek AJour);
  bool GetBoldDays() const { return FBoldDays; }
  void SetBoldDays(bool AValeur);
  TbsDaysOfWeeks GetJoursInterdits() const { return FJoursInterdits; }
  void SetJoursInterdits(TbsDaysOfWeeks AJours);
  // 0: no bound.
  TDateTime GetDateMin() const { return FDateMin; }
  TDateTime GetDateMax() const { return FDateMax; }
  const TDatesInterdites& GetDatesInterdites() const { return FDatesInterdites; }
  void SetDatesInterdites(const TDatesInterdites& ADates);
  TypeModeAffichageMois GetModeAffichageMois() const { return FModeAffichageMois; }
  const std::vector<TDateTime>& ListeMois() const { return FListeMois; }
  void SetPersonnalisationCalendrier(IPersonnalisationCalendrier* AFournisseur);

  void AjouterDateInterdite(TDateTime ADate) override;
  void AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) override;
  void AjouterDatesInterdites(const std::vector<TDateTime>& ADates) override;
  void SetDateMin(TDateTime ADate) override;
  void SetDateMax(TDateTime ADate) override;
  void SetModeAffichageMois(TypeModeAffichageMois AMode) override;
  void AjouterJourInterdit(TbsDaysOfWeek AJour) override;

  // Bounds from the smaller and the larger whole day, ADate clamped into them.
  void DefinirPlage(TDateTime AA, TDateTime AB, TDateTime ADate);
  bool DateInactive(TDateTime ADate) const;
  // The day number of the first cell, 1 being the 1st of the month.
  int32_t DecalagePremiereCase() const;
  // The date of the cell counted from DecalagePremiereCase.
  TDateTime DateDeCase(int32_t ANumero) const;
  // The month's table, header row and 42 cells.
  String ConstruireHtmlMois();
  // Sizes the calendar around its measured grid and places the header.
  void Arranger();
  void Actualiser();
  // The combo's entry of that month, -1 before the list, -2 after it.
  int32_t PositionMois(int32_t AAnnee, int32_t AMois) const;
  TRect RectangleGrille() const;
  int32_t HauteurEntete() const;
  // Month and year in one combo, the spin hidden.
  bool ModeMoisAnnee() const;

  TComboCalendar* ComboMois() const { return FComboMois; }
  TSpinEditCalendar* SpinAnnee() const { return FSpinAnnee; }
  TZoneGrilleCalendrier* ZoneGrille() const { return FZoneGrille; }
  THtmlDocument& Document() { return FDocument; }

  // From the header controls: Tab moves the focus, Enter and Escape close a popup.
  void FocusSuivant(TWinControl* ADepuis);
  virtual void ToucheValidation(bool AValider) { (void)AValider; }
  // From the grid zone, in its client coordinates.
  void SurSurvolGrille(TPoint APoint);
  void SurClicGrille(TPoint APoint);

 protected:
  void ApresCreationFenetre() override;
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  void Rafraichir();
  // The month's table in the calendar's font.
  void PreparerDocument();
  bool RemplirListeMois(TDateTime ADate);
  void SurChangementMois(TObject* ASender);
  void SurChangementAnnee(TObject* ASender);
  void DeplacerDate(int32_t AMois, int32_t AAnnees);
  void DessinerGrille(TKzDrawingZone* ASender, TCanvas& ACanvas, TDrawContexts AContextes);
  // The date of the cell under the point, false when none or not a date.
  bool CelluleSous(TPoint APoint, TDateTime& ADate, TRect& ARect) const;
  int32_t Ppi() const;

  bool FTodayDefault = true;
  TDateTime FDate;
  TbsDaysOfWeek FFirstDayOfWeek = Mon;
  bool FBoldDays = false;
  TComboCalendar* FComboMois = nullptr;
  TSpinEditCalendar* FSpinAnnee = nullptr;
  THtmlDocument FDocument;
  TZoneGrilleCalendrier* FZoneGrille = nullptr;
  TbsDaysOfWeeks FJoursInterdits;
  TDateTime FDateMin;
  TDateTime FDateMax;
  TDatesInterdites FDatesInterdites;
  TDatesMarquees FDatesMarquees;
  std::vector<TDateTime> FListeMois;
  TypeModeAffichageMois FModeAffichageMois = MAM_AnneeCivile;
  bool FModeChange = false;
  IPtr<IPersonnalisationCalendrier> FPersonnalisation;
  bool FFenetreCreee = false;
};

class TKzMonthCalendar : public TKzCustomMonthCalendar {
 public:
  KZ_CLASSE(TKzMonthCalendar, TKzCustomMonthCalendar)
  using TKzCustomMonthCalendar::TKzCustomMonthCalendar;
};
