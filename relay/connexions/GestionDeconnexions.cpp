/*
 * Tells subscribers which watched interlocutors are concerned when an image identifier is removed.
 * Three tables work together: FRangs leads from an interlocutor to its rank, FSurveillances from
 * the rank to the interlocutor and its sources, and FSources from a source back to its requests.
 * Demarrer and Arreter must keep them in step, and the removal event starts from FSources.
 * TGestionDeconnexions forwards to this internal subscriber until Finaliser releases it.
 */
#include "relay/connexions/GestionDeconnexions.h"

#include <algorithm>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"

// Registered once among each watched interlocutor's subscribers; follows only removed images.
// A relay watches its client interlocutor for every client: no step walks them.
class TGestionDeconnexions::TAbonneInterlocuteurClient final : public TAbonneInterlocuteurMuet {
 public:
  KZ_CLASSE(TAbonneInterlocuteurClient, TAbonneInterlocuteurMuet)

  TAbonneInterlocuteurClient(const IPtr<IJournalGestionDeconnexions>& AJournal,
                             const IPtr<IInvocateurMultipleInterface>& AAbonnes)
      : FJournal(AJournal), FAbonnes(AAbonnes) {}

  void Demarrer(const TGUID& AIdSource, const IPtr<IInterlocuteur>& AInterlocuteur,
                StringView AContexte) {
    const TGUID id = AInterlocuteur->GetIdentifiant();
    FJournal->TracerDemarrerSurveillance(kServeur, AIdSource, id, AContexte);
    // Nothing is inserted for a known interlocutor, so a rank is used up only by a new one:
    // requests for A, B, then A get ranks 0, 1 and 0, and the next rank is 2.
    const auto [rang, nouveau] = FRangs.try_emplace(id, FRangSuivant);
    if (!nouveau) {
      AjouterSource(rang->second, FSurveillances.at(rang->second), AIdSource);
      return;
    }
    TypeInfosSurveillance& infos = FSurveillances[FRangSuivant];
    infos.Interlocuteur = AInterlocuteur;
    AjouterSource(FRangSuivant++, infos, AIdSource);
    // Comes after the tables are filled, so that an event raised from now on finds the request.
    // Later requests for the same interlocutor return above and do not register again.
    AInterlocuteur->GetAbonnes()->Ajouter(IPtr<IInterface>(CommeInterface()));
  }

  // Undoes one request, the oldest this source still has for this interlocutor. A pair that is not
  // watched is traced and otherwise ignored.
  void Arreter(const TGUID& AIdSource, const TGUID& AIdInterlocuteur, StringView AContexte) {
    FJournal->TracerArreterSurveillance(kServeur, AIdSource, AIdInterlocuteur, AContexte);
    const auto rang = FRangs.find(AIdInterlocuteur);
    if (rang == FRangs.end()) return;
    const auto source = FSources.find(AIdSource);
    if (source == FSources.end()) return;
    std::vector<TypePlace>& places = source->second;
    // The places are sorted by rank: among ranks 0, 2, 2, 5, looking for 2 stops at the first 2,
    // while looking for 3 stops at 5 and the test below returns.
    const auto premiere = std::lower_bound(places.begin(), places.end(), rang->second, AvantRang);
    if (premiere == places.end() || premiere->Rang != rang->second) return;
    const auto entree = FSurveillances.find(rang->second);
    TypeListeSources& liste = entree->second.ListeIdsInterlocuteursSource;
    // The stored iterator removes the right occurrence without a search; it must be used before
    // the place that holds it is erased.
    liste.erase(premiere->Place);
    places.erase(premiere);
    if (places.empty()) FSources.erase(source);
    if (!liste.empty()) return;
    // Keeps the interlocutor alive once its entry is erased, for the withdrawal at the end.
    const IPtr<IInterlocuteur> interlocuteur = entree->second.Interlocuteur;
    FSurveillances.erase(entree);
    FRangs.erase(rang);
    interlocuteur->GetAbonnes()->Retirer(IPtr<IInterface>(CommeInterface()));
  }

