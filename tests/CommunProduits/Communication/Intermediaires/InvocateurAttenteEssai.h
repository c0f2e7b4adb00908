#pragma once

#include <functional>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"

namespace IntermediairesEssai {

// Calls through the caller's interlocutor, then lets AAttendre run the channels until the answer
// is there (or it gives up).
class TInvocateurAttente : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurAttente, TObjetInterfacable)
  TInvocateurAttente(IPtr<TInterlocuteur> AAppelant, const TGUID& ACible,
                     std::function<void(const std::function<bool()>&)> AAttendre)
      : TImplemente(true),
        FAppelant(std::move(AAppelant)),
        FCible(ACible),
        FAttendre(std::move(AAttendre)) {}

  uint32_t TypeDeClient() override { return kTypeClientTous; }
  bool EstSansReponse() override { return false; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override {
    return FAppelant->GetContexteSerialisation();
  }
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool) override {
    IPtr<InterlocuteursEssai::TAbonneEssai> abonne(Creer<InterlocuteursEssai::TAbonneEssai>());
    const int32_t numero = FAppelant->GetGestionnaireReponses()->Ajouter(
        IPtr<IAbonneReponseServiceInvocable>(abonne.get()), FCible);
    FAppelant->TraiterRequete(FAppelant->GetIdentifiant(), FCible, numero, AAutorisations,
                              AGuidService, ANumero, ABlocParametres,
                              FAppelant->ConstruireDonneesAnnexes(AAutorisations));
    FAttendre([&] { return abonne->Repondu || abonne->Erreur || abonne->Termine; });
    if (abonne->Repondu) return abonne->Reponse;
    if (abonne->Erreur) abonne->Erreur->Relancer();
    throw Exception(abonne->Termine ? abonne->Message : u"aucune réponse");
  }

 private:
  IPtr<TInterlocuteur> FAppelant;
  TGUID FCible;
  std::function<void(const std::function<bool()>&)> FAttendre;
};

// A proxy of the test service in ALocale, calling ACible through AAppelant's interlocutor with
// AAttendre; ASpeciales: the caller's special flags of each method.
inline IPtr<ServicesEssai::IServiceEssai> ProxyEssai(
    TListeProxiesServicesInvocables& ALocale, IPtr<TInterlocuteur> AAppelant, const TGUID& ACible,
    std::function<void(const std::function<bool()>&)> AAttendre,
    std::initializer_list<std::pair<const char16_t*, int32_t>> ASpeciales = {{u"Lever", 256}},
    int32_t AAutorisations = 0) {
  IPtr<IInfoServiceInvocable> info = ServicesEssai::DescriptionEssai(AAutorisations);
  for (const auto& [methode, speciales] : ASpeciales)
    info->ChercherMethode(methode)->SetAutorisationsSpeciales(speciales);
  IPtr<IProxyServiceInvocable> proxy =
      TProxyGeneriqueServiceInvocable::CreerPour<ServicesEssai::IServiceEssai>(
          info, kTypeClientTous, false);
  proxy->SetInvocateur(IPtr<IInvocateurService>(
      Creer<TInvocateurAttente>(std::move(AAppelant), ACible, std::move(AAttendre))));
  ALocale.AjouterProxy(proxy);
  return Supports<ServicesEssai::IServiceEssai>(proxy);
}

}  // namespace IntermediairesEssai
