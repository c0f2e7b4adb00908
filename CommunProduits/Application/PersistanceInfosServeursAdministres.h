#pragma once

#include <memory>
#include <vector>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Plateforme/Fichiers.h"

// "ListeServeursAdministrables.xml": the servers installed on the machine record themselves there
// (pipe name, service identifier, executable, version...), and the console reads it to find the
// local servers it administers. A settings file (ROOT) holding
//   SERVEURS/SERVEUR: NOMTUBENOMME, NOM, DESCRIPTIF, IDENTIFIANTSERVICEWINDOWS (the key),
//     CHEMINCOMPLETEXE, TypeVersion, PLATEFORME, PAYSDISTRIBUTION, GUID;
//   EXECUTABLES/EXECUTABLE: CHEMINCOMPLETEXE, PLATEFORME, PAYSDISTRIBUTION, TypeVersion.
// Platform and country are written by their identifiers; readers find elements by name.
//
// "CHEMINCOMPLETEXE" is written by other processes: whoever runs it must check it first.

struct TypeInfosServeurAdministre {
  String NomTubeNomme;
  String Nom;
  String Descriptif;
  String IdentifiantServiceWindows;
  String CheminCompletExe;
  TypeVersion Version;
  TypePlateforme Plateforme{};
  TypePaysDistribution PaysDistribution{};
  String GUID;
};

struct TypeInfosExecutable {
  String CheminCompletExe;
  TypeVersion Version;
  TypePlateforme Plateforme{};
  TypePaysDistribution PaysDistribution{};
};

struct TypeInfosServeurs {
  std::vector<TypeInfosExecutable> InfosExecutables;
  std::vector<TypeInfosServeurAdministre> InfosServeursSignales;
};

// Holds no record between calls: each operation opens the file afresh under the lock
// "ListeServeursAdministrables.lock" of its folder (then the settings file's own lock), so the
// servers and the console see each other's changes at once. Main thread.
class TPersistanceInfosServeursAdministres : public TObject {
 public:
  KZ_CLASSE(TPersistanceInfosServeursAdministres, TObject)
  // The file of the component's versioned folder of common data, with the country (created). Every
  // program sharing the file passes the same application identity and component.
  TPersistanceInfosServeursAdministres(IPtr<IInformationApplication> AInformationApplication,
                                       IDossierSpecial& ADossierSpecial, StringView AIDComposant);

  // Records whose executable no longer exists are dropped, and the file rewritten once.
  TypeInfosServeurs GetInfosServeursAdministres();
  // Adds the server's record, or replaces the records of its identifier (compared ignoring case);
  // false, nothing written, when one is already the same (GUID aside). AAncienneVersion: the
  // replaced record's version when it differed, else empty. Platform and country written are the
  // application's.
  bool AjouterInfosServeur(const TypeInfosServeurAdministre& AInfos, TypeVersion& AAncienneVersion);
  // The executable's record (path compared ignoring case) and the version of its servers.
  void MettreAJourVersionInstallation(StringView ACheminCompletExe,
                                      const TypeVersion& ANouvelleVersion);
  // Removes the first server whose identifier is exactly this one; false when none is.
  bool SupprimerServeur(StringView AIdentifiantServiceWindows);

  const String& GetNomFichier() const { return FNomFichier; }

 private:
  std::unique_ptr<TVerrouFichier> Verrouiller() const;
  IPtr<IPersistanceParametresApplicatif> Ouvrir() const;
  TypeInfosServeurs LireInfos(IPersistanceParametresApplicatif& ADocument) const;

  String FNomFichier;
  IPtr<IInformationApplication> FInformationApplication;
};

// The nodes AParent/AFils under ANoeud whose text at ACheminRelatif equals AValeur, case ignored,
// in document order; with APremierSeulement, at most one. The value is compared here, never put
// into an XPath.
std::vector<TNoeudXml> ChercherNoeudsParValeur(const TNoeudXml& ANoeud, StringView AParent,
                                               StringView AFils, StringView ACheminRelatif,
                                               StringView AValeur, bool APremierSeulement);

// Where the servers installed beside this program keep their data: the element
// INFOSSERVEURANNEXE/REPERTOIREDATA_<kind> of the application's settings file (level 2 of the
// settings list), e.g. REPERTOIREDATA_SERVEURDONNEES for GAI_ServeurDonnees.
class TPersistanceInfosServeurAnnexe {
 public:
  // Empty without the settings list, its application file or the element.
  static String GetRepertoireData(TypeGenreApplicationVesk AApplication);
};
