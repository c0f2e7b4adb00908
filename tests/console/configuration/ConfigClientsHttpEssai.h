#pragma once

// The HTTP configuration's windows under test: the console's dialogs with the selection lists'
// unit, a message service that records, and the console's sessions on a folder of the test whose
// system proxy the test sets.

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Selection/ModuleSelection.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ModulesProgramme.h"
#include "console/configuration/SessionsClientsHttpAppGraphique.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/DecouverteProxiesEssai.h"
#include "tests/Support/MessagesSimplesEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

class TConfigClientsHttpEssai : public TFichesConsoleEssai {
 protected:
  TConfigClientsHttpEssai() {
    // The console starts this unit after the widgets'; kept for the process as the console does.
    static TModulesProgramme* const selection = new TModulesProgramme({ModuleSelection});
    (void)selection;
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(CreerReference<TMessagesEssai>(FMessages, mrOk))));
  }
  ~TConfigClientsHttpEssai() override {
    FSessions.Vider();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // New sessions on a folder of their own with AUrls as the test addresses.
  void CreerSessions(const std::vector<String>& AUrls) {
    static int numero = 0;
    FDossier = RacineTests() / ("config-http-" + std::to_string(++numero));
    std::filesystem::create_directories(FDossier);
    FSessions = CreerReference<TSessionsClientsHttpAppGraphique>(
        DepuisUtf8(FDossier.string() + "/"), u"UA/1", std::span<const String>(AUrls), FSource);
  }

  std::vector<std::string> FMessages;
  IPtr<TSourceProxyEssai> FSource = CreerReference<TSourceProxyEssai>();
  std::filesystem::path FDossier;
  IPtr<TSessionsClientsHttpAppGraphique> FSessions;
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
};
