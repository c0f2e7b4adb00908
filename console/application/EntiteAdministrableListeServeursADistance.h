#pragma once

#include <cstdint>
#include <memory>

#include "console/application/EntiteAdministrable.h"
#include "console/application/ListeServeursAdministresADistance.h"

// The console's default TCP port for a server added to the list at a distance.
inline constexpr uint16_t kPortDefautServeurADistance = 8193;

// The entity that stands, at the top of the server bar in remote mode, for the whole list of
// servers administered at a distance: always connected and accessible, never locked, one page
// ("LISTESERVEURSADISTANCE") where the list is edited. Made by CreerEntiteAdministrable; the page
// collection is built at the end of the construction.
// Thread: main thread.
class TEntiteAdministrableListeServeursADistance final : public TEntiteAdministrable {
 public:
  KZ_CLASSE(TEntiteAdministrableListeServeursADistance, TEntiteAdministrable)
  // The console's own application information comes from the extension dictionary (raises when
  // none is registered). Empty texts take the page's defaults.
  TEntiteAdministrableListeServeursADistance(
      IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
      IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere, StringView ANom,
      StringView ALibelleOnglet, StringView ANomIcone, StringView ANomIconeGrande,
      IPtr<IListeServeursAdministresADistance> AListe, uint16_t APortDefaut, StringView ATitreListe,
      StringView ALibelleCreation);

  uint8_t GetGenre() override { return 1; }
  // The console's display name, then " - Administration à distance".
  String GetLibelle() override;
  bool EstConnecte() override { return true; }
  bool EstAccessible() override { return true; }
  String GetMessageHTML() override { return {}; }
  // Nothing to log in to: the list is the console's own.
  bool Authentifier() override { return true; }
  bool AvecVerrouillage() override { return false; }
  void SetVerrouille(bool AVerrou) override { FVerrouille = AVerrou; }

  const IPtr<IListeServeursAdministresADistance>& GetListe() const { return FListe; }
  uint16_t GetPortDefaut() const { return FPortDefaut; }
  const String& GetTitreListe() const { return FTitreListe; }
  const String& GetLibelleCreation() const { return FLibelleCreation; }

 protected:
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override;

 private:
  const IPtr<IListeServeursAdministresADistance> FListe;
  const String FLibelleOnglet;
  const uint16_t FPortDefaut;
  const String FTitreListe;
  const String FLibelleCreation;
};
