// The routes of an interlocutor: what it declares to its hops, what it learns and loses from
// them, the images it makes of remote interlocutors, and the notices that follow.

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

bool MemeObjet(const IPtr<IIntermediaire>& A, const IPtr<IIntermediaire>& B) {
  return static_cast<const void*>(A.get()) == static_cast<const void*>(B.get());
}

void AjouterEtape(TypeInfosInterlocuteursConnectes& AInfos, const TypeInfoEtapeItineraire& AEtape) {
  for (TypeInfoInterlocuteurConnecte& info : AInfos) info.InfoItineraire.push_back(AEtape);
}

bool AvantParAdresse(const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B) {
  return std::less<const void*>()(A.get(), B.get());
}

// What ADans holds and AHors does not; both sorted by AAvant.
template <class T, class Comparer>
std::vector<T> Manquants(const std::vector<T>& ADans, const std::vector<T>& AHors,
                         Comparer AAvant) {
  std::vector<T> resultat;
  std::set_difference(ADans.begin(), ADans.end(), AHors.begin(), AHors.end(),
                      std::back_inserter(resultat), AAvant);
  return resultat;
}

}  // namespace

std::vector<TInterlocuteur::TFiltreEtape> TInterlocuteur::FiltresEtapes(
    const IPtr<IIntermediaire>& AExclue) const {
  std::vector<TFiltreEtape> filtres;
  // A relay has a hop per connected client: one lookup per route, not a walk of the hops.
  std::unordered_map<const void*, size_t> positions;
  for (const auto& entree : FRoutes.Routes()) {
    const TypeInfoRoutageInterlocuteur& route = entree.second;
    if (!route.Intermediaire || MemeObjet(route.Intermediaire, AExclue)) continue;
    const auto [position, nouvelle] =
        positions.try_emplace(static_cast<const void*>(route.Intermediaire.get()), filtres.size());
    if (nouvelle) filtres.push_back({route.Intermediaire, false, {}});
    TFiltreEtape* filtre = &filtres[position->second];
    if (!FIsolation || route.IdIsolation.EstVide())
      filtre->Ouvert = true;
    else if (std::find(filtre->Isolations.begin(), filtre->Isolations.end(), route.IdIsolation) ==
             filtre->Isolations.end())
      filtre->Isolations.push_back(route.IdIsolation);
  }
  return filtres;
}

bool TInterlocuteur::Laisse(const TFiltreEtape& AFiltre, const TGUID& AIdIsolation) const {
  return AFiltre.Ouvert || AIdIsolation.EstVide() || AIdIsolation == FIdIsolation ||
         std::find(AFiltre.Isolations.begin(), AFiltre.Isolations.end(), AIdIsolation) !=
             AFiltre.Isolations.end();
}

TypeInfosInterlocuteursConnectes TInterlocuteur::Filtrer(
    const TFiltreEtape& AFiltre, const TypeInfosInterlocuteursConnectes& AInfos) const {
  if (AFiltre.Ouvert) return AInfos;
  TypeInfosInterlocuteursConnectes gardes;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos)
    if (Laisse(AFiltre, info.IdIsolation)) gardes.push_back(info);
  return gardes;
}

TypeInfosInterlocuteursConnectes TInterlocuteur::GetInterlocuteursConnectes(
    const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) {
  // Filtered before the copy: the table of a relay is large, what one hop may learn is not.
  TFiltreEtape filtre{AIntermediaire, !FIsolation || !AIntermediaire, {}};
  if (!filtre.Ouvert)
    for (const auto& [id, route] : FRoutes.Routes()) {
      if (!MemeObjet(route.Intermediaire, AIntermediaire)) continue;
      if (route.IdIsolation.EstVide())
        filtre.Ouvert = true;
      else
        filtre.Isolations.push_back(route.IdIsolation);
    }
  TypeInfosInterlocuteursConnectes infos;
  for (const auto& [id, route] : FRoutes.Routes())
    if (Laisse(filtre, route.IdIsolation))
      infos.push_back({id, route.Cible, route.IdIsolation, route.InfoItineraire, false});
  if (AAjouterEtape)
    AjouterEtape(infos, TypeInfoEtapeItineraire::DInterlocuteur(
                            IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(this))));
  return infos;
}

