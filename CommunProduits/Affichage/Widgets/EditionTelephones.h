#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Affichage/Controles/EditionTelephone.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Objets/Declarations/Telephone.h"

// A contact's telephone numbers, one row per kind shown (landline, mobile, office, fax) under the
// title "Téléphones": the kind's glyph, the dialling code and the number; the mobile row may offer
// an "SMS" consent box. The stored numbers are the reference: rows show them after each layout,
// which runs at the next paint after a change, and typing writes back into them. Main thread.

using TProcedureNumeroDuGenreChanged =
    TDelegue<void(TypeGenreTelephone AGenre, const String& AValeur)>;
using TProcedureIndicatifDuGenreChanged =
    TDelegue<void(TypeGenreTelephone AGenre, const String& AValeur)>;
using TProcedureAccepteSMSChanged = TDelegue<void(bool AAccepteSMS)>;

inline constexpr int32_t kNombreGenresTelephone = 4;

// One row: the glyph painted at its left, the dialling code, the number and the SMS box.
class TPanelTelephoneEdition : public TKzCustomSkinPanel {
 public:
  KZ_CLASSE(TPanelTelephoneEdition, TKzCustomSkinPanel)
  TPanelTelephoneEdition(TCleComposant ACle, TComponent* AOwner, TypeGenreTelephone AGenre);

  TypeGenreTelephone GetGenre() const { return FGenre; }
  // The texts as shown or typed; setting them refreshes nothing.
  const String& GetNumero() const { return FNumero; }
  void SetNumero(const String& AValeur) { FNumero = AValeur; }
  const String& GetIndicatif() const { return FIndicatif; }
  void SetIndicatif(const String& AValeur) { FIndicatif = AValeur; }
  bool GetGestionSMS() const { return FGestionSMS; }
  void SetGestionSMS(bool AValeur);
  bool GetAccepteSMS() const { return FAccepteSMS; }
  void SetAccepteSMS(bool AValeur);
  // The right edge of the number edit, and the SMS box with its margin when shown.
  int32_t LargeurUtile();

  TKzNumTelephoneEdit* GetEditionNumero() const { return FEditionNumero; }
  TKzIndiceTelephoniqueEdit* GetEditionIndicatif() const { return FEditionIndicatif; }
  TKzCheckBox* GetCaseSMS() const { return FCaseSMS; }

  TNotifyEvent OnSMSChange;
  TNotifyEvent OnNumeroChange;
  TNotifyEvent OnIndicatifChange;

 protected:
  void AfterConstruction() override;
  void Paint() override;
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  void AjusterLargeurs(int32_t ADpi);
  // Dialling code, number, SMS box, from the left.
  void EmpilerEditions();
  void MajAffichage();
  void ChangementNumero(TObject* ASender);
  void ChangementIndicatif(TObject* ASender);
  void ChangementSMS(TObject* ASender);

  TKzNumTelephoneEdit* FEditionNumero = nullptr;
  TKzIndiceTelephoniqueEdit* FEditionIndicatif = nullptr;
  TKzCheckBox* FCaseSMS = nullptr;
  String FNumero;
  String FIndicatif;
  TypeGenreTelephone FGenre;
  bool FGestionSMS = false;
  bool FAccepteSMS = false;
};

class TKzTelephonesEdit : public TKzCustomSkinPanel {
 public:
  KZ_CLASSE(TKzTelephonesEdit, TKzCustomSkinPanel)
  TKzTelephonesEdit(TCleComposant ACle, TComponent* AOwner);

  // The stored digits.
  String GetNumero(TypeGenreTelephone AGenre) const;
  String GetIndicatif(TypeGenreTelephone AGenre) const;
  // Digits only (a number keeps its last 12); a layout only when the digits change.
  void SetNumero(TypeGenreTelephone AGenre, StringView AValeur);
  void SetIndicatif(TypeGenreTelephone AGenre, StringView AValeur);
  TypeGenresTelephones GetGenreTelephones() const { return FGenreTelephones; }
  void SetGenreTelephones(TypeGenresTelephones AValeur);
  bool GetGestionSMS() const { return FGestionSMS; }
  void SetGestionSMS(bool AValeur);
  bool GetAccepteSMS() const { return FAccepteSMS; }
  void SetAccepteSMS(bool AValeur);
  void Vider();
  bool GetDispositionDemandee() const { return FDispositionDemandee; }
  // At design time the caption is emptied as well.
  void SetName(StringView AName) override;

  TKzLabel* GetTitre() const { return FTitre; }
  TPanelTelephoneEdition* GetLigne(TypeGenreTelephone AGenre) const {
    return FLignes.at(static_cast<size_t>(AGenre));
  }

  TProcedureNumeroDuGenreChanged NumeroDuGenreChanged;
  TProcedureIndicatifDuGenreChanged IndicatifDuGenreChanged;
  TProcedureAccepteSMSChanged AccepteSMSChanged;

 protected:
  void AfterConstruction() override;
  void Paint() override;
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  void DemanderDisposition();
  void DisposerLignes();
  void LigneNumeroChange(TObject* ASender);
  void LigneIndicatifChange(TObject* ASender);
  void LigneSMSChange(TObject* ASender);

  bool FGestionSMS = false;
  bool FAccepteSMS = false;
  TKzLabel* FTitre = nullptr;
  bool FOccupe = false;
  std::array<TypeTelephone, kNombreGenresTelephone> FTelephones;
  bool FDispositionDemandee = true;
  std::array<TPanelTelephoneEdition*, kNombreGenresTelephone> FLignes{};  // owned as components
  TypeGenresTelephones FGenreTelephones{TypeGenreTelephone::TGTFixe, TypeGenreTelephone::TGTMobile,
                                        TypeGenreTelephone::TGTBureau};
};
