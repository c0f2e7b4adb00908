/*
 * Shows the parameters form modally on a working copy and hands the result back only when the user
 * confirms.
 */
#include "console/messagerie/AncienEditeurParametresEmails.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"

TAncienEditeurParametresEmails::TAncienEditeurParametresEmails(
    const IPtr<ISessionsClientsHttp>& ASessions,
    const IPtr<IInformationApplication>& AInformationApplication,
    std::function<TypeIdentiteConnectee()> AIdentite, const IPtr<IAttente>& AAttente,
    bool AAnciennesVersionsTLS, std::function<TypeServicesServeurMessagerie()> AServicesServeur)
    : TImplemente(true),
      FSessions(ASessions),
      FInformationApplication(AInformationApplication),
      FIdentite(std::move(AIdentite)),
      FAttente(AAttente),
      FAnciennesVersionsTLS(AAnciennesVersionsTLS),
      FServicesServeur(std::move(AServicesServeur)) {}

// Bits 0 and 1 of AOptions become two separate flags of the form: 3 sets both, 2 only the second.
bool TAncienEditeurParametresEmails::EditerParametres(
    TypeParametresSmtp& AParametres, const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire,
    uint8_t AOptions, const IPtr<IInterface>&) {
  // The services, like the identity below, are asked for at each edit, so the form gets their
  // present values; an empty function gives default ones.
  const TypeServicesServeurMessagerie services =
      FServicesServeur ? FServicesServeur() : TypeServicesServeurMessagerie{};
  // The layer's tracers are no interfaces: the form traces only into its own file.
  auto* fiche = CreerComposant<TFicheParametresInternet>(
      Application()->GetMainForm(), FSessions, services.EnvoiServeur, services.Profils,
      FInformationApplication, FIdentite ? FIdentite() : TypeIdentiteConnectee{}, FAttente,
      (AOptions & 1) != 0, nullptr, (AOptions & 2) != 0, FAnciennesVersionsTLS);
  // Destroys the form on each way out, exceptions included. Its owner, the main form, would
  // otherwise keep it until its own end.
  struct TLiberation {
    TFicheParametresInternet* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->SetParametres(AParametres);
  fiche->SetGestionnaireMethodeEnvoi(AGestionnaire);
  fiche->FormShow();
  // Any other result leaves AParametres untouched.
  if (fiche->ShowModal() != mrOk) return false;
  AParametres = fiche->GetParametres();
  return true;
}
