/*
 * Marshals a callback interface as a 32-bit exchange number and rebuilds a callable object from it
 * on the other side. Writing wraps the object in a proxy, registers that proxy among the
 * interlocutor's pending answers and sends the number obtained; reading gives a new proxy an
 * invoker bound to that number and to the peer whose request is being executed. An optional
 * converter stands between the declared interface and the one whose calls travel. A serialiser
 * built locally can do both, whereas one read from a peer has no entry or interface operations and
 * serves for description and comparison.
 */
#include "CommunProduits/Communication/Rappels/SerialisateurParametreCallback.h"

#include <cassert>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurCallbackInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Rappels/AbonneReponseCallback.h"
#include "CommunProduits/Communication/Rappels/InterfacesCallbackStatut.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Serialisation/ContexteSerialisation.h"

namespace {

// The client kind of the proxies of callbacks.
constexpr uint32_t kTypeClientCallback = 0x80000000;

struct TContexteCallback {
  IPtr<IContexteSerialisation> Contexte;
  IPtr<IInterlocuteur> Interlocuteur;
};

// The context comes back with the interlocutor because Serialiser also needs it, to work out the
// target peer; Deserialiser keeps only the interlocutor.
TContexteCallback ContexteCallback(IFormatter& AFormateur) {
  IPtr<IContexteSerialisation> contexte = AFormateur.GetContexte();
  if (!contexte) throw Exception(u"Élément introuvable");
  // The context raises "Élément introuvable" itself for a name it does not hold.
  IPtr<IInterlocuteur> interlocuteur = As<IInterlocuteur>(contexte->GetInterface(u"Interlocuteur"));
  return {std::move(contexte), std::move(interlocuteur)};
}

// A counted pointer to AObjet's interface AIid, for the value's Adopter; null when none.
void* InterfaceDe(const IPtr<IInterface>& AObjet, const TGUID& AIid) {
  // QueryInterface adds a reference on success, and that reference is handed over with the raw
  // pointer. Whoever receives it must adopt it without counting again, or the object leaks.
  void* interface = nullptr;
  if (AObjet && AObjet->QueryInterface(AIid, &interface) != S_OK) interface = nullptr;
  return interface;
}

}  // namespace

// The base class is initialised before the members, so the GUID is read from AConvertisseur or
// ADescription before either is moved from. Without a converter the declared interface and the
// travelling one are the same.
TSerialisateurParametreCallback::TSerialisateurParametreCallback(
    const TEntreeServiceInvocable& AEntree, IPtr<IInfoServiceInvocable> ADescription,
    IPtr<IFabriqueInvocateursInterlocuteurs> AFabrique,
    IPtr<IConvertisseurInterfaceAsync> AConvertisseur, const TOperationsValeur& AOperations,
    const TOperationsInterface& AOperationsInterface)
    : TSerialisateurParametreInterface(
          AConvertisseur ? AConvertisseur->GetGuidInterface() : ADescription->GetGuidService(),
          AOperations, AOperationsInterface),
      FDescription(std::move(ADescription)),
      FFabrique(std::move(AFabrique)),
      FConvertisseur(std::move(AConvertisseur)),
      FEntree(AEntree),
      FOperationsInterface(&AOperationsInterface) {
  assert(FEntree->Guid() == FDescription->GetGuidService());
}

IPtr<IProxyServiceInvocable> TSerialisateurParametreCallback::NouveauProxy() {
  assert(FEntree && "a serialiser read from a peer only describes");
  return CreerReference<IProxyServiceInvocable, TProxyGeneriqueServiceInvocable>(
      *FEntree, FDescription, kTypeClientCallback, true, nullptr);
}

void TSerialisateurParametreCallback::Serialiser(TConteneurParametre& AConteneur,
                                                 IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat,
                                                 bool AEnPlace) {
  (void)AFormat;
  if (AEnPlace) return;
  assert(FOperationsInterface && "a serialiser read from a peer only describes");
  const IPtr<IInterface> valeur(FOperationsInterface->Lire(AConteneur.AdresseValeur()));
  int32_t numero = 0;
  // A null interface skips the registration and needs no interlocutor, so it can be written
  // without any context.
  if (valeur) {
    const TContexteCallback contexte = ContexteCallback(AFormateur);
    const IPtr<IProxyServiceInvocable> proxy = NouveauProxy();
    // On this side the proxy drives the real object, which is converted first when the declared
    // interface is not the one that travels.
    proxy->SetImplementation(FConvertisseur ? FConvertisseur->VersAsync(valeur) : valeur);
    numero = contexte.Interlocuteur->GetGestionnaireReponses()->Ajouter(
        CreerReference<IAbonneReponseServiceInvocable, TAbonneReponseCallback>(proxy),
        IdCibleContexte(*contexte.Contexte));
  }
  AFormateur.EcrireEntier32(numero);
}

