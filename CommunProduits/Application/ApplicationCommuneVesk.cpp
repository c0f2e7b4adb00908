/*
 * Adds the common services on top of the inherited start step, after checking the XML library, ICU
 * and the installation. A failed check raises before any of these services is registered, and the
 * base class then still runs the stop step.
 */
#include "CommunProduits/Application/ApplicationCommuneVesk.h"

#include "CommunProduits/Application/JournalEvenements.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

KZ_CHAINE_RESSOURCE(ApplicationCommuneVesk, InstallationIncorrecte, u"Installation incorrecte.");

IPtr<IGestionIcu> TApplicationCommuneVesk::GetGestionIcu(bool AAutoriserNil) {
  // Asks the singleton because the base class keeps its reference private; both lead to the same
  // process-wide dictionary.
  return TSingletonDictionnaireExtensions::Get<IGestionIcu>(AAutoriserNil);
}

void TApplicationCommuneVesk::Initialiser() {
  // Must come first: the three mandatory lookups below raise unless the services are already
  // registered.
  TApplicationVeskVcl::Initialiser();
  const IPtr<IDossierSpecial> dossierSpecial = GetDossierSpecial(false);
  const IPtr<IGestionIcu> icu = GetGestionIcu(false);
  const IPtr<IInformationApplication> information = GetInformationApplication(false);
  // Neither Wine nor a Windows version to check here.
  if (FAutoTestXml)
    FAutoTestXml->Verifier();
  else
    TAutoTestXml().Verifier();
  // ICU is required only for versions above 2025; an older program starts without it.
  if (information->GetVersionApplication() > TypeVersion{2025} && !icu->IcuChargee())
    throw Exception(
        u"La bibliothèque ICU (International Components for Unicode) n'est pas chargée.");
  if (information->GetInstallationIncorrecte())
    throw Exception(ChargerChaine(ApplicationCommuneVesk_RS_InstallationIncorrecte));
  AjouterExtension(IGestionnaireInterlocuteurs::IID,
                   CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>());
  if (FFabriqueAdminJournalEvenement)
    AjouterExtension(IAdminJournalEvenement::IID, FFabriqueAdminJournalEvenement(dossierSpecial));
  AjouterExtension(IJournalEvenements::IID,
                   CreerReference<IJournalEvenements, TJournalEvenementsWindows>(*information));
}

void TApplicationCommuneVesk::Finaliser() {
  // Reverse order of registration. After a failed start some of these were never added, so removal
  // has to accept an absent service.
  SupprimerExtension(IJournalEvenements::IID);
  SupprimerExtension(IAdminJournalEvenement::IID);
  SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  TApplicationVeskVcl::Finaliser();
}
