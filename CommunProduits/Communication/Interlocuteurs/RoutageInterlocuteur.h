#pragma once

// The routing of one interlocutor: its route table, the isolation filters that decide what each
// hop may learn, the images it makes of remote interlocutors, the declarations and withdrawals it
// receives and passes on to its hops, and the notices that follow a change. Owned by its
// interlocutor, which it reaches only through IHoteRoutage. Thread: the application's.

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Interlocuteurs/TableRoutageInterlocuteur.h"

class TRoutageInterlocuteur;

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
  // The routing it owns, when it is a TRoutageInterlocuteur: an image's maker then shares its
  // routes with it.
  virtual TRoutageInterlocuteur* RoutagePartageable() { return nullptr; }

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

// What an image sharing its maker's table sees of it: what its hop's isolation filter lets
// through, by the routes' groups (a route's isolation identifier, null when it passes every filter:
// without isolation, or null, or the maker's own).
struct TypeFiltrePartage {
  bool Ouvert = true;
  TGUID Groupe;

  bool Voit(const TGUID& AGroupe) const { return Ouvert || AGroupe.EstVide() || AGroupe == Groupe; }
};

// An image linked only with its maker reads the maker's table instead of holding a copy of it: its
// routes are its own and, through the maker, every route of the maker's but its own identifier's
// that its filter lets through, final, with the maker's step added. It stays so while the maker's
// table gains final routes inside a declarations message or loses routes; anything else (a
// provisional route, a change outside a message, any call on the image's routing) first makes the
// copy it would have held. Its notices are those the copy would have given: what the maker's table
// gained or lost since the image was last told, kept in the maker's journal.
struct TypePartageRoutage {
  TRoutageInterlocuteur* Source = nullptr;
  IPtr<IInterlocuteur> Garde;
  IPtr<IIntermediaire> Etape;
  TypeFiltrePartage Filtre;
  // Linked and not told yet: everything the maker routes came at once.
  bool CiblesLiaison = true;
  bool ClesLiaison = true;
  // Journal positions told.
  size_t PositionCibles = 0;
  size_t PositionCles = 0;
};
// A route the maker's table gained or lost while images shared it.
struct TypeEvenementPartageRoutage {
  TGUID Cle;
  IPtr<IInterlocuteur> Cible;
  bool Retrait = false;
  // The route's group (see TypeFiltrePartage).
  TGUID Groupe;
  // The first route of its group to Cible came, or the last one left; then the other groups that
  // still route to Cible: an image sees Cible come or go when it sees none of them.
  bool CibleChangee = false;
  std::vector<TGUID> AutresGroupes;

  bool CibleChangeePour(const TypeFiltrePartage& AFiltre) const {
    if (!CibleChangee || !AFiltre.Voit(Groupe)) return false;
    for (const TGUID& groupe : AutresGroupes)
      if (AFiltre.Voit(groupe)) return false;
    return true;
  }
};

// A sharing image that a withdrawal stops: its routing, and the removed routes of its copy.
struct TypeImageArretee {
  TRoutageInterlocuteur* Routage = nullptr;
  TypeFiltrePartage Filtre;
  TypeInfosInterlocuteursConnectes Infos;
  // Its copy would hold only routes to itself, withdrawn at once: it was given none (see
  // MaterialiserVersSoi).
  bool VersSoi = false;
};
// The stopping images of one withdrawal, by their hop.
using TypeImagesArretees = std::unordered_map<const IIntermediaire*, TypeImageArretee>;

class TRoutageInterlocuteur {
 public:
  // AHote owns this routing and outlives it.
  TRoutageInterlocuteur(IHoteRoutage& AHote, const TypeIdentiteRoutage& AIdentite)
      : FHote(AHote), FIdentite(AIdentite) {}
  TRoutageInterlocuteur(const TRoutageInterlocuteur&) = delete;
  TRoutageInterlocuteur& operator=(const TRoutageInterlocuteur&) = delete;

