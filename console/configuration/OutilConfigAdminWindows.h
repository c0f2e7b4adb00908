#pragma once

#include <functional>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/configuration/AideConfigAdminWindows.h"

class TControl;

// The administration tool as the console opens it (the entry behind OuvrirConfigAdminWindows):
// root work of a non-root console goes to the helper through pkexec, whose messages are shown in
// order; the pages then show in process, their service actions going through the helper too.
// A refused elevation leaves the pages read-only. Main thread.
void OuvrirOutilConfigAdminWindows(TControl* AProprietaire,
                                   const TypeParamConfigAdminWindows& AParametres,
                                   const IPtr<IConfigClientsHttp>& AConfiguration);

// Makes it the entry of OuvrirConfigAdminWindows.
void InstallerOutilConfigAdminWindows();

// How the in-process pages show (AfficherPagesConfigAdminWindows unless a test replaced it; null:
// it again): the record (its pages), the configuration, the wait, and whether service actions go
// through the helper (the frame then counts as administrator).
using TypeAffichagePagesConfigAdmin =
    std::function<void(TControl* AProprietaire, const TypeParamConfigAdminWindows& AParametres,
                       const IPtr<IConfigClientsHttp>& AConfiguration,
                       const IPtr<IAttente>& AAttente, bool AActionsParAide)>;
void DefinirAffichagePagesConfigAdmin(TypeAffichagePagesConfigAdmin AAffichage);

// The run of the helper (ExecuterAideConfigAdmin unless a test replaced it; null: it again).
using TypeLancementAideConfigAdmin = std::function<TypeResultatAideConfigAdmin(
    const TypeParamConfigAdminWindows& AParametres, const IPtr<IAttente>& AAttente)>;
void DefinirLancementAideConfigAdmin(TypeLancementAideConfigAdmin ALancement);
TypeResultatAideConfigAdmin LancerAideConfigAdmin(const TypeParamConfigAdminWindows& AParametres,
                                                  const IPtr<IAttente>& AAttente);

// One service action of the in-process pages through the helper, silent but for its own
// messages: true when the helper ran and succeeded. A refused run changes nothing and shows
// "L'opération sur le service <titre> n'a pas pu être effectuée !".
bool ChangerEtatServiceParAide(StringView AIdentifiant, StringView ATitre, uint32_t AEtatDemande,
                               const IPtr<IAttente>& AAttente);
