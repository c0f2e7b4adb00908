#include "relay/connexions/GestionDeconnexions.h"

#include <list>
#include <map>
#include <set>
#include <vector>

#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"

// Registered once among each watched interlocutor's subscribers; follows only
// removed images. A relay watches its client interlocutor for every client:
// each step costs the log of their number.
class TGestionDeconnexions::TAbonneInterlocuteurClient final
    : public TAbonneInterlocuteurMuet {
public:
  KZ_CLASSE(TAbonneInterlocuteurClient, TAbonneInterlocuteurMuet)

  TAbonneInterlocuteurClient(const IPtr<IJournalGestionDeconnexions> &AJournal,
                             const IPtr<IInvocateurMultipleInterface> &AAbonnes)
      : FJournal(AJournal), FAbonnes(AAbonnes) {}

  void Demarrer(const TGUID &AIdSource,
                const IPtr<IInterlocuteur> &AInterlocuteur,
                StringView AContexte) {
    const TGUID id = AInterlocuteur->GetIdentifiant();
    FJournal->TracerDemarrerSurveillance(kServeur, AIdSource, id, AContexte);
    const auto [rang, nouveau] = FRangs.try_emplace(id, FRangSuivant);
    if (!nouveau) {
      AjouterSource(rang->second, FSurveillances.at(rang->second), AIdSource);
      return;
    }
    TypeInfosSurveillance &infos = FSurveillances[FRangSuivant];
    infos.Interlocuteur = AInterlocuteur;
    AjouterSource(FRangSuivant++, infos, AIdSource);
    AInterlocuteur->GetAbonnes()->Ajouter(IPtr<IInterface>(CommeInterface()));
  }

  void Arreter(const TGUID &AIdSource, const TGUID &AIdInterlocuteur,
               StringView AContexte) {
    FJournal->TracerArreterSurveillance(kServeur, AIdSource, AIdInterlocuteur,
                                        AContexte);
    const auto rang = FRangs.find(AIdInterlocuteur);
    if (rang == FRangs.end())
      return;
    const auto entree = FSurveillances.find(rang->second);
    TypeInfosSurveillance &infos = entree->second;
    const auto places = infos.Places.find(AIdSource);
    if (places == infos.Places.end())
      return;
    if (infos.ListeIdsInterlocuteursSource.size() > 1) {
      infos.ListeIdsInterlocuteursSource.erase(places->second.front());
      places->second.erase(places->second.begin());
      if (places->second.empty()) {
        infos.Places.erase(places);
        OublierSurveillant(AIdSource, entree->first);
      }
      return;
    }
    const IPtr<IInterlocuteur> interlocuteur = infos.Interlocuteur;
    OublierSurveillant(AIdSource, entree->first);
    FSurveillances.erase(entree);
    FRangs.erase(rang);
    interlocuteur->GetAbonnes()->Retirer(IPtr<IInterface>(CommeInterface()));
  }

  // Leaves every watched interlocutor.
  void Liberer() {
    const std::map<uint64_t, TypeInfosSurveillance> surveillances =
        std::move(FSurveillances);
    FSurveillances.clear();
    FRangs.clear();
    FSurveillants.clear();
    for (const auto &[rang, infos] : surveillances)
      infos.Interlocuteur->GetAbonnes()->Retirer(
          IPtr<IInterface>(CommeInterface()));
  }

  void SurSuppressionIdentifiantImage(const TGUID &AIdentifiant) override {
    FJournal->TracerSuppressionIdentifiantImage(AIdentifiant);
    const auto surveillants = FSurveillants.find(AIdentifiant);
    if (surveillants == FSurveillants.end())
      return;
    std::vector<IPtr<IInterlocuteur>> concernes;
    for (uint64_t rang : surveillants->second)
      concernes.push_back(FSurveillances.at(rang).Interlocuteur);
    const IPtr<IAbonneDeconnexions> abonnes =
        FAbonnes->GetInvocateurDe<IAbonneDeconnexions>();
    // The entries stay: the subscribers withdraw them with ArreterSurveillance.
    for (const IPtr<IInterlocuteur> &interlocuteur : concernes) {
      FJournal->TracerNotification(interlocuteur->GetIdentifiant());
      abonnes->SurSuppressionIdentifiantImageClient(AIdentifiant,
                                                    interlocuteur);
    }
  }

private:
  using TypeListeSources = std::list<TGUID>;

  struct TypeInfosSurveillance {
    IPtr<IInterlocuteur> Interlocuteur;
    // In the order of the requests; an identifier may come several times.
    TypeListeSources ListeIdsInterlocuteursSource;
    // Per identifier, its places in that list, first first: as many as its
    // requests.
    std::map<TGUID, std::vector<TypeListeSources::iterator>> Places;
  };

  // The entries write the client kind.
  static constexpr bool kServeur = false;

  void AjouterSource(uint64_t ARang, TypeInfosSurveillance &AInfos,
                     const TGUID &AIdSource) {
    std::vector<TypeListeSources::iterator> &places = AInfos.Places[AIdSource];
    if (places.empty())
      FSurveillants[AIdSource].insert(ARang);
    places.push_back(AInfos.ListeIdsInterlocuteursSource.insert(
        AInfos.ListeIdsInterlocuteursSource.end(), AIdSource));
  }

  void OublierSurveillant(const TGUID &AIdSource, uint64_t ARang) {
    const auto surveillants = FSurveillants.find(AIdSource);
    surveillants->second.erase(ARang);
    if (surveillants->second.empty())
      FSurveillants.erase(surveillants);
  }

  const IPtr<IJournalGestionDeconnexions> FJournal;
  const IPtr<IInvocateurMultipleInterface> FAbonnes;
  // Keyed by the rank of their first request: the order in which they are told.
  std::map<uint64_t, TypeInfosSurveillance> FSurveillances;
  uint64_t FRangSuivant = 0;
  std::map<TGUID, uint64_t> FRangs; // the rank of each watched interlocutor
  // Per source identifier, the ranks of the interlocutors whose list holds it.
  std::map<TGUID, std::set<uint64_t>> FSurveillants;
};
TGestionDeconnexions::TGestionDeconnexions(
    const IPtr<IJournalGestionDeconnexions> &AJournal)
    : TImplemente(true),
      FAbonnes(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IAbonneDeconnexions>(), geiAbandonner)),
      FAbonneInterne(
          CreerReference<TAbonneInterlocuteurClient>(AJournal, FAbonnes)) {}

TGestionDeconnexions::~TGestionDeconnexions() { Finaliser(); }

void TGestionDeconnexions::DemarrerSurveillance(
    const TGUID &AIdSource, const IPtr<IInterlocuteur> &AInterlocuteur,
    StringView AContexte) {
  if (FAbonneInterne)
    FAbonneInterne->Demarrer(AIdSource, AInterlocuteur, AContexte);
}

void TGestionDeconnexions::ArreterSurveillance(const TGUID &AIdSource,
                                               const TGUID &AIdInterlocuteur,
                                               StringView AContexte) {
  if (FAbonneInterne)
    FAbonneInterne->Arreter(AIdSource, AIdInterlocuteur, AContexte);
}

void TGestionDeconnexions::Finaliser() {
  if (!FAbonneInterne)
    return;
  FAbonneInterne->Liberer();
  FAbonneInterne = nullptr;
}