  const TypeIdentiteRoutage& Identite() const { return FIdentite; }
  // The table may be changed through the first: the images that share it get their own copy
  // first.
  TTableRoutageInterlocuteur& Table() {
    Detacher();
    MaterialiserImages();
    return FRoutes;
  }
  const TTableRoutageInterlocuteur& Table() const {
    Detacher();
    return FRoutes;
  }
  bool EstActif() const { return !FRoutes.EstVide(); }
  // Adds the owner's own route.
  void Activer();
  // Withdraws every route, here and from the linked interlocutors, and tells their subscribers.
  void Desactiver();

  // In address order.
  std::vector<IPtr<IInterlocuteur>> Accessibles() const { return Table().Accessibles(); }
  // Sorted.
  std::vector<TGUID> IdentifiantsImages() const { return Table().IdentifiantsImages(); }

  // The IInterlocuteur routing calls, as documented there.
  TypeInfosInterlocuteursConnectes InterlocuteursConnectes(
      const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) const;
  TypeInfosInterlocuteursConnectes InterlocuteursConnectesPar(
      const IPtr<IIntermediaire>& AIntermediaire) const;
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire,
                                      bool AControleCanal);
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire);
  TypeItineraire Itineraire(const TGUID& AId) const;

  // Whether a channel may lead to at most the option Interlocuteur.InterlocuteursParCanalMax route
  // keys (the interlocutors declared through it, by their identifiers), read at each declaration;
  // no limit by default. A declarations message that would go past it is refused whole, with a
  // trace, and the channel keeps its earlier routes.
  void LimiterInterlocuteursParCanal(bool ALimiter) { FInterlocuteursParCanalLimites = ALimiter; }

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
    // Its smallest key: the hops' order.
    TGUID Cle;
    IPtr<IIntermediaire> Etape;
    TypeInfosInterlocuteursConnectes Infos;
    // A stopping image of AArretees: Infos is left empty, the image being told what it holds.
    bool Arretee = false;
  };
  using TypeRoutesEnlevees = std::vector<std::pair<TGUID, TypeInfoRoutageInterlocuteur>>;
  // The hops but AExclue that let some of AInfos through, in the order the table first names
  // them (their smallest key), with what each lets through. The filters are those of the table
  // before the change: AEnleves, the routes it removed, are counted back in.
  std::vector<TypeDestinataire> Destinataires(const TypeInfosInterlocuteursConnectes& AInfos,
                                              const IPtr<IIntermediaire>& AExclue,
                                              const TypeRoutesEnlevees& AEnleves,
                                              const TypeImagesArretees& AArretees = {}) const;
  // The sharing images that the withdrawal of AEnleves ends, each given its copy: an image whose
  // origin goes stops, and gets only what its notices may name, not the whole table (a channel
  // that declared N peers would otherwise copy N tables of N routes when it closes). Returns the
  // stopping ones by their hop.
  TypeImagesArretees DetacherImagesFinissantes(const TypeRoutesEnlevees& AEnleves,
                                               size_t ADebutJournal);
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

  // Links AImage, just made for this message, as ConnecterInterlocuteurs does, sharing this
  // table with it when it can.
  void LierImage(const IPtr<IInterlocuteur>& AImage);
  // Whether taking AInfos keeps the images sharing this table: only new final routes, inside a
  // declarations message.
  bool PartagePossible(const TypeInfosInterlocuteursConnectes& AInfos,
                       const IPtr<IIntermediaire>& AIntermediaire, bool AControleCanal) const;
  // Whether taking AMessage from the channel AIntermediaire would lead it past AMax route keys.
  bool DepasseInterlocuteursParCanal(
      const IPtr<IIntermediaire>& AIntermediaire,
      const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage, size_t AMax) const;
  // Every image sharing this table gets its copy.
  void MaterialiserImages();
  // The sharing images that a withdrawal of AGroupes reaches and that see a destination object
  // but not its origin get their copy, with AEnleves, the removed routes, as of ADebutJournal: a
  // copy drops such an object at its next withdrawal, which the maker's table does not.
  void MaterialiserImagesSansOrigine(const TypeRoutesEnlevees& AEnleves, size_t ADebutJournal,
                                     const std::vector<TGUID>& AGroupes);
  // This image gets its copy. Const for the readers: the copy is what they read.
  void Detacher() const {
    if (FPartage) const_cast<TRoutageInterlocuteur*>(this)->Materialiser();
  }
  // AEnleves, routes the maker just removed, are copied too, and the journal is read up to AFin:
  // the image is then told of their withdrawal as a hop. Unless ATableEntiere, the maker's routes
  // are not copied: AEnleves holds all the copy gets.
  void Materialiser(const TypeRoutesEnlevees& AEnleves = {}, size_t AFin = SIZE_MAX,
                    bool ATableEntiere = true);
  // Materialiser for a stopping image whose copy, AVersSoi, holds only routes to itself: what
  // their withdrawal tells is all the copy would serve for, so none is made; the changes its
  // indexing would record are recorded. Then RetirerVersSoi takes the place of the withdrawal of
  // AInfos, the entries of that copy: a closing channel stops thousands of images at once.
  void MaterialiserVersSoi(const TypeRoutesEnlevees& AVersSoi, size_t AFin);
  void RetirerVersSoi(const TypeInfosInterlocuteursConnectes& AInfos);
  // Materialiser's frame: the sharing ends, ACopier(the sharing) fills the copy, and what was not
  // told yet remains to tell.
  template <class F>
  void FinirPartage(size_t AFin, F ACopier);
  // A stopping image whose owner did not stop after all gets the routes of ASource it lacks and
  // AFiltre lets through, as known already.
  void CompleterCopie(const TRoutageInterlocuteur& ASource, const TypeFiltrePartage& AFiltre);
  // The group of a route of this table (see TypeFiltrePartage).
  TGUID Groupe(const TGUID& AIdIsolation) const {
    return !FIdentite.Isolation || AIdIsolation == FIdentite.IdIsolation ? TGUID() : AIdIsolation;
  }
  // Every route of this table that AFiltre lets through, in no order; a closed filter's are read
  // through the index of the isolation identifiers it sees, not found by a walk of the table.
  template <class F>
  void PourChaqueRouteVue(const TypeFiltrePartage& AFiltre, F AVisiter) const {
    if (AFiltre.Ouvert) {
      FRoutes.PourChaqueRoute(AVisiter);
      return;
    }
    for (const TGUID& isolation : IsolationsVues(AFiltre))
      if (const TEnsembleTrie<TGUID>* cles = FRoutes.ClesDeIsolation(isolation))
        for (const TGUID& id : *cles) AVisiter(id, *FRoutes.Trouver(id));
  }
  // The isolation identifiers of the routes a closed filter lets through.
  std::vector<TGUID> IsolationsVues(const TypeFiltrePartage& AFiltre) const;
  // Whether a route to ACible of this table passes AFiltre.
  bool CibleVisible(const IInterlocuteur* ACible, const TypeFiltrePartage& AFiltre) const;
  // The groups of AInfos, null first when there.
  std::vector<TGUID> Groupes(const TypeInfosInterlocuteursConnectes& AInfos) const;
  // The first image sharing this table after AApres (from the first when null), in the hops'
  // order, whose filter lets one of AGroupes through; null when none.
  TRoutageInterlocuteur* ImageVoyant(const std::vector<TGUID>& AGroupes, const TGUID* AApres) const;
  // Moves the image's journal positions up to what its filter lets through first.
  void AvancerPositions(TRoutageInterlocuteur& AImage);
  // The first position of the journal from APosition, before AFin, whose route's group AFiltre
  // lets through; AFin when none.
  size_t PositionVisible(const TypeFiltrePartage& AFiltre, size_t APosition, size_t AFin) const;
  // What the image AImage, sharing this table, has not been told yet, from the journal up to AFin;
  // the reachable interlocutors of a linking not told yet are the caller's.
  TypeChangementsRoutage ChangementsPartage(const TypePartageRoutage& APartage,
                                            const IInterlocuteur* AImage, const TGUID& AIdImage,
                                            size_t AFin = SIZE_MAX);
  // The images sharing this table learn of a withdrawal as a hop would, those before AAvant in
  // the hops' order; a null AAvant ends the round.
  void RetirerImagesPartagees(const TGUID* AAvant, const std::vector<TGUID>& AGroupes,
                              TGUID& ADerniere, bool& ACommence);
  void Journaliser(const TGUID& AId, const IPtr<IInterlocuteur>& ACible, const TGUID& AIdIsolation,
                   bool ARetrait);
  void NotifierPartage();
  // The destination objects of this table, and the owner, that have subscribers, in address
  // order; computed again once the table grew or a notice was given.
  const std::vector<const IInterlocuteur*>& CiblesAbonnees();
  // Those of them that AFiltre lets through: a closed filter's are found through the index of the
  // three isolation identifiers it sees, not by sorting the whole table.
  const std::vector<const IInterlocuteur*>& CiblesAbonnees(const TypeFiltrePartage& AFiltre);
  size_t FinJournal() const { return FDebutJournal + FJournal.size(); }
  // The images sharing this table whose filter lets one of AGroupes through join the open
  // declarations message, in the hops' order, those before AAvant.
  void InscrireImagesPartagees(const TGUID* AAvant, const std::vector<TGUID>& AGroupes);
  void ElaguerJournal();
  // Detaches images with the journal's pruning held until the last is gone: pruning walks every
  // image still sharing, so pruning at each of N detachments would cost N walks of N images.
  template <class F>
  void DetacherEnLot(F ADetacher);

  IHoteRoutage& FHote;
  const TypeIdentiteRoutage FIdentite;
  bool FInterlocuteursParCanalLimites = false;
  TTableRoutageInterlocuteur FRoutes;
  // Registered with the open TPublicationDifferee.
  bool FPublicationEnAttente = false;
  // The image side of sharing: the maker it reads.
  std::optional<TypePartageRoutage> FPartage;
  // The maker side: the images by their identifier (their hop's key), the journal from position
  // FDebutJournal, and the declarations message whose publication they all joined.
  std::map<TGUID, TRoutageInterlocuteur*> FImagesPartagees;
  // The same images by what their filter lets through (closed or not, its group), then by
  // identifier: a change reaches the images that see its groups without a walk of them all.
  using TypeCleFiltre = std::tuple<bool, TGUID, TGUID>;
  static TypeCleFiltre CleFiltre(const TypeFiltrePartage& AFiltre, const TGUID& AId);
  std::set<TypeCleFiltre> FImagesParFiltre;
  // The image side: its place in its maker's FImagesParFiltre while it shares, for a departure's
  // thousands of images to leave without a search each.
  std::set<TypeCleFiltre>::const_iterator FPlaceParFiltre;
  std::vector<TypeEvenementPartageRoutage> FJournal;
  // In isolation, the journal's positions by their route's group: an image whose filter is closed
  // reads its own group's and the null group's, not every change of every group.
  std::unordered_map<TGUID, std::vector<size_t>, TTableRoutageInterlocuteur::THachageGuid>
      FPositionsParGroupe;
  size_t FDebutJournal = 0;
  // The journal's size after its last pruning walk.
  size_t FTailleJournalElague = 0;
  bool FElagageSuspendu = false;
  // The message whose images all joined, and the groups whose images did in the message
  // FMessageGroupesInscrits.
  uint64_t FMessageInscrit = 0;
  uint64_t FMessageGroupesInscrits = 0;
  std::set<TGUID> FGroupesInscrits;
  struct TypeCiblesAbonnees {
    uint64_t Notices = UINT64_MAX;
    size_t Routes = SIZE_MAX;
    // Not held: the table holds them, and the owner is one.
    std::vector<const IInterlocuteur*> Cibles;
  };
  TypeCiblesAbonnees FCiblesAbonnees;
  // Those of the last closed filter asked, of group FGroupeCiblesAbonnees: the images of one
  // declarations message share theirs.
  TGUID FGroupeCiblesAbonnees;
  TypeCiblesAbonnees FCiblesAbonneesFiltrees;
};
