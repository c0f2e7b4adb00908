#pragma once

// What the update client remembers per executable in the "config.xcfg" shared by the executables
// of one version: node "PARAMETRESCONNEXIONCLIENTPOURMAJ" version 2, one record per executable,
// each removed and added again by its key so that the others' records are kept:
//
//   <EXECUTABLE Localisation="/opt/vevezoqov/bin/vevezoqov">
//     <INFOSMEMORISEES>true</INFOSMEMORISEES> <ADRESSESERVEUR>serveur</ADRESSESERVEUR>
//     <PORTTCPSERVEUR>49300</PORTTCPSERVEUR>
//     <DATEDETECTIONRETARD>30/12/1899 00:00:00</DATEDETECTIONRETARD>
//
// The date is written "dd/mm/yyyy hh:nn:ss" whatever the locale, so that a file never changes
// with LANG; a text of another form reads as no date.

#include <cstdint>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

class IStockageConnexionServeurPourMaj : public IInterface {
 public:
  static constexpr TGUID IID{"{9B3D9D9C-0A1D-4EA4-A6C0-9D50A67BCED6}"};
  using Parent = IInterface;

  virtual String GetAdresseServeur() = 0;
  virtual uint16_t GetPortTCPServeur() = 0;
  // Remembers the server and writes the record.
  virtual void MemoriserServeur(StringView AAdresse, uint16_t APort) = 0;
  // True when a date is held; ADate receives it in every case (0: none).
  virtual bool GetDateDetectionRetard(TDateTime& ADate) = 0;
  // Writes the record when a date was held.
  virtual void EffacerDateDetectionRetard() = 0;
  // Holds the current local date-time and writes the record, unless a date is held already.
  virtual void NoterDateDetectionRetard() = 0;
  // Removes the record from the file; what is held in memory stays.
  virtual void OublierServeur() = 0;
};

class TStockageConnexionServeurPourMaj final
    : public TImplemente<TObjetInterfacable, IStockageConnexionServeurPourMaj> {
 public:
  KZ_CLASSE(TStockageConnexionServeurPourMaj, TObjetInterfacable)
  // AExecutable: the executable's path (its original remote path when it was started from one),
  // lowered code point by code point into the record's key. Reads the record from the file
  // itself only.
  TStockageConnexionServeurPourMaj(IPtr<IPersistanceParametresApplicatif> AFichier,
                                   StringView AExecutable);

  String GetAdresseServeur() override { return FAdresse; }
  uint16_t GetPortTCPServeur() override { return FPort; }
  void MemoriserServeur(StringView AAdresse, uint16_t APort) override;
  bool GetDateDetectionRetard(TDateTime& ADate) override;
  void EffacerDateDetectionRetard() override;
  void NoterDateDetectionRetard() override;
  void OublierServeur() override { Ecrire(true); }

 private:
  void Ecrire(bool ASupprimer);

  const IPtr<IPersistanceParametresApplicatif> FFichier;
  const String FCle;
  bool FMemorise = false;
  String FAdresse;
  uint16_t FPort = 0;
  TDateTime FDateDetectionRetard;
};

// "dd/mm/yyyy hh:nn:ss"; the zero date is "30/12/1899 00:00:00".
String DateDetectionRetardEnTexte(TDateTime ADate);
// 0 for a text of any other form or an impossible date.
TDateTime TexteEnDateDetectionRetard(StringView ATexte);
