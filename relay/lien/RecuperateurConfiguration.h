#pragma once

// The configuration models: each write of the relay's settings file also saves its document as the
// model of the running version ("<first number>_<second number shr 8>.mxcfg" in the folder
// "Modeles" shared by all versions); a later version looks a node it lacks up in the model of the
// nearest earlier version. Models hold the service login's node: they are written 0600. Without a
// models folder nothing is saved and no model is found. Application thread.

#include <cstdint>
#include <utility>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"

// The two-number key of a version, as the application's registry key makes it.
using TypeCleVersionModele = std::pair<uint32_t, uint32_t>;
TypeCleVersionModele CleVersionModele(const TypeVersion& AVersion);

// The key that a model's name without extension gives: two non-negative decimal numbers joined by
// "_" or "-"; false for anything else.
bool EssayerCleDepuisNomModele(StringView ANom, TypeCleVersionModele& ACle);

class TRecuperateurConfiguration final
    : public TImplemente<TObjetInterfacable, IRecuperateurConfiguration> {
 public:
  KZ_CLASSE(TRecuperateurConfiguration, TObjetInterfacable)

  // Moves the "*.mxcfg" files of AAncienDossier (the application's own folder, where older
  // versions kept them) into ADossierModeles, replacing files of the same name; errors are
  // ignored. Folders end with "/"; an empty models folder disables the models.
  TRecuperateurConfiguration(StringView ADossierModeles, StringView AAncienDossier,
                             TypeCleVersionModele AVersion);
  // The folders of the application's special folders, for the running version.
  static IPtr<IRecuperateurConfiguration> Creer(IDossierSpecial& ADossierSpecial,
                                                IInformationApplication& AInformation);

  // Saves the document as the running version's model; a failure raises.
  void EnregistrerModele(const IDocumentXml& ADocument) override;
  // The model of the highest version strictly below the running one whose root is "ROOT"; null
  // otherwise, whatever failed.
  IDocumentXml GetModele() override;

  String CheminModele() const;

 private:
  const String FDossierModeles;
  const TypeCleVersionModele FVersion;
};
