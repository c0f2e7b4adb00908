#pragma once

// Interlocutors linked in process for tests: a waiting exchange, an invoker that calls through
// the caller's interlocutor, a recording channel hop, and a fixture with two interlocutors A and B,
// B serving the test service.

#include <functional>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "tests/CommunProduits/Communication/Services/ServicesEssai.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"

namespace InterlocuteursEssai {

using namespace ServicesEssai;

inline const String kCanalFerme = u"Le canal de communication a été fermé.";

// The subscriber of one exchange, as an invoker registers it.
class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneReponseServiceInvocable> {
 public:
  KZ_CLASSE(TAbonneEssai, TObjetInterfacable)
  TAbonneEssai() : TImplemente(true) {}

  void SurReponse(int32_t ANumeroMethode, const IPtr<IContexteSerialisation>&, TBytes AOctets,
                  int32_t) override {
    if (ANumeroMethode == -1) {
      Repondu = true;
      Reponse = std::move(AOctets);
    } else {
      Rappels.push_back(ANumeroMethode);
    }
  }
  void SurException(std::unique_ptr<Exception> AException) override {
    Erreur = std::move(AException);
  }
  void Terminer(bool AAbandon, const String& AMessage) override {
    Termine = true;
    Abandon = AAbandon;
    Message = AMessage;
  }

  bool Repondu = false;
  TBytes Reponse;
  std::vector<int32_t> Rappels;
  std::unique_ptr<Exception> Erreur;
  bool Termine = false;
  bool Abandon = false;
  String Message;
};

// Carries a call from the caller's interlocutor to another one and waits for its answer, which
// comes back synchronously, or, with AAttendre, once AAttendre has run the channels until the
// condition it is given holds (or given up).
class TInvocateurEssai : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurEssai, TObjetInterfacable)
  using TypeAttente = std::function<void(const std::function<bool()>&)>;
  // AAvantAppel, when set, runs before each call is sent, as a wait would let it.
  TInvocateurEssai(IPtr<TInterlocuteur> AAppelant, const TGUID& ACible,
                   std::function<void()> AAvantAppel = nullptr, TypeAttente AAttendre = nullptr)
      : TImplemente(true),
        FAppelant(std::move(AAppelant)),
        FCible(ACible),
        FAvantAppel(std::move(AAvantAppel)),
        FAttendre(std::move(AAttendre)) {}

  uint32_t TypeDeClient() override { return kTypeClientTous; }
  bool EstSansReponse() override { return false; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override {
    return FAppelant->GetContexteSerialisation();
  }
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool) override {
    if (FAvantAppel) FAvantAppel();
    auto abonne = CreerReference<TAbonneEssai>();
    const int32_t numero = FAppelant->GetGestionnaireReponses()->Ajouter(
        IPtr<IAbonneReponseServiceInvocable>(abonne.get()), FCible);
    FAppelant->TraiterRequete(FAppelant->GetIdentifiant(), FCible, numero, AAutorisations,
                              AGuidService, ANumero, ABlocParametres,
                              FAppelant->ConstruireDonneesAnnexes(AAutorisations));
    if (FAttendre) FAttendre([&] { return abonne->Repondu || abonne->Erreur || abonne->Termine; });
    if (abonne->Erreur) abonne->Erreur->Relancer();
    if (!abonne->Repondu && FAttendre)
      throw Exception(abonne->Termine ? abonne->Message : u"aucune réponse");
    EXPECT_TRUE(abonne->Repondu) << "the call came back without its answer";
    return abonne->Reponse;
  }

 private:
  IPtr<TInterlocuteur> FAppelant;
  TGUID FCible;
  std::function<void()> FAvantAppel;
  TypeAttente FAttendre;
};