void TInterlocuteur::AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                                    const IPtr<IIntermediaire>& AIntermediaire,
                                                    bool AControleCanal) {
  if (!EstActif()) return;
  IPtr<IInterlocuteur> garde(static_cast<IInterlocuteur*>(this));
  const std::vector<TFiltreEtape> filtres = FiltresEtapes(AIntermediaire);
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
      ancien->TraiterMessage(IPtr<IIntermediaire>(static_cast<IIntermediaire*>(this)), FIdentifiant,
                             info.Identifiant, 0, kAutorisationsSondeCanal, {});
      throw ERoutageImpossibleSilencieux(
          u"Le canal de communication utilisé précédemment n'est pas encore fermé. Veuillez "
          u"retenter de vous connecter ultérieurement.");
    }
  }
  if (nouveaux.empty()) return;
  try {
    RecalculerEnsembles();
    for (const TFiltreEtape& filtre : filtres) {
      TypeInfosInterlocuteursConnectes infos = Filtrer(filtre, nouveaux);
      if (infos.empty()) continue;
      AjouterEtape(infos, TypeInfoEtapeItineraire::DInterlocuteur(garde));
      if (const IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(filtre.Etape)) {
        suivant->AjouterInterlocuteursConnectes(
            infos, IPtr<IIntermediaire>(static_cast<IIntermediaire*>(this)), false);
      } else {
        AjouterEtape(infos, TypeInfoEtapeItineraire::DeCanal(filtre.Etape));
        std::vector<TypeInfoInterlocuteurConnectePortable> entrees;
        for (const TypeInfoInterlocuteurConnecte& info : infos) entrees.push_back(EnPortable(info));
        EnvoyerRoutage(filtre.Etape, kAutorisationsDeclarations, entrees);
      }
    }
    NotifierConnexions();
    NotifierIdentifiantsImages();
  } catch (...) {
    RetirerInterlocuteursConnectes(nouveaux, AIntermediaire);
    throw;
  }
}

void TInterlocuteur::RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                                    const IPtr<IIntermediaire>& AIntermediaire) {
  IPtr<IInterlocuteur> garde(static_cast<IInterlocuteur*>(this));
  const std::vector<TFiltreEtape> filtres = FiltresEtapes(AIntermediaire);
  // Released once the tables are final: a route may hold the last reference of an image.
  std::vector<TypeInfoRoutageInterlocuteur> enleves;
  TypeInfosInterlocuteursConnectes retires;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    std::optional<TypeInfoRoutageInterlocuteur> route = FRoutes.Chercher(info.Identifiant);
    if (!route || (AIntermediaire && !MemeObjet(route->Intermediaire, AIntermediaire))) continue;
    FRoutes.Retirer(info.Identifiant);
    enleves.push_back(std::move(*route));
    retires.push_back(info);
  }
  // Routes of images whose remote origin is gone, and of those images' own images.
  for (bool encore = !retires.empty(); encore;) {
    std::vector<TGUID> orphelines;
    for (const auto& [id, route] : FRoutes.Routes()) {
      const bool cibleLocale = route.Cible.get() == static_cast<IInterlocuteur*>(this);
      if (!route.Cible->EstActif() ||
          (!cibleLocale && !FRoutes.Contient(route.Cible->GetIdInterlocuteurOrig())))
        orphelines.push_back(id);
    }
    encore = !orphelines.empty();
    for (const TGUID& id : orphelines) {
      TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(id);
      retires.push_back({id, route->Cible, route->IdIsolation, {}, false});
      enleves.push_back(std::move(*route));
      FRoutes.Retirer(id);
    }
  }
  if (retires.empty()) return;
  RecalculerEnsembles();
  for (const TFiltreEtape& filtre : filtres) {
    const TypeInfosInterlocuteursConnectes infos = Filtrer(filtre, retires);
    if (infos.empty()) continue;
    if (const IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(filtre.Etape)) {
      suivant->RetirerInterlocuteursConnectes(
          infos, IPtr<IIntermediaire>(static_cast<IIntermediaire*>(this)));
    } else if (AIntermediaire) {
      std::vector<TypeInfoInterlocuteurConnectePortable> entrees;
      for (const TypeInfoInterlocuteurConnecte& info : infos) entrees.push_back(EnPortable(info));
      // The channel may be gone already: its own end withdraws what it carried.
      try {
        EnvoyerRoutage(filtre.Etape, kAutorisationsRetraits, entrees);
      } catch (const std::exception&) {
      }
    }
  }
  if (!FRoutes.Contient(FIdOrig)) SetActif(false);
  PurgerSourcesBloquees();
  NotifierConnexions();
  NotifierIdentifiantsImages();
}

