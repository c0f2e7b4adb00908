#include "console/assistance/LancementCourrierAssistance.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "console/assistance/CourrierAssistance.h"
#include "console/assistance/FicheCourrierAssistance.h"
#include "console/assistance/FicheCourrierAssistance_Etape2.h"
#include "console/pages/EntreeCourrierAssistance.h"

namespace {

// Shown modally over the main form, read after OK, freed whatever happens: whether it ended with
// OK.
template <class TFiche, class TPreparation, class TLecture>
bool EtapeValidee(TPreparation APreparer, TLecture ALire) {
  auto* fiche = CreerComposant<TFiche>(Application()->GetMainForm());
  struct TLiberation {
    TFiche* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  APreparer(*fiche);
  if (fiche->ShowModal() != mrOk) return false;
  ALire(*fiche);
  return true;
}

}  // namespace

bool TCourrierAssistanceUtile::Lancer(IPtr<IInformationApplication> AInformationApplication,
                                      IPtr<ISessionsClientsHttp> ASessionsHttp,
                                      IPtr<IAttente> AAttente,
                                      IPtr<IInfoBasePourEnvoiAssistance> AInfoBase,
                                      const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire,
                                      const TypePiecesJointesCourrierAssistance& APiecesJointes,
                                      TypeOptionBaseJointe AOption) {
  IInformationApplication& information = *AInformationApplication;
  TCourrierAssistanceUtile courrier(std::move(AInformationApplication), std::move(ASessionsHttp),
                                    std::move(AAttente), std::move(AInfoBase), APiecesJointes);
  courrier.SetEnvoiBaseMemoire(AOption == TypeOptionBaseJointe::objBaseJointeEnMemoire);
  const bool etapeSuivante = courrier.EtapeSuivante(AOption);
  // Only the consent step lets a database copy leave.
  if (!etapeSuivante) courrier.SetAvecBase(false);
  if (!EtapeValidee<TFicheEnvoiCourrierAssistance>(
          [&](TFicheEnvoiCourrierAssistance& AFiche) { AFiche.Preparer(courrier, etapeSuivante); },
          [](TFicheEnvoiCourrierAssistance&) {}))
    return false;
  int32_t nbJours = 0;
  if (etapeSuivante &&
      !EtapeValidee<TFicheEnvoiCourrierAssistance_Etape2>(
          [&](TFicheEnvoiCourrierAssistance_Etape2& AFiche) {
            AFiche.Preparer(courrier, AOption, AGestionnaire, information);
          },
          [&](TFicheEnvoiCourrierAssistance_Etape2& AFiche) { nbJours = AFiche.NbJours(); }))
    return false;
  if (courrier.AvecBase()) courrier.CopierBase(nbJours);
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
