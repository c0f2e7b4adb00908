/*
 * Turns one call on a generated interface into one queued call for each registered subscriber. A
 * call on the multicast object arrives in TConcentrateur::TraiterAppel and goes to
 * InvoquerMethode, which queues a TInvocation per subscriber; the drain then replays each one
 * through the same concentrator's AppelerMethode. Subscribers are kept as the pointer they answer
 * for FGuid, so adding and removing compare the same interface of an object.
 */
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"

#include <algorithm>

class TObjInvocateurMultipleInterface::TConcentrateur : public TConcentrateurDInterface {
 public:
  explicit TConcentrateur(TObjInvocateurMultipleInterface& AInvocateur)
      : TConcentrateurDInterface(*AInvocateur.CommeInterface()), FInvocateur(AInvocateur) {}

  void TraiterAppel(int32_t ANumero, void* const* AArguments) override {
    // Counted for the call: a subscriber may release the last outside reference.
    const IPtr<IInterface> invocateur(FInvocateur.CommeInterface());
    FInvocateur.InvoquerMethode(ANumero, AArguments);
  }

 private:
  // A plain reference, because the invoker owns this object: a counted one would form a cycle and
  // neither would be freed.
  TObjInvocateurMultipleInterface& FInvocateur;
};

class TObjInvocateurMultipleInterface::TInvocation : public TInvocationMultiple {
 public:
  // Asking for the concentrator here generates it if need be, so InvoquerMethode also works when
  // nobody has requested the multicast object yet.
  TInvocation(std::exception_ptr* AException, TObjInvocateurMultipleInterface& AInvocateur,
              IPtr<IInterface> AAbonne, int32_t ANumero, void* const* AArguments)
      : TInvocationMultiple(AException),
        FInvocateur(AInvocateur.CommeInterface()),
        FConcentrateur(AInvocateur.Concentrateur()),
        FAbonne(std::move(AAbonne)),
        FNumero(ANumero),
        FArguments(AArguments) {}

 protected:
  void Executer() override { FConcentrateur.AppelerMethode(FAbonne.get(), FNumero, FArguments); }

 private:
  IPtr<IInterface> FInvocateur;  // keeps FConcentrateur alive
  TConcentrateurDInterface& FConcentrateur;
  // A reference of its own: a subscriber removed from the list while its invocation is pending
  // stays alive and is still called.
  IPtr<IInterface> FAbonne;
  int32_t FNumero;
  void* const* FArguments;  // the multicast call's, which drains before it returns
};

TObjInvocateurMultipleInterface::TObjInvocateurMultipleInterface(
    const TEntreeServiceInvocable& AEntree, IPtr<IInfoServiceInvocable> AInfo,
    TypeGestionExceptionInvocationMultiple AGestion, TPileInvocationsMultiples* APile)
    : TImplemente(true),
      TBaseInvocateurMultiple(AGestion, APile),
      FEntree(AEntree),
      FGuid(AEntree.Guid()),
      FInfo(std::move(AInfo)) {}

// Defined here, where TConcentrateur is complete, as the unique_ptr that deletes it requires.
TObjInvocateurMultipleInterface::~TObjInvocateurMultipleInterface() = default;

IPtr<IInfoServiceInvocable> TObjInvocateurMultipleInterface::GetInfoServiceInvocable() {
  if (!FInfo)
    FInfo =
        CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(*FEntree.Declaration, 0);
  return FInfo;
}

TObjInvocateurMultipleInterface::TConcentrateur& TObjInvocateurMultipleInterface::Concentrateur() {
  if (!FConcentrateur) {
    // Kept in FConcentrateur only once generated: if the generation raises, the member stays null
    // and the next request starts again.
    auto concentrateur = std::make_unique<TConcentrateur>(*this);
    concentrateur->GenererInterface(FEntree, GetInfoServiceInvocable());
    FConcentrateur = std::move(concentrateur);
  }
  return *FConcentrateur;
}

IPtr<IInterface> TObjInvocateurMultipleInterface::GetInvocateur() {
  void* objet = nullptr;
  Concentrateur().ChercherInterfaceGeneree(FGuid, &objet);
  return IPtr<IInterface>::Adopter(static_cast<IInterface*>(objet));
}

bool TObjInvocateurMultipleInterface::TrouverInterface(const TGUID& AIid, void** AObjet) {
  // Asking the invoker itself for FGuid gives the multicast object, so an invoker can be
  // subscribed to another invoker of the same GUID.
  if (AIid == FGuid) return Concentrateur().ChercherInterfaceGeneree(AIid, AObjet);
  return TImplemente::TrouverInterface(AIid, AObjet);
}

// A null subscriber raises the same error as one that does not offer the GUID.
IPtr<IInterface> TObjInvocateurMultipleInterface::InterfaceAbonne(const IPtr<IInterface>& AAbonne) {
  void* interface = nullptr;
  if (!AAbonne || AAbonne->QueryInterface(FGuid, &interface) != S_OK)
    throw EIntfCastError(u"Interface non supportée");
  return IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
}

bool TObjInvocateurMultipleInterface::Ajouter(const IPtr<IInterface>& AAbonne, bool AEnTete) {
  IPtr<IInterface> abonne = InterfaceAbonne(AAbonne);
  if (std::find(FAbonnes.begin(), FAbonnes.end(), abonne) != FAbonnes.end()) return false;
  // The place in the list is the order of the calls: with A and B registered, adding C at the head
  // gives C, A, B.
  FAbonnes.insert(AEnTete ? FAbonnes.begin() : FAbonnes.end(), std::move(abonne));
  return true;
}

bool TObjInvocateurMultipleInterface::Retirer(const IPtr<IInterface>& AAbonne) {
  void* interface = nullptr;
  // Unlike Ajouter, a null or unsuitable object raises nothing here: it cannot be in the list, so
  // the answer is false.
  if (!AAbonne || AAbonne->QueryInterface(FGuid, &interface) != S_OK) return false;
  const IPtr<IInterface> abonne = IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
  auto it = std::find(FAbonnes.begin(), FAbonnes.end(), abonne);
  if (it == FAbonnes.end()) return false;
  // Released once out of the list: the subscriber may be freed and use the invoker.
  IPtr<IInterface> retire = std::move(*it);
  FAbonnes.erase(it);
  return true;
}

void TObjInvocateurMultipleInterface::Vider() {
  // The references are released when this local list dies, after FAbonnes is emptied: a subscriber
  // freed then and calling back finds an empty list instead of one being destroyed.
  auto abonnes = std::move(FAbonnes);
  FAbonnes.clear();
}

void TObjInvocateurMultipleInterface::InvoquerMethode(int32_t ANumero, void* const* AArguments) {
  Invoquer([&](std::exception_ptr* AException) {
    // The list is only walked to fill the queue; the subscribers run in the drain that follows, so
    // they may add or remove without disturbing this loop. If A removes B during the call, B still
    // gets this call, and one added meanwhile gets only the later ones.
    for (const IPtr<IInterface>& abonne : FAbonnes)
      Pile().Empiler(new TInvocation(AException, *this, abonne, ANumero, AArguments));
  });
}

IPtr<IInvocateurMultipleInterface> InstancierInvocateurMultiple(
    const TEntreeServiceInvocable& AEntree, TypeGestionExceptionInvocationMultiple AGestion,
    TPileInvocationsMultiples* APile) {
  return CreerReference<IInvocateurMultipleInterface, TObjInvocateurMultipleInterface>(
      AEntree, nullptr, AGestion, APile);
}
