#pragma once

#include "CommunProduits/Application/EventLogger.h"
#include "CommunProduits/Application/InformationApplication.h"

// The program's notable events in the system journal, as an application service.
class IJournalEvenements : public IInterface {
 public:
  static constexpr TGUID IID{"{BE4C30A3-9420-45EA-9283-8518D5A630CE}"};
  using Parent = IInterface;

  // One entry: the category, then the two details, one a line. The kind, compared exactly, gives
  // its type: "Informations", "Avertissement", "SuccesSecurite", "EchecSecurite"; any other text
  // is an error.
  virtual void EcrireEvenement(StringView ACategorie, StringView AGenre, StringView ADetail1,
                               StringView ADetail2) = 0;
  // There is no event viewer here: False, nothing raised.
  virtual bool AfficherObservateurEvenements() = 0;
};

// Its source is named after the program's path (parameter 0) and the application's vintage.
class TJournalEvenementsWindows : public TImplemente<TObjetInterfacable, IJournalEvenements> {
 public:
  KZ_CLASSE(TJournalEvenementsWindows, TObjetInterfacable)
  explicit TJournalEvenementsWindows(IInformationApplication& AInformationApplication);

  void EcrireEvenement(StringView ACategorie, StringView AGenre, StringView ADetail1,
                       StringView ADetail2) override;
  bool AfficherObservateurEvenements() override { return false; }

 private:
  TEventLogger FEventLogger;
};