TypeItineraire TInterlocuteur::GetItineraire(const TGUID& AId) {
  TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(AId);
  if (!route || route->InfoItineraireProvisoire) return {};
  for (TypeInfoEtapeItineraire& etape : route->InfoItineraire) {
    if (!etape.EstInterlocuteur || etape.Interlocuteur) continue;
    if (const TypeInfoRoutageInterlocuteur* vers = FRoutes.Trouver(etape.IDInterlocuteur))
      etape.Interlocuteur = vers->Cible;
  }
  return route->InfoItineraire;
}

void TInterlocuteur::RecalculerEnsembles() {
  FAccessibles.clear();
  FIdentifiantsImages.clear();
  const IInterlocuteur* moi = static_cast<IInterlocuteur*>(this);
  for (const auto& [id, route] : FRoutes.Routes()) {
    if (route.Cible.get() != moi)
      FAccessibles.push_back(route.Cible);
    else if (id != FIdentifiant)
      FIdentifiantsImages.push_back(id);
  }
  // The routes come in GUID order: the identifiers are sorted already.
  std::sort(FAccessibles.begin(), FAccessibles.end(), AvantParAdresse);
  FAccessibles.erase(std::unique(FAccessibles.begin(), FAccessibles.end()), FAccessibles.end());
}

void TInterlocuteur::NotifierConnexions() {
  const std::vector<IPtr<IInterlocuteur>> partis =
      Manquants(FAccessiblesPrecedents, FAccessibles, AvantParAdresse);
  const std::vector<IPtr<IInterlocuteur>> venus =
      Manquants(FAccessibles, FAccessiblesPrecedents, AvantParAdresse);
  FAccessiblesPrecedents = FAccessibles;
  const IPtr<IInterlocuteur> moi(static_cast<IInterlocuteur*>(this));
  for (const IPtr<IInterlocuteur>& x : partis)
    x->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurDeconnexion(moi);
  for (const IPtr<IInterlocuteur>& x : venus)
    x->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurConnexion(moi);
}

void TInterlocuteur::NotifierIdentifiantsImages() {
  const std::vector<TGUID> partis =
      Manquants(FIdentifiantsImagesPrecedents, FIdentifiantsImages, std::less<TGUID>());
  const std::vector<TGUID> venus =
      Manquants(FIdentifiantsImages, FIdentifiantsImagesPrecedents, std::less<TGUID>());
  FIdentifiantsImagesPrecedents = FIdentifiantsImages;
  if (partis.empty() && venus.empty()) return;
  const IPtr<IInvocateurMultipleInterface> abonnes = FAbonnes;
  IAbonneInterlocuteur* tous = abonnes->GetInvocateurDe<IAbonneInterlocuteur>().get();
  for (const TGUID& id : partis) tous->SurSuppressionIdentifiantImage(id);
  for (const TGUID& id : venus) tous->SurAjoutIdentifiantImage(id);
}

void TInterlocuteur::Tracer(const String& AMessage) {
  FAbonnes->GetInvocateurDe<IAbonneInterlocuteur>()->SurTrace(AMessage);
}

void TInterlocuteur::PurgerSourcesBloquees() {
  const int64_t maintenant = Horloge().Tick();
  std::erase_if(FSourcesBloquees, [&](const TypeBlocageInterlocuteur& ABlocage) {
    return ABlocage.TickcountMax < maintenant || !FRoutes.Contient(ABlocage.IdSource);
  });
}

void TInterlocuteur::EnvoyerRoutage(
    const IPtr<IIntermediaire>& AEtape, int32_t AAutorisations,
    const std::vector<TypeInfoInterlocuteurConnectePortable>& AEntrees) {
  AEtape->TraiterMessage(IPtr<IIntermediaire>(static_cast<IIntermediaire*>(this)), FIdentifiant,
                         kCibleDeclarationsRoutage, 0, AAutorisations,
                         EcrireDeclarationsRoutage({FIdentifiant, AEntrees}));
}

