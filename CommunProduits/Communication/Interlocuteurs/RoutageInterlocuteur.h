#pragma once

// The routing of one interlocutor: its route table, the isolation filters that decide what each
// hop may learn, the images it makes of remote interlocutors, the declarations and withdrawals it
// receives and passes on to its hops, and the notices that follow a change. Owned by its
// interlocutor, which it reaches only through IHoteRoutage. Thread: the application's.

#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Interlocuteurs/TableRoutageInterlocuteur.h"

// What the routing asks of the interlocutor that owns it.
class IHoteRoutage {
 public:
  // The owner as its routes name it: the destination of its local routes, and the hop it hands
  // routes on as.
  virtual IPtr<IInterlocuteur> InterlocuteurRoute() = 0;
  // A new image of the remote interlocutor AIdOrig, as AIdDeclarant declares it.
  virtual IPtr<IInterlocuteur> CreerImage(int32_t ARoles,
                                          const IPtr<IRefJsonObject>& AInfoProtection,
                                          const TGUID& AIdIsolation, const TGUID& AIdOrig,
                                          const TGUID& AIdDeclarant) = 0;
  // The route to the owner's origin is gone: the owner stops.
  virtual void SurOrigineRetiree() = 0;
  // Routes were withdrawn: what the owner keeps per source may go with them.
  virtual void SurRoutesRetirees() = 0;
  virtual void Tracer(const String& AMessage) = 0;

 protected:
  ~IHoteRoutage() = default;
};

// Who the routing routes for.
struct TypeIdentiteRoutage {
  TGUID Identifiant;
  // The interlocutor this one stands for: itself, or the remote one of an image.
  TGUID IdOrig;
  // Whether routes reach a hop only within the isolation identifiers it carries.
  bool Isolation = false;
  TGUID IdIsolation;
  // The longest itinerary accepted from a channel.
  size_t EtapesItineraireMax = kEtapesItineraireMaxParDefaut;
};

class TRoutageInterlocuteur {
 public:
  // AHote owns this routing and outlives it.
  TRoutageInterlocuteur(IHoteRoutage& AHote, const TypeIdentiteRoutage& AIdentite)
      : FHote(AHote), FIdentite(AIdentite) {}
  TRoutageInterlocuteur(const TRoutageInterlocuteur&) = delete;
  TRoutageInterlocuteur& operator=(const TRoutageInterlocuteur&) = delete;

  const TypeIdentiteRoutage& Identite() const { return FIdentite; }
  TTableRoutageInterlocuteur& Table() { return FRoutes; }
  const TTableRoutageInterlocuteur& Table() const { return FRoutes; }
  bool EstActif() const { return !FRoutes.EstVide(); }
  // Adds the owner's own route.
  void Activer();
  // Withdraws every route, here and from the linked interlocutors, and tells their subscribers.
  void Desactiver();

  // In address order.
  std::vector<IPtr<IInterlocuteur>> Accessibles() const { return FRoutes.Accessibles(); }
  // Sorted.
  std::vector<TGUID> IdentifiantsImages() const { return FRoutes.IdentifiantsImages(); }

  // The IInterlocuteur routing calls, as documented there.
  TypeInfosInterlocuteursConnectes InterlocuteursConnectes(
      const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) const;
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire,
                                      bool AControleCanal);
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire);
  TypeItineraire Itineraire(const TGUID& AId) const;

  // The routing messages received from the hop AIntermediaire. A declaration that cannot be
  // taken is withdrawn whole and traced.
  void TraiterDeclarations(const IPtr<IIntermediaire>& AIntermediaire,
                           const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage);
  void TraiterRetraits(const IPtr<IIntermediaire>& AIntermediaire,
                       const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage);
  void TraiterSondeCanal(const IPtr<IIntermediaire>& AIntermediaire, const TGUID& AIdSource,
                         const TGUID& AIdCible, int32_t AAutorisations);

  // Whether a message from AIdSource may come through AIntermediaire: a routed source only
  // through its own hop.
  bool SourceVenueDeSonEtape(const TGUID& AIdSource,
                             const IPtr<IIntermediaire>& AIntermediaire) const;

 private:
  class TPublicationDifferee;

  // A hop to tell of a change, and what it may learn of it.
  struct TypeDestinataire {
    IPtr<IIntermediaire> Etape;
    TypeInfosInterlocuteursConnectes Infos;
  };
  // The hops but AExclue that let some of AInfos through, in the order the table first names
  // them (their smallest key), with what each lets through. The filters are those of the table
  // before the change: AEnleves, the routes it removed, are counted back in.
  std::vector<TypeDestinataire> Destinataires(
      const TypeInfosInterlocuteursConnectes& AInfos, const IPtr<IIntermediaire>& AExclue,
      const std::vector<std::pair<TGUID, TypeInfoRoutageInterlocuteur>>& AEnleves) const;
  // The routes of the images whose remote origin is gone, of inactive interlocutors, and of those
  // images' own images, removed.
  void RetirerOrphelines(TypeInfosInterlocuteursConnectes& ARetires,
                         std::vector<std::pair<TGUID, TypeInfoRoutageInterlocuteur>>& AEnleves);
  // The changes are told when the table's are final; while a declarations message is taken,
  // they wait for its end (see TPublicationDifferee).
  void DiffererPublication();
  void Notifier();
  void NotifierChangements();
  // A routing message to a channel's hop, with the owner as declarant.
  void EnvoyerRoutage(const IPtr<IIntermediaire>& AEtape, int32_t AAutorisations,
                      const std::vector<TypeInfoInterlocuteurConnectePortable>& AEntrees);

  IHoteRoutage& FHote;
  const TypeIdentiteRoutage FIdentite;
  TTableRoutageInterlocuteur FRoutes;
  // Registered with the open TPublicationDifferee.
  bool FPublicationEnAttente = false;
};
