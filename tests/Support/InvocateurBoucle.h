#pragma once

// An invoker that carries a call, in process, to another proxy list's InvoquerService, with the
// annex data its caller-side manager writes; the serving side's exception comes back as its own
// class, as the interlocutors render it. It records what the proxy handed it.

#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

class TInvocateurBoucle : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurBoucle, TObjetInterfacable)

  TInvocateurBoucle(TListeProxiesServicesInvocables& ACible, uint32_t ATypeClient)
      : TImplemente(true), FCible(ACible), FTypeClient(ATypeClient) {}

  uint32_t TypeDeClient() override { return FTypeClient; }
  bool EstSansReponse() override { return false; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override { return Contexte; }

  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool AAsynchrone) override {
    ++Appels;
    Guid = AGuidService;
    Numero = ANumero;
    BlocParametres = ABlocParametres;
    Autorisations = AAutorisations;
    Asynchrone = AAsynchrone;
    TBytes annexes;
    if (GestionAppelant) {
      auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
      IBinaryFormatter& formateur = *ecrivain;
      GestionAppelant->EcrireDonneesAnnexes(formateur, AAutorisations);
      annexes = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
    }
    TBytes reponse;
    TBytes exception;
    try {
      reponse = FCible.InvoquerService(AGuidService, ANumero, std::move(ABlocParametres), annexes,
                                       GestionServeur.get(), Contexte,
                                       AAutorisations | AutorisationsAjoutees);
    } catch (const std::exception& e) {
      auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
      IBinaryFormatter& formateur = *ecrivain;
      EcrireExceptionPourTransport(formateur, e);
      exception = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
    }
    if (!exception.empty()) {
      auto lecteur = CreerPossede<TBinaryFormatter>(TEncodage::UTF8(),
                                                    std::make_unique<TFluxMemoire>(exception));
      IBinaryFormatter& formateur = *lecteur;
      TObjetPossede objet = formateur.LireObjet(TFSTout::Classe());
      CommeExceptionSerialisable(objet.get())->Relancer();
    }
    BlocReponse = reponse;
    // One way: the call is delivered, the caller reads nothing.
    if (AAsynchrone) return {};
    return reponse;
  }

  int Appels = 0;
  TGUID Guid;
  int32_t Numero = 0;
  TBytes BlocParametres;
  TBytes BlocReponse;
  int32_t Autorisations = 0;
  bool Asynchrone = false;
  int32_t AutorisationsAjoutees = 0;
  IPtr<IContexteSerialisation> Contexte;
  IPtr<IGestionDonneesAnnexes> GestionAppelant;
  IPtr<IGestionDonneesAnnexes> GestionServeur;

 private:
  TListeProxiesServicesInvocables& FCible;
  uint32_t FTypeClient;
};
