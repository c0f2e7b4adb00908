/*
 * Presents the list of remote servers as an entity with a single page. The constructor only stores
 * the list, the port and the texts; CreerCollectionAffichage, called later by AfterConstruction,
 * builds the tab from them and passes them to the frame's instantiator. They must therefore be set
 * by the end of the constructor.
 */
#include "console/application/EntiteAdministrableListeServeursADistance.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/application/FrameASListeServeursADistance.h"
#include "console/application/MoteurPagesAS.h"

KZ_CHAINE_RESSOURCE(EntiteAdministrableListeServeursADistance, AdministrationADistance,
                    u"Administration à distance");
KZ_CHAINE_RESSOURCE(EntiteAdministrableListeServeursADistance, ListeServeurs,
                    u"Liste des serveurs");

TEntiteAdministrableListeServeursADistance::TEntiteAdministrableListeServeursADistance(
    IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
    IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere, StringView ANom,
    StringView ALibelleOnglet, StringView ANomIcone, StringView ANomIconeGrande,
    IPtr<IListeServeursAdministresADistance> AListe, uint16_t APortDefaut, StringView ATitreListe,
    StringView ALibelleCreation)
    : TEntiteAdministrable(std::move(AVerrouillage), std::move(AGestionTraitementDiffere),
                           ANomIcone, ANomIconeGrande),
      FListe(std::move(AListe)),
      FLibelleOnglet(ALibelleOnglet),
      FPortDefaut(APortDefaut),
      FTitreListe(ATitreListe),
      FLibelleCreation(ALibelleCreation) {
  FInformationApplication = ServiceEnregistre<IInformationApplication>();
  FEstLocal = true;
  // FDescriptif is left empty, so GetInfoBulle returns this name alone.
  FNom = String(ANom);
}

String TEntiteAdministrableListeServeursADistance::GetLibelle() {
  // The qualified call matters: a plain GetLibelle would call this override again without end.
  return Format(
      u"%s - %s",
      {TEntiteAdministrable::GetLibelle(),
       ChargerChaine(EntiteAdministrableListeServeursADistance_RS_AdministrationADistance)});
}

std::unique_ptr<TCollectionAffichage>
TEntiteAdministrableListeServeursADistance::CreerCollectionAffichage() {
  // Holds the collection until the return: if a later step raises, the collection is freed and the
  // tab with it.
  auto collection = std::make_unique<TCollectionAffichage>(nullptr);
  // Owned by the collection from its construction.
  auto* onglet = new TOngletAS(collection.get(), kPageListeServeursADistance, *this);
  onglet->Libelle = FLibelleOnglet.empty()
                        ? ChargerChaine(EntiteAdministrableListeServeursADistance_RS_ListeServeurs)
                        : FLibelleOnglet;
  onglet->ChargerImages(u"ConsoleListeServeur");
  // FTitreListe and FLibelleCreation are passed on as they are, even empty; only the tab's label
  // gets its default here.
  onglet->SetInstanciateur(
      CreerReference<IInstanciateurFrameAS, TInstanciateurFrameASListeServeursADistance>(
          *this, FListe, FPortDefaut, FTitreListe, FLibelleCreation));
  return collection;
}
