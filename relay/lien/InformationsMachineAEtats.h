#pragma once

// What a connection state machine shares with the rest of the program: the server to reach, the
// login information, whether a lost connection is re-established, and the clock that spaces the
// attempts (MaintenantTick). Application thread.

#include <cstdint>
#include <memory>

#include "CommunProduits/Communication/Interlocuteurs/AbonneGestionRetablissementConnexion.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Objets/Modele/DictionnaireObjetParClasse.h"
#include "relay/lien/InfosLogin.h"

// The record of one re-establishment: objects its parts keep for its duration.
class IPriveeInfosRetablissementConnexion : public IInfosRetablissementConnexion {
 public:
  static constexpr TGUID IID{"{5961CF80-C8CE-4852-B7EF-0FAE80C5795D}"};
  using Parent = IInfosRetablissementConnexion;

  virtual TDictionnaireObjetParClasse& GetObjets() = 0;
  virtual void Vider() = 0;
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
  // The observers' multicast invoker, when the object was made with one; else null.
  virtual IPtr<IInvocateurMultipleInterface> GetNotifieurRetablissement() = 0;
};

class TInformationsMachineAEtats final
    : public TImplemente<TObjetInterfacable, IInformationsMachineAEtats> {
 public:
  KZ_CLASSE(TInformationsMachineAEtats, TObjetInterfacable)

  // AAvecNotifieur: the observers of re-establishment mode have an invoker to join.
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
  IPtr<IInvocateurMultipleInterface> GetNotifieurRetablissement() override;

 private:
  void RedemarrerHorloge();

  std::unique_ptr<TGestionnaireInvocateursMultiples> FInvocateurs;  // with the notifier only
  IPtr<IPriveeInfosRetablissementConnexion> FRetablissement;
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
