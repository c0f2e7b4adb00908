#pragma once

#include <cstdint>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

class TTimer;

// The kind of subscriber Demarrer keeps; it has no operations of its own.
class IAbonneChangementPolitiqueControleActiviteUtilisateur : public IInterface {
 public:
  static constexpr TGUID IID{"{D00E2411-1872-4601-8BD7-DA9654775C36}"};
  using Parent = IInterface;
};

class IControleurActiviteUtilisateur : public IInterface {
 public:
  static constexpr TGUID IID{"{86D044D6-FE7E-4514-A3D7-0A88B8DB5A63}"};
  using Parent = IInterface;

  // The countdown stopped and the subscriber forgotten.
  virtual void Arreter() = 0;
  // A delay of 0 stops the countdown; otherwise it starts, or goes on when it runs. The subscriber
  // is kept.
  virtual void Demarrer(
      const IPtr<IAbonneChangementPolitiqueControleActiviteUtilisateur>& AAbonne) = 0;
  // Stored and written to the settings file at once; the countdown is left as it is. An error of
  // the file goes to the caller.
  virtual void SetDelai(int32_t ASecondes) = 0;
  // The countdown runs.
  virtual bool EstActif() = 0;
  virtual int32_t GetDelai() = 0;
  virtual void InitialiserDelaiParDefaut() = 0;
  // The local date-time at which the countdown ends.
  virtual TDateTime Echeance() = 0;
};

// Watches the main thread's key and mouse input through an input filter that never swallows a
// message, and calls SurInactivite once when none came for the delay (seconds, kept in the
// settings file as "ControleurActiviteUtilisateur" VERSION "1" holding "Delai"). Creating one
// makes it the current controller, whose countdown the input restarts; destroying any controller
// leaves none current. The countdown starts with Demarrer and stops after SurInactivite.
//
// Thread: main thread.
class TControleurActiviteUtilisateur
    : public TImplemente<TObjetInterfacable, IControleurActiviteUtilisateur> {
 public:
  KZ_CLASSE(TControleurActiviteUtilisateur, TObjetInterfacable)
  static constexpr int32_t kDelaiParDefaut = 180;

  // AParametres may be null; ADelai 0: the default. A delay stored in the file wins.
  TControleurActiviteUtilisateur(IPtr<IPersistanceParametresApplicatif> AParametres,
                                 int32_t ADelai);

  void Arreter() override;
  void Demarrer(
      const IPtr<IAbonneChangementPolitiqueControleActiviteUtilisateur>& AAbonne) override;
  void SetDelai(int32_t ASecondes) override;
  bool EstActif() override;
  int32_t GetDelai() override { return FDelai; }
  void InitialiserDelaiParDefaut() override { FDelai = kDelaiParDefaut; }
  TDateTime Echeance() override;

  // The message the filter sees, for the current controller.
  void SurEntree(uint32_t AMessage, int64_t ALParam);

 protected:
  ~TControleurActiviteUtilisateur() override;

  virtual void SurInactivite() = 0;

 private:
  void LireDelai();
  void ArmerDecompte();
  void SurTimer(TObject* ASender);

  IPtr<IPersistanceParametresApplicatif> FParametres;
  int32_t FDelai = 0;
  // The countdown runs from the last input: an input only notes its tick, and the timer, armed at
  // FTickArmement for the whole delay, arms itself again for what is left when it fires early.
  uint32_t FIntervalle = 0;
  int64_t FTickArmement = 0;
  TDateTime FDateArmement;
  int64_t FTickDerniereEntree = 0;
  int32_t FDerniereSourisHaut = -1;
  int32_t FDerniereSourisBas = -1;
  TTimer* FTimer = nullptr;  // owned
  int32_t FFiltre = 0;
  IPtr<IAbonneChangementPolitiqueControleActiviteUtilisateur> FAbonne;
};
