#pragma once

// Short names of the services that every application object's common start-up registers, for the
// tests that list registrations in order.

#include <string>

#include "CommunProduits/Application/ApplicationCommuneVesk.h"
#include "CommunProduits/Application/JournalEvenements.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"

// Null for a service of none of them.
inline const char* NomExtensionCommune(const TGUID& AGuid) {
  const std::pair<TGUID, const char*> noms[] = {
      {IInformationApplication::IID, "Information"},
      {IContexteExecution::IID, "Contexte"},
      {ISurchargeRepertoiresWindows::IID, "Surcharge"},
      {IGestionIcu::IID, "Icu"},
      {IGestionGlobaleEvenements::IID, "Evenements"},
      {IDossierSpecial::IID, "DossierSpecial"},
      {IListePersistanceParametresApplicatif::IID, "Persistance"},
      {IAttente::IID, "Attente"},
      {IGestionnaireInterlocuteurs::IID, "Interlocuteurs"},
      {IAdminJournalEvenement::IID, "JournalOperations"},
      {IJournalEvenements::IID, "Journal"},
  };
  for (const auto& [guid, nom] : noms)
    if (guid == AGuid) return nom;
  return nullptr;
}