void TInterlocuteur::TraiterDeclarations(
    const IPtr<IIntermediaire>& AIntermediaire,
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage) {
  IPtr<IInterlocuteur> garde(static_cast<IInterlocuteur*>(this));
  std::vector<IPtr<TInterlocuteur>> images;
  std::vector<TypeInfoInterlocuteurConnectePortable> refus;
  TypeInfosInterlocuteursConnectes routes;
  for (const TypeInfoInterlocuteurConnectePortable& p : AMessage.InfoConnectes) {
    TGUID isolation = p.IdIsolation;
    if (FIsolation && isolation.EstVide()) isolation = AMessage.IdInterlocuteurDeclarant;
    IPtr<IInterlocuteur> cible;
    if (p.IdInterlocuteurOrig == FIdOrig) {
      cible = garde;
    } else if (auto route = FRoutes.Chercher(p.IdCible)) {
      cible = route->Cible;
    } else if (auto routeOrig = FRoutes.Chercher(p.IdInterlocuteurOrig)) {
      cible = routeOrig->Cible;
    } else if (auto image = std::find_if(images.begin(), images.end(),
                                         [&](const IPtr<TInterlocuteur>& AImage) {
                                           return AImage->GetIdInterlocuteurOrig() ==
                                                  p.IdInterlocuteurOrig;
                                         });
               image != images.end()) {
      cible = IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(image->get()));
    } else if (p.IdInterlocuteurDeclarant == FIdentifiant) {
      // Its own declaration come back for an origin it cannot place.
      TypeInfoInterlocuteurConnectePortable retrait;
      retrait.Identifiant = p.IdInterlocuteurOrig;
      retrait.IdCible = p.IdInterlocuteurOrig;
      refus.push_back(std::move(retrait));
      continue;
    } else {
      auto image = CreerReference<TInterlocuteur>(
          p.Roles, FConnecteur ? IPtr<IInterface>(FConnecteur.get()) : nullptr, p.InfoProtection,
          false, &isolation, FClasseFormat, true, &p.IdInterlocuteurOrig,
          &AMessage.IdInterlocuteurDeclarant);
      images.push_back(image);
      cible = IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(image.get()));
    }
    routes.push_back({p.Identifiant, cible, isolation, p.InfoItineraire, p.InfoItineraire.empty()});
    routes.push_back({p.IdInterlocuteurOrig, cible, isolation, {}, true});
  }
  try {
    if (!refus.empty()) EnvoyerRoutage(AIntermediaire, kAutorisationsRetraits, refus);
    if (!routes.empty()) {
      bool premiere = true;
      for (const auto& [id, route] : FRoutes.Routes())
        if (MemeObjet(route.Intermediaire, AIntermediaire)) premiere = false;
      AjouterEtape(routes, TypeInfoEtapeItineraire::DeCanal(AIntermediaire));
      AjouterInterlocuteursConnectes(routes, AIntermediaire, premiere);
    }
    for (const IPtr<TInterlocuteur>& image : images) {
      if (!image->EstActif()) continue;
      const auto route = FRoutes.Chercher(image->GetIdInterlocuteurOrig());
      const IPtr<IInterlocuteur> commeInterlocuteur(static_cast<IInterlocuteur*>(image.get()));
      if (route && route->Cible == commeInterlocuteur)
        ConnecterInterlocuteurs(garde, commeInterlocuteur);
      else
        image->SetActif(false);
    }
  } catch (const std::exception&) {
    for (const IPtr<TInterlocuteur>& image : images) image->SetActif(false);
    RetirerInterlocuteursConnectes(routes, AIntermediaire);
  }
}

void TInterlocuteur::TraiterRetraits(
    const IPtr<IIntermediaire>& AIntermediaire,
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage) {
  TypeInfosInterlocuteursConnectes retraits;
  for (const TypeInfoInterlocuteurConnectePortable& p : AMessage.InfoConnectes)
    if (const auto route = FRoutes.Chercher(p.Identifiant))
      retraits.push_back({p.Identifiant, route->Cible, route->IdIsolation, {}, false});
  if (!retraits.empty()) RetirerInterlocuteursConnectes(retraits, AIntermediaire);
}

void TInterlocuteur::TraiterSondeCanal(const IPtr<IIntermediaire>& AIntermediaire,
                                       const TGUID& AIdSource, const TGUID& AIdCible,
                                       int32_t AAutorisations) {
  IPtr<IInterlocuteur> garde(static_cast<IInterlocuteur*>(this));
  if (const auto route = FRoutes.Chercher(AIdCible)) {
    if (route->Intermediaire)
      route->Intermediaire->TraiterMessage(IPtr<IIntermediaire>(static_cast<IIntermediaire*>(this)),
                                           AIdSource, AIdCible, 0, AAutorisations, {});
    return;
  }
  TypeInfoInterlocuteurConnectePortable retrait;
  retrait.Identifiant = AIdCible;
  retrait.IdCible = AIdCible;
  EnvoyerRoutage(AIntermediaire, kAutorisationsRetraits, {retrait});
}

bool TInterlocuteur::SourceVenueDeSonEtape(const TGUID& AIdSource,
                                           const IPtr<IIntermediaire>& AIntermediaire) {
  const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(AIdSource);
  return !route || MemeObjet(route->Intermediaire, AIntermediaire);
}
