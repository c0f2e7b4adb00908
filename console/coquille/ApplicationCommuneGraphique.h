#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "CommunProduits/Affichage/Controles/DonneesSkin.h"
#include "CommunProduits/Application/ApplicationCommuneVesk.h"
#include "CommunProduits/Application/Diagnostics/Assertions.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Bureautique/Orthographe/SpellVesk.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

class THintManager;

// The application object of the console's GUI mode: before its first window opens, the icon font,
// the skinned message boxes, the GUI service factories (InstanciateursServicesGraphiques.h), the
// skin manager, the image cache, the hints, the spell checker and write access to the maker's
// common data folder; then F11 for the structure spy. A descendant
// supplies Demarrer (its main window and services) and Arreter, and may extend the start and stop
// steps, calling these.
//
// The skinned message service, the skin manager and the assertion box are made through the
// factories below, which the shell's own classes fill and tests replace. Thread: main thread.
class TApplicationCommuneGraphique : public TApplicationCommuneVesk {
 public:
  TApplicationCommuneGraphique(const IPtr<IInformationApplication>& AInformationApplication,
                               const IPtr<IContexteExecution>& AContexteExecution,
                               bool AOrdreStrictSuppressions);
  ~TApplicationCommuneGraphique() override;

  // The first service of the message stack: the skinned boxes.
  using TypeFabriqueServiceMessage = std::function<IPtr<IGestionMessageSimple>()>;
  // The skin manager, told of colour-set changes through the process's event broadcaster; raises
  // when the chosen visual style cannot be loaded.
  using TypeFabriqueGestionSkin =
      std::function<IPtr<IGestionSkin>(const IPtr<IGestionGlobaleEvenements>& AEvenements)>;
  // Opens the structure spy on the control under the mouse; true when it opened one.
  using TypeOuvertureEspion = std::function<bool()>;

  void DefinirFabriqueServiceMessage(TypeFabriqueServiceMessage AFabrique) {
    FFabriqueServiceMessage = std::move(AFabrique);
  }
  void DefinirFabriqueGestionSkin(TypeFabriqueGestionSkin AFabrique) {
    FFabriqueGestionSkin = std::move(AFabrique);
  }
  // The assertion dialog's box (the skinned one by default); none: a dialog-mode assertion takes
  // the standard path.
  void DefinirBoiteAssertions(TypeBoiteMessage ABoite) { FBoiteAssertions = std::move(ABoite); }
  void DefinirOuvertureEspion(TypeOuvertureEspion AOuverture) {
    FOuvertureEspion = std::move(AOuverture);
  }
  // Where the spell checker looks for Hunspell's dictionaries (the system's by default): without
  // any, the inactive checker that tells the user so.
  void DefinirDossierHunspell(StringView ADossier) { FDossierHunspell = String(ADossier); }

  // F11 released with the library option EspionStructureVesk on opens the structure spy; the
  // message is handled when one opened.
  void SurMessageApplication(TMsg& AMessage, bool& AHandled) override;

  // 0 when the "PlimFont" resource is missing.
  intptr_t GetPlimFontHandle() const { return FPlimFontHandle; }
  IPtr<IGestionSkin> GetGestionSkin() const { return FGestionSkin; }

 protected:
  void Initialiser() override;
  void Finaliser() override;

  // The icon font registered for the process: its handle, 0 when missing.
  virtual intptr_t EnregistrerPoliceIcones();

 private:
  // The maker's common data folder made writable or "Droits insuffisants" raised.
  void VerifierDossierDonneesCommunes();

  std::unique_ptr<THintManager> FHintMgr;
  TypeOuvertureEspion FOuvertureEspion;
  IPtr<IGestionSkin> FGestionSkin;
  intptr_t FPlimFontHandle = 0;

  TypeFabriqueServiceMessage FFabriqueServiceMessage;
  TypeFabriqueGestionSkin FFabriqueGestionSkin;
  TypeBoiteMessage FBoiteAssertions;
  String FDossierHunspell;
};

// The HTTP sessions of the application's registry; missing, empty unless AObligatoire, which
// raises the registry's "Extension non recensée".
void GetSessionsClientsHttp(TApplicationVesk& AApplication, IPtr<ISessionsClientsHttp>& ASessions,
                            bool AObligatoire);