void TSerialisateurParametreCallback::Deserialiser(TConteneurParametre& AConteneur,
                                                   IFormatter& AFormateur,
                                                   TypeClasseFormatSerialisation AFormat,
                                                   bool AEnPlace) {
  (void)AFormat;
  if (AEnPlace) return;
  assert(FOperationsInterface && "a serialiser read from a peer only describes");
  const int32_t numero = AFormateur.LireEntier32();
  IPtr<IInterface> valeur;
  if (numero != 0) {
    const IPtr<IInterlocuteur> interlocuteur = ContexteCallback(AFormateur).Interlocuteur;
    const IPtr<IProxyServiceInvocable> proxy = NouveauProxy();
    // The calls back go to the peer whose request is being executed, so the value has to be read
    // while that request is current.
    const TGUID source = interlocuteur->GetIdSourceRequeteEnCours();
    const int32_t autorisations = FDescription->GetAutorisationsSpeciales() | kMessageRappel;
    // The factory given at construction wins, then the interlocutor's; with neither, the plain
    // callback invoker is created directly.
    IPtr<IFabriqueInvocateursInterlocuteurs> fabrique =
        FFabrique ? FFabrique : interlocuteur->GetFabriqueInvocateurs();
    // An interlocutor without a connector (one linked in process) still calls back.
    proxy->SetInvocateur(
        fabrique ? fabrique->Instancier(interlocuteur, source, numero, autorisations)
                 : CreerReference<IInvocateurService, TInvocateurCallbackInterlocuteur>(
                       interlocuteur, kTypeClientCallback, source, numero, autorisations));
    // The proxy is first asked for the travelling service, then the converter, if there is one,
    // turns that into the declared interface.
    const IPtr<IInterface> service = IPtr<IInterface>::Adopter(
        static_cast<IInterface*>(InterfaceDe(proxy, FDescription->GetGuidService())));
    valeur = FConvertisseur ? FConvertisseur->DepuisAsync(service) : service;
  }
  // This runs for number 0 too: the value then receives null.
  FOperationsInterface->Adopter(AConteneur.AdresseValeur(),
                                InterfaceDe(valeur, GetGuidInterface()));
}

// Returns the first difference found, or an empty string when there is none. The base comparison
// comes first, and the cast below is reached only when it finds nothing.
String TSerialisateurParametreCallback::Difference(ISerialisateurParametre& AAutre) {
  String difference = TSerialisateurParametreInterface::Difference(AAutre);
  if (!difference.empty()) return difference;
  const IPtr<IInfoServiceInvocable>& autre =
      static_cast<TSerialisateurParametreCallback&>(AAutre).FDescription;
  if (!autre) return u"InfoService absent";
  if (autre->GetGuidService() != FDescription->GetGuidService())
    return u"InfoService " + autre->GetGuidService().Texte() + u" au lieu de " +
           FDescription->GetGuidService().Texte();
  if (autre->GetAutorisationsSpeciales() != FDescription->GetAutorisationsSpeciales())
    return Format(u"AutorisationsSpeciales %d au lieu de %d",
                  {autre->GetAutorisationsSpeciales(), FDescription->GetAutorisationsSpeciales()});
  return String();
}

void TSerialisateurParametreCallback::Serialiser(IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat) {
  // Deserialiser reads in this same order: base part, then description.
  TSerialisateurParametreInterface::Serialiser(AFormateur, AFormat);
  AFormat->Serialiser(FDescription.get(), AFormateur);
}

void TSerialisateurParametreCallback::Deserialiser(IFormatter& AFormateur,
                                                   TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreInterface::Deserialiser(AFormateur, AFormat);
  const auto description = CreerReference<IInfoServiceInvocable, TInfoServiceInvocable>(0);
  AFormat->Deserialiser(description.get(), AFormateur);
  // Assigned after the read, so that an exception while reading leaves the former description in
  // place.
  FDescription = description;
  // Never called through: no factory is taken from the reading context.
  FConvertisseur = CreerConvertisseur();
}

void TSerialisateurParametreCallback::SerialiserPourTrace(IFormatter& AFormateur,
                                                          TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreInterface::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementTrace(AFormateur, u"InfoService", [&] {
    if (FDescription) AFormat->Serialiser(FDescription.get(), AFormateur);
  });
}

template <>
IPtr<ISerialisateurParametre> ChoisirSerialisateur<IPtr<ICallbackStatutOperation>>(
    IFournisseurSerialisateurs* AFournisseur) {
  // A provider's proposal wins; a null provider or a null proposal falls through to the default,
  // with no special flags and the executing interlocutor's own factory.
  if (AFournisseur)
    if (IPtr<ISerialisateurParametre> propose =
            AFournisseur->SerialisateurPour(TypeParametreDe<IPtr<ICallbackStatutOperation>>()))
      return propose;
  return CreerSerialisateurParametreCallback<ICallbackStatutOperation>(nullptr, 0);
}
