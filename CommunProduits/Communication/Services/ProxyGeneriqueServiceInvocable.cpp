#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

#include "CommunProduits/Serialisation/Descriptions/CorrespondanceDescriptions.h"
#include "CommunProduits/Serialisation/Descriptions/Marshalling.h"

namespace {

class TConcentrateurServiceInvocable final : public TConcentrateurDInterface {
 public:
  explicit TConcentrateurServiceInvocable(TProxyGeneriqueServiceInvocable& AProxy)
      : TConcentrateurDInterface(*AProxy.CommeInterface()), FProxy(AProxy) {}

  void TraiterAppel(int32_t ANumero, void* const* AArguments) override {
    // The caller's reference may be its last: the proxy lives until the call returns.
    const IPtr<IInterface> garde(&Conteneur());
    FProxy.AppelerMethode(ANumero, AArguments);
  }

 private:
  TProxyGeneriqueServiceInvocable& FProxy;
};

// The methods' flags of ARecue, which concords with ALocale (it has at least its methods).
void ReprendreAutorisations(IInfoServiceInvocable& ALocale, IInfoServiceInvocable& ARecue) {
  for (int32_t i = 3; i < ALocale.NombreMethodes(); ++i)
    ALocale.GetMethode(i)->SetAutorisationsSpeciales(
        ARecue.GetMethode(i)->AutorisationsSpeciales());
}

}  // namespace

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(TCreationVirtuelle ACreation)
    : TImplemente(ACreation),
      FFormat(TFSTout::Classe()),
      FConcentrateur(std::make_unique<TConcentrateurServiceInvocable>(*this)) {}

TProxyGeneriqueServiceInvocable::TProxyGeneriqueServiceInvocable(
    const TEntreeServiceInvocable& AEntree, IPtr<IInfoServiceInvocable> AInfo, uint32_t ATypeClient,
    bool AAsynchrone, TypeClasseFormatSerialisation AFormat)
    : TImplemente(AInfo->GetGuidService(), ATypeClient, AAsynchrone),
      FFormat(AFormat ? AFormat : TFSTout::Classe()),
      FConcentrateur(std::make_unique<TConcentrateurServiceInvocable>(*this)) {
  SetInfoService(AEntree, std::move(AInfo));
}

TProxyGeneriqueServiceInvocable::~TProxyGeneriqueServiceInvocable() = default;

void TProxyGeneriqueServiceInvocable::SetInfoService(const TEntreeServiceInvocable& AEntree,
                                                     IPtr<IInfoServiceInvocable> AInfo) {
  FEntree = AEntree;
  FInfoService = AInfo;
  FConcentrateur->GenererInterface(AEntree, std::move(AInfo));
}

bool TProxyGeneriqueServiceInvocable::TrouverInterface(const TGUID& AIid, void** AObjet) {
  if (TImplemente::TrouverInterface(AIid, AObjet)) return true;
  return AIid == FGuidService && FConcentrateur->ChercherInterfaceGeneree(AIid, AObjet);
}

bool TProxyGeneriqueServiceInvocable::ServiceSansSortie() {
  return FInfoService && FInfoService->SansParametreSortant(true);
}

void TProxyGeneriqueServiceInvocable::AppelerMethode(int32_t ANumero, void* const* AArguments) {
  const IPtr<IInvocateurService> invocateur = FInvocateur;
  if (!invocateur) LeverProxyNonRecense(FGuidService);
  MarshallerAppel(*FInfoService, ANumero, AArguments, invocateur->GetContexteSerialisation(),
                  FFormat, [&](TBytes ABloc, int32_t AAutorisations) {
                    return Invoquer(ANumero, std::move(ABloc), AAutorisations);
                  });
}

TBytes TProxyGeneriqueServiceInvocable::ExecuterAppel(int32_t ANumero,
                                                      const IPtr<IContexteSerialisation>& AContexte,
                                                      TBytes ABlocParametres,
                                                      int32_t AAutorisations,
                                                      IJournalInvocationsServices* AJournal) {
  if (!FEntree) LeverProxyNonRecense(FGuidService);
  TCibleAppel cible;
  if (FGuidService == TGUID{})
    cible = {FEntree->Executer, FImplementation};
  else
    cible = CibleAppel(*FEntree, FImplementation.get());
  if (!cible.Interface) LeverProxyNonRecense(FGuidService);
  // The method number comes from the peer: checked before anything is told or read.
  TInfoMethodeServiceInvocable& methode = MethodeAppelee(*FInfoService, ANumero);
  if (AJournal) AJournal->SurInvocation(FInfoService->GetNomService(), methode.Nom());
  return ::ExecuterAppel(*FInfoService, cible, ANumero, std::move(ABlocParametres), AAutorisations,
                         AContexte, FFormat);
}

void TProxyGeneriqueServiceInvocable::Serialiser(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat) {
  TProxyServiceInvocable::Serialiser(AFormateur, AFormat);
  const IPtr<IInfoServiceInvocable>& info = FInfoRecue ? FInfoRecue : FInfoService;
  AFormat->Serialiser(info.get(), AFormateur);
}

void TProxyGeneriqueServiceInvocable::Deserialiser(IFormatter& AFormateur,
                                                   TypeClasseFormatSerialisation AFormat) {
  assert(!FEntree && "a proxy is read back only once, empty");
  TProxyServiceInvocable::Deserialiser(AFormateur, AFormat);
  const auto recue = CreerReference<IInfoServiceInvocable, TInfoServiceInvocable>(0);
  AFormat->Deserialiser(recue.get(), AFormateur);
  FInfoRecue = recue;
  FInfoService = recue;
  FFormat = AFormat;
  const std::optional<TEntreeServiceInvocable> entree =
      TRegistreServicesInvocables::Chercher(FGuidService);
  if (!entree) {
    FEtat = eprOpaque;
    return;
  }
  auto locale = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      *entree->Declaration, recue->GetAutorisationsSpeciales());
  FDifference = recue->GetGuidService() == FGuidService
                    ? DifferenceMarshalling(*recue, *locale)
                    : String(u"GuidService ") + recue->GetGuidService().Texte();
  if (!FDifference.empty()) {
    FEtat = eprRefuse;
    return;
  }
  FEtat = eprConcorde;
  ReprendreAutorisations(*locale, *recue);
  SetInfoService(*entree, std::move(locale));
}
