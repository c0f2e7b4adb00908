#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Declarations/PaysDistribution.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// What the support-assistance wizard offers: the product functions a request may concern, the
// maker's contact data for the distribution country, the update-download link and the database
// path suggested for an attachment. Stateless.

// One function of a product, with its code in the maker's after-sales system.
struct TypeFonctionDemandeTRQ {
  int32_t CodeTRQ = 0;
  String Libelle;
};
using TypeFonctionsDemandesTRQ = std::vector<TypeFonctionDemandeTRQ>;

inline constexpr size_t kNombreProduitsMorvane =
    static_cast<size_t>(TypeProduitMorvane::PKW_CONSOLEHEBKJ) + 1;

// The maker's contact data for one distribution country. The values are placeholders until the
// maker's own are known: ".invalid" hosts and addresses, no telephone numbers.
struct TypeInfosMorvane {
  String Nom;
  String Adresse1;
  String Adresse2;
  String SiteWEB;
  String Telephone;
  String Fax;
  // By product; empty where a product has no after-sales address.
  std::array<String, kNombreProduitsMorvane> AdresseMailSAV;
  String SiteWEBML;
  // Ends with "/assistance/v1/"; empty where the country has none.
  String UrlAssistance;
  String UrlServiceWebRGPD;
};

// In display order, filtered by the distribution country; empty without information or for a
// product without a list.
TypeFonctionsDemandesTRQ ConstruireFonctionsDemandesTRQ(IInformationApplication* AInformation);
// The row of the distribution country; an empty record without information.
TypeInfosMorvane ConstruireInfosMorvane(IInformationApplication* AInformation);
// The after-sales SOAP service of the country, https; empty where it has none.
String UrlServiceWebRGPDParPays(TypePaysDistribution APays);
// The documentation link of the update-download page, AOrigine its last argument.
String LienTelechargementMiseAJour(IInformationApplication& AInformation, StringView AOrigine);

// The databases a program opened last, most recent first. Declared here, where it is read; no
// program of the system registers one.
class IGestionDernieresBasesOuvertes : public IInterface {
 public:
  static constexpr TGUID IID{"{5E0B7C2A-91D4-4E36-8F3B-6A2C1D9E4B70}"};
  using Parent = IInterface;

  virtual int32_t NombreBases() = 0;
  // 0-based; the database file's path.
  virtual String CheminBase(int32_t AIndex) = 0;
};

// From the process-wide extension dictionary.
bool TryGetGestionDernieresBasesOuvertes(IPtr<IGestionDernieresBasesOuvertes>& AGestion);

// The last database opened, else ASousDossier of the documents folder with "*" + AExtension;
// "*" + AExtension when that folder is missing; empty, when AViderSiIncertain, whenever the
// suggestion is not a database the user opened.
String CheminDerniereBaseOuverte(StringView AExtension, StringView ASousDossier,
                                 bool AViderSiIncertain);
