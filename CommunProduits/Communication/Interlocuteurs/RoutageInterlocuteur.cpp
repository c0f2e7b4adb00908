#include "CommunProduits/Communication/Interlocuteurs/RoutageInterlocuteur.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"

namespace {

bool MemeObjet(const IPtr<IIntermediaire>& A, const IPtr<IIntermediaire>& B) {
  return static_cast<const void*>(A.get()) == static_cast<const void*>(B.get());
}

void AjouterEtape(TypeInfosInterlocuteursConnectes& AInfos, const TypeInfoEtapeItineraire& AEtape) {
  for (TypeInfoInterlocuteurConnecte& info : AInfos) info.InfoItineraire.Ajouter(AEtape);
}

IPtr<IIntermediaire> CommeEtape(const IPtr<IInterlocuteur>& AInterlocuteur) {
  return IPtr<IIntermediaire>(AInterlocuteur.get());
}

}  // namespace

// Holds back the sets and notices of every routing a declarations message changes until the
// message is taken: its images are made and linked one by one, and each linking changes the
// declaring interlocutor and every image linked before. One per thread at a time; a nested one
// leaves the work to the outer.
class TRoutageInterlocuteur::TPublicationDifferee {
 public:
  TPublicationDifferee() : FExterne(GOuverte) {
    if (!FExterne) GOuverte = this;
  }
  TPublicationDifferee(const TPublicationDifferee&) = delete;
  TPublicationDifferee& operator=(const TPublicationDifferee&) = delete;
  ~TPublicationDifferee() {
    // Only when a failure leaves: a failing subscriber must not end the process here.
    try {
      Publier();
    } catch (...) {
    }
  }

  static bool Ouverte() { return GOuverte != nullptr; }
  static void Inscrire(TRoutageInterlocuteur& ARoutage) {
    ARoutage.FPublicationEnAttente = true;
    GOuverte->FEnAttente.emplace_back(ARoutage.FHote.InterlocuteurRoute(), &ARoutage);
  }
  // Recomputes and tells, once per routing, in the order they changed.
  void Publier() {
    if (FExterne || GOuverte != this) return;
    GOuverte = nullptr;
    std::vector<std::pair<IPtr<IInterlocuteur>, TRoutageInterlocuteur*>> enAttente;
    enAttente.swap(FEnAttente);
    for (const auto& [garde, routage] : enAttente) routage->FPublicationEnAttente = false;
    for (const auto& [garde, routage] : enAttente) routage->Notifier();
  }

 private:
  static thread_local TPublicationDifferee* GOuverte;
  const bool FExterne;
  // The owner is held: the routing lives in it.
  std::vector<std::pair<IPtr<IInterlocuteur>, TRoutageInterlocuteur*>> FEnAttente;
};

thread_local TRoutageInterlocuteur::TPublicationDifferee*
    TRoutageInterlocuteur::TPublicationDifferee::GOuverte = nullptr;

void TRoutageInterlocuteur::Activer() {
  const IPtr<IInterlocuteur> moi = FHote.InterlocuteurRoute();
  FRoutes.DefinirProprietaire(moi.get(), FIdentite.Identifiant, FIdentite.Isolation);
  FRoutes.Inserer(FIdentite.Identifiant, {moi, FIdentite.IdIsolation, nullptr, {}, false});
}

void TRoutageInterlocuteur::Desactiver() {
  RetirerInterlocuteursConnectes(InterlocuteursConnectes(nullptr, false), nullptr);
  // Told now: what follows forgets what was reachable.
  if (FPublicationEnAttente) NotifierChangements();
  FRoutes.Vider();
}

