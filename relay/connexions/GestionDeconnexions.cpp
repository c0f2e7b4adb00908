#include "relay/connexions/GestionDeconnexions.h"

#include <algorithm>

#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"

// Registered once among each watched interlocutor's subscribers; follows only removed images.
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
    if (TypeInfosSurveillance* infos = Chercher(id)) {
      infos->ListeIdsInterlocuteursSource.push_back(AIdSource);
      return;
    }
    FSurveillances.push_back({id, AInterlocuteur, {AIdSource}});
    AInterlocuteur->GetAbonnes()->Ajouter(IPtr<IInterface>(CommeInterface()));
  }

  void Arreter(const TGUID& AIdSource, const TGUID& AIdInterlocuteur, StringView AContexte) {
    FJournal->TracerArreterSurveillance(kServeur, AIdSource, AIdInterlocuteur, AContexte);
    TypeInfosSurveillance* infos = Chercher(AIdInterlocuteur);
    if (!infos) return;
    std::vector<TGUID>& sources = infos->ListeIdsInterlocuteursSource;
    const auto source = std::find(sources.begin(), sources.end(), AIdSource);
    if (source == sources.end()) return;
    if (sources.size() > 1) {
      sources.erase(source);
      return;
    }
    const IPtr<IInterlocuteur> interlocuteur = infos->Interlocuteur;
    FSurveillances.erase(FSurveillances.begin() + (infos - FSurveillances.data()));
    interlocuteur->GetAbonnes()->Retirer(IPtr<IInterface>(CommeInterface()));
  }

  // Leaves every watched interlocutor.
  void Liberer() {
    const std::vector<TypeInfosSurveillance> surveillances = std::move(FSurveillances);
    FSurveillances.clear();
    for (const TypeInfosSurveillance& infos : surveillances)
      infos.Interlocuteur->GetAbonnes()->Retirer(IPtr<IInterface>(CommeInterface()));
  }

  void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) override {
    FJournal->TracerSuppressionIdentifiantImage(AIdentifiant);
    std::vector<IPtr<IInterlocuteur>> concernes;
    for (const TypeInfosSurveillance& infos : FSurveillances) {
      const std::vector<TGUID>& sources = infos.ListeIdsInterlocuteursSource;
      if (std::find(sources.begin(), sources.end(), AIdentifiant) != sources.end())
        concernes.push_back(infos.Interlocuteur);
    }
    if (concernes.empty()) return;
    const IPtr<IAbonneDeconnexions> abonnes = FAbonnes->GetInvocateurDe<IAbonneDeconnexions>();
    // The entries stay: the subscribers withdraw them with ArreterSurveillance.
    for (const IPtr<IInterlocuteur>& interlocuteur : concernes) {
      FJournal->TracerNotification(interlocuteur->GetIdentifiant());
      abonnes->SurSuppressionIdentifiantImageClient(AIdentifiant, interlocuteur);
    }
  }

 private:
  struct TypeInfosSurveillance {
    TGUID IdInterlocuteur;
    IPtr<IInterlocuteur> Interlocuteur;
    // In the order of the requests; an identifier may come several times.
    std::vector<TGUID> ListeIdsInterlocuteursSource;
  };

  // The entries write the client kind.
  static constexpr bool kServeur = false;

  TypeInfosSurveillance* Chercher(const TGUID& AIdInterlocuteur) {
    for (TypeInfosSurveillance& infos : FSurveillances)
      if (infos.IdInterlocuteur == AIdInterlocuteur) return &infos;
    return nullptr;
  }

  const IPtr<IJournalGestionDeconnexions> FJournal;
  const IPtr<IInvocateurMultipleInterface> FAbonnes;
  std::vector<TypeInfosSurveillance> FSurveillances;  // in the order of the first requests
};

TGestionDeconnexions::TGestionDeconnexions(const IPtr<IJournalGestionDeconnexions>& AJournal)
    : TImplemente(true),
      FAbonnes(InstancierInvocateurMultiple(EntreeServiceInvocable<IAbonneDeconnexions>(),
                                            geiAbandonner)),
      FAbonneInterne(CreerReference<TAbonneInterlocuteurClient>(AJournal, FAbonnes)) {}

TGestionDeconnexions::~TGestionDeconnexions() { Finaliser(); }

void TGestionDeconnexions::DemarrerSurveillance(const TGUID& AIdSource,
                                                const IPtr<IInterlocuteur>& AInterlocuteur,
                                                StringView AContexte) {
  if (FAbonneInterne) FAbonneInterne->Demarrer(AIdSource, AInterlocuteur, AContexte);
}

void TGestionDeconnexions::ArreterSurveillance(const TGUID& AIdSource,
                                               const TGUID& AIdInterlocuteur,
                                               StringView AContexte) {
  if (FAbonneInterne) FAbonneInterne->Arreter(AIdSource, AIdInterlocuteur, AContexte);
}

void TGestionDeconnexions::Finaliser() {
  if (!FAbonneInterne) return;
  FAbonneInterne->Liberer();
  FAbonneInterne = nullptr;
}
