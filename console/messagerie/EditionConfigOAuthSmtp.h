#pragma once

#include <functional>
#include <optional>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/ParametresSmtp.h"

class TCustomForm;
class TSessionClientsHttp;

// What the OAuth settings form of an SMTP account is opened with.
struct TypeDemandeConfigOAuthSmtp {
  TCustomForm* Proprietaire = nullptr;
  IPtr<IInformationApplication> InformationApplication;
  TSessionClientsHttp* Session = nullptr;
  IPtr<IAttente> Attente;
  // Their ConfigSmtp is the account's configuration as it is shown.
  TypeParametresSmtp Parametres;
  String UrlPasserelle;
  bool AvecChoixScenario = false;
};

// Opens the form modally: the account's new OAuth settings on OK, nothing on Cancel.
using TEditionConfigOAuthSmtp =
    std::function<std::optional<TypeConfigOAuthSmtp>(const TypeDemandeConfigOAuthSmtp&)>;

// The form registers itself here; without it the OAuth button does nothing. Main thread.
void DefinirEditionConfigOAuthSmtp(TEditionConfigOAuthSmtp AEdition);
const TEditionConfigOAuthSmtp& EditionConfigOAuthSmtp();
