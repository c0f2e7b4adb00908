#include "console/assistance/LancementCourrierAssistance.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "console/assistance/CourrierAssistance.h"
#include "console/assistance/FicheCourrierAssistance.h"
#include "console/pages/EntreeCourrierAssistance.h"

namespace {

// Shown modally over the main form, freed whatever happens: whether it ended with OK.
template <class TFiche, class TPreparation>
bool EtapeValidee(TPreparation APreparer) {
  auto* fiche = CreerComposant<TFiche>(Application()->GetMainForm());
  struct TLiberation {
    TFiche* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  APreparer(*fiche);
  return fiche->ShowModal() == mrOk;
}

}  // namespace

bool TCourrierAssistanceUtile::Lancer(IPtr<IInformationApplication> AInformationApplication,
                                      IPtr<ISessionsClientsHttp> ASessionsHttp,
                                      IPtr<IAttente> AAttente,
                                      IPtr<IInfoBasePourEnvoiAssistance> AInfoBase,
                                      const IPtr<IGestionnaireListeTokenSAV>&,
                                      const TypePiecesJointesCourrierAssistance& APiecesJointes,
                                      TypeOptionBaseJointe AOption) {
  TCourrierAssistanceUtile courrier(std::move(AInformationApplication), std::move(ASessionsHttp),
                                    std::move(AAttente), std::move(AInfoBase), APiecesJointes);
  courrier.SetEnvoiBaseMemoire(AOption == TypeOptionBaseJointe::objBaseJointeEnMemoire);
  // The data-access consent step is not there yet: without it no database copy leaves, and the
  // first step is the last.
  courrier.SetAvecBase(false);
  if (!EtapeValidee<TFicheEnvoiCourrierAssistance>(
          [&](TFicheEnvoiCourrierAssistance& AFiche) { AFiche.Preparer(courrier, false); }))
    return false;
  return courrier.EnvoyerMailAssistance(false, u"");
}

void EnregistrerLancementCourrierAssistance() {
  TEntreeCourrierAssistance::Enregistrer(
      [](const IPtr<IInformationApplication>& AInformation,
         const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
         const TEntreeCourrierAssistance::TPiecesJointes& APieces) {
        return TCourrierAssistanceUtile::Lancer(AInformation, ASessions, AAttente, nullptr, nullptr,
                                                APieces, TypeOptionBaseJointe::objSansBaseJointe);
      });
}