std::vector<TRoutageInterlocuteur::TypeDestinataire> TRoutageInterlocuteur::Destinataires(
    const TypeInfosInterlocuteursConnectes& AInfos, const IPtr<IIntermediaire>& AExclue,
    const std::vector<std::pair<TGUID, TypeInfoRoutageInterlocuteur>>& AEnleves) const {
  const IIntermediaire* exclue = AExclue.get();
  // What the removed routes held per hop.
  struct TypeEnleves {
    IPtr<IIntermediaire> Etape;
    TGUID PlusPetiteCle;
    bool SansIsolation = false;
    std::set<TGUID> Isolations;
  };
  std::unordered_map<const IIntermediaire*, TypeEnleves> enleves;
  for (const auto& [id, route] : AEnleves) {
    const IIntermediaire* etape = route.Intermediaire.get();
    if (!etape || etape == exclue) continue;
    const auto [it, nouvelle] = enleves.try_emplace(etape);
    if (nouvelle || id < it->second.PlusPetiteCle) it->second.PlusPetiteCle = id;
    it->second.Etape = route.Intermediaire;
    if (route.IdIsolation.EstVide())
      it->second.SansIsolation = true;
    else
      it->second.Isolations.insert(route.IdIsolation);
  }
  if (enleves.empty() && !FRoutes.PasseParAutreEtapeQue(exclue)) return {};

  // The hops that may let something through: all of them when an entry passes every filter,
  // else the open ones and those that carry an entry's isolation identifier.
  bool toutes = !FIdentite.Isolation;
  std::set<TGUID> isolations;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos)
    if (info.IdIsolation.EstVide() || info.IdIsolation == FIdentite.IdIsolation)
      toutes = true;
    else
      isolations.insert(info.IdIsolation);
  std::set<const IIntermediaire*> candidates;
  if (toutes) {
    for (const auto& [etape, routes] : FRoutes.Etapes()) candidates.insert(etape);
    for (const auto& [etape, routes] : enleves) candidates.insert(etape);
  } else {
    candidates = FRoutes.EtapesSansIsolation();
    for (const TGUID& isolation : isolations)
      if (const std::set<const IIntermediaire*>* etapes = FRoutes.EtapesDeIsolation(isolation))
        candidates.insert(etapes->begin(), etapes->end());
    for (const auto& [etape, routes] : enleves) {
      bool porte = routes.SansIsolation;
      for (auto it = isolations.begin(); !porte && it != isolations.end(); ++it)
        porte = routes.Isolations.contains(*it);
      if (porte) candidates.insert(etape);
    }
  }
  candidates.erase(exclue);

  struct TypeFiltre {
    TGUID PlusPetiteCle;
    IPtr<IIntermediaire> Etape;
    const TTableRoutageInterlocuteur::TypeEtape* Routes;
    const TypeEnleves* Enleves;
  };
  std::unordered_map<const IIntermediaire*, TGUID> plusPetitesCles;
  if (!FIdentite.Isolation && candidates.size() > 1) plusPetitesCles = FRoutes.PlusPetitesCles();
  std::vector<TypeFiltre> filtres;
  filtres.reserve(candidates.size());
  for (const IIntermediaire* etape : candidates) {
    TypeFiltre filtre{{}, nullptr, FRoutes.Etape(etape), nullptr};
    if (const auto it = enleves.find(etape); it != enleves.end()) {
      filtre.Enleves = &it->second;
      filtre.PlusPetiteCle = it->second.PlusPetiteCle;
      filtre.Etape = it->second.Etape;
    }
    if (filtre.Routes) {
      const TGUID& cle = FIdentite.Isolation ? *filtre.Routes->Cles.begin() : plusPetitesCles[etape];
      if (!filtre.Enleves || cle < filtre.PlusPetiteCle) filtre.PlusPetiteCle = cle;
      filtre.Etape = IPtr<IIntermediaire>(filtre.Routes->Etape);
    }
    filtres.push_back(std::move(filtre));
  }
  std::sort(filtres.begin(), filtres.end(), [](const TypeFiltre& A, const TypeFiltre& B) {
    return A.PlusPetiteCle < B.PlusPetiteCle;
  });

  // The positions in AInfos of the entries every hop lets through, and of the others by isolation
  // identifier: a hop takes its own groups, not a look at every entry.
  std::vector<size_t> partout;
  std::map<TGUID, std::vector<size_t>> parIsolation;
  for (size_t i = 0; i < AInfos.size(); ++i) {
    const TGUID& isolation = AInfos[i].IdIsolation;
    if (isolation.EstVide() || isolation == FIdentite.IdIsolation)
      partout.push_back(i);
    else
      parIsolation[isolation].push_back(i);
  }
  std::vector<TypeDestinataire> destinataires;
  for (const TypeFiltre& filtre : filtres) {
    TypeDestinataire destinataire{filtre.Etape, {}};
    if (!FIdentite.Isolation || (filtre.Routes && filtre.Routes->SansIsolation > 0) ||
        (filtre.Enleves && filtre.Enleves->SansIsolation)) {
      destinataire.Infos = AInfos;
    } else {
      const auto liste = [&](const TGUID& AIdIsolation) {
        return (filtre.Routes && filtre.Routes->Isolations.contains(AIdIsolation)) ||
               (filtre.Enleves && filtre.Enleves->Isolations.contains(AIdIsolation));
      };
      std::vector<size_t> positions = partout;
      const auto prendre = [&](const TGUID& AIdIsolation) {
        if (const auto it = parIsolation.find(AIdIsolation); it != parIsolation.end())
          positions.insert(positions.end(), it->second.begin(), it->second.end());
      };
      // From the smaller side: the hop's groups, or the entries'.
      const size_t groupesEtape = (filtre.Routes ? filtre.Routes->Isolations.size() : 0) +
                                  (filtre.Enleves ? filtre.Enleves->Isolations.size() : 0);
      if (groupesEtape < parIsolation.size()) {
        if (filtre.Routes)
          for (const auto& [isolation, nombre] : filtre.Routes->Isolations) prendre(isolation);
        if (filtre.Enleves)
          for (const TGUID& isolation : filtre.Enleves->Isolations)
            if (!filtre.Routes || !filtre.Routes->Isolations.contains(isolation)) prendre(isolation);
      } else {
        for (const auto& [isolation, groupe] : parIsolation)
          if (liste(isolation)) positions.insert(positions.end(), groupe.begin(), groupe.end());
      }
      std::sort(positions.begin(), positions.end());
      for (size_t position : positions) destinataire.Infos.push_back(AInfos[position]);
    }
    if (!destinataire.Infos.empty()) destinataires.push_back(std::move(destinataire));
  }
  return destinataires;
}

