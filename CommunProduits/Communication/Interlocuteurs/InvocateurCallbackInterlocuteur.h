#pragma once

// The invoker of a callback parameter a peer passed: each call goes back to that peer, one way,
// under the peer's pending exchange. Its release tells the peer the callback is done with,
// unless the peer has disappeared meanwhile.

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurInterlocuteur.h"

class TInvocateurCallbackInterlocuteur;

// Marks its invoker's target as gone when the interlocutor loses that peer's image.
class TAbonneInterlocuteurPourCallback
    : public TImplemente<TObjetInterfacable, IAbonneInterlocuteur> {
 public:
  KZ_CLASSE(TAbonneInterlocuteurPourCallback, TObjetInterfacable)

  explicit TAbonneInterlocuteurPourCallback(TInvocateurCallbackInterlocuteur* AInvocateur)
      : TImplemente(true), FInvocateur(AInvocateur) {}

  void SurConnexion(const IPtr<IInterlocuteur>&) override {}
  void SurDeconnexion(const IPtr<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const TGUID&,
                                              TPossede<TExceptionParametre>&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override;
  void SurTrace(const String&) override {}
  void SurErreur(const IPtr<IInterlocuteur>&, const String&,
                 TypeGenresErreurInterlocuteur) override {}
  void SurEnvoiNotification(const IPtr<IInterlocuteur>&, const TGUID&, int32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

  // The invoker is going: a notification still under way reaches nothing.
  void Detacher() { FInvocateur = nullptr; }

 private:
  TInvocateurCallbackInterlocuteur* FInvocateur;  // not counted; cleared by the invoker's end
};

class TInvocateurCallbackInterlocuteur : public TInvocateurInterlocuteur {
 public:
  KZ_CLASSE(TInvocateurCallbackInterlocuteur, TInvocateurInterlocuteur)

  // Subscribes to the interlocutor, at the head of its subscribers. The calls carry
  // AAutorisations with 0x81000 (no answer, silent routing failure).
  TInvocateurCallbackInterlocuteur(IPtr<IInterlocuteur> AInterlocuteur, uint32_t ATypeClient,
                                   const TGUID& AIdCible, int32_t ANumeroEchange,
                                   int32_t AAutorisations);

  // Holds the target, for the callback parameters of the calls.
  IPtr<IContexteSerialisation> GetContexteSerialisation() override {
    return ContexteVers(FIdCible);
  }
  // Never waits; nothing is sent once the target has disappeared.
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool AAsynchrone) override;

  const TGUID& GetIdCible() const { return FIdCible; }
  int32_t GetNumeroEchange() const { return FNumeroEchange; }
  int32_t GetAutorisations() const { return FAutorisations; }
  bool GetCibleDisparue() const { return FCibleDisparue; }
  void MarquerCibleDisparue() { FCibleDisparue = true; }

 protected:
  // Unsubscribes, then sends the end of the callback (method -1) unless the target disappeared;
  // a failure to send is dropped.
  ~TInvocateurCallbackInterlocuteur() override;

 private:
  TGUID FIdCible;
  int32_t FNumeroEchange;
  int32_t FAutorisations;
  bool FCibleDisparue = false;
  IPtr<TAbonneInterlocuteurPourCallback> FAbonne;
};
