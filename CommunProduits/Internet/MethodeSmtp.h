#pragma once

#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/ClientSmtp.h"
#include "CommunProduits/Internet/GestionnaireMethodeEnvoiEMail.h"
#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Internet/ResultatEnvoiCourriersHtml.h"
#include "CommunProduits/Internet/ThreadClientSmtp.h"
#include "CommunProduits/Objets/Modele/PileObjetsEmpilables.h"

class TCustomTraceur;

// Sending mail over SMTP from the console itself: the batch's records go to the SMTP client and
// its reports come back as the batch result.
class TMethodeSmtp : public TImplemente<TObjetInterfacable, IMethodeEnvoiEMail> {
 public:
  KZ_CLASSE(TMethodeSmtp, TObjetInterfacable)
  explicit TMethodeSmtp(const TypeParametresSmtp& AParametres)
      : TImplemente(true), FParametresSmtp(AParametres) {}

  // Exceptions of Envoyer propagate; ACallback is then not called.
  void EnvoyerCourriers(IPtr<IResultat>& AResultat, const TypeCourriersSmtp& ACourriers,
                        ICallbackEMail* ACallback, bool APrioritaire) override;
  TypeNomEtAdresseEMail GetExpediteur() override { return {}; }
  bool EstPrete() override { return true; }
  void DemanderInterruption(StringView) override {}
  void SetProgression(IProgression* AProgression) override;
  void SetTraceur(TCustomTraceur* ATraceur) override { FTraceur = ATraceur; }

 protected:
  // Runs the client with this callback until every record has been reported.
  virtual void Envoyer(const IPtr<ICallBackClientSmtp>& ACallBack) = 0;

  TypeParametresSmtp FParametresSmtp;
  IPtr<IProgression> FProgression;
  TCustomTraceur* FTraceur = nullptr;
};

// Turns the client's reports into the batch result; hands out every record at the first request.
class TCallBackClientSmtpEnvoiCourriersHtml final
    : public TImplemente<TObjetInterfacable, ICallBackClientSmtp> {
 public:
  KZ_CLASSE(TCallBackClientSmtpEnvoiCourriersHtml, TObjetInterfacable)
  TCallBackClientSmtpEnvoiCourriersHtml(TypeCourriersSmtp ACourriers,
                                        IPtr<TResultatEnvoiCourriersHtml> AResultat,
                                        IPtr<IProgression> AProgression, TCustomTraceur* ATraceur);

  void DemanderApprovisionement(TypeCourriersSmtp& ACourriers) override;
  void TraiterTrace(const String& ATrace) override;
  void TraiterErreur(const String& AErreur) override;
  void TraiterEchecCourrierEnvoye(const String& AErreur,
                                  const TypeCourrierSmtp& ACourrier) override;
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override;

 private:
  TypeCourriersSmtp FCourriers;
  IPtr<TResultatEnvoiCourriersHtml> FResultat;
  IPtr<IProgression> FProgression;
  TCustomTraceur* FTraceur;
};

// The client on a thread of its own while the calling thread waits in its IAttente, which keeps
// its message loop and idle services running. Each sending has its own thread.
class TMethodeSmtpAsync final : public TMethodeSmtp {
 public:
  KZ_CLASSE(TMethodeSmtpAsync, TMethodeSmtp)
  TMethodeSmtpAsync(const TypeParametresSmtp& AParametres, const IPtr<IAttente>& AAttente,
                    TTransportClientSmtp ATransport = {})
      : TMethodeSmtp(AParametres), FAttente(AAttente), FTransport(std::move(ATransport)) {}

  void DemanderInterruption(StringView ARaison) override;

 protected:
  void Envoyer(const IPtr<ICallBackClientSmtp>& ACallBack) override;

 private:
  const IPtr<IAttente> FAttente;
  const TTransportClientSmtp FTransport;
  TThreadClientSmtp* FThreadClientSmtp = nullptr;
};

// Ends the wait once the thread has finished, after replaying its notifications on the waiting
// thread; asks the thread to stop when the application does.
class TConditionAttenteThreadClientSmtp final
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionAttenteThreadClientSmtp, TObjetInterfacable)
  TConditionAttenteThreadClientSmtp(TThreadClientSmtp& AThreadClientSmtp,
                                    IPtr<ICallBackClientSmtp> ACallBack)
      : TImplemente(true), FThreadClientSmtp(AThreadClientSmtp), FCallBack(std::move(ACallBack)) {}
  ~TConditionAttenteThreadClientSmtp() override { FPile.Vider(true); }

  bool EstAtteinte(bool AArretDemande, bool) override;

 private:
  TThreadClientSmtp& FThreadClientSmtp;
  const IPtr<ICallBackClientSmtp> FCallBack;
  TPileObjetsEmpilables FPile;
  bool FTerminee = false;
  bool FInterruptionDemandee = false;
};

class TConstructeurMethodeSmtpAsync final : public TConstructeurMethodeEnvoiEMail {
 public:
  KZ_CLASSE(TConstructeurMethodeSmtpAsync, TConstructeurMethodeEnvoiEMail)
  explicit TConstructeurMethodeSmtpAsync(const IPtr<IAttente>& AAttente) : FAttente(AAttente) {}

  bool AccepteParametres(const TypeParametresSmtp&) override { return true; }
  IPtr<IMethodeEnvoiEMail> ConstruireMethode(const TypeParametresSmtp& AParametres) override;

 private:
  const IPtr<IAttente> FAttente;
};