TypeInfosInterlocuteursConnectes TRoutageInterlocuteur::InterlocuteursConnectes(
    const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) const {
  TypeInfosInterlocuteursConnectes infos;
  const auto ajouter = [&infos](const TGUID& AId, const TypeInfoRoutageInterlocuteur& ARoute) {
    infos.push_back({AId, ARoute.Cible, ARoute.IdIsolation, ARoute.InfoItineraire, false});
  };
  const TTableRoutageInterlocuteur::TypeEtape* etape =
      FIdentite.Isolation && AIntermediaire ? FRoutes.Etape(AIntermediaire.get()) : nullptr;
  if (!FIdentite.Isolation || !AIntermediaire || (etape && etape->SansIsolation > 0)) {
    for (const auto& [id, route] : FRoutes.Routes()) ajouter(id, route);
  } else {
    // The routes without isolation identifier, with the owner's, and with those of the hop.
    std::vector<TGUID> cles;
    const auto prendre = [&](const TGUID& AIdIsolation) {
      if (const std::set<TGUID>* ids = FRoutes.ClesDeIsolation(AIdIsolation))
        cles.insert(cles.end(), ids->begin(), ids->end());
    };
    prendre(TGUID());
    if (!FIdentite.IdIsolation.EstVide()) prendre(FIdentite.IdIsolation);
    if (etape)
      for (const auto& [isolation, nombre] : etape->Isolations)
        if (isolation != FIdentite.IdIsolation) prendre(isolation);
    std::sort(cles.begin(), cles.end());
    for (const TGUID& id : cles) ajouter(id, *FRoutes.Trouver(id));
  }
  if (AAjouterEtape)
    AjouterEtape(infos, TypeInfoEtapeItineraire::DInterlocuteur(FHote.InterlocuteurRoute()));
  return infos;
}