// A channel's hop: records what it is given and hands it to the interlocutor on the other side.
class TIntermediaireEssai
    : public TImplemente<TObjetInterfacable, IIntermediaire, IIntermediaireCommunication> {
 public:
  KZ_CLASSE(TIntermediaireEssai, TObjetInterfacable)
  TIntermediaireEssai() : TImplemente(true) {}

  using TMessage = TBoutCanalMemoire::TMessage;

  IPtr<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void TraiterMessage(const IPtr<IIntermediaire>&, const TGUID& AIdSource, const TGUID& AIdCible,
                      int32_t ANumeroEchange, int32_t AAutorisations,
                      std::span<const uint8_t> AOctets) override {
    if (!Erreur.empty()) throw Exception(Erreur);
    Messages.push_back({AIdSource, AIdCible, ANumeroEchange, AAutorisations,
                        TBytes(AOctets.begin(), AOctets.end())});
    if (Autre)
      Autre->TraiterMessage(Arrivee ? Arrivee : ReferenceVers<IIntermediaire>(this), AIdSource,
                            AIdCible, ANumeroEchange, AAutorisations, AOctets);
  }

  void SetCle(const TBytes& ACle) override { Cle = ACle; }
  void Deconnecter() override { ++Deconnexions; }

  std::vector<TMessage> Messages;
  IPtr<IInterlocuteur> Autre;
  // The other side's end of the channel, through which Autre receives; this one by default.
  IPtr<IIntermediaire> Arrivee;
  // Raised by every message, when set: a channel that has failed.
  String Erreur;
  TBytes Cle;
  int Deconnexions = 0;
};

inline IPtr<TInterlocuteur> NouvelInterlocuteur(int32_t ARoles = 3,
                                                const IPtr<IRefJsonObject>& AInfo = nullptr,
                                                bool AEstImage = false) {
  return CreerReference<TInterlocuteur>(
      TypeOptionsInterlocuteur{.Roles = ARoles, .InfoProtection = AInfo, .EstImage = AEstImage});
}

inline void Relier(const IPtr<TInterlocuteur>& AInterlocuteur, const IPtr<TInterlocuteur>& AAutre,
                   IPtr<IIntermediaire> AEtape) {
  AInterlocuteur->GetTableRoutage().Inserer(
      AAutre->GetIdentifiant(),
      {IPtr<IInterlocuteur>(AAutre.get()), TGUID(), std::move(AEtape), {}, false});
}

class Interlocuteurs : public TTestServices {
 protected:
  void SetUp() override {
    TTestServices::SetUp();
    Service = CreerServiceInvocable<TServiceEssai>(B->GetListeProxies());
  }
  void LibererTout() override {
    Appel = nullptr;
    Locale.Vider();
    Service = nullptr;
    A->Fermer();
    B->Fermer();
  }

  // A and B call each other directly, each the other's hop.
  void RelierDirectement() {
    Relier(A, B, IPtr<IIntermediaire>(static_cast<IIntermediaire*>(B.get())));
    Relier(B, A, IPtr<IIntermediaire>(static_cast<IIntermediaire*>(A.get())));
  }
  // A proxy of B's test service on A's side, over the interlocutors.
  IPtr<IServiceEssai> AppelVersB() {
    IPtr<IInfoServiceInvocable> info = DescriptionEssai();
    info->ChercherMethode(u"Lever")->SetAutorisationsSpeciales(256);
    IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(info, kTypeClientTous, false);
    proxy->SetInvocateur(
        CreerReference<IInvocateurService, TInvocateurEssai>(A, B->GetIdentifiant()));
    Locale.AjouterProxy(proxy);
    return Supports<IServiceEssai>(proxy);
  }
  IPtr<TAbonneEssai> Attendre(const IPtr<TInterlocuteur>& AInterlocuteur, const TGUID& ASource,
                              int32_t& ANumero) {
    auto abonne = CreerReference<TAbonneEssai>();
    ANumero = AInterlocuteur->GetGestionnaireReponses()->Ajouter(
        IPtr<IAbonneReponseServiceInvocable>(abonne.get()), ASource);
    return abonne;
  }

  IPtr<TInterlocuteur> A = NouvelInterlocuteur();
  IPtr<TInterlocuteur> B = NouvelInterlocuteur();
  IPtr<TServiceEssai> Service;
  TListeProxiesServicesInvocables Locale;
  IPtr<IServiceEssai> Appel;
};

}  // namespace InterlocuteursEssai
