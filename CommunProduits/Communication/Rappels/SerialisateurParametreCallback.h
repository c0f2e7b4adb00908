#pragma once

// An interface parameter that the called side calls back travels as an exchange number. The
// calling side registers the callback object with its interlocutor's pending answers under that
// number (TAbonneReponseCallback); the called side gets a proxy whose invoker sends each call
// back to the caller, one way, under that number.
//
// Binary form of a value: the exchange number, 4 bytes little-endian, 0 for a null interface (1 or
// more otherwise); in place (the value coming back into the caller's own), nothing.
// Form in a service description: the interface serialiser's (the GUID of the parameter's declared
// interface), then the description of the interface whose calls travel, as a service
// description. One read back from a peer only describes: calls are marshalled with the local
// description of the service, whose callback parameters are serialisers made here.

#include <optional>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"

// Between a parameter's declared interface and the one whose calls travel.
class IConvertisseurInterfaceAsync : public IInterface {
 public:
  static constexpr TGUID IID{"{5208B61E-752C-482D-B076-9B4F477DE66B}"};
  using Parent = IInterface;

  // The parameter's declared interface.
  virtual TGUID GetGuidInterface() = 0;
  // The object that travels, from the declared one; EIntfCastError when it is not one.
  virtual IPtr<IInterface> VersAsync(const IPtr<IInterface>& AInterface) = 0;
  // The declared interface, from the proxy received; EIntfCastError when it is not one.
  virtual IPtr<IInterface> DepuisAsync(const IPtr<IInterface>& AInterface) = 0;

 protected:
  ~IConvertisseurInterfaceAsync() = default;
};

class TSerialisateurParametreCallback : public TSerialisateurParametreInterface {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreCallback, TSerialisateurParametreInterface)

  // Read back from a peer.
  explicit TSerialisateurParametreCallback(TCreationVirtuelle ACreation)
      : TSerialisateurParametreInterface(ACreation) {}
  // For values of AOperations; calls travel as ADescription says, the interface of AEntree.
  // AFabrique null: the factory of the interlocutor that executes the call.
  TSerialisateurParametreCallback(const TEntreeServiceInvocable& AEntree,
                                  IPtr<IInfoServiceInvocable> ADescription,
                                  IPtr<IFabriqueInvocateursInterlocuteurs> AFabrique,
                                  const TOperationsValeur& AOperations,
                                  const TOperationsInterface& AOperationsInterface)
      : TSerialisateurParametreCallback(AEntree, std::move(ADescription), std::move(AFabrique),
                                        nullptr, AOperations, AOperationsInterface) {}

  using TSerialisateurParametreInterface::Deserialiser;
  using TSerialisateurParametreInterface::Serialiser;

  const IPtr<IInfoServiceInvocable>& GetDescription() const { return FDescription; }
  const IPtr<IFabriqueInvocateursInterlocuteurs>& GetFabrique() const { return FFabrique; }
  const IPtr<IConvertisseurInterfaceAsync>& GetConvertisseur() const { return FConvertisseur; }

  // Writing (calling side) and reading (called side) a value, with the interlocutor that the
  // formatter's context holds under "Interlocuteur": "Élément introuvable" without one,
  // EIntfCastError when it is not an interlocutor. Writing registers the exchange for the peer
  // the context names (kNomCibleContexte), else for any source.
  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  uint64_t TailleMinimaleForme(bool AEnPlace) override { return AEnPlace ? 1 : 4; }
  String Difference(ISerialisateurParametre& AAutre) override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // "Classe", "Guid", then "InfoService".
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 protected:
  // The declared interface is AConvertisseur's when there is one, else ADescription's service.
  TSerialisateurParametreCallback(const TEntreeServiceInvocable& AEntree,
                                  IPtr<IInfoServiceInvocable> ADescription,
                                  IPtr<IFabriqueInvocateursInterlocuteurs> AFabrique,
                                  IPtr<IConvertisseurInterfaceAsync> AConvertisseur,
                                  const TOperationsValeur& AOperations,
                                  const TOperationsInterface& AOperationsInterface);

  // The converter of the class; none here.
  virtual IPtr<IConvertisseurInterfaceAsync> CreerConvertisseur() { return nullptr; }

 private:
  // A proxy of the travelling interface, on the caller's or the called side.
  IPtr<IProxyServiceInvocable> NouveauProxy();

  IPtr<IInfoServiceInvocable> FDescription;
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabrique;
  IPtr<IConvertisseurInterfaceAsync> FConvertisseur;
  std::optional<TEntreeServiceInvocable> FEntree;              // none when read back
  const TOperationsInterface* FOperationsInterface = nullptr;  // none when read back
};

// The serialiser of IPtr<I> parameters called back through I's calls, described with
// AAutorisationsSpeciales (the flags the calls back carry and are checked against).
template <class I>
IPtr<ISerialisateurParametre> CreerSerialisateurParametreCallback(
    IPtr<IFabriqueInvocateursInterlocuteurs> AFabrique, int32_t AAutorisationsSpeciales) {
  return CreerReference<ISerialisateurParametre, TSerialisateurParametreCallback>(
      EntreeServiceInvocable<I>(),
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<I>::Declaration(), AAutorisationsSpeciales),
      std::move(AFabrique), KOperationsValeur<IPtr<I>>, KOperationsInterface<I>);
}

// A parameter declared (Passage, IPtr<I>, Nom, A): called back through I's calls, described with
// A, unless a provider proposes its own serialiser.
template <Interface I, int32_t A>
struct TChoixRappelAutorise<IPtr<I>, A> {
  static IPtr<ISerialisateurParametre> Choisir(IFournisseurSerialisateurs* AFournisseur) {
    if (AFournisseur)
      if (IPtr<ISerialisateurParametre> propose =
              AFournisseur->SerialisateurPour(TypeParametreDe<IPtr<I>>()))
        return propose;
    return CreerSerialisateurParametreCallback<I>(nullptr, A);
  }
};