void TRoutageInterlocuteur::AjouterInterlocuteursConnectes(
    const TypeInfosInterlocuteursConnectes& AInfos, const IPtr<IIntermediaire>& AIntermediaire,
    bool AControleCanal) {
  if (!EstActif()) return;
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  TypeInfosInterlocuteursConnectes nouveaux;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(info.Identifiant);
    if (!route) {
      FRoutes.Inserer(info.Identifiant, {info.Cible, info.IdIsolation, AIntermediaire,
                                         info.InfoItineraire, info.InfoItineraireProvisoire});
      nouveaux.push_back(info);
    } else if (route->InfoItineraireProvisoire) {
      route->InfoItineraire = info.InfoItineraire;
      route->InfoItineraireProvisoire = info.InfoItineraireProvisoire;
      nouveaux.push_back(info);
    } else if (AControleCanal && route->Intermediaire &&
               !MemeObjet(route->Intermediaire, AIntermediaire)) {
      const IPtr<IIntermediaire> ancien = route->Intermediaire;
      ancien->TraiterMessage(CommeEtape(garde), FIdentite.Identifiant, info.Identifiant, 0,
                             kAutorisationsSondeCanal, {});
      throw ERoutageImpossibleSilencieux(
          u"Le canal de communication utilisé précédemment n'est pas encore fermé. Veuillez "
          u"retenter de vous connecter ultérieurement.");
    }
  }
  if (nouveaux.empty()) return;
  try {
    DiffererPublication();
    // The new routes all go through AIntermediaire, which is left out: the other hops' filters
    // are still those from before the change.
    for (TypeDestinataire& d : Destinataires(nouveaux, AIntermediaire, {})) {
      AjouterEtape(d.Infos, TypeInfoEtapeItineraire::DInterlocuteur(garde));
      if (const IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(d.Etape)) {
        suivant->AjouterInterlocuteursConnectes(d.Infos, CommeEtape(garde), false);
      } else {
        AjouterEtape(d.Infos, TypeInfoEtapeItineraire::DeCanal(d.Etape));
        std::vector<TypeInfoInterlocuteurConnectePortable> entrees;
        for (const TypeInfoInterlocuteurConnecte& info : d.Infos) entrees.push_back(EnPortable(info));
        EnvoyerRoutage(d.Etape, kAutorisationsDeclarations, entrees);
      }
    }
    Notifier();
  } catch (...) {
    RetirerInterlocuteursConnectes(nouveaux, AIntermediaire);
    throw;
  }
}

void TRoutageInterlocuteur::RetirerInterlocuteursConnectes(
    const TypeInfosInterlocuteursConnectes& AInfos, const IPtr<IIntermediaire>& AIntermediaire) {
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  // Released once the tables are final: a route may hold the last reference of an image.
  std::vector<std::pair<TGUID, TypeInfoRoutageInterlocuteur>> enleves;
  TypeInfosInterlocuteursConnectes retires;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(info.Identifiant);
    if (!route || (AIntermediaire && !MemeObjet(route->Intermediaire, AIntermediaire))) continue;
    enleves.emplace_back(info.Identifiant, *FRoutes.Extraire(info.Identifiant));
    retires.push_back(info);
  }
  if (retires.empty()) return;
  RetirerOrphelines(retires, enleves);
  DiffererPublication();
  for (const TypeDestinataire& d : Destinataires(retires, AIntermediaire, enleves)) {
    if (const IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(d.Etape)) {
      suivant->RetirerInterlocuteursConnectes(d.Infos, CommeEtape(garde));
    } else if (AIntermediaire) {
      std::vector<TypeInfoInterlocuteurConnectePortable> entrees;
      for (const TypeInfoInterlocuteurConnecte& info : d.Infos) entrees.push_back(EnPortable(info));
      // The channel may be gone already: its own end withdraws what it carried.
      try {
        EnvoyerRoutage(d.Etape, kAutorisationsRetraits, entrees);
      } catch (const std::exception&) {
      }
    }
  }
  if (!FRoutes.Contient(FIdentite.IdOrig)) FHote.SurOrigineRetiree();
  FHote.SurRoutesRetirees();
  Notifier();
}

TypeItineraire TRoutageInterlocuteur::Itineraire(const TGUID& AId) const {
  const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(AId);
  if (!route || route->InfoItineraireProvisoire) return {};
  TypeItineraire etapes = route->InfoItineraire.Etapes();
  for (TypeInfoEtapeItineraire& etape : etapes) {
    if (!etape.EstInterlocuteur || etape.Interlocuteur) continue;
    if (const TypeInfoRoutageInterlocuteur* vers = FRoutes.Trouver(etape.IDInterlocuteur))
      etape.Interlocuteur = vers->Cible;
  }
  return etapes;
}

