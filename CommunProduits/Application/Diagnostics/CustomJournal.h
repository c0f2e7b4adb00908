#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

class TCacheFormateurFichierTexte;
class IFormatter;

// One file of a journal's folder.
struct TypeInfosFichier {
  String Nom;          // without folder
  TDateTime Date;      // last modification, local time
  int64_t Taille = 0;  // bytes
};

// The files (not folders) of ADossier matching AMasque (ListerDossier's masks), ascending by name
// or by last modification; among equal keys the file listed later comes first.
std::vector<TypeInfosFichier> ListerFichiersTries(StringView ADossier, StringView AMasque,
                                                  bool AParDate);

// Writing to a journal. Nothing here ever raises to the caller: a line that cannot be written is
// lost.
class ICustomJournal : public IInterface {
 public:
  static constexpr TGUID IID{"{8FB86B1A-D94E-4598-9E4F-1F4998BAE4AF}"};
  using Parent = IInterface;

  // While active, one line.
  virtual void Tracer(StringView ATexte) = 0;
  // While active, the compact JSON text as one line; the value is the journal's in every case.
  virtual void TracerJson(nlohmann::ordered_json AJson) = 0;
  // While active, the formatted text as one line; inactive, nothing is formatted.
  virtual void FormatterEtTracer(StringView AFormat, std::span<const ArgFormat> AArgs) = 0;
  void FormatterEtTracer(StringView AFormat, std::initializer_list<ArgFormat> AArgs) {
    FormatterEtTracer(AFormat, std::span<const ArgFormat>(AArgs.begin(), AArgs.size()));
  }
  // Two more spaces in front of each line; two fewer, unless that goes below 0.
  virtual void Indenter() = 0;
  virtual void Desindenter() = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  // Written at the top of each new file once the file in use is next opened afresh.
  virtual void SetEntete(StringView AEntete) = 0;
};

// Listing and managing a journal's files (the console's administration).
class IAdministrationJournal : public ICustomJournal {
 public:
  static constexpr TGUID IID{"{3D3B7DF5-EEE6-4505-8581-F4B51070238A}"};
  using Parent = ICustomJournal;

  virtual String GetNom() = 0;
  virtual String GetTypeContenu() = 0;
  // Every file of the folder with the journal's extension, ascending by name or by time stamp.
  virtual std::vector<TypeInfosFichier> ListerFichiers() = 0;
  // The path of the journal file of that base name; "" unless ANomBase is a plain file name (not
  // empty, without "/" or NUL, neither "." nor ".."), which keeps every path in the folder.
  virtual String GetCheminFichier(StringView ANomBase) = 0;
  virtual String GetNomFichierCourant() = 0;
  // Deletes that file, closing it first when the journal holds it open.
  virtual void SupprimerFichier(StringView ANomBase) = 0;
  virtual void SetTailleMaxMo(int32_t ATailleMaxMo) = 0;
  virtual bool GetIndicateurAdministration() = 0;
};

// A journal held as files of one folder, one per period, whose older files are purged by total
// size when a new one starts. AModele gives the folder and the extension ("/…/Journaux/X/*.log").
// One thread at a time: the owner serialises the calls.
class TCustomJournal : public TImplemente<TObjetInterfacable, IAdministrationJournal> {
 public:
  KZ_CLASSE(TCustomJournal, TObjetInterfacable)

  // AOrdreTri: 0 by name, 1 by time stamp. ATailleMaxMo: 0 or less, no purge.
  TCustomJournal(StringView ANom, StringView AModele, uint8_t AOrdreTri, bool ALibererAZero,
                 bool AActif, int32_t ATailleMaxMo, bool AIndicateurAdministration);

  void Tracer(StringView ATexte) override;
  void TracerJson(nlohmann::ordered_json AJson) override;
  using ICustomJournal::FormatterEtTracer;
  void FormatterEtTracer(StringView AFormat, std::span<const ArgFormat> AArgs) override;
  void Indenter() override { FIndentation += 2; }
  void Desindenter() override {
    if (FIndentation > 1) FIndentation -= 2;
  }
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  void SetEntete(StringView AEntete) override { FEntete = AEntete; }

  String GetNom() override { return FNom; }
  std::vector<TypeInfosFichier> ListerFichiers() override;
  String GetCheminFichier(StringView ANomBase) override;
  String GetNomFichierCourant() override { return FNomFichier; }
  void SupprimerFichier(StringView ANomBase) override;
  void SetTailleMaxMo(int32_t ATailleMaxMo) override { FTailleMaxMo = ATailleMaxMo; }
  bool GetIndicateurAdministration() override { return FIndicateurAdministration; }

  // Writes one line; never raises.
  virtual void TracerLigne(StringView ATexte) = 0;

 protected:
  ~TCustomJournal() override;

  // The formatter of the file of the current line: a new file is preceded by the purge, and
  // its folder is created. Raises as the file's opening does.
  IFormatter& FormateurCourant();
  // Deletes the oldest files beyond the size limit; true when one went. Never raises.
  bool Purger();

  int32_t FIndentation = 0;

 private:
  String Dossier() const;
  String Extension() const;

  std::unique_ptr<TCacheFormateurFichierTexte> FCacheFormateur;
  String FDernierFichier;
  String FNom;
  String FNomFichier;
  bool FActif;
  int32_t FTailleMaxMo;
  bool FIndicateurAdministration;
  uint8_t FOrdreTri;
  String FEntete;
};
