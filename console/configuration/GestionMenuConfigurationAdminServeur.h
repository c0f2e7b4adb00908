#pragma once

#include <cstdint>

#include "CommunProduits/Application/InformationApplication.h"
#include "console/configuration/GestionMenuConfiguration.h"

inline constexpr char16_t kSecteurConfigurationComplement[] = u"SecteurConfigurationComplement";

// What the console's menu takes of its managed-server entity, which the main window reads from
// it: the entity's kind (TEntiteAdministrable::GetGenre: 1 the list at a distance, 2 a server at
// a distance, 3 a server on this machine; 0 no entity), its application information and its
// special folders.
struct TypeEntiteMenuConfiguration {
  uint8_t Genre = 0;
  IPtr<IInformationApplication> InformationApplication;
  IPtr<IDossierSpecial> DossierSpecial;

  // Reached through the local socket: the administration tool and the configuration files
  // are its.
  bool EstServeurLocal() const { return Genre == 3; }
};

// The console's "Configuration" menu for the active entity, remade whenever it changes: from
// top to bottom "Configuration HTTP..." (a server on this machine only); "Administration des
// paramètres Windows ..." and "Accéder aux fichiers de configuration de l'application ..."
// (a server on this machine only); what others add into "SecteurAPropos", "Langues ..." (more
// than one language), "A propos ...". Main thread.
class TGestionMenuConfigurationAdminServeur final : public TGestionMenuConfiguration {
 public:
  KZ_CLASSE(TGestionMenuConfigurationAdminServeur, TGestionMenuConfiguration)
  TGestionMenuConfigurationAdminServeur(TCleComposant ACle, TComponent* AOwner,
                                        TypeEntiteMenuConfiguration AEntite,
                                        IPtr<ISessionsClientsHttp> ASessions,
                                        IPtr<IAttente> AAttente);

  void AjusterVisibilites();
  const TypeEntiteMenuConfiguration& GetEntite() const { return FEntite; }

 protected:
  void AfterConstruction() override;
  void MettreAJourGestionProfilMessagerie(TAction& AAction) override;
  void MettreAJourAdministrerParametresWindows(TAction& AAction) override;
  void MettreAJourAccederFichiersConfiguration(TAction& AAction) override;

 private:
  TypeEntiteMenuConfiguration FEntite;
};