void TRoutageInterlocuteur::RetirerOrphelines(
    TypeInfosInterlocuteursConnectes& ARetires,
    std::vector<std::pair<TGUID, TypeInfoRoutageInterlocuteur>>& AEnleves) {
  for (;;) {
    // The keys of the objects to drop, in key order.
    std::set<TGUID> cles;
    const auto prendre = [&](const IInterlocuteur* ACible) {
      if (const std::set<TGUID>* ids = FRoutes.ClesVers(ACible)) cles.insert(ids->begin(), ids->end());
    };
    for (const IInterlocuteur* cible : FRoutes.CiblesSansOrigine()) prendre(cible);
    for (const IPtr<IInterlocuteur>& cible : FRoutes.PrendreCiblesArretees())
      if (!cible->EstActif()) prendre(cible.get());
    if (cles.empty()) return;
    for (const TGUID& id : cles) {
      TypeInfoRoutageInterlocuteur route = *FRoutes.Extraire(id);
      ARetires.push_back({id, route.Cible, route.IdIsolation, {}, false});
      AEnleves.emplace_back(id, std::move(route));
    }
  }
}

void TRoutageInterlocuteur::DiffererPublication() {
  if (!FPublicationEnAttente && TPublicationDifferee::Ouverte())
    TPublicationDifferee::Inscrire(*this);
}

void TRoutageInterlocuteur::Notifier() {
  if (!FPublicationEnAttente) NotifierChangements();
}

void TRoutageInterlocuteur::NotifierChangements() {
  const TypeChangementsRoutage accessibles = FRoutes.PrendreChangementsAccessibles();
  const IPtr<IInterlocuteur> moi = FHote.InterlocuteurRoute();
  for (const auto& [adresse, x] : accessibles.Partis)
    x->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurDeconnexion(moi);
  for (const auto& [adresse, x] : accessibles.Venus)
    x->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurConnexion(moi);
  // Taken once the connections are told: what their subscribers change is told by that change.
  const TypeChangementsRoutage images = FRoutes.PrendreChangementsImages();
  if (images.ImagesParties.empty() && images.ImagesVenues.empty()) return;
  IAbonneInterlocuteur* tous = moi->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>().get();
  for (const TGUID& id : images.ImagesParties) tous->SurSuppressionIdentifiantImage(id);
  for (const TGUID& id : images.ImagesVenues) tous->SurAjoutIdentifiantImage(id);
}

void TRoutageInterlocuteur::EnvoyerRoutage(
    const IPtr<IIntermediaire>& AEtape, int32_t AAutorisations,
    const std::vector<TypeInfoInterlocuteurConnectePortable>& AEntrees) {
  AEtape->TraiterMessage(CommeEtape(FHote.InterlocuteurRoute()), FIdentite.Identifiant,
                         kCibleDeclarationsRoutage, 0, AAutorisations,
                         EcrireDeclarationsRoutage({FIdentite.Identifiant, AEntrees}));
}