  // Leaves every watched interlocutor.
  void Liberer() {
    // The interlocutors stay held by this local map while the tables are emptied. FSources has to
    // go too, since its places point into the lists just moved.
    const std::map<uint64_t, TypeInfosSurveillance> surveillances = std::move(FSurveillances);
    FSurveillances.clear();
    FRangs.clear();
    FSources.clear();
    for (const auto& [rang, infos] : surveillances)
      infos.Interlocuteur->GetAbonnes()->Retirer(IPtr<IInterface>(CommeInterface()));
  }

  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    FJournal->TracerSuppressionIdentifiantImage(AIdentifiant);
    const auto source = FSources.find(AIdentifiant);
    if (source == FSources.end()) return;
    std::vector<IPtr<IInterlocuteur>> concernes;
    // Requests for the same interlocutor are neighbours, so comparing with the previous rank is
    // enough to name it once: ranks 0, 0, 3 give two interlocutors. The empty test admits the
    // first, whose rank may be 0 like this initial value.
    uint64_t rangPrecedent = 0;
    for (const TypePlace& place : source->second)
      if (concernes.empty() || place.Rang != rangPrecedent)
        concernes.push_back(FSurveillances.at(rangPrecedent = place.Rang).Interlocuteur);
    // The interlocutors were gathered beforehand because a subscriber's ArreterSurveillance may
    // erase the places, and even the whole source entry, during the loop.
    const IPtr<IAbonneDeconnexions> abonnes = FAbonnes->GetInvocateurDe<IAbonneDeconnexions>();
    // The entries stay: the subscribers withdraw them with ArreterSurveillance.
    for (const IPtr<IInterlocuteur>& interlocuteur : concernes) {
      FJournal->TracerNotification(interlocuteur->GetIdentifiant());
      abonnes->SurSuppressionIdentifiantImageClient(AIdentifiant, interlocuteur);
    }
  }

 private:
  using TypeListeSources = std::list<TGUID>;

  struct TypeInfosSurveillance {
    IPtr<IInterlocuteur> Interlocuteur;
    // In the order of the requests; an identifier may come several times.
    TypeListeSources ListeIdsInterlocuteursSource;
  };

  // One request of a source identifier: its place in the list of the interlocutor of rank Rang.
  struct TypePlace {
    uint64_t Rang;
    // Stays valid while other requests come and go, as a std::list does not move its elements.
    TypeListeSources::iterator Place;
  };

  // The entries write the client kind.
  static constexpr bool kServeur = false;

  void AjouterSource(uint64_t ARang, TypeInfosSurveillance& AInfos, const TGUID& AIdSource) {
    const auto place = AInfos.ListeIdsInterlocuteursSource.insert(
        AInfos.ListeIdsInterlocuteursSource.end(), AIdSource);
    std::vector<TypePlace>& places = FSources[AIdSource];
    // Inserts after the equal ranks: a new rank 1 among 0, 1, 1, 4 goes just before the 4. Arreter
    // relies on this to withdraw the oldest request first.
    const auto suivante = std::upper_bound(
        places.begin(), places.end(), ARang,
        [](uint64_t AAutre, const TypePlace& APlace) { return AAutre < APlace.Rang; });
    places.insert(suivante, {ARang, place});
  }

  static bool AvantRang(const TypePlace& APlace, uint64_t ARang) { return APlace.Rang < ARang; }

  const IPtr<IJournalGestionDeconnexions> FJournal;
  const IPtr<IInvocateurMultipleInterface> FAbonnes;
  // Keyed by the rank of their first request: the order in which they are told.
  std::map<uint64_t, TypeInfosSurveillance> FSurveillances;
  // Never goes back, even in Liberer: an interlocutor that is dropped and watched again gets a new
  // rank and is told after those already there.
  uint64_t FRangSuivant = 0;
  std::unordered_map<TGUID, uint64_t, HachageGuid> FRangs;  // of each watched interlocutor
  // Per source identifier, its requests by rank of their interlocutor, then in their order.
  std::unordered_map<TGUID, std::vector<TypePlace>, HachageGuid> FSources;
};

// The internal subscriber is built from FAbonnes, so FAbonnes must be declared before
// FAbonneInterne in the class.
TGestionDeconnexions::TGestionDeconnexions(const IPtr<IJournalGestionDeconnexions>& AJournal)
    : TImplemente(true),
      FAbonnes(InstancierInvocateurMultiple(EntreeServiceInvocable<IAbonneDeconnexions>(),
                                            geiAbandonner)),
      FAbonneInterne(CreerReference<TAbonneInterlocuteurClient>(AJournal, FAbonnes)) {}

TGestionDeconnexions::~TGestionDeconnexions() { Finaliser(); }

void TGestionDeconnexions::DemarrerSurveillance(const TGUID& AIdSource,
                                                const IPtr<IInterlocuteur>& AInterlocuteur,
                                                StringView AContexte) {
  // After Finaliser a request is dropped without a trace.
  if (FAbonneInterne) FAbonneInterne->Demarrer(AIdSource, AInterlocuteur, AContexte);
}

void TGestionDeconnexions::ArreterSurveillance(const TGUID& AIdSource,
                                               const TGUID& AIdInterlocuteur,
                                               StringView AContexte) {
  if (FAbonneInterne) FAbonneInterne->Arreter(AIdSource, AIdInterlocuteur, AContexte);
}

void TGestionDeconnexions::Finaliser() {
  if (!FAbonneInterne) return;
  // Must come before the pointer is cleared: dropping the pointer alone would leave the subscriber
  // registered with the interlocutors. The null test above makes a second call, such as the
  // destructor's, do nothing.
  FAbonneInterne->Liberer();
  FAbonneInterne = nullptr;
}
