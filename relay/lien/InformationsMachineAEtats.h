#pragma once

// What a connection state machine shares with the rest of the program: the server to reach, the
// login information, whether a lost connection is re-established, and the clock that spaces the
// attempts (MaintenantTick). Application thread.

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Modele/DictionnaireObjetParClasse.h"
#include "relay/lien/InfosLogin.h"

enum TypeRaisonSortieModeRetablissementConnexion : uint8_t {
  RSMRC_Connecte,
  RSMRC_ReconnexionImpossible,
  RSMRC_AbandonUtilisateur
};
KZ_DECRIRE_ENUMERATION(TypeRaisonSortieModeRetablissementConnexion, RSMRC_Connecte,
                       RSMRC_ReconnexionImpossible, RSMRC_AbandonUtilisateur)

// Objects the parts of one re-establishment keep for its duration.
class IInfosRetablissementConnexion : public IInterface {
 public:
  static constexpr TGUID IID{"{740D4C7A-3961-4E96-A3A5-6364137EB913}"};
  using Parent = IInterface;

  virtual TDictionnaireObjetParClasse& GetObjets() = 0;
};

class IAbonneGestionRetablissementConnexion_ : public IInterface {
 public:
  static constexpr TGUID IID{"{6F08245F-C64A-4945-979A-0F06F4506120}"};
  using Parent = IInterface;

  virtual void SurEntreeModeRetablissementConnexion(
      const IPtr<IInfosRetablissementConnexion>& AInfosRetablissementConnexion,
      int32_t ANbMaxSecondes) = 0;
  virtual void SurSortieModeRetablissementConnexion(
      TypeRaisonSortieModeRetablissementConnexion ARaison,
      const IPtr<IInfosRetablissementConnexion>& AInfosRetablissementConnexion) = 0;
};

class IInformationsMachineAEtats : public IInterface {
 public:
  static constexpr TGUID IID{"{520D4B9E-8ED5-41BF-B4BA-B8D53FADC4E8}"};
  using Parent = IInterface;

  virtual String GetAdresseServeur() = 0;
  virtual void SetAdresseServeur(StringView AValeur) = 0;
  virtual int32_t GetPortServeur() = 0;
  virtual void SetPortServeur(int32_t AValeur) = 0;
  virtual int32_t GetMarqueConnexion() = 0;
  virtual void SetMarqueConnexion(int32_t AValeur) = 0;
  virtual IPtr<IInfosLogin> GetInfosLogin() = 0;
  virtual void SetInfosLogin(const IPtr<IInfosLogin>& AValeur) = 0;
  // Automatic reconnection, or re-establishment mode.
  virtual bool ReconnexionActive() = 0;
  // On restarts the attempt clock.
  virtual void SetReconnexionAutomatique(bool AValeur) = 0;
  // Minutes; a limit of 0 or less is none. With ADoublement each wait lasts as long as all the
  // time spent since the clock's start.
  virtual bool PeutTenterConnexion(double AIntervalle, double ALimite, bool ADoublement) = 0;
  virtual void NoterTentativeConnexion() = 0;
  virtual bool GetActiverApresLogin() = 0;
  virtual void SetActiverApresLogin(bool AValeur) = 0;
  // Already in the mode: nothing.
  virtual void EntrerModeRetablissement(int32_t ANbMaxSecondes, bool ADrapeau) = 0;
  // Outside the mode: nothing.
  virtual void SortirModeRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison) = 0;
  virtual bool EnModeRetablissement() = 0;
  virtual bool GetDrapeauRetablissement() = 0;
  // The observers of the mode, when the object was made with them.
  virtual void AjouterAbonneRetablissement(
      const IPtr<IAbonneGestionRetablissementConnexion_>& AAbonne) = 0;
};

class TInformationsMachineAEtats final
    : public TImplemente<TObjetInterfacable, IInformationsMachineAEtats> {
 public:
  KZ_CLASSE(TInformationsMachineAEtats, TObjetInterfacable)

  // AAvecNotifieur: observers of re-establishment mode are kept and told; without it, adding one
  // raises.
  explicit TInformationsMachineAEtats(bool AAvecNotifieur);

  String GetAdresseServeur() override { return FAdresseServeur; }
  void SetAdresseServeur(StringView AValeur) override { FAdresseServeur = AValeur; }
  int32_t GetPortServeur() override { return FPortServeur; }
  void SetPortServeur(int32_t AValeur) override { FPortServeur = AValeur; }
  int32_t GetMarqueConnexion() override { return FMarqueConnexion; }
  void SetMarqueConnexion(int32_t AValeur) override { FMarqueConnexion = AValeur; }
  IPtr<IInfosLogin> GetInfosLogin() override { return FInfosLogin; }
  void SetInfosLogin(const IPtr<IInfosLogin>& AValeur) override { FInfosLogin = AValeur; }
  bool ReconnexionActive() override { return FReconnexionAutomatique || EnModeRetablissement(); }
  void SetReconnexionAutomatique(bool AValeur) override;
  bool PeutTenterConnexion(double AIntervalle, double ALimite, bool ADoublement) override;
  void NoterTentativeConnexion() override;
  bool GetActiverApresLogin() override { return FActiverApresLogin; }
  void SetActiverApresLogin(bool AValeur) override { FActiverApresLogin = AValeur; }
  void EntrerModeRetablissement(int32_t ANbMaxSecondes, bool ADrapeau) override;
  void SortirModeRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison) override;
  bool EnModeRetablissement() override { return FRetablissement != nullptr; }
  bool GetDrapeauRetablissement() override { return FDrapeauRetablissement; }
  void AjouterAbonneRetablissement(
      const IPtr<IAbonneGestionRetablissementConnexion_>& AAbonne) override;

 private:
  void RedemarrerHorloge();

  const bool FAvecNotifieur;
  std::vector<IPtr<IAbonneGestionRetablissementConnexion_>> FAbonnes;
  IPtr<IInfosRetablissementConnexion> FRetablissement;
  String FAdresseServeur;
  int32_t FPortServeur = 0;
  int32_t FMarqueConnexion = 0;
  IPtr<IInfosLogin> FInfosLogin;
  bool FReconnexionAutomatique = false;
  bool FDrapeauRetablissement = false;
  bool FActiverApresLogin = true;
  int64_t FTickDebut = 0;
  int64_t FTickDerniereTentative = 0;
};