void TRoutageInterlocuteur::TraiterDeclarations(
    const IPtr<IIntermediaire>& AIntermediaire,
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage) {
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  TPublicationDifferee publication;
  std::vector<IPtr<IInterlocuteur>> images;
  // The images by the origin they stand for.
  std::map<TGUID, IPtr<IInterlocuteur>> imagesParOrigine;
  std::vector<TypeInfoInterlocuteurConnectePortable> refus;
  TypeInfosInterlocuteursConnectes routes;
  for (const TypeInfoInterlocuteurConnectePortable& p : AMessage.InfoConnectes) {
    TGUID isolation = p.IdIsolation;
    if (FIdentite.Isolation && isolation.EstVide()) isolation = AMessage.IdInterlocuteurDeclarant;
    IPtr<IInterlocuteur> cible;
    if (p.IdInterlocuteurOrig == FIdentite.IdOrig) {
      cible = garde;
    } else if (const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(p.IdCible)) {
      cible = route->Cible;
    } else if (const TypeInfoRoutageInterlocuteur* routeOrig =
                   FRoutes.Trouver(p.IdInterlocuteurOrig)) {
      cible = routeOrig->Cible;
    } else if (const auto image = imagesParOrigine.find(p.IdInterlocuteurOrig);
               image != imagesParOrigine.end()) {
      cible = image->second;
    } else if (p.IdInterlocuteurDeclarant == FIdentite.Identifiant) {
      // Its own declaration come back for an origin it cannot place.
      TypeInfoInterlocuteurConnectePortable retrait;
      retrait.Identifiant = p.IdInterlocuteurOrig;
      retrait.IdCible = p.IdInterlocuteurOrig;
      refus.push_back(std::move(retrait));
      continue;
    } else {
      cible = FHote.CreerImage(p.Roles, p.InfoProtection, isolation, p.IdInterlocuteurOrig,
                               AMessage.IdInterlocuteurDeclarant);
      images.push_back(cible);
      imagesParOrigine.emplace(p.IdInterlocuteurOrig, cible);
    }
    routes.push_back({p.Identifiant, cible, isolation, p.InfoItineraire, p.InfoItineraire.empty()});
    routes.push_back({p.IdInterlocuteurOrig, cible, isolation, {}, true});
  }
  try {
    if (!refus.empty()) EnvoyerRoutage(AIntermediaire, kAutorisationsRetraits, refus);
    if (!routes.empty()) {
      const bool premiere = FRoutes.NombrePar(AIntermediaire.get()) == 0;
      AjouterEtape(routes, TypeInfoEtapeItineraire::DeCanal(AIntermediaire));
      AjouterInterlocuteursConnectes(routes, AIntermediaire, premiere);
    }
    for (const IPtr<IInterlocuteur>& image : images) {
      if (!image->EstActif()) continue;
      const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(image->GetIdInterlocuteurOrig());
      if (route && route->Cible == image)
        ConnecterInterlocuteurs(garde, image);
      else
        image->SetActif(false);
    }
  } catch (const std::exception& e) {
    FHote.Tracer(
        Format(u"Déclarations de %s ignorées (%d entrée(s)) : %s",
               {AMessage.IdInterlocuteurDeclarant.Texte(),
                static_cast<int32_t>(AMessage.InfoConnectes.size()), MessageException(e)}));
    for (const IPtr<IInterlocuteur>& image : images) image->SetActif(false);
    RetirerInterlocuteursConnectes(routes, AIntermediaire);
  }
  publication.Publier();
}

void TRoutageInterlocuteur::TraiterRetraits(
    const IPtr<IIntermediaire>& AIntermediaire,
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage) {
  TypeInfosInterlocuteursConnectes retraits;
  for (const TypeInfoInterlocuteurConnectePortable& p : AMessage.InfoConnectes)
    if (const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(p.Identifiant))
      retraits.push_back({p.Identifiant, route->Cible, route->IdIsolation, {}, false});
  if (!retraits.empty()) RetirerInterlocuteursConnectes(retraits, AIntermediaire);
}

void TRoutageInterlocuteur::TraiterSondeCanal(const IPtr<IIntermediaire>& AIntermediaire,
                                              const TGUID& AIdSource, const TGUID& AIdCible,
                                              int32_t AAutorisations) {
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  if (const auto route = FRoutes.Chercher(AIdCible)) {
    if (route->Intermediaire)
      route->Intermediaire->TraiterMessage(CommeEtape(garde), AIdSource, AIdCible, 0,
                                           AAutorisations, {});
    return;
  }
  TypeInfoInterlocuteurConnectePortable retrait;
  retrait.Identifiant = AIdCible;
  retrait.IdCible = AIdCible;
  EnvoyerRoutage(AIntermediaire, kAutorisationsRetraits, {retrait});
}

bool TRoutageInterlocuteur::SourceVenueDeSonEtape(
    const TGUID& AIdSource, const IPtr<IIntermediaire>& AIntermediaire) const {
  const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(AIdSource);
  return !route || MemeObjet(route->Intermediaire, AIntermediaire);
}
