#include "CommunProduits/Communication/Services/GestionnaireReponses.h"

#include <limits>

#include "CommunProduits/Base/Format.h"

int32_t TGestionnaireReponsesServicesInvocables::Ajouter(
    IPtr<IAbonneReponseServiceInvocable> AAbonne, const TGUID& ASource) {
  if (FDernierNumero == std::numeric_limits<int32_t>::max()) FDernierNumero = 0;
  const int32_t numero = ++FDernierNumero;
  if (!FEnAttente.try_emplace(numero, TEchange{std::move(AAbonne), ASource}).second)
    throw EListError(u"Doublons non autorisés");
  FMarques.push_back(numero);
  return numero;
}

void TGestionnaireReponsesServicesInvocables::AnnulerMarques(const String& AMessage) {
  const std::vector<int32_t> marques = std::exchange(FMarques, {});
  for (int32_t numero : marques) Annuler(numero, true, AMessage);
}

IPtr<IAbonneReponseServiceInvocable> TGestionnaireReponsesServicesInvocables::AbonneDe(
    int32_t ANumero, const TGUID& ASource) {
  auto it = FEnAttente.find(ANumero);
  if (it == FEnAttente.end()) return nullptr;
  if (it->second.Source != TGUID{} && it->second.Source != ASource) {
    if (FTrace)
      FTrace(Format(u"Échange %d : livraison de %s ignorée, %s attendu",
                    {ANumero, ASource.Texte(), it->second.Source.Texte()}));
    return nullptr;
  }
  return it->second.Abonne;
}

IPtr<IAbonneReponseServiceInvocable> TGestionnaireReponsesServicesInvocables::Retirer(
    int32_t ANumero) {
  auto it = FEnAttente.find(ANumero);
  if (it == FEnAttente.end()) return nullptr;
  IPtr<IAbonneReponseServiceInvocable> abonne = std::move(it->second.Abonne);
  FEnAttente.erase(it);
  return abonne;
}

void TGestionnaireReponsesServicesInvocables::SurReponse(
    int32_t ANumeroEchange, const TGUID& ASource, int32_t ANumeroMethode,
    const IPtr<IContexteSerialisation>& AContexte, TBytes AOctets, int32_t AAutorisations) {
  const IPtr<IAbonneReponseServiceInvocable> abonne = AbonneDe(ANumeroEchange, ASource);
  if (!abonne) return;
  if (ANumeroMethode != -1) {
    abonne->SurReponse(ANumeroMethode, AContexte, std::move(AOctets), AAutorisations);
    return;
  }
  Retirer(ANumeroEchange);
  abonne->SurReponse(-1, AContexte, std::move(AOctets), AAutorisations);
  abonne->Terminer(false, String());
}

void TGestionnaireReponsesServicesInvocables::SurException(int32_t ANumeroEchange,
                                                           const TGUID& ASource,
                                                           std::unique_ptr<Exception> AException) {
  const IPtr<IAbonneReponseServiceInvocable> abonne = AbonneDe(ANumeroEchange, ASource);
  if (!abonne) return;
  Retirer(ANumeroEchange);
  abonne->SurException(std::move(AException));
  abonne->Terminer(false, String());
}

void TGestionnaireReponsesServicesInvocables::Annuler(int32_t ANumeroEchange, bool AAbandon,
                                                      const String& AMessage) {
  if (ANumeroEchange != 0) {
    if (const IPtr<IAbonneReponseServiceInvocable> abonne = Retirer(ANumeroEchange))
      abonne->Terminer(AAbandon, AMessage);
    return;
  }
  // Subscribers told may start or end exchanges: the pending ones are taken out first, and
  // those registered meanwhile stay pending.
  std::map<int32_t, TEchange> echanges = std::exchange(FEnAttente, {});
  for (auto& [numero, echange] : echanges) echange.Abonne->Terminer(AAbandon, AMessage);
}

void TGestionnaireReponsesServicesInvocables::AnnulerDepuis(int32_t ANumeroEchange,
                                                            const TGUID& ASource, bool AAbandon,
                                                            const String& AMessage) {
  if (ANumeroEchange != 0 && AbonneDe(ANumeroEchange, ASource))
    Annuler(ANumeroEchange, AAbandon, AMessage);
}
